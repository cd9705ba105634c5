/*
 * Tests the engine through its facade, its thunk and the free alias functions, and looks for the
 * effect in the render core, the draw queues, the recording device or the log. Draws are mostly
 * queued first and reach the device at a flush or debug pass, so many checks read the queues
 * before flushing and expect them empty afterwards. The clipper is also called directly to pin
 * down its vertex order and colours. Two tests destroy the engine on purpose: one to ask a static
 * question without it, the other to close its data file.
 */
#include <bit>
#include <fstream>
#include <string>
#include <vector>

#include "FacadeFixture.h"
#include "core/engine3d/CommandParser.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/MyThunk.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/Validate.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/render/DeferredRenderQueues.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/render/ScreenBatches.h"
#include "game_engine/render/ScreenQuadClip.h"
#include "game_engine/render/SpriteBatches.h"
#include "game_engine/render/WireTrianglePool.h"
#include "platform/device/RecordingDevice.h"

namespace engine3d::test {
namespace {

using RenderFacadeTest = FacadeFixture;

// The result is one over the depth when the point is far enough ahead, so 0.2 gives 5.0. Nearer
// than that it is the negated depth, -0.1 here, and the flag is cleared. A point straight ahead
// lands in the middle of 1024 x 768, at 512, 384.
TEST_F(RenderFacadeTest, WorldToScreenNeedsADepthOfAFifth) {
    ScreenPoint s;
    bool onScreen = true;
    const Vector3d near{0, 0, 0.1f}, ahead{0, 0, 0.2f};
    EXPECT_FLOAT_EQ(engine->WorldToScreen(&near, &s, onScreen), -0.1f);
    EXPECT_FALSE(onScreen);
    EXPECT_FLOAT_EQ(engine->WorldToScreen(&ahead, &s, onScreen), 5.0f);
    EXPECT_TRUE(onScreen);
    EXPECT_FLOAT_EQ(s.x, 512.0f);
    EXPECT_FLOAT_EQ(s.y, 384.0f);
    EXPECT_EQ(s.colour, 0xFFFFFFFFu);
    // Null pointers write nothing.
    onScreen = true;
    // A null point or a null result gives exactly -1 and clears the flag, which is set to true
    // just before to prove it.
    EXPECT_EQ(engine->WorldToScreen(nullptr, &s, onScreen), -1.0f);
    EXPECT_FALSE(onScreen);
    EXPECT_EQ(engine->WorldToScreenAny(&ahead, nullptr, onScreen), -1.0f);
    // The unchecked twin agrees.
    ScreenPoint fast;
    EXPECT_FLOAT_EQ(engine->GetThunk()->FastWorldToScreen(ahead, fast, onScreen), 5.0f);
    EXPECT_TRUE(engine->GetThunk()->IsOnScreen(ahead));
    EXPECT_FALSE(engine->GetThunk()->IsOnScreen(near));
}

// The flag allows half a viewport of slack on a side. With a width of 1024 that is 512 pixels, so
// x = -5 still counts as on screen and x = -600 does not.
TEST_F(RenderFacadeTest, OnScreenRectangleReachesHalfAViewportBeyondIt) {
    // Screen x is linear in world x at a fixed depth: find the world x that
    // lands 5 pixels left of the viewport.
    ScreenPoint s;
    bool flag = false;
    const Vector3d centre{0, 0, 10}, side{1, 0, 10};
    engine->WorldToScreenAny(&centre, &s, flag);
    const float x0 = s.x;
    engine->WorldToScreenAny(&side, &s, flag);
    // Pixels per world unit at depth 10. Both probes share that depth, because the scale changes
    // with distance.
    const float perUnit = s.x - x0;
    // Solves the line for x = -5. The depth stays 10, so the scale just measured still holds.
    const Vector3d outside{(-5.0f - x0) / perUnit, 0, 10};
    ASSERT_LT(engine->WorldToScreen(&outside, &s, flag), 1.0f);
    EXPECT_NEAR(s.x, -5.0f, 0.01f);
    EXPECT_TRUE(flag) << "within half the viewport's width of its side";
    const Vector3d far{(-600.0f - x0) / perUnit, 0, 10};
    engine->WorldToScreen(&far, &s, flag);
    EXPECT_FALSE(flag);
    engine->WorldToScreenWithMargin(&outside, &s, flag);
    EXPECT_TRUE(flag);
}

// The limits are inclusive pixels, so -5 becomes 0 and 5000 becomes 1023 or 767. The device
// receives the same area as a size of 1024 by 768.
TEST_F(RenderFacadeTest, ViewportIsClampedToTheScreen) {
    EXPECT_EQ(engine->SetViewport(-5, -5, 5000, 5000), 0);
    // Starts with values that the call must overwrite, so an untouched output would fail.
    int l = 1, t = 1, r = 0, b = 0;
    engine->GetViewport(l, t, r, b);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{0, 0, 1023, 767}));
    EXPECT_EQ(recorder->CurrentViewport(), (dev::Viewport{0, 0, 1024, 768, 0, 1}));
}

// Each SetProjection call moves the scale one step of 0.005: up while the frame rate is below the
// target, down once it reaches it. At 40 against a target of 60 the first call gives 1.005.
TEST_F(RenderFacadeTest, AdaptiveLevelOfDetailFollowsTheFrameRate) {
    RenderCore& core = engine->GetRenderCore();
    engine->GetOptions().adaptiveLodFps = 60;
    EXPECT_TRUE(engine->SetAdaptiveLOD(true));
    engine->SetFrameRate(40);
    engine->SetProjection(1.5f, 0.75f, 1, 1000);
    EXPECT_FLOAT_EQ(core.GetLodScale(), 1.005f);
    // 400 calls are well over the 201 steps needed, so the loop shows where the climb stops and
    // not merely that it climbs.
    for (int i = 0; i < 400; ++i) {
        engine->SetProjection(1.5f, 0.75f, 1, 1000);
    }
    // The climb stops once 2.0 is reached; its last step passes 2.0 by
    // the float sums' shortfall (201 steps of 0.005).
    EXPECT_NEAR(core.GetLodScale(), 2.005f, 1e-4f);
    const float top = core.GetLodScale();
    // A rate equal to the target already counts as fast enough, so the scale steps down.
    engine->SetFrameRate(60);
    engine->SetProjection(1.5f, 0.75f, 1, 1000);
    EXPECT_FLOAT_EQ(core.GetLodScale(), top - 0.005f);
    // Going down it stops once at or below 1.0, one step past it here.
    for (int i = 0; i < 400; ++i) {
        engine->SetProjection(1.5f, 0.75f, 1, 1000);
    }
    EXPECT_NEAR(core.GetLodScale(), 0.995f, 1e-4f);
    // A target of 15 or less holds the scale at 1.
    engine->GetOptions().adaptiveLodFps = 15;
    // 5 is far below the target of 15, yet the scale does not climb; it is set to exactly 1 in a
    // single call.
    engine->SetFrameRate(5);
    engine->SetProjection(1.5f, 0.75f, 1, 1000);
    EXPECT_EQ(core.GetLodScale(), 1.0f);
    float fov = 0, aspect = 0, nearZ = 0, farZ = 0;
    // The four values come back as they were passed, even after the scale has changed.
    engine->GetProjection(fov, aspect, nearZ, farZ);
    EXPECT_EQ((std::vector<float>{fov, aspect, nearZ, farZ}),
              (std::vector<float>{1.5f, 0.75f, 1, 1000}));
}

// Asking for two bits at once is true when either is set. The query is static, so it has to work
// after the engine is destroyed and then answers false even for all bits.
TEST_F(RenderFacadeTest, EngineFlagsNeedAnEngine) {
    engine->SetEngineFlags(e3dflag::kEditMode);
    EXPECT_TRUE(Engine3d::IsEngineFlagSet(e3dflag::kEditMode | e3dflag::kMapLoading));
    engine->ClearEngineFlags(e3dflag::kEditMode);
    EXPECT_FALSE(Engine3d::IsEngineFlagSet(e3dflag::kEditMode));
    engine.reset();
    EXPECT_FALSE(Engine3d::IsEngineFlagSet(~0u)) << "no engine, no options";
}

TEST_F(RenderFacadeTest, BarKeyTogglesTheMonitorsLogging) {
    // Messages are kept from the sixth frame on.
    for (int i = 0; i < 7; ++i) {
        (void)engine->RunFrame();
    }
    // An ordinary key is returned unchanged and leaves no message behind.
    EXPECT_EQ(engine->HandleKey('a'), 'a');
    EXPECT_EQ(engine->PopPerformanceMessage(), nullptr);
    // 0x7C is the bar character. Two presses switch logging on and off, and the messages come out
    // oldest first: ON, then OFF, then null.
    EXPECT_EQ(engine->HandleKey(0x7C), 0x7C);
    EXPECT_EQ(engine->HandleKey(0x7C), 0x7C);
    const char* first = engine->PopPerformanceMessage();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "PerformanceMonitor: ON");
    EXPECT_STREQ(engine->PopPerformanceMessage(), "PerformanceMonitor: OFF");
    EXPECT_EQ(engine->PopPerformanceMessage(), nullptr);
}

// Records the engine lines it is given.
class LineRecorder : public CommandParserInterface {
public:
    LineRecorder() {
        // Registers the first words this parser answers to; the test lines below start with one of
        // them.
        AddToken("alpha", 1);
        AddToken("beta", 2);
    }
    // Rebuilds the line from its tokens with single spaces, so a test can compare whole strings.
    void HandleToken(int, int count, const char* const* tokens) override {
        std::string line;
        for (int i = 0; i < count; ++i) {
            line += (i > 0 ? " " : "") + std::string(tokens[i]);
        }
        lines.push_back(line);
        // The flag has to be read here, during the call, because it is cleared again by the time
        // ExecuteCommands returns.
        flagged.push_back((Engine3d::Instance()->GetRenderFlags() & dbgflag::kRunTimeCommands) !=
                          0);
    }
    std::vector<std::string> lines;
    std::vector<bool> flagged;
};

TEST_F(RenderFacadeTest, ExecuteCommandsRunsEachLineLowerCasedAndRefusesLongOnes) {
    LineRecorder recorder;
    // The line is lower-cased as a whole, arguments included. The percent signs must come through
    // as plain text, and the final empty line produces no call.
    EXPECT_TRUE(engine->ExecuteCommands("ALPHA One\nBETA %s%n\n"));
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"alpha one", "beta %s%n"}))
        << "the text is never a format";
    EXPECT_EQ(recorder.flagged, (std::vector<bool>{true, true}));
    EXPECT_EQ(engine->GetRenderFlags() & dbgflag::kRunTimeCommands, 0u);

    recorder.lines.clear();
    const size_t before = LogLines().size();
    // 6 characters of "alpha " plus 1017 make 1023, the longest line accepted. One more is refused
    // and logged, but the line after it still runs.
    const std::string longest = "alpha " + std::string(1017, 'x');  // 1,023 characters
    const std::string tooLong = longest + "y";
    ASSERT_EQ(tooLong.size(), 1024u);
    EXPECT_TRUE(engine->ExecuteCommands((tooLong + "\nbeta").c_str()));
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"beta"}));
    EXPECT_EQ(LinesSince(before),
              (std::vector<std::string>{
                  "Engine3d::ExecuteCommands: a line of 1024 characters refused (limit 1023)"}));
    recorder.lines.clear();
    EXPECT_TRUE(engine->ExecuteCommands(longest.c_str()));
    ASSERT_EQ(recorder.lines.size(), 1u);
    // Null text is accepted as nothing to do and answers true.
    EXPECT_TRUE(engine->ExecuteCommands(nullptr));
}

// The answers are 1 for fully inside the view, 2 for crossing it and 3 for outside. A sphere 50
// behind the eye is outside at radius 49.9, but at 50.1 it contains the eye and so crosses.
TEST_F(RenderFacadeTest, SphereTestCrossesWhenTheEyeIsInside) {
    EXPECT_EQ(engine->TestSphereVisibility({0, 0, 0}, 2), 2);
    EXPECT_EQ(engine->TestSphereVisibility({0, 0, -50}, 49.9f), 3) << "behind, eye just outside";
    EXPECT_EQ(engine->TestSphereVisibility({0, 0, -50}, 50.1f), 2);
    EXPECT_EQ(engine->TestSphereVisibility({0, 0, 50}, 1), 1);
    EXPECT_EQ(engine->TestBoxVisibility({-1, -1, 49}, {1, 1, 51}), 1);
    EXPECT_EQ(engine->TestBoxVisibility({-1, -1, -51}, {1, 1, -49}), 3);
    // This alias takes the radius squared: 51 x 51 stands for a radius of 51, which exceeds the
    // distance of 50.
    EXPECT_EQ(aliases::IsSphereVisible(*engine, {0, 0, -50}, 51 * 51), 2);
    // The box runs from far left of the view into its middle, so it crosses a side.
    EXPECT_EQ(aliases::IsBoxVisible(*engine, {-500, -1, 49}, {1, 1, 51}), 2);
}

// The second clear argument is a set of bits: 1 for the target and 2 for the depth, as the two
// single clears below show, so BeginScene sends 3. The depth is cleared to 1.0.
TEST_F(RenderFacadeTest, BeginSceneClearsTargetAndDepthToTheClearColour) {
    EXPECT_TRUE(engine->BeginScene());
    auto clears = recorder->CallsOf("Clear");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].args[1], 3);
    // Arguments are logged as numbers of another type, so the colour is cast back before it is
    // compared.
    EXPECT_EQ(uint32_t(clears[0].args[2]), 0xFF6574D5u);
    EXPECT_EQ(clears[0].args[3], 1.0);
    EXPECT_EQ(recorder->Count("BeginScene"), 1u);
    recorder->ClearLog();
    EXPECT_EQ(engine->SetClearColor(0xFF010203u), 0xFF010203u);
    engine->ClearTarget();
    engine->ClearDepth();
    clears = recorder->CallsOf("Clear");
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0].args[1], 1);
    EXPECT_EQ(uint32_t(clears[0].args[2]), 0xFF010203u);
    EXPECT_EQ(clears[1].args[1], 2);
}

// Each facade push fills in what its caller leaves out. A push without a factor gets a white one,
// and a push with fog or a far distance adds the 0x800 bit along with that distance.
TEST_F(RenderFacadeTest, PushesFillTheFacadeDefaults) {
    RenderCore& core = engine->GetRenderCore();
    struct Case {
        int push;
        uint32_t enable;
        float farDistance;
        uint32_t factor;
    };
    const Case cases[] = {{0, 0x4, 1024, 0xFFFFFFFF},
                          {1, 0x4 | 0x810, 500, 0xFFFFFFFF},
                          {2, 0x4 | 0x4000, 1024, 0x80FFFFFF},
                          {3, 0x4 | 0x4800, 700, 0x80FFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.push);
        switch (c.push) {
            case 0:
                engine->PushRenderState(0x4, 0x2);
                break;
            case 1:
                engine->PushFogRenderState(0x4, 500, 0.2f, 0.8f, 0xFF112233u);
                break;
            case 2:
                engine->PushFactorRenderState(0x4, 0x2, 0x80FFFFFFu);
                break;
            default:
                engine->PushFactorFarRenderState(0x4, 0x2, 0x80FFFFFFu, 700);
                break;
        }
        const RenderState& applied = core.GetAppliedState();
        // Masked with the expected bits, so further bits in the merged flags do not fail the row.
        EXPECT_EQ(applied.mergedFlags & c.enable, c.enable);
        EXPECT_EQ(applied.textureFactor, c.factor);
        EXPECT_EQ(recorder->RenderState(dev::rs::kTextureFactor), c.factor);
        // The far distance is compared only in the rows that set 0x800; the 1024 in the other rows
        // is not checked.
        if ((c.enable & 0x800) != 0) {
            EXPECT_EQ(applied.yon, c.farDistance);
        }
        EXPECT_EQ(recorder->RenderState(dev::rs::kSrcBlend), 5u);
        EXPECT_EQ(recorder->RenderState(dev::rs::kDestBlend), 6u);
        // Undone within the loop so that each row starts from the same stack, which has to be
        // empty at the end.
        engine->PopRenderState();
    }
    EXPECT_EQ(core.GetStackDepth(), 0);
}

TEST_F(RenderFacadeTest, ClippedQuadsQueueTheirFanAndUnclippedOnesTwoTriangles) {
    const E3DHandle plain = PlainHandle();
    MyThunk& thunk = *engine->GetThunk();
    // Every corner left of the viewport: nothing.
    const ScreenVertex left[4] = {At(-50, 10), At(-10, 10), At(-10, 50), At(-50, 50)};
    thunk.DrawQuad(plain, left, true);
    EXPECT_TRUE(Plain().screenList == nullptr || Plain().screenList->GetVertexCount() == 0);
    // One corner above the top: five vertices, three triangles.
    const ScreenVertex oneAbove[4] = {At(100, -20, 0, 0), At(200, 20, 1, 0), At(200, 100, 1, 1),
                                      At(100, 100, 0, 1)};
    thunk.DrawQuad(plain, oneAbove, true);
    // Taken only now, because the draw above is what guarantees that the list exists.
    TriList& list = *Plain().screenList;
    ASSERT_EQ(list.GetVertexCount(), 5);
    ASSERT_EQ(list.GetIndexCount(), 9);
    EXPECT_EQ(std::vector<uint16_t>(list.GetIndices(), list.GetIndices() + 9),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    for (int i = 0; i < 5; ++i) {
        // The top clip edge lies at -0.5, half a pixel above the first row.
        EXPECT_GE(list.GetVertices()[i].y, -0.5f) << i;
    }
    // Unclipped, even outside the viewport: (k, k+1, k+2), (k, k+2, k+3).
    thunk.DrawQuad(plain, left, false);
    ASSERT_EQ(list.GetVertexCount(), 9);
    EXPECT_EQ(std::vector<uint16_t>(list.GetIndices() + 9, list.GetIndices() + 15),
              (std::vector<uint16_t>{5, 6, 7, 5, 7, 8}));
    // The other corner order: A, B, C, D draws as A, C, D, B.
    thunk.DrawQuadOrdered(plain, left, false);
    EXPECT_EQ(list.GetVertices()[10].x, left[2].x);
    EXPECT_EQ(list.GetVertices()[12].y, left[1].y);
    // A handle whose material went is never read.
    thunk.DrawQuad({}, left, true);
    // The flush draws the queue and empties it, but the list object stays.
    thunk.FlushRenderQueues();
    EXPECT_EQ(Plain().screenList->GetVertexCount(), 0);
}

// Each row gives a quad and the number of vertices left after clipping. Cutting off one corner
// adds a vertex, while cutting off a whole side swaps two corners for two crossings and leaves
// four.
TEST_F(RenderFacadeTest, ClipperTableOfQuads) {
    const float rectangle[4] = {-0.5f, 768, -0.5f, 1024};  // top, bottom, left, right
    struct Case {
        const char* what;
        ScreenVertex quad[4];
        int vertices;
    };
    const Case cases[] = {
        {"inside", {At(10, 10), At(20, 10), At(20, 20), At(10, 20)}, 4},
        {"all below", {At(10, 800), At(20, 800), At(20, 900), At(10, 900)}, 0},
        {"left edge crossed", {At(-10, 10), At(20, 10), At(20, 20), At(-10, 20)}, 4},
        {"corner cut", {At(-10, -10), At(20, -10), At(20, 20), At(-10, 20)}, 4},
        {"one corner out", {At(1000, 10), At(1100, 10), At(1000, 50), At(1000, 50)}, 5},
        {"over every edge", {At(-100, -100), At(2000, -100), At(2000, 2000), At(-100, 2000)}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A clipped quad can have more than four vertices, so the output needs kMaxVertices
        // entries.
        ScreenVertex out[ScreenQuadClip::kMaxVertices];
        const int n = ScreenQuadClip::Clip(c.quad, rectangle, out);
        EXPECT_EQ(n, c.vertices);
        for (int i = 0; i < n; ++i) {
            // An out code of 0 means the vertex lies beyond none of the four edges.
            EXPECT_EQ(ScreenQuadClip::OutCode(out[i], rectangle), 0u) << i;
        }
    }
    // A crossing interpolates u and keeps the colour of the corner it left.
    ScreenVertex a = At(-10.5f, 10, 0, 0), b = At(9.5f, 10, 1, 0);
    b.colour = 0xFF0000FFu;
    const ScreenVertex quad[4] = {a, b, At(9.5f, 20, 1, 1), At(-10.5f, 20, 0, 1)};
    ScreenVertex out[ScreenQuadClip::kMaxVertices];
    ASSERT_EQ(ScreenQuadClip::Clip(quad, rectangle, out), 4);
    EXPECT_FLOAT_EQ(out[0].x, -0.5f);
    EXPECT_FLOAT_EQ(out[0].u, 0.5f);
    EXPECT_EQ(out[0].colour, 0xFF00FF00u);
}

// Both rules must yield the same polygon. They differ in which vertex comes first and in whether a
// crossing copies the colour of the corner before it or blends the two.
TEST_F(RenderFacadeTest, TheTwoClipRulesDifferOnlyInCrossingColourAndStartingVertex) {
    const float rectangle[4] = {-0.5f, 768, -0.5f, 1024};
    ScreenVertex a = At(-10.5f, 10, 0, 0), b = At(9.5f, 10, 1, 0);
    b.colour = 0xFF0000FFu;
    const ScreenVertex c = At(9.5f, 20, 1, 1), d = At(-10.5f, 20, 0, 1);
    // Starting inside after an outside corner: the facade opens with the
    // crossing that reaches the first corner, the batches close with it.
    const ScreenVertex quad[4] = {b, c, d, a};
    ScreenVertex facade[ScreenQuadClip::kMaxVertices], batch[ScreenQuadClip::kMaxVertices];
    ASSERT_EQ(ScreenQuadClip::Clip(quad, rectangle, facade), 4);
    ASSERT_EQ(ScreenQuadClip::Clip(quad, rectangle, ScreenQuadClip::kBatchRule, batch), 4);
    EXPECT_FLOAT_EQ(facade[0].x, -0.5f);
    EXPECT_FLOAT_EQ(facade[1].x, b.x);
    EXPECT_FLOAT_EQ(batch[0].x, b.x);
    EXPECT_FLOAT_EQ(batch[3].x, -0.5f);
    for (int i = 0; i < 4; ++i) {
        const ScreenVertex& f = facade[i];
        // The batch list is the facade list turned by one place: facade 0 matches batch 3, and
        // facade 1 matches batch 0.
        const ScreenVertex& g = batch[(i + 3) % 4];
        EXPECT_FLOAT_EQ(f.x, g.x) << i;
        EXPECT_FLOAT_EQ(f.y, g.y) << i;
        EXPECT_FLOAT_EQ(f.u, g.u) << i;
    }
    // The crossing from a to b: the earlier corner's colour, or the blend
    // at the halfway point, each channel truncated.
    EXPECT_EQ(facade[0].colour, a.colour);
    // Halfway between green FF and 0, and between blue 0 and FF, lies 127.5, which is cut to 7F in
    // both channels.
    EXPECT_EQ(batch[3].colour, 0xFF007F7Fu);
    // The crossing from c to d lies between two corners of one colour.
    EXPECT_EQ(facade[3].colour, c.colour);
    EXPECT_EQ(batch[2].colour, c.colour);
}

// Spheres, boxes, triangles and lines all go into one wire pool with a lifetime. A sphere takes 32
// entries and a box 12, so the count goes from 32 to 44.
TEST_F(RenderFacadeTest, DebugPrimitivesAndTheirLifetimes) {
    WireTrianglePool& wires = engine->GetRenderCore().GetWireTriangles();
    engine->DrawSphere({0, 0, -50}, 1, 0xFF0000, 0.4f);
    EXPECT_EQ(wires.GetActiveCount(), 0) << "short-lived and behind the camera";
    engine->DrawSphere({0, 0, -50}, 1, 0xFF0000, 1.0f);
    EXPECT_EQ(wires.GetActiveCount(), 32);
    engine->DrawBox({0, 0, 0}, {1, 1, 1}, 0xFF, 1.0f);
    EXPECT_EQ(wires.GetActiveCount(), 44);
    // The pass is told that 2 seconds went by, longer than the lifetime of 1, so the pool ends up
    // empty.
    engine->DrawDebugLines(2.0f);
    EXPECT_EQ(wires.GetActiveCount(), 0);
    // A triangle of lifetime 0 is drawn by the next pass and then gone.
    engine->DrawTriangle({0, 0, 5}, {1, 0, 5}, {0, 1, 5}, 0x123456, 0.0f);
    aliases::DrawLine(*engine, {0, 0, 5}, {0, 0, 6}, 0x123456, 0.0f);
    recorder->ClearLog();
    engine->DrawDebugLines(0.016f);
    // The triangle and the line reach the device in one call, not one each.
    EXPECT_EQ(recorder->CallsOf("DrawPrimitiveUP").size(), 1u);
    EXPECT_EQ(wires.GetActiveCount(), 0);
    recorder->ClearLog();
    engine->DrawDebugLines(0.016f);
    EXPECT_TRUE(recorder->CallsOf("DrawPrimitiveUP").empty());
}

// An empty handle is logged with the caller's name and adds nothing. The plain sprite list
// therefore holds exactly the 4 vertices of the second call.
TEST_F(RenderFacadeTest, ScreenDrawWorldValidatesItsMaterial) {
    const LitVertex quad[4] = {};
    const size_t before = LogLines().size();
    engine->GetThunk()->ScreenDrawWorld({}, quad);
    EXPECT_EQ(LinesSince(before),
              (std::vector<std::string>{"Validate::Get: Null Material Pointer Passed to "
                                        "ScreenDrawWorld"}));
    engine->GetThunk()->ScreenDrawWorld(PlainHandle(), quad);
    ASSERT_NE(Plain().spriteList, nullptr);
    EXPECT_EQ(Plain().spriteList->GetVertexCount(), 4);
}

// Three forms of Facing feed three queues: a single point gives a sprite, two points with end
// values a beam with two colours, and two points with one colour a plain beam. Records wait there
// until the flush.
TEST_F(RenderFacadeTest, FacingFormsFillTheirDeferredQueues) {
    MyThunk& thunk = *engine->GetThunk();
    DeferredRenderQueues& queues = engine->GetRenderCore().GetDeferredQueues();
    queues.ResetCursors();
    const E3DHandle plain = PlainHandle();
    // Five raw words: size, height factor, angle, colour and the centred flag. The first two are
    // floats passed as their bit patterns, so an ordinary conversion to integer would spoil them.
    const uint32_t values[5] = {std::bit_cast<uint32_t>(2.0f), std::bit_cast<uint32_t>(3.0f), 4096,
                                0xFF00FF00u, 1};
    thunk.Facing(plain, {0, 0, 10}, values);
    thunk.Facing(plain, {0, 0, 10}, {1, 0, 10}, 0.5f, 0.25f, 0.75f, 0xFFu, 0xFF00u);
    thunk.Facing(plain, {0, 0, 10}, {0, 1, 10}, 0.5f, 0x80FFFFFFu);
    ASSERT_EQ(queues.GetCount(DeferredRenderQueues::kSprites), 1);
    const SpriteQueueEntry& sprite = queues.GetSprite(0);
    EXPECT_EQ(sprite.material, &Plain());
    EXPECT_EQ(sprite.frame, -1);
    EXPECT_EQ(sprite.size, 2.0f);
    EXPECT_EQ(sprite.heightFactor, 3.0f);
    EXPECT_EQ(sprite.angle, 4096);
    EXPECT_EQ(sprite.colour, 0xFF00FF00u);
    EXPECT_TRUE(sprite.centred);
    ASSERT_EQ(queues.GetCount(DeferredRenderQueues::kEndValueBeams), 1);
    const EndValueBeamEntry& band = queues.GetEndValueBeam(0);
    EXPECT_EQ(band.p1, (Vector3d{1, 0, 10}));
    EXPECT_EQ(band.u0, 0.25f);
    EXPECT_EQ(band.u1, 0.75f);
    EXPECT_EQ(band.colour0, 0xFFu);
    EXPECT_EQ(band.colour1, 0xFF00u);
    ASSERT_EQ(queues.GetCount(DeferredRenderQueues::kTwoPointBeams), 1);
    EXPECT_EQ(queues.GetTwoPointBeam(0).width, 0.5f);
    EXPECT_EQ(queues.GetTwoPointBeam(0).colour, 0x80FFFFFFu);

    // The other callers' forms: a white sprite centred on its point, and
    // the band with end values.
    aliases::Facing(thunk, plain, {0, 0, 20}, 5.0f, 6.0f);
    aliases::Facing(thunk, plain, {0, 0, 20}, {0, 0, 21}, 1.0f, 0, 1, 0xFFu, 0xFFu);
    ASSERT_EQ(queues.GetCount(DeferredRenderQueues::kSprites), 2);
    EXPECT_EQ(queues.GetSprite(1).size, 5.0f);
    EXPECT_EQ(queues.GetSprite(1).heightFactor, 6.0f);
    EXPECT_EQ(queues.GetSprite(1).colour, 0xFFFFFFFFu);
    EXPECT_TRUE(queues.GetSprite(1).centred);
    EXPECT_EQ(queues.GetCount(DeferredRenderQueues::kEndValueBeams), 2);

    // A refused material is logged and queued without a material; drawing
    // skips those records and empties every queue.
    const size_t before = LogLines().size();
    // Sprite 2 and two-point beam 1 are the refused records. They still take a place in their
    // queues, with a null material that the flush has to pass over.
    thunk.Facing({}, {0, 0, 10}, values);
    thunk.Facing({}, {0, 0, 10}, {1, 0, 10}, 0.5f, 0, 1, 0xFFu, 0xFFu);
    thunk.Facing({}, {0, 0, 10}, {0, 1, 10}, 0.5f, 0xFFu);
    EXPECT_EQ(LinesSince(before).at(0), "Validate::Get: Null Material Pointer Passed to Facing");
    ASSERT_EQ(queues.GetCount(DeferredRenderQueues::kSprites), 3);
    EXPECT_EQ(queues.GetSprite(2).material, nullptr);
    EXPECT_EQ(queues.GetTwoPointBeam(1).material, nullptr);
    thunk.FlushRenderQueues();
    for (int q = 0; q < DeferredRenderQueues::kQueues; ++q) {
        EXPECT_EQ(queues.GetCount(DeferredRenderQueues::Queue(q)), 0) << q;
    }

    // A full queue drops the record and never writes past its end.
    for (int32_t i = 0; i < DeferredRenderQueues::kCapacity; ++i) {
        thunk.Facing(plain, {0, 0, 10}, {0, 1, 10}, 0.5f, 0xFFu);
    }
    // Compared as a difference, since earlier drops may already be in the count.
    const uint32_t dropped = queues.GetDroppedCount();
    thunk.Facing(plain, {0, 0, 10}, {0, 1, 10}, 0.5f, 0xFFu);
    EXPECT_EQ(queues.GetCount(DeferredRenderQueues::kTwoPointBeams),
              DeferredRenderQueues::kCapacity);
    EXPECT_EQ(queues.GetDroppedCount(), dropped + 1);
    queues.ResetCursors();
}

// Values are approached over time, so 100 updates of 0.1 let the fade finish before anything is
// read. The names cross over: SetGamma ends up in the fader's brightness, and SetBrightness in its
// offset as 0.5 x 64 = 32.
TEST_F(RenderFacadeTest, GammaValuesReachTheFader) {
    engine->SetGamma(1.5f);
    engine->SetBrightness(0.5f);
    engine->SetColorLevels(200, 255, 255);
    GammaFader& fader = engine->GetGammaControl();
    for (int i = 0; i < 100; ++i) {
        engine->UpdateGamma(0.1f);
    }
    EXPECT_FLOAT_EQ(fader.GetBrightness(), 1.5f);
    EXPECT_FLOAT_EQ(fader.GetOffset(), 32.0f) << "brightness times 64";
    EXPECT_FLOAT_EQ(fader.GetRed(), 200.0f);
    // The aliases land in the same two places: brightness 0.25 gives an offset of 16, and contrast
    // 1 becomes the fader's brightness.
    aliases::SetGammaBrightness(*engine, 0.25f);
    aliases::SetGammaContrast(*engine, 1.0f);
    for (int i = 0; i < 100; ++i) {
        engine->UpdateGamma(0.1f);
    }
    EXPECT_FLOAT_EQ(fader.GetOffset(), 16.0f);
    EXPECT_FLOAT_EQ(fader.GetBrightness(), 1.0f);
}

// The first part reads back a camera whose three vectors have different z values, so swapped
// getters would show. The rest walks through a device reset begun in the middle of a scene.
TEST_F(RenderFacadeTest, CameraValuesAndTheDeviceReset) {
    engine->SetCamera({1, 2, 3}, {1, 2, 10}, {0, 0, 1});
    Vector3d eye, target, up;
    engine->GetThunk()->GetCameraPosition(eye);
    engine->GetCameraTarget(target);
    engine->GetCameraUp(up);
    EXPECT_EQ(eye.z, 3.0f);
    EXPECT_EQ(target.z, 10.0f);
    EXPECT_EQ(up.z, 1.0f);
    engine->SetRenderDebugFlag(true);
    // The debug switch is bit 0x1000 of the render flags, and turning it off has to clear it
    // again.
    EXPECT_NE(engine->GetRenderFlags() & 0x1000u, 0u);
    engine->SetRenderDebugFlag(false);
    EXPECT_EQ(engine->GetRenderFlags() & 0x1000u, 0u);
    // The reset order: invalidate, release, restore, then the device again.
    (void)engine->BeginScene();
    engine->InvalidateDeviceObjects();
    EXPECT_EQ(engine->ReleaseDeviceResources(), 0);
    // The frame's scene survives the reset: the mark stays for ResumeScene.
    EXPECT_TRUE(engine->GetRenderCore().IsInScene());
    engine->RestoreDeviceObjects();
    // The device is handed over again after the restore, and ResumeScene comes after that because
    // it needs a device to go on with.
    engine->SetDevice(device.get());
    EXPECT_EQ(engine->GetDevice(), device.get());
    EXPECT_EQ(engine->ResumeScene(), 0);
    EXPECT_TRUE(engine->GetRenderCore().IsInScene());
    (void)engine->EndScene();
    StringRef map;
    // This test loads no map. The call still succeeds and gives the text "null" rather than an
    // empty name.
    EXPECT_TRUE(engine->GetMapName(map));
    EXPECT_STREQ(map.c_str(), "null");
}

// Layer bit 0x10000 governs screen drawing: the same strip draws nothing while it is off and makes
// one device call once it is on again.
TEST_F(RenderFacadeTest, MonitorRowsReachThePerformanceMonitor) {
    engine->DisableRenderLayer(0x10000);
    EXPECT_FALSE(engine->IsRenderLayerEnabled(0x10000));
    // With screen drawing off a line strip draws nothing.
    const ScreenVertex strip[2] = {At(0, 0), At(10, 10)};
    engine->GetThunk()->DrawLineStrip(2, strip);
    EXPECT_TRUE(recorder->CallsOf("DrawPrimitiveUP").empty());
    engine->EnableRenderLayer(0x10000);
    EXPECT_TRUE(engine->IsRenderLayerEnabled(0x10000));
    engine->GetThunk()->DrawLineStrip(2, strip);
    EXPECT_EQ(recorder->CallsOf("DrawPrimitiveUP").size(), 1u);
    engine->LogPerformanceEvent("boom %d, %s", 3, "near");
    // The path is copied out first, because the monitor that knows it is destroyed together with
    // the engine on the next line.
    const std::string path = engine->GetPerformanceMonitor().DataPath();
    engine.reset();  // closes the data file
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_FALSE(lines.empty());
    // No frame has run, so the event carries frame 0. The comma in the formatted text "boom 3,
    // near" becomes an underscore.
    EXPECT_EQ(lines.back(), "FRAME:    0 : boom 3_ near") << "one event line, commas replaced";
}

}  // namespace
}  // namespace engine3d::test
