/*
 * Feeds script commands to the level-of-detail curve factory and checks the tables they produce.
 * lod_begin makes or selects a curve, and lod_curve then fills its 256 buckets from a list of
 * distances, even when it arrives in a later script. Level turns a squared distance and its scales
 * into a bucket and reads the level there.
 */
#include "game_engine/resources/LODCurveFactory.h"

#include <gtest/gtest.h>

#include "EngineScriptFixture.h"

namespace engine3d {
namespace {

class LODCurveFactoryTest : public ::testing::Test, public test::EngineScriptFixture {
protected:
    LODCurveFactory factory;

    // The level at a plain distance (field of view and scales 1).
    int32_t At(const LODCurve& curve, float distance) {
        // Level expects the squared distance, hence the multiplication.
        return LODCurveFactory::Level(curve, distance * distance, 1.0f, 1.0f, 1.0f);
    }
};

TEST_F(LODCurveFactoryTest, NewCurveHasFourLevelsUpToForty) {
    const uint32_t stamp = factory.GetStamp();
    Script("lod_begin tank");
    EXPECT_EQ(factory.GetStamp(), stamp + 1);
    LODCurve* curve = factory.LocateCurve("tank", false);
    ASSERT_NE(curve, nullptr);
    EXPECT_FLOAT_EQ(curve->farDistance, 40.0f);
    // 256 buckets over 40 units give 6.4 per unit, so each of the four levels spans 64 buckets, or
    // 10 units.
    EXPECT_FLOAT_EQ(curve->scale, 6.4f);
    const struct {
        int bucket, level;
    } cases[] = {{0, 0}, {63, 0}, {64, 1}, {127, 1}, {128, 2}, {191, 2}, {192, 3}, {255, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(curve->levels[size_t(c.bucket)], c.level) << c.bucket;
    }
    EXPECT_EQ(At(*curve, 4.0f), 0);
    EXPECT_EQ(At(*curve, 16.0f), 1);
    EXPECT_EQ(At(*curve, 1e6f), 3);  // never 4
}

TEST_F(LODCurveFactoryTest, ThresholdsAreMadeNonDecreasing) {
    Script("lod_begin rock\nlod_curve 30 20 40");
    LODCurve* curve = factory.LocateCurve("rock", false);
    ASSERT_NE(curve, nullptr);
    EXPECT_FLOAT_EQ(curve->farDistance, 40.0f);
    // Thresholds 30, 30, 40: nothing below 30, then straight to level 2.
    EXPECT_EQ(curve->levels[191], 0);
    // Bucket 192 is 30 * 6.4. The 20 was raised to 30, which leaves level 1 with no width.
    EXPECT_EQ(curve->levels[192], 2);
    EXPECT_EQ(curve->levels[255], 2);
}

TEST_F(LODCurveFactoryTest, ALastThresholdOfZeroOrLessIsIgnored) {
    Script("lod_begin rock\nlod_curve 5 10");
    // A copy, because later commands change the same curve in place; the pointer taken below sees
    // the new far distance without another lookup.
    const LODCurve before = *factory.LocateCurve("rock", false);
    Script("lod_curve 0\nlod_curve -3 -1\nlod_curve");
    const LODCurve* after = factory.LocateCurve("rock", false);
    EXPECT_EQ(after->farDistance, before.farDistance);
    EXPECT_EQ(after->levels, before.levels);
    // The last threshold counts after the thresholds were made non-decreasing.
    Script("lod_curve 8 0");
    // 8 0 becomes 8 8, so the last threshold is positive and the command is accepted.
    EXPECT_EQ(after->farDistance, 8.0f);
}

TEST_F(LODCurveFactoryTest, CurvesLoadFromTheDatabaseOrAreMadeFlat) {
    Record("lodcurve", "tree", "lod_begin tree\nlod_curve 100 200\n");
    LODCurve* tree = factory.LocateCurve("tree", false);
    ASSERT_NE(tree, nullptr);
    // 150 of 200 units is bucket 192, past the first threshold at 128.
    EXPECT_EQ(At(*tree, 150.0f), 1);

    // Must precede the lookup with true, which makes the curve and would leave nothing missing to
    // test.
    EXPECT_EQ(factory.LocateCurve("crate", false), nullptr);
    LODCurve* flat = factory.LocateCurve("crate", true);
    ASSERT_NE(flat, nullptr);
    for (float d : {0.0f, 100.0f, 2000.0f, 1e9f}) {
        EXPECT_EQ(At(*flat, d), 0) << d;
    }
}

TEST_F(LODCurveFactoryTest, AdaptiveScaleOnlyMovesCoarserLevels) {
    Script("lod_begin car\nlod_curve 10 20 30 40");
    const LODCurve& car = *factory.LocateCurve("car", false);
    // Level 0 stays 0 whatever the adaptive scale.
    EXPECT_EQ(LODCurveFactory::Level(car, 81.0f, 1.0f, 1.0f, 2.0f), 0);
    // Level 1 at 16 units becomes level 3 at twice the distance.
    EXPECT_EQ(LODCurveFactory::Level(car, 256.0f, 1.0f, 1.0f, 2.0f), 3);
    // The field of view scales the distance too.
    EXPECT_EQ(LODCurveFactory::Level(car, 64.0f, 2.0f, 1.0f, 1.0f), 1);
}

}  // namespace
}  // namespace engine3d
