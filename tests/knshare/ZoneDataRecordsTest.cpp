// The zone data read through the real map, building and warpgate records of
// a game_objects database.
#include <gtest/gtest.h>

#include "ZoneDataTestSupport.h"
#include "knobjects/shared/buildings/MapProperties.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneBuildingLink.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneWarpgateLink.h"
#include "support/GameObjectsFixture.h"

namespace zonedatarecordstest {

using Entry = GameObjectsDatabase::Entry;

// True when the record type has a capitolBuildingName member. The requires-expression turns a
// missing member into false instead of a compile error.
template <class Record>
constexpr bool kParsesZoneKeys = requires(const Record& r) {
    r.capitolBuildingName;
};

class ZoneDataRecordsTest : public PropertiesTestBase {
protected:
    // As a fixture member it is destroyed after the test body's locals, so the asset database
    // outlives the ZoneDataManager that read from it.
    zonetest::ContentFolder content;
};

TEST_P(ZoneDataRecordsTest, BuildingsAndLinksFromTheMapRecord) {
    if (!kParsesZoneKeys<MapProperties>) {
        GTEST_SKIP() << "the map records of this build keep the zone keys as text";
    }
    database.Add("map01", Entry{"",
                                {{"type", "map"},
                                 {"capitol_building_name", "Tarsen_Amp"},
                                 {"mapOffsetX", "4096"},
                                 {"building_ctf_1", "Tarsen_Tech"},
                                 {"building_link_1", "Tarsen_Amp Gate1"},
                                 {"warpgate1", "Gate1 z2 Gate2 OL"}}});
    database.Add("map02", Entry{"", {{"type", "map"}}});
    database.Add("amp_station", Entry{"", {{"type", "building"}, {"soi_radius", "150.9"}}});
    database.Add("warpgate", Entry{"", {{"type", "warpgate"}, {"soi_radius", "60"}}});
    Open();
    // In an object the second number is the name index plus one: {0, 2} is an amp_station named by
    // entry 1, Tarsen_Amp. The order of the objects gives the building numbers 1, 2 and 3 used
    // below.
    content.Write(
        "contents_map01.mpo",
        zonetest::ContentsFile(
            {"amp_station", "Tarsen_Amp", "warpgate", "Gate1", "tech_plant", "Tarsen_Tech"},
            {{0, 2, {100, 0, 0}}, {2, 4, {200, 0, 0}}, {4, 6, {300, 0, 0}}}));
    content.Write("contents_map02.mpo",
                  zonetest::ContentsFile({"warpgate", "Gate2"}, {{0, 2, {0, 0, 0}}}));
    content.Open();

    ZoneDataManager zones;
    ASSERT_TRUE(zones.Initialize(manager.get()));
    ASSERT_TRUE(zones.LoadBuildingInformation(1));
    ASSERT_TRUE(zones.LoadBuildingInformation(2));
    const ZoneBuildingInfo* amp = zones.FindBuildingInfo(1, 1);
    ASSERT_NE(amp, nullptr);
    EXPECT_TRUE(amp->IsCapitol());
    // The fraction is dropped, not rounded: 150.9 becomes 150.
    EXPECT_EQ(amp->GetSoiRadius(), 150);
    // The position in the contents file is shifted by the map record's mapOffsetX: 100 + 4096.
    EXPECT_FLOAT_EQ(amp->GetPosition()[0], 4196.0f);
    EXPECT_EQ(zones.FindBuildingInfo(1, 2)->GetSoiRadius(), 60);
    // No tech_plant record was added to the database, so this building gets a radius of 10.
    EXPECT_EQ(zones.FindBuildingInfo(1, 3)->GetSoiRadius(), 10);
    EXPECT_TRUE(zones.FindBuildingInfo(1, 3)->IsCaptureTheFlag());

    ASSERT_TRUE(zones.LoadWarpgateLinks());
    // The link is written only in map01's record, yet it is found from the far side too: zone 2,
    // building 1, which is Gate2. Its firstZone still names the zone that declared it.
    const ZoneWarpgateLink* link = zones.FindWarpgateLink(2, 1);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->firstZone, 1u);
    EXPECT_EQ(link->empire, 1);
    ASSERT_TRUE(zones.LoadBuildingLinks(1));
    ASSERT_EQ(zones.GetZoneBuildingLinks(1)->size(), 1u);
    // The pointer was fetched before the links were loaded, so loading them must update the same
    // building object in place.
    EXPECT_TRUE(amp->IsLinked());
}

INSTANTIATE_TEST_SUITE_P(LooseAndCompiled, ZoneDataRecordsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Loose" : "Compiled"; });

}  // namespace zonedatarecordstest
