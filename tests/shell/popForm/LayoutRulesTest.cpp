/*
 * These tests hand contents to the first dialog and check the rules its layout follows: rows of
 * buttons, scrolling, panel height, fields and keys. Each one shows a content with popUp and reads
 * positions back from the layout, or taps a field or presses a key and looks at the events. The
 * dialog and its layout are reused from one popUp to the next, so references taken earlier stay in
 * use and show the effect of the new content. What a content leaves behind, such as the scroll
 * position, is therefore part of what is tested.
 */
#include "tests/shell/popForm/DialogRun.h"

#include "src/shell/popForm/PopField.h"
#include "src/shell/popForm/PopMenuFieldTypes.h"

#include "platform/display/KeyboardEvent.h"

#include "tests/support/EventRecorder.h"

#include <stdexcept>

namespace app::test {

namespace {

    // Both conditions for sharing a row can be varied here: the option is always on, and the frame
    // decides how wide the button is.
    std::shared_ptr<PopButtonData> sameLine(std::string title, unsigned frame = 1)
    {
        return std::make_shared<PopButtonData>(
            std::move(title), PopButtonOptions { .buttonFrame = frame, .singleLine = true });
    }

    TEST_F(DialogRun, linesUpSameLineButtonsWhileTheyFit)
    {
        open();
        // Three brand buttons do not fit one row: the third opens the next; a text ends a row.
        PopMenu1::popUp("", std::nullopt,
            PopMenuContent("", std::nullopt,
                std::vector<PopMenuEntry> {
                    sameLine("a"), sameLine("b"), sameLine("c"), "d", sameLine("e") }));
        ticks(10);
        auto const& b = first().layout().buttons();
        EXPECT_EQ(b[0]->y(), b[1]->y());
        EXPECT_GT(b[2]->y(), b[1]->y());
        // Button "c" asks to share a row, but "d" is a plain text and ends it, so "c" stays in the
        // middle at x = 0.
        EXPECT_EQ(b[2]->x(), 0) << "alone in its row so far";
        EXPECT_GT(b[3]->y(), b[2]->y());
        EXPECT_GT(b[4]->y(), b[3]->y()) << "a text button joins no row";
        // (576 - 272) / 2 is 152, so the pair stands at -152 and 152, mirrored around the middle
        // line.
        EXPECT_EQ(b[0]->x(), -(576 - 272) / 2.0);
        EXPECT_EQ(b[1]->x(), (576 - 272) / 2.0);
        // Wide list rows never share a row.
        PopMenu1::popUp("", std::nullopt,
            PopMenuContent(
                "", std::nullopt, std::vector<PopMenuEntry> { sameLine("x", 2), sameLine("y", 2) }));
        EXPECT_GT(first().layout().buttons()[1]->y(), first().layout().buttons()[0]->y());
    }

    TEST_F(DialogRun, aContentThatFitsIsLockedAndALongOneScrollsWithHalfAViewportBelow)
    {
        open();
        PopMenu1::popUp(
            "", std::nullopt, PopMenuContent("کوتاه", std::nullopt, std::vector<PopMenuEntry> { back() }));
        ticks(10);
        EXPECT_TRUE(first().layout().scroller()->scrollLock());
        // Twenty rows are more than the viewport holds, which unlocks the scroller.
        std::vector<PopMenuEntry> many(20, PopMenuEntry("ردیف"));
        PopMenu1::popUp("", std::nullopt, PopMenuContent("", std::nullopt, many));
        ticks(10);
        auto& layout = first().layout();
        EXPECT_FALSE(layout.scroller()->scrollLock());
        // A button's y is its middle, so half the height leads to its lower edge, and 30 more
        // units close the content. The scroll area adds half a viewport: an end at 1400 with a
        // viewport of 600 gives 1700.
        double end = layout.buttons().back()->y() + layout.buttons().back()->height() / 2 + 10 + 20;
        EXPECT_NEAR(layout.scroller()->targetRect().height, end + layout.contentHeight() / 2, 1);
        // Kept scroll: the next content opens where the last one stood.
        layout.scroller()->setPose(NAN, -300);
        // The layout's y is its resting place plus the scroll, so -300 must survive this call. The
        // next popUp leaves resetScroll at its default and starts at the resting place again.
        PopMenu1::popUp("", std::nullopt,
            PopMenuContent("", std::nullopt, many, nullptr, std::nullopt, { .resetScroll = false }));
        EXPECT_NEAR(layout.y() - layout.restingY(), -300, 0.5);
        PopMenu1::popUp("", std::nullopt, PopMenuContent("", std::nullopt, many));
        EXPECT_EQ(layout.y(), layout.restingY());
    }

    TEST_F(DialogRun, aWideBackPanelStopsAtSixHundredAndATypeShowsItsIcon)
    {
        open();
        std::vector<PopMenuEntry> many(20, PopMenuEntry("ردیف"));
        PopMenu1::popUp("", PopMenuTypes::CAUTION(), PopMenuContent("", std::nullopt, many));
        ticks(10);
        auto box = Obj::getAllChilds("box_mc", &first()).front();
        auto icon = Obj::get<rt::MovieClip>("icon_mc", box.get());
        EXPECT_EQ(icon->currentFrame(), 2);
        // Two nested objects have the same name. The outer one is the whole panel, and the inner
        // one is the part whose height is limited, so the lookup is done twice.
        auto panel = Obj::get<rt::DisplayObjectContainer>("backGround_mc", box.get());
        EXPECT_EQ(
            Obj::get<rt::DisplayObject>("backGround_mc", panel.get())->height(), PopMenu::maxPanelHeight);
        // A content without a type has to put the icon back to frame 1, or the caution sign would
        // stay from the dialog before.
        PopMenu1::popUp("", std::nullopt, PopMenuContent("x"));
        EXPECT_EQ(icon->currentFrame(), 1);
    }

    TEST_F(DialogRun, aTapFieldSendsFieldSelectedUpTheTreeAndNoAnswer)
    {
        open();
        rt::test::EventRecorder bubbled([](rt::Event const& event) {
            // The cast holds because the recorder listens only for FIELD_SELECTED, which is sent
            // as a PopMenuEvent.
            auto const& selected = static_cast<PopMenuEvent const&>(event);
            return selected.buttonTitle + "=" + selected.field.get(selected.buttonTitle).toText();
        });
        // Listening on the stage and not on the field proves that the event travels up the tree.
        bubbled.listen(stage(), PopMenuEvent::FIELD_SELECTED);
        PopMenuFields fields;
        fields.addClickField("شهر", { .defaultText = "تهران" });
        PopMenu1::popUp("", std::nullopt, PopMenuContent("", fields, std::vector<PopMenuEntry> { back() }), 0,
            recorder());
        ticks(10);
        tapOn(*first().layout().getFields().at(0));
        EXPECT_EQ(bubbled.lines(), std::vector<std::string> { "شهر=تهران" });
        // The dialog's callback is for buttons: a tap on a field leaves it uncalled and the dialog
        // open.
        EXPECT_TRUE(m_answers.empty());
        EXPECT_TRUE(PopMenu1::isOpen());
    }

    TEST_F(DialogRun, updateGivesFieldsNewValuesAndAnUnknownKindStopsTheLayout)
    {
        open();
        PopMenuFields fields;
        fields.addField("name", { .defaultText = "a" });
        PopMenu1::popUp("", std::nullopt, PopMenuContent("", fields, std::vector<PopMenuEntry> { "OK" }));
        PopMenuFields changed;
        changed.addField("name", { .defaultText = "b" });
        // The new value finds its field by the name "name", and the field changes in place without
        // another popUp.
        first().layout().update(changed);
        EXPECT_EQ(first().layout().getFields().at(0)->data(), rt::Value("b"));

        // The kind is overwritten by hand with a number the layout does not know. It is looked at
        // while the content is laid out, so popUp itself throws.
        fields.popFieldType[0] = 9;
        EXPECT_THROW(PopMenu1::popUp("", std::nullopt, PopMenuContent("", fields)), std::runtime_error);
    }

    TEST_F(DialogRun, aButtonWithABackTitleTriggerAnswersTheSpaceKey)
    {
        open();
        // The title is registered before the dialog is built. From then on a button with this
        // title counts as a back button and answers the key.
        PopButton::addBackTitleTrigger("بستن");
        PopMenu1::popUp("", std::nullopt,
            PopMenuContent("", std::nullopt, std::vector<PopMenuEntry> { "بستن" }), 0, recorder());
        ticks(10);
        backend().pressKey(32);
        // The entry is a plain text, so its id is its position, 0.
        EXPECT_EQ(m_answers, std::vector<std::string> { "بستن|0" });
    }

    TEST_F(DialogRun, theFirstDialogGrowsUpwardsOverATallScreen)
    {
        open("android");
        auto& layout = first().layout();
        // Both positions are read before the height changes, as they are what the taller dialog is
        // compared with.
        double restingY = layout.restingY();
        double titleY = first().titleContainer()->y();
        PopMenu1::makeHeightDynamic(1664, 1024);
        std::vector<PopMenuEntry> many(20, PopMenuEntry("ردیف"));
        PopMenu1::popUp("عنوان", std::nullopt, PopMenuContent("", std::nullopt, many));
        ticks(10);
        EXPECT_LT(first().titleContainer()->y(), titleY);
        EXPECT_LT(layout.restingY(), restingY);
        // The title moves up with the content, and the content must still begin below the title's
        // lower edge.
        EXPECT_GE(
            layout.restingY(), first().titleContainer()->y() + first().titleContainer()->height() - 0.5);
        EXPECT_GT(layout.scroller()->maskRect().height, layout.contentHeight()) << "a taller viewport";
        // The screen is 640 units taller than 1024, and half of that, 320, lies below. The
        // viewport may therefore reach down to 1344, plus half a unit for rounding.
        EXPECT_LE(layout.scroller()->maskRect().bottom(), 1024 + (1664 - 1024) / 2.0 + 0.5);
    }

}

}
