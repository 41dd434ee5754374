#include "tests/client/ClientFixture.h"

#include "src/client/dataManager/SavedDatas2.h"
#include "src/client/restZorvService/RestServiceSaver.h"
#include "src/client/webservice/restServices/GetCabinet.h"
#include "src/client/webservice/restServices/GetState.h"

#include "platform/io/FileRoots.h"
#include "platform/io/SqlConnection.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace app::test {

namespace {

    constexpr double dayMs = 24 * 3600 * 1000.0;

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
            auto connection = rt::SqlConnection::open(databaseFile(SavedDatas2::writeFileName)).value();
            auto rows
                = connection->execute("select count(*) from SAVED_DATA where ID == @ID", { { "@ID", id } });
            return std::get<std::int64_t>(rows.value().rows.at(0).at(0));
        }

        // Writes a row as an earlier run would have left it.
        void plantEarlierRun(std::string const& id, std::string const& value, double date)
        {
            SavedDatas2::setUp();
            ASSERT_TRUE(waitForWrites());
            auto connection = rt::SqlConnection::open(databaseFile(SavedDatas2::writeFileName)).value();
            ASSERT_TRUE(connection->execute("delete from SAVED_DATA where ID == @ID", { { "@ID", id } }));
            ASSERT_TRUE(connection->execute("insert into SAVED_DATA values (@ID, @VALUE, @DATE)",
                { { "@ID", id }, { "@VALUE", value }, { "@DATE", static_cast<std::int64_t>(date) } }));
        }

        std::string answerOf(int index) const
        {
            std::string text = "\"[{\\\"fID\\\":" + std::to_string(index) + ",\\\"CabinetName\\\":\\\"";
            text += std::string(50'000 + index % 7 * 1000, static_cast<char>('a' + index % 26));
            return text + "\\\"}]\"";
        }
    };

    TEST_F(SavedDatas2Test, aSaveIsReadFromMemoryBeforeAndAfterItsWrite)
    {
        SavedDatas2::save("k", "first");
        EXPECT_EQ(SavedDatas2::load("k"), "first") << "still queued";
        EXPECT_EQ(SavedDatas2::load("k", rt::Date(m_loop.wallClock() + dayMs)), "first") << "queued is fresh";
        ASSERT_TRUE(waitForWrites());
        EXPECT_EQ(SavedDatas2::load("k"), "first");
        EXPECT_EQ(SavedDatas2::savedDate(), m_loop.wallClock());
        EXPECT_FALSE(SavedDatas2::load("k", rt::Date(m_loop.wallClock()))) << "strictly after, this run";
        EXPECT_FALSE(SavedDatas2::load("other"));
    }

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
        std::string const key = "GetCity:a1:1' or '1'='1; drop table SAVED_DATA; --\"\\:http://x/";
        std::string const value = "\"'); delete from SAVED_DATA; --\"\n\t\u06a9";
        SavedDatas2::save(key, value);
        ASSERT_TRUE(waitForWrites());
        restartApp();
        EXPECT_EQ(SavedDatas2::load(key), value);
        EXPECT_EQ(rowsFor(key), 1);
    }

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
        double const future = m_loop.wallClock() + 10 * dayMs;
        plantEarlierRun("k", "from an earlier run", future);
        restartApp();
        EXPECT_EQ(SavedDatas2::load("k", rt::Date(future - dayMs)), "from an earlier run");
        SavedDatas2::save("k", "this run");
        ASSERT_TRUE(waitForWrites());
        EXPECT_FALSE(SavedDatas2::load("k", rt::Date(future - dayMs)));
    }

    TEST_F(SavedDatas2Test, keysJoinEndpointParametersWithoutBracketsAndTheBaseURL)
    {
        std::string const base = RestZorvService::domain();
        EXPECT_EQ(
            RestServiceSaver::key("GetDataNews", R"({"a1":1,"a2":200})"), "GetDataNews:a1:1,a2:200:" + base);
        EXPECT_EQ(RestServiceSaver::key("GetState", ""), "GetState::" + base);
    }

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
        std::ofstream(db) << "not a folder";
        SavedDatas2::save("k", "v");
        EXPECT_EQ(SavedDatas2::load("k"), "v");
        m_loop.runUntil([] { return false; }, 100);
        EXPECT_EQ(SavedDatas2::load("k"), "v");
        EXPECT_FALSE(SavedDatas2::load("other"));
    }

    TEST_F(SavedDatas2Test, theSevenDayLimitHoldsAcrossRuns)
    {
        answer("GetCabinet", wrapped(R"([{"fID":3,"CabinetName":"network"}])"));
        std::string const copy = wrapped(R"([{"fID":1,"CabinetName":"cached"}])");
        double const now = m_loop.wallClock();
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
        pid_t const child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            restartApp();
            for (int i = 0; i < 20; ++i)
                SavedDatas2::save("key" + std::to_string(i), answerOf(i));
            bool const written = runUntil([] { return SavedDatas2::pendingWrites() == 0; });
            _exit(written ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        restartApp();
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(SavedDatas2::load("key" + std::to_string(i)), answerOf(i)) << i;
    }

    TEST_F(SavedDatas2Test, aCrashMidWriteLeavesOnlyWholeAnswers)
    {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t const child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(pipeEnds[0]);
            restartApp();
            // Always one more answer queued, so the kill lands while one is being written.
            for (int i = 0;; ++i) {
                SavedDatas2::save("key" + std::to_string(i), answerOf(i));
                SavedDatas2::save("key" + std::to_string(i + 1), answerOf(i + 1));
                runUntil([] { return SavedDatas2::pendingWrites() <= 1; });
                if (write(pipeEnds[1], &i, sizeof i) != sizeof i)
                    _exit(1);
            }
        }
        close(pipeEnds[1]);
        int committed = -1;
        while (committed < 30) {
            ASSERT_EQ(
                read(pipeEnds[0], &committed, sizeof committed), static_cast<ssize_t>(sizeof committed));
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeEnds[0]);

        restartApp();
        {
            auto connection = rt::SqlConnection::open(databaseFile(SavedDatas2::writeFileName)).value();
            auto check = connection->execute("PRAGMA integrity_check");
            ASSERT_TRUE(check);
            EXPECT_EQ(std::get<std::string>(check.value().rows.at(0).at(0)), "ok");
        }
        for (int i = 0; i <= committed + 5; ++i) {
            auto stored = SavedDatas2::load("key" + std::to_string(i));
            if (i <= committed) {
                ASSERT_TRUE(stored) << i;
            }
            if (stored) {
                EXPECT_EQ(*stored, answerOf(i)) << i;
            }
        }
    }

}

}
