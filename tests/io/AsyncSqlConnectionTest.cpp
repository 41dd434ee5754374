/*
 * Checks that an AsyncSqlConnection queues its work, answers on later loop turns in the order
 * asked, and drops what nobody waits for any more. Each call returns a handle that keeps its
 * statement alive, so the tests collect the handles in m_statements until the loop has run. The
 * handlers made by record turn each outcome into a short line, and the order of those lines is
 * what the tests compare.
 */
#include "platform/io/AsyncSqlConnection.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/core/VirtualEventLoop.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

    using namespace std::string_literals;

    class AsyncSqlConnectionTest : public ::testing::Test {
    protected:
        SqlHandlers record(std::string name)
        {
            // The name is captured by value because the handlers run long after this call has
            // returned. The number in a result line counts the rows returned, so an INSERT gives
            // "insert:0". Errors are cut to 12 characters, which turns "no such table" into "no
            // such tabl".
            return {
                .onResult =
                    [this, name](SqlRows& rows) {
                        m_events.push_back(name + ":" + std::to_string(rows.rows.size()));
                        m_lastRows = rows;
                    },
                .onError =
                    [this, name](SqlError const& error) {
                        m_events.push_back(name + ":error " + error.message.substr(0, 12));
                    },
            };
        }

        VirtualEventLoop m_loop;
        test::TemporaryFolder m_folder;
        AsyncSqlConnection m_database { m_loop };
        std::vector<std::string> m_events;
        SqlRows m_lastRows;
        SubscriptionBag m_statements;
    };

    TEST_F(AsyncSqlConnectionTest, outcomesArriveOnLaterTurnsInTheOrderAsked)
    {
        m_statements += m_database.open(m_folder / "updatedSaves",
            [this](auto const& opened) { m_events.push_back(opened.isOk() ? "open" : "open failed"); });
        m_statements += m_database.execute(
            "CREATE TABLE SAVED_DATA (ID VARCHAR(1), VALUE BLOB, DATE INT)", {}, record("create"));
        // The key holds both kinds of quote and the value a NUL byte, which would break if they
        // were pasted into the SQL text. The s suffix keeps all three bytes of the value; a plain
        // literal would end at the NUL.
        m_statements += m_database.execute("INSERT INTO SAVED_DATA VALUES (@ID, @VALUE, 5)",
            { { "@ID", "k'1\"" }, { "@VALUE", "a\0b"s } }, record("insert"));
        // Fails on purpose in the middle of the queue: the SELECT after it must still run.
        m_statements += m_database.execute("INSERT INTO NOWHERE VALUES (1)", {}, record("bad"));
        m_statements += m_database.execute(
            "SELECT VALUE, DATE FROM SAVED_DATA WHERE ID == @ID", { { "@ID", "k'1\"" } }, record("select"));
        EXPECT_TRUE(m_events.empty()) << "nothing answers inside the call";
        EXPECT_FALSE(m_database.isIdle());

        m_loop.runUntilIdle();
        EXPECT_EQ(m_events,
            (std::vector<std::string> {
                "open", "create:0", "insert:0", "bad:error no such tabl", "select:1" }));
        EXPECT_EQ(m_lastRows.rows.at(0).at(0), SqlValue("a\0b"s));
        EXPECT_TRUE(m_database.isIdle());
    }

    TEST_F(AsyncSqlConnectionTest, aDroppedStatementNeverRuns)
    {
        m_statements += m_database.open(m_folder / "db", {});
        m_statements += m_database.execute("CREATE TABLE t (v)", {}, record("create"));
        {
            // The handle dies at the end of this block, before the loop has had a turn, and takes
            // the INSERT with it.
            auto dropped = m_database.execute("INSERT INTO t VALUES (1)", {}, record("dropped"));
        }
        m_statements += m_database.execute("SELECT count(*) FROM t", {}, record("count"));
        m_loop.runUntilIdle();
        // "count:1" is the single row that count(*) returns; the count itself is the 0 checked
        // next.
        EXPECT_EQ(m_events, (std::vector<std::string> { "create:0", "count:1" }));
        EXPECT_EQ(m_lastRows.rows[0][0], SqlValue(std::int64_t(0)));
    }

    TEST_F(AsyncSqlConnectionTest, rollbackUndoesAndAFailedOpenFailsWhatWaits)
    {
        m_statements += m_database.open(m_folder / "db", {});
        m_statements += m_database.execute("CREATE TABLE t (v)", {}, {});
        m_statements += m_database.begin({});
        m_statements += m_database.execute("INSERT INTO t VALUES (1)", {}, {});
        m_statements += m_database.rollback(record("rollback"));
        m_statements += m_database.execute("SELECT * FROM t", {}, record("select"));
        m_loop.runUntilIdle();
        // The table was created before begin, so it survives the rollback and the SELECT succeeds
        // with no rows.
        EXPECT_EQ(m_events, (std::vector<std::string> { "rollback:0", "select:0" }));

        AsyncSqlConnection broken(m_loop);
        m_events.clear();
        m_statements += broken.open(m_folder / "missing/folder/db",
            [this](auto const& opened) { m_events.push_back(opened.isOk() ? "open" : "open failed"); });
        // This statement needs no table, so its error can come only from the failed open.
        m_statements += broken.execute("SELECT 1", {}, record("select"));
        m_loop.runUntilIdle();
        EXPECT_EQ(m_events, (std::vector<std::string> { "open failed", "select:error The connecti" }));
    }

    TEST_F(AsyncSqlConnectionTest, endingTheConnectionDropsWhatWaits)
    {
        {
            AsyncSqlConnection shortLived(m_loop);
            // The handle lives on in m_statements after the connection has gone, so the
            // connection's own end must cancel the callback.
            m_statements
                += shortLived.open(m_folder / "db", [this](auto const&) { m_events.push_back("open"); });
        }
        m_loop.runUntilIdle();
        EXPECT_TRUE(m_events.empty());
    }

}
}
