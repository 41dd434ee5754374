/*
 * Follows a saved answer through its stages: queued in memory, written to the database file, and
 * read by a later run from a snapshot of that file. Tests save, run the loop until no write is
 * pending and call restartApp to see what the next run sees. Some rows are planted directly with
 * SQL to give them a chosen date. Two tests start this same program as a child process, which
 * learns its mode, folder and pipe from environment variables, to cover a separate writer and one
 * killed while writing.
 */
#include "tests/client/ClientFixture.h"

#include "src/client/dataManager/SavedDatas2.h"
#include "src/client/restZorvService/RestServiceSaver.h"
#include "src/client/webservice/restServices/GetCabinet.h"
#include "src/host/AppContext.h"

#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/io/FileRoots.h"
#include "platform/io/SqlConnection.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app::test {

namespace {

    constexpr double dayMs = 24 * 3600 * 1000.0;

    // ChildProcess sets these three for the child test. In an ordinary run they are absent, and
    // that test skips itself.
    constexpr char const* childModeVariable = "ZORV_CACHE_CHILD_MODE";
    constexpr char const* childFolderVariable = "ZORV_CACHE_CHILD_FOLDER";
    constexpr char const* childPipeVariable = "ZORV_CACHE_CHILD_PIPE";

    std::string childKey(int index) { return "key" + std::to_string(index); }

    // The text depends only on the index, so the parent can recompute what the child wrote. Index
    // 30, for example, gives 52,000 times the letter e, since 30 % 7 is 2 and 30 % 26 is 4; a
    // truncated or mixed-up answer therefore compares unequal.
    std::string childAnswer(int index)
    {
        std::string text = "\"[{\\\"fID\\\":" + std::to_string(index) + ",\\\"CabinetName\\\":\\\"";
        text += std::string(50'000 + index % 7 * 1000, static_cast<char>('a' + index % 26));
        return text + "\\\"}]\"";
    }

    // This test program again, running only the child test in the given mode over the folder.
    // Spawned rather than forked: the parent has threads (the loopback server).
    class ChildProcess {
    public:
        ChildProcess(std::string const& mode, std::filesystem::path const& folder)
        {
            if (pipe(m_pipe) != 0)
                throw std::runtime_error("no pipe");
            std::vector<std::string> environment;
            for (char** entry = environ; *entry; ++entry)
                environment.emplace_back(*entry);
            environment.push_back(std::string(childModeVariable) + "=" + mode);
            environment.push_back(std::string(childFolderVariable) + "=" + folder.string());
            // The child gets the write end by number: descriptors made by pipe() stay open across
            // the spawn.
            environment.push_back(std::string(childPipeVariable) + "=" + std::to_string(m_pipe[1]));
            // These pointers lead into the strings of environment, so that vector must not change
            // from here until the spawn has returned. The list has to end with a null pointer.
            std::vector<char*> envp;
            for (auto& entry : environment)
                envp.push_back(entry.data());
            envp.push_back(nullptr);
            std::string program = "/proc/self/exe";
            std::string filter = "--gtest_filter=SavedDatas2Child.*";
            char* argv[] = { program.data(), filter.data(), nullptr };
            posix_spawn_file_actions_t quiet;
            posix_spawn_file_actions_init(&quiet);
            // Discards the child's own test report, which would otherwise mix with the parent's
            // output.
            posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            int const spawned = posix_spawn(&m_pid, program.c_str(), &quiet, nullptr, argv, envp.data());
            posix_spawn_file_actions_destroy(&quiet);
            if (spawned != 0)
                throw std::runtime_error("cannot start the child");
            // The parent must give up its copy of the write end; otherwise read would block
            // forever instead of seeing the end of the pipe when the child exits.
            close(m_pipe[1]);
        }
        // A test that leaves early through a failed ASSERT still has its child stopped and reaped
        // here.
        ~ChildProcess()
        {
            if (m_pid > 0)
                kill();
            close(m_pipe[0]);
        }

        // Blocks until the child reports. False means that the pipe has ended, or that less than a
        // whole int came through.
        bool read(int& value)
        {
            return ::read(m_pipe[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);
        }
        int wait()
        {
            int status = 0;
            waitpid(m_pid, &status, 0);
            // Marks the child as reaped, so the destructor does not signal a process number that
            // may by then belong to another process.
            m_pid = 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        void kill()
        {
            ::kill(m_pid, SIGKILL);
            // Returning only after the child is gone means nothing writes to the database any more
            // when the parent opens it.
            wait();
        }

    private:
        pid_t m_pid = 0;
        int m_pipe[2] {};
    };

    class SavedDatas2Test : public ClientFixture {
    protected:
        std::filesystem::path databaseFile(std::string_view name) const
        {
            return folder(rt::FileRoot::Storage) / SavedDatas2::folderName / name;
        }

        bool waitForWrites()
        {
            return runUntil([] { return SavedDatas2::pendingWrites() == 0; });
        }

        // Rows of the writing file, as the next run's snapshot will hold them.
        std::int64_t rowsFor(std::string const& id)
        {
            // This is a connection of its own, so it sees a save only after its write is
            // committed; run waitForWrites first.
            auto connection = rt::SqlConnection::open(databaseFile(SavedDatas2::writeFileName)).value();
            auto rows
                = connection->execute("select count(*) from SAVED_DATA where ID == @ID", { { "@ID", id } });
            return std::get<std::int64_t>(rows.value().rows.at(0).at(0));
        }

        // Writes a row as an earlier run would have left it.
        void plantEarlierRun(std::string const& id, std::string const& value, double date)
        {
            // Makes sure the file and its table exist before the statements below use them. The
            // planted row is meant to be seen after restartApp, when a new snapshot is taken.
            SavedDatas2::setUp();
            ASSERT_TRUE(waitForWrites());
            auto connection = rt::SqlConnection::open(databaseFile(SavedDatas2::writeFileName)).value();
            // Planting the same key again must leave one row, as theSevenDayLimitHoldsAcrossRuns
            // does with two ages.
            ASSERT_TRUE(connection->execute("delete from SAVED_DATA where ID == @ID", { { "@ID", id } }));
            ASSERT_TRUE(connection->execute("insert into SAVED_DATA values (@ID, @VALUE, @DATE)",
                { { "@ID", id }, { "@VALUE", value }, { "@DATE", static_cast<std::int64_t>(date) } }));
        }
    };

    TEST_F(SavedDatas2Test, aSaveIsReadFromMemoryBeforeAndAfterItsWrite)
    {
        SavedDatas2::save("k", "first");
        EXPECT_EQ(SavedDatas2::load("k"), "first") << "still queued";
        // While its write is queued, a save passes any limit, even one a day ahead.
        EXPECT_EQ(SavedDatas2::load("k", rt::Date(m_loop.wallClock() + dayMs)), "first") << "queued is fresh";
        ASSERT_TRUE(waitForWrites());
        EXPECT_EQ(SavedDatas2::load("k"), "first");
        EXPECT_EQ(SavedDatas2::savedDate(), m_loop.wallClock());
        // The virtual clock has not moved, so save time and limit are equal. Once written, a save
        // of this run must be later than the limit, so equality is not enough.
        EXPECT_FALSE(SavedDatas2::load("k", rt::Date(m_loop.wallClock()))) << "strictly after, this run";
        EXPECT_FALSE(SavedDatas2::load("other"));
    }

    // Both saves are queued before the loop runs. The newer must win in memory, in the file and
    // after a restart, with no second row left behind.
    TEST_F(SavedDatas2Test, theNewerOfTwoSavesWinsAndOneRowIsKept)
    {
        SavedDatas2::save("k", "old");
        SavedDatas2::save("k", "new");
        EXPECT_EQ(SavedDatas2::load("k"), "new");
        ASSERT_TRUE(waitForWrites());
        EXPECT_EQ(SavedDatas2::load("k"), "new");
        EXPECT_EQ(rowsFor("k"), 1);
        restartApp();
        EXPECT_EQ(SavedDatas2::load("k"), "new");
    }

    TEST_F(SavedDatas2Test, keysAndAnswersWithSqlCharactersComeBackUnchanged)
    {
        // Pasted into a statement, the quote in the key would end the literal and the rest would
        // run as SQL. The row count afterwards shows that the table still exists and the key was
        // stored whole.
        std::string const key = "GetCity:a1:1' or '1'='1; drop table SAVED_DATA; --\"\\:http://x/";
        std::string const value = "\"'); delete from SAVED_DATA; --\"\n\t\u06a9";
        SavedDatas2::save(key, value);
        ASSERT_TRUE(waitForWrites());
        restartApp();
        EXPECT_EQ(SavedDatas2::load(key), value);
        EXPECT_EQ(rowsFor(key), 1);
    }

    // For a copy from an earlier run the limit is inclusive, unlike for a save of this run: a
    // limit equal to the save time finds it, one millisecond later does not.
    TEST_F(SavedDatas2Test, earlierRunsAreReadFromTheSnapshotWithAnInclusiveLimit)
    {
        double const saved = m_loop.wallClock();
        SavedDatas2::save("k", "answer");
        ASSERT_TRUE(waitForWrites());
        restartApp();
        EXPECT_EQ(SavedDatas2::load("k", rt::Date(saved)), "answer") << "saved exactly at the limit";
        EXPECT_EQ(SavedDatas2::savedDate(), saved);
        EXPECT_FALSE(SavedDatas2::load("k", rt::Date(saved + 1)));
    }

    TEST_F(SavedDatas2Test, aLaterLimitThanThisRunsSaveNeverAsksTheSnapshot)
    {
        // The planted row is dated ten days ahead and the limit nine, so the snapshot satisfies it
        // at first. After this run saves the key, that newer save alone decides: it is dated
        // today, fails the limit, and the snapshot's row is not used instead.
        double const future = m_loop.wallClock() + 10 * dayMs;
        plantEarlierRun("k", "from an earlier run", future);
        restartApp();
        EXPECT_EQ(SavedDatas2::load("k", rt::Date(future - dayMs)), "from an earlier run");
        SavedDatas2::save("k", "this run");
        ASSERT_TRUE(waitForWrites());
        EXPECT_FALSE(SavedDatas2::load("k", rt::Date(future - dayMs)));
    }

    // Braces and quotes are dropped from the parameters, and empty parameters leave two colons in
    // a row. The base URL at the end keeps the answers of different servers apart.
    TEST_F(SavedDatas2Test, keysJoinEndpointParametersWithoutBracketsAndTheBaseURL)
    {
        std::string const base = RestZorvService::domain();
        EXPECT_EQ(
            RestServiceSaver::key("GetDataNews", R"({"a1":1,"a2":200})"), "GetDataNews:a1:1,a2:200:" + base);
        EXPECT_EQ(RestServiceSaver::key("GetState", ""), "GetState::" + base);
    }

    // A table name cannot be bound as a statement parameter, so it has to become part of the SQL
    // text; that is why spaces and semicolons are refused.
    TEST_F(SavedDatas2Test, aTableSuffixTakesOnlyLettersDigitsAndUnderscores)
    {
        EXPECT_FALSE(SavedDatas2::setTableName("x; drop table SAVED_DATA"));
        EXPECT_FALSE(SavedDatas2::setTableName("a b"));
        EXPECT_TRUE(SavedDatas2::setTableName("_v2"));
        SavedDatas2::save("k", "v");
        EXPECT_EQ(SavedDatas2::load("k"), "v");
    }

    TEST_F(SavedDatas2Test, aCacheThatCannotOpenServesThisRunFromMemory)
    {
        auto const db = folder(rt::FileRoot::Storage) / SavedDatas2::folderName;
        std::filesystem::remove_all(db);
        // A plain file now stands where the database folder should be, so the folder cannot be
        // created.
        std::ofstream(db) << "not a folder";
        SavedDatas2::save("k", "v");
        EXPECT_EQ(SavedDatas2::load("k"), "v");
        // Gives the queued write time to be attempted; the value must still be readable
        // afterwards.
        m_loop.runUntil([] { return false; }, 100);
        EXPECT_EQ(SavedDatas2::load("k"), "v");
        EXPECT_FALSE(SavedDatas2::load("other"));
    }

    TEST_F(SavedDatas2Test, theSevenDayLimitHoldsAcrossRuns)
    {
        answer("GetCabinet", wrapped(R"([{"fID":3,"CabinetName":"network"}])"));
        std::string const copy = wrapped(R"([{"fID":1,"CabinetName":"cached"}])");
        double const now = m_loop.wallClock();
        // Measured against a limit seven days back, the copy six days old is fresh and sends no
        // request. The one eight days old is shown as well, but then asked for again and replaced
        // by the row with fID 3.
        for (auto [age, expectRequest] : { std::pair { 6.0, false }, std::pair { 8.0, true } }) {
            plantEarlierRun(RestServiceSaver::key("GetCabinet", ""), copy, now - age * dayMs);
            restartApp();
            auto const before = m_server.requestCount();
            OutcomeLog log;
            auto caller = std::make_shared<GetCabinet>(
                CallerOptions { .instantOfflineData = true, .offlineDate = rt::Date(now - 7 * dayMs) });
            log.listen(*caller);
            caller->load();
            EXPECT_EQ(log.entries, std::vector<std::string> { "SERVER_RESULT" }) << age;
            EXPECT_EQ(caller->data->front()->fID, 1);
            if (expectRequest) {
                ASSERT_TRUE(waitFor(log, 2));
                EXPECT_EQ(log.entries.back(), "SERVER_RESULT_UPDATE");
                EXPECT_EQ(caller->data->front()->fID, 3);
            } else {
                m_loop.runUntil([] { return false; }, 200);
                EXPECT_EQ(m_server.requestCount(), before) << age;
            }
            ASSERT_TRUE(waitForWrites());
        }
    }

    TEST_F(SavedDatas2Test, aSecondProcessReadsWhatTheFirstWrote)
    {
        ChildProcess child("write", m_folder.path());
        ASSERT_EQ(child.wait(), 0);
        // The child's rows were written after this process set up its cache, so a restart is
        // needed to take them into a new snapshot.
        restartApp();
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(SavedDatas2::load(childKey(i)), childAnswer(i)) << i;
    }

    TEST_F(SavedDatas2Test, aCrashMidWriteLeavesOnlyWholeAnswers)
    {
        ChildProcess child("writeUntilKilled", m_folder.path());
        int committed = -1;
        // Each number read is the index of an answer the child has already seen written, so after
        // this loop at least the indexes 0 to 30 must be in the file.
        while (committed < 30)
            ASSERT_TRUE(child.read(committed)) << "the child stopped early";
        child.kill();

        restartApp();
        {
            auto connection = rt::SqlConnection::open(databaseFile(SavedDatas2::writeFileName)).value();
            auto check = connection->execute("PRAGMA integrity_check");
            ASSERT_TRUE(check);
            EXPECT_EQ(std::get<std::string>(check.value().rows.at(0).at(0)), "ok");
        }
        // Answers after the last number read may or may not have been committed before the kill.
        // They are allowed to be missing, but one that is present must be whole.
        for (int i = 0; i <= committed + 5; ++i) {
            auto stored = SavedDatas2::load(childKey(i));
            if (i <= committed) {
                ASSERT_TRUE(stored) << i;
            }
            if (stored) {
                EXPECT_EQ(*stored, childAnswer(i)) << i;
            }
        }
    }

    // The other side of the two tests above, started by them in a process of its own.
    TEST(SavedDatas2Child, writesAnswersForItsParent)
    {
        char const* mode = std::getenv(childModeVariable);
        char const* folder = std::getenv(childFolderVariable);
        if (!mode || !folder)
            GTEST_SKIP() << "runs only as the child of the answer cache's process tests";
        std::filesystem::path const base(folder);
        rt::VirtualEventLoop loop;
        auto profile = rt::DeviceProfile::named("desktop").value();
        auto descriptor = rt::ApplicationDescriptor::parse(sampleDescriptor).value();
        rt::HeadlessDevice device(loop, profile, descriptor, base / "app");
        // The storage folder must be the one the parent's fixture reads, or the parent would look
        // for the answers elsewhere.
        AppContext context({ .loop = loop,
            .device = device,
            .stage = std::make_shared<rt::Stage>(loop, rt::Size { 540, 960 }, rt::Size { 540, 960 }),
            .folders = { .application = base / "app",
                .storage = base / "storage",
                .documents = base / "documents",
                .temporaryBase = base / "temporary" },
            .storesFolder = base / "stores" });
        // Runs the loop until at most the given number of writes is pending, and gives false if
        // that takes longer than the limit.
        auto const written = [&loop](std::size_t left) {
            return loop.runUntil([left] { return SavedDatas2::pendingWrites() <= left; }, 10'000);
        };
        if (std::string_view(mode) == "write") {
            for (int i = 0; i < 20; ++i)
                SavedDatas2::save(childKey(i), childAnswer(i));
            ASSERT_TRUE(written(0));
            return;
        }
        int const reportTo = std::atoi(std::getenv(childPipeVariable));
        // Always one more answer queued, so the kill lands while one is being written.
        for (int i = 0; i < 10'000; ++i) {
            SavedDatas2::save(childKey(i), childAnswer(i));
            SavedDatas2::save(childKey(i + 1), childAnswer(i + 1));
            // With one write left over, that is the answer for i + 1, so the one for i is already
            // in the file. Reporting i any earlier would let the parent expect an answer that the
            // kill can still lose.
            ASSERT_TRUE(written(1));
            ASSERT_EQ(write(reportTo, &i, sizeof i), static_cast<ssize_t>(sizeof i));
        }
    }

}

}
