/*
 * Checks the client's collision zone against a real engine zone: the state it gets, the handle it
 * keeps, and how it behaves before it has one. Setting an acquire radius or region is what creates
 * the engine zone; later calls reuse it until Release.
 */
#include <gtest/gtest.h>

#include "game_engine/FacadeFixture.h"
#include "game_engine/world/CollisionZone.h"
#include "knclient/engine/ClientCollisionZone.h"

namespace engine3d::test {
namespace {

class ClientCollisionZoneTest : public FacadeFixture {
protected:
    // Reads the state from the engine object behind the handle, so the zone must exist: a caller
    // checks HasZone first.
    static uint32_t EngineState(const ClientCollisionZone& zone) {
        return static_cast<CollisionZone*>(zone.GetHandle().record->object)->GetState();
    }
};

TEST(ClientCollisionZoneStates, FullnessAndModeGiveTheEngineState) {
    struct Case {
        bool full;
        int32_t mode;
        uint32_t state;
    };
    // The base is 0x87; fullness adds 0x08, mode 1 adds 0x40 and mode 2 adds 0x20040. Full with
    // mode 2 is thus 0x200CF.
    const Case cases[] = {
        {true, 2, 0x200CF}, {false, 0, 0x87},    {false, 1, 0xC7},
        {true, 0, 0x8F},    {false, 2, 0x200C7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClientCollisionZone::ZoneState(c.full, c.mode), c.state)
            << c.full << " " << c.mode;
    }
}

TEST_F(ClientCollisionZoneTest, WithoutARegionNothingIsCreatedAndQueriesAnswerNothing) {
    ClientCollisionZone zone;
    zone.queryPosition = {1, 2, 3};
    EXPECT_EQ(zone.UpdateGroundZ(), 0.0f);
    EXPECT_EQ(zone.UpdateGroundZ(true), 0.0f);
    EXPECT_FALSE(zone.Acquire({0, 0, 0}));
    EXPECT_FALSE(zone.IsDirty());
    // Starts nonzero to show that GetWorld writes the count even when it returns null.
    int32_t count = 7;
    EXPECT_EQ(zone.GetWorld(count), nullptr);
    EXPECT_EQ(count, 0);
    zone.Clear();
    zone.Render();
    zone.SetWaterOffset(1);
    EXPECT_FALSE(zone.HasZone());
}

TEST_F(ClientCollisionZoneTest, RegionCreatesTheZoneWithItsStateAndReleaseForgetsIt) {
    ClientCollisionZone zone;
    EXPECT_TRUE(zone.SetAcquireRadius(5, true, 2));
    ASSERT_TRUE(zone.HasZone());
    EXPECT_EQ(EngineState(zone), 0x200CFu);
    const E3DHandle first = zone.GetHandle();
    EXPECT_TRUE(zone.SetAcquireRegion({-1, -1, -1}, {1, 1, 1}, 0.5f, 0, false, 1));
    EXPECT_EQ(zone.GetHandle().record, first.record) << "the zone is made once";
    EXPECT_EQ(EngineState(zone), 0xC7u);
    zone.Release();
    EXPECT_FALSE(zone.HasZone());
    EXPECT_FALSE(first.IsLive());
}

}  // namespace
}  // namespace engine3d::test
