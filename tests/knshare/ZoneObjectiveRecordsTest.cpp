#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/GameClock.h"
#include "knshare/BuildingTypeNames.h"
#include "knshare/ZoneCaptureFlagInfo.h"
#include "knshare/ZoneZureModuleInfo.h"

namespace {

class CaptureFlagTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameClock::ReplaceInstance(std::make_unique<GameClock>(
            GameClockCounter{[] { return uint64_t{0}; }, 1000}, 0, false));
        GameClock::Instance()->now = 10000;
    }
    void TearDown() override { GameClock::DestroyInstance(); }
};

TEST_F(CaptureFlagTest, TimeLeftFollowsTheGameClock) {
    ZoneCaptureFlagInfo flag(4, 1, 0x1234, 0x5678, 1.5f, 2.5f, 3000, true);
    EXPECT_EQ(flag.GetEndTime(), 13000u);
    GameClock::Instance()->now = 12000;
    EXPECT_EQ(flag.GetTimeLeft(), 1000u);
    GameClock::Instance()->now = 20000;
    EXPECT_EQ(flag.GetTimeLeft(), 0u);
    EXPECT_EQ(flag.SetTimeLeft(500), 20500u);
}

TEST_F(CaptureFlagTest, CopyOfAnExpiredFlagEndsNow) {
    ZoneCaptureFlagInfo flag(4, 2, 1, 2, 0.0f, 0.0f, 1000, false);
    GameClock::Instance()->now = 50000;
    ZoneCaptureFlagInfo copy(flag);
    EXPECT_EQ(copy.GetEndTime(), 50000u);
    EXPECT_EQ(copy.GetTimeLeft(), 0u);
    EXPECT_EQ(copy.GetEmpire(), 2);
    EXPECT_EQ(copy.GetSecondGuid(), 2u);
}

TEST(ZureModuleInfo, FieldsAndMapIcon) {
    ZoneZureModuleInfo module(7, 3, 0, 0xDEADBEEF, true, false, 4.0f, 5.0f);
    EXPECT_EQ(module.GetTag(), 0xDEADBEEFu);
    EXPECT_FALSE(module.ShowsMapIcon());
    ZoneZureModuleInfo copy(module);
    copy.SetZoneLimited(true);
    EXPECT_TRUE(copy.ShowsMapIcon());
    EXPECT_EQ(copy.GetModuleType(), 3u);
}

TEST(BuildingTypeNames, TableAndShuttleRename) {
    std::map<StringRef, int32_t> types;
    FillBuildingTypeNames(types);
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
        MapShuttleBuildingName(c.zone, InternName(c.type), name);
        EXPECT_EQ(name, InternName(c.result)) << c.zone << " " << c.name;
    }
}

}  // namespace
