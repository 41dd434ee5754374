/*
 * Checks the list of visited links and the events built from them, on a copy of the shipped data.
 * A pushed link's level decides how much of the list stays below it, lastPage() takes the newest
 * entry off and returns an event for the one beneath, and an undo puts the entry back. The list is
 * static, so every expectation rests on the calls made earlier in the same test.
 */
#include "tests/shell/ShellFixture.h"

namespace app::test {

namespace {

    LinkData link(std::string id, std::int32_t level)
    {
        LinkData made;
        made.id = std::move(id);
        made.level = level;
        return made;
    }

    std::vector<std::string> ids()
    {
        std::vector<std::string> out;
        for (auto const& entry : History::history())
            out.push_back(entry.id);
        return out;
    }

}

class HistoryTest : public ShellFixture {
protected:
    HistoryTest() { setUpContents(); }
};

TEST_F(HistoryTest, levelsDecideWhereALinkSits)
{
    EXPECT_EQ(History::length(), 0u);
    History::reset();
    EXPECT_EQ(History::length(), 1u);
    EXPECT_FALSE(History::backAvailable());

    struct Step {
        char const* id;
        std::int32_t level;
        std::vector<std::string> stack;
    };
    // The steps share one list. A positive level is an index with home at 0: D at 1 cuts
    // everything after home, and E at 5 lands at index 2 because the list is shorter. Level -1
    // appends, -2 replaces the newest entry, and -3 here takes four entries down to home plus H.
    // Level -9 removes home as well, and 0 leaves just the new link.
    for (auto const& [id, level, stack] : std::initializer_list<Step> {
             { "A", 1, { "home", "A" } },
             { "B", 2, { "home", "A", "B" } },
             { "C", 3, { "home", "A", "B", "C" } },
             { "D", 1, { "home", "D" } },
             { "E", 5, { "home", "D", "E" } },
             { "F", -1, { "home", "D", "E", "F" } },
             { "G", -2, { "home", "D", "E", "G" } },
             { "H", -3, { "home", "H" } },
             { "I", -9, { "I" } },
             { "J", -2, { "J" } },
             { "X", 0, { "X" } },
         }) {
        History::pushHistory(link(id, level));
        EXPECT_EQ(ids(), stack) << id;
    }
    EXPECT_FALSE(History::backAvailable());
    // With a single entry left there is nothing to return to, and lastPage() answers with the home
    // event instead of null.
    auto back = History::lastPage();
    EXPECT_EQ(back->myID, "home");
    EXPECT_EQ(back->myType, "home");
}

TEST_F(HistoryTest, lastPagePopsAtOnceAndCanBeUndone)
{
    // Nothing was pushed or reset before, yet home ends up below page_1: the first push on an
    // empty list supplies it.
    History::pushHistory(link("page_1", 1));
    History::pushHistory(link("page_2", 2));
    auto back = History::lastPage();
    EXPECT_EQ(ids(), (std::vector<std::string> { "home", "page_1" }));
    EXPECT_EQ(back->myID, "page_1");
    EXPECT_EQ(back->myType, "zorvane.ui.SearchEstateFristPage");
    EXPECT_EQ(back->pageData.title, "جستجو");
    // The entry for page_1 is still in the list, so its event must not be recorded a second time.
    EXPECT_TRUE(back->SkipHistory);
    EXPECT_TRUE(History::undoLastPageHisotry());
    EXPECT_EQ(ids(), (std::vector<std::string> { "home", "page_1", "page_2" }));
    History::pushHistory(link("page_3", -1));
    // The popped page_2 was already restored and page_3 has been pushed since, so nothing is left
    // to undo.
    EXPECT_FALSE(History::undoLastPageHisotry());
}

TEST_F(HistoryTest, eventsCarryTheLinkAndItsPage)
{
    AppEvent plain;
    EXPECT_EQ(plain.myType, "home");
    EXPECT_EQ(plain.myID, "home");
    EXPECT_TRUE(plain.bubbles());
    EXPECT_EQ(AppEvent("zorvane.ui.About").myID, "zorvane.ui.About");
    EXPECT_EQ(AppEventContent::currentPage(), "home");

    AppEventContent toHome(link("home", -1));
    // A link to home gets level 0 whatever it asked for, so pushing it below turns home, A into
    // home alone.
    EXPECT_EQ(toHome.linkData.level, 0);
    History::pushHistory(link("A", 1));
    History::pushHistory(toHome.linkData);
    EXPECT_EQ(ids(), (std::vector<std::string> { "home" }));

    AppEventContent toMissing(link("missing", 1));
    EXPECT_EQ(toMissing.myType, "");
    EXPECT_EQ(toMissing.myID, "missing");
    // Constructing the event is enough to move currentPage(); nothing has dispatched it.
    EXPECT_EQ(AppEventContent::currentPage(), "missing");

    AppEventContent empty(std::nullopt, { .skipHistory = false });
    // Without a link there is nothing to record, so the option asking for the opposite is
    // overruled.
    EXPECT_TRUE(empty.SkipHistory);
    auto refresh = AppEvent::refreshEvent();
    EXPECT_TRUE(AppEvent::isRefereshEvent(refresh.get()));
    EXPECT_FALSE(AppEvent::isRefereshEvent(&toMissing));
    EXPECT_FALSE(AppEvent::isRefereshEvent(nullptr));

    auto copy = toMissing.plainCopy();
    EXPECT_EQ(copy->myID, "missing");
    // plainCopy() drops to the base event type, while clone() keeps the content type.
    EXPECT_EQ(dynamic_cast<AppEventContent*>(copy.get()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<AppEventContent>(toMissing.clone()), nullptr);
}

}
