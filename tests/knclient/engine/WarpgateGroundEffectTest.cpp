#include <gtest/gtest.h>

#include "knclient/engine/WarpgateGroundEffect.h"

namespace {

TEST(WarpgateGroundEffectTest, KindsOutsideTheTableAreKindZero) {
    const WarpgateMarker seven(1, {0, 0, 0}, 7, 1.0f);
    EXPECT_EQ(seven.GetKind(), 0);
    EXPECT_EQ(seven.GetOuterRadius(), 235.0f);
    EXPECT_EQ(seven.GetInnerRadius(), 220.0f);
    EXPECT_EQ(seven.GetFlatOuterRadius(), 30.0f);
    EXPECT_EQ(seven.GetFlatInnerRadius(), 10.0f);
    const WarpgateMarker negative(2, {0, 0, 0}, -1, 2.0f);
    EXPECT_EQ(negative.GetOuterRadius(), 470.0f);
    EXPECT_EQ(seven.GetTimers()[3], 0.075f);
    EXPECT_TRUE(seven.IsActive());
}

TEST(WarpgateGroundEffectTest, ZonesKeepCoverOffActiveOrNot) {
    WarpgateGroundEffect set;
    ASSERT_TRUE(set.Add(5, {1000, 1000, 50}, 1, 2.0f));
    EXPECT_FALSE(set.Add(5, {0, 0, 0}, 0, 1.0f)) << "the identifier exists";
    EXPECT_EQ(set.Find(5)->GetPosition().x, 1000.0f);
    EXPECT_TRUE(set.IsInZone(1000 + 199.0f, 1000));
    EXPECT_FALSE(set.IsInZone(1000 + 200.0f, 1000));
    EXPECT_TRUE(set.IsInZone(1000 + 141.0f, 1000 + 141.0f));
    set.SetActive(5, false);
    set.SetActive(99, false);
    EXPECT_FALSE(set.Find(5)->IsActive());
    EXPECT_TRUE(set.IsInZone(1000, 1000)) << "inactive markers keep their zone";
    set.Clear();
    EXPECT_FALSE(set.IsInZone(1000, 1000));
    EXPECT_EQ(set.GetCount(), 0u);
}

}  // namespace
