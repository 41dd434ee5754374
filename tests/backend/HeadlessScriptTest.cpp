/*
 * Drives a headless backend with scripts written as lists of words, and checks the outcome, the
 * report and the effect on one text overlay. SetUp builds the backend and attaches the overlay;
 * run() then plays a script on it and leaves the report in m_report. Scripts run within one test
 * share the backend, so its clock goes on from one to the next.
 */
#include "platform/backend/headless/HeadlessScript.h"
#include "platform/core/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace rt {
namespace {

    class HeadlessScriptTest : public testing::Test {
    protected:
        void SetUp() override
        {
            auto created = HeadlessBackend::create({ .appFolder = ZORV_SOURCE_ROOT });
            // A fatal failure ends SetUp before a value is taken from a failed result, and
            // GoogleTest then skips the test body.
            ASSERT_TRUE(created) << created.error();
            m_backend = std::move(created).value();
            m_overlay = m_backend->device().textInput().create({});
            m_overlay->setViewPort({ 0, 0, 200, 40 });
            m_overlay->attach();
        }

        Result<void> run(std::vector<std::string> words)
        {
            HeadlessScript script(*m_backend);
            // Emptied for each script, so the size of m_report counts the steps of the last run
            // alone.
            m_report.clear();
            return script.run(words, m_report);
        }

        std::unique_ptr<HeadlessBackend> m_backend;
        std::shared_ptr<StageText> m_overlay;
        std::vector<std::string> m_report;
    };

    TEST_F(HeadlessScriptTest, stepsRunInOrderAndReportWhatTheyDid)
    {
        auto file
            = std::filesystem::temp_directory_path() / ("zorv-script-" + std::to_string(getpid()) + ".png");
        // Six ticks end at 100 ms, about 16.7 ms each, and the advance of 100 brings the clock to
        // 200. The tap at 10, 10 falls inside the overlay's 200 by 40 box, and the text typed next
        // ends up there.
        auto outcome = run({ "ticks", "6", "tap", "10", "10", "type", "خانه", "advance", "100", "idle",
            "back", "screenshot", file.string() });
        ASSERT_TRUE(outcome) << outcome.error();
        EXPECT_EQ(m_report,
            (std::vector<std::string> { "ticks 6 (at 100 ms)", "tap 10 10", "typed خانه",
                "advance 100 (at 200 ms)", "idle", "back (not taken by the app)",
                "screenshot " + file.string() }));
        EXPECT_EQ(m_overlay->text(), "خانه");
        EXPECT_TRUE(std::filesystem::exists(file));
        std::filesystem::remove(file);
    }

    TEST_F(HeadlessScriptTest, untilTraceRunsTicksUntilTheLineAppears)
    {
        auto timer = m_backend->loop().setTimeout(500, [] { trace("map ready"); });
        // Sixty ticks are about 1000 ms, enough to reach the timer at 500. The bounds below let
        // the script stop about one tick late at most, so it may not use up its whole allowance.
        ASSERT_TRUE(run({ "until-trace", "map ready", "60" }));
        EXPECT_GE(m_backend->loop().now(), 500);
        EXPECT_LT(m_backend->loop().now(), 520);

        auto missing = run({ "until-trace", "never said", "5" });
        ASSERT_FALSE(missing);
        EXPECT_NE(missing.error().find("within 5 ticks"), std::string::npos);
    }

    TEST_F(HeadlessScriptTest, badStepsStopTheScriptWithTheReason)
    {
        struct Case {
            std::vector<std::string> words;
            char const* reason;
            std::size_t stepsDone;
        };
        // A failing step adds no report line: in the third case "ticks 1" is done and "tap 5"
        // lacks an argument, which leaves one line.
        const Case cases[] = {
            { { "jump" }, "Unknown step \"jump\"", 0 },
            { { "ticks" }, "needs 1 argument", 0 },
            { { "ticks", "1", "tap", "5" }, "needs 2 argument", 1 },
            { { "ticks", "-3" }, "not a number", 0 },
            { { "advance", "1x" }, "not a number", 0 },
            { { "screenshot", "/nonexistent/dir/a.png" }, "Cannot write", 0 },
        };
        for (auto const& testCase : cases) {
            auto outcome = run(testCase.words);
            ASSERT_FALSE(outcome) << testCase.words[0];
            EXPECT_NE(outcome.error().find(testCase.reason), std::string::npos) << outcome.error();
            EXPECT_EQ(m_report.size(), testCase.stepsDone);
        }
    }

}
}
