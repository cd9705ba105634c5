/*
 * Tests the capture flag timer, the module limits and the building type names, none of which needs
 * a game_objects database here. The flag tests install their own GameClock and step it by hand, so
 * the expected times are exact. The limit tests add modules zone by zone to one ZoneDataManager
 * and ask after each step whether another would be allowed; the counts build up within a test, so
 * the order of its steps matters. The last test looks up type numbers and runs the shuttle rename
 * over pairs of zone and type.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/GameClock.h"
#include "knshare/zones/BuildingTypeNames.h"
#include "knshare/zones/ZoneCaptureFlagInfo.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneTable.h"
#include "knshare/zones/ZoneZureModuleInfo.h"

namespace {

class CaptureFlagTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter function returns 0 on every call, so real time does not leak into the tests.
        // The instance has to be replaced before now is written, since Get must return the new
        // clock.
        GameClock::ReplaceInstance(std::make_unique<GameClock>(
            GameClockCounter{[] { return uint64_t{0}; }, 1000}, 0, false));
        GameClock::Get()->now = 10000;
    }
    void TearDown() override { GameClock::DestroyInstance(); }
};

TEST_F(CaptureFlagTest, TimeLeftFollowsTheGameClock) {
    ZoneCaptureFlagInfo flag(4, 1, 0x1234, 0x5678, 1.5f, 2.5f, 3000, true);
    // The constructor takes the time left, and the end is absolute: 10000 + 3000.
    EXPECT_EQ(flag.GetEndTime(), 13000u);
    GameClock::Get()->now = 12000;
    EXPECT_EQ(flag.GetTimeLeft(), 1000u);
    GameClock::Get()->now = 20000;
    // Past the end the answer is 0; a plain unsigned 13000 - 20000 would wrap to a huge time.
    EXPECT_EQ(flag.GetTimeLeft(), 0u);
    // SetTimeLeft counts from the current clock and returns the new end, 20000 + 500, so an
    // expired flag can be started again.
    EXPECT_EQ(flag.SetTimeLeft(500), 20500u);
}

TEST_F(CaptureFlagTest, CopyOfAnExpiredFlagEndsNow) {
    ZoneCaptureFlagInfo flag(4, 2, 1, 2, 0.0f, 0.0f, 1000, false);
    GameClock::Get()->now = 50000;
    ZoneCaptureFlagInfo copy(flag);
    // The source ended at 11000. The copy ends at the current time plus the time left, which is
    // 50000 + 0, so the two end times differ.
    EXPECT_EQ(copy.GetEndTime(), 50000u);
    EXPECT_EQ(copy.GetTimeLeft(), 0u);
    EXPECT_EQ(copy.GetEmpire(), 2);
    EXPECT_EQ(copy.GetSecondGuid(), 2u);
}

TEST(ZureModuleInfo, FieldsAndMapIcon) {
    ZoneZureModuleInfo module(7, 3, 0, 0xDEADBEEF, true, false, 4.0f, 5.0f);
    EXPECT_EQ(module.GetTag(), 0xDEADBEEFu);
    // This module is empire-limited but not zone-limited, and that alone gives no icon; setting
    // the zone limit on the copy does.
    EXPECT_FALSE(module.ShowsMapIcon());
    ZoneZureModuleInfo copy(module);
    copy.SetZoneLimited(true);
    EXPECT_TRUE(copy.ShowsMapIcon());
    EXPECT_EQ(copy.GetModuleType(), 3u);
}

// Zones 1 and 2 are continents, 23 and 24 caverns.  Modules are added as the
// server reports them.
class ModuleLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(IsCavernZone(kCavern) && IsCavernZone(kOtherCavern));
        ASSERT_FALSE(IsCavernZone(kContinent));
        // Module counting works without a properties manager, so null is enough here.
        ASSERT_TRUE(zones.Initialize(nullptr));
    }
    // A failed ASSERT inside this helper leaves only the helper; the calling test goes on with
    // fewer modules.
    void AddModules(uint32_t zone, int32_t empire, int count, bool empireLimited,
                    bool zoneLimited) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(zones.AddZureModuleInformation(
                zone, ZoneZureModuleInfo(zone, 3, empire, 0, empireLimited, zoneLimited, 0, 0)));
        }
    }

    static constexpr uint32_t kContinent = 1;
    static constexpr uint32_t kOtherContinent = 2;
    static constexpr uint32_t kCavern = 23;
    static constexpr uint32_t kOtherCavern = 24;
    ZoneDataManager zones;
};

TEST_F(ModuleLimitsTest, AZoneAtItsLimitRefusesTheNextModule) {
    ASSERT_EQ(zones.moduleLimits[ZoneDataManager::kZoneModuleLimit], 3u);
    AddModules(kCavern, 0, 2, false, true);
    EXPECT_EQ(zones.CheckModuleLimits(0, kCavern), ZoneDataManager::kModuleAllowed);
    AddModules(kCavern, 1, 1, false, true);  // any empire's module counts
    EXPECT_EQ(zones.CheckModuleLimits(0, kCavern), ZoneDataManager::kZoneModuleLimitReached);
    // A cavern counts only its own modules; a continent counts every zone's.
    EXPECT_EQ(zones.CheckModuleLimits(0, kOtherCavern), ZoneDataManager::kModuleAllowed);
    // The continent holds no module itself at this point; the three in the cavern already fill its
    // limit of 3.
    EXPECT_EQ(zones.CheckModuleLimits(0, kContinent), ZoneDataManager::kZoneModuleLimitReached);
    AddModules(kContinent, 2, 1, false, true);
    AddModules(kOtherContinent, 2, 1, false, true);
    // Three in the cavern and one on each continent make 5. The test is "at least n", so 5 is
    // reached and 6 is not.
    EXPECT_TRUE(zones.HasZoneModuleCount(kContinent, 5));
    EXPECT_FALSE(zones.HasZoneModuleCount(kContinent, 6));
    // The server's limits hold: a higher one lets the next module in.
    zones.moduleLimits[ZoneDataManager::kZoneModuleLimit] = 4;
    EXPECT_EQ(zones.CheckModuleLimits(0, kCavern), ZoneDataManager::kModuleAllowed);
}

TEST_F(ModuleLimitsTest, TheEmpireLimitCountsOneEmpireOverAllZones) {
    AddModules(kContinent, 2, 6, true, false);
    AddModules(kCavern, 2, 3, true, false);
    AddModules(kOtherContinent, 1, 5, true, false);
    AddModules(kOtherContinent, 2, 4, false, false);  // not empire-limited
    // Empire 2 has 6 + 3 = 9 modules that count. The five of empire 1 and the four without the
    // empire limit are left out, so a tenth is still allowed.
    EXPECT_EQ(zones.CheckModuleLimits(2, kOtherCavern), ZoneDataManager::kModuleAllowed);
    AddModules(kOtherCavern, 2, 1, true, false);  // the tenth
    EXPECT_EQ(zones.CheckModuleLimits(2, kOtherCavern), ZoneDataManager::kEmpireModuleLimitReached);
    EXPECT_EQ(zones.CheckModuleLimits(1, kOtherCavern), ZoneDataManager::kModuleAllowed);
    // The zone limit is tested first.
    AddModules(kOtherCavern, 1, 3, false, true);
    // Both limits now hold for empire 2: ten modules of its own, and three zone-limited ones of
    // empire 1 in this cavern. The result names the zone limit.
    EXPECT_EQ(zones.CheckModuleLimits(2, kOtherCavern), ZoneDataManager::kZoneModuleLimitReached);

    struct Case {
        uint32_t n;
        bool reached;
        uint32_t counted;
    };
    // Counting stops as soon as n is reached, so n = 4 reports 4 although ten exist. With n = 11
    // all ten are counted and the answer is false; n = 0 also counts all ten and is never reached.
    for (const Case& c :
         {Case{4, true, 4}, Case{10, true, 10}, Case{11, false, 10}, Case{0, false, 10}}) {
        // Starts at a value no case expects, so a call that left it unwritten would fail.
        uint32_t counted = 99;
        EXPECT_EQ(zones.HasEmpireModuleCount(2, c.n, &counted), c.reached) << c.n;
        EXPECT_EQ(counted, c.counted) << c.n;
    }
    // A limit of 0 is never reached.
    zones.moduleLimits[ZoneDataManager::kEmpireModuleLimit] = 0;
    zones.moduleLimits[ZoneDataManager::kZoneModuleLimit] = 0;
    EXPECT_EQ(zones.CheckModuleLimits(2, kOtherCavern), ZoneDataManager::kModuleAllowed);
}

TEST(BuildingTypeNames, TableAndShuttleRename) {
    std::map<StringRef, int32_t> types;
    FillBuildingTypeNames(types);
    // The size is checked before the lookups, because operator[] on a map inserts a missing name.
    // The absent garden_shed is tested with count for the same reason.
    EXPECT_EQ(types.size(), 61u);
    EXPECT_EQ(types[InternName("tower_b")], 13);
    EXPECT_EQ(types[InternName("hst")], 49);
    EXPECT_EQ(types[InternName("ceiling_bldg_j")], 42);
    EXPECT_EQ(types[InternName("ground_bldg_c")], 29);
    EXPECT_EQ(types.count(InternName("garden_shed")), 0u);

    struct Case {
        int32_t zone;
        const char* type;
        const char* name;
        const char* result;
    };
    // The rename applies only where zone and type belong together: Shuttle_Caddis becomes osbldg3
    // in zone 12 but stays as it is in zone 11 with the same type. In zone 13 even the name
    // "anything" becomes osbldg1, while zone 4 leaves it alone.
    const Case cases[] = {
        {12, "orbital_building_au", "Shuttle_Caddis", "osbldg3"},
        {11, "orbital_building_au", "Shuttle_Caddis", "Shuttle_Caddis"},
        {11, "orbital_building_ol", "Estrava_SHUTTLE", "osbldg1"},
        {12, "orbital_building_au", "Shuttle_Fennow", "osbldg1"},
        {13, "orbital_building_zu", "Shuttle_Ithran", "osbldg2"},
        {13, "orbital_building_zu", "anything", "osbldg1"},
        {4, "orbital_building_zu", "anything", "anything"},
    };
    for (const Case& c : cases) {
        StringRef name = InternName(c.name);
        // The name is passed by reference and replaced in place; when no rule applies it keeps its
        // value.
        MapShuttleBuildingName(c.zone, InternName(c.type), name);
        EXPECT_EQ(name, InternName(c.result)) << c.zone << " " << c.name;
    }
}

}  // namespace
