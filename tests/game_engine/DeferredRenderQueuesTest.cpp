/*
 * Checks how queued sprites, trails and beams turn into vertex lists and draws. The fixture
 * connects a sprite and a screen pipeline to the core's queues. A typical test queues entries,
 * clears the recorder's log, flushes through the core and reads the vertex and triangle counts of
 * the recorded draws. The log has to be cleared before the flush, or earlier calls would be
 * counted too. Some tests skip the queues and add quads straight to a material's list.
 */
#include "game_engine/render/DeferredRenderQueues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MaterialTestSupport.h"
#include "effects/EffectTestClock.h"
#include "game_engine/effects/PointTrail.h"
#include "game_engine/materials/Material.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/render/ScreenBatches.h"
#include "game_engine/render/SpriteBatches.h"

namespace engine3d {
namespace {

// The material fixture is a base class, so core already exists when the two pipelines, which are
// members, are built from it.
class DeferredRenderQueuesTest : public test::MaterialFixture, public ::testing::Test {
protected:
    DeferredRenderQueuesTest() : sprites(*core), screens(*core) {
        Make();
        // The queues receive the addresses of this fixture's own members. Clearing the log
        // afterwards keeps the setup calls out of what a test counts.
        queues().SetPipelines(&sprites, &screens);
        recorder->ClearLog();
    }
    // The destructor body runs before the members are destroyed, so the materials, which refer to
    // sprite lists, go while both pipelines still exist.
    ~DeferredRenderQueuesTest() override { materials.reset(); }

    DeferredRenderQueues& queues() { return core->GetDeferredQueues(); }
    Material* Mat(const std::string& name) {
        return materials->LocateMaterial(InternName(name.c_str()));
    }
    // {vertices, triangles} of each user-memory draw.
    std::vector<std::pair<int, int>> Drawn() const {
        std::vector<std::pair<int, int>> out;
        // The arguments follow the Direct3D 9 call: primitive type, lowest vertex index, vertex
        // count, primitive count. Entries 2 and 3 are therefore the two counts.
        for (const auto& call : recorder->CallsOf("DrawIndexedPrimitiveUP")) {
            out.emplace_back(int(call.args[2]), int(call.args[3]));
        }
        return out;
    }
    // The sprite sits on the view axis, so its z serves as the depth w that the size test varies.
    SpriteQueueEntry Sprite(float z, float size) {
        SpriteQueueEntry e;
        e.material = Mat("spark");
        e.position = {0, 0, z};
        e.size = size;
        e.heightFactor = size;
        e.centred = true;
        return e;
    }

    SpritePipeline sprites;
    ScreenPipeline screens;
};

TEST_F(DeferredRenderQueuesTest, SpritesTooNearOrTooSmallAreDropped) {
    // Field of view 1 and size 1: 345 / w pixels a side.
    core->SetProjection(1.0f, 0.75f, 0.1f, 1000.0f);
    struct Case {
        float w, size;
        bool drawn;
    };
    // The pairs bracket the limits: w 0.19 against 0.2 for nearness, and 1.0 pixel at 345 against
    // 1.15 at 300 for smallness. Size 0.5 keeps the near pair at about 908 and 862 pixels, below
    // the 1,150 that is too large.
    for (const Case c :
         {Case{0.19f, 0.5f, false}, Case{0.2f, 0.5f, true}, Case{345.0f, 1.0f, false},
          Case{300.0f, 1.0f, true}, Case{0.3f, 1.0f, false}}) {  // 1,150 pixels: too large
        recorder->ClearLog();
        // Queueing succeeds even for sprites that will not be drawn; they are dropped during the
        // flush.
        ASSERT_TRUE(queues().QueueSprite(Sprite(c.w, c.size)));
        (void)core->FlushRenderQueues();
        EXPECT_EQ(Drawn().size(), c.drawn ? 1u : 0u) << c.w;
    }
    SpriteQueueEntry none = Sprite(10, 1);
    // An entry without a material is accepted as well and skipped when flushed.
    none.material = nullptr;
    ASSERT_TRUE(queues().QueueSprite(none));
    recorder->ClearLog();
    (void)core->FlushRenderQueues();
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(DeferredRenderQueuesTest, TrailsDrawASegmentPerPairOfPointsUntilTheWidthRunsOut) {
    test::TestEffectClock clock;
    struct Case {
        int points;
        float growth;
        int segments;
    };
    // 1.0, then 0.4, then -0.2: the third segment is never drawn.
    for (const Case c : {Case{1, 0, 0}, Case{4, 0, 3}, Case{4, -0.6f, 2}, Case{3, -0.6f, 2}}) {
        PointTrail* trail = NewPointTrail(16, 1.0f, 1.0f, 0, &clock);
        for (int i = 0; i < c.points; ++i) {
            trail->AddPoint({float(i), 0, 10}, 0.1f);
        }
        trail->widthGrowth = c.growth;
        TrailQueueEntry entry;
        entry.material = Mat("trail");
        entry.trail = trail;
        ASSERT_TRUE(queues().QueueTrail(entry));
        recorder->ClearLog();
        (void)core->FlushRenderQueues();
        // A segment is a quad of 4 vertices and 2 triangles, and one trail makes one draw: 3
        // segments give {12, 6}. A single point has no pair, so no draw is recorded at all, not an
        // empty one.
        const auto expected =
            c.segments == 0 ? std::vector<std::pair<int, int>>{}
                            : std::vector<std::pair<int, int>>{{4 * c.segments, 2 * c.segments}};
        EXPECT_EQ(Drawn(), expected) << c.points << " " << c.growth;
        // The queue entry holds a plain pointer to the trail, so the trail may be deleted only
        // after the flush has used it.
        DeletePointTrail(trail);
    }
}

TEST_F(DeferredRenderQueuesTest, BeamsOfEveryKindBecomeOneQuadOfTheirMaterialsList) {
    BeamQueueEntry beam;
    beam.material = Mat("beam");
    beam.p0 = {0, 0, 0};
    beam.p1 = {0, 0, 5};
    beam.width = 1;
    beam.offset = {0, 1, 10};
    ASSERT_TRUE(queues().QueueBeam(beam));
    // The same entry goes into two queues and must yield a quad from each.
    ASSERT_TRUE(queues().QueueLateRibbon(beam));
    TwoPointBeamEntry streak;
    streak.material = Mat("beam");
    streak.p0 = {1, 0, 10};
    streak.p1 = {1, 0, 12};
    streak.width = 0.5f;
    ASSERT_TRUE(queues().QueueTwoPointBeam(streak));
    EndValueBeamEntry ends;
    ends.material = Mat("beam");
    ends.p0 = {2, 0, 10};
    ends.p1 = {2, 0, 12};
    ends.width = 0.5f;
    ASSERT_TRUE(queues().QueueEndValueBeam(ends));
    EndValueBeamEntry nothing = ends;
    // Accepted by the queue but adds no quad, so the total below stays at four.
    nothing.material = nullptr;
    ASSERT_TRUE(queues().QueueEndValueBeam(nothing));
    (void)core->FlushRenderQueues();
    // One material: all four quads in one draw.
    EXPECT_EQ(Drawn(), (std::vector<std::pair<int, int>>{{16, 8}}));
    for (int q = 0; q < DeferredRenderQueues::kQueues; ++q) {
        EXPECT_EQ(queues().GetCount(DeferredRenderQueues::Queue(q)), 0);
    }
}

TEST_F(DeferredRenderQueuesTest, TheLateQueueFlushesOnItsOwnAndRibbonsTurnWithTheirMatrix) {
    BeamQueueEntry ribbon;
    ribbon.material = Mat("ribbon");
    ribbon.p0 = {-1, 0, 0};
    ribbon.p1 = {1, 0, 0};
    ribbon.width = 2;
    ribbon.hasMatrix = true;
    ribbon.matrix.SetRotationAngles(0, 0, 4096);  // a quarter turn about z
    ribbon.offset = {0, 0, 10};
    ASSERT_TRUE(queues().QueueLateRibbon(ribbon));
    ASSERT_TRUE(queues().QueueBeam(ribbon));
    // Empties the late ribbons alone: the same ribbon in the beam queue is still waiting. The quad
    // now sits in the material's list, where its corners can be read before a core flush draws
    // them.
    queues().FlushLateQueue();
    EXPECT_EQ(queues().GetCount(DeferredRenderQueues::kLateRibbons), 0);
    EXPECT_EQ(queues().GetCount(DeferredRenderQueues::kBeams), 1);
    const SpriteTriList& list = *Mat("ribbon")->spriteList;
    ASSERT_EQ(list.GetVertexCount(), 4);
    const LitVertex* v = list.GetBuffer()->Storage();
    // (p0.x, p0.y - c) = (-1, -1) turned a quarter about z.
    EXPECT_NEAR(v[0].x, 1.0f, 1e-5f);
    // A quarter turn takes (x, y) to (-y, x), so (-1, -1) becomes (1, -1). The opposite corner (1,
    // 1) becomes (-1, 1), which is v[2].
    EXPECT_NEAR(v[0].y, -1.0f, 1e-5f);
    EXPECT_NEAR(v[0].z, 10.0f, 1e-5f);
    EXPECT_NEAR(v[2].x, -1.0f, 1e-5f);
    EXPECT_NEAR(v[2].y, 1.0f, 1e-5f);
}

TEST_F(DeferredRenderQueuesTest, AnEmptyFlushStillDrawsBothPipelinesUnderItsState) {
    const LitVertex v{0, 0, 10, 0xffffffff, 0, 0};
    // Four equal vertices enclose no area, yet the quad still counts as 4 vertices and 2
    // triangles.
    sprites.ListOf(*Mat("direct")).AddQuad(v, v, v, v);
    ScreenVertex corners[4];
    for (int i = 0; i < 4; ++i) {
        // Walks round the square: (10, 10), (15, 10), (15, 15), (10, 15).
        corners[i].x = 10.0f + 5.0f * float(i == 1 || i == 2);
        corners[i].y = 10.0f + 5.0f * float(i >= 2);
    }
    ASSERT_TRUE(screens.ListOf(*Mat("direct")).AddQuad(corners, true));
    // Compared after the flush to show that the pushed states were popped again.
    const int depth = core->GetStackDepth();
    recorder->ClearLog();
    (void)core->FlushRenderQueues();
    EXPECT_EQ(Drawn(), (std::vector<std::pair<int, int>>{{4, 2}, {4, 2}}));
    EXPECT_EQ(core->GetStackDepth(), depth);
    // Pushed before the draws: alpha blending on (state 27), no culling
    // (state 22 = 1); popped after them.
    const auto& calls = recorder->Calls();
    const auto firstDraw = std::find_if(
        calls.begin(), calls.end(), [](const auto& c) { return c.op == "DrawIndexedPrimitiveUP"; });
    // Searches only the calls before the first draw, since a state set later would not affect that
    // draw. Without a draw the whole log would be searched, but the check on Drawn above rules
    // that out.
    auto setBefore = [&](double state, double value) {
        return std::any_of(calls.begin(), firstDraw, [&](const auto& c) {
            return c.op == "SetRenderState" && c.args[0] == state && c.args[1] == value;
        });
    };
    EXPECT_TRUE(setBefore(27, 1));
    EXPECT_TRUE(setBefore(22, 1));
}

TEST_F(DeferredRenderQueuesTest, ScreenQuadsOutsideTheClipRectangleAreDroppedAndCrossingOnesCut) {
    TriList& list = screens.ListOf(*Mat("screen"));
    auto quad = [](float left, float top, float size, ScreenVertex out[4]) {
        for (int i = 0; i < 4; ++i) {
            out[i] = ScreenVertex();
            out[i].x = left + size * float(i == 1 || i == 2);
            out[i].y = top + size * float(i >= 2);
            out[i].colour = 0xFF000000u | (i == 1 || i == 2 ? 0xFFu : 0u);
        }
    };
    ScreenVertex corners[4];
    quad(-30, 100, 20, corners);  // wholly left of -0.5
    // The quad spans x from -30 to -10; AddQuad answers false and leaves the list as it was.
    EXPECT_FALSE(list.AddQuad(corners, true));
    EXPECT_EQ(list.GetVertexCount(), 0);
    quad(-10, 100, 20, corners);  // crossing the left edge: still four corners
    EXPECT_TRUE(list.AddQuad(corners, true));
    EXPECT_EQ(list.GetVertexCount(), 4);
    EXPECT_EQ(list.GetIndexCount(), 6);
    // A diamond whose left tip crosses: five corners, a fan of three triangles.
    ScreenVertex diamond[4];
    const float at[4][2] = {{-10, 100}, {10, 80}, {30, 100}, {10, 120}};
    for (int i = 0; i < 4; ++i) {
        diamond[i].x = at[i][0];
        diamond[i].y = at[i][1];
    }
    EXPECT_TRUE(list.AddQuad(diamond, true));
    // Cutting off the tip replaces one corner with two, giving 5 vertices and 9 indices on top of
    // the earlier 4 and 6.
    EXPECT_EQ(list.GetVertexCount(), 9);
    EXPECT_EQ(list.GetIndexCount(), 15);
    // Without clipping the crossing quad goes in whole.
    EXPECT_TRUE(list.AddQuad(corners, false));
    EXPECT_EQ(list.GetVertexCount(), 13);
}

TEST_F(DeferredRenderQueuesTest, A1025thEntryInOneFrameIsDroppedAndCounted) {
    for (int i = 0; i < DeferredRenderQueues::kCapacity; ++i) {
        ASSERT_TRUE(queues().QueueSprite(Sprite(10, 1)));
    }
    // Refused entries leave the queue at its capacity and are tallied separately, hence a dropped
    // count of 2.
    EXPECT_FALSE(queues().QueueSprite(Sprite(10, 1)));
    EXPECT_FALSE(queues().QueueSprite(Sprite(10, 1)));
    EXPECT_EQ(queues().GetCount(DeferredRenderQueues::kSprites), DeferredRenderQueues::kCapacity);
    EXPECT_EQ(queues().GetDroppedCount(), 2u);
    // Other queues are unaffected, and a new frame starts empty.
    TwoPointBeamEntry streak;
    EXPECT_TRUE(queues().QueueTwoPointBeam(streak));
    (void)core->BeginFrame();
    // Nothing was flushed here, so it is the start of the frame that empties the queues and makes
    // room again.
    EXPECT_EQ(queues().GetCount(DeferredRenderQueues::kSprites), 0);
    EXPECT_EQ(queues().GetCount(DeferredRenderQueues::kTwoPointBeams), 0);
    EXPECT_TRUE(queues().QueueSprite(Sprite(10, 1)));
}

}  // namespace
}  // namespace engine3d
