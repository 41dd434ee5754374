/*
 * Runs a searchable list of entries through a dialog: typing, searching, choosing an entry and
 * going back. openSelector shows the list, and its search callback records the typed text and
 * calls openSelector again with it, so a search replaces the list with a narrower one. Chosen
 * entries and back presses land in m_answers, searches in m_searches. Text reaches the search box
 * only through a focused input, so the box is tapped before anything is typed.
 */
#include "tests/shell/popForm/DialogRun.h"

#include "src/persian/FarsiInputCorrection.h"
#include "src/shell/popForm/Hints.h"
#include "src/shell/popForm/PopField.h"

#include "platform/device/DeviceServices.h"
#include "platform/device/StageTextLayer.h"
#include "platform/display/KeyboardEvent.h"

namespace app::test {

namespace {

    // Entries named "ملک 1" to "ملک 500", with the ids 1 to 500.
    std::vector<std::shared_ptr<PopButtonData>> estates(int count, std::string const& containing = "")
    {
        // The id follows the number in the name, not the place in the list, so a narrowed list
        // still answers the right entry. An empty search text is found in each name and keeps them
        // all.
        std::vector<std::shared_ptr<PopButtonData>> made;
        for (int i = 1; i <= count; ++i) {
            std::string name = "ملک " + std::to_string(i);
            if (name.find(containing) != std::string::npos)
                made.push_back(
                    std::make_shared<PopButtonData>(name, PopButtonOptions { .buttonFrame = 2, .id = i }));
        }
        return made;
    }

    class Selector : public DialogRun {
    protected:
        // The selector of the screens: a search narrows the list and opens it again.
        void openSelector(std::string const& containing = "")
        {
            // onSearch opens the selector again from within its own callback, so the narrowed list
            // is already up when the tap on the search button returns.
            Hints::selector("انتخاب ملک", "", estates(500, containing),
                [this](PopMenuEvent& answer) { m_answers.push_back(describe(answer)); },
                { .onSearch =
                        [this](std::string const& typed) {
                            m_searches.push_back(typed);
                            openSelector(typed);
                        },
                    .onBack = [this] { m_answers.push_back("back"); } });
            ticks(10);
        }
        PopField& searchField() { return static_cast<PopField&>(*first().layout().getFields().at(0)); }
        void typeIntoTheSearchBox(std::string const& typed)
        {
            // The tap goes to the display copy, as the field itself is hidden. A failed assertion
            // below ends only this helper, not the test that called it.
            tapOn(*FarsiInputCorrectionOf(searchField()));
            ASSERT_NE(AppContext::current().device().textInput().focused(), nullptr);
            backend().type(typed);
        }
        static rt::DisplayObject* FarsiInputCorrectionOf(PopField& field)
        {
            auto* parent = field.textField()->parent();
            // The display copy lies over the hidden field, last added.
            return parent->children().back().get();
        }

        std::vector<std::string> m_searches;
    };

    TEST_F(Selector, searchNarrowsFiveHundredEntriesATapAnswersOneAndBackAnswersBack)
    {
        open();
        openSelector();
        auto const& buttons = first().layout().buttons();
        // Three buttons come before the 500 entries, so the first entry has index 3.
        ASSERT_EQ(buttons.size(), 503u);
        EXPECT_TRUE(buttons[3]->elementsCreated());
        EXPECT_FALSE(buttons[400]->elementsCreated()) << "rows far below the screen wait";

        // Typed Persian digits reach the search as ASCII digits.
        typeIntoTheSearchBox("۱۲");
        // Slot 0 starts the search. The input still has focus here, so the tap must also take in
        // the text typed so far.
        tapButton(first(), 0);
        EXPECT_EQ(m_searches, std::vector<std::string> { "12" });
        ASSERT_TRUE(PopMenu1::isOpen()) << "the search opened the narrowed list";
        // 12, 112, 120 to 129, 212, 312 and 412: 15 of 500.
        EXPECT_EQ(first().layout().buttons().size(), 3u + 15u);
        ticks(10);
        // Slot 3 holds the first match, 12. Its answer is the id 12 and not the slot.
        tapButton(first(), 3);
        EXPECT_EQ(m_answers, std::vector<std::string> { "ملک 12|12" });

        ticks(10);
        openSelector();
        EXPECT_FALSE(backend().pressBack());
        EXPECT_EQ(m_answers.back(), "back");
        EXPECT_FALSE(PopMenu1::isOpen());
    }

    TEST_F(Selector, anEmptySearchShowsTheNoMatchesLine)
    {
        open();
        openSelector();
        // None of the 500 names contains this word, so only the three leading buttons remain.
        typeIntoTheSearchBox("هیچ");
        tapButton(first(), 0);
        ASSERT_TRUE(PopMenu1::isOpen());
        EXPECT_EQ(first().layout().buttons().size(), 3u);
        EXPECT_EQ(first().shownContent()->mainTXT, "موردی یافت نشد\n");
    }

    TEST_F(Selector, backspaceInTheSearchBoxNeverClosesTheDialog)
    {
        open();
        openSelector();
        typeIntoTheSearchBox("ملک");
        backend().pressKey(rt::KeyCode::Backspace);
        EXPECT_TRUE(PopMenu1::isOpen()) << "backspace edits the search text";
        EXPECT_TRUE(m_answers.empty());
        // Without a focused text input, backspace is a back key.
        AppContext::current().device().textInput().clearFocus();
        backend().pressKey(rt::KeyCode::Backspace);
        EXPECT_EQ(m_answers, std::vector<std::string> { "back" });
    }

}

}
