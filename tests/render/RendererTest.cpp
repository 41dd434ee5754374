/*
 * Exercises the renderer on small display trees and checks single pixels whose colour follows from
 * the geometry. Most tests build a tree, render it through a view matrix and read the frame at
 * points just inside and outside an edge. The culling and scaling tests render the same tree
 * twice, once under a limit and once without it or in a larger frame, and compare the results.
 * They call renderFrame repeatedly, since pending picture scaling is carried from one frame to the
 * next. A few tests send events straight to text fields and look at the text or the links opened.
 */
#include "platform/render/Renderer.h"
#include "platform/core/EventType.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

using namespace rt;

TEST(Renderer, aShownBufferOutlivesItsCreator)
{
    auto root = std::make_shared<Sprite>();
    {
        // The local pointer goes at the end of this block, so from then on the buffer lives
        // through the Bitmap in the tree.
        auto pixels = BitmapData::create(4, 4, { .transparent = false, .fillColor = 0xFF0000FF }).value();
        root->addChild(std::make_shared<Bitmap>(pixels));
    }
    Renderer renderer;
    ASSERT_TRUE(renderer.renderFrame(*root, 8, 8, Matrix(2, 0, 0, 2, 0, 0)));
    // Four pixels at scale 2 fill the 8 by 8 frame, so even its last pixel shows the buffer.
    EXPECT_EQ(renderer.frame()->pixel32(7, 7), 0xFF0000FF);
    EXPECT_EQ(Renderer::encodePng(*renderer.frame()).size() > 8, true);
}

TEST(Renderer, aLinePaintedWithABitmapShowsTheBitmapAlongTheLine)
{
    auto photo = BitmapData::create(32, 32, { .transparent = false, .fillColor = 0xFF00C000 }).value();
    auto shape = std::make_shared<Shape>();
    shape->graphics().lineStyle(6);
    // The width comes from lineStyle, which is called first; this call then replaces the line's
    // colour with the bitmap.
    shape->graphics().lineBitmapStyle(
        { .bitmap = photo, .matrix = Matrix(), .repeat = false, .smooth = true });
    shape->graphics().moveTo(4, 16);
    shape->graphics().lineTo(28, 16);
    auto target = BitmapData::create(32, 32, { .transparent = true, .fillColor = 0 }).value();
    Renderer renderer;
    renderer.draw(*target, *shape);
    // A width of 6 about y = 16 covers 13 to 19, so (16, 16) is on the line and (16, 4) is well
    // off it.
    EXPECT_EQ(target->pixel32(16, 16), 0xFF00C000);
    EXPECT_EQ(target->pixel32(16, 4), 0u);
}

TEST(Renderer, captureOverTheBufferLimitFailsCleanly)
{
    auto huge = std::make_shared<Shape>();
    huge->graphics().beginFill(0);
    huge->graphics().drawRect(0, 0, 5000, 10);
    Renderer renderer;
    // At resolution 2 the width becomes 5000 * 2 = 10000 pixels, which is over the limit and comes
    // back as an error instead of a bitmap.
    auto captured = renderer.capture(*huge, 2);
    ASSERT_FALSE(captured);
    EXPECT_EQ(captured.error(), BitmapError::TooLarge);
    auto empty = std::make_shared<Shape>();
    // A shape with nothing drawn has no area to capture. The same failure shows as an empty byte
    // list from png, which has no error to return.
    EXPECT_FALSE(renderer.capture(*empty, 2));
    EXPECT_TRUE(renderer.png(*empty, 2).empty());
}

TEST(Renderer, hiddenObjectsAndMasksAreNotDrawn)
{
    auto root = std::make_shared<Sprite>();
    auto hidden = std::make_shared<Shape>();
    hidden->graphics().beginFill(0xFF0000);
    hidden->graphics().drawRect(0, 0, 4, 4);
    hidden->setVisible(false);
    auto clipped = std::make_shared<Shape>();
    clipped->graphics().beginFill(0x0000FF);
    clipped->graphics().drawRect(4, 0, 4, 4);
    auto mask = std::make_shared<Shape>();
    mask->graphics().beginFill(0x00FF00);
    mask->graphics().drawRect(6, 0, 2, 4);
    // The mask is set before either object joins the tree; other tests here set it afterwards, and
    // both orders have to work.
    clipped->setMask(mask);
    root->addChild(hidden);
    root->addChild(clipped);
    root->addChild(mask);
    Renderer renderer;
    renderer.renderFrame(*root, 8, 4, Matrix());
    auto const& frame = *renderer.frame();
    // The hidden square leaves (1, 1) white. At (5, 1) the blue shape is cut by its mask, which
    // starts at x = 6, and at (7, 1) blue shows instead of the mask's own green.
    EXPECT_EQ(frame.pixel32(1, 1), 0xFFFFFFFF);
    EXPECT_EQ(frame.pixel32(5, 1), 0xFFFFFFFF);
    EXPECT_EQ(frame.pixel32(7, 1), 0xFF0000FF);
}

// A scroller's content sits away from its parent's origin and holds children anywhere: the
// mask cuts where it stands, whatever child the content drew last.
TEST(Renderer, aMaskCutsWhereItStandsWhateverTheMaskedContentHolds)
{
    // -1 stands for no child at all. The others put a child at the content's origin, inside the
    // mask and, at 100, wholly outside the mask's width of 60.
    for (double childX : { -1.0, 0.0, 30.0, 100.0 }) {
        auto root = std::make_shared<Sprite>();
        auto content = std::make_shared<Sprite>();
        content->graphics().beginFill(0xFF0000);
        content->graphics().drawRect(0, 0, 200, 100);
        if (childX >= 0) {
            auto child = std::make_shared<Sprite>();
            child->graphics().beginFill(0x00FF00);
            child->graphics().drawRect(0, 0, 10, 10);
            child->setX(childX);
            content->addChild(child);
        }
        content->setX(20);
        auto mask = std::make_shared<Sprite>();
        // The fill has an alpha of 0, yet its shape still counts as the mask's area.
        mask->graphics().beginFill(0, 0);
        mask->graphics().drawRect(0, 0, 60, 50);
        mask->setX(20);
        root->addChild(content);
        root->addChild(mask);
        content->setMask(mask);
        auto frame = BitmapData::create(300, 100, { .transparent = false, .fillColor = 0xFF000000 }).value();
        Renderer().draw(*frame, *root);
        // The mask runs from 20 to 80, so these are the pixels on both sides of its two edges. Row
        // 30 lies below the child, which is 10 high, so red is expected in between.
        for (int x : { 19, 20, 79, 80 })
            EXPECT_EQ(frame->pixel32(x, 30), x >= 20 && x < 80 ? 0xFFFF0000 : 0xFF000000)
                << childX << " " << x;
    }
}

TEST(RendererMasks, aMaskStaysOnItsContentUnderAScaledAndShiftedView)
{
    auto root = std::make_shared<Sprite>();
    auto holder = std::make_shared<Sprite>();
    holder->setPosition({ 8, 0 });
    auto content = std::make_shared<Shape>();
    content->graphics().beginFill(0x0000FF);
    content->graphics().drawRect(0, 0, 80, 80);
    auto mask = std::make_shared<Shape>();
    mask->graphics().beginFill(0x000000, 0);
    mask->graphics().drawRect(40, 40, 20, 20);
    content->setMask(mask);
    holder->addChild(content);
    holder->addChild(mask);
    root->addChild(holder);
    Renderer renderer;
    // The mask's corner at 40 inside a holder at x = 8 lands at (8 + 40) * 0.5 = 24 across and 40
    // * 0.5 + 10 = 30 down. Its 20 units become 10 pixels.
    renderer.renderFrame(*root, 100, 100, Matrix(0.5, 0, 0, 0.5, 0, 10));
    auto const& frame = *renderer.frame();
    // The mask covers (24..34, 30..40) on the frame.
    EXPECT_EQ(frame.pixel32(29, 35), 0xFF0000FF);
    // These points are to the left of the mask and below it, where the content reaches but must be
    // cut. The last one, (50, 55), lies in the area of 48 to 68 by 40 to 60 that the mask would
    // take if the view were left out.
    EXPECT_EQ(frame.pixel32(20, 35), 0xFFFFFFFF);
    EXPECT_EQ(frame.pixel32(29, 45), 0xFFFFFFFF);
    EXPECT_EQ(frame.pixel32(50, 55), 0xFFFFFFFF) << "the mask drawn in frame pixels";
}

// A scrolled list: rows under a rectangular mask, the last one running past the frame's edge.
TEST(Renderer, maskedContentShowsWhenAChildCrossesTheFrameEdge)
{
    // At scale 0.8 the 64-pixel frame shows 80 units. A row at 40 fits, one at 75 runs to 90 and
    // crosses the bottom, and one at -10 crosses the top.
    for (double lastY : { 40.0, 75.0, -10.0 }) {
        auto root = std::make_shared<Sprite>();
        auto content = std::make_shared<Sprite>();
        for (double y : { 0.0, 20.0, lastY }) {
            auto row = std::make_shared<Sprite>();
            row->graphics().beginFill(y == 0 ? 0x0000FF : 0xFFFFFF);
            row->graphics().drawRect(0, 0, 60, 15);
            row->setY(y);
            content->addChild(row);
        }
        auto mask = std::make_shared<Sprite>();
        mask->graphics().beginFill(0, 0);
        // 80 units at scale 0.8 are 64 pixels, so the mask covers the frame exactly and nothing
        // inside it should be cut.
        mask->graphics().drawRect(0, 0, 80, 80);
        root->addChild(content);
        root->addChild(mask);
        content->setMask(mask);
        Renderer renderer;
        renderer.renderFrame(*root, 64, 64, Matrix(0.8, 0, 0, 0.8, 0, 0), 0x00FF00);
        // Pixel row 5 starts at 6.25 units, inside the blue first row. Even the row placed at -10
        // ends at 5 units, so it does not hide this point.
        EXPECT_EQ(renderer.frame()->pixel(10, 5), 0x0000FFu) << "last row at " << lastY;
        // Here x is 70 units, past the rows' width of 60 but still under the mask, so the
        // background colour given to renderFrame shows.
        EXPECT_EQ(renderer.frame()->pixel(70 * 0.8, 5), 0x00FF00u) << "beside the rows";
    }
}

// A rectangular mask clips; any other shape still masks by its coverage.
TEST(RendererMasks, roundAndRectangularMasksCutTheirOwnShapes)
{
    for (bool round : { false, true }) {
        auto root = std::make_shared<Sprite>();
        auto content = std::make_shared<Sprite>();
        content->graphics().beginFill(0x0000FF);
        content->graphics().drawRect(0, 0, 40, 40);
        auto mask = std::make_shared<Sprite>();
        mask->graphics().beginFill(0, 0);
        if (round)
            mask->graphics().drawCircle(20, 20, 20);
        else
            mask->graphics().drawRect(10, 10, 20, 20);
        root->addChild(content);
        root->addChild(mask);
        content->setMask(mask);
        Renderer renderer;
        renderer.renderFrame(*root, 40, 40, Matrix());
        // (5, 20) tells the shapes apart: it is 15 from the centre and so inside the circle of
        // radius 20, but left of the rectangle, which starts at 10. The corner point (2, 2) is
        // outside both.
        EXPECT_EQ(renderer.frame()->pixel(20, 20), 0x0000FFu) << round;
        EXPECT_EQ(renderer.frame()->pixel(2, 2), 0xFFFFFFu) << round;
        EXPECT_EQ(renderer.frame()->pixel(5, 20), round ? 0x0000FFu : 0xFFFFFFu) << round;
    }
}

TEST(TextFieldClicks, aClickOnALinkReachesTheOpener)
{
    VirtualEventLoop loop;
    auto stage = std::make_shared<Stage>(loop, Size { 200, 50 }, Size { 200, 50 });
    std::vector<std::string> opened;
    // The opener belongs to the stage, so the field has to be added there for its link to reach
    // it.
    stage->setLinkOpener([&opened](std::string const& url) { opened.push_back(url); });
    auto field = std::make_shared<TextField>();
    stage->addChild(field);
    field->setFieldWidth(200);
    field->setHtmlText("<A HREF=\"tel:02112345678\">call</A> or not");
    // Indexes count the shown text and not the markup: 1 is the second letter of the link, 7 is
    // the space after "or".
    auto link = field->charBoundaries(1).value();
    auto plain = field->charBoundaries(7).value();
    // The field sits at the stage's origin, so the same numbers serve as stage and local
    // coordinates.
    auto click = [&field](double x, double y) {
        field->dispatchEvent(MouseEvent(EventType::Click, { .stage = { x, y }, .local = { x, y } }));
    };
    // The plain text is clicked first; the single entry expected below shows that this click
    // opened nothing.
    click(plain.x + 1, plain.y + 2);
    click(link.x + 1, link.y + 2);
    EXPECT_EQ(opened, std::vector<std::string> { "tel:02112345678" });
}

TEST(Renderer, degenerateSizesDoNotStopTheRestOfTheFrame)
{
    auto root = std::make_shared<Sprite>();
    auto field = std::make_shared<TextField>();
    // Each of the first three objects has a size that cannot be drawn: a font size of 0, a
    // vertical scale of 0 and a negative line width. A Cairo context that meets a matrix without
    // an inverse stays in an error state and ignores later calls, so one such object could blank
    // what follows.
    field->setDefaultTextFormat({ .size = 0 });
    field->setText("nothing to see");
    auto flat = std::make_shared<Shape>();
    flat->graphics().beginFill(0xFF0000);
    flat->graphics().drawRect(0, 0, 4, 4);
    flat->setScaleY(0);
    auto line = std::make_shared<Shape>();
    line->graphics().lineStyle(-3);
    line->graphics().moveTo(0, 0);
    line->graphics().lineTo(4, 0);
    auto after = std::make_shared<Shape>();
    after->graphics().beginFill(0x00FF00);
    after->graphics().drawRect(4, 4, 4, 4);
    for (auto child : std::initializer_list<std::shared_ptr<DisplayObject>> { field, flat, line, after })
        root->addChild(child);
    Renderer renderer;
    renderer.renderFrame(*root, 8, 8, Matrix());
    // The green square is added last, so it shows only if drawing went on past all three.
    EXPECT_EQ(renderer.frame()->pixel32(6, 6), 0xFF00FF00);
}

TEST(TextFieldKeys, anInputFieldTypesTheKeysItGets)
{
    auto field = std::make_shared<TextField>();
    field->setType(TextFieldType::Input);
    // The limit counts characters and not bytes: U+0633 takes two bytes in UTF-8 but uses one of
    // the four places.
    field->setMaxChars(4);
    int changes = 0;
    auto counting = field->addEventListener(EventType::Change, [&changes](Event&) { ++changes; });
    auto key = [&field](std::uint32_t keyCode, std::uint32_t charCode) {
        field->dispatchEvent(KeyboardEvent(EventType::KeyDown, { .keyCode = keyCode, .charCode = charCode }));
    };
    key(0, 'a');
    key(0, 0x0633);
    // Enter adds nothing to the text of this field and must not use up a place.
    key(KeyCode::Enter, 13);
    key(0, 'b');
    key(0, 'c');
    key(0, 'd');
    // Four characters are in, so the final 'd' was refused.
    EXPECT_EQ(field->text(), "a\u0633bc");
    key(KeyCode::Backspace, 8);
    EXPECT_EQ(field->text(), "a\u0633b");
    // The five changes are the four accepted characters and the Backspace. Enter and the refused
    // 'd' report none.
    EXPECT_EQ(changes, 5);

    // This field keeps its default type, so a key sent to it must leave the text alone.
    auto shown = std::make_shared<TextField>();
    shown->dispatchEvent(KeyboardEvent(EventType::KeyDown, { .keyCode = 0, .charCode = 'x' }));
    EXPECT_EQ(shown->text(), "");
}

TEST(TextFieldDrawing, fieldsDrawWhatTheirStateShows)
{
    auto make = [](char const* text) {
        auto field = std::make_shared<TextField>();
        field->setMultiline(true);
        field->setFieldWidth(60);
        field->setFieldHeight(20);
        field->setText(text);
        return field;
    };
    struct Case {
        char const* what;
        std::shared_ptr<TextField> field;
        std::shared_ptr<TextField> lookalike;
    };
    // The carriage return breaks the line, and vertical scrolling counts lines from 1, so 2 puts
    // the second line at the top.
    auto scrolled = make("first\rsecond");
    scrolled->setScrollV(2);
    auto password = make("secret");
    password->setDisplayAsPassword(true);
    auto wide = make("abcdefghijklmnopqrstuvwxyz");
    // Twenty-six letters do not fit into a width of 60. There is no plain text to match the
    // scrolled view, so this one only has to differ from the unscrolled field.
    wide->setScrollH(wide->maxScrollH());
    auto wideLookalike = make("abcdefghijklmnopqrstuvwxyz");
    const Case cases[] = {
        { "scrolled", scrolled, make("second") },
        { "password", password, make("******") },
    };
    Renderer renderer;
    auto pixels = [&renderer](TextField const& field) {
        auto captured = renderer.capture(field, 1);
        EXPECT_TRUE(captured);
        BitmapData const& bitmap = *captured.value().bitmap;
        // The pixels are copied out because the captured bitmap is local to this lambda.
        return std::vector<std::uint32_t>(bitmap.data(), bitmap.data() + bitmap.width() * bitmap.height());
    };
    for (auto const& c : cases)
        EXPECT_EQ(pixels(*c.field), pixels(*c.lookalike)) << c.what;
    EXPECT_NE(pixels(*wide), pixels(*wideLookalike));
    EXPECT_GT(wide->maxScrollH(), 0);
}

TEST(Renderer, bitmapsDrawInPlaceWhetherPreScaledOrNot)
{
    auto pixels = BitmapData::create(4, 4, { .transparent = true, .fillColor = 0xFFFF0000 }).value();
    // inside and outside are used for both x and y. At scale 2 the picture covers 10 to 18, so 13
    // is in and 19 is out; at scale 14 it covers 2 to 58, so 40 is in and 1 is out.
    struct Case {
        double scale;
        double x;
        int inside;
        int outside;
    };
    // A small picture takes the pre-scaled path, one covering most of the frame draws directly.
    for (Case const& c : { Case { 2, 10, 13, 19 }, Case { 14, 2, 40, 1 } }) {
        auto root = std::make_shared<Sprite>();
        auto bitmap = std::make_shared<Bitmap>(pixels, false);
        bitmap->setScaleX(c.scale);
        bitmap->setScaleY(c.scale);
        bitmap->setX(c.x);
        bitmap->setY(c.x);
        root->addChild(bitmap);
        Renderer renderer;
        renderer.renderFrame(*root, 64, 64, Matrix());
        EXPECT_EQ(renderer.frame()->pixel32(c.inside, c.inside), 0xFFFF0000) << c.scale;
        EXPECT_EQ(renderer.frame()->pixel32(c.outside, c.outside), 0xFFFFFFFF) << c.scale;
        // Source pixel (0, 0) covers the first 2 or 14 frame pixels from the picture's corner, so
        // one pixel in from there must turn blue. A scaled copy kept from the first frame would
        // still show red.
        pixels->setPixel32(0, 0, 0xFF0000FF);
        renderer.renderFrame(*root, 64, 64, Matrix());
        EXPECT_EQ(renderer.frame()->pixel32(static_cast<int>(c.x + 1), static_cast<int>(c.x + 1)), 0xFF0000FF)
            << c.scale;
        // Both cases share this buffer, so it goes back to plain red for the next one.
        pixels->setPixel32(0, 0, 0xFFFF0000);
    }
}

TEST(Renderer, aScalingBudgetSpreadsNewPicturesOverFramesAndEndsExact)
{
    // Fine stripes, so that a box filter and a bilinear one give different pixels.
    auto striped = [](std::uint32_t colour) {
        auto pixels = BitmapData::create(100, 100, { .transparent = true, .fillColor = 0 }).value();
        // Odd rows are shifted by one, which gives a checker of single pixels. x stops at 98, so
        // the shifted column is at most 99 and stays in the buffer.
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; x += 2)
                pixels->setPixel32(x + y % 2, y, colour);
        }
        return pixels;
    };
    auto root = std::make_shared<Sprite>();
    std::uint32_t const colours[] = { 0xFFFF0000, 0xFF00A000, 0xFF0000FF };
    for (int n = 0; n < 3; ++n) {
        auto bitmap = std::make_shared<Bitmap>(striped(colours[n]), true);
        // With the view's 0.7 the pictures start at 0, 77 and 154 and the last ends at 224, so all
        // three are visible in the 240-pixel frame and need scaling at once.
        bitmap->setX(n * 110);
        root->addChild(bitmap);
    }
    Matrix const view(0.7, 0, 0, 0.7, 0, 0);
    Renderer exact;
    ASSERT_TRUE(exact.renderFrame(*root, 240, 100, view));
    EXPECT_FALSE(exact.hasPendingScaling()) << "no budget, no frame left to finish";

    // Room for one picture a frame beside the first, which always gets its turn.
    Renderer budgeted;
    budgeted.setScalingBudget(15'000);
    // The three pictures are finished over three frames: some are left after the first and second,
    // and none after the third.
    ASSERT_TRUE(budgeted.renderFrame(*root, 240, 100, view));
    EXPECT_TRUE(budgeted.hasPendingScaling());
    // Later calls draw the frame anew, so a copy is needed to compare the first state at the end.
    auto const first = budgeted.frame()->clone();
    for (int n = 0; n < 3; ++n) {
        // The centres fall at 35, 112 and 189. A picture left out until its turn would leave the
        // white background there.
        int const centre = static_cast<int>((n * 110 + 50) * 0.7);
        EXPECT_EQ(first->pixel32(centre, 35) == 0xFFFFFFFF, false) << "picture " << n << " shows at once";
    }
    ASSERT_TRUE(budgeted.renderFrame(*root, 240, 100, view)) << "an unchanged tree still draws what is left";
    EXPECT_TRUE(budgeted.hasPendingScaling());
    ASSERT_TRUE(budgeted.renderFrame(*root, 240, 100, view));
    EXPECT_FALSE(budgeted.hasPendingScaling());
    EXPECT_FALSE(budgeted.renderFrame(*root, 240, 100, view)) << "then frames are skipped again";

    auto differing = [](BitmapData const& a, BitmapData const& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel32(x, y) != b.pixel32(x, y);
        }
        return count;
    };
    EXPECT_GT(differing(*first, *exact.frame()), 0) << "the first frame shows the later pictures bilinear";
    EXPECT_EQ(differing(*budgeted.frame(), *exact.frame()), 0);
}

TEST(Renderer, anObjectTurnedInSpaceIsDrawnWithDepth)
{
    auto root = std::make_shared<Sprite>();
    auto holder = std::make_shared<Sprite>();
    holder->setPosition({ 20, 20 });
    holder->setDepthProjection(DepthProjection { .fieldOfView = 60, .projectionCenter = {} });
    auto card = std::make_shared<Shape>();
    card->graphics().beginFill(0xFF0000);
    card->graphics().drawRect(0, 0, 100, 100);
    holder->addChild(card);
    root->addChild(holder);
    Renderer renderer;
    ASSERT_TRUE(renderer.renderFrame(*root, 160, 160, Matrix()));
    // The flat card covers 20 to 120, so this point is red before the turn.
    EXPECT_EQ(renderer.frame()->pixel32(110, 60), 0xFFFF0000);

    // Turned by 60 degrees about y, the right edge comes near at x = 50 seen larger (about 58
    // off-stage, where the focal length follows a width of 500).
    card->setRotationY(60);
    ASSERT_TRUE(renderer.renderFrame(*root, 160, 160, Matrix()));
    BitmapData const& frame = *renderer.frame();
    // The added 20 is the holder's position; the second number is measured from the card's own
    // corner. 30 is within the narrowed card and 70 is past its near edge.
    EXPECT_EQ(frame.pixel32(20 + 30, 20 + 50), 0xFFFF0000);
    EXPECT_EQ(frame.pixel32(20 + 70, 20 + 50), 0xFFFFFFFF);
    // The near edge is taller than the axis: it reaches past the flat square's bottom.
    EXPECT_EQ(frame.pixel32(20 + 55, 20 + 103), 0xFFFF0000);
    // Close to the axis the card is hardly enlarged, so its bottom does not get as far as 103.
    EXPECT_EQ(frame.pixel32(20 + 2, 20 + 103), 0xFFFFFFFF);

    // Half transparent, the turned square blends with the background.
    card->setAlpha(0.5);
    ASSERT_TRUE(renderer.renderFrame(*root, 160, 160, Matrix()));
    std::uint32_t blended = renderer.frame()->pixel32(20 + 30, 20 + 50);
    // Red has no green in it, so over white at half alpha the green channel is 255 * 0.5, about
    // 128.
    EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFF), 128, 2);
}

namespace {

// Counts the pixels of a that differ from b read at an offset; 0 means they are identical. The
// loops follow a's size, so b has to be at least that large beyond the offset.
int differingPixels(BitmapData const& a, BitmapData const& b, int offsetX = 0, int offsetY = 0)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel32(x, y) != b.pixel32(x + offsetX, y + offsetY);
    }
    return count;
}

}

// Cairo clips a path at the frame's edge before it scan-converts it, which moves a few edge
// pixels' coverage a little.
GoldenTolerance const s_frameEdge { .channel = 16, .pixelShare = 0, .reason = "paths cut at the frame edge" };

// Content wholly outside the frame is skipped; content that reaches it only by a miter tip, a
// square cap's corner or an edge must still draw exactly as in a larger frame.
TEST(RendererCulling, contentReachingTheFrameOnlyByItsEdgeStillDraws)
{
    // The first point starts the path, so the list must not be empty. With a width of 20 the
    // stroke reaches 10 to each side of it.
    auto stroke = [](LineStyleOptions options, std::vector<Point> points) {
        auto shape = std::make_shared<Shape>();
        shape->graphics().lineStyle(20, options);
        shape->graphics().moveTo(points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i)
            shape->graphics().lineTo(points[i].x, points[i].y);
        return std::shared_ptr<DisplayObject>(shape);
    };
    auto picture = [] {
        auto pixels = BitmapData::create(10, 10, { .transparent = false, .fillColor = 0xFFFF0000 }).value();
        auto bitmap = std::make_shared<Bitmap>(pixels, true);
        // The picture is 10 wide, so its right edge is at 0.6 and covers just part of the first
        // pixel column. The field below does the same with 30 - 29.4.
        bitmap->setX(-9.4);
        bitmap->setY(5);
        return std::shared_ptr<DisplayObject>(bitmap);
    };
    auto field = [] {
        auto text = std::make_shared<TextField>();
        text->setFieldWidth(30);
        text->setFieldHeight(20);
        text->setBackground(true);
        text->setBackgroundColor(0x0000FF);
        text->setText("x");
        text->setX(-29.4);
        return std::shared_ptr<DisplayObject>(text);
    };
    struct Case {
        char const* what;
        std::shared_ptr<DisplayObject> object;
    };
    // The miter lines meet at x = -14 at a half angle of about 23.5 degrees, so the tip extends 10
    // / sin(23.5), about 25 units, and ends near x = 11. The square cap's line ends at x = -12; 10
    // units onward and 10 sideways at 45 degrees bring its corner to about x = 2. Bounds made from
    // the points plus half the width would miss both.
    Case const cases[] = {
        { "miter tip", stroke({ .joints = JointStyle::Miter }, { { -60, 0 }, { -14, 20 }, { -60, 40 } }) },
        { "square cap corner",
            stroke(
                { .caps = CapsStyle::Square, .joints = JointStyle::Round }, { { -40, -8 }, { -12, 20 } }) },
        { "picture edge", picture() },
        { "field edge", field() },
    };
    for (Case const& c : cases) {
        auto root = std::make_shared<Sprite>();
        root->addChild(c.object);
        Renderer small;
        small.renderFrame(*root, 40, 40, Matrix());
        Renderer large;
        // The larger frame shifts the same tree by (80, 40), so the area from there, 40 by 40,
        // shows what the small frame should hold.
        large.renderFrame(*root, 120, 120, Matrix(1, 0, 0, 1, 80, 40));
        auto const white
            = BitmapData::create(40, 40, { .transparent = false, .fillColor = 0xFFFFFFFF }).value();
        // Without this check two empty frames would match and a wrongly skipped object would pass.
        EXPECT_GT(differingPixels(*white, *small.frame()), 0) << c.what << " shows in the frame";
        auto seen = BitmapData::create(40, 40, { .transparent = false, .fillColor = 0 }).value();
        seen->copyPixels(*large.frame(), { 80, 40, 40, 40 }, 0, 0);
        EXPECT_TRUE(imagesMatch(*seen, *small.frame(), s_frameEdge)) << c.what;
    }
}

// A picture near the view (a row made ahead of the scrolling) is scaled before it scrolls in,
// two frames after it came and within the frame's budget, so the frame that shows it has no
// scaling left.
TEST(RendererCulling, picturesNearTheViewAreScaledBeforeTheyScrollIn)
{
    auto root = std::make_shared<Sprite>();
    auto content = std::make_shared<Sprite>();
    root->addChild(content);
    // At scale 0.7 the pictures start at 0, 154 and 210, and the frame is 150 high: one is visible
    // and two wait below it.
    double const places[] = { 0, 220, 300 };
    for (int n = 0; n < 3; ++n) {
        auto pixels = BitmapData::create(100, 100, { .transparent = false, .fillColor = 0xFF000000 }).value();
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; x += 2)
                pixels->setPixel32(x + y % 2, y, 0xFFFF0000 >> (8 * n));
        }
        auto bitmap = std::make_shared<Bitmap>(pixels, true);
        bitmap->setY(places[n]);
        content->addChild(bitmap);
    }
    Matrix const view(0.7, 0, 0, 0.7, 0, 0);
    Renderer renderer;
    renderer.setScalingBudget(15'000);
    // The first picture shows; the other two wait below the frame two frames, then are
    // scaled one a frame.
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(renderer.renderFrame(*root, 200, 150, view)) << frame;
        EXPECT_TRUE(renderer.hasPendingScaling()) << frame;
    }
    // The first two frames are the wait, the third scales one picture and this fourth one scales
    // the other.
    ASSERT_TRUE(renderer.renderFrame(*root, 200, 150, view));
    EXPECT_FALSE(renderer.hasPendingScaling());

    // The move brings the second picture to the top and the third to 80 * 0.7 = 56, so both now
    // lie in the frame.
    content->setY(-220);
    ASSERT_TRUE(renderer.renderFrame(*root, 200, 150, view));
    EXPECT_FALSE(renderer.hasPendingScaling()) << "both pictures scrolled in come scaled";
    // A new renderer without a budget gives the fully scaled result to compare with.
    Renderer exact;
    exact.renderFrame(*root, 200, 150, view);
    EXPECT_EQ(differingPixels(*renderer.frame(), *exact.frame()), 0);
}

// Scaled copies made ahead share the loop's picture turn: none in a frame whose tick already did
// picture work (a decode, a sizing); the first free frame takes the turn and makes them all.
TEST(RendererCulling, picturesNearTheViewWaitForAFreePictureTurn)
{
    auto root = std::make_shared<Sprite>();
    auto content = std::make_shared<Sprite>();
    root->addChild(content);
    for (double place : { 0.0, 220.0, 300.0 }) {
        auto pixels = BitmapData::create(100, 100, { .transparent = false, .fillColor = 0xFF000000 }).value();
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; x += 2)
                pixels->setPixel32(x + y % 2, y, 0xFF00FF00);
        }
        auto bitmap = std::make_shared<Bitmap>(pixels, true);
        bitmap->setY(place);
        content->addChild(bitmap);
    }
    Matrix const view(0.7, 0, 0, 0.7, 0, 0);
    VirtualEventLoop loop;
    Renderer renderer;
    // No scaling budget is set here, so the loop's picture turn is what holds the copies back.
    renderer.setPictureTurns(&loop);
    // The order matters: the tick opens a new frame with a free turn, other work may take it, and
    // then the renderer asks for what is left.
    auto frame = [&](bool tickTakesTurn) {
        loop.advanceTicks(1);
        if (tickTakesTurn) {
            EXPECT_TRUE(loop.takePictureTurn());
        }
        EXPECT_TRUE(renderer.renderFrame(*root, 200, 150, view));
        return renderer.hasPendingScaling();
    };
    // Six frames are more than the two a picture waits after it came, so by the end it is the
    // taken turn that keeps the copies pending.
    for (int n = 0; n < 6; ++n)
        EXPECT_TRUE(frame(true)) << "the ticks keep the turn, frame " << n;
    // One turn is enough for both copies, unlike the budgeted case above, which makes one a frame.
    EXPECT_FALSE(frame(false)) << "both copies made in the first free frame";
    EXPECT_FALSE(loop.takePictureTurn()) << "the drawing took the frame's turn";

    content->setY(-220);
    // A further tick gives the scrolled view a frame of its own, and nothing may be left to scale
    // in it.
    loop.advanceTicks(1);
    ASSERT_TRUE(renderer.renderFrame(*root, 200, 150, view));
    EXPECT_FALSE(renderer.hasPendingScaling()) << "both pictures scrolled in come scaled";
    Renderer exact;
    exact.renderFrame(*root, 200, 150, view);
    EXPECT_EQ(differingPixels(*renderer.frame(), *exact.frame()), 0);
}
