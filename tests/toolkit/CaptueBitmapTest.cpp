/*
 * Captures display objects as bitmaps and checks what is left in the display tree afterwards. The
 * strip capture hides the area and adds numbered bitmaps to its parent, and the delete call takes
 * them out again and shows the area. These two calls find the strips through their names, so the
 * tests look closely at names that resemble each other. The plain captures hand back a bitmap and
 * are checked for size, scale, position and colour.
 */
#include "src/toolkit/CaptueBitmap.h"

#include "tests/support/GoldenImage.h"

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

namespace app {
namespace {

    // The rectangle starts at the shape's own origin, so its width and height are also the bounds
    // that a capture measures.
    std::shared_ptr<rt::Shape> box(
        std::string name, double width, double height, std::uint32_t color = 0x336699)
    {
        auto shape = std::make_shared<rt::Shape>();
        shape->setName(std::move(name));
        shape->graphics().beginFill(color);
        shape->graphics().drawRect(0, 0, width, height);
        shape->graphics().endFill();
        return shape;
    }

    // Gives the names in child order, which is the stacking order, and skips shapes and sprites;
    // what is left are strips and bitmaps of the layout.
    std::vector<std::string> bitmapNames(rt::DisplayObjectContainer const& container)
    {
        std::vector<std::string> names;
        for (auto const& child : container.children()) {
            if (dynamic_cast<rt::Bitmap const*>(child.get()))
                names.push_back(child->name());
        }
        return names;
    }

    // Draws onto opaque white, so places the object leaves clear compare as white and not as
    // transparent pixels.
    std::shared_ptr<rt::BitmapData> drawn(rt::DisplayObject const& object, int width, int height)
    {
        auto target = rt::BitmapData::create(width, height, { .transparent = false, .fillColor = 0xFFFFFFFF })
                          .value();
        rt::Renderer renderer;
        renderer.draw(*target, object);
        return target;
    }

    TEST(CaptueBitmap, aTallAreaBecomesStripsOfAtMost4000PixelsNamedAfterIt)
    {
        auto container = std::make_shared<rt::Sprite>();
        auto field = box("text_txt", 300, 5000);
        field->setPosition({ 10, 20 });
        container->addChild(field);
        // The mask is set on the container but isn't one of its children. The capture must leave
        // it in place, or the container would be clipped differently afterwards.
        auto mask = box("mask", 400, 400);
        container->setMask(mask);

        // The return value is the last strip, here number 3, and not the first.
        auto last = CaptueBitmap::captureBigTextFields(*field, 2);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->name(), "addedImage_havetoremove_text_txt3");
        EXPECT_FALSE(field->isVisible());
        EXPECT_EQ(container->mask(), mask);
        // The field stays in the container, only hidden, next to the three strips.
        ASSERT_EQ(container->numChildren(), 4);
        struct Strip {
            double y;
            int pixelHeight;
        };
        // At resolution 2 the field is 600 by 10000 pixels, which splits into 4000, 4000 and 2000.
        // A full strip covers 4000 / 2 = 2000 units, so the strips start at 20, 2020 and 4020,
        // counted from the field's own y of 20.
        const Strip expected[] = { { 20, 4000 }, { 2020, 4000 }, { 4020, 2000 } };
        for (int i = 0; i < 3; ++i) {
            // Index 0 is the field itself, so strip number i + 1 stands at child index i + 1.
            auto strip = std::dynamic_pointer_cast<rt::Bitmap>(container->childAt(i + 1));
            ASSERT_TRUE(strip);
            EXPECT_EQ(strip->name(), CaptueBitmap::stripName("text_txt", i + 1));
            EXPECT_EQ(strip->bitmapData()->width(), 600);
            EXPECT_EQ(strip->bitmapData()->height(), expected[i].pixelHeight);
            EXPECT_DOUBLE_EQ(strip->x(), 10);
            EXPECT_DOUBLE_EQ(strip->y(), expected[i].y);
            EXPECT_DOUBLE_EQ(strip->scaleX(), 0.5);
            EXPECT_TRUE(strip->smoothing());
            // Each strip shows the field's own pixels.
            EXPECT_EQ(strip->bitmapData()->pixel32(300, expected[i].pixelHeight / 2), 0xFF336699u);
        }
        EXPECT_EQ(last, container->childAt(3));
    }

    TEST(CaptueBitmap, aFractionalHeightRoundsUpToOneWholeStrip)
    {
        auto container = std::make_shared<rt::Sprite>();
        auto field = box("title_txt", 100, 120.5);
        container->addChild(field);
        auto last = CaptueBitmap::captureBigTextFields(*field, 2);
        ASSERT_TRUE(last);
        // The height is rounded up to whole units before the resolution applies: 120.5 becomes 121
        // and then 242 pixels. Rounding after scaling would give 241 pixels, and a strip of 120.5
        // units.
        EXPECT_EQ(last->bitmapData()->height(), 242);
        EXPECT_DOUBLE_EQ(last->height(), 121);
        EXPECT_EQ(bitmapNames(*container), std::vector<std::string> { "addedImage_havetoremove_title_txt1" });
    }

    TEST(CaptueBitmap, capturingAgainReplacesTheStripsAndFieldsNeverTouchEachOther)
    {
        auto container = std::make_shared<rt::Sprite>();
        auto title = box("title_txt", 100, 3000);
        // The names are chosen to collide: strip 1 of title_txt2 ends in "title_txt21", which also
        // reads as strip 21 of title_txt. Matching by prefix and digits would remove the wrong
        // field's bitmap.
        auto title2 = box("title_txt2", 100, 50);
        title2->setX(200);
        container->addChild(title);
        container->addChild(title2);
        // A bitmap of the layout whose name merely starts like a strip of the field.
        auto other = std::make_shared<rt::Bitmap>();
        other->setName("addedImage_havetoremove_title_txt_logo");
        container->addChild(other);

        CaptueBitmap::captureBigTextFields(*title2, 2);
        CaptueBitmap::captureBigTextFields(*title, 1);
        // The second capture of the same field must replace its strip, not add another beside it.
        CaptueBitmap::captureBigTextFields(*title, 1);
        // The strips stand after the logo bitmap, so new ones go to the end of the child list; the
        // recaptured title therefore comes last.
        EXPECT_EQ(bitmapNames(*container),
            (std::vector<std::string> { "addedImage_havetoremove_title_txt_logo",
                "addedImage_havetoremove_title_txt21", "addedImage_havetoremove_title_txt1" }));

        // Only this field becomes visible again. The other one stays hidden, with its own strip in
        // its place.
        CaptueBitmap::deleteCapturedBigText(*title);
        EXPECT_TRUE(title->isVisible());
        EXPECT_FALSE(title2->isVisible());
        EXPECT_EQ(bitmapNames(*container),
            (std::vector<std::string> {
                "addedImage_havetoremove_title_txt_logo", "addedImage_havetoremove_title_txt21" }));
    }

    TEST(CaptueBitmap, stripsShowWhatTheAreaShowedOverItsParent)
    {
        auto container = std::make_shared<rt::Sprite>();
        container->addChild(box("background", 160, 120, 0xEEDDAA));
        auto field = std::make_shared<rt::Sprite>();
        field->setName("text_txt");
        field->graphics().beginFill(0xCC3344);
        // The circle leaves the corners of its square clear, so the background has to show there
        // both before and after the capture.
        field->graphics().drawCircle(25, 25, 25);
        field->graphics().endFill();
        field->graphics().beginFill(0x2255AA);
        field->graphics().drawRect(50, 0, 50, 70);
        field->graphics().endFill();
        field->setPosition({ 20, 15 });
        container->addChild(field);
        auto over = box("over", 40, 20, 0x22AA55);
        // This box covers the lower right part of the field, from (90, 70) to (120, 85) in the
        // container. A strip is added above it, so the picture stays the same only if the strip
        // shows the box there too.
        over->setPosition({ 90, 70 });
        container->addChild(over);

        // Drawn before the capture changes the tree. Both pictures are held against one golden
        // image, so the capture must not alter what a viewer sees.
        auto before = drawn(*container, 160, 120);
        ASSERT_TRUE(CaptueBitmap::captureBigTextFields(*field, 2));
        EXPECT_EQ(bitmapNames(*container).size(), 1u);
        auto after = drawn(*container, 160, 120);
        EXPECT_TRUE(matchesGolden(*after, "capture-strips"));
        EXPECT_TRUE(matchesGolden(*before, "capture-strips"));
    }

    TEST(CaptueBitmap, plainCapturesDrawTheTargetAtTheResolution)
    {
        auto parent = std::make_shared<rt::Sprite>();
        auto target = box("target", 40, 30, 0xAA0000);
        target->setPosition({ 5, 7 });
        parent->addChild(target);

        auto first = CaptueBitmap::capture(*target, 2);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->bitmapData()->width(), 80);
        EXPECT_EQ(first->bitmapData()->height(), 60);
        EXPECT_DOUBLE_EQ(first->scaleX(), 0.5);
        EXPECT_EQ(first->bitmapData()->pixel32(40, 30), 0xFFAA0000u);
        // The caller gets a free bitmap: nothing has been added to the target's parent.
        EXPECT_FALSE(first->parent());

        auto second = CaptueBitmap::capture2(*target, 1);
        ASSERT_TRUE(second);
        EXPECT_FALSE(second->bitmapData()->isTransparent());
        // This variant also takes over the target's position and gives an opaque bitmap.
        EXPECT_DOUBLE_EQ(second->x(), 5);
        EXPECT_DOUBLE_EQ(second->y(), 7);
        EXPECT_EQ(second->bitmapData()->pixel32(20, 15), 0xFFAA0000u);

        // Turned by 30 degrees the box would need bounds about 50 by 46. The expected 44 by 34 is
        // the unturned 40 by 30 plus 4 each way, so the rotation is left out of the capture and
        // the target has it again afterwards.
        target->setRotation(30);
        auto third = CaptueBitmap::capture3(*target, 1, 4);
        ASSERT_TRUE(third);
        EXPECT_DOUBLE_EQ(target->rotation(), 30);
        EXPECT_EQ(third->bitmapData()->width(), 44);
        EXPECT_EQ(third->bitmapData()->height(), 34);
        EXPECT_EQ(third->bitmapData()->pixel32(20, 15), 0xFFAA0000u);
    }

}
}
