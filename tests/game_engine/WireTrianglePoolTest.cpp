/*
 * Exercises the wire triangle pool through its block, free and active counts, and through the
 * DrawPrimitiveUP calls that the fixture's recorder logs. Shapes only queue triangles;
 * DrawWireTriangles then draws what is queued, ages it by the time given and returns expired
 * triangles to the free list.
 */
#include "game_engine/render/WireTrianglePool.h"

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "game_engine/ViewFrustum.h"

namespace engine3d {
namespace {

using test::RenderCoreFixture;

class WireTrianglePoolTest : public ::testing::Test {
protected:
    RenderCoreFixture fixture;
    WireTrianglePool pool;
};

TEST_F(WireTrianglePoolTest, BlocksGrowByFourThousand) {
    WireTri* first = pool.AddWireTriangle({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, 0x00123456, 0);
    EXPECT_EQ(first->colour, 0xFF123456u);  // drawn opaque whatever the alpha
    for (int i = 1; i < 4001; ++i) {
        pool.AddWireTriangle({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, 0, 0);
    }
    // Triangle 4001 is the first that does not fit in one block of 4000, so a second is made and
    // 8000 - 4001 = 3999 stay free.
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    EXPECT_EQ(pool.GetFreeCount(), 3999);
    EXPECT_EQ(pool.GetActiveCount(), 4001);
}

TEST_F(WireTrianglePoolTest, ShapesAddTheirTriangles) {
    pool.DrawWirePoint({0, 0, 0}, 0, 1);
    EXPECT_EQ(pool.GetActiveCount(), 3);
    pool.DrawWireBox({0, 0, 0}, {1, 1, 1}, 0, 1);
    // The counts are running totals: 3 for the point, 12 for the box, 32 for the cylinder, then 12
    // again for the oriented box.
    EXPECT_EQ(pool.GetActiveCount(), 15);
    const float cylinder[5] = {0, 0, 0, 2, 1};
    pool.DrawWireCylinder(cylinder, 0, 1);
    EXPECT_EQ(pool.GetActiveCount(), 47);
    pool.DrawWireOrientedBox({0, 0, 0}, {1, 1, 1}, {5, 0, 0}, Quaternion{}, 0, 1);
    EXPECT_EQ(pool.GetActiveCount(), 59);
}

TEST_F(WireTrianglePoolTest, ShortLivedSpheresOutOfViewAddNothing) {
    RenderCore& core = *fixture.core;
    core.GetFrustum().Build(core.GetViewMatrix(), core.GetProjectionMatrix(), 1.0f, 1000.0f);
    const Vector3d behind{0, 0, -50};
    ASSERT_EQ(core.GetFrustum().TestSphere(behind, 1), kHidden);
    // The lifetime decides whether the frustum matters: at 0.4 the hidden sphere is dropped, at
    // 0.5 the same sphere is queued with its 32 triangles.
    pool.DrawWireSphere(behind, 1, 0, 0.4f, &core.GetFrustum());
    EXPECT_EQ(pool.GetActiveCount(), 0);
    pool.DrawWireSphere(behind, 1, 0, 0.5f, &core.GetFrustum());
    EXPECT_EQ(pool.GetActiveCount(), 32);
}

TEST_F(WireTrianglePoolTest, DrawsInBatchesOf597LinesAndFreesExpiredTriangles) {
    for (int i = 0; i < 200; ++i) {
        pool.AddWireTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, i < 100 ? 0.0f : 1.0f);
    }
    pool.DrawWireTriangles(*fixture.core, 0.5f);
    const auto draws = fixture.recorder->CallsOf("DrawPrimitiveUP");
    ASSERT_EQ(draws.size(), 2u);
    // 200 triangles of three lines make 600 lines: 199 whole triangles fill the first batch and
    // the last one goes alone. The 100 with zero lifetime are drawn before they are freed.
    EXPECT_EQ(draws[0].args[1], 597);
    EXPECT_EQ(draws[1].args[1], 3);
    EXPECT_EQ(draws[0].args[2], 24);
    EXPECT_EQ(pool.GetActiveCount(), 100);
    EXPECT_EQ(pool.GetFreeCount(), 3900);
    EXPECT_EQ(fixture.core->GetStackDepth(), 0);

    // The rest expire after another half second and a frame below zero.
    pool.DrawWireTriangles(*fixture.core, 0.5f);
    // A lifetime of 1.0 less two halves is exactly 0, which still counts as alive.
    EXPECT_EQ(pool.GetActiveCount(), 100);
    pool.DrawWireTriangles(*fixture.core, 0.1f);
    EXPECT_EQ(pool.GetActiveCount(), 0);
    fixture.recorder->ClearLog();
    fixture.core->DrawWireTriangles(0.1f);  // the core's own pool is empty too
    EXPECT_TRUE(fixture.recorder->CallsOf("DrawPrimitiveUP").empty());
    // Freed triangles are reused before a new block is made.
    pool.AddWireTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0);
    EXPECT_EQ(pool.GetBlockCount(), 1u);
}

}  // namespace
}  // namespace engine3d
