/*
 * Checks the render core's camera, projection, viewport and scene handling against a recording
 * device. Results are read in three places: the core's getters, the calls the device logged, and
 * the gRender globals that the core publishes. Later tests release the device in the middle of a
 * scene and resume it. There the mesh list's flush count and a counting pass show which work ran.
 */
#include <gtest/gtest.h>

#include <bit>

#include "RenderTestSupport.h"
#include "core/math/ApproxSqrt.h"
#include "game_engine/Engine3dAliases.h"

namespace engine3d {
namespace {

namespace dev = platform::device;

using test::RenderCoreFixture;

class RenderCoreCameraTest : public ::testing::Test, public RenderCoreFixture {};

TEST_F(RenderCoreCameraTest, ViewportIsClampedRecordedAndPublished) {
    // The rectangle is clamped to the 1024x768 screen with inclusive edges, so 0 to 1023 reaches
    // the device as a width of 1024.
    EXPECT_EQ(core->SetViewport(-5, -5, 5000, 5000), dev::result::kOk);
    int l, t, r, b;
    core->GetViewport(l, t, r, b);
    EXPECT_EQ((std::array{l, t, r, b}), (std::array{0, 0, 1023, 767}));
    const auto calls = recorder->CallsOf("SetViewport");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<double>{0, 0, 1024, 768, 0, 1}));
    // The global stores the edges in another order than GetViewport: the limit from the height,
    // 768, comes second and the one from the width, 1024, last. The low edges lie half a pixel
    // outside.
    EXPECT_EQ(gRenderClipRect[0], -0.5f);
    EXPECT_EQ(gRenderClipRect[1], 768.0f);
    EXPECT_EQ(gRenderClipRect[2], -0.5f);
    EXPECT_EQ(gRenderClipRect[3], 1024.0f);
}

TEST_F(RenderCoreCameraTest, WorldToScreenNearTheEyeIsRejected) {
    ScreenPoint out;
    // A marker value that shows whether a rejected point writes to the output.
    out.x = 42;
    bool onScreen = true;
    // A point 0.1 ahead is too near: the result is the negated distance and the output stays as it
    // was.
    EXPECT_EQ(core->WorldToScreen({0, 0, 0.1f}, out, onScreen), -0.1f);
    EXPECT_FALSE(onScreen);
    EXPECT_EQ(out.x, 42);  // untouched

    // A point straight ahead lands in the middle of the 1024x768 screen, at 512, 384.
    EXPECT_GT(core->WorldToScreen({0, 0, 10}, out, onScreen), 0.0f);
    EXPECT_TRUE(onScreen);
    EXPECT_FLOAT_EQ(out.x, 512);
    EXPECT_FLOAT_EQ(out.y, 384);
    EXPECT_EQ(out.colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(out.depth, 10);

    bool inFront = true;
    // The unclipped form fills the output even for a point behind the eye. Depth is then 10, not
    // -10, so inFront is the one sign of which side it is on.
    core->WorldToScreenUnclipped({0, 0, -10}, out, inFront);
    EXPECT_FALSE(inFront);
    EXPECT_FLOAT_EQ(out.depth, 10);
}

TEST_F(RenderCoreCameraTest, ViewChangeCountBumpsOnlyBeyondOneUnit) {
    struct Case {
        float move;
        uint32_t bumps;
    };
    // The limit is exclusive: a move of exactly 1.0 does not count, while 1.01 does.
    for (const Case c : {Case{1.0f, 0}, Case{1.01f, 1}, Case{0.5f, 0}, Case{3.0f, 1}}) {
        SCOPED_TRACE(c.move);
        // Going back to the origin may itself count as a move, so the counter is read after both
        // calls.
        core->SetCamera(0, 0, 0, 0, 0, 1, 0, 1, 0);
        core->SetCamera(0, 0, 0, 0, 0, 1, 0, 1, 0);  // settle the last bumped eye at 0
        const uint32_t before = gRenderViewChangeCount;
        // Eye and target move together, which keeps the view direction and changes the position
        // alone.
        core->SetCamera(c.move, 0, 0, c.move, 0, 1, 0, 1, 0);
        EXPECT_EQ(gRenderViewChangeCount - before, c.bumps);
        core->SetCamera(0, 0, 0, 0, 0, 1, 0, 1, 0);
        if (gRenderViewChangeCount - before == 0) {
            continue;
        }
    }
}

TEST_F(RenderCoreCameraTest, SameWorldPointerSendsOnceUnlessForced) {
    // World translations are sent relative to the eye: 11, 22, 33 seen from 10, 20, 30 gives the
    // 1, 2, 3 checked below.
    core->SetCamera(10, 20, 30, 10, 20, 31, 0, 1, 0);
    recorder->ClearLog();
    Matrix world;
    world.SetIdentity();
    world.SetTranslation({11, 22, 33});
    core->SetWorldTransform(&world);
    // The same pointer again sends nothing. A caller that changes the matrix in place should
    // therefore pass the force flag, as the last call does.
    core->SetWorldTransform(&world);
    auto calls = recorder->CallsOf("SetTransform");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0], 256);
    EXPECT_EQ(calls[0].matrix.m[3][0], 1.0f);
    EXPECT_EQ(calls[0].matrix.m[3][1], 2.0f);
    EXPECT_EQ(calls[0].matrix.m[3][2], 3.0f);
    core->SetWorldTransform(&world, true);
    EXPECT_EQ(recorder->CallsOf("SetTransform").size(), 2u);
}

TEST(ApproxSqrtTest, RefinedLengthIsExactAtBucketStarts) {
    struct Case {
        float squared, root;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{2.0f, 1.4142135f}, Case{2.25f, 1.5f},
                         Case{4.0f, 2.0f}, Case{1.5625f, 1.25f}}) {
        SCOPED_TRACE(c.squared);
        EXPECT_EQ(RefinedSqrt(c.squared), c.root);
    }
    EXPECT_EQ(RefinedSqrtTable(0), 0x1fb504f3u);
    EXPECT_EQ(RefinedSqrtTable(2), 0x1fb80000u);
    EXPECT_EQ(RefinedSqrtTable(16), 0x1fc00000u);
    EXPECT_EQ(RefinedSqrtTable(25), 0x1fbc0000u);
    // The root of zero comes out above zero, so a caller cannot test the result for exactly zero.
    EXPECT_GT(RefinedSqrt(0.0f), 0.0f);
    EXPECT_EQ(ApproxSqrt(1.0f), 1.0f);
    EXPECT_EQ(ApproxSqrt(16.0f), 4.0f);
}

TEST_F(RenderCoreCameraTest, ViewFacingAtTheEyeIsZero) {
    core->SetCamera(5, 5, 5, 5, 5, 6, 0, 1, 0);
    // A point at the eye has no direction to it; the answer is a plain 0 rather than the result of
    // dividing by a zero length.
    EXPECT_EQ(core->GetViewFacing({5, 5, 5}, {0, 0, 1}), 0.0f);
    // The point lies straight ahead and its normal points back at the eye, which gives the full
    // value of 1.
    EXPECT_FLOAT_EQ(core->GetViewFacing({5, 5, 9}, {0, 0, -1}), 1.0f);
}

// SetProjection moves the scale one step per call, by 0.005. After 300 steps it would reach 2.5,
// so ending near 2.0 shows the cap.
TEST_F(RenderCoreCameraTest, AdaptiveLodFollowsTheFrameRate) {
    struct Case {
        float target, rate;
        int calls;
        float expected;
    };
    const Case cases[] = {
        {30, 10, 1, 1.005f},  // F < T - 10: one step up
        {30, 20, 50, 1.0f},   // F = T - 10: nothing
        {30, 10, 300, 2.0f},  // climbs to 2.0 and stops (one step may pass it)
        {15, 10, 50, 1.0f},   // target of 15: always 1.0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << "/" << c.rate << "/" << c.calls);
        // The core is shared by the cases, so a target of 0 first brings the scale back to 1.0.
        options.lodTarget = 0;
        core->SetProjection(1.5f, 0.75f, 1, 1000);  // back to 1.0
        options.lodTarget = c.target;
        meshList.frameRate = c.rate;
        for (int i = 0; i < c.calls; ++i) {
            core->SetProjection(1.5f, 0.75f, 1, 1000);
        }
        // The tolerance is slightly more than one step, since the climb may end one step past 2.0.
        EXPECT_NEAR(core->GetLodScale(), c.expected, 0.006f);
        EXPECT_LE(core->GetLodScale(), 2.005f);
        EXPECT_EQ(gRenderLodScale, core->GetLodScale());
    }
}

TEST_F(RenderCoreCameraTest, FogSettingsWithoutALightRecord) {
    uint32_t colour = 0;
    float yon = 0, start = 0, end = 0;
    // False means there is no light record, yet all four outputs are still overwritten with
    // defaults.
    EXPECT_FALSE(core->GetFogSettings(colour, yon, start, end));
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    EXPECT_EQ(yon, 8192.0f);
    EXPECT_EQ(start, 0.1f);
    EXPECT_EQ(end, 1.0f);
}

TEST_F(RenderCoreCameraTest, HandleKeyTogglesOnlyOnBar) {
    // The key is handed back whether or not it was used, so the return value does not tell a
    // caller that it was handled.
    EXPECT_EQ(core->HandleKey('a'), 'a');
    EXPECT_EQ(core->GetPerformanceFlags(), 0u);
    EXPECT_EQ(core->HandleKey('|'), '|');
    EXPECT_EQ(core->GetPerformanceFlags(), 0x100u);
}

TEST_F(RenderCoreCameraTest, SceneClearsAndDxtProbeSetsFlags) {
    EXPECT_EQ(core->GetRenderContextFlags() & (rcflag::kNoDxt1 | rcflag::kNoDxt5), 0u);
    recorder->switches.noDxt5 = true;
    // Setting the device again repeats the format probe; turning the switch on would not change
    // the flags by itself.
    core->SetDevice(device.get());
    EXPECT_EQ(core->GetRenderContextFlags() & (rcflag::kNoDxt1 | rcflag::kNoDxt5), rcflag::kNoDxt5);
    EXPECT_FALSE(core->IsDeviceNotReady());

    recorder->ClearLog();
    EXPECT_TRUE(core->BeginScene());
    EXPECT_TRUE(recorder->InScene());
    const auto clear = recorder->CallsOf("Clear");
    ASSERT_EQ(clear.size(), 1u);
    // In Direct3D 1 stands for the target and 2 for the depth buffer, so 3 clears both.
    EXPECT_EQ(clear[0].args[1], 3);
    EXPECT_EQ(clear[0].args[2], double(RenderCore::kDefaultClearColour));
    EXPECT_TRUE(core->EndScene());
    EXPECT_FALSE(recorder->InScene());
    // Ending the scene is what flushes the queued meshes, once.
    EXPECT_EQ(meshList.flushes, 1);
}

TEST_F(RenderCoreCameraTest, AliasesForwardToTheRealOperations) {
    core->SetProjection(0.9f, 1, 1, 100);
    EXPECT_TRUE(aliases::IsZoomed(*core));
    const uint32_t frames = gRenderFrameCount;
    // The alias returns 0 and advances the global frame count by one, which shows that a real
    // frame ran.
    EXPECT_EQ(aliases::RunFrame(*core), 0);
    EXPECT_EQ(gRenderFrameCount, frames + 1);
}

}  // namespace
}  // namespace engine3d

namespace engine3d {
namespace {

class RenderCoreSceneTest : public ::testing::Test, public test::RenderCoreFixture {};

TEST_F(RenderCoreSceneTest, ResumeSceneReopensAndRemakesDynamicBuffers) {
    // A made-up handle, compared here and never dereferenced.
    core->SetWindow(reinterpret_cast<void*>(0x1234));
    EXPECT_EQ(core->GetWindow(), reinterpret_cast<void*>(0x1234));
    core->BeginScene();
    core->ReleaseDeviceObjects();  // ends the scene, drops the buffers
    EXPECT_FALSE(recorder->InScene());
    core->SetDevice(device.get());
    core->BeginScene();
    // Ends the scene on the device directly, so the core is not told and ResumeScene has to open
    // it again.
    recorder->EndScene();  // the device lost its scene under us
    EXPECT_EQ(core->ResumeScene(), 0);
    EXPECT_TRUE(recorder->InScene());
    EXPECT_NE(core->GetDynamicVertexBuffer(0)->GetDeviceBuffer(), nullptr);
    Vector3d offset{1, 2, 3};
    int32_t angles[3] = {};
    // With nothing to apply, the call returns false and leaves the offset as it was.
    EXPECT_FALSE(aliases::ApplyCameraShake(*core, 0.1f, offset, angles));
    EXPECT_EQ(offset.x, 1.0f);
}

// Counts its runs, so a test can tell a real end of scene from one forced by a reset.
class CountingAfterScene : public AfterScenePass {
public:
    void Run() override { ++runs; }
    int runs = 0;
};

TEST_F(RenderCoreSceneTest, AResetInsideASceneResumesItWithoutDrawingTheFrame) {
    CountingAfterScene shadows;
    core->SetAfterScenePass(&shadows);
    core->BeginScene();
    // Closes the scene on the device without the work of a normal EndScene, which would draw a
    // half-built frame.
    core->ReleaseDeviceObjects();
    EXPECT_FALSE(recorder->InScene());
    // Neither the queued meshes nor the shadow pass ran for the reset.
    EXPECT_EQ(meshList.flushes, 0);
    EXPECT_EQ(shadows.runs, 0);
    core->SetDevice(device.get());
    EXPECT_EQ(core->ResumeScene(), 0);
    EXPECT_TRUE(recorder->InScene());
    // The resumed scene ends normally, so the flush and the pass held back by the reset now run
    // once each.
    EXPECT_TRUE(core->EndScene());
    EXPECT_EQ(meshList.flushes, 1);
    EXPECT_EQ(shadows.runs, 1);
    // The pass is a local that is destroyed before the fixture's core, so it is unhooked to leave
    // no dangling pointer.
    core->SetAfterScenePass(nullptr);
}

}  // namespace
}  // namespace engine3d
