/*
 * Drives a small menu area through page events and watches the menus it makes. setUp() reads the
 * menu type from the event's page data, the class registry turns that name into a menu, and the
 * area's timeline runs from frame 1 (closed) to its last frame (open). Results are read from
 * static counters in the test menu and from the menu events that reach the stage. Time moves only
 * through m_loop, so each test advances the ticks it needs.
 */
#include "tests/shell/ShellFixture.h"

#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/DisplayPageInterface.h"
#include "src/shell/appManager/MenuEvent.h"
#include "src/shell/appManager/MenuManager.h"
#include "src/shell/appManager/PageControllEvent.h"

#include "platform/core/ClassRegistry.h"

#include <algorithm>

namespace app::test {

namespace {

    class CountingMenu : public rt::MovieClip, public DisplayPageInterface {
    public:
        CountingMenu()
        {
            ++s_made;
            // The subscription is kept in a member so that the listener lasts as long as the menu.
            m_ready
                = addEventListener(PageControllEvent::PAGE_ANIMATION_READY, [](rt::Event&) { ++s_ready; });
        }
        void setUp(PageData const& page) override { s_pageId = page.id; }
        // Static, because menus are created by class name out of the test's hands and the counts
        // must cover all instances.
        static inline int s_made = 0;
        static inline int s_ready = 0;
        static inline std::string s_pageId;

    private:
        rt::Subscription m_ready;
    };

    constexpr int areaFrames = 5;

    std::shared_ptr<MenuManager> menuArea()
    {
        auto timeline = std::make_shared<rt::Timeline>();
        int container = timeline->addInstance(
            { .name = "menus", .depth = 0, .create = [] { return std::make_shared<MenuContainer>(); } });
        // The same instance index is placed on each frame, so one container, with the menu inside
        // it, lives through opening and closing.
        for (int frame = 1; frame <= areaFrames; ++frame)
            timeline->place(frame, { .instance = container });
        return rt::Sprite::withTimeline(timeline, [] { return std::make_shared<MenuManager>(); });
    }

}

class MenuManagerTest : public ShellFixture {
protected:
    MenuManagerTest()
    {
        // The registry is shared by the whole process, so the name is added just once, whereas the
        // counters start again for each test.
        if (!rt::ClassRegistry::shared().has("tests.shell.CountingMenu"))
            rt::ClassRegistry::shared().add<CountingMenu>("tests.shell.CountingMenu");
        CountingMenu::s_made = CountingMenu::s_ready = 0;
        setUpContents();
        // The area has to be on the stage for its menu events to reach the listeners added there.
        stage().addChild(m_area);
        for (auto type : { MenuEvent::MENU_READY, MenuEvent::MENU_DELETED })
            m_watches.push_back(stage().addEventListener(
                type, [this](rt::Event& event) { m_events.push_back(event.type()); }));
    }
    static std::shared_ptr<AppEvent> pageWithMenu(std::string const& id, std::string const& menuType)
    {
        LinkData link;
        link.id = id;
        auto event = std::make_shared<AppEventContent>(link);
        // The page data is filled in by hand, so the id and menu type don't depend on the shipped
        // data file.
        event->pageData.id = id;
        event->pageData.menuType = menuType;
        return event;
    }
    int readyCount() const { return int(std::ranges::count(m_events, std::string(MenuEvent::MENU_READY))); }

    std::shared_ptr<MenuManager> m_area = menuArea();
    std::vector<std::string> m_events;
    std::vector<rt::Subscription> m_watches;
};

TEST_F(MenuManagerTest, pagesWithoutMenuTypeLeaveTheAreaClosed)
{
    m_area->setUp(pageWithMenu("page_1", ""));
    m_area->setUp(nullptr);
    m_loop.advanceTicks(20);
    EXPECT_EQ(m_area->currentFrame(), 1);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(MenuManagerTest, aMenuIsMadeSetUpAnnouncedAndOpened)
{
    m_area->setUp(pageWithMenu("page_1", "tests.shell.CountingMenu"));
    EXPECT_EQ(CountingMenu::s_made, 1) << "the closed area swaps at once";
    EXPECT_EQ(CountingMenu::s_pageId, "page_1");
    EXPECT_EQ(readyCount(), 1);
    ASSERT_NE(m_area->menuContainer().currentMenu(), nullptr);
    // Three ticks take the area from frame 1 to 4, one short of open. The fourth reaches frame 5,
    // and only then is the menu told that the animation is ready.
    m_loop.advanceTicks(areaFrames - 2);
    EXPECT_EQ(CountingMenu::s_ready, 0);
    m_loop.advanceTicks(1);
    EXPECT_EQ(m_area->currentFrame(), areaFrames);
    EXPECT_EQ(CountingMenu::s_ready, 1);
    m_loop.advanceTicks(5);
    EXPECT_EQ(CountingMenu::s_ready, 1) << "told once";
}

TEST_F(MenuManagerTest, pagesSharingAMenuTypeKeepTheirMenu)
{
    m_area->setUp(pageWithMenu("page_1", "tests.shell.CountingMenu"));
    // Ten ticks are more than the four needed to open, so the second page arrives while the menu
    // is fully shown.
    m_loop.advanceTicks(10);
    auto menu = m_area->menuContainer().currentMenu();
    m_area->setUp(pageWithMenu("page_2", "tests.shell.CountingMenu"));
    m_loop.advanceTicks(10);
    EXPECT_EQ(CountingMenu::s_made, 1);
    EXPECT_EQ(m_area->menuContainer().currentMenu(), menu);
}

TEST_F(MenuManagerTest, homeAndUnknownTypesRemoveTheMenuAndMakeNone)
{
    // A default AppEvent is the home event and carries no page data. The other event names a type
    // that the registry doesn't know. Both must end with an empty, closed area.
    for (auto const& next : { std::shared_ptr<AppEvent>(std::make_shared<AppEvent>()),
             pageWithMenu("page_3", "tests.shell.NoSuchMenu") }) {
        m_area->setUp(pageWithMenu("page_1", "tests.shell.CountingMenu"));
        m_loop.advanceTicks(10);
        // The first menu has already announced MENU_READY; clearing here makes the counts below
        // cover the removal alone.
        m_events.clear();
        m_area->setUp(next);
        // Enough ticks for the area to run back from frame 5 to 1, with some to spare to show that
        // it doesn't open again.
        m_loop.advanceTicks(areaFrames + 5);
        EXPECT_EQ(m_area->menuContainer().currentMenu(), nullptr) << next->myID;
        EXPECT_EQ(m_area->currentFrame(), 1) << next->myID;
        EXPECT_EQ(readyCount(), 0) << next->myID;
        EXPECT_NE(std::ranges::count(m_events, std::string(MenuEvent::MENU_DELETED)), 0) << next->myID;
    }
}

}
