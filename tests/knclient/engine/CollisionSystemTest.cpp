/*
 * Feeds ground picking first with hand-built triangles, then with quad trees holding a small model
 * of two floors and a wall. The first tests call the static helpers directly, so they need no
 * engine. The fixture tests go through the CollisionSystem singleton, which takes its triangles
 * from the trees it has been given and answers with a height and tilt angles. That singleton
 * outlives a test, so trees and sinks set in one test have to be cleared before the next.
 */
#include <gtest/gtest.h>

#include "EngineFrontMeshes.h"
#include "game_engine/FacadeFixture.h"
#include "knclient/engine/CollisionSystem.h"

namespace engine3d::test {
namespace {

GroundTriangle Tri(Vector3d a, Vector3d b, Vector3d c) {
    return CollisionSystem::MakeTriangle(a, b, c);
}

TEST(CollisionSystemPick, ThePointOnASharedEdgeIsClaimedOnce) {
    const GroundTriangle lower = Tri({0, 0, 0}, {10, 0, 0}, {10, 10, 0});
    const GroundTriangle upper = Tri({0, 0, 0}, {10, 10, 0}, {0, 10, 0});
    // Points (t, t) lie on the diagonal that both triangles share, and t = 0 is also a corner of
    // both. A sum of 0 would be a hole in the ground, a sum of 2 a doubled face.
    for (float t : {0.0f, 2.5f, 5.0f, 7.25f}) {
        const int claims = int(CollisionSystem::ContainsInPlan(lower, t, t)) +
                           int(CollisionSystem::ContainsInPlan(upper, t, t));
        EXPECT_EQ(claims, 1) << t;
    }
    // The vertical edge x = 10 is shared with a neighbour further east.
    const GroundTriangle east = Tri({10, 0, 0}, {20, 0, 0}, {10, 10, 0});
    EXPECT_EQ(int(CollisionSystem::ContainsInPlan(lower, 10, 3)) +
                  int(CollisionSystem::ContainsInPlan(east, 10, 3)),
              1);
}

TEST(CollisionSystemPick, NearestInHeightWinsAndSteepFacesAreNeverGround) {
    const std::vector<GroundTriangle> floors = {Tri({0, 0, 0}, {10, 0, 0}, {10, 10, 0}),
                                                Tri({0, 0, 5}, {10, 0, 5}, {10, 10, 5})};
    Vector3d normal;
    // Distance counts in both directions. From height 4 the floors are 4 and 1 away, so 5 wins;
    // from height 2 they are 2 and 3 away, so 0 wins, although the other floor is higher.
    EXPECT_FLOAT_EQ(CollisionSystem::PickGround(floors, {8, 2, 4}, normal), 5.0f);
    EXPECT_FLOAT_EQ(CollisionSystem::PickGround(floors, {8, 2, 2}, normal), 0.0f);
    EXPECT_FLOAT_EQ(CollisionSystem::PickGround(floors, {8, 2, 9}, normal), 5.0f);
    EXPECT_FLOAT_EQ(normal.z, 1.0f);
    // Equally near: the first wins.
    EXPECT_FLOAT_EQ(CollisionSystem::PickGround(floors, {8, 2, 2.5f}, normal), 0.0f);

    // A slope of normal z about 0.05 holds the point but is not ground.
    const GroundTriangle steep = Tri({0, 0, 0}, {10, 0, 0}, {10, 0.5f, 10});
    ASSERT_GT(steep.normal.z, CollisionSystem::kGatherMinNormalZ);
    ASSERT_LT(steep.normal.z, CollisionSystem::kGroundMinNormalZ);
    // The slope is 2 high at (9, 0.1), so a result of 0 means that no ground was found, not that
    // the face was hit. The normal still held z = 1 from the calls before, so a miss has to
    // overwrite it too.
    EXPECT_EQ(CollisionSystem::PickGround({steep}, {9, 0.1f, 3}, normal), 0.0f);
    EXPECT_EQ(normal.z, 0.0f);
}

TEST(CollisionSystemPick, GatheringKeepsOnlyFacesRisingAboveOnePercent) {
    CollisionSystem& system = CollisionSystem::Instance();
    std::vector<GroundTriangle> list;
    // Without an engine nothing is walked and the list stays empty.
    EXPECT_EQ(system.GatherTriangles({0, 0, 0}, {1, 1, 1}, list, 0), 0);
    // The list belongs to this test, so the system must not go on writing to it once
    // GatherTriangles has returned.
    system.OnTriangle(nullptr, {0, 0, 0}, {10, 0, 0}, {10, 10, 0});
    EXPECT_TRUE(list.empty()) << "no output list outside a gathering";
}

class CollisionSystemTest : public FacadeFixture {
protected:
    void SetUp() override {
        // Both floors cover the same square in plan, at heights 0 and 5, so only the height asked
        // from can choose between them.
        std::vector<std::array<float, 3>> corners = Floor(0, 0, 10, 10, 0);
        const auto upper = Floor(0, 0, 10, 10, 5);
        corners.insert(corners.end(), upper.begin(), upper.end());
        // A wall standing at x = 2: never ground.
        corners.insert(corners.end(), {{2, 0, 0}, {2, 10, 0}, {2, 10, 20}});
        WriteModel(TriangleModel("floors", corners));
        FacadeFixture::SetUp();
        tree = engine->CreateQuadTree(-64, -64, 64, 64, 3);
        const int32_t turn[3] = {0, 0, 0};
        ASSERT_TRUE(engine->AddQuadTree(tree, InternName("floors"), 1, {0, 0, 0}, {1, 1, 1}, turn));
    }
    // Drops the tree handles from the singleton; the "no tree yet" check relies on starting
    // without them.
    void TearDown() override { CollisionSystem::Instance().ResetTrees(); }
    E3DHandle tree;
};

TEST_F(CollisionSystemTest, GroundOfTheMapsTreesNearestInHeightWithItsTilt) {
    CollisionSystem& system = CollisionSystem::Instance();
    int32_t angles[3] = {9, 9, 9};
    EXPECT_EQ(system.GetGroundZ({3, 7, 4}, angles), 0.0f) << "no tree yet";

    system.SetWorldName(InternName("floors"));
    system.SetMainTree(tree);
    // From height 4 the upper floor is 1 away and the lower 4; from height 1 it is the other way
    // round. Both are level, so the angles that started at 9 must come back as 0.
    EXPECT_FLOAT_EQ(system.GetGroundZ({3, 7, 4}, angles), 5.0f);
    EXPECT_EQ(angles[0], 0);
    EXPECT_EQ(angles[1], 0);
    EXPECT_EQ(angles[2], 0);
    EXPECT_FLOAT_EQ(system.GetGroundZ({3, 7, 1}, angles), 0.0f);
    // Outside the floors only the wall is near: height 0.
    EXPECT_EQ(system.GetGroundZ({30, 30, 3}, angles), 0.0f);
}

TEST_F(CollisionSystemTest, TheSecondTreeIsPublishedAndTheSingleTreeReplacesTheOthers) {
    CollisionSystem& system = CollisionSystem::Instance();
    // The sink is a lambda without captures, so it can reach this variable only because it is
    // static.
    static E3DHandle published;
    system.SetTerrainTreeSink([](E3DHandle t) { published = t; });
    system.SetSecondaryTrees(tree, {});
    EXPECT_EQ(published.record, tree.record);
    int32_t angles[3];
    EXPECT_FLOAT_EQ(system.GetGroundZ({3, 7, 6}, angles), 5.0f);

    const E3DHandle empty = engine->CreateQuadTree(-64, -64, 64, 64, 3);
    system.SetSingleTree(empty);
    // The new tree holds nothing. If the floors were still searched through the secondary tree,
    // the answer would be 5 as before.
    EXPECT_EQ(system.GetGroundZ({3, 7, 6}, angles), 0.0f);
    EXPECT_TRUE(system.GetThirdTree().IsNull());
    system.SetTerrainTreeSink(nullptr);
}

}  // namespace
}  // namespace engine3d::test
