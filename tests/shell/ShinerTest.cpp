/*
 * Drives the circle of light that a Shiner layer draws over a control and checks its growth, its
 * clipping and the moments at which it ends. The fixture puts one layer and one control on the
 * stage. The first two tests hand controls straight to the layer and step the loop tick by tick.
 * The last test goes through App instead, where an event sent from a child of the shell has to
 * reach the shell's own layer.
 */
#include "tests/shell/ShellFixture.h"

#include "src/shell/appManager/App.h"
#include "src/shell/appManager/Shiner.h"

namespace app::test {

class ShinerTest : public ShellFixture {
protected:
    ShinerTest()
    {
        stage().addChild(m_layer);
        stage().addChild(m_control);
    }
    std::shared_ptr<rt::Sprite> control(double width, double height)
    {
        m_control->graphics().beginFill(0x224466);
        m_control->graphics().drawRect(0, 0, width, height);
        // The offset from the origin makes the control's own bounds differ from its bounds on the
        // stage, so the mask check can tell the two apart.
        m_control->setPosition({ 50, 80 });
        return m_control;
    }

    std::shared_ptr<Shiner> m_layer = std::make_shared<Shiner>();
    std::shared_ptr<rt::MovieClip> m_control = std::make_shared<rt::MovieClip>();
};

TEST_F(ShinerTest, circleGrowsAndFadesInsideTheControl)
{
    // The pointer has to be in place before the add, because the circle is centred on it: at
    // radius 15 its bounds start at 55, 75.
    stage().input().pointerMove({ 70, 90 });
    m_layer->add(control(100, 40));
    ASSERT_EQ(m_layer->shineList().size(), 1u);
    auto shine = m_layer->shineList().front();
    EXPECT_DOUBLE_EQ(shine->radius(), 10) << "set-up runs one update: 5 and a step of 100 / 20";
    m_loop.advanceTicks(1);
    EXPECT_DOUBLE_EQ(shine->radius(), 15);
    auto const& drawing = shine->drawing();
    ASSERT_NE(drawing.mask(), nullptr);
    EXPECT_EQ(drawing.mask()->bounds(&stage()), rt::Rectangle(50, 80, 100, 40)) << "clipped to the control";
    EXPECT_EQ(drawing.graphics().bounds(), rt::Rectangle(70 - 15, 90 - 15, 30, 30));
    // One tick has already run above. The cap of 40 ends the loop if the shine should not fade.
    int ticks = 1;
    while (!m_layer->shineList().empty() && ticks < 40) {
        m_loop.advanceTicks(1);
        ++ticks;
    }
    EXPECT_GE(ticks, 19);
    EXPECT_LE(ticks, 21) << "fades out in about twenty ticks";
    EXPECT_EQ(m_layer->numChildren(), 0);
}

TEST_F(ShinerTest, shinesOnLargeOrRemovedControlsEndAtOnce)
{
    m_layer->add(control(600, 600));
    EXPECT_TRUE(m_layer->shineList().empty()) << "a whole page gives no shine";

    auto small = std::make_shared<rt::Sprite>();
    small->graphics().drawRect(0, 0, 50, 50);
    stage().addChild(small);
    m_layer->add(small);
    ASSERT_EQ(m_layer->shineList().size(), 1u);
    // No tick runs between the removal and the check, so leaving the display must itself end the
    // shine.
    stage().removeChild(*small);
    EXPECT_TRUE(m_layer->shineList().empty()) << "the control left the display";

    m_layer->add(std::make_shared<rt::Sprite>());
    EXPECT_TRUE(m_layer->shineList().empty()) << "a control off the display";
}

TEST_F(ShinerTest, theShellShinesOnTheClipThatAskedForAPage)
{
    setUpContents();
    auto shell = std::make_shared<App>(AppSwitches { .activateShineEffect = 1 });
    stage().addChild(shell);
    ASSERT_NE(shell->shineAreaMC(), nullptr);
    EXPECT_EQ(shell->shineAreaMC()->parent(), &stage());
    EXPECT_FALSE(shell->shineAreaMC()->mouseEnabled());
    auto button = std::make_shared<rt::MovieClip>();
    button->graphics().drawRect(0, 0, 80, 30);
    shell->addChild(button);
    LinkData link;
    link.id = "page_1";
    button->dispatchEvent(AppEventContent(link));
    EXPECT_EQ(shell->shineAreaMC()->shineList().size(), 1u);
    auto plain = std::make_shared<rt::Sprite>();
    plain->graphics().drawRect(0, 0, 80, 30);
    shell->addChild(plain);
    // A new id makes this a request for another page, so the count of 1 is still the button's
    // shine.
    link.id = "page_2";
    plain->dispatchEvent(AppEventContent(link));
    EXPECT_EQ(shell->shineAreaMC()->shineList().size(), 1u) << "only clips shine";
    stage().removeChild(*shell);
}

}
