/*
 * Checks ray against upright cylinder tests, radius queries on a small hand-built tree of sphere
 * packs, and the copying of a five-word record through a mesh buffer. The ray cases pin down which
 * two values come back for each direction of ray. The tree cases depend on a fixture whose split
 * planes are placed so that pruning, and not only distance, decides the result. The record case
 * writes with one mesh and reads the same bytes back through another.
 */
#include "game_engine/GeometrySearch.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/ByteReader.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/mesh/UberMesh.h"

namespace engine3d {
namespace {

TEST(GeometrySearchTest, RaysAlongTheAxisCompareHeights) {
    float nearT = 0, farT = 0;
    // Straight down the axis from inside the body: the far value is positive.
    EXPECT_TRUE(
        RayCylinderTest({0, 0, 2}, {0, 0, -1}, 100, {0, 0, 0}, {0, 0, 1}, 1, 5, nearT, farT));
    // For a ray along the axis the values are cap heights relative to the origin: 0 - 2 = -2 and 5
    // - 2 = 3.
    EXPECT_FLOAT_EQ(nearT, -2.0f);
    EXPECT_FLOAT_EQ(farT, 3.0f);
    EXPECT_FALSE(
        RayCylinderTest({0, 0, 10}, {0, 0, -1}, 100, {0, 0, 0}, {0, 0, 1}, 1, 5, nearT, farT));
    EXPECT_FALSE(
        RayCylinderTest({3, 0, 2}, {0, 0, -1}, 100, {0, 0, 0}, {0, 0, 1}, 1, 5, nearT, farT));
}

TEST(GeometrySearchTest, AHorizontalRayAtExactlyTheRadiusHits) {
    float nearT = 0, farT = 0;
    EXPECT_TRUE(
        RayCylinderTest({-10, 1, 1}, {1, 0, 0}, 100, {0, 0, 0}, {0, 0, 1}, 1, 5, nearT, farT));
    // At y = 1 the ray only touches the radius 1 circle, so the half chord is 0 and both values
    // are the 10 units to the axis.
    EXPECT_FLOAT_EQ(nearT, 10.0f);
    EXPECT_FLOAT_EQ(farT, 10.0f);
    EXPECT_FALSE(
        RayCylinderTest({-10, 1.01f, 1}, {1, 0, 0}, 100, {0, 0, 0}, {0, 0, 1}, 1, 5, nearT, farT));
    // Through the middle, from 10 units away.
    EXPECT_TRUE(
        RayCylinderTest({-10, 0, 1}, {1, 0, 0}, 100, {0, 0, 0}, {0, 0, 1}, 2, 5, nearT, farT));
    // The half chord equals the radius 2 here, giving 10 - 2 and 10 + 2.
    EXPECT_FLOAT_EQ(nearT, 8.0f);
    EXPECT_FLOAT_EQ(farT, 12.0f);
    // Behind the origin: both values negative.
    EXPECT_FALSE(
        RayCylinderTest({10, 0, 1}, {1, 0, 0}, 100, {0, 0, 0}, {0, 0, 1}, 2, 5, nearT, farT));

    Vector3d entry, second;
    aliases::VerticalCylinder body{0, 0, 2, 0, 5};
    EXPECT_TRUE(aliases::SegmentCylinderTest(body, {-10, 0, 1}, {1, 0, 0}, 100, entry, second));
    // The alias returns points instead of distances: -10 + 8 = -2 and -10 + 12 = 2.
    EXPECT_FLOAT_EQ(entry.x, -2.0f);
    EXPECT_FLOAT_EQ(second.x, 2.0f);
}

class SpherePackSearchTest : public ::testing::Test {
protected:
    SpherePackObject near{{0, 0, 0}, 1, 2, 0x1};
    SpherePackObject other{{3, 0, 0}, 1, 2, 0x2};
    SpherePackObject beyond{{66, 0, 0}, 70, 2, 0x1};
    SpherePackSearchNode leafBeyond{&beyond, 66, 0};
    SpherePackSearchNode leafOther{&other, 3, 0};
    SpherePackSearchNode low{&near, 0, 0, nullptr, &leafOther};
    // The root holds no pack, only a split at x = 65: near and other hang on its low side, beyond
    // on its high side. Nodes point at sibling members, so those must be declared before the nodes
    // that use them.
    SpherePackSearchNode root{nullptr, 65, 0, &low, &leafBeyond};
    SpherePackTree tree{&root};
    SpherePackResult results[8];
};

TEST_F(SpherePackSearchTest, AQueryDoesNotCrossASplitPlane65Away) {
    // The pack beyond reaches the centre, but its side of the split is pruned.
    EXPECT_EQ(tree.FindInRadius(0x1, {0, 0, 0}, 1, results, 8, 0), 1);
    EXPECT_EQ(results[0].object, &near);
    // Within radius + 60 of the split the far side is searched.
    EXPECT_EQ(tree.FindInRadius(0x1, {10, 0, 0}, 1, results, 8, 0), 1);
    EXPECT_EQ(results[0].object, &beyond);
}

TEST_F(SpherePackSearchTest, MasksHeightAndTheMaximumCount) {
    // A mask of 0 accepts every pack. Near is 1 away and other 2, both within 2 + 1; beyond stays
    // pruned because 64 exceeds 62.
    EXPECT_EQ(tree.FindInRadius(0, {1, 0, 0}, 2, results, 8, 0), 2);
    EXPECT_EQ(tree.FindInRadius(0x2, {1, 0, 0}, 2, results, 8, 0), 1);
    EXPECT_EQ(results[0].object, &other);
    // With maximum count 1 the search stops at the first hit.
    EXPECT_EQ(tree.FindInRadius(0, {1, 0, 0}, 2, results, 1, 0), 1);
    EXPECT_EQ(results[0].object, &near);
    // Height counts unless ignored.
    EXPECT_EQ(tree.FindInRadius(0x1, {0, 0, 5}, 1, results, 8, 0), 0);
    EXPECT_EQ(tree.FindInRadius(0x1, {0, 0, 5}, 1, results, 8, SpherePackTree::kIgnoreHeight), 1);
    EXPECT_EQ(aliases::KdTreeSearch(tree, 0x1, {0, 0, 5}, 1, results, 8, true), 1);
    SpherePackTree empty;
    EXPECT_EQ(empty.FindInRadius(0, {0, 0, 0}, 100, results, 8, 0), 0);
}

TEST(GeometrySearchTest, FiveWordRecordsCopyToTheCombinedMeshAndReadBack) {
    const uint8_t bytes[22] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 9, 9};
    ByteReader reader(bytes, sizeof bytes);
    UberMesh build(InternName("build"));
    FiveWordRecord record;
    record.Read(reader, &build);
    // Words are little-endian, so the bytes 5, 0, 0, 0 make 5. The two trailing 9s are not part of
    // the record, hence 20 bytes in the build.
    EXPECT_EQ(record.words[4], 5u);
    ASSERT_EQ(build.GetBuild().size(), 20u);

    UberMesh file(InternName("file"));
    file.OpenEntry(build.GetBuild(), {});
    FiveWordRecord back;
    back.ReadFromUberMesh(file);
    EXPECT_EQ(back.words[0], 1u);
    EXPECT_EQ(back.words[4], 5u);

    // A short reader leaves the words it cannot give.
    ByteReader shortReader(bytes, 6);
    FiveWordRecord partial;
    partial.words[1] = 77;
    partial.Read(shortReader, nullptr);
    EXPECT_EQ(partial.words[0], 1u);
    EXPECT_EQ(partial.words[1], 77u);
}

}  // namespace
}  // namespace engine3d
