/*
 * Drives whole dialogs and checks which answer comes back, by which route, and when none does. A
 * test opens the shell, calls popUp with a content and a callback, lets ticks pass, then taps,
 * presses the back key or lets the timer run. The outcome is read from the callback, often through
 * recorder() into m_answers, or from the dispatcher. The dialogs are reached through static calls
 * and closing takes several ticks, so the order of popUp, close and ticks decides what a test
 * sees.
 */
#include "tests/shell/popForm/DialogRun.h"

#include "src/shell/popForm/Hints.h"

#include "tests/support/EventRecorder.h"

namespace app::test {

namespace {

    // Frame 0 hides the button, yet its entry stays in the list and can still be chosen by the
    // back key. Left out, the id is an unset value, which answers show as undefined.
    std::shared_ptr<PopButtonData> record(std::string title, rt::Value id = {}, unsigned frame = 1)
    {
        return std::make_shared<PopButtonData>(
            std::move(title), PopButtonOptions { .buttonFrame = frame, .id = id });
    }

    // How a dialog answers, by the way a button is chosen.
    TEST_F(DialogRun, answersByTheWayTheButtonIsChosen)
    {
        open();
        // The expected text is the title, a bar and the id, with quotes around an id that is text:
        // 7 is a number, "7" a string. tapSlot counts only when backKey is false.
        struct Case {
            char const* what;
            std::vector<PopMenuEntry> buttons;
            bool backKey;
            std::size_t tapSlot;
            std::string expected;
        };
        std::string const b = back();
        // A tap answers a text entry's position or a record's own id. The back key answers text
        // instead: the entry's title, or the id turned into a string, so 7 arrives as "7". Where a
        // record has no id, a tap gives undefined and the back key null. Positions start at zero
        // and include empty entries, so "A" after a gap in { b, "", "A" } answers 2.
        std::vector<Case> const cases {
            { "a text entry answers its position", { b, "A" }, false, 1, "A|1" },
            { "the back key answers a text entry's own text", { b, "A" }, true, 0, b + "|\"" + b + "\"" },
            { "a record answers its id", { b, record("B", 7) }, false, 1, "B|7" },
            { "the back key answers a record's id as text", { record(b, 7) }, true, 0, b + "|\"7\"" },
            { "a record without an id answers an unset id", { b, record("C") }, false, 1, "C|undefined" },
            { "a record given null has an unset id", { b, record("C", rt::Value::null()) }, false, 1,
                "C|undefined" },
            { "the back key answers null for a record without an id", { record(b) }, true, 0, b + "|null" },
            { "a hidden record is still chosen by the back key", { record(b, 3, 0), "A" }, true, 0,
                b + "|\"3\"" },
            { "gaps count in the positions", { b, "", "A" }, false, 2, "A|2" },
            { "a text titled like a number stays a position", { "0", "X" }, false, 0, "0|0" },
        };
        for (auto const& test : cases) {
            SCOPED_TRACE(test.what);
            // The recorder appends, so an answer left from the case before would break the
            // comparison with a single entry.
            m_answers.clear();
            PopMenu1::popUp("", std::nullopt, PopMenuContent("", std::nullopt, test.buttons), 0, recorder());
            ticks(10);
            if (test.backKey)
                EXPECT_FALSE(backend().pressBack());
            else
                tapButton(first(), test.tapSlot);
            EXPECT_EQ(m_answers, std::vector<std::string> { test.expected });
            EXPECT_FALSE(PopMenu1::isOpen());
            // The dialog already counts as closed here. These ticks let the closing run out before
            // the next case pops up the same dialog.
            ticks(10);
        }
    }

    TEST_F(DialogRun, everyDeliveredAnswerCarriesTheFieldsAndTheNoteUnderZero)
    {
        open();
        PopMenuFields fields;
        fields.addField("name", { .defaultText = "Ali" });
        fields.addField("code", { .defaultText = "42" });
        std::vector<rt::ValueObject> seen;
        PopMenu1::popUp("", std::nullopt,
            PopMenuContent("", fields, std::vector<PopMenuEntry> { back(), "OK" }), 0,
            [&seen](PopMenuEvent& answer) { seen.push_back(answer.field); });
        ticks(10);
        tapButton(first(), 1);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].get("name"), rt::Value("Ali"));
        EXPECT_EQ(seen[0].get("code"), rt::Value("42"));
        // The note travels beside the named values, so code that walks the whole record meets the
        // key "0" as well.
        EXPECT_EQ(seen[0].get("0"), rt::Value(PopMenuEvent::fieldsNote));

        ticks(10);
        PopMenu1::popUp("", std::nullopt, PopMenuContent("", fields, std::vector<PopMenuEntry> { back() }), 0,
            [&seen](PopMenuEvent& answer) { seen.push_back(answer.field); });
        ticks(10);
        backend().pressBack();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1].size(), 1u) << "the back key carries no field values";
        EXPECT_EQ(seen[1].get("0"), rt::Value(PopMenuEvent::fieldsNote));
    }

    TEST_F(DialogRun, aLaterPopUpDropsTheEarlierCallbackAndTheAnswerAlsoGoesToTheDispatcher)
    {
        open();
        std::vector<std::string> calls;
        // The cast to PopMenuEvent relies on the recorder listening only for POP_BUTTON_SELECTED
        // on the dialog's own dispatcher.
        rt::test::EventRecorder dispatched([](rt::Event const& event) {
            return event.type() + ":" + static_cast<PopMenuEvent const&>(event).buttonTitle;
        });
        dispatched.listen(PopMenu1::popDispatcher(), PopMenuEvent::POP_BUTTON_SELECTED);
        auto content = PopMenuContent("", std::nullopt, std::vector<PopMenuEntry> { back(), "A" });
        // No tick passes between the two calls, so the second replaces the first before it could
        // be answered. Only the later callback may run.
        PopMenu1::popUp("", std::nullopt, content, 0, [&calls](PopMenuEvent&) { calls.push_back("first"); });
        PopMenu1::popUp("", std::nullopt, content, 0, [&calls](PopMenuEvent& answer) {
            calls.push_back("second:" + std::string(answer.bubbles() ? "bubbles" : "stays"));
        });
        ticks(10);
        tapButton(first(), 1);
        EXPECT_EQ(calls, std::vector<std::string> { "second:stays" });
        EXPECT_EQ(dispatched.lines(), std::vector<std::string> { "buttonSelecte:A" });
    }

    TEST_F(DialogRun, closingWithoutAnAnswerCallsNothingAndAnAnswerWhileClosingIsIgnored)
    {
        open();
        auto content = PopMenuContent("", std::nullopt, std::vector<PopMenuEntry> { back(), "A" });
        // The timer closes without calling back; a popUp before it ends stops it.
        PopMenu1::popUp("", std::nullopt, content, 3000, recorder());
        // The second popUp starts its own 3000 when 2000 have passed. After 2500 more the first
        // timer would have ended, at 3000 of 4500, yet the dialog is open. Another 600 makes 3100
        // for the second timer and closes it.
        backend().advance(2000);
        PopMenu1::popUp("", std::nullopt, content, 3000, recorder());
        backend().advance(2500);
        EXPECT_TRUE(PopMenu1::isOpen());
        backend().advance(600);
        EXPECT_FALSE(PopMenu1::isOpen());
        // Closed by close(): the buttons still on screen while it closes answer nothing.
        PopMenu1::popUp("", std::nullopt, content, 0, recorder());
        ticks(10);
        auto& dialog = first();
        // Taken before close(), so that the tap has a button to aim at while the dialog is going
        // away.
        auto button = dialog.layout().buttons().at(1);
        PopMenu1::close();
        tapOn(*button);
        // A closing dialog does not take the back key either.
        EXPECT_FALSE(dialog.backClicked());
        EXPECT_TRUE(m_answers.empty());
    }

    TEST_F(DialogRun, sendsShowsOnOpeningAndClosedEvenForADialogThatWasClosed)
    {
        open();
        rt::test::EventRecorder events;
        events.listen(PopMenu1::popDispatcher(), PopMenuEvent::POP_SHOWS);
        events.listen(PopMenu1::popDispatcher(), PopMenuEvent::POP_CLOSED);
        // Closing with nothing open still sends popClosed after a tick, so a listener can get that
        // event without a popMenuShows before it.
        PopMenu1::close();
        ticks(1);
        EXPECT_EQ(events.lines(), std::vector<std::string> { "popClosed" });
        events.clear();

        PopMenu1::popUp("", std::nullopt, PopMenuContent("x"));
        ticks(10);
        PopMenu1::popUp("", std::nullopt, PopMenuContent("y"));
        ticks(10);
        EXPECT_EQ(events.lines(), std::vector<std::string> { "popMenuShows" }) << "open stays open";
        // One tick is too short for this close to finish, so the next popUp overtakes it:
        // popMenuShows is sent again and no popClosed comes between. After the second close ten
        // ticks pass, and the single popClosed arrives.
        PopMenu1::close();
        ticks(1);
        PopMenu1::popUp("", std::nullopt, PopMenuContent("z"));
        ticks(10);
        PopMenu1::close();
        ticks(10);
        EXPECT_EQ(events.lines(), (std::vector<std::string> { "popMenuShows", "popMenuShows", "popClosed" }));
        EXPECT_FALSE(first().isVisible());
        EXPECT_TRUE(first().layout().buttons().empty());
    }

    TEST_F(DialogRun, anOpenDialogSwallowsTheBackKeyEvenWithoutABackButton)
    {
        open();
        // Gives the shell a page to go back from, so that a key slipping past the dialog would
        // show in the history.
        navigate("favorit", 1);
        settle();
        // A content without buttons leaves the back key nothing to choose. The dialog still takes
        // the key, but stays open and answers nothing.
        PopMenu2::popUp("", std::nullopt, PopMenuContent("wait"), 0, recorder());
        ticks(10);
        EXPECT_FALSE(backend().pressBack());
        EXPECT_TRUE(PopMenu2::isOpen());
        EXPECT_EQ(historyIds().back(), "favorit") << "the shell never saw the key";
        EXPECT_TRUE(m_answers.empty());
    }

    TEST_F(DialogRun, withBothDialogsOpenOneBackKeyReachesOnlyTheFirstBuilt)
    {
        open();
        std::vector<std::string> order;
        auto content = PopMenuContent("", std::nullopt, std::vector<PopMenuEntry> { back() });
        PopMenu1::popUp("", std::nullopt, content, 0, [&order](PopMenuEvent&) { order.push_back("first"); });
        PopMenu2::popUp("", std::nullopt, content, 0, [&order](PopMenuEvent&) { order.push_back("second"); });
        ticks(10);
        // One press must not run through both dialogs: the first closes PopMenu2 and leaves
        // PopMenu1 open for the next press.
        backend().pressBack();
        EXPECT_EQ(order, std::vector<std::string> { "second" });
        EXPECT_TRUE(PopMenu1::isOpen());
        backend().pressBack();
        EXPECT_EQ(order, (std::vector<std::string> { "second", "first" }));
    }

    TEST_F(DialogRun, aTapOnTheDimmedAreaActsAsTheBackKey)
    {
        open();
        PopMenu1::popUp("", std::nullopt,
            PopMenuContent("", std::nullopt, std::vector<PopMenuEntry> { "A", back() }), 0, recorder());
        ticks(10);
        // The point is in stage coordinates and backend().tap takes screen ones, hence the
        // transform. The quoted title as id is the mark of the back key; a tap on that button
        // itself would answer position 1.
        backend().tap(stage().screenMatrix().transformPoint({ 384, 60 }));
        EXPECT_EQ(m_answers, std::vector<std::string> { back() + "|\"" + back() + "\"" });
    }

    TEST_F(DialogRun, aCancelTitleShowsTheCancelButtonWhichAnswersTheLastMatchingEntry)
    {
        open();
        // Looked up once and used for each popUp below, as the cancel button belongs to the dialog
        // and not to a content.
        auto cancel = Obj::getAllChilds("cancel_mc", &first()).front();
        PopMenu1::popUp(
            "", std::nullopt, PopMenuContent("", std::nullopt, std::vector<PopMenuEntry> { "A" }));
        ticks(10);
        EXPECT_FALSE(cancel->isVisible()) << "no cancel titles: hidden";
        // The cancel titles are static and not part of a content, so they are set before the popUp
        // that should show the button.
        PopMenu::staticCanselEnabled({ "انصراف" });
        auto record = std::make_shared<PopButtonData>("انصراف", PopButtonOptions { .id = 7.0 });
        // Two entries carry the cancel title: the text at position 0 and the record with id 7. The
        // last match wins, so the answer is 7 and not 0, and it stays a number, unlike an answer
        // by the back key.
        PopMenu1::popUp("", std::nullopt,
            PopMenuContent("", std::nullopt, std::vector<PopMenuEntry> { "انصراف", "A", record }), 0,
            recorder());
        ticks(10);
        ASSERT_TRUE(cancel->isVisible());
        tapOn(*cancel);
        EXPECT_EQ(m_answers, std::vector<std::string> { "انصراف|7" });
        EXPECT_FALSE(PopMenu1::isOpen());
        PopMenu1::popUp(
            "", std::nullopt, PopMenuContent("", std::nullopt, std::vector<PopMenuEntry> { "A" }));
        // No tick runs before this check, so the button must be hidden within popUp itself.
        EXPECT_FALSE(cancel->isVisible()) << "a content without the title hides it again";
    }
}

}
