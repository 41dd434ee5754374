/*
 * Follows Persian text from the device's text overlay into a wrapped input field and on to the
 * copy that is drawn in the field's place. A typical test wraps a field with setUp, opens it with
 * focuseOnStageText, types through the overlay layer and ends the edit by clearing the focus or
 * releasing Enter. It then compares the stored text, which keeps the corrected characters, with
 * the display copy, which shows shaped glyphs. The last two tests compare rendered pixels with
 * golden images, and one of them also measures the ink. The fixture shares one form, one renderer
 * and one event record among these steps.
 */
#include "src/persian/FarsiInputCorrection.h"
#include "src/persian/Unicode.h"
#include "src/persian/UnicodeStatic.h"
#include "tests/support/AppContextFixture.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/InkBounds.h"

#include "platform/backend/shared/OverlayPainter.h"

#include "platform/core/Event.h"
#include "platform/core/EventType.h"
#include "platform/core/Utf8.h"
#include "platform/device/StageText.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

using app::FarsiInputCorrection;
using app::FarsiInputOptions;

namespace {

class FarsiInput : public app::test::AppContextFixture {
protected:
    FarsiInput()
    {
        stage().addChild(m_form);
        // The password test asks the stores for the file of this same id, so the two strings must
        // stay equal.
        app::UnicodeStatic::setID("zorrrrrvavavavan_0");
    }

    std::shared_ptr<rt::TextField> addField(double y, std::string text = {})
    {
        auto field = std::make_shared<rt::TextField>();
        field->setType(rt::TextFieldType::Input);
        field->setFieldWidth(300);
        field->setFieldHeight(30);
        field->setY(y);
        field->setDefaultTextFormat({ .size = 16, .color = 0x000000, .align = rt::TextAlign::Right });
        field->setText(text);
        m_form->addChild(field);
        return field;
    }

    rt::StageTextLayer& overlays() { return device().textInput(); }

    // The screen as the device shows it: the stage, then the text overlays over it.
    std::shared_ptr<rt::BitmapData> screen()
    {
        auto size = stage().screenSize();
        m_renderer.renderFrame(
            stage(), static_cast<int>(size.width), static_cast<int>(size.height), stage().screenMatrix());
        // The overlays are painted onto a clone, so the renderer's own frame keeps the stage
        // alone.
        auto frame = m_renderer.frame()->clone();
        rt::OverlayPainter::paint(m_renderer, *frame, {}, overlays());
        return frame;
    }

    // Events the field sent, in order.
    void recordEvents(rt::TextField& field)
    {
        for (char const* type : { rt::EventType::Change, rt::EventType::Close })
            m_recording.add(
                field.addEventListener(type, [this](rt::Event& event) { m_events.push_back(event.type()); }));
    }

    std::shared_ptr<rt::Sprite> m_form = std::make_shared<rt::Sprite>();
    rt::Renderer m_renderer;
    std::vector<std::string> m_events;
    // Declared after m_events and so destroyed before it, while the vector that the listeners
    // write to still exists.
    rt::SubscriptionBag m_recording;
};

// Gives the expected glyphs as code points, so they can be compared with the char32_t text of a
// display copy.
std::u32string shaped(std::string const& text) { return rt::Utf8::decode(app::Unicode().toUnicode(text)); }

}

TEST_F(FarsiInput, typedDigitsKafAndYehCommitInTheFormsTheServiceExpectsAndShowPersian)
{
    auto field = addField(10);
    auto wrapper = FarsiInputCorrection::setUp(field);
    // The wrapped field stays in the form but turns fully transparent; the display copy is what
    // the user sees.
    EXPECT_EQ(field->alpha(), 0);
    ASSERT_NE(wrapper->displayCopy(), nullptr);
    wrapper->focuseOnStageText();
    ASSERT_TRUE(wrapper->isEditing());
    EXPECT_EQ(overlays().focused(), wrapper->stageText());
    overlays().typeText("کی ۱۲ ٣٤ ی");
    // The correction is already in the field during the edit, before the focus is cleared. Keheh
    // becomes U+0643, Farsi yeh becomes U+064A, and both Persian and Arabic-Indic digits become
    // ASCII ones.
    EXPECT_EQ(field->text(), "\u0643\u064A 12 34 \u064A");
    overlays().clearFocus();
    EXPECT_FALSE(wrapper->isEditing());
    EXPECT_EQ(field->text(), "\u0643\u064A 12 34 \u064A");
    EXPECT_FALSE(wrapper->stageText()->isVisible());
    // The copy draws keheh and Farsi yeh forms.
    std::u32string shown = wrapper->displayCopy()->content().text();
    EXPECT_EQ(shown, shaped("\u0643\u064A 12 34 \u064A"));
    EXPECT_NE(shown.find(U'\uFB90'), std::u32string::npos) << "initial keheh";
    EXPECT_NE(shown.find(U'\uFBFC'), std::u32string::npos) << "isolated Farsi yeh";
}

TEST_F(FarsiInput, withoutDigitCorrectionPersianDigitsStay)
{
    auto field = addField(10);
    auto wrapper = FarsiInputCorrection::setUp(field, { .correctingArabicNumbers = false });
    wrapper->focuseOnStageText();
    overlays().typeText("۱۲");
    overlays().clearFocus();
    EXPECT_EQ(field->text(), "۱۲");
}

TEST_F(FarsiInput, lineBreaksSurviveTenOpenAndCommitCycles)
{
    // The text holds a single break and a double one, so a cycle that dropped, doubled or merged
    // breaks would show up in the comparison after that cycle.
    auto field = addField(10, "خط اول\rخط دوم\r\rتمام");
    field->setMultiline(true);
    std::string original = field->text();
    auto wrapper = FarsiInputCorrection::setUp(field);
    for (int cycle = 0; cycle < 10; ++cycle) {
        wrapper->focuseOnStageText();
        overlays().clearFocus();
        ASSERT_EQ(field->text(), original) << "cycle " << cycle;
    }
    struct Case {
        char const* fromOverlay;
        char const* stored;
    };
    // A pair in either order, \r\n or \n\r, counts as one break and is stored as one \r. Two equal
    // characters are two breaks: \r\n\r\n gives \r\r, and \r\r stays as it is.
    const Case cases[] = { { "a\r\nb", "a\rb" }, { "a\n\rb", "a\rb" }, { "a\rb", "a\rb" }, { "a\nb", "a\rb" },
        { "a\r\n\r\nb", "a\r\rb" }, { "a\r\rb", "a\r\rb" } };
    for (Case const& one : cases)
        EXPECT_EQ(FarsiInputCorrection::storedLineBreaks(one.fromOverlay), one.stored)
            << FarsiInputCorrection::visualString(one.fromOverlay);
}

TEST_F(FarsiInput, aPasswordIsNeverShownNorCached)
{
    auto field = addField(10);
    field->setDisplayAsPassword(true);
    auto wrapper = FarsiInputCorrection::setUp(field);
    wrapper->focuseOnStageText();
    overlays().typeText("رمز123");
    // The overlay must hide the digits while they are typed, yet the field below still receives
    // the real text.
    EXPECT_EQ(wrapper->stageText()->displayedText().find("123"), std::string::npos);
    overlays().clearFocus();
    EXPECT_EQ(field->text(), "رمز123");
    EXPECT_TRUE(wrapper->displayCopy()->displayAsPassword());
    // Lets the loop run two ticks first, so that a write put off to a later tick would have
    // happened before the file is looked for.
    m_loop.advanceTicks(2);
    EXPECT_FALSE(std::filesystem::exists(stores().fileOf("zorrrrrvavavavan_0")));
}

TEST_F(FarsiInput, openingOneFieldCommitsTheOtherFirst)
{
    auto first = addField(10);
    auto second = addField(50);
    auto firstWrapper = FarsiInputCorrection::setUp(first);
    auto secondWrapper = FarsiInputCorrection::setUp(second);
    recordEvents(*first);
    firstWrapper->focuseOnStageText();
    overlays().typeText("الف");
    // Drops the events from typing, so the record holds just what opening the second field causes
    // in the first: change, then close.
    m_events.clear();
    secondWrapper->focuseOnStageText();
    EXPECT_EQ(m_events, (std::vector<std::string> { "change", "close" }));
    EXPECT_EQ(first->text(), "الف");
    EXPECT_FALSE(firstWrapper->isEditing());
    EXPECT_TRUE(secondWrapper->isEditing());
    EXPECT_EQ(overlays().focused(), secondWrapper->stageText());
}

TEST_F(FarsiInput, aPlaceholderShowsLightenedUntilSomethingIsTyped)
{
    auto field = addField(10, "yyyy");
    auto wrapper = FarsiInputCorrection::setUp(field, { .convertArabic = false, .clearAfterClicked = true });
    // With clearAfterClicked the starting text serves as a placeholder. The copy shows it, but the
    // field reads as empty, so code that reads the field does not take the prompt for input.
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(wrapper->displayCopy()->text(), "yyyy");
    EXPECT_EQ(wrapper->displayCopy()->content().formatAt(0).color, 0x7F7F7Fu);
    wrapper->focuseOnStageText();
    overlays().typeText("1400");
    overlays().clearFocus();
    EXPECT_EQ(wrapper->displayCopy()->text(), "1400");
    EXPECT_EQ(wrapper->displayCopy()->content().formatAt(0).color, 0u);
    // Each channel moves halfway to white: 0x00 becomes 0x7F and 0xFF stays 0xFF, so pure red
    // turns into 0xFF7F7F.
    EXPECT_EQ(FarsiInputCorrection::grayScale(0x000000), 0x7F7F7Fu);
    EXPECT_EQ(FarsiInputCorrection::grayScale(0xFF0000), 0xFF7F7Fu);
}

TEST_F(FarsiInput, enterOnASingleLineFieldCommitsAndCallsOnDoneOnce)
{
    auto field = addField(10);
    int done = 0;
    rt::TextField* doneWith = nullptr;
    auto wrapper
        = FarsiInputCorrection::setUp(field, { .onDoneFunction = [&done, &doneWith](rt::TextField* with) {
              ++done;
              doneWith = with;
          } });
    wrapper->focuseOnStageText();
    overlays().typeText("ab");
    // Key code 13 is Enter. The text is committed at once, but onDoneFunction runs only when the
    // loop advances, so the count is still 0 right after the key.
    overlays().releaseKey(13);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(done, 0);
    m_loop.advance(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(doneWith, field.get());
}

TEST_F(FarsiInput, aSecondSetUpOrClearLetsTheEarlierWrapperGo)
{
    auto field = addField(10, "متن");
    auto first = FarsiInputCorrection::setUp(field);
    auto second = FarsiInputCorrection::setUp(field);
    EXPECT_EQ(first->displayCopy(), nullptr);
    // The two children are the field and the second wrapper's copy; a copy left behind by the
    // first wrapper would make three.
    EXPECT_EQ(m_form->numChildren(), 2);
    FarsiInputCorrection::clear(*field);
    EXPECT_EQ(second->displayCopy(), nullptr);
    // Clearing also makes the field itself visible again, since no copy is left to stand in for
    // it.
    EXPECT_EQ(field->alpha(), 1);
    EXPECT_EQ(m_form->numChildren(), 1);
}

TEST_F(FarsiInput, wrappedFieldsLookRightOnAPhone)
{
    useProfile("android");
    auto address = addField(10, "تهران، خیابان ولیعصر، پلاک 12");
    auto price = addField(50, "قیمت");
    auto wrapperAddress = FarsiInputCorrection::setUp(address);
    auto wrapperPrice
        = FarsiInputCorrection::setUp(price, { .softKeyFormat = "number", .clearAfterClicked = true });
    rt::Renderer renderer;
    // Renders the form alone into a fixed 320 by 90 frame, so the golden image does not depend on
    // the stage's screen size. The lower field ends at y 80 and fits.
    renderer.renderFrame(*m_form, 320, 90, rt::Matrix());
    EXPECT_TRUE(matchesGolden(*renderer.frame(), "farsi-input-fields"));
}

TEST_F(FarsiInput, typedPersianShowsShapedWholeAndAtTheFieldsSizeWhileEditing)
{
    struct Case {
        char const* name;
        rt::Size screen;
        char const* golden;
    };
    // One screen shrinks the stage and the other enlarges it, so a text size that ignored the
    // scale would fail in at least one case.
    const Case cases[] = {
        { "a desktop window smaller than the stage", { 380, 676 }, "farsi-input-typing-desktop" },
        { "a phone screen larger than the stage", { 1080, 1920 }, "farsi-input-typing-android" },
    };
    for (Case const& one : cases) {
        SCOPED_TRACE(one.name);
        stage().setScreenSize(one.screen);
        auto field = addField(100);
        auto wrapper = FarsiInputCorrection::setUp(field);
        wrapper->focuseOnStageText();
        overlays().typeText("خانه نو در تهران");
        rt::ScreenRect port = wrapper->stageText()->viewPort();
        rt::PixelRect box { static_cast<int>(port.x), static_cast<int>(port.y), static_cast<int>(port.width),
            static_cast<int>(port.height) };
        // Leaves out one pixel on each side, so the outermost rows and columns of the overlay are
        // not measured as ink.
        rt::PixelRect inside { box.x + 1, box.y + 1, box.width - 2, box.height - 2 };
        auto typing = screen();
        auto shot = rt::BitmapData::create(box.width + 8, box.height + 8).value();
        // The shot keeps a margin of 4 pixels around the overlay, so anything drawn just outside
        // it also shows in the golden image.
        shot->copyPixels(*typing, { box.x - 4, box.y - 4, box.width + 8, box.height + 8 }, 0, 0);
        EXPECT_TRUE(matchesGolden(*shot, one.golden));

        // Screen pixels for one unit of the field. An overlay 60 pixels high over this field of
        // height 30 gives 2, so the font size of 16 becomes 32 pixels in the caret search.
        double fieldOnScreen = port.height / field->fieldHeight();
        auto caret = rt::test::tallestInkColumn(*typing, inside, static_cast<int>(16 * fieldOnScreen));
        ASSERT_TRUE(caret) << "no caret";
        // Starts two columns right of the caret so that the caret is not measured as text, and
        // shortens the width to end at the same right edge. With inside from 10 to 110 and the
        // caret at 30, the search covers 32 to 110.
        auto typed = rt::test::inkBounds(
            *typing, { *caret + 2, inside.y, inside.x + inside.width - *caret - 2, inside.height });
        ASSERT_TRUE(typed);
        EXPECT_LT(*caret, typed->left) << "the caret stands where Persian typing goes on";
        // Ink in the first or last row of the inner box would mean that glyphs run into its edge
        // and may be clipped.
        EXPECT_GT(typed->top, inside.y) << "cut at the top";
        EXPECT_LT(typed->bottom, inside.y + inside.height - 1) << "cut at the bottom";

        // The app's own drawing of the same text after the edit is as wide and as tall.
        overlays().clearFocus();
        // With the focus cleared there is no caret, so the whole inner box can be measured.
        auto committed = rt::test::inkBounds(*screen(), inside);
        ASSERT_TRUE(committed);
        // The tolerance grows with the text: a committed width of 200 pixels allows a difference
        // of 9.
        EXPECT_NEAR(typed->width(), committed->width(), 3 + committed->width() * 0.03)
            << "shaped at the field's size";
        EXPECT_NEAR(typed->height(), committed->height(), 2);
        // Empties the form, so the next case does not draw its field over this one at the same
        // place.
        m_form->removeChildren();
    }
}
