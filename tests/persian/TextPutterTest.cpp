/*
 * Checks how titles and paragraphs are laid out in a text field: the size, scale, position and
 * colour left on the field, and the bitmap that can take its place. Each test puts a field into a
 * clip on the stage, passes it to TextPutter, and then reads the field, the clip's children or the
 * static lastInfo values. Those statics describe the latest call, so they must be read before
 * another one is made. The last test compares a rendered frame with a stored image.
 */
#include "src/persian/TextPutter.h"
#include "src/persian/Unicode.h"
#include "src/persian/UnicodeStatic.h"
#include "src/toolkit/CaptueBitmap.h"
#include "tests/support/AppContextFixture.h"
#include "tests/support/GoldenImage.h"

#include "platform/core/Utf8.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

using app::TextPutter;

namespace {

class TextPlacement : public app::test::AppContextFixture {
protected:
    // Google Test builds a new fixture for each test, so every test starts with an empty clip that
    // is already on the stage.
    TextPlacement()
    {
        stage().addChild(m_clip);
        app::UnicodeStatic::setID("zorrrrrvavavavan_0");
    }

    std::shared_ptr<rt::TextField> addField(double width, double height)
    {
        auto field = std::make_shared<rt::TextField>();
        field->setFieldWidth(width);
        field->setFieldHeight(height);
        field->setDefaultTextFormat({ .size = 16, .color = 0x1040A0, .align = rt::TextAlign::Right });
        m_clip->addChild(field);
        return field;
    }

    // A captured text is a sibling of its field that carries the mustRemove name, so counting that
    // name among the clip's direct children tells how many captures are left.
    size_t captures() const
    {
        return static_cast<size_t>(std::count_if(m_clip->children().begin(), m_clip->children().end(),
            [](auto const& child) { return child->name() == TextPutter::mustRemove; }));
    }

    std::shared_ptr<rt::Sprite> m_clip = std::make_shared<rt::Sprite>();
};

}

TEST_F(TextPlacement, aTitleThatFitsKeepsItsWidthAndScaleAtTheOrigin)
{
    auto field = addField(200, 30);
    // A starting x other than zero shows that the call really moves the field to the origin.
    field->setX(12);
    TextPutter::OnButton(*field, "خانه", { .arabic = true });
    EXPECT_EQ(field->fieldWidth(), 200);
    EXPECT_EQ(field->scaleX(), 1);
    EXPECT_EQ(field->x(), 0);
    EXPECT_EQ(field->y(), 0);
    EXPECT_EQ(field->text(), app::Unicode().toUnicode(std::string("خانه")));
    EXPECT_EQ(TextPutter::lastInfo_numLines, 1u);
}

TEST_F(TextPlacement, aTooWideTitleIsScaledToTheOldWidthAndCentredInTheOldHeight)
{
    auto field = addField(200, 30);
    std::string title = "آپارتمان نوساز در تهران با پارکینگ و انباری";
    TextPutter::OnButton(*field, title, { .arabic = true });
    double textWidth = field->textWidth();
    // Makes sure the title is too wide for the field; otherwise the checks below would say nothing
    // about scaling.
    ASSERT_GT(textWidth, 195);
    EXPECT_DOUBLE_EQ(field->fieldWidth(), textWidth + 10);
    // The field first grows to the text plus 10 and is then scaled back to the old 200. A text 390
    // wide would give a field of 400 and a scale of 0.5.
    EXPECT_DOUBLE_EQ(field->scaleX(), 200 / (textWidth + 10));
    EXPECT_DOUBLE_EQ(field->width(), 200);
    EXPECT_DOUBLE_EQ(field->y(), (30 - field->height()) / 2);

    // The field is already widened and scaled here. Its shown width must come out as 200 again, so
    // a repeated call may not shrink it further.
    TextPutter::OnButton(*field, title, { .arabic = true, .splitTheExtraText = true });
    std::u32string shown = rt::Utf8::decode(field->text());
    EXPECT_NE(shown.find(U"..."), std::u32string::npos);
    EXPECT_DOUBLE_EQ(field->width(), 200);
}

TEST_F(TextPlacement, lineBreaksOfATitleBecomeSpaces)
{
    auto field = addField(300, 30);
    TextPutter::OnButton(*field, "a\nb\rc");
    EXPECT_EQ(field->text(), "a b c");
}

TEST_F(TextPlacement, aCapturedTitleLeavesOneBitmapWhateverTheRepeats)
{
    auto field = addField(200, 30);
    TextPutter::OnButton(*field, "خانه", { .arabic = true, .replaceWithBitmap = true });
    // The second capture must replace the first one, otherwise both titles would show on top of
    // each other.
    TextPutter::OnButton(*field, "باغ", { .arabic = true, .replaceWithBitmap = true });
    EXPECT_EQ(captures(), 1u);
    EXPECT_FALSE(field->isVisible());
    m_clip->removeChild(*field);
    stage().removeChild(*m_clip);
}

TEST_F(TextPlacement, aParagraphShowsTheFieldsOwnColourUnlessItsMarkupHasColours)
{
    auto red = addField(240, 40);
    red->setTextColor(0xCC0000);
    std::string text = "آپارتمان 120 متری نوساز با پارکینگ و انباری در طبقه سوم";
    // This call goes first so that the second, with the same text, field size and default format,
    // could reuse its result. Just the text colour differs then, and the reused text must not
    // bring the red along.
    TextPutter::onTextArea(*red, text, { .arabic = true, .useCash = true });
    auto blue = addField(240, 40);
    blue->setTextColor(0xCC0000);
    blue->setDefaultTextFormat({ .size = 16, .color = 0xCC0000, .align = rt::TextAlign::Right });
    red->setDefaultTextFormat({ .size = 16, .color = 0xCC0000, .align = rt::TextAlign::Right });
    blue->setTextColor(0x0000CC);
    double width = TextPutter::onTextArea(*blue, text, { .arabic = true, .useCash = true });
    EXPECT_EQ(blue->content().formatAt(0).color, 0x0000CCu);
    EXPECT_DOUBLE_EQ(width, TextPutter::lastInfo_textWidth);
    EXPECT_DOUBLE_EQ(blue->fieldHeight(), blue->textHeight() + 20);

    auto marked = addField(240, 40);
    TextPutter::onTextArea(*marked, "خانه <FONT COLOR=\"#00AA00\">سبز</FONT>", { .arabic = true });
    std::u32string shown = marked->content().text();
    // The field holds shaped text, so the word has to be shaped as well before it can be found.
    // Blanks or the text's end surround it there, which gives it the same forms as on its own.
    size_t green = shown.find(rt::Utf8::decode(app::Unicode().toUnicode(std::string("سبز"))));
    ASSERT_NE(green, std::u32string::npos);
    EXPECT_EQ(marked->content().formatAt(green).color, 0x00AA00u);
}

TEST_F(TextPlacement, trailingEmptyLinesCountAsLinesButNotAsHeight)
{
    auto field = addField(240, 40);
    // One word and four line feeds make five lines, but the real height is that of the first line
    // alone.
    TextPutter::onTextArea(*field, "خانه\n\n\n\n");
    EXPECT_EQ(TextPutter::lastInfo_numLines, 5u);
    EXPECT_DOUBLE_EQ(TextPutter::lastInfo_realTextHeight, field->lineMetrics(0)->height());
}

TEST_F(TextPlacement, capturedTitleAndParagraphLookRightOnAPhone)
{
    auto button = std::make_shared<rt::Sprite>();
    button->graphics().beginFill(0x2E7D32);
    button->graphics().drawRoundRect(0, 0, 200, 34, 12);
    button->graphics().endFill();
    auto title = std::make_shared<rt::TextField>();
    title->setFieldWidth(200);
    title->setFieldHeight(34);
    title->setDefaultTextFormat({ .size = 16, .color = 0xFFFFFF, .align = rt::TextAlign::Center });
    button->addChild(title);
    m_clip->addChild(button);
    TextPutter::OnButton(*title, "جستجوی آپارتمان در تهران", { .arabic = true, .replaceWithBitmap = true });

    auto paragraph = addField(220, 40);
    paragraph->setY(44);
    TextPutter::onTextArea(*paragraph,
        "آپارتمان 120 متری، طبقه 3 از 5، نوساز و روشن. قیمت 25,000,000 تومان؛ تلفن: 021-88776655",
        { .arabic = true, .replaceWithBitmap = true });
    // The field itself is hidden by now, so the image below shows its capture.
    EXPECT_FALSE(paragraph->isVisible());
    rt::Renderer renderer;
    // The paragraph call changes the field's height, so the frame's height can be worked out only
    // after it.
    renderer.renderFrame(*m_clip, 230, static_cast<int>(44 + paragraph->fieldHeight()), rt::Matrix());
    EXPECT_TRUE(matchesGolden(*renderer.frame(), "text-putter-phone"));
}
