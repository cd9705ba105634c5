/*
 * Checks timed alpha changes and second passes on a model instance, and what cancelling them
 * leaves behind. The tests set a frame time on the render core and render the sequence, which is
 * the moment a running effect moves on. Results are read back from the sequence's alpha and from
 * the flags and packed colour of its custom material. At speed 1 alpha moves by 256 units a
 * second, the rate behind the expected numbers.
 */
#include "game_engine/surfaceeffects/SurfaceEffects.h"

#include <gtest/gtest.h>

#include "game_engine/animation/MeshSequence.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/render/RenderCore.h"

namespace engine3d {
namespace {

class SurfaceEffectsTest : public ::testing::Test {
protected:
    // One draw after the clock moved on.
    void Draw(float seconds) {
        // The value is a step that adds to the time already passed, and it has to be set before
        // Render to count for this draw.
        core.SetFrameTime(seconds);
        sequence.Render();
    }
    uint32_t Flags() { return sequence.GetCustomMaterial(true)->flags; }
    uint32_t Colour() { return sequence.GetCustomMaterial(true)->GetColor()->textureFactor; }

    RenderCore core;
    MeshSequence sequence{"tank"};
    int token = 0;
    // The address of a plain int serves as the pass material. The tests only compare the pointer;
    // no Material lives there, so it must not be dereferenced.
    Material* passMaterial = reinterpret_cast<Material*>(&token);
};

TEST_F(SurfaceEffectsTest, AnAlphaChangeToZeroAtAQuarterSpeedArrivesAt255Over64Seconds) {
    EXPECT_EQ(sequence.StartAlphaChange(0, 0.25f, 0, 0, false), 255);
    // A quarter of 256 units a second is 64, so a step of 1/64 second takes off exactly 1. The
    // step has an exact binary value, so no rounding builds up, and after 254 steps alpha is 1
    // with the change still running.
    for (int k = 1; k < 255; ++k) {
        Draw(1.0f / 64.0f);
        ASSERT_EQ(sequence.GetAlpha(), 255 - k) << k;
    }
    EXPECT_TRUE(sequence.GetSurfaceEffects().IsRunning(SurfaceEffects::kAlphaChange));
    Draw(1.0f / 64.0f);  // t = 255 / 64
    EXPECT_EQ(sequence.GetAlpha(), 0);
    EXPECT_FALSE(sequence.GetSurfaceEffects().IsRunning(SurfaceEffects::kAlphaChange));
    // Only the top byte, the alpha, has gone to 0; the colour below it stays white.
    EXPECT_EQ(Colour(), 0x00FFFFFFu);
    EXPECT_EQ(Flags() & 0x44004u, 0x44004u);
}

TEST_F(SurfaceEffectsTest, ReachingFullAlphaClearsTheOverrides) {
    sequence.SetAlpha(10, 7, 9, false);
    EXPECT_EQ(Flags() & SurfaceEffects::kAlphaFlags, SurfaceEffects::kAlphaFlags);
    EXPECT_EQ(sequence.GetCustomMaterial(true)->GetColor()->sourceBlend, 7);
    EXPECT_EQ(sequence.GetCustomMaterial(true)->GetColor()->destBlend, 9);
    sequence.StartAlphaChange(255, 1.0f, 0, 0, false);
    // From 10 to 255 takes 245 / 256 of a second, so this draw goes far past the end and alpha has
    // to stop at 255.
    Draw(2.0f);
    EXPECT_EQ(sequence.GetAlpha(), 255);
    EXPECT_EQ(Flags() & SurfaceEffects::kAlphaFlags, 0u);
}

TEST_F(SurfaceEffectsTest, AskingForTheRunningTargetDoesNotRestartIt) {
    sequence.StartAlphaChange(0, 1.0f, 0, 0, false);
    Draw(0.5f);
    const int32_t midway = sequence.GetAlpha();
    // Half a second takes off 128, which leaves 127.
    EXPECT_EQ(midway, 255 - 128);
    const float started = sequence.GetSurfaceEffects().GetAlphaChange().startTime;
    EXPECT_EQ(sequence.StartAlphaChange(0, 1.0f, 0, 0, false), midway);
    EXPECT_EQ(sequence.GetSurfaceEffects().GetAlphaChange().startTime, started);
    // Another target restarts from where the alpha is.
    sequence.StartAlphaChange(200, 1.0f, 0, 0, false);
    EXPECT_EQ(sequence.GetSurfaceEffects().GetAlphaChange().start, midway);
    // With nothing running, the alpha already shown starts nothing.
    Draw(5.0f);
    sequence.StartAlphaChange(200, 1.0f, 0, 0, false);
    EXPECT_FALSE(sequence.GetSurfaceEffects().IsRunning(SurfaceEffects::kAlphaChange));
}

TEST_F(SurfaceEffectsTest, ASecondPassRisesHoldsFallsAndGoes) {
    sequence.StartSecondPass(passMaterial, 0x80FF2010, 1.0f, 2.0f, 1.0f, false);
    struct Point {
        float step;
        uint32_t alpha;
    };
    // The steps add up to t = 0.5, 1, 2.5, 3.5 and 3.75. The pass rises for 1 second to its peak
    // of 0x80 = 128, holds until t = 3 and falls until t = 4, so half a second into the fall gives
    // 64 and three quarters give 32.
    const Point points[] = {{0.5f, 64}, {0.5f, 128}, {1.5f, 128}, {1.0f, 64}, {0.25f, 32}};
    for (const Point& p : points) {
        Draw(p.step);
        EXPECT_EQ(Colour() >> 24, p.alpha);
        EXPECT_EQ(Colour() & 0xFFFFFFu, 0xFF2010u);
        EXPECT_EQ(sequence.GetCustomMaterial(true)->GetColor()->secondPass, passMaterial);
        EXPECT_NE(sequence.GetCustomMaterial(true)->uvFlags & CustomMaterial::kSecondPass, 0u);
    }
    Draw(0.25f);  // t = 4
    EXPECT_FALSE(sequence.GetSurfaceEffects().IsRunning(SurfaceEffects::kSecondPass));
    EXPECT_EQ(sequence.GetCustomMaterial(true)->uvFlags & CustomMaterial::kSecondPass, 0u);
    EXPECT_EQ(sequence.GetCustomMaterial(true)->GetColor()->secondPass, nullptr);
    EXPECT_FALSE(sequence.GetSurfaceEffects().Update());
}

TEST_F(SurfaceEffectsTest, ZeroFadesStartAtThePeakAndEndAtTheHold) {
    sequence.StartSecondPass(passMaterial, 0xC0000000, 0.0f, 1.0f, 0.0f, false);
    // A step of zero is still a draw, at t = 0. There is no rise to take a fraction of, so the
    // full 0xC0 must show at once.
    Draw(0.0f);
    EXPECT_EQ(Colour() >> 24, 0xC0u);
    Draw(1.0f);
    EXPECT_FALSE(sequence.GetSurfaceEffects().IsRunning(SurfaceEffects::kSecondPass));
}

TEST_F(SurfaceEffectsTest, ForcedCancelOnAnIdleBlockResetsAlphaAndRemovesThePass) {
    // Both values are set directly and start no effect, so the block is idle and only the force,
    // the last argument of Cancel, undoes them.
    sequence.SetAlpha(100, 0, 0, false);
    sequence.SetSecondPass(passMaterial, false);
    sequence.GetSurfaceEffects().Cancel(sequence, false, true);
    EXPECT_EQ(sequence.GetAlpha(), 255);
    EXPECT_EQ(Flags() & SurfaceEffects::kAlphaFlags, 0u);
    EXPECT_EQ(sequence.GetCustomMaterial(true)->uvFlags & CustomMaterial::kSecondPass, 0u);
    // Without force an idle block keeps what it has.
    sequence.SetAlpha(100, 0, 0, false);
    sequence.CancelSurfaceEffects(false);
    EXPECT_EQ(sequence.GetAlpha(), 100);
}

TEST_F(SurfaceEffectsTest, RecursingChangesReachTheChildrenAndAttachingCancels) {
    // gun is a local and dies before the fixture's sequence, so it must be detached before the
    // test ends.
    MeshSequence gun("gun");
    sequence.AttachChild(&gun);
    EXPECT_EQ(gun.GetParent(), &sequence);
    // The last argument passes the change on to the children. At speed 100 the way to 0 takes
    // about a hundredth of a second, well inside the draw below.
    sequence.StartAlphaChange(0, 100.0f, 0, 0, true);
    Draw(1.0f);
    EXPECT_EQ(gun.GetAlpha(), 0);
    gun.SetSecondPass(passMaterial, false);
    sequence.DetachChild(&gun);  // cancels with force
    EXPECT_EQ(gun.GetAlpha(), 255);
    EXPECT_EQ(gun.GetCustomMaterial(true)->uvFlags & CustomMaterial::kSecondPass, 0u);
}

}  // namespace
}  // namespace engine3d
