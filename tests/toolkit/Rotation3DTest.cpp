/*
 * Checks the rotating clip that shows several copies of a registered symbol, each turned a little
 * behind the first. place() creates it through the class registry, configures it and puts it on
 * the stage; the tests then advance the virtual clock one step per millisecond and compare angles,
 * fading and the pause at the peak.
 */
#include "src/toolkit/Rotation3D.h"
#include "src/toolkit/support/ToolkitRegistrations.h"

#include "platform/core/ClassRegistry.h"
#include "platform/display/Sprite.h"

#include "tests/support/AppContextFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace app::test {
namespace {

    class WaveSymbol : public rt::Sprite {
    public:
        // Drawn around its origin, so that it turns about its middle.
        WaveSymbol()
        {
            graphics().beginFill(0x3366CC, 1);
            graphics().drawRect(-20, -20, 40, 40);
        }
    };

    // The swing at a phase, as the clip computes it, modulo whole turns.
    void expectTurn(double actual, double expected)
    {
        // remainder() brings the difference into -180 to 180, so angles that differ by whole turns
        // count as equal.
        EXPECT_NEAR(std::remainder(actual - expected, 360.0), 0, 1e-6) << actual << " vs " << expected;
    }

    class Rotation3DTest : public AppContextFixture {
    protected:
        Rotation3DTest()
        {
            auto& registry = rt::ClassRegistry::shared();
            addToolkitClasses(registry);
            // The registry outlives each test, so the symbol is added only the first time.
            if (!registry.has("tests.toolkit.WaveSymbol"))
                registry.add<WaveSymbol>("tests.toolkit.WaveSymbol");
        }

        // Placed through the registry, as the artwork places it, with 1000 steps a second.
        std::shared_ptr<Rotation3D> place(std::string inversion = "Right")
        {
            // The properties are set before addChild(), so the clip already has them when it
            // arrives on the stage.
            auto clip = rt::ClassRegistry::shared().createAs<Rotation3D>("Rotation3D");
            clip->className = "tests.toolkit.WaveSymbol";
            clip->depth = 2;
            clip->traceObject = 10;
            clip->continuous = 1;
            clip->delay = 1;
            clip->setTime(1000);
            clip->waveInversionStatus = std::move(inversion);
            stage().addChild(clip);
            m_loop.advanceTicks(1);
            // Half a step off the step instants, so that each millisecond is one step.
            m_loop.advance(0.5);
            return clip;
        }
    };

}

TEST_F(Rotation3DTest, copiesTrailTheFirstAndFadeBehindIt)
{
    auto clip = place();
    // A depth of 2 gives copies 0, 1 and 2.
    ASSERT_EQ(clip->copies().size(), 3u);
    EXPECT_EQ(clip->depthProjection()->fieldOfView, 55);
    EXPECT_EQ(clip->time(), 1);
    m_loop.advance(1);
    double radians = 272 * std::numbers::pi / 180;
    double ly = 360 * std::sin(radians);
    double c = std::cos(radians);
    // The first step uses phase 272: 360 * sin(272°) is about -359.78 and the cosine about 0.035.
    // With traceObject 10, each further copy is about 0.35 degrees away from the one before.
    expectTurn(clip->copies()[0]->rotationY(), ly);
    expectTurn(clip->copies()[1]->rotationY(), ly - c * 10);
    expectTurn(clip->copies()[2]->rotationY(), ly - c * 2 * 10);
    EXPECT_DOUBLE_EQ(clip->copies()[1]->alpha(), 1);
    EXPECT_DOUBLE_EQ(clip->copies()[2]->alpha(), 0.5);
    EXPECT_EQ(clip->copies()[0]->rotationX(), 0);
}

TEST_F(Rotation3DTest, aSwingOf179StepsPausesAtItsPeakAndStartsAfresh)
{
    auto clip = place();
    m_loop.advance(178);
    EXPECT_FALSE(clip->isPausing());
    m_loop.advance(1);
    EXPECT_TRUE(clip->isPausing());
    EXPECT_EQ(clip->phase(), 272);
    double peak = clip->copies()[1]->rotationY();
    // A delay of 1 holds the pose for 1000 ms. At 999 ms it still pauses, the next millisecond
    // ends the pause, and the one after that makes the first new step from 272 to 273.
    m_loop.advance(999);
    EXPECT_EQ(clip->copies()[1]->rotationY(), peak) << "the pose of the peak stays";
    m_loop.advance(1);
    EXPECT_FALSE(clip->isPausing());
    m_loop.advance(1);
    EXPECT_EQ(clip->phase(), 273);
}

TEST_F(Rotation3DTest, anUnknownDirectionNeverMovesAndLeavingStopsTheTimer)
{
    auto still = place("Up");
    m_loop.advance(50);
    ASSERT_EQ(still->copies().size(), 3u);
    for (auto const& copy : still->copies())
        EXPECT_EQ(copy->rotationY(), 0);
    // The timer runs even though no copy turns, so removal from the stage has a running timer to
    // stop.
    EXPECT_TRUE(still->isRunning());
    stage().removeChild(*still);
    EXPECT_FALSE(still->isRunning());
}

TEST_F(Rotation3DTest, aNameTheRegistryDoesNotKnowMakesNoCopies)
{
    auto clip = rt::ClassRegistry::shared().createAs<Rotation3D>("Rotation3D");
    clip->className = "flash.utils.getDefinitionByName";
    stage().addChild(clip);
    m_loop.advanceTicks(2);
    EXPECT_TRUE(clip->copies().empty());
}

}
