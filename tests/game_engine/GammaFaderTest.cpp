/*
 * Drives a gamma fader with hand-fed frame times and counts the gamma ramps that reach a recording
 * device. Setters only choose a target; repeated Update calls move the value there and write the
 * ramps. The loops stop at a clock of 10 so that a fade that never settles fails instead of
 * hanging.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/render/GammaFader.h"

namespace engine3d {
namespace {

namespace dev = platform::device;

using test::RenderCoreFixture;

class GammaFaderTest : public ::testing::Test, public RenderCoreFixture {
protected:
    // Base classes are constructed before members, so core already exists when the fader binds to
    // it.
    GammaFader fader{*core};
    size_t Ramps() const { return recorder->Count("SetGammaRamp"); }
};

TEST_F(GammaFaderTest, BrightnessFadeTakesTwoAndAHalfSeconds) {
    fader.SetBrightness(1.5f);
    float clock = 0;
    size_t steps = 0;
    while (fader.GetMovingFlags() != 0 && clock < 10) {
        fader.Update(0.1f);
        clock += 0.1f;
        ++steps;
        ASSERT_EQ(Ramps(), steps);  // re-applied after every step
    }
    // Brightness moves 0.2 per second, so 1.0 to 1.5 takes 2.5 seconds; the tolerance allows one
    // extra 0.1 step.
    EXPECT_NEAR(clock, 2.5f, 0.1001f);
    EXPECT_EQ(fader.GetBrightness(), 1.5f);
    // The last ramp is the target's: entry 100 = int(sqrt(15000)) * 255.
    EXPECT_EQ(recorder->Ramp().red[100], 122 * 255);
    fader.Update(0.1f);
    fader.Update(0.1f);
    EXPECT_EQ(Ramps(), steps);  // not again until a new target
}

TEST_F(GammaFaderTest, ShortFramesAccumulateIntoOneStep) {
    fader.SetBrightness(2.0f);
    fader.Update(0.010f);
    EXPECT_EQ(Ramps(), 0u);
    fader.Update(0.010f);
    EXPECT_EQ(Ramps(), 1u);
    EXPECT_NEAR(fader.GetBrightness(), 1.0f + 0.020f * 0.2f, 1e-6);
}

TEST_F(GammaFaderTest, OffsetOfSixtyFourTakesOnePointSixSeconds) {
    aliases::GammaControlSetBrightness(fader, 64.0f);  // the facade's 1.0
    float clock = 0;
    while (fader.GetMovingFlags() != 0 && clock < 10) {
        fader.Update(0.05f);
        clock += 0.05f;
    }
    // 64 in 1.6 seconds is 40 per second.
    EXPECT_NEAR(clock, 1.6f, 0.0501f);
    EXPECT_EQ(fader.GetOffset(), 64.0f);
}

TEST_F(GammaFaderTest, NothingMovingNeverTouchesTheRamp) {
    fader.SetBrightness(1.0f);       // equal to the current value
    fader.SetColour(255, 255, 255);  // likewise
    for (int i = 0; i < 10; ++i) {
        fader.Update(0.1f);
    }
    EXPECT_EQ(Ramps(), 0u);
    // Only green differs from the current 255, so its flag stands alone.
    fader.SetColour(255, 200, 255);
    EXPECT_EQ(fader.GetMovingFlags(), GammaFader::kGreen);
}

}  // namespace
}  // namespace engine3d
