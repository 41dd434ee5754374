/*
 * Paints text overlays onto a white bitmap and judges the result by where the ink lies, without
 * comparing stored pictures. The tests set up overlays in a StageTextLayer, have OverlayPainter
 * draw the layer into a fresh frame, then measure the frame with inkBounds and tallestInkColumn.
 * The first gives the extent of what was drawn, the second finds the caret. The limits are ranges
 * of pixels, so small differences between fonts do not fail a test.
 */
#include "platform/backend/shared/OverlayPainter.h"
#include "platform/device/StageTextLayer.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"
#include "tests/support/InkBounds.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

    using test::inkBounds;
    using test::tallestInkColumn;

    // Overlays of one layer drawn over a white screen.
    class OverlayPainting : public testing::Test {
    protected:
        // Makes an attached overlay in the fixture's own layer and keeps a reference to it in
        // m_overlays for the whole test. Tests that loop over cases build a layer of their own
        // instead, so that an earlier case's overlay is not painted into the same box.
        std::shared_ptr<StageText> overlay(ScreenRect box, double fontSize, StageTextOptions options = {})
        {
            auto made = m_layer.create(options);
            made->setViewPort(box);
            made->setFontSize(fontSize);
            made->attach();
            m_overlays.push_back(made);
            return made;
        }
        std::shared_ptr<BitmapData> paint()
        {
            // A new bitmap for each call, so two paints in one test can be compared without ink
            // left over from the first.
            auto frame = BitmapData::create(400, 200, { .transparent = false }).value();
            OverlayPainter::paint(m_renderer, *frame, {}, m_layer);
            return frame;
        }
        // Inside the border.
        static PixelRect inside(ScreenRect box)
        {
            return { static_cast<int>(box.x) + 1, static_cast<int>(box.y) + 1,
                static_cast<int>(box.width) - 2, static_cast<int>(box.height) - 2 };
        }

        Renderer m_renderer;
        StageTextLayer m_layer;
        std::vector<std::shared_ptr<StageText>> m_overlays;
    };

    // A shaper that puts the text in as it is and says its end runs this way.
    StageTextShaper runningTo(TextDirection direction)
    {
        // The direction is captured by value, because the shaper is called long after runningTo()
        // has returned.
        return [direction](TextField& field, std::string_view text) {
            field.setText(text);
            return direction;
        };
    }

    TEST_F(OverlayPainting, aTypedLineStandsWholeInTheMiddleOfItsBox)
    {
        struct Case {
            char const* name;
            double boxHeight;
            double fontSize;
        };
        Case const cases[] = {
            { "a box that only just holds the line", 24, 16 },
            { "a small field of a scaled-down stage", 21, 11.3 },
            { "a phone's large field", 60, 32 },
        };
        for (auto const& c : cases) {
            SCOPED_TRACE(c.name);
            StageTextLayer layer;
            ScreenRect box { 20, 20, 300, c.boxHeight };
            auto typed = layer.create({});
            typed->setViewPort(box);
            typed->setFontSize(c.fontSize);
            typed->attach();
            // The capital and the descenders of g, j and y give the line its full height, so a cut
            // at either edge would show in the ink bounds.
            typed->setText("Hxgjy");
            auto frame = BitmapData::create(400, 200, { .transparent = false }).value();
            OverlayPainter::paint(m_renderer, *frame, {}, layer);

            auto ink = inkBounds(*frame, inside(box));
            // The bounds are empty when nothing was drawn; stopping here keeps the lines below
            // from reading an empty result.
            ASSERT_TRUE(ink);
            EXPECT_GT(ink->top, box.y + 1) << "cut at the top";
            EXPECT_LT(ink->bottom, box.y + box.height - 2) << "cut at the bottom";
            // The tolerance grows with the font. For the first case the box runs from 20 to 44, so
            // the ink's middle must lie within 3.2 pixels of 32 and its height within 1.6 of 16.
            EXPECT_NEAR((ink->top + ink->bottom) / 2.0, box.y + box.height / 2, c.fontSize / 5)
                << "not in the middle";
            // Cap height and descender make about one em.
            EXPECT_NEAR(ink->height(), c.fontSize, c.fontSize / 10) << "not drawn at its size";
        }
    }

    TEST_F(OverlayPainting, theShaperPlacesTheTextButNeverAPassword)
    {
        std::vector<std::string> shaped;
        // Both overlays share this shaper and it notes each text it is given, so the single entry
        // expected below shows that the name was shaped once and the password not at all.
        auto recording = [&shaped](TextField& field, std::string_view text) {
            shaped.emplace_back(text);
            field.setText(text);
            return TextDirection::RightToLeft;
        };
        auto name = overlay({ 10, 10, 300, 40 }, 20);
        name->setText("سلام");
        name->setShaper(recording);
        auto password = overlay({ 10, 100, 300, 40 }, 20);
        password->setText("secret");
        password->setDisplayAsPassword(true);
        password->setShaper(recording);

        auto frame = paint();
        EXPECT_EQ(shaped, (std::vector<std::string> { "سلام" }));
        auto bullets = inkBounds(*frame, inside(password->viewPort()));
        ASSERT_TRUE(bullets) << "the mask shows";
        // At font size 20 a capital or a tall letter would come out higher than a row of bullets,
        // so the height tells the mask from the plain text.
        EXPECT_LT(bullets->height(), 12) << "bullets, not letters";
    }

    TEST_F(OverlayPainting, theCaretStandsWhereTypingGoesOn)
    {
        struct Case {
            char const* name;
            char const* text;
            TextDirection end;
            TextAlign align;
            // Where the caret must be, from the left border.
            int fromLeft;
            int toLeft;
        };
        ScreenRect box { 10, 10, 200, 40 };
        // The ranges count from the box's left edge at 10, so 30 to 50 means frame columns 40 to
        // 60. Empty lines have no text to follow, so alignment alone places the caret: the middle
        // of 200 is 100, hence 95 to 105. The 26 letters do not fit the box at this size, so the
        // view has to follow the end of the line and the caret stays near the edge where typing
        // goes on.
        Case const cases[] = {
            { "after a left-to-right text", "abc", TextDirection::LeftToRight, TextAlign::Left, 30, 50 },
            { "left of a right-to-left text", "abc", TextDirection::RightToLeft, TextAlign::Right, 150, 170 },
            { "an empty right-aligned line", "", TextDirection::LeftToRight, TextAlign::Right, 190, 199 },
            { "an empty centred line", "", TextDirection::LeftToRight, TextAlign::Center, 95, 105 },
            { "the end of a long left-to-right line", "abcdefghijklmnopqrstuvwxyz",
                TextDirection::LeftToRight, TextAlign::Left, 188, 199 },
            { "the end of a long right-to-left line", "abcdefghijklmnopqrstuvwxyz",
                TextDirection::RightToLeft, TextAlign::Right, 1, 8 },
        };
        for (auto const& c : cases) {
            SCOPED_TRACE(c.name);
            StageTextLayer layer;
            auto typed = layer.create({});
            typed->setViewPort(box);
            typed->setFontSize(20);
            typed->setTextAlign(c.align);
            // The shaper reports the direction of the case whatever the letters are, so Latin text
            // can stand in for a right-to-left line.
            typed->setShaper(runningTo(c.end));
            typed->attach();
            typed->assignFocus();
            typed->typeText(c.text);
            auto frame = BitmapData::create(400, 200, { .transparent = false }).value();
            OverlayPainter::paint(m_renderer, *frame, {}, layer);

            auto caret = tallestInkColumn(*frame, inside(box), 20);
            ASSERT_TRUE(caret) << "no caret";
            EXPECT_GE(*caret - box.x, c.fromLeft);
            EXPECT_LE(*caret - box.x, c.toLeft);
            auto ink = inkBounds(*frame, inside(box));
            // The caret is ink too, so the bounds include it. It must be the outermost ink on the
            // side where the text ends, give or take a pixel; on an empty line it is the only ink
            // and meets either check.
            if (c.end == TextDirection::LeftToRight)
                EXPECT_GE(*caret, ink->right - 1) << "text right of the caret";
            else
                EXPECT_LE(*caret, ink->left + 1) << "text left of the caret";
        }
    }

    TEST_F(OverlayPainting, manyLinesShowTheLastOneWhileEditingAndTheFirstOtherwise)
    {
        ScreenRect box { 10, 10, 200, 60 };
        auto typed = overlay(box, 16, { .multiline = true });
        typed->assignFocus();
        // Each \r starts a new line. Five lines at size 16 need more than the box's 60 pixels, so
        // the first and the last cannot both show. The wide line of w's comes just before the
        // short last one, so a caret placed by the widest line would stand too far right.
        typed->typeText("i\ri\ri\rwwwwwwww\rfive");
        auto frame = paint();

        auto caret = tallestInkColumn(*frame, inside(box), 16);
        ASSERT_TRUE(caret) << "no caret";
        auto ink = inkBounds(*frame, inside(box));
        EXPECT_LT(ink->bottom, box.y + box.height - 2) << "the last line is cut";
        auto lastLine = inkBounds(*frame, { *caret - 40, static_cast<int>(box.y + box.height) - 18, 40, 16 });
        ASSERT_TRUE(lastLine);
        EXPECT_GE(*caret, lastLine->right - 1) << "the caret stands after the last line";
        EXPECT_LT(*caret, box.x + 60) << "the caret follows the short last line";

        // Dropping the focus ends the editing, and the next paint must go back to the top. The
        // first line is a single narrow "i"; under 10 pixels of ink there rules out the wider
        // lines below it.
        m_layer.clearFocus();
        auto firstLine
            = inkBounds(*paint(), { static_cast<int>(box.x) + 1, static_cast<int>(box.y) + 1, 198, 18 });
        ASSERT_TRUE(firstLine);
        EXPECT_LT(firstLine->width(), 10) << "unfocused, the text shows from its first line";
    }

    TEST_F(OverlayPainting, anOverlayWithoutTheFocusHasNoCaret)
    {
        auto shown = overlay({ 10, 10, 200, 40 }, 20);
        shown->setText("abc");
        auto frame = paint();
        // The letters are drawn, as the next check shows, yet they must not pass for a caret.
        EXPECT_FALSE(tallestInkColumn(*frame, inside(shown->viewPort()), 20));
        EXPECT_TRUE(inkBounds(*frame, inside(shown->viewPort())));
    }

}
}
