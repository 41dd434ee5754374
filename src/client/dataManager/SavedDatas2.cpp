/*
 * Answers reads from three places in turn: the queue of uncommitted items, the items committed in
 * this run, and the snapshot database. A save appends to the queue and starts the write chain if
 * it is idle; the chain commits the head, moves it to the written list and goes on until the queue
 * is empty. The first use opens the files in a fixed order, ending with the asynchronous writer.
 * Both sides share one State from the current AppContext, which the callbacks fetch again when
 * they run.
 */
#include "src/client/dataManager/SavedDatas2.h"

#include "src/client/dataManager/SavedDataQueeItem.h"
#include "src/host/AppContext.h"

#include "platform/core/EventLoop.h"
#include "platform/core/Number.h"
#include "platform/core/Subscription.h"
#include "platform/core/Trace.h"
#include "platform/io/AsyncSqlConnection.h"
#include "platform/io/FileRoots.h"
#include "platform/io/SqlConnection.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace app {

namespace fs = std::filesystem;

namespace {

    // The statement texts of one table name; values are always bound.
    struct Statements {
        // SQL cannot bind a table name, so it is joined into the text; isAllowedSuffix() limits
        // what can get here. The create statement has no "if not exists" and therefore fails on an
        // existing table, which createTable() expects. SQLite does not enforce the length in
        // VARCHAR(1), so long keys are stored whole.
        explicit Statements(std::string const& table)
            : create("create table " + table + " (ID VARCHAR(1), VALUE BLOB, DATE INT)")
            , index("create index if not EXISTS " + table + "_indexes on " + table + " (ID)")
            , remove("delete from " + table + " where ID == @ID")
            , insert("insert into " + table + " values (@ID, @VALUE, @DATE)")
            , select("select VALUE, DATE from " + table + " where ID == @ID")
            , selectNewer("select VALUE, DATE from " + table + " where ID == @ID and DATE >= @DATE")
        {
        }
        std::string create, index, remove, insert, select, selectNewer;
    };

    struct State {
        bool isSetUp = false;
        std::string table { SavedDatas2::defaultTableName };
        std::unique_ptr<rt::SqlConnection> reader;
        std::unique_ptr<rt::AsyncSqlConnection> writer;
        // Set by the writer's open callback. Until then saves collect in the queue, where load()
        // already finds them.
        bool isWriterOpen = false;
        // True from BEGIN until the queue runs empty or a rollback has ended, which keeps a second
        // chain off the same connection.
        bool isWriting = false;
        // The head stays here until its COMMIT succeeds, so an answer can be read while it is
        // being written.
        std::deque<SavedDataQueeItem> queue;
        std::vector<SavedDataQueeItem> written;
        // NaN until a read succeeds; a read that finds nothing leaves the earlier date in place.
        double savedDate = rt::NaN;
        rt::Subscription writerWork;
    };

    State& state() { return AppContext::current().facadeState<State>(); }

    bool isAllowedSuffix(std::string_view suffix)
    {
        // An empty suffix passes, which selects the default table. The ranges are ASCII, so
        // accented letters are refused whatever the locale.
        return std::all_of(suffix.begin(), suffix.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
    }

    // The snapshot is made again from the writing file at every start, so it needs neither a
    // journal on disk nor flushes: the reads of a page then wait for no disk.
    void skipDurability(rt::SqlConnection& snapshot)
    {
        (void)snapshot.execute("PRAGMA synchronous = OFF");
        (void)snapshot.execute("PRAGMA journal_mode = MEMORY");
    }

    enum class Copy { Durable, Snapshot };

    // The SQLite online backup: a consistent copy even of a file a crashed run left mid-write.
    bool copyDatabase(fs::path const& from, fs::path const& to, Copy kind)
    {
        // Read-write although it is the source: SQLite has to write to the file to roll back a
        // journal left by an interrupted run.
        auto source = rt::SqlConnection::open(from, rt::SqlOpenMode::ReadWrite);
        if (!source) {
            rt::trace(
                "Answer cache: cannot open", from.filename().string(), "to copy it:", source.error().message);
            return false;
        }
        auto target = rt::SqlConnection::open(to);
        if (!target) {
            rt::trace("Answer cache: cannot open", to.filename().string(),
                "to copy into it:", target.error().message);
            return false;
        }
        if (kind == Copy::Snapshot)
            skipDurability(*target.value());
        auto copied = source.value()->backupTo(*target.value());
        if (!copied) {
            rt::trace("Answer cache: copying", from.filename().string(), "failed:", copied.error().message);
            return false;
        }
        return true;
    }

    void createTable(State& s)
    {
        if (!s.reader)
            return;
        Statements const statements(s.table);
        // Failures mean the table and the index exist.
        (void)s.reader->execute(statements.create);
        (void)s.reader->execute(statements.index);
    }

    void writeQueue();

    void onWriteFailed(rt::SqlError const& error)
    {
        auto& s = state();
        rt::trace("Answer cache: writing an answer failed:", error.message);
        // Clears the flag whether the rollback succeeds or fails, for instance when BEGIN itself
        // failed. Until then isWriting stays true, so no new BEGIN gets in ahead of the rollback.
        // The item is still at the head, and the next save starts the chain with it again.
        auto done = [](auto const&) { state().isWriting = false; };
        s.writerWork = s.writer->rollback({ .onResult = done, .onError = done });
    }

    // Runs the statement, then `next`; any failure rolls back and stops the chain.
    void step(std::string sql, rt::SqlBindings bindings, std::function<void()> next)
    {
        // The text, bindings and continuation are taken by value and moved on, because the
        // caller's Statements object is gone by the time the result arrives.
        state().writerWork = state().writer->execute(std::move(sql), std::move(bindings),
            { .onResult = [next = std::move(next)](rt::SqlRows&) { next(); }, .onError = onWriteFailed });
    }

    // One item at a time, always the head: delete its key, then insert it, in one transaction
    // so that a crash leaves either the old answer or the new one.
    void writeQueue()
    {
        auto& s = state();
        if (s.queue.empty()) {
            s.isWriting = false;
            return;
        }
        s.isWriting = true;
        step("BEGIN", {}, [] {
            // Each callback takes the head afresh. It is still the same item, since saves append
            // at the back and the COMMIT callback alone removes from the front.
            auto const& head = state().queue.front();
            Statements const statements(state().table);
            // The index on ID is not unique, so this delete is what keeps a key to one row. With
            // A1, B1, A2 queued, where A1 and A2 share a key, writing A2 removes the row of A1.
            step(statements.remove, { { "@ID", head.id } }, [] {
                auto const& head = state().queue.front();
                Statements const statements(state().table);
                step(statements.insert,
                    { { "@ID", head.id }, { "@VALUE", head.data },
                        { "@DATE", static_cast<std::int64_t>(head.date) } },
                    [] {
                        step("COMMIT", {}, [] {
                            // Moved before the pop, which destroys the head. Calling writeQueue()
                            // again takes the next item, or clears isWriting when none is left.
                            auto& now = state();
                            now.written.push_back(std::move(now.queue.front()));
                            now.queue.pop_front();
                            writeQueue();
                        });
                    });
            });
        });
    }

    void startWritingWhenIdle()
    {
        // Called by both save() and the writer's open callback, so writing starts with whichever
        // comes last.
        auto& s = state();
        if (s.isWriterOpen && !s.isWriting)
            writeQueue();
    }

    void open(State& s)
    {
        // Set before anything can fail, so opening is tried once per State. Without a reader,
        // load() still serves what was saved in this run.
        s.isSetUp = true;
        // 1. The folder.
        fs::path const folder
            = AppContext::current().roots().folder(rt::FileRoot::Storage) / SavedDatas2::folderName;
        std::error_code error;
        fs::create_directories(folder, error);
        fs::path const readFile = folder / SavedDatas2::readFileName;
        fs::path const writeFile = folder / SavedDatas2::writeFileName;
        // 2. Last run's writes become this run's snapshot.
        if (fs::exists(writeFile, error))
            copyDatabase(writeFile, readFile, Copy::Snapshot);
        // 3. and 4. The reading connection and the table.
        auto reader = rt::SqlConnection::open(readFile);
        if (reader) {
            s.reader = std::move(reader).value();
            // These settings belong to a connection, not to the file, so those made during the
            // copy do not carry over.
            skipDurability(*s.reader);
        } else
            rt::trace("Answer cache: cannot open", SavedDatas2::readFileName, ":", reader.error().message);
        // Comes before step 5 so that a newly made writing file receives the table and index with
        // the copy.
        createTable(s);
        // 5. The writing file starts as a copy of the snapshot.
        if (!fs::exists(writeFile, error) && s.reader)
            copyDatabase(readFile, writeFile, Copy::Durable);
        // 6. The writing connection; the queue waits until it has opened.
        s.writer = std::make_unique<rt::AsyncSqlConnection>(AppContext::current().loop());
        s.writerWork = s.writer->open(writeFile, [](rt::Result<void, rt::SqlError> const& opened) {
            auto& now = state();
            if (!opened) {
                rt::trace(
                    "Answer cache: cannot open", SavedDatas2::writeFileName, ":", opened.error().message);
                return;
            }
            now.isWriterOpen = true;
            startWritingWhenIdle();
        });
    }

    std::optional<std::string> answerOf(SavedDataQueeItem const& item)
    {
        state().savedDate = item.date;
        return item.data;
    }

    std::optional<std::string> readDatabase(State& s, std::string_view id, std::optional<rt::Date> limit)
    {
        if (!s.reader)
            return std::nullopt;
        Statements const statements(s.table);
        // The stored dates are whole milliseconds, so rounding the limit up keeps the comparison
        // exact: a limit of 1000.5 becomes 1001 and shuts out a row dated 1000, while a limit of
        // 1000 lets that row in.
        rt::SqlBindings bindings { { "@ID", std::string(id) } };
        if (limit)
            bindings.emplace_back("@DATE", static_cast<std::int64_t>(std::ceil(limit->time())));
        auto rows = s.reader->execute(limit ? statements.selectNewer : statements.select, bindings);
        if (!rows) {
            rt::trace("Answer cache: reading failed:", rows.error().message);
            return std::nullopt;
        }
        if (rows.value().rows.empty())
            return std::nullopt;
        auto const& row = rows.value().rows.front();
        // A BLOB column keeps a value in the type it was bound with, so both text and bytes are
        // accepted. Another type, NULL included, counts as no answer.
        std::string answer;
        if (auto const* text = std::get_if<std::string>(&row[0]))
            answer = *text;
        else if (auto const* blob = std::get_if<rt::SqlBlob>(&row[0]))
            answer.assign(blob->bytes.begin(), blob->bytes.end());
        else
            return std::nullopt;
        if (auto const* date = std::get_if<std::int64_t>(&row[1]))
            s.savedDate = static_cast<double>(*date);
        return answer;
    }

}

void SavedDatas2::setUp(bool checkTable)
{
    // The first call ignores checkTable, because open() creates the table anyway.
    auto& s = state();
    if (!s.isSetUp)
        open(s);
    else if (checkTable)
        createTable(s);
}

std::optional<std::string> SavedDatas2::load(std::string_view id, std::optional<rt::Date> limit)
{
    setUp();
    auto& s = state();
    // 1. Waiting to be written: fresh for any limit.
    for (auto item = s.queue.rbegin(); item != s.queue.rend(); ++item) {
        if (item->id == id)
            return answerOf(*item);
    }
    // 2. Written in this run: the newest decides.
    for (auto item = s.written.rbegin(); item != s.written.rend(); ++item) {
        if (item->id != id)
            continue;
        // Strictly later here, unlike the snapshot query: with a limit of 1000, an item dated 1000
        // is refused here but a snapshot row of that date is returned.
        if (!limit || item->date > limit->time())
            return answerOf(*item);
        // Ends the search, since the snapshot was taken before this run's writes and could give
        // only an older answer.
        return std::nullopt;
    }
    // 3. The snapshot of earlier runs.
    return readDatabase(s, id, limit);
}

std::optional<std::string> SavedDatas2::loadIfNewer(std::string_view id, std::optional<rt::Date> limit)
{
    return load(id, limit);
}

void SavedDatas2::save(std::string_view id, std::string_view data)
{
    setUp();
    // Items with the same key are not merged; load() searches from the back, so the latest one
    // wins at once.
    state().queue.push_back({ .id = std::string(id),
        .data = std::string(data),
        .date = AppContext::current().loop().wallClock() });
    startWritingWhenIdle();
}

bool SavedDatas2::setTableName(std::string_view suffix)
{
    if (!isAllowedSuffix(suffix)) {
        rt::trace("Answer cache: a table name suffix takes only letters, digits and \"_\"");
        return false;
    }
    // Changed before setUp(), so that a first call opens with the new name and a later one creates
    // the new table. A suffix of "_a1" gives SAVED_DATA_a1.
    state().table = std::string(defaultTableName) + std::string(suffix);
    setUp(true);
    return true;
}

double SavedDatas2::savedDate() { return state().savedDate; }

// Counts the item being written too, as it leaves the queue after its COMMIT.
std::size_t SavedDatas2::pendingWrites() { return state().queue.size(); }

}
