/*
 * Compares drawings of the editor with stored images, once for each entry of editorSizes. The
 * tests open the sample photo, in two cases pick a tool and drag with it, and draw the result with
 * screen(), which first runs 30 ticks. Drag points are given on the 768 by 1024 page and mapped to
 * the size's page by onPage.
 */
#include "src/viewer/photoEditor/EditorCropper.h"
#include "src/viewer/photoEditor/EditorPencil.h"

#include "tests/support/GoldenImage.h"
#include "tests/viewer/photoEditor/EditorFixture.h"

namespace app {
namespace {

    class EditorGoldenTest : public test::EditorFixture,
                             public ::testing::WithParamInterface<test::EditorSize> {
    protected:
        EditorGoldenTest()
            : EditorFixture(GetParam())
        {
        }
        // On the desktop "editor-open" stays as it is; on the phone it becomes
        // "editor-open-android".
        std::string golden(std::string const& name) const { return name + GetParam().goldenSuffix; }
        void drag(rt::Point from, rt::Point to, int steps = 10)
        {
            auto& input = stage().input();
            input.pointerDown(from);
            m_loop.advanceTicks(1);
            for (int step = 1; step <= steps; ++step) {
                // The result nears the first argument as the fraction grows, so step 1 of 10 is a
                // tenth of the way and the last step lands on the end point.
                input.pointerMove(rt::Point::interpolate(to, from, double(step) / steps));
                m_loop.advanceTicks(1);
            }
            input.pointerUp(to);
            m_loop.advanceTicks(1);
        }
    };

    TEST_P(EditorGoldenTest, theEditorShowsThePhotoAboveItsToolbar)
    {
        edit(test::samplePhoto());
        EXPECT_TRUE(matchesGolden(*screen(), golden("editor-open")));
    }

    TEST_P(EditorGoldenTest, thePencilToolShowsItsStripsAndAStroke)
    {
        edit(test::samplePhoto());
        tapNamed("pen_tools_mc");
        drag(onPage(100, 300), onPage(600, 500));
        EXPECT_TRUE(matchesGolden(*screen(), golden("editor-pencil")));
    }

    TEST_P(EditorGoldenTest, theCropFrameDarkensAroundIt)
    {
        edit(test::samplePhoto());
        tapNamed("crop_mc");
        drag(onPage(10, 170), onPage(200, 300));
        EXPECT_TRUE(matchesGolden(*screen(), golden("editor-crop")));
    }

    INSTANTIATE_TEST_SUITE_P(Sizes, EditorGoldenTest, ::testing::ValuesIn(test::editorSizes),
        [](auto const& info) { return info.param.profile; });

}
}
