/*
 * Drives TextBox and ChekBoxStage with synthetic events and records what they report. The fixture
 * puts an input field named valueText inside a clip on the stage, since TextBox is built on a clip
 * that must hold that field. listen gathers the payload of each THUMB_CLICKED event in m_reports,
 * and edit plays the part of the user typing. Tests attach the listener after create, then compare
 * the reports with the text shown.
 */
#include "src/screens/media/TextBox.h"
#include "src/screens/eventMovie/ThumbnailEvent.h"
#include "src/screens/media/ChekBoxStage.h"

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/core/EventType.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include "tests/support/AppContextFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::test {

namespace {

    class BoxesTest : public AppContextFixture {
    protected:
        BoxesTest()
        {
            m_field->setName("valueText");
            m_field->setType(rt::TextFieldType::Input);
            m_clip->addChild(m_field);
            stage().addChild(m_clip);
        }
        // Undoes the constructor's addChild, so the stage no longer holds the clip once the test
        // is over.
        ~BoxesTest() override { stage().removeChild(*m_clip); }

        void listen(rt::EventDispatcher& source)
        {
            m_heard.push_back(
                source.addEventListener(ThumbnailEvent::THUMB_CLICKED, [this](rt::Event& event) {
                    m_reports.push_back(static_cast<ThumbnailEvent&>(event).url());
                }));
        }
        // What the input binding does on an edit: the field's text changes, then "change".
        void edit(std::string const& text)
        {
            // The text has to be set before the event goes out, because a handler of "change"
            // reads the field as it stands.
            m_field->setText(text);
            rt::Event change(rt::EventType::Change);
            m_field->dispatchEvent(change);
        }

        std::shared_ptr<rt::MovieClip> m_clip = std::make_shared<rt::MovieClip>();
        std::shared_ptr<rt::TextField> m_field = std::make_shared<rt::TextField>();
        std::vector<rt::Value> m_reports;
        // Holds the subscriptions for the length of the test. Declared after m_reports, it is
        // destroyed first, before the vector that the listeners write to.
        std::vector<rt::Subscription> m_heard;
    };

}

TEST_F(BoxesTest, aBoxReportsEachEditButNotItsFirstValue)
{
    auto box = TextBox::create(*m_clip, { .value = "شهر" });
    ASSERT_TRUE(box);
    listen(*box);
    EXPECT_EQ(m_field->text(), "شهر");
    EXPECT_TRUE(m_reports.empty());
    edit("تهران");
    // A reset counts as an edit to the empty text, so it adds the second report and clears the
    // field.
    box->reset();
    ASSERT_EQ(m_reports.size(), 2u);
    EXPECT_EQ(m_reports[0].toText(), "تهران");
    EXPECT_EQ(m_reports[1].toText(), "");
    EXPECT_EQ(m_field->text(), "");
}

TEST_F(BoxesTest, aPriceIsReportedBareShownGroupedAndCappedAtTheLargestThirtyTwoBitNumber)
{
    auto box = TextBox::create(*m_clip, { .softKeyFormat = "number", .priceMode = true });
    ASSERT_TRUE(box);
    listen(*box);
    struct Case {
        std::string typed;
        std::string reported;
        std::string shown;
    };
    // Typed commas are dropped before grouping: "1,234,5678" is reported as 12345678 and shown as
    // 12,345,678. One above 2147483647 falls back to it. Leading zeros survive because the value
    // 12 is under the cap, and text with a letter passes through ungrouped.
    for (auto const& [typed, reported, shown] : std::vector<Case> {
             { "1234567", "1234567", "1,234,567" },
             { "1,234,5678", "12345678", "12,345,678" },
             { "2147483647", "2147483647", "2,147,483,647" },
             { "2147483648", "2147483647", "2,147,483,647" },
             { "9999999999", "2147483647", "2,147,483,647" },
             { "0000000000012", "0000000000012", "0,000,000,000,012" },
             { "12a", "12a", "12a" },
             { "", "", "" },
         }) {
        // Cleared for each row, so the size check counts the reports of this edit alone.
        m_reports.clear();
        edit(typed);
        ASSERT_EQ(m_reports.size(), 1u) << typed;
        EXPECT_EQ(m_reports[0].toText(), reported) << typed;
        EXPECT_EQ(m_field->text(), shown) << typed;
    }
}

TEST_F(BoxesTest, aClipWithoutItsTextFieldMakesNoBox)
{
    auto empty = std::make_shared<rt::MovieClip>();
    EXPECT_FALSE(TextBox::create(*empty));
}

TEST_F(BoxesTest, aCheckBoxToggleReportsItsNameAndNewState)
{
    // Each box has one frame per state, labelled with the state's name, and the stop on frame 1
    // keeps it from playing on to "true" by itself.
    auto library = rt::ArtworkLibrary::fromXml(R"(<artwork>
  <symbol name="Box" frames="2"><label name="false" frame="1"/><label name="true" frame="2"/><action frame="1" name="stop"/>
    <shape><rect x="0" y="0" width="40" height="40" fill="#FFFFFF"/></shape></symbol>
  <symbol name="Group" frames="1"><instance name="Parking" symbol="Box"/><instance name="Pool" symbol="Box" x="60"/></symbol>
</artwork>)",
        ".");
    ASSERT_TRUE(library) << library.error();
    auto group = library.value()->place("Group");
    auto boxes = ChekBoxStage::create(group);
    listen(*boxes);
    auto parking = std::dynamic_pointer_cast<rt::MovieClip>(group->childByName("Parking"));
    ASSERT_TRUE(parking);
    rt::Event click(rt::EventType::Click);
    parking->dispatchEvent(click);
    parking->dispatchEvent(click);
    ASSERT_EQ(m_reports.size(), 2u);
    // The payload is a list of the box's name and its state after the click, so the first click
    // gives true and the second false.
    EXPECT_EQ(m_reports[0], rt::Value(rt::ValueList { rt::Value("Parking"), rt::Value(true) }));
    EXPECT_EQ(m_reports[1], rt::Value(rt::ValueList { rt::Value("Parking"), rt::Value(false) }));
    EXPECT_EQ(parking->currentFrameLabel(), "false");
    // With the listener gone a third click must add nothing, so the count stays at 2.
    boxes->removeListener();
    parking->dispatchEvent(click);
    EXPECT_EQ(m_reports.size(), 2u);
}

}
