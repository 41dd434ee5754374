/*
 * Drives the rating prompt on a virtual clock: it must ask after forty minutes of use in front,
 * then act on the answer given. Most tests run the app inside this process through RankingRun,
 * tapping real dialog buttons and comparing the counter and stores. The tests across runs instead
 * start this same program again, once per step, with two environment variables that carry the
 * store folder and the step name. RankingChildStep does the work there, and the parent judges it
 * by exit status and by reading the store files afterwards.
 */
#include "tests/shell/ShellFixture.h"
#include "tests/shell/popForm/DialogRun.h"

#include "src/shell/appManager/AppWithContent.h"
#include "src/shell/appManager/RankingSystem.h"
#include "src/shell/contents/TextFile.h"
#include "src/toolkit/dataManager/GlobalStorage.h"

#include "platform/io/LocalStore.h"
#include "platform/io/LocalStores.h"

#include "tests/support/TemporaryFolder.h"

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace app::test {

namespace {

    // In milliseconds, the unit shared by the clock, the watched duration and the stored count: 39
    // minutes is 2'340'000.
    constexpr std::int64_t minute = 60'000;

    // The shipped language file with the prompt's texts added.
    std::string languageWithPromptTexts()
    {
        // The new tags go directly behind the opening <texts> tag, so the file must contain that
        // tag exactly as written here.
        auto text = TextFile::load(std::filesystem::path(ZORV_SOURCE_ROOT) / "Data" / "language.xml");
        auto texts = text.find("<texts>");
        text.insert(texts + std::string("<texts>").size(),
            "<do_you_whant_to_rank><fa>برای کمک به بهبود، آیا به نرم افزار امتیاز می "
            "دهی؟</fa></do_you_whant_to_rank>"
            "<dont_remind_me_again><fa>یاداوری نکن</fa></dont_remind_me_again>"
            "<later><fa>بعداً</fa></later>");
        return text;
    }

    // runChildStep sets both variables and the child reads them, so the two sides must use the
    // same names.
    constexpr char const* storesVariable = "ZORV_RANKING_STORES";
    constexpr char const* stepVariable = "ZORV_RANKING_STEP";

}

// The app with its dialogs and the rating prompt started as the shell starts it, on stores in
// a folder that outlives the run (when a parent test gives one).
class RankingRun : public DialogRun {
protected:
    void openWithPrompt()
    {
        // Set only in a child process. It has to be read before prepare(), and the texts written
        // before RankingSystem::start(), which throws when they are absent. The ASSERT below
        // leaves only this helper, not the calling test.
        if (char const* shared = std::getenv(storesVariable))
            m_storesFolder = shared;
        prepare();
        writeData("language.xml", languageWithPromptTexts());
        place();
        ASSERT_TRUE(m_backend->runTicksUntil([this] { return m_shell->appIsReady(); }, 600));
        RankingSystem::start();
    }
    std::filesystem::path storesFolder() const { return m_storesFolder.value_or(m_folder / "stores"); }
    // Runs the virtual clock for whole minutes of use.
    void use(std::int64_t minutes) { backend().advance(double(minutes * minute)); }
    // Recognises the prompt by its main text, a single space, since the first dialog could be
    // showing other content.
    bool asked()
    {
        return first().isShown() && first().shownContent() && first().shownContent()->mainTXT == " ";
    }
    void answer(std::string const& key)
    {
        std::shared_ptr<PopButton> chosen;
        // Titles alone do not decide: a button must also be visible and have some height on the
        // stage. If several match, the last one wins.
        for (auto const& button : first().layout().buttons()) {
            if (button && button->title == text(key) && button->isVisible()
                && button->bounds(&stage()).height > 0)
                chosen = button;
        }
        // Returns before the null pointer would be dereferenced by the tap.
        ASSERT_NE(chosen, nullptr) << "no button " << key;
        tapOn(*chosen);
        ticks(20);
    }
};

}

namespace app::test {

namespace {

    // This test program again, running one step of the child test over the given stores.
    int runChildStep(std::string const& step, std::filesystem::path const& stores)
    {
        // The child inherits the whole environment of this process plus the two variables, so
        // paths and settings stay the same.
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
            environment.emplace_back(*entry);
        environment.push_back(std::string(storesVariable) + "=" + stores.string());
        environment.push_back(std::string(stepVariable) + "=" + step);
        // Pointers are collected only after the last string is added. A later push_back could move
        // the strings and leave earlier pointers dangling.
        std::vector<char*> envp;
        for (auto& entry : environment)
            envp.push_back(entry.data());
        // posix_spawn finds the end of the list by this null entry.
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe";
        // Limits the child to the one step test. Without the filter it would run the parent tests
        // too, and those would spawn children again.
        std::string filter = "--gtest_filter=RankingRun.RankingChildStep";
        char* argv[] = { program.data(), filter.data(), nullptr };
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        // Only stdout is discarded; stderr stays inherited. The parent therefore learns the result
        // from the exit status.
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int const spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        // A normal exit yields its code, while a child ended by a signal yields -1, so a crash can
        // never look like the 0 that run() expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Opens a separate store object on the file instead of asking the app's own stores, which also
    // lets the parent read what a finished child left behind.
    rt::Value stored(std::filesystem::path const& stores, std::string_view key)
    {
        return rt::LocalStore(rt::LocalStores(stores).fileOf(GlobalStorage::storeName, "/"), "reader")
            .get(key);
    }

}

// Checks both sides of the limit: nothing at 39 minutes, the prompt at 40. "later" sets the count
// back to zero, so the second round needs the full 39 + 1 again.
TEST_F(RankingRun, asksAfterFortyMinutesAndLaterWaitsFortyMore)
{
    openWithPrompt();
    use(39);
    EXPECT_FALSE(asked());
    EXPECT_TRUE(RankingSystem::isCounting());
    use(1);
    ticks(20);
    ASSERT_TRUE(asked());
    EXPECT_EQ(first().titleContainer() != nullptr, true);
    auto const& buttons = first().shownContent()->buttonList;
    // Nine entries, but only those at 3, 4 and 8 are visible; the other six are hidden, as the
    // count below confirms.
    ASSERT_EQ(buttons.size(), 9u);
    EXPECT_EQ(buttons[3].title(), text("yes"));
    EXPECT_EQ(buttons[4].title(), text("later"));
    EXPECT_EQ(buttons[8].title(), text("dont_remind_me_again"));
    EXPECT_EQ(std::ranges::count_if(buttons, [](PopMenuEntry const& entry) { return !entry.isHidden(); }), 3);
    EXPECT_FALSE(RankingSystem::isCounting()) << "counting stops while asking";
    answer("later");
    EXPECT_EQ(RankingSystem::userWatchedDuration(), 0);
    EXPECT_TRUE(RankingSystem::isCounting());
    use(39);
    EXPECT_FALSE(asked());
    use(1);
    ticks(20);
    EXPECT_TRUE(asked());
}

// The sum is 10 + 30 = 40 minutes in front. If the 60 in the background counted, the prompt would
// be due long before the return.
TEST_F(RankingRun, onlyTimeInFrontCounts)
{
    openWithPrompt();
    use(10);
    backend().deactivate();
    // Going to the background writes the count, here 600'000, without waiting for the prompt.
    EXPECT_EQ(stored(storesFolder(), RankingSystem::id_whatch_duration), rt::Value(double(10 * minute)));
    use(60);
    EXPECT_FALSE(asked()) << "time in the background does not count";
    backend().activate();
    use(30);
    ticks(20);
    EXPECT_TRUE(asked());
}

TEST_F(RankingRun, yesSendsTheUserToTheStoreThroughTheOpener)
{
    openWithPrompt();
    use(40);
    ticks(20);
    ASSERT_TRUE(asked());
    answer("yes");
    ASSERT_EQ(backend().device().recordedUrls().opened().size(), 1u);
    // rfind with start 0 can match only at the beginning, so this tests the prefix and leaves the
    // rest of the address open.
    EXPECT_EQ(backend().device().recordedUrls().opened().front().rfind("market://", 0), 0u);
    EXPECT_EQ(stored(storesFolder(), RankingSystem::id_is_ranked), rt::Value(true));
    EXPECT_FALSE(RankingSystem::isCounting());
}

// Uses startHome() without adding the texts, so start() has to throw. The message is compared
// letter for letter, spelling included, and must list the missing tags.
TEST_F(RankingRun, theShippedTextsLackThePromptsOwn)
{
    startHome();
    try {
        RankingSystem::start();
        FAIL() << "start-up goes on without the prompt's texts";
    } catch (std::runtime_error const& error) {
        EXPECT_EQ(
            std::string(error.what()).rfind("Add the RankinhSystem languages tags to the language.xml\n", 0),
            0u);
        EXPECT_NE(std::string(error.what()).find("<later>"), std::string::npos);
    }
}

TEST_F(ShellFixture, theRatingPromptNeedsTheDialogs)
{
    try {
        AppWithContent shell({ .supportsMultiLanguage = true,
            .loadConfig = true,
            .addVersionControll = false,
            .activateRankSystem = true });
        FAIL() << "the shell started without dialogs";
    } catch (std::runtime_error const& error) {
        EXPECT_STREQ(error.what(), "You have to add pop menus to activate auto rank system");
    }
}

// "later" and "never" across runs, each run a process of its own over the same stores.
class RankingAcrossRuns : public ::testing::Test {
protected:
    // The ASSERT returns from this helper only; after a failed step the test body still continues
    // with its next line.
    void run(std::string const& step) { ASSERT_EQ(runChildStep(step, m_stores.path()), 0) << step; }
    rt::test::TemporaryFolder m_stores;
};

// The count travels through the store: 39 minutes from the first process plus 1 in the second
// reach 40, "later" writes 0, and the third process starts again from nothing.
TEST_F(RankingAcrossRuns, laterAsksAgainFortyMinutesOnInALaterRun)
{
    run("use39");
    EXPECT_EQ(stored(m_stores.path(), RankingSystem::id_whatch_duration), rt::Value(double(39 * minute)));
    run("askAfterOneMinuteAnswerLater");
    EXPECT_EQ(stored(m_stores.path(), RankingSystem::id_whatch_duration), rt::Value(0.0));
    run("asksAfterFortyMinutes");
}

TEST_F(RankingAcrossRuns, neverStopsCountingInEveryLaterRun)
{
    run("use39");
    run("askAfterOneMinuteAnswerNever");
    EXPECT_EQ(stored(m_stores.path(), RankingSystem::id_dont_open_again), rt::Value(true));
    run("neverAsks");
}

// The other side of the tests above, one run of the app per process.
TEST_F(RankingRun, RankingChildStep)
{
    // An ordinary run of the test program also reaches this test, where neither variable is set,
    // so it skips itself.
    char const* step = std::getenv(stepVariable);
    if (!step || !std::getenv(storesVariable))
        GTEST_SKIP() << "runs only as a child of the rating prompt's tests across runs";
    openWithPrompt();
    std::string_view const name(step);
    if (name == "use39") {
        use(39);
        EXPECT_FALSE(asked());
    } else if (name == "askAfterOneMinuteAnswerLater" || name == "askAfterOneMinuteAnswerNever") {
        // Proves that the count was loaded from the previous process before any new time is added.
        EXPECT_EQ(RankingSystem::userWatchedDuration(), 39 * minute);
        use(1);
        ticks(20);
        ASSERT_TRUE(asked());
        // The end of the step name selects the button, so renaming a step can change the answer
        // given.
        answer(name.ends_with("Later") ? "later" : "dont_remind_me_again");
    } else if (name == "asksAfterFortyMinutes") {
        use(39);
        EXPECT_FALSE(asked());
        use(1);
        ticks(20);
        EXPECT_TRUE(asked());
    } else if (name == "neverAsks") {
        EXPECT_FALSE(RankingSystem::isCounting());
        // One minute past the limit, so a prompt that was merely late would still be caught.
        use(41);
        EXPECT_FALSE(asked());
    } else {
        // Makes a mistyped step name fail in the parent instead of passing with nothing checked.
        FAIL() << "no step " << name;
    }
    // The run ends as leaving the app ends it.
    backend().deactivate();
}

}
