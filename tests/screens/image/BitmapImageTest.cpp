#include "src/screens/image/BitmapImage.h"

#include "platform/core/EventType.h"
#include "platform/display/Shape.h"

#include "tests/support/AppContextFixture.h"

#include <gtest/gtest.h>

namespace app::test {

namespace {

    // A 40 by 20 picture: red on its left half, blue on its right.
    std::shared_ptr<rt::BitmapData> picture()
    {
        auto bitmap = rt::BitmapData::create(40, 20, { .transparent = false }).value();
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x)
                bitmap->setPixel(x, y, x < 20 ? 0xFF0000 : 0x0000FF);
        }
        return bitmap;
    }

    class BitmapImageTest : public AppContextFixture {
    protected:
        // A clip drawn 100 by 100, as the layout would draw it.
        std::shared_ptr<BitmapImage> drawnClip()
        {
            auto clip = std::make_shared<BitmapImage>();
            auto drawing = std::make_shared<rt::Shape>();
            drawing->graphics().beginFill(0xE3DED6);
            drawing->graphics().drawRect(0, 0, 100, 100);
            clip->addChild(drawing);
            m_shown = clip->addEventListener(rt::EventType::Complete, [this](rt::Event& event) {
                EXPECT_FALSE(event.bubbles());
                ++m_completes;
            });
            return clip;
        }

        int m_completes = 0;
        rt::Subscription m_shown;
    };

}

TEST_F(BitmapImageTest, thePictureIsSizedToTheArea)
{
    struct Case {
        char const* name;
        BitmapImageArea area;
        int width;
        int height;
        // The pixel at the area's centre-left and whether the band above the picture is empty.
        std::uint32_t left;
        bool transparentTop;
    };
    Case const cases[] = {
        // Covering the 100 by 100 area takes the middle 20 by 20 of the picture: red and blue halves.
        { "cover", {}, 100, 100, 0xFFFF0000, false },
        // Fitting leaves bands above and below.
        { "fit", { .LoadInThisArea_p = true }, 100, 100, 0xFFFF0000, true },
        // Each axis to the area's own size.
        { "stretch", { .keepImageRatio_p = false }, 100, 100, 0xFFFF0000, false },
        { "given area", { .ImageW = 60, .ImageH = 30 }, 60, 30, 0xFFFF0000, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = drawnClip();
        stage().addChild(clip);
        clip->setup(picture(), c.area);
        auto shown = clip->shownBitmap();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->width(), c.width);
        EXPECT_EQ(shown->height(), c.height);
        EXPECT_EQ(shown->pixel32(2, c.height / 2), c.left);
        EXPECT_EQ(shown->pixel32(c.width - 3, c.height / 2), 0xFF0000FFu);
        EXPECT_EQ((shown->pixel32(c.width / 2, 1) >> 24) == 0, c.transparentTop);
        stage().removeChild(*clip);
    }
}

TEST_F(BitmapImageTest, aPictureShowsOnTheStageEachTimeTheClipArrivesThere)
{
    auto clip = drawnClip();
    clip->setup(picture());
    EXPECT_FALSE(clip->shownBitmap()) << "nothing before the stage";
    EXPECT_EQ(m_completes, 0);
    stage().addChild(clip);
    EXPECT_TRUE(clip->shownBitmap());
    EXPECT_EQ(m_completes, 1);
    EXPECT_EQ(clip->numChildren(), 2) << "the drawing and one holder above it";
    EXPECT_DOUBLE_EQ(clip->alpha(), 0) << "fading in";

    stage().removeChild(*clip);
    stage().addChild(clip);
    EXPECT_EQ(m_completes, 2);
    EXPECT_EQ(clip->numChildren(), 2) << "the earlier picture is gone";
    EXPECT_DOUBLE_EQ(clip->W(), 100);

    // A missing picture changes nothing.
    auto const before = clip->shownBitmap();
    clip->setup(nullptr);
    EXPECT_EQ(clip->shownBitmap(), before);
    stage().removeChild(*clip);
}

}
