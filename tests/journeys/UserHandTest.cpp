/*
 * Builds a small step on a headless backend and checks which objects a press at a point reaches
 * and where the hand chooses to aim. The fixture stacks its drawings so that some points lie on
 * several objects at once. One test asks about fixed points; the other lets the hand pick a point
 * and then puts that point back through the same reach question.
 */
#include "tests/support/UserHand.h"

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

namespace app::test {
namespace {

    // The rectangle is drawn at its own x and y while the object itself is not moved, so box
    // coordinates serve directly as stage coordinates in the tests.
    std::shared_ptr<rt::Shape> drawing(rt::Rectangle box)
    {
        auto shape = std::make_shared<rt::Shape>();
        shape->graphics().beginFill(0x336699, 1);
        shape->graphics().drawRect(box.x, box.y, box.width, box.height);
        shape->graphics().endFill();
        return shape;
    }
    std::shared_ptr<rt::Sprite> clip(rt::Rectangle box)
    {
        auto sprite = std::make_shared<rt::Sprite>();
        sprite->graphics().beginFill(0x996633, 1);
        sprite->graphics().drawRect(box.x, box.y, box.width, box.height);
        sprite->graphics().endFill();
        return sprite;
    }

    // A step holding a field whose right half lies under a plain drawing of the step (a cover),
    // a hint drawn by the step itself, and a button with a drawn label.
    class UserHandTest : public ::testing::Test {
    protected:
        UserHandTest()
        {
            auto backend = rt::HeadlessBackend::create({ .appFolder = ZORV_SOURCE_ROOT });
            EXPECT_TRUE(backend) << (backend ? "" : backend.error());
            m_backend = std::move(backend).value();
            m_hand.emplace(*m_backend);
            // Later children lie above earlier ones, so the cover has to be added after the field
            // to hide its part from x 100 to 200.
            step->addChild(field);
            step->addChild(cover);
            step->addChild(hint);
            button->addChild(label);
            step->addChild(button);
            m_backend->stage().addChild(step);
        }

        std::unique_ptr<rt::HeadlessBackend> m_backend;
        std::optional<UserHand> m_hand;
        std::shared_ptr<rt::Sprite> step = std::make_shared<rt::Sprite>();
        std::shared_ptr<rt::Sprite> field = clip({ 0, 100, 200, 50 });
        std::shared_ptr<rt::Shape> cover = drawing({ 100, 90, 120, 70 });
        std::shared_ptr<rt::Shape> hint = drawing({ 0, 200, 100, 30 });
        std::shared_ptr<rt::Sprite> button = clip({ 300, 100, 100, 50 });
        std::shared_ptr<rt::Shape> label = drawing({ 320, 115, 60, 20 });
    };

    TEST_F(UserHandTest, aPressReachesOnlyWhatIsDrawnOnTopOrTakesThePress)
    {
        struct Case {
            char const* what;
            rt::DisplayObject const* object;
            rt::Point point;
            bool reached;
        };
        // At 350,125 both the label and the button that holds it count as reached, whereas at
        // 150,125 the field loses to its sibling, the cover.
        Case const cases[] = {
            { "the field where it shows", field.get(), { 50, 125 }, true },
            { "the field under the cover", field.get(), { 150, 125 }, false },
            { "the field beside its drawing", field.get(), { 50, 300 }, false },
            { "a drawing of the step", hint.get(), { 50, 215 }, true },
            { "the cover itself", cover.get(), { 150, 125 }, true },
            { "a label inside a button", label.get(), { 350, 125 }, true },
            { "the button on its label", button.get(), { 350, 125 }, true },
            { "the button beside its label", button.get(), { 305, 105 }, true },
            { "a label beside its drawing", label.get(), { 305, 105 }, false },
        };
        for (auto const& c : cases)
            EXPECT_EQ(m_hand->reaches(c.point, *c.object), c.reached) << c.what;
    }

    TEST_F(UserHandTest, aimsAtTheUncoveredPartAndAtNothingWhenAllIsCovered)
    {
        auto point = m_hand->aimAt(*field);
        ASSERT_TRUE(point);
        EXPECT_LT(point->x, 100);
        // The aim comes back in screen coordinates while reaches takes stage coordinates, hence
        // the conversion.
        EXPECT_TRUE(m_hand->reaches(m_backend->stage().screenToStage(*point), *field));

        // This drawing spans x -10 to 110 and the cover 100 to 220, so together they hide the
        // field from 0 to 200. The label lies outside both and can still be aimed at.
        step->addChild(drawing({ -10, 90, 120, 70 }));
        EXPECT_FALSE(m_hand->aimAt(*field));
        EXPECT_TRUE(m_hand->aimAt(*label));
    }

}
}
