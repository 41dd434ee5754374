/*
 * These tests call the ready-made dialogs of Hints and read the outcome from the first dialog,
 * which displays them. Time passes only when a test asks for it, by ticks or by advancing the
 * clock, so closing times are checked without real waiting. Answers come from taps and the back
 * key, and the handlers write them to local counters and lists. Most checks follow a few ticks,
 * which give the dialog time to settle before it is tapped or sent a key.
 */
#include "tests/shell/popForm/DialogRun.h"

#include "src/shell/popForm/Hints.h"
#include "src/shell/popForm/PopField.h"

#include "platform/device/DeviceServices.h"
#include "platform/device/StageTextLayer.h"
#include "platform/display/KeyboardEvent.h"

#include <algorithm>

namespace app::test {

namespace {

    // Ids start at 100, well away from the small positions that text entries answer with, so a
    // test can tell the two apart.
    std::vector<std::shared_ptr<PopButtonData>> rows(std::vector<std::string> const& names)
    {
        std::vector<std::shared_ptr<PopButtonData>> made;
        for (std::size_t i = 0; i < names.size(); ++i)
            made.push_back(std::make_shared<PopButtonData>(
                names[i], PopButtonOptions { .buttonFrame = 2, .id = static_cast<double>(100 + i) }));
        return made;
    }

    std::vector<std::string> titles(PopMenu const& dialog)
    {
        std::vector<std::string> shown;
        // This reads the content handed to the dialog and not its display objects, so an empty
        // spacer entry shows up as "".
        for (auto const& entry : dialog.shownContent()->buttonList)
            shown.push_back(entry.title());
        return shown;
    }

    TEST_F(DialogRun, showClosesAfterItsTimeAndWithoutAButtonSwallowsTheBackKey)
    {
        open();
        Hints::show("پیام", { .cancelable = false });
        ticks(10);
        EXPECT_TRUE(titles(first()).empty());
        // The back key reports false while the dialog stays open, which together show that the key
        // was taken and nothing was closed.
        EXPECT_FALSE(backend().pressBack());
        EXPECT_TRUE(Hints::isOpen());
        // Ten ticks have already gone by, so a full notice time from here reaches past the moment
        // of closing.
        backend().advance(Hints::noticeTimeMs);
        EXPECT_FALSE(Hints::isOpen());

        // Left cancelable, the notice gets a back button, and the back key now answers through it.
        Hints::show("پیام", { .delayMs = 0 });
        backend().advance(10 * Hints::noticeTimeMs);
        EXPECT_TRUE(Hints::isOpen()) << "a delay of 0 waits for a button";
        EXPECT_EQ(titles(first()), std::vector<std::string> { back() });
        backend().pressBack();
        EXPECT_FALSE(Hints::isOpen());

        Hints::noInternet();
        EXPECT_EQ(first().shownContent()->mainTXT, text("no_internet"));
        backend().advance(Hints::noticeTimeMs);
        EXPECT_FALSE(Hints::isOpen());
    }

    TEST_F(DialogRun, pleaseWaitClosesAfterFortySecondsOrCallsItsHandlerOnBack)
    {
        open();
        Hints::pleaseWait();
        ticks(10);
        EXPECT_FALSE(backend().pressBack());
        EXPECT_TRUE(Hints::isOpen()) << "no button: the back key does nothing";
        backend().advance(Hints::waitTimeMs);
        EXPECT_FALSE(Hints::isOpen());

        std::vector<std::string> answers;
        // The handler comes in two forms, with the event and without it; naming the function type
        // shows which one is meant.
        Hints::pleaseWait(std::function<void(PopMenuEvent&)>(
            [&answers](PopMenuEvent& answer) { answers.push_back(answer.buttonTitle); }));
        Hints::hide();
        EXPECT_TRUE(answers.empty()) << "hide calls no handler";
        ticks(10);

        int bareCalls = 0;
        // This handler is replaced by the next call before any key is pressed. If it were still in
        // use, a line starting with "replaced:" would appear in the answers.
        Hints::pleaseWait(std::function<void(PopMenuEvent&)>(
            [&answers](PopMenuEvent& answer) { answers.push_back("replaced:" + answer.buttonTitle); }));
        Hints::pleaseWait(std::function<void()>([&bareCalls] { ++bareCalls; }));
        ticks(10);
        backend().pressBack();
        EXPECT_EQ(bareCalls, 1);
        EXPECT_TRUE(answers.empty()) << "only the newest handler is called";

        Hints::pleaseWait(std::function<void(PopMenuEvent&)>(
            [&answers](PopMenuEvent& answer) { answers.push_back(answer.buttonTitle); }));
        ticks(10);
        backend().pressBack();
        // The answer holds the back title, so a wait with a handler has a back button, unlike the
        // bare wait at the start.
        EXPECT_EQ(answers, std::vector<std::string> { back() });
    }

    TEST_F(DialogRun, askCallsYesOnceAndIgnoresTheBackKey)
    {
        open();
        int yes = 0;
        int notYes = 0;
        // An answer ends the dialog, so the question is asked anew for each button. The counters
        // run on: after yes and then no, both stand at 1.
        auto ask = [&] {
            Hints::ask(
                "حذف", "این عکس حذف شود؟", [&yes] { ++yes; }, nullptr, [&notYes] { ++notYes; });
        };
        ask();
        ticks(10);
        auto const& buttons = first().layout().buttons();
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0]->y(), buttons[1]->y()) << "yes and no share one row";
        EXPECT_LT(buttons[0]->x(), buttons[1]->x());
        EXPECT_FALSE(backend().pressBack());
        // The point is given in stage units and turned into screen pixels, as the backend expects
        // for a tap.
        backend().tap(stage().screenMatrix().transformPoint({ 384, 40 }));
        EXPECT_TRUE(Hints::isOpen()) << "neither button bears the back title";
        tapButton(first(), 0);
        EXPECT_EQ(yes, 1);
        EXPECT_EQ(notYes, 0);
        ticks(10);
        ask();
        ticks(10);
        tapButton(first(), 1);
        EXPECT_EQ(yes, 1);
        EXPECT_EQ(notYes, 1);
    }

    TEST_F(DialogRun, aSelectorListsTheFixedEntriesThenTheItemsAndRoutesTheAnswerByTitle)
    {
        open();
        std::vector<std::string> log;
        Hints::selector("نوع ملک", "یکی را انتخاب کنید", rows({ "آپارتمان" }),
            [&log](PopMenuEvent& answer) { log.push_back(describe(answer)); },
            { .onBack = [&log] { log.push_back("back"); } });
        ticks(10);
        // A back entry and an empty entry come before the items, so the first item is in slot 2.
        // The frames below follow the same order: 1, 1, and the 2 set by rows().
        EXPECT_EQ(titles(first()), (std::vector<std::string> { back(), "", "آپارتمان" }));
        EXPECT_EQ(first().shownContent()->mainTXT, "یکی را انتخاب کنید");
        EXPECT_EQ(first().shownContent()->buttonsInterface, (std::vector<unsigned> { 1, 1, 2 }));
        EXPECT_EQ(first().layout().buttons()[2]->currentFrame(), 2);
        auto const& layout = first().layout();
        // From the lower edge of the back button to the upper edge of the first item there are 30
        // units, 10 of normal spacing and 20 from the empty entry.
        double gap = layout.buttons()[2]->bounds(&layout).y - layout.buttons()[0]->bounds(&layout).bottom();
        EXPECT_NEAR(gap, 10 + 20, 0.5) << "a 20-unit gap after the back button";
        tapButton(first(), 2);
        // The id 100 is the one rows() gave to its first name. The log has no "back" line, so an
        // item does not run the onBack handler.
        EXPECT_EQ(log, std::vector<std::string> { "آپارتمان|100" });

        ticks(10);
        Hints::selector("نوع ملک", "متن", std::vector<PopMenuEntry> { "الف", "ب" },
            [&log](PopMenuEvent& answer) { log.push_back(describe(answer)); });
        ticks(10);
        // Back is 0, the empty entry 1, and the two texts 2 and 3, so a tap on slot 3 answers 3.
        tapButton(first(), 3);
        EXPECT_EQ(log.back(), "ب|3") << "a text item answers its position, the fixed entries counted";

        // With no items, the notice that nothing was found goes on a line of its own above the
        // caller's text. It is part of the content at once, so no ticks are needed.
        Hints::selector("نوع ملک", "متن", std::vector<PopMenuEntry> {}, [](PopMenuEvent&) {});
        EXPECT_EQ(first().shownContent()->mainTXT, text("no_matches_found") + "\nمتن");
        EXPECT_EQ(text("no_matches_found"), "موردی یافت نشد");
    }

}

}
