/*
 * Runs the complete shell on the headless backend and follows it from start-up through page
 * changes, scrolling, the back key, taps and the title cache. Most tests bring the app to its home
 * page, change pages with navigate(), then settle() before looking at what is shown. The history
 * changes at once, but the visible page and title follow with the animation ticks, which is why
 * ids are often checked before settling. Tests that need other data split start() into prepare()
 * and place(), and edit the copied files in between.
 */
#include "tests/shell/ShellRun.h"

#include "src/persian/UnicodeStatic.h"
#include "src/shell/appManager/AppWithContent.h"
#include "src/shell/appManager/DisplayPageInterface.h"
#include "src/shell/appManager/PageControllEvent.h"
#include "src/shell/appManager/TitleText.h"
#include "src/shell/contents/Contents.h"
#include "src/shell/contents/TextFile.h"
#include "src/shell/support/ShellDocument.h"
#include "src/shell/tabMenu/TabMenuManager.h"
#include "src/toolkit/ScrollKivra.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/EventType.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/io/LocalStore.h"
#include "platform/io/LocalStores.h"

namespace app::test {

namespace {

    // A page class that counts what the shell does to it.
    class CountingPage : public rt::MovieClip, public DisplayPageInterface {
    public:
        CountingPage()
        {
            ++s_made;
            m_ready
                = addEventListener(PageControllEvent::PAGE_ANIMATION_READY, [](rt::Event&) { ++s_ready; });
        }
        void setUp(PageData const& page) override
        {
            ++s_setUps;
            s_title = page.title;
            // Noted at this moment so a test can prove that the page is added to its parent before
            // it is set up.
            s_onStageAtSetUp = parent() != nullptr;
        }
        static inline int s_made = 0;
        static inline int s_setUps = 0;
        static inline int s_ready = 0;
        static inline bool s_onStageAtSetUp = false;
        static inline std::string s_title;

    private:
        rt::Subscription m_ready;
    };

    void registerCountingPage()
    {
        // The registry outlives each test, so the class is added once per process, while the
        // counters are cleared for every test that calls this.
        if (!rt::ClassRegistry::shared().has("tests.shell.CountingPage"))
            rt::ClassRegistry::shared().add<CountingPage>("tests.shell.CountingPage");
        CountingPage::s_made = CountingPage::s_setUps = CountingPage::s_ready = 0;
    }

    // Stands in for an open dialog: while shown it takes the back key before the shell.
    class DialogStandIn {
    public:
        explicit DialogStandIn(rt::Stage& stage)
            : m_key(stage.addEventListener(rt::EventType::KeyDown, [this](rt::Event& event) {
                // While hidden, the listener leaves the event untouched and the shell handles the
                // key as usual.
                if (!m_shown)
                    return;
                ++m_backKeys;
                // Preventing the default makes pressBack() return false, and stopping propagation
                // keeps listeners that come later, such as the shell's, from going back a page as
                // well.
                event.preventDefault();
                event.stopImmediatePropagation();
            }))
        {
        }
        bool m_shown = false;
        int m_backKeys = 0;

    private:
        rt::Subscription m_key;
    };

}

TEST_F(ShellRun, startUpAnnouncesInOrderAndShowsHome)
{
    start();
    EXPECT_EQ(m_events.lines(), (std::vector<std::string> { "contentsAreReady" })) << "the intro plays first";
    EXPECT_FALSE(m_shell->appIsReady());
    ASSERT_TRUE(m_backend->runTicksUntil([this] { return m_shell->appIsReady(); }, 600));
    EXPECT_EQ(
        m_events.lines(), (std::vector<std::string> { "contentsAreReady", "APP_STARTS", "HOME_IS_READY" }));
    EXPECT_EQ(m_shell->introMC()->parent(), nullptr) << "the intro leaves when it has played";
    EXPECT_TRUE(App::isInHome());
    EXPECT_EQ(m_shell->mainAnim()->currentFrame(), m_shell->mainAnim()->frameHome());
    // The design is 768 by 1024. On this taller screen the width stays and the height grows by 341
    // to 1365; the content rectangle gains the same 341.
    EXPECT_EQ(Contents::config()->stageRect(), rt::Rectangle(0, 0, 768, 1365));
    EXPECT_EQ(AppWithContent::contentRect(), rt::Rectangle(0, 0, 750, 1024 + 341));
}

TEST_F(ShellRun, withoutAnIntroTheAppStartsInsideTheConstructor)
{
    prepare();
    auto path = m_folder / "app" / "Data" / "artwork" / "main.xml";
    auto layout = TextFile::load(path);
    // The search needs the exact line with its indentation and newline. The assertion guards the
    // erase, which would throw if given npos.
    auto intro = layout.find("    <instance name=\"intro_mc\" symbol=\"Intro\"/>\n");
    ASSERT_NE(intro, std::string::npos);
    layout.erase(intro, std::string("    <instance name=\"intro_mc\" symbol=\"Intro\"/>\n").size());
    TextFile::save(path, layout);
    place();
    // Both start-ups ran while the main clip was being made, off the stage.
    EXPECT_EQ(m_events.lines(), (std::vector<std::string> { "contentsAreReady" }));
    // The recorder listens on the stage and so missed the app's start, but the current event shows
    // that it has happened.
    ASSERT_NE(App::currentAppEvent(), nullptr);
    EXPECT_EQ(App::currentAppEvent()->myID, "home");
    // Ten ticks are enough here, against 600 elsewhere, because no intro has to play first.
    ASSERT_TRUE(m_backend->runTicksUntil([this] { return m_shell->appIsReady(); }, 10));
}

TEST_F(ShellRun, pagesChangeByTypeWithTheirTitles)
{
    startHome();
    navigate("page_1", 1);
    EXPECT_EQ(historyIds(), (std::vector<std::string> { "home", "page_1" }));
    EXPECT_FALSE(App::isInHome());
    settle();
    EXPECT_EQ(m_shell->mainAnim()->currentFrame(), m_shell->mainAnim()->frameInternal());
    EXPECT_EQ(shownPageId(), "page_1");
    EXPECT_EQ(m_shell->pageManagerObject()->pageContainer().currentPage(), nullptr)
        << "a type with no class shows an empty area";
    // The first check reads the title's own text, the next one what its text field really
    // displays.
    EXPECT_EQ(m_shell->titleManager()->title().text(), TitleText::shaped("جستجو"));
    EXPECT_EQ(shownTitle(), TitleText::shaped("جستجو"));

    // The literal is split because a hex escape takes in every hex digit that follows: joined up,
    // the f and a of "favorit" would become part of \x91.
    auto favourite = std::string("page_\xD9\x91"
                                 "favorit_fileInformation");
    navigate(favourite, -1);
    settle();
    EXPECT_EQ(shownPageId(), favourite);
    EXPECT_EQ(m_shell->titleManager()->title().text(), TitleText::shaped("نمایش کامل فایل"));

    // page_2 at -2 replaces the entry before it, then page_3 at 1 cuts back to home. Below, about
    // is appended and page_4 replaces it. No settling is needed, as the history changes within
    // navigate().
    navigate("page_2", -2);
    navigate("page_3", 1);
    EXPECT_EQ(historyIds(), (std::vector<std::string> { "home", "page_3" }));
    navigate("about", -1);
    navigate("page_4", -2);
    EXPECT_EQ(historyIds(), (std::vector<std::string> { "home", "page_3", "page_4" }));
}

TEST_F(ShellRun, aPageClassIsMadeAddedAndSetUpOnce)
{
    registerCountingPage();
    prepare();
    // Written after prepare() has copied the shipped data and before place() makes the shell that
    // reads it.
    writeData("data.xml", R"(<app><page id="home"><type>home</type><title>خانه</title></page>
        <page id="counted"><type>tests.shell.CountingPage</type><title>back</title></page>
        <page id="other"><type>tests.shell.CountingPage</type><title>دیگر</title></page></app>)");
    place();
    ASSERT_TRUE(m_backend->runTicksUntil([this] { return m_shell->appIsReady(); }, 600));
    navigate("counted", 1);
    settle();
    EXPECT_EQ(CountingPage::s_made, 1);
    EXPECT_EQ(CountingPage::s_setUps, 1);
    EXPECT_TRUE(CountingPage::s_onStageAtSetUp);
    EXPECT_EQ(CountingPage::s_title, "بازگشت") << "titles take the language text of their key";
    EXPECT_EQ(CountingPage::s_ready, 1);

    navigate("counted", 1);
    settle();
    EXPECT_EQ(CountingPage::s_made, 1) << "a change to the page shown is ignored";
    navigate("counted", 1, { .reload = true });
    settle();
    EXPECT_EQ(CountingPage::s_made, 2) << "a reload builds the page again";
    // Level 1 puts the reloaded page back at index 1, so the list doesn't grow.
    EXPECT_EQ(historyIds(), (std::vector<std::string> { "home", "counted" }));

    App::refresh();
    settle();
    EXPECT_EQ(CountingPage::s_made, 3) << "a refresh builds the page again";
    EXPECT_EQ(historyIds(), (std::vector<std::string> { "home", "counted" })) << "and records nothing";

    navigate("other", 2);
    settle();
    // Three builds of the first page and one of this page, each told exactly once that its
    // animation is ready.
    EXPECT_EQ(CountingPage::s_ready, 4);
    navigate("home", -1);
    settle();
    // The link asked to be appended, but one to home always clears the list down to a single
    // entry.
    EXPECT_EQ(historyIds(), (std::vector<std::string> { "home" }));
    EXPECT_EQ(m_shell->pageManagerObject()->pageContainer().currentPage(), nullptr);
    EXPECT_EQ(m_shell->pageManagerObject()->currentFrame(), 1) << "the page area stays closed at home";
    EXPECT_EQ(m_shell->titleManager()->title().text(), "");
}

TEST_F(ShellRun, aPageThatAsksForScrollingGetsAScroller)
{
    registerCountingPage();
    prepare();
    writeData("data.xml", R"(<app><page id="home"><type>home</type></page>
        <page id="sized"><type>tests.shell.CountingPage</type><scroll w="700" h="3000"/></page>
        <page id="plain"><type>tests.shell.CountingPage</type></page></app>)");
    place();
    ASSERT_TRUE(m_backend->runTicksUntil([this] { return m_shell->appIsReady(); }, 600));
    auto& container = m_shell->pageManagerObject()->pageContainer();
    navigate("sized", 1);
    settle();
    auto scroller = container.scrollerMC();
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->isSetUp());
    // Kept across the next page change, so that its mask can still be checked once another page
    // has replaced it.
    auto page = container.currentPage();
    EXPECT_NE(page->mask(), nullptr) << "the scroller clips the page to the content rectangle";
    // This page has no scroll element, so the container must drop the old scroller and not reuse
    // it.
    navigate("plain", 1);
    settle();
    EXPECT_EQ(container.scrollerMC(), nullptr);
    EXPECT_EQ(page->mask(), nullptr) << "the old page's scroller is unloaded";
}

TEST_F(ShellRun, backKeyGoesBackAndLeavesTheAppAtHome)
{
    startHome();
    EXPECT_TRUE(backend().pressBack()) << "at home the device's default runs";
    navigate("page_1", 1);
    navigate("searchMore", 2);
    settle();
    // False means the shell took the key. The newest entry is gone at once; the page itself
    // follows after settling.
    EXPECT_FALSE(backend().pressBack());
    EXPECT_EQ(historyIds(), (std::vector<std::string> { "home", "page_1" }));
    settle();
    EXPECT_EQ(shownPageId(), "page_1");
    EXPECT_EQ(m_shell->titleManager()->title().text(), TitleText::shaped("جستجو"));
    EXPECT_FALSE(backend().pressBack());
    settle();
    EXPECT_TRUE(App::isInHome());
    EXPECT_TRUE(backend().pressBack());
}

TEST_F(ShellRun, backFromARepeatedEntryStaysOnThePage)
{
    startHome();
    navigate("page_1", -1);
    // A reload is needed, since a plain change to the same page would be ignored. Level -1 appends
    // without looking for duplicates, so page_1 is listed twice.
    navigate("page_1", -1, { .reload = true });
    EXPECT_EQ(historyIds(), (std::vector<std::string> { "home", "page_1", "page_1" }));
    settle();
    EXPECT_FALSE(backend().pressBack()) << "the key is taken";
    EXPECT_EQ(historyIds(), (std::vector<std::string> { "home", "page_1" }));
    settle();
    EXPECT_EQ(shownPageId(), "page_1") << "the event for the page shown is ignored";
    // The first press used up the duplicate without a visible change; this one removes the
    // remaining page_1 and reaches home.
    EXPECT_FALSE(backend().pressBack());
    settle();
    EXPECT_TRUE(App::isInHome());
}

TEST_F(ShellRun, anOpenDialogTakesTheBackKeyFirst)
{
    prepare();
    // Made after prepare(), which supplies the stage, and before place(), so that its key listener
    // is registered ahead of the shell's.
    DialogStandIn dialog(stage());
    place();
    ASSERT_TRUE(m_backend->runTicksUntil([this] { return m_shell->appIsReady(); }, 600));
    navigate("page_1", 1);
    settle();
    dialog.m_shown = true;
    EXPECT_FALSE(backend().pressBack());
    EXPECT_EQ(dialog.m_backKeys, 1);
    EXPECT_EQ(historyIds(), (std::vector<std::string> { "home", "page_1" }));
    // The same key now passes the hidden dialog and goes back a page.
    dialog.m_shown = false;
    EXPECT_FALSE(backend().pressBack());
    EXPECT_EQ(historyIds(), (std::vector<std::string> { "home" }));
}

TEST_F(ShellRun, tappingAHomeCardOpensItsPage)
{
    startHome();
    // The search card sits at the top right of the grid; the desktop screen shows 0.703 px a unit.
    double scale = 540.0 / 768.0;
    // Positions are summed in design units and then scaled to screen pixels: 566 and 578.5 become
    // about 398 and 407.
    backend().tap({ (396 + 170) * scale, (336 + 170.5 + 72) * scale });
    EXPECT_EQ(historyIds(), (std::vector<std::string> { "home", "page_1" }));
    settle();
    EXPECT_EQ(m_shell->titleManager()->title().text(), TitleText::shaped("جستجو"));
    // The back arrow at the top right.
    backend().tap({ 720 * scale, 56 * scale });
    settle();
    EXPECT_TRUE(App::isInHome());
}

}

namespace app::test {

TEST_F(ShellRun, titlesGoThroughTheShapedTextCacheOfTheApp)
{
    startHome();
    navigate("page_1", 1);
    settle();
    // The cache is read below through a second store opened on the same file, so the title has to
    // be in the file by then, not just in the app's memory.
    backend().deactivate();
    auto cache = rt::LocalStore(m_context->stores().fileOf(ShellDocument::shapedTextCache), "reader")
                     .get(UnicodeStatic::cacheEntry);
    ASSERT_TRUE(cache.isObject()) << "the title was kept in the app's cache store";
    // The entries are searched by value, as the test knows the shaped text to expect but not the
    // key or position it is kept under.
    bool titleKept = false;
    auto const& entries = cache.asObject();
    for (std::size_t i = 0; i < entries.size(); ++i)
        titleKept = titleKept || entries.valueAt(i) == rt::Value(UnicodeStatic::convert("جستجو"));
    EXPECT_TRUE(titleKept);
    EXPECT_NE(TabMenuManager::event(), nullptr) << "the document makes the tabs' dispatcher";
}

}
