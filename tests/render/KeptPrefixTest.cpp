#include "tests/support/GoldenImage.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace rt;

namespace {

GoldenTolerance const s_exact { .channel = 0, .pixelShare = 0, .reason = "the same frame" };

std::shared_ptr<Shape> rectangle(std::uint32_t color, double x, double y, double width, double height)
{
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(color);
    shape->graphics().drawRect(x, y, width, height);
    return shape;
}

std::shared_ptr<Shape> row(double y)
{
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0xFFFFFF);
    shape->graphics().lineStyle(2, { .color = 0xE3DED6 });
    shape->graphics().drawRoundRect(8, y, 134, 26, 8);
    return shape;
}

std::shared_ptr<TextField> text(std::string const& words, double y)
{
    auto field = std::make_shared<TextField>();
    field->setFieldWidth(90);
    field->setFieldHeight(16);
    field->setDefaultTextFormat({ .size = 10, .color = 0x202020 });
    field->setText(words);
    field->setX(40);
    field->setY(y);
    return field;
}

// A shell as the app has one: the app's background, a page area clipped by a rectangle holding
// a page (its opaque background, rows, texts and a picture) and a top bar; a dialog comes over
// it in a layer of its own.
struct Shell {
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> pageArea = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> page = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> layer = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> dialog = std::make_shared<Sprite>();
    std::shared_ptr<Shape> dialogBlock = rectangle(0x204060, 20, 60, 110, 80);
    std::shared_ptr<BitmapData> picture;
    std::vector<std::shared_ptr<Shape>> rows;
    std::vector<std::shared_ptr<TextField>> texts;

    Shell()
    {
        root->addChild(rectangle(0xF6F3EE, -20, -20, 200, 260));
        root->addChild(pageArea);
        auto window = rectangle(0, 0, 0, 150, 200);
        window->setY(20);
        pageArea->addChild(window);
        pageArea->addChild(page);
        page->setMask(window);
        page->addChild(rectangle(0xFFFFFF, 0, 20, 150, 200));
        for (int n = 0; n < 6; ++n) {
            rows.push_back(row(26 + n * 30));
            page->addChild(rows.back());
            texts.push_back(text("Listing " + std::to_string(n), 28 + n * 30));
            page->addChild(texts.back());
            auto price = text(std::to_string(n + 1) + ",500,000", 38 + n * 30);
            price->setX(90);
            page->addChild(price);
        }
        picture = BitmapData::create(60, 40, { .transparent = false, .fillColor = 0xFF336699 }).value();
        for (int y = 0; y < 40; ++y)
            picture->setPixel32(y, y, 0xFFFFFFFF);
        auto photo = std::make_shared<Bitmap>(picture, true);
        photo->setX(12.3);
        photo->setY(30);
        photo->setScaleX(0.45);
        photo->setScaleY(0.45);
        page->addChild(photo);
        root->addChild(rectangle(0x2A6F97, 0, 0, 150, 20));
        root->addChild(layer);
        auto shade = rectangle(0x000000, -20, -20, 200, 260);
        shade->setAlpha(0.4);
        dialog->addChild(shade);
        dialog->addChild(dialogBlock);
        dialog->addChild(text("Choose one", 70));
    }

    void openDialog(double alpha)
    {
        dialog->setAlpha(alpha);
        if (!dialog->parent())
            layer->addChild(dialog);
    }
};

struct Size {
    int width = 0;
    int height = 0;
};

// Draws the same frames with and without the kept prefix (both as a display draws them) and
// says where they differ.
struct TwoDisplays {
    Renderer kept;
    Renderer drawn;
    Size size { 225, 330 };
    Matrix view { 1.5, 0, 0, 1.5, 0, 0 };

    TwoDisplays()
    {
        for (Renderer* renderer : { &kept, &drawn }) {
            renderer->setCachesShapes(true);
            renderer->setScalingBudget(Renderer::displayScalingBudget);
        }
        drawn.setKeepsPrefix(false);
    }

    testing::AssertionResult frame(Shell const& shell)
    {
        bool const keptDrew = kept.renderFrame(*shell.root, size.width, size.height, view, 0xFFFFFF);
        bool const drawnDrew = drawn.renderFrame(*shell.root, size.width, size.height, view, 0xFFFFFF);
        if (keptDrew != drawnDrew)
            return testing::AssertionFailure() << "only one of them drew";
        return imagesMatch(*drawn.frame(), *kept.frame(), s_exact);
    }
};

using Step = std::function<void(Shell&, TwoDisplays&)>;

Step fade(double alpha)
{
    return [alpha](Shell& shell, TwoDisplays&) { shell.openDialog(alpha); };
}

}

// While a dialog fades in over a standing page, a display frame lays the page from kept pixels and
// draws only the dialog; every frame is the one drawn whole, pixel for pixel, whatever changes
// on the way.
TEST(KeptPrefix, framesAreTheFramesDrawnWholeWhateverChanges)
{
    struct Case {
        char const* what;
        std::vector<Step> steps;
    };
    std::vector<Step> const fadeIn { fade(0.1), fade(0.2), fade(0.3), fade(0.4), fade(0.5) };
    auto after = [&fadeIn](std::vector<Step> more, std::vector<Step> first = {}) {
        std::vector<Step> steps = first;
        steps.insert(steps.end(), fadeIn.begin(), fadeIn.end());
        steps.insert(steps.end(), more.begin(), more.end());
        steps.push_back(fade(0.7));
        steps.push_back(fade(0.8));
        return steps;
    };
    Case const cases[] = {
        { "a dialog fading in", after({}) },
        { "a text of the page changing under it",
            after({ [](Shell& shell, TwoDisplays&) { shell.texts[2]->setText("Sold"); } }) },
        { "a picture of the page changing under it", after({ [](Shell& shell, TwoDisplays&) {
             shell.picture->setPixel32(30, 10, 0xFFFF0000);
             shell.picture->fillRect({ 0, 20, 60, 5 }, 0xFF00FF00);
         } }) },
        { "a row added to the page",
            after({ [](Shell& shell, TwoDisplays&) { shell.page->addChild(row(200)); } }) },
        { "a row removed from the page",
            after({ [](Shell& shell, TwoDisplays&) { shell.page->removeChild(*shell.rows[1]); } }) },
        { "a row moved",
            after({ [](Shell& shell, TwoDisplays&) { shell.rows[3]->setX(3.3); },
                [](Shell& shell, TwoDisplays&) { shell.rows[3]->setX(5.1); } }) },
        { "the dialog removed",
            after({ [](Shell& shell, TwoDisplays&) { shell.layer->removeChild(*shell.dialog); } }) },
        { "an opaque block of the dialog moving over the page",
            after({ [](Shell& shell, TwoDisplays&) { shell.dialog->setAlpha(1); },
                [](Shell& shell, TwoDisplays&) { shell.dialogBlock->setY(20); },
                [](Shell& shell, TwoDisplays&) { shell.dialogBlock->setY(-30); },
                [](Shell& shell, TwoDisplays&) { shell.dialogBlock->setX(14.6); } }) },
        { "a held frame",
            after({ [](Shell&, TwoDisplays& displays) {
                       static std::shared_ptr<BitmapData> held;
                       held = displays.kept.frame();
                   },
                fade(0.55), fade(0.6) }) },
        { "a resize",
            after({ [](Shell&, TwoDisplays& displays) {
                       displays.size = { 240, 330 };
                   },
                fade(0.55), fade(0.6), fade(0.65) }) },
        { "the view moved",
            after({ [](Shell&, TwoDisplays& displays) { displays.view.ty = 4; }, fade(0.55), fade(0.6) }) },
        { "the frame's background showing beside the page",
            after({}, { [](Shell& shell, TwoDisplays& displays) {
                shell.root->removeChildAt(0);
                displays.size = { 260, 360 };
            } }) },
        { "invalidated", after({ [](Shell&, TwoDisplays& displays) {
             displays.kept.invalidate();
             displays.drawn.invalidate();
         } }) },
    };
    for (Case const& c : cases) {
        Shell shell;
        TwoDisplays displays;
        ASSERT_TRUE(displays.frame(shell)) << c.what;
        for (std::size_t n = 0; n < c.steps.size(); ++n) {
            c.steps[n](shell, displays);
            EXPECT_TRUE(displays.frame(shell)) << c.what << ", frame " << n;
        }
    }
}

// While the page stands, a frame draws only what follows it; a change in the page draws it
// again, and it is kept again once it stood two frames.
TEST(KeptPrefix, thePageIsNotDrawnWhileItStands)
{
    Shell shell;
    TwoDisplays displays;
    displays.frame(shell);
    std::vector<std::size_t> drawn;
    std::vector<std::size_t> whole;
    auto frame = [&] {
        EXPECT_TRUE(displays.frame(shell));
        drawn.push_back(displays.kept.drawnContentCount());
        whole.push_back(displays.drawn.drawnContentCount());
    };
    for (double alpha : { 0.1, 0.2, 0.3, 0.4 }) {
        shell.openDialog(alpha);
        frame();
    }
    shell.texts[0]->setText("Sold");
    frame();
    for (double alpha : { 0.5, 0.6, 0.7 }) {
        shell.openDialog(alpha);
        frame();
    }
    // The frame after the dialog came keeps the page and the top bar; the dialog's three parts
    // follow them.
    std::size_t const suffix = 3;
    std::vector<std::size_t> const expected { whole[0], whole[1], suffix, suffix, whole[4], whole[5],
        whole[6], suffix };
    EXPECT_EQ(drawn, expected);
    EXPECT_GT(whole[0], 3 * suffix);
}

// A picture of the page left to scale (past the frame's budget) is drawn bilinear for a frame:
// such a page is not kept until the picture has its scaled copy, and the copy stays while the
// kept pixels stand in for the page, so closing the dialog scales nothing again.
TEST(KeptPrefix, aPageWithAPictureLeftToScaleIsKeptOnceItIsScaled)
{
    Shell shell;
    TwoDisplays displays;
    for (Renderer* renderer : { &displays.kept, &displays.drawn })
        renderer->setScalingBudget(1);
    // A second picture first in the page takes the frame's budget.
    auto first = BitmapData::create(30, 30, { .transparent = false, .fillColor = 0xFFCC3333 }).value();
    auto firstPhoto = std::make_shared<Bitmap>(first, true);
    firstPhoto->setScaleX(0.5);
    firstPhoto->setScaleY(0.5);
    shell.page->addChildAt(firstPhoto, 1);
    std::vector<bool> pending;
    std::vector<std::size_t> drawn;
    for (double alpha : { 0.1, 0.2, 0.3, 0.4, 0.5 }) {
        shell.openDialog(alpha);
        EXPECT_TRUE(displays.frame(shell)) << alpha;
        EXPECT_EQ(displays.kept.hasPendingScaling(), displays.drawn.hasPendingScaling()) << alpha;
        pending.push_back(displays.kept.hasPendingScaling());
        drawn.push_back(displays.kept.drawnContentCount());
    }
    // Kept in the first frame that scaled everything, laid from the kept pixels after it.
    EXPECT_EQ(pending, std::vector<bool>({ true, true, false, false, false }));
    std::size_t const whole = displays.drawn.drawnContentCount();
    EXPECT_EQ(drawn, std::vector<std::size_t>({ whole, whole, whole, 3, 3 }));
    shell.layer->removeChild(*shell.dialog);
    EXPECT_TRUE(displays.frame(shell));
    EXPECT_FALSE(displays.kept.hasPendingScaling()) << "the scaled copies stayed";
}

// A prefix of a few small drawings costs less to draw again than its kept pixels cost to lay; a
// few drawings over much of the frame are worth keeping.
TEST(KeptPrefix, aPrefixIsKeptOnlyWhenItDrawsEnough)
{
    struct Case {
        char const* what;
        int washes;
        bool kept;
    };
    for (Case const& c :
        { Case { "a few small drawings", 0, false }, Case { "two washes over the page", 2, true } }) {
        Shell shell;
        while (shell.page->numChildren() > 4)
            shell.page->removeChildAt(shell.page->numChildren() - 1);
        for (int n = 0; n < c.washes; ++n) {
            auto wash = rectangle(0xFFE0C0, -20, -20, 200, 260);
            wash->setAlpha(0.3);
            shell.page->addChild(wash);
        }
        TwoDisplays displays;
        displays.frame(shell);
        for (double alpha : { 0.1, 0.2, 0.3, 0.4 }) {
            shell.openDialog(alpha);
            EXPECT_TRUE(displays.frame(shell)) << c.what;
        }
        EXPECT_EQ(displays.kept.drawnContentCount() < displays.drawn.drawnContentCount(), c.kept) << c.what;
    }
}
