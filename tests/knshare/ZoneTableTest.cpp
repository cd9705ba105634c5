/*
 * Pins down the fixed table of 33 zones and the free functions that read it. Zones are looked up
 * by number, code, map name, display name, empire or map data id, and each group of tests covers
 * both a hit and the answer for something unknown. The functions do not report errors: an unknown
 * key gives a default row, 0, null or an empty list, depending on the function. The last two tests
 * check where each zone's icon lies on the world image, as fractions of its width and height.
 */
#include "knshare/zones/ZoneTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zonetabletest {

// Makes a null result printable and comparable by content; building a std::string from null is
// undefined, and EXPECT_EQ on two char pointers would compare addresses.
std::string Text(const char* text) {
    return text != nullptr ? text : "<null>";
}

TEST(ZoneTableTest, UnknownNumbersGiveTheDefaultRow) {
    EXPECT_EQ(GetZoneCount(), 33);
    // The code is the one text that is null for an unknown zone; the map name, label key and
    // display name have placeholder texts.
    EXPECT_EQ(GetZoneCode(0), nullptr);
    EXPECT_EQ(GetZoneCode(99), nullptr);
    EXPECT_STREQ(GetZoneMapName(99), "unknown");
    EXPECT_STREQ(GetZoneLabelKey(-4), "@Zone_unknown");
    EXPECT_STREQ(GetZoneDisplayName(34), "Unknown Zone");
    EXPECT_EQ(GetZoneFaction(99), 3);
    EXPECT_EQ(GetZoneClimate(99), 2);
    EXPECT_EQ(GetZoneMapDataId(99), 0);
    // Valid and in the table are different questions: 0 is a valid number without a row, 33 is the
    // last row, and 34 is neither.
    EXPECT_TRUE(IsValidZoneNumber(0));
    EXPECT_TRUE(IsValidZoneNumber(33));
    EXPECT_FALSE(IsValidZoneNumber(34));
    EXPECT_FALSE(IsZoneNumberInTable(0));
    EXPECT_TRUE(IsZoneNumberInTable(1));
    EXPECT_FALSE(IsZoneNumberInTable(34));
    // The default row answers the kind questions as well, so an unknown number counts as a
    // continent. A caller who cares must ask IsZoneNumberInTable first.
    EXPECT_TRUE(IsContinentZone(99));
    EXPECT_TRUE(IsCavernLinkZone(99));
    EXPECT_FALSE(IsOptionalZone(99));
}

TEST(ZoneTableTest, KindsOfZones) {
    struct Case {
        int32_t zone;
        bool continent, sanctuary, station, shooting, driving, cavern, surface;
    };
    // Surface is not simply the opposite of cavern: the station 14 and the sanctuary 33 are
    // neither. Sanctuary 11, on the other hand, is a surface zone.
    const Case cases[] = {
        {1, true, false, false, false, false, false, true},
        {8, false, false, false, false, false, false, true},  // a kind of its own
        {11, false, true, false, false, false, false, true},
        {14, false, false, true, false, false, false, false},
        {17, false, false, false, true, false, false, true},
        {22, false, false, false, false, true, false, true},
        {23, false, false, false, false, false, true, false},
        {33, false, true, false, false, false, false, false},  // no map data
    };
    for (const Case& c : cases) {
        // Adds the zone number to every failure message of this round.
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(IsContinentZone(c.zone), c.continent);
        EXPECT_EQ(IsSanctuaryZone(c.zone), c.sanctuary);
        EXPECT_EQ(IsOrbitalStationZone(c.zone), c.station);
        EXPECT_EQ(IsVRShootingZone(c.zone), c.shooting);
        EXPECT_EQ(IsVRDrivingZone(c.zone), c.driving);
        EXPECT_EQ(IsVirtualTrainingZone(c.zone), c.shooting || c.driving);
        EXPECT_EQ(IsCavernZone(c.zone), c.cavern);
        EXPECT_EQ(IsSurfaceZone(c.zone), c.surface);
    }
}

TEST(ZoneTableTest, TextLookupsIgnoreCaseAndTakeTheFirstRow) {
    EXPECT_EQ(GetZoneNumberByCode("Z10"), 10);
    EXPECT_EQ(GetZoneNumberByCode("HOMEBO"), 33);
    // Codes do not follow the zone number throughout: there is no z11 although zone 11 exists. The
    // 0 for no match is the same as for a null code.
    EXPECT_EQ(GetZoneNumberByCode("z11"), 0);
    EXPECT_EQ(GetZoneNumberByCode(nullptr), 0);
    EXPECT_EQ(Text(GetZoneCodeByMapName("map14")), "tzshtr");
    // There are three station codes, but the lookup returns only one, station1.
    EXPECT_EQ(Text(GetZoneCodeByMapName("ORBITAL_STATION")), "station1");
    EXPECT_EQ(GetZoneCodeByMapName("map42"), nullptr);
    EXPECT_STREQ(GetZoneLabelKeyByCode("C3"), "@c3");
    EXPECT_STREQ(GetZoneLabelKeyByCode("nowhere"), "@Zone_unknown");
    EXPECT_EQ(GetZoneNumberByDisplayName("vr driving zone"), 20);
    EXPECT_EQ(GetZoneNumberByDisplayName("Nowhere"), 0);
    EXPECT_TRUE(IsZoneName("Oskel"));
    EXPECT_TRUE(IsZoneName("UGD04"));
    EXPECT_TRUE(IsZoneName("tzDRvs"));
    // "unknown" is the default row's map name, yet it is not accepted as a zone name.
    EXPECT_FALSE(IsZoneName("unknown"));
    EXPECT_FALSE(IsZoneName(nullptr));
}

TEST(ZoneTableTest, EmpireZones) {
    // The sanctuaries are not in empire order: empire 0 has zone 12 and empire 1 has zone 11.
    // Empire 3 has a sanctuary but no orbital station, so that lookup gives 0.
    EXPECT_EQ(GetSanctuaryZone(0), 12);
    EXPECT_EQ(GetSanctuaryZone(1), 11);
    EXPECT_EQ(GetSanctuaryZone(3), 33);
    EXPECT_EQ(GetOrbitalStationZone(2), 16);
    EXPECT_EQ(GetOrbitalStationZone(3), 0);
    EXPECT_EQ(GetVRShootingZone(1), 18);
    EXPECT_EQ(GetVRDrivingZone(2), 22);
    EXPECT_EQ(GetDrivingRangeZone(7), 0);
}

TEST(ZoneTableTest, MapDataIds) {
    // The 99 put in first shows that the function replaces the vector's contents and does not
    // append.
    std::vector<int32_t> zones{99};
    GetZonesByMapDataId(8, zones);
    EXPECT_EQ(zones, (std::vector<int32_t>{29, 30, 31, 32}));
    // Id 0 is what an unknown zone reports, and asking for it finds no zones, although 0 does
    // appear in the id list below.
    GetZonesByMapDataId(0, zones);
    EXPECT_TRUE(zones.empty());
    // A map data id is not a zone number: zone 8 uses id 35, while id 8 belongs to zones 29 to 32.
    GetZonesByMapDataId(35, zones);
    EXPECT_EQ(zones, (std::vector<int32_t>{8}));
    EXPECT_TRUE(IsSharedMapDataId(8));
    EXPECT_FALSE(IsSharedMapDataId(35));
    EXPECT_TRUE(ZoneSharesMapData(30));
    EXPECT_FALSE(ZoneSharesMapData(1));
    EXPECT_FALSE(ZoneSharesMapData(99));
    GetCavernZoneNumbers(zones);
    EXPECT_EQ(zones, (std::vector<int32_t>{23, 24, 25, 26, 27, 28}));
    // Each id appears once and the list is not sorted: 35 stands between 7 and 9, and the shared
    // id 8 comes near the end.
    EXPECT_EQ(GetZoneMapDataIdList(),
              (std::vector<int32_t>{1,  2,  3,  4,  5,  6,  7,  35, 9, 10, 11,
                                    12, 13, 23, 24, 25, 26, 27, 28, 8, 0}));
    ASSERT_EQ(GetZoneNumberList().size(), 33u);
    EXPECT_EQ(GetZoneNumberList().front(), 1);
    EXPECT_EQ(GetZoneNumberList().back(), 33);
    // Both calls must return a reference to the same list, not to a new copy.
    EXPECT_EQ(&GetZoneNumberList(), &GetZoneNumberList());
}

TEST(ZoneTableTest, WorldRectangles) {
    // Filled with 9 so that a corner left unwritten would show up.
    float rect[4] = {9, 9, 9, 9};
    GetZoneWorldRect(14, rect);
    EXPECT_FLOAT_EQ(rect[0], 0.0f);
    EXPECT_FLOAT_EQ(rect[1], 0.0f);
    // The origin is (0, 0), so the far corner is the icon size alone: 224 / 1024 = 0.21875 and 224
    // / 768 = 0.291667.
    EXPECT_FLOAT_EQ(rect[2], 0.21875f);
    EXPECT_NEAR(rect[3], 0.291667f, 1e-6);
    GetZoneWorldRect(33, rect);
    EXPECT_EQ(rect[0] + rect[1] + rect[2] + rect[3], 0.0f);
    GetZoneWorldRect(6, rect);  // origin (-10, 7)
    // A corner left of the image stays negative and is not clamped to 0. The bottom edge is (7 +
    // 224) / 768.
    EXPECT_FLOAT_EQ(rect[0], -10.0f / 1024.0f);
    EXPECT_FLOAT_EQ(rect[3], 231.0f / 768.0f);
    GetZoneWorldRect(0, rect);
    EXPECT_EQ(rect[2], 0.0f);
}

TEST(ZoneTableTest, PlacementOfEveryZoneOnTheWorldImage) {
    // Icon corners in pixels of the 1024 x 768 image; every icon is 224 wide.
    struct Case {
        const char* code;
        float x, y;
    };
    // Each cavern shares its place with a continent, for instance c1 with z10 and c4 with z1. Zone
    // 33 is left out, as its rectangle is all zero.
    const Case cases[] = {
        {"z1", 191, 355},    {"z2", 803, 300},   {"z3", 9, 531},      {"z4", 378, 28},
        {"z5", 621, 168},    {"z6", -10, 7},     {"z7", 784, 529},    {"z8", 474, 503},
        {"z9", 398, 276},    {"z10", 29, 228},   {"home1", 291, 580}, {"home2", 228, 120},
        {"home3", 594, 369}, {"station1", 0, 0}, {"station2", 0, 0},  {"station3", 0, 0},
        {"tzshtr", 0, 0},    {"tzshnc", 0, 0},   {"tzshvs", 0, 0},    {"tzdrtr", 0, 0},
        {"tzdrnc", 0, 0},    {"tzdrvs", 0, 0},   {"c1", 29, 228},     {"c2", 803, 300},
        {"c3", -10, 7},      {"c4", 191, 355},   {"c5", 621, 168},    {"c6", 474, 503},
        {"i1", 24, 264},     {"i2", 408, -89},   {"i3", -69, -88},    {"i4", 484, 268},
    };
    for (const Case& c : cases) {
        float rect[4] = {9, 9, 9, 9};
        // A code missing from the table would give zone 0 and its empty rectangle, and the right
        // edge check would then fail.
        GetZoneWorldRect(GetZoneNumberByCode(c.code), rect);
        EXPECT_FLOAT_EQ(rect[0], c.x / 1024.0f) << c.code;
        EXPECT_FLOAT_EQ(rect[1], c.y / 768.0f) << c.code;
        EXPECT_FLOAT_EQ(rect[2], (c.x + 224.0f) / 1024.0f) << c.code;
        EXPECT_FLOAT_EQ(rect[3], (c.y + 224.0f) / 768.0f) << c.code;
    }
}

}  // namespace zonetabletest
