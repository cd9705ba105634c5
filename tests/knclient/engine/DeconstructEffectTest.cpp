/*
 * Checks how DeconstructEffect places its effects round a building and moves the mesh over time.
 * Outline points come either from an even ring round the position or from the corners of the mesh,
 * reduced to one point per angular sector. The static sector and outline helpers are tested alone
 * first, then whole objects over a small crate model. A mesh outline is kept by the class and
 * shared between objects, so the order in which objects are made decides which one walks the
 * triangles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFrontMeshes.h"
#include "core/engine3d/CommandParser.h"
#include "game_engine/FacadeFixture.h"
#include "knclient/engine/DeconstructEffect.h"

namespace engine3d::test {
namespace {

TEST(DeconstructSectors, NegativeHeadingsKeepTheirSector) {
    struct Case {
        int32_t heading, count, sector;
    };
    // A full turn is 16384 units, so four sectors are 4096 wide. A heading of -6144 wraps to 10240
    // and falls in sector 2; -1 wraps to 16383 and falls in the last of 32. Plain division would
    // round small negative headings to sector 0. The last row wraps through several turns to 8192,
    // again sector 2.
    const Case cases[] = {{2048, 4, 0}, {6144, 4, 1},  {-6144, 4, 2}, {-2048, 4, 3},
                          {-1, 32, 31}, {16384, 4, 0}, {0, 1, 0},     {-16384 * 3 - 8192, 4, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(DeconstructEffect::SectorOf(c.heading, c.count), c.sector) << c.heading;
    }
}

TEST(DeconstructSectors, CornersGiveOnePointPerSectorPushedOut) {
    float height = -1;
    // The fifth point lies in the same direction as (1, 1) but nearer the middle, so it adds no
    // outline point. It still supplies the height of 1.5.
    const std::vector<Vector3d> outline = DeconstructEffect::OutlineOfPoints(
        {{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {0.5f, 0.5f, 1.5f}}, 4, height);
    EXPECT_FLOAT_EQ(height, 1.5f);
    ASSERT_EQ(outline.size(), 4u);
    // A corner is sqrt(2) from the middle and is pushed out by 0.5 along its own direction. On
    // each axis that gives (1.41421 + 0.5) * 0.70711, about 1.3536.
    const float reach = (std::sqrt(2.0f) + 0.5f) * std::sqrt(0.5f);
    const float signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(outline[i].x, signs[i][0] * reach, 1e-3f) << i;
        EXPECT_NEAR(outline[i].y, signs[i][1] * reach, 1e-3f) << i;
        EXPECT_EQ(outline[i].z, 0.0f);
    }
}

class DeconstructEffectTest : public FacadeFixture {
protected:
    void SetUp() override {
        // Two triangles sharing the corners (1, 1) and (-1, -1).
        WriteModel(TriangleModel(
            "crate", {{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, 1, 0.02f}, {-1, -1, 0}, {1, -1, 2}},
            2));
        FacadeFixture::SetUp();
        CommandParser::GetGlobal()->ExecuteText("ef_begin deconstruct_effect\nef_end\n");
    }
    const int32_t turn[3] = {0, 0, 0};
};

TEST_F(DeconstructEffectTest, RingPointsStandRoundThePosition) {
    // With the ring flag set, point i stands at i * 360 / 4 degrees, counted from +x towards +y,
    // at radius 0.8 and at the height of the position.
    DeconstructEffect effect(InternName("crate"), InternName("deconstruct_effect"), {}, {10, 20, 3},
                             turn, true, 0.8f, 4, 1.6f, true);
    const std::vector<Vector3d>& ring = effect.GetOutline();
    ASSERT_EQ(ring.size(), 4u);
    const float expected[4][2] = {{10.8f, 20}, {10, 20.8f}, {9.2f, 20}, {10, 19.2f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(ring[i].x, expected[i][0], 1e-4f);
        EXPECT_NEAR(ring[i].y, expected[i][1], 1e-4f);
        EXPECT_EQ(ring[i].z, 3.0f);
    }
    EXPECT_EQ(effect.GetEffectCount(), 4u);
    // The ring needs no corners, so the mesh is not walked even though "crate" exists.
    EXPECT_EQ(effect.GetTrianglesWalked(), 0);

    DeconstructEffect wide(InternName("crate"), InternName("deconstruct_effect"), {}, {0, 0, 0},
                           turn, true, 1.0f, 32, 2.0f, false);
    ASSERT_EQ(wide.GetOutline().size(), 32u);
    // 512 angle units apart: the second point at 11.25 degrees.
    EXPECT_NEAR(std::atan2(wide.GetOutline()[1].y, wide.GetOutline()[1].x), 0.19635f, 1e-4f);
}

TEST_F(DeconstructEffectTest, TheMeshOutlineIsWorkedOutOnceAndCached) {
    DeconstructEffect first(InternName("crate"), InternName("deconstruct_effect"), {}, {100, 0, 0},
                            turn, false, 0.8f, 4, 2.0f, false);
    // Two walked triangles mean the outline was not in the cache yet. An earlier mesh outline of
    // "crate" would turn this into 0.
    EXPECT_EQ(first.GetTrianglesWalked(), 2);
    // The shared corners came once; the one 0.02 above (1, 1) is the same point.
    ASSERT_EQ(first.GetOutline().size(), 4u);
    EXPECT_FLOAT_EQ(first.GetHeight(), 2.0f);
    EXPECT_NEAR(first.GetOutline()[0].x, 100 + (std::sqrt(2.0f) + 0.5f) * std::sqrt(0.5f), 1e-3f);

    const int32_t quarter[3] = {0, 0, 4096};
    // Same mesh with another position, a quarter turn (4096 of 16384) and 9.0 in place of 2.0. The
    // cached corners are used again, so the height stays 2 and ignores the 9.0, while the
    // outline's z follows the new position.
    DeconstructEffect second(InternName("crate"), InternName("deconstruct_effect"), {}, {0, 0, 5},
                             quarter, false, 0.8f, 4, 9.0f, false);
    EXPECT_EQ(second.GetTrianglesWalked(), 0);
    EXPECT_FLOAT_EQ(second.GetHeight(), 2.0f);
    ASSERT_EQ(second.GetOutline().size(), 4u);
    EXPECT_EQ(second.GetOutline()[0].z, 5.0f);
    EXPECT_EQ(second.GetEffectCount(), 4u);
}

TEST_F(DeconstructEffectTest, MeshesRiseOrSinkOverTheirTime) {
    DeconstructEffect build(InternName("nothing_here"), InternName("deconstruct_effect"), {},
                            {0, 0, 10}, turn, true, 0.8f, 4, 2.0f, true);
    // A mesh being built comes up from below: 1 under its place after 2 seconds, exactly on it
    // after 4, when Update returns false to say it is done.
    EXPECT_TRUE(build.Update(2.0f));
    EXPECT_FLOAT_EQ(build.GetMeshPosition().z, 9.0f);
    EXPECT_FALSE(build.Update(2.0f));
    EXPECT_FLOAT_EQ(build.GetMeshPosition().z, 10.0f);

    DeconstructEffect apart(InternName("nothing_here"), InternName("deconstruct_effect"), {},
                            {0, 0, 10}, turn, true, 0.8f, 4, 2.0f, false);
    // Taking apart starts at the position and sinks, 1.5 down after 2.5 seconds. The steps add up
    // to 4.99 and then 5.00 seconds, so the last one shows where the time ends.
    EXPECT_TRUE(apart.Update(2.5f));
    EXPECT_FLOAT_EQ(apart.GetMeshPosition().z, 8.5f);
    EXPECT_TRUE(apart.Update(2.49f));
    EXPECT_FALSE(apart.Update(0.01f));

    // A mesh that does not load gives no outline and places nothing.
    DeconstructEffect missing(InternName("nothing_here"), InternName("deconstruct_effect"), {},
                              {0, 0, 0}, turn, false, 0.8f, 32, 2.0f, true);
    EXPECT_TRUE(missing.GetOutline().empty());
    EXPECT_EQ(missing.GetEffectCount(), 0u);
}

}  // namespace
}  // namespace engine3d::test
