#include "src/viewer/photoEditor/EditorCropper.h"
#include "src/viewer/photoEditor/EditorPencil.h"

#include "tests/support/GoldenImage.h"
#include "tests/viewer/photoEditor/EditorFixture.h"

namespace app {
namespace {

    class EditorGoldenTest : public test::EditorFixture {
    protected:
        void drag(rt::Point from, rt::Point to, int steps = 10)
        {
            auto& input = stage().input();
            input.pointerDown(from);
            m_loop.advanceTicks(1);
            for (int step = 1; step <= steps; ++step) {
                input.pointerMove(rt::Point::interpolate(to, from, double(step) / steps));
                m_loop.advanceTicks(1);
            }
            input.pointerUp(to);
            m_loop.advanceTicks(1);
        }
    };

    TEST_F(EditorGoldenTest, theEditorShowsThePhotoAboveItsToolbar)
    {
        edit(test::samplePhoto());
        EXPECT_TRUE(matchesGolden(*screen(), "editor-open"));
    }

    TEST_F(EditorGoldenTest, thePencilToolShowsItsStripsAndAStroke)
    {
        edit(test::samplePhoto());
        tapNamed("pen_tools_mc");
        drag({ 100, 300 }, { 600, 500 });
        EXPECT_TRUE(matchesGolden(*screen(), "editor-pencil"));
    }

    TEST_F(EditorGoldenTest, theCropFrameDarkensAroundIt)
    {
        edit(test::samplePhoto());
        tapNamed("crop_mc");
        drag({ 10, 170 }, { 200, 300 });
        EXPECT_TRUE(matchesGolden(*screen(), "editor-crop"));
    }

}
}
