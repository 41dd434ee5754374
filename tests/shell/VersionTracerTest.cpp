/*
 * Checks that VersionTracer finds a text field nested inside its children and writes the app's
 * version into it, and that it copes with having none.
 */
#include "src/shell/appManager/VersionTracer.h"

#include "tests/support/AppContextFixture.h"

namespace app::test {

using VersionTracerTest = AppContextFixture;

TEST_F(VersionTracerTest, firstFieldAnywhereInsideShowsTheVersion)
{
    auto inner = std::make_shared<rt::Timeline>();
    int field = inner->addInstance(
        { .name = "v_txt", .depth = 0, .create = [] { return std::make_shared<rt::TextField>(); } });
    inner->place(1, { .instance = field });
    auto outer = std::make_shared<rt::Timeline>();
    // The field sits two levels down, tracer to box to field, so a search of the direct children
    // alone would miss it.
    int box = outer->addInstance({ .name = "box", .depth = 0, .create = [inner] {
                                      return rt::Sprite::withTimeline(
                                          inner, [] { return std::make_shared<rt::MovieClip>(); });
                                  } });
    outer->place(1, { .instance = box });
    // The factory supplies the object that the timeline fills, so the tracer gets its children the
    // way a drawn clip would.
    auto tracer = rt::Sprite::withTimeline(outer, [] { return std::make_shared<VersionTracer>(); });
    ASSERT_NE(tracer->tf(), nullptr);
    EXPECT_EQ(tracer->tf()->text(), "6.3.0");

    EXPECT_EQ(std::make_shared<VersionTracer>()->tf(), nullptr) << "without a field nothing happens";
}

}
