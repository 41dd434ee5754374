/*
 * Tests the stamp tool through pointer, touch and wheel input: stamps come from a strip of
 * buttons, are moved, scaled, turned or dropped on a remove target, and are merged into the photo
 * on save. openStamps() hands the copied files to the editor, opens a photo and selects the tool;
 * addStar() needs that tool open, because it taps its first button. Two units are in play: input
 * uses stage units, while a stamp's x and y count photo pixels, so a drag of 2.4 units moves a
 * stamp by 1.
 */
#include "src/viewer/photoEditor/StampList.h"
#include "src/shell/appManager/LightImage.h"
#include "src/toolkit/BitmapEffects.h"
#include "src/viewer/photoEditor/StampButton.h"
#include "src/viewer/photoEditor/StampItem.h"

#include "tests/support/GoldenImage.h"
#include "tests/viewer/photoEditor/EditorFixture.h"

#include <cmath>
#include <fstream>

namespace app {
namespace {

    // A 320 by 240 photo shows at 2.4 units a pixel from (0, 156); a 160 by 160 stamp lands
    // with its top-left at the photo's centre, (384, 444) on the stage.
    constexpr double shownScale = 2.4;

    class StampListTest : public test::EditorFixture {
    protected:
        explicit StampListTest(test::EditorSize const& size = test::editorSizes.front())
            : EditorFixture(size)
        {
            auto stamps = folder(rt::FileRoot::Application) / "stamps";
            std::filesystem::create_directories(stamps);
            // This order becomes the order of m_files and of the buttons, so button 0 is the star
            // that addStar() taps.
            for (char const* name : { "star", "house", "heart" }) {
                auto file = stamps / (std::string(name) + ".png");
                // copy_file() throws if the target exists, so each test needs an application
                // folder without these files.
                std::filesystem::copy_file(std::filesystem::path(ZORV_SOURCE_ROOT) / "Data/image/stamps"
                        / (std::string(name) + ".png"),
                    file);
                m_files.push_back(file);
            }
        }
        StampList& openStamps()
        {
            PhotoEdit::addStamps(m_files);
            edit(test::samplePhoto(320, 240));
            // The stamp button lies past the strip's window, reached by scrolling the strip.
            toolbar().select("stamp_tools_mc");
            auto stamps = std::dynamic_pointer_cast<StampList>(toolbar().currentEditor());
            EXPECT_TRUE(stamps);
            settle();
            // The local pointer ends here, so the reference is good only while the toolbar keeps
            // the tool open.
            return *stamps;
        }
        void settle()
        {
            // Takes turns between waiting work and single frames, so that work queued by one frame
            // runs before the next.
            for (int tick = 0; tick < 20; ++tick) {
                m_loop.runUntilIdle();
                m_loop.advanceTicks(1);
            }
        }
        StampItem& addStar(StampList& stamps)
        {
            tap(*stamps.buttons()[0]);
            settle();
            auto& layer = stamps.stampInnerContainer();
            // The newest stamp is the last child of the layer. The cast throws if that child is
            // not a StampItem.
            return dynamic_cast<StampItem&>(*layer.childAt(layer.numChildren() - 1));
        }
        void drag(rt::Point from, rt::Point to)
        {
            auto& input = stage().input();
            input.pointerDown(from);
            for (int step = 1; step <= 4; ++step) {
                // The first point is reached at 1, so the moves run from a quarter of the way up
                // to the target itself. From (576, 636) to (476, 536) the first move is to (551,
                // 611).
                input.pointerMove(rt::Point::interpolate(to, from, step / 4.0));
                m_loop.advanceTicks(1);
            }
            input.pointerUp(to);
            m_loop.advanceTicks(1);
        }
        std::vector<std::filesystem::path> m_files;
    };

    TEST_F(StampListTest, theStampButtonShowsOnlyWithStampsAndTheButtonsLineUp)
    {
        // The button is in the strip from the start; it stays hidden until stamps have been added.
        auto button = Obj::get("stamp_tools_mc", Obj::get<rt::MovieClip>("tools_mc", &toolbar()).get());
        EXPECT_FALSE(button->isVisible());
        auto& stamps = openStamps();
        EXPECT_TRUE(button->isVisible());
        ASSERT_EQ(stamps.buttons().size(), 3u);
        double width = stamps.buttons()[0]->width();
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(stamps.buttons()[i]->x(), double(i) * (width + StampList::buttonGap));
        EXPECT_EQ(stamps.buttons()[1]->myFile(), m_files[1]);
    }

    TEST_F(StampListTest, aNewStampLandsAtThePhotosCentreAndATapOnItOpensNothing)
    {
        auto& stamps = openStamps();
        auto& star = addStar(stamps);
        // Half of 320 by 240: x and y give the stamp's top-left corner in photo pixels.
        EXPECT_EQ(star.x(), 160);
        EXPECT_EQ(star.y(), 120);
        EXPECT_EQ(star.width(), 160);
        int selected = 0;
        auto listening = stage().addEventListener("IMAGE_SELECTED", [&selected](rt::Event&) { ++selected; });
        // This tap falls on the stamp lying on the photo, not on its button in the strip, and must
        // not report a selection.
        tap(star);
        EXPECT_EQ(selected, 0);
    }

    TEST_F(StampListTest, aStampDroppedOnTheRemoveTargetGoesAndElsewhereStays)
    {
        auto& stamps = openStamps();
        auto& star = addStar(stamps);
        // Starts at the stamp's centre: 160 pixels show as 384 units, so the centre is (384 + 192,
        // 444 + 192). Moving by -100 units is about -41.67 pixels, which takes x from 160 to about
        // 118.33.
        drag({ 576, 636 }, { 476, 536 });
        EXPECT_NEAR(star.x(), 160 - 100 / shownScale, 1e-9);
        EXPECT_EQ(stamps.stampInnerContainer().numChildren(), 1);
        auto const* remove = stamps.removeTarget();
        auto over = remove->localToGlobal({ 56, 68 });
        auto& input = stage().input();
        input.pointerDown({ 476, 536 });
        input.pointerMove(over);
        // Frame 1 shows while the stamp is held over the target; leaving it or dropping the stamp
        // there brings back frame 2.
        EXPECT_EQ(remove->currentFrame(), 1);
        input.pointerMove({ 400, 500 });
        EXPECT_EQ(remove->currentFrame(), 2);
        input.pointerMove(over);
        input.pointerUp(over);
        EXPECT_EQ(stamps.stampInnerContainer().numChildren(), 0);
        EXPECT_EQ(remove->currentFrame(), 2);
    }

    TEST_F(StampListTest, twoFingersScaleWithoutDistortingAndTurnAboutTheHeldPoint)
    {
        auto& stamps = openStamps();
        auto& star = addStar(stamps);
        auto& input = stage().input();
        // Both fingers start on the stamp, 80 units apart, and spread to 160, so the scale becomes
        // 160 / 80 = 2. Their midpoint is (560, 580) before and after, and the stamp's held point
        // must lie there too.
        input.touchBegin(1, { 520, 580 });
        input.touchBegin(2, { 600, 580 });
        input.touchMove(1, { 480, 580 });
        input.touchMove(2, { 640, 580 });
        EXPECT_NEAR(star.scaleX(), 2, 1e-9);
        EXPECT_NEAR(star.scaleY(), 2, 1e-9);
        auto held = star.localToGlobal(star.firstPoint);
        EXPECT_NEAR(held.x, 560, 1e-6);
        EXPECT_NEAR(held.y, 580, 1e-6);
        // A quarter turn of both fingers about their midpoint.
        input.touchMove(1, { 560, 500 });
        input.touchMove(2, { 560, 660 });
        // remainder() takes out whole turns, so that 450 or -270 would count as 90 as well.
        EXPECT_NEAR(std::remainder(star.rotation(), 360), 90, 1e-6);
        held = star.localToGlobal(star.firstPoint);
        EXPECT_NEAR(held.x, 560, 1e-6);
        EXPECT_NEAR(held.y, 580, 1e-6);
        input.touchEnd(1, { 560, 500 });
        input.touchEnd(2, { 560, 660 });
        EXPECT_EQ(stamps.onTouchItem(), nullptr);
    }

    TEST_F(StampListTest, onTheDesktopTheWheelScalesAndShiftWheelTurnsAboutThePointer)
    {
        auto& stamps = openStamps();
        auto& star = addStar(stamps);
        auto& input = stage().input();
        rt::Point pointer { 500, 560 };
        // The stamp's own point under the pointer, taken before any change. After the zoom and the
        // turn it must map back to the same place on the stage.
        auto held = star.globalToLocal(pointer);
        input.wheelAsGesture(pointer, 3, rt::WheelGesture::Zoom);
        // Three steps of 1.1 each make 1.331. The two turning steps below make 30 degrees, 15 for
        // each.
        EXPECT_NEAR(star.scaleX(), std::pow(1.1, 3), 1e-9);
        EXPECT_EQ(star.scaleX(), star.scaleY());
        input.wheelAsGesture(pointer, 2, rt::WheelGesture::Rotate);
        EXPECT_NEAR(star.rotation(), 30, 1e-9);
        auto stays = star.localToGlobal(held);
        EXPECT_NEAR(stays.x, pointer.x, 1e-6);
        EXPECT_NEAR(stays.y, pointer.y, 1e-6);
    }

    TEST_F(StampListTest, savedStampsPastAnyEdgeEnlargeThePictureWithWhiteAndNoBand)
    {
        struct Case {
            char const* golden;
            rt::Point to;
            int width, height;
            rt::Point photoOrigin;
        };
        // The first drag moves by (240, 96) units, or (100, 40) pixels, so the stamp spans (260,
        // 160) to (420, 320) and sets the new right and bottom edges. The second moves by -200
        // pixels both ways to (-40, -80), so the picture grows by 40 on the left and 80 at the
        // top, and the photo shifts by as much.
        for (auto const& c : { Case { "editor-stamp-right-bottom", { 816, 732 }, 420, 320, { 0, 0 } },
                 Case { "editor-stamp-left-top", { 96, 156 }, 360, 320, { 40, 80 } } }) {
            auto& stamps = openStamps();
            addStar(stamps);
            drag({ 576, 636 }, c.to);
            // With the tool open, this tap merges the stamps into the picture and closes the tool.
            tapNamed("save_mc");
            EXPECT_FALSE(toolbar().currentEditor()) << c.golden;
            auto saved = PhotoEdit::getImage();
            EXPECT_EQ(saved->width(), c.width) << c.golden;
            EXPECT_EQ(saved->height(), c.height) << c.golden;
            // The photo lies whole where it should, and white fills what nothing covers.
            EXPECT_EQ(saved->pixel32(c.photoOrigin.x, c.photoOrigin.y + 239),
                test::samplePhoto(320, 240)->pixel32(0, 239))
                << c.golden;
            // Nothing covers the bottom-left corner in either case: it lies below the photo and
            // left of the stamp in the first, left of the photo and below the stamp in the second.
            EXPECT_EQ(saved->pixel32(0, c.height - 1), 0xFFFFFFFFu) << c.golden;
            EXPECT_TRUE(matchesGolden(*saved, c.golden));
            // Ends this round's edit before the next case opens the photo anew.
            backKey();
        }
    }

    class StampScreens : public StampListTest, public ::testing::WithParamInterface<test::EditorSize> {
    protected:
        // GetParam() is static in GoogleTest and set before the fixture is built, so it can be
        // passed to the base class here.
        StampScreens()
            : StampListTest(GetParam())
        {
        }
    };

    TEST_P(StampScreens, theToolShowsItsStripAndRemoveTargetOverThePhoto)
    {
        auto& stamps = openStamps();
        addStar(stamps);
        EXPECT_TRUE(matchesGolden(*screen(), "editor-stamps" + GetParam().goldenSuffix));
    }

    // The profile becomes part of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    INSTANTIATE_TEST_SUITE_P(Sizes, StampScreens, ::testing::ValuesIn(test::editorSizes),
        [](auto const& info) { return info.param.profile; });

    TEST_F(StampListTest, stampsCarryNoWatermark)
    {
        auto mark = folder(rt::FileRoot::Application) / "mark.png";
        auto red = rt::BitmapData::create(64, 64, { .transparent = false, .fillColor = 0xFFFF0000 }).value();
        auto bytes = BitmapEffects::createPNG(*red);
        std::ofstream(mark, std::ios::binary)
            .write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        LightImage::addWaterMark(mark);
        settle();
        // Without a loaded mark the comparison below would pass and prove nothing.
        ASSERT_TRUE(LightImage::watermarkBitmapData());
        auto& stamps = openStamps();
        addStar(stamps);
        drag({ 576, 636 }, { 816, 732 });
        tapNamed("save_mc");
        // The drag is that of the right-bottom case without a mark, so the same golden image must
        // match; the opaque red mark would show up as a difference.
        EXPECT_TRUE(matchesGolden(*PhotoEdit::getImage(), "editor-stamp-right-bottom"));
    }

    TEST_F(StampListTest, exitDiscardsTheStamps)
    {
        auto& stamps = openStamps();
        addStar(stamps);
        // With the tool open, exit_mc gives up only the tool's work: the history keeps its one
        // state and the photo its width.
        tapNamed("exit_mc");
        EXPECT_EQ(PhotoEdit::imageHistory().size(), 1u);
        EXPECT_EQ(PhotoEdit::getImage()->width(), 320);
    }

}
}
