/*
 * Runs SQL against real database files in a temporary folder and checks values, errors,
 * transactions and copies. Statements go through two helpers, one for those that must simply
 * succeed and one that hands back rows, while tests expecting a failure call the connection
 * directly and look at the returned result. Values travel as typed alternatives of one variant, so
 * comparing a result checks its type along with its content.
 */
#include "platform/io/SqlConnection.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

    using namespace std::string_literals;

    class SqlConnectionTest : public ::testing::Test {
    protected:
        // Creates the file if it is missing. The connection belongs to the caller, and destroying
        // it closes the database, which the backup test relies on before reopening.
        std::unique_ptr<SqlConnection> open(std::string const& name)
        {
            auto opened = SqlConnection::open(m_folder / name);
            EXPECT_TRUE(opened.isOk());
            return std::move(opened.value());
        }

        // A failed ASSERT leaves only this helper; the test that called it goes on with the
        // failure recorded.
        static void run(SqlConnection& connection, std::string_view sql, SqlBindings const& bindings = {})
        {
            auto result = connection.execute(sql, bindings);
            ASSERT_TRUE(result.isOk()) << sql << ": " << result.error().message;
        }

        // Returns no rows when the statement fails, so an empty result may also mean an error; the
        // recorded expectation tells the two apart.
        static std::vector<std::vector<SqlValue>> rows(
            SqlConnection& connection, std::string_view sql, SqlBindings const& bindings = {})
        {
            auto result = connection.execute(sql, bindings);
            EXPECT_TRUE(result.isOk()) << sql;
            return result.isOk() ? result.value().rows : std::vector<std::vector<SqlValue>> {};
        }

        test::TemporaryFolder m_folder;
    };

    TEST_F(SqlConnectionTest, boundTextsKeepQuotesSqlAndNulBytesIntact)
    {
        auto database = open("cache.db");
        run(*database, "CREATE TABLE saved (id TEXT PRIMARY KEY, value BLOB, date INT)");
        // The s suffix keeps all ten bytes of the key with a nul inside; a plain literal would end
        // after three.
        std::vector<std::string> keys
            = { "it's", "a\"b", "x'); DROP TABLE saved; --", "nul\0inside"s, "", "کلید" };
        // The value is bound as text although the column is declared BLOB. SQLite does not convert
        // values in such a column, so it comes back as a string.
        for (std::size_t i = 0; i < keys.size(); ++i)
            run(*database, "INSERT INTO saved VALUES (@ID, @VALUE, @DATE)",
                { { "@ID", keys[i] }, { "@VALUE", "v" + keys[i] }, { "@DATE", std::int64_t(i) } });
        for (std::size_t i = 0; i < keys.size(); ++i) {
            auto found
                = rows(*database, "SELECT value, date FROM saved WHERE id == @ID", { { "@ID", keys[i] } });
            ASSERT_EQ(found.size(), 1u) << i;
            EXPECT_EQ(std::get<std::string>(found[0][0]), "v" + keys[i]);
            EXPECT_EQ(std::get<std::int64_t>(found[0][1]), std::int64_t(i));
        }
        // All six rows are still there, so the DROP TABLE text stayed data and no key was cut
        // short into a clash with another.
        EXPECT_EQ(rows(*database, "SELECT count(*) FROM saved")[0][0], SqlValue(std::int64_t(keys.size())));
    }

    TEST_F(SqlConnectionTest, readsBackEveryValueKind)
    {
        auto database = open("kinds.db");
        // The columns have no declared type, so SQLite stores each value in the kind it was bound
        // with and converts nothing.
        run(*database, "CREATE TABLE t (a, b, c, d, e)");
        SqlBlob blob { { 0, 1, 2, 255 } };
        run(*database, "INSERT INTO t VALUES (?1, ?2, ?3, ?4, ?5)",
            { { "?1", std::monostate {} }, { "?2", std::int64_t(-5) }, { "?3", 2.5 }, { "?4", "text"s },
                { "?5", blob } });
        auto result = database->execute("SELECT a, b, c, d, e FROM t");
        ASSERT_TRUE(result.isOk());
        EXPECT_EQ(result.value().columns, (std::vector<std::string> { "a", "b", "c", "d", "e" }));
        // Equal variants must hold the same alternative, so -5 has to return as an integer and 2.5
        // as a double, not just as equal numbers.
        EXPECT_EQ(result.value().rows[0],
            (std::vector<SqlValue> { std::monostate {}, std::int64_t(-5), 2.5, "text"s, blob }));
    }

    TEST_F(SqlConnectionTest, anEmptyBlobIsStoredAsAnEmptyBlobNotNull)
    {
        auto database = open("empty.db");
        run(*database, "CREATE TABLE t (value)");
        // SQLite binds NULL when given a null pointer for a blob, and an empty vector may well
        // have one, so the empty case needs care of its own.
        run(*database, "INSERT INTO t VALUES (@VALUE)", { { "@VALUE", SqlBlob {} } });
        EXPECT_EQ(rows(*database, "SELECT typeof(value), value FROM t")[0],
            (std::vector<SqlValue> { "blob"s, SqlBlob {} }));
        EXPECT_EQ(
            rows(*database, "SELECT count(*) FROM t WHERE value IS NULL")[0][0], SqlValue(std::int64_t(0)));
    }

    TEST_F(SqlConnectionTest, reportsErrorsAsValues)
    {
        auto database = open("errors.db");
        run(*database, "CREATE TABLE t (id INTEGER PRIMARY KEY)");
        struct Case {
            std::string_view sql;
            SqlBindings bindings;
        };
        // In order: a syntax error, an unknown table, two statements in one text, a binding whose
        // name the statement lacks, and a text with no statement at all.
        for (auto const& [sql, bindings] : std::vector<Case> {
                 { "SELEKT 1", {} },
                 { "SELECT * FROM missing", {} },
                 { "INSERT INTO t VALUES (1); DELETE FROM t", {} },
                 { "SELECT * FROM t WHERE id = @id", { { "@other", std::int64_t(1) } } },
                 { "", {} },
             }) {
            auto result = database->execute(sql, bindings);
            ASSERT_FALSE(result.isOk()) << sql;
            EXPECT_FALSE(result.error().message.empty());
        }
        // Had the INSERT run before the rest of its text was refused, row 1 would be here.
        EXPECT_TRUE(rows(*database, "SELECT * FROM t").empty()) << "the refused text ran no part of itself";
        run(*database, "INSERT INTO t VALUES (1)");
        // The same key a second time breaks the primary key, so failures while running are
        // returned just like those found while preparing.
        EXPECT_FALSE(database->execute("INSERT INTO t VALUES (1)").isOk()) << "a constraint failure";
    }

    TEST_F(SqlConnectionTest, rollbackUndoesTheTransaction)
    {
        auto database = open("tx.db");
        run(*database, "CREATE TABLE t (v)");
        run(*database, "INSERT INTO t VALUES (1)");
        ASSERT_TRUE(database->begin().isOk());
        EXPECT_TRUE(database->isInTransaction());
        // One row is added and one taken away, so the rollback has to undo both directions to
        // leave exactly the row 1.
        run(*database, "INSERT INTO t VALUES (2)");
        run(*database, "DELETE FROM t WHERE v = 1");
        ASSERT_TRUE(database->rollback().isOk());
        EXPECT_FALSE(database->isInTransaction());
        EXPECT_EQ(
            rows(*database, "SELECT v FROM t"), (std::vector<std::vector<SqlValue>> { { std::int64_t(1) } }));

        ASSERT_TRUE(database->begin().isOk());
        run(*database, "INSERT INTO t VALUES (3)");
        ASSERT_TRUE(database->commit().isOk());
        // Row 1 from before plus the committed 3; the 2 that was rolled back does not count.
        EXPECT_EQ(rows(*database, "SELECT count(*) FROM t")[0][0], SqlValue(std::int64_t(2)));
        EXPECT_FALSE(database->commit().isOk()) << "no transaction is open";
    }

    TEST_F(SqlConnectionTest, backupCopiesOneDatabaseOverAnother)
    {
        {
            auto source = open("source.db");
            run(*source, "CREATE TABLE t (v)");
            run(*source, "INSERT INTO t VALUES ('fresh')");
            auto target = open("target.db");
            // Gives the target contents of its own, to show that a backup replaces the whole
            // database and does not merge into it.
            run(*target, "CREATE TABLE old (v)");
            ASSERT_TRUE(source->backupTo(*target).isOk());
            EXPECT_EQ(rows(*target, "SELECT v FROM t")[0][0], SqlValue("fresh"s));
            EXPECT_FALSE(target->execute("SELECT * FROM old").isOk());
        }
        // Both connections were closed with the block above, so this reads what the file holds.
        auto reopened = open("target.db");
        EXPECT_EQ(rows(*reopened, "SELECT v FROM t")[0][0], SqlValue("fresh"s)) << "the copy is on disk";
    }

    TEST_F(SqlConnectionTest, openingAMissingFileWithoutCreateFails)
    {
        // ReadWrite opens only what exists. The default mode below creates a missing file, but not
        // the folders leading to it.
        EXPECT_FALSE(SqlConnection::open(m_folder / "absent.db", SqlOpenMode::ReadWrite).isOk());
        EXPECT_FALSE(SqlConnection::open(m_folder / "no/such/folder.db").isOk());
    }

}
}
