/*
 * Checks how tabs take their name and default state from their instance name, and how choosing one
 * updates the others in its group. Tabs are built from a timeline made in code, put on the stage
 * and tapped with synthetic clicks. Their choices travel through the dispatcher shared by
 * TabMenuManager, where the fixture records each as "group/name". The manager must be set up
 * before a tab is made, and a tab that starts selected announces itself only after 5 ms of loop
 * time.
 */
#include "src/shell/tabMenu/TabItemBass.h"
#include "src/shell/tabMenu/TabMenuEvent.h"
#include "src/shell/tabMenu/TabMenuManager.h"

#include "tests/support/AppContextFixture.h"

#include "platform/core/EventType.h"
#include "platform/display/MouseEvent.h"

namespace app::test {

namespace {

    // A tab symbol with a caption frame per tab name and a two-state "bg" child.
    std::shared_ptr<rt::Timeline> tabSymbol(std::vector<std::string> const& captions, bool withBg = true)
    {
        auto timeline = std::make_shared<rt::Timeline>();
        auto bg = std::make_shared<rt::Timeline>();
        bg->ensureFrames(2);
        bg->addLabel("true", 1);
        bg->addLabel("false", 2);
        if (withBg) {
            // The one "bg" instance is placed on every caption frame, so it stays available
            // whichever caption the tab shows.
            int instance = timeline->addInstance(
                { .name = "bg", .depth = 0, .create = [bg] {
                     return rt::Sprite::withTimeline(bg, [] { return std::make_shared<rt::MovieClip>(); });
                 } });
            for (int frame = 1; frame <= int(captions.size()); ++frame)
                timeline->place(frame, { .instance = instance });
        }
        timeline->ensureFrames(int(captions.size()));
        // Frames count from 1, so the caption at index 1 labels frame 2.
        for (std::size_t i = 0; i < captions.size(); ++i)
            timeline->addLabel(captions[i], int(i) + 1);
        return timeline;
    }

}

class TabsTest : public AppContextFixture {
protected:
    TabsTest()
    {
        // Has to come before the listener and before any tab, because making a tab without the
        // dispatcher throws.
        TabMenuManager::setup();
        m_announcements
            = TabMenuManager::event()->addEventListener(TabMenuEvent::SELECT, [this](rt::Event& event) {
                  auto& chosen = dynamic_cast<TabMenuEvent&>(event);
                  m_heard.push_back(chosen.group().value_or("-") + "/" + chosen.name().value_or("-"));
              });
    }

    std::shared_ptr<TabItemBass> tab(
        std::string const& instanceName, std::string group = "searchCaseId", bool withBg = true)
    {
        auto made = rt::Sprite::withTimeline(tabSymbol({ "searchCase", "searchCalseById", "other" }, withBg),
            [&group] { return std::make_shared<TabItemBass>(group); });
        // The constructor receives only the group, so the instance name must be set before the tab
        // goes on the stage.
        made->setName(instanceName);
        stage().addChild(made);
        return made;
    }
    void tap(TabItemBass& tab) { tab.dispatchEvent(rt::MouseEvent(rt::EventType::Click, {})); }
    static std::string bgLabel(TabItemBass& tab)
    {
        // A tab without a "bg" clip gives an empty label instead of failing.
        auto bg = std::dynamic_pointer_cast<rt::MovieClip>(tab.childByName("bg"));
        return bg ? bg->currentLabel() : "";
    }

    std::vector<std::string> m_heard;
    // Declared after m_heard and so destroyed before it: the listener ends while the list it
    // writes to still exists.
    rt::Subscription m_announcements;
};

TEST_F(TabsTest, instanceNamesGiveNameAndDefault)
{
    struct Case {
        char const* instance;
        char const* name;
        std::optional<std::string> defaultPart;
        bool startsSelected;
    };
    // The part before the first underscore is the name and the next part the default: "a_true_x"
    // gives "a" and "true", and the rest is ignored. The default keeps its spelling, but "TRUE"
    // selects just as "true" does.
    for (auto const& [instance, name, defaultPart, startsSelected] : std::initializer_list<Case> {
             { "searchCase_true", "searchCase", "true", true },
             { "searchCalseById", "searchCalseById", std::nullopt, false },
             { "other_TRUE", "other", "TRUE", true },
             { "other_false", "other", "false", false },
             { "a_true_x", "a", "true", true },
         }) {
        m_heard.clear();
        auto made = tab(instance);
        EXPECT_EQ(made->tabName(), name) << instance;
        EXPECT_EQ(made->defaultTabe(), defaultPart) << instance;
        m_loop.advance(4);
        EXPECT_TRUE(m_heard.empty()) << instance << ": nothing before 5 ms";
        m_loop.advance(1);
        EXPECT_EQ(m_heard.size(), startsSelected ? 1u : 0u) << instance;
        // The cases share one group, so each tab leaves before the next is made.
        stage().removeChild(*made);
    }
}

TEST_F(TabsTest, captionFrameFollowsTheName)
{
    EXPECT_EQ(tab("searchCalseById")->currentFrame(), 2);
    rt::TraceCapture trace;
    auto unknown = tab("missing_true");
    // A name without a caption frame leaves the tab on its first frame.
    EXPECT_EQ(unknown->currentFrame(), 1);
    EXPECT_TRUE(trace.contains("no frame labelled missing")) << "a missing caption frame is reported";
}

TEST_F(TabsTest, oneTabPerGroupIsSelected)
{
    auto criteria = tab("searchCase_true");
    auto byCode = tab("searchCalseById");
    auto elsewhere = tab("other_true", "otherGroup");
    // Lets the default selections of both groups take place before they are checked.
    m_loop.advance(5);
    EXPECT_TRUE(criteria->isSelected());
    EXPECT_FALSE(byCode->isSelected());
    EXPECT_TRUE(elsewhere->isSelected());
    EXPECT_EQ(bgLabel(*criteria), "true");
    EXPECT_EQ(bgLabel(*byCode), "false");

    m_heard.clear();
    tap(*byCode);
    EXPECT_EQ(m_heard, std::vector<std::string> { "searchCaseId/searchCalseById" });
    EXPECT_FALSE(criteria->isSelected());
    EXPECT_TRUE(byCode->isSelected());
    EXPECT_EQ(bgLabel(*criteria), "false");
    EXPECT_TRUE(elsewhere->isSelected()) << "another group keeps its state";

    m_heard.clear();
    tap(*byCode);
    EXPECT_TRUE(m_heard.empty()) << "a tap on the selected tab announces nothing";
    // The check for an already selected tab applies to taps only; setup goes past it.
    byCode->setup();
    EXPECT_EQ(m_heard.size(), 1u) << "setup announces even a selected tab";
}

// Selection compares tab names, not instance names: "searchCase" and "searchCase_x" both yield
// "searchCase", so choosing one selects both.
TEST_F(TabsTest, tabsOfOneNameAreSelectedTogether)
{
    auto first = tab("searchCase");
    auto second = tab("searchCase_x");
    first->setup();
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
}

// Without a "bg" clip the tab never counts as selected, so the second tap is not held back as a
// repeat.
TEST_F(TabsTest, tabWithoutBackgroundAnnouncesOnEveryTap)
{
    auto plain = tab("searchCase", "searchCaseId", false);
    tap(*plain);
    tap(*plain);
    EXPECT_EQ(m_heard.size(), 2u);
    EXPECT_FALSE(plain->isSelected());
}

TEST_F(TabsTest, aTabGoneBeforeItsDelayAnnouncesNothing)
{
    auto doomed = tab("searchCase_true");
    stage().removeChild(*doomed);
    // Drops the test's own reference too, so the 5 ms delay runs out after the tab has been given
    // up.
    doomed.reset();
    m_loop.advance(10);
    EXPECT_TRUE(m_heard.empty());
}

TEST(TabsWithoutDispatcher, makingATabBeforeSetupIsRefused)
{
    struct Context : AppContextFixture {
        // The fixture is abstract until TestBody is defined; the empty body lets the test create
        // one as a local object, with an app context but no TabMenuManager setup.
        void TestBody() override { }
    } context;
    EXPECT_THROW(TabItemBass("g"), std::logic_error);
}

}
