/*
 * Checks how the zone manager turns map files and map settings into zone records, buildings,
 * building links and warpgate links, and how later changes to zones rebuild the cavern links. A
 * small world is written to a content folder and to in-memory settings before each test. Loading
 * then runs in fixed steps, each building on the one before: buildings, warpgate links, building
 * links. Many tests also read the captured log, since skipped or contradictory input is reported
 * there.
 */
#include "knshare/zones/ZoneDataManager.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZoneDataTestSupport.h"
#include "core/GameClock.h"
#include "core/math/CRandom.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneBuildingLink.h"
#include "knshare/zones/ZoneCaptureFlagInfo.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "knshare/zones/ZoneMapSettings.h"
#include "knshare/zones/ZoneTable.h"
#include "knshare/zones/ZoneWarpgateLink.h"

namespace zonedatamanagertest {

using zonetest::ContentsFile;

// Map records and building radii come from the test instead of a database.
class TestZoneDataManager : public ZoneDataManager {
public:
    bool GetMapSettings(StringRef mapName, ZoneMapSettings& out) override {
        for (const auto& [name, entry] : settings) {
            // Names are compared without regard to case. When no entry matches, the output stays
            // untouched, and the false result makes the load fail for a required zone.
            if (strcasecmp(name.c_str(), mapName.c_str()) == 0) {
                out = entry;
                return true;
            }
        }
        return false;
    }
    bool GetSoiRadius(StringRef typeName, float& radius) override {
        // Types without an entry return false, and their buildings then get a radius of 10.
        const auto it = radii.find(typeName.c_str());
        if (it == radii.end()) {
            return false;
        }
        radius = it->second;
        return true;
    }
    std::unique_ptr<ZoneWarpgateLink> CreateWarpgateLink(uint32_t a, uint32_t b, uint32_t c,
                                                         uint32_t d) override {
        // Counting before passing on to the base lets a test see whether the links were rebuilt,
        // even when the rebuilt set looks the same.
        ++linksMade;
        return ZoneDataManager::CreateWarpgateLink(a, b, c, d);
    }

    // Both tables are read during loading, so a test has to change them before it calls Load.
    std::map<std::string, ZoneMapSettings> settings;
    std::map<std::string, float> radii;
    int linksMade = 0;
};

ZoneWarpgateEntry Gate(const char* gate, const char* zone, const char* far, int32_t empire = 3) {
    return {InternName(gate), InternName(zone), InternName(far), empire};
}

std::pair<StringRef, StringRef> Pair(const char* a, const char* b) {
    return {InternName(a), InternName(b)};
}

class ZoneDataManagerTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the manager goes first, while the log and the
    // content folder still exist.
    zonetest::CapturedLog log;
    zonetest::ContentFolder content;
    TestZoneDataManager manager;

    void SetUp() override {
        GameClock::ReplaceInstance(std::make_unique<GameClock>(
            GameClockCounter{[] { return uint64_t{0}; }, 1000}, 0, false));
        // A round start value keeps end times easy to check: 5000 more gives 105000.
        GameClock::Get()->now = 100000;
        // Every map with zone data has a record and, for continents, contents.
        for (int32_t zone : GetZoneNumberList()) {
            // Orbital stations and zones without map data get no settings, and the manager is
            // expected to keep no record for them.
            if (IsOrbitalStationZone(zone) || GetZoneMapDataId(zone) == 0) {
                continue;
            }
            const std::string map = GetZoneMapName(zone);
            // Indexing the map is enough to create an entry with default settings.
            manager.settings[map];
            if (map.rfind("map", 0) == 0) {
                // An empty contents file lets the zone load with no buildings. Zones and tests
                // that need objects write a file of the same name later.
                content.Write("contents_" + map + ".mpo", ContentsFile({}, {}));
            }
        }
        // Zone 1: a tree, the capitol amp station, a warpgate, a tech plant and
        // two cavern gates; a tower in its ground cover.
        content.Write("contents_map01.mpo",
                      ContentsFile({"tree", "amp_station", "Tarsen_Amp", "warpgate", "Gate1",
                                    "tech_plant", "Tarsen_Tech", "warpgate_cavern", "H1", "H2"},
                                   {{0, 0, {5, 5, 0}},
                                    {1, 3, {100, 100, 0}},
                                    {3, 5, {500, 500, 0}},
                                    {5, 7, {900, 100, 0}},
                                    {7, 9, {10, 10, 0}},
                                    {7, 10, {20, 20, 0}}}));
        // Here 900 is the guid stored in the line and Tower9 the object's name. Objects from the
        // contents file take their place in that file as guid instead: the tree is 1, the amp
        // station 2, Gate1 3, the tech plant 4, H1 5 and H2 6.
        content.Write("groundcover_map01.lst",
                      "kne_exactobject tower_a 900 0 0 0 1 1 1 0 0 0 Tower9\n");
        ZoneMapSettings& z1 = manager.settings["map01"];
        z1.capitolBuildingName = InternName("Tarsen_Amp");
        // The name is listed twice so that the duplicate gets logged; the flag itself stays set.
        z1.ctfBuildings = {InternName("Tarsen_Tech"), InternName("Tarsen_Tech")};
        // The second pair is the first one reversed and must not create a second link.
        z1.buildingLinks = {Pair("Tarsen_Amp", "Gate1"), Pair("Gate1", "Tarsen_Amp"),
                            Pair("Tarsen_Tech", "Tarsen_Amp")};
        z1.warpgates = {Gate("Gate1", "z2", "Gate2")};
        // "Z2" is written in upper case here and "z2" above; both have to lead to zone 2.
        z1.warpgateOverrides = {Gate("Gate1", "Z2", "Gate2")};
        // Zone 2: an amp station behind the far gate.
        content.Write("contents_map02.mpo",
                      ContentsFile({"amp_station", "Morvek_Amp", "warpgate", "Gate2"},
                                   {{0, 2, {0, 0, 0}}, {2, 4, {50, 0, 0}}}));
        ZoneMapSettings& z2 = manager.settings["map02"];
        z2.buildingLinks = {Pair("Gate2", "Morvek_Amp")};
        // This is the link from zone 1 seen from the other end, but with empire 1. The loaded link
        // must show which of the two entries was used.
        z2.warpgates = {Gate("Gate2", "z1", "Gate1", 1)};
        z2.warpgateOverrides = {Gate("Gate2", "z1", "Gate1")};
        // Zone 3: two objects carry the capitol's name.
        content.Write("contents_map03.mpo", ContentsFile({"amp_station", "Caddis_Amp"},
                                                         {{0, 2, {0, 0, 0}}, {0, 2, {300, 0, 0}}}));
        manager.settings["map03"].capitolBuildingName = InternName("Caddis_Amp");
        // Cavern 23: two gates, with the guids stored in its ground cover.
        content.Write("groundcover_ugd01.lst",
                      "kne_exactobject warpgate_cavern 4001 0 0 0 1 1 1 0 0 0 CGate1\n"
                      "kne_exactobject warpgate_cavern 4002 9 9 0 1 1 1 0 0 0 CGate2\n");
        content.Write("groundcover_ugd02.lst",
                      "kne_exactobject warpgate_cavern 5001 0 0 0 1 1 1 0 0 0 DGate1\n");
        // The fraction is there on purpose: the building stores 150.
        manager.radii["amp_station"] = 150.7f;
    }

    void TearDown() override { GameClock::DestroyInstance(); }

    // Files and settings must be complete before this call. The order of the steps matters, as
    // links are resolved through the buildings, and the far end of a building link through the
    // warpgate links. A failed ASSERT leaves only this helper and not the test that called it.
    void Load() {
        content.Open();
        ASSERT_TRUE(manager.Initialize(nullptr));
        ASSERT_TRUE(manager.LoadBuildingInfo());
        ASSERT_TRUE(manager.LoadWarpgateLinks());
        ASSERT_TRUE(manager.LoadAllBuildingLinks());
    }

    // Only the given caverns stay active, and only the given continents
    // unlocked.
    void KeepOnly(std::vector<uint32_t> caverns, std::vector<uint32_t> continents) {
        // The fields are written directly, which triggers no rebuild. Callers have to run
        // RecomputeWarpgateLinks afterwards.
        for (ZoneDataRecord* record : manager.GetZoneList()) {
            const int32_t zone = static_cast<int32_t>(record->zoneNumber);
            auto has = [&](const std::vector<uint32_t>& list) {
                for (uint32_t z : list) {
                    if (z == record->zoneNumber) {
                        return true;
                    }
                }
                return false;
            };
            if (IsCavernZone(zone)) {
                record->active = has(caverns);
            }
            if (IsContinentZone(zone)) {
                // The sense is reversed here: listed continents are unlocked and all others
                // locked. Zones that are neither cavern nor continent stay as they are.
                record->locked = !has(continents);
            }
        }
    }

    std::vector<std::string> CavernLinks() {
        std::vector<std::string> out;
        for (const ZoneWarpgateLink* link : manager.GetWarpgateLinks()) {
            // A cavern link holds the cavern as its first end, so that end alone decides. The text
            // reads zone:guid-zone:guid, in the order in which the manager keeps its links.
            if (IsCavernZone(static_cast<int32_t>(link->firstZone))) {
                out.push_back(
                    std::to_string(link->firstZone) + ":" + std::to_string(link->firstGuid) + "-" +
                    std::to_string(link->secondZone) + ":" + std::to_string(link->secondGuid));
            }
        }
        return out;
    }
};

TEST_F(ZoneDataManagerTest, RecordsForZonesWithMapDataOnly) {
    Load();
    for (uint32_t zone : {14u, 15u, 16u, 33u, 0u, 34u}) {
        EXPECT_EQ(manager.FindZone(zone), nullptr) << zone;
        EXPECT_EQ(manager.GetZoneBuildings(zone), nullptr);
    }
    for (uint32_t zone : {1u, 8u, 17u, 22u, 23u, 32u}) {
        ASSERT_NE(manager.FindZone(zone), nullptr) << zone;
        EXPECT_EQ(manager.FindZone(zone)->holdingEmpire, 3);
        EXPECT_TRUE(manager.IsZoneActive(zone));
    }
    // The numbers 1 to 32 without 14, 15 and 16 make 29.
    EXPECT_EQ(manager.GetZoneList().size(), 29u);
    EXPECT_EQ(ZoneDataManager::Instance(), &manager);
}

TEST_F(ZoneDataManagerTest, BuildingsOfAContinent) {
    Load();
    const OwningVector<ZoneBuildingInfo>* buildings = manager.GetZoneBuildings(1);
    ASSERT_NE(buildings, nullptr);
    ASSERT_EQ(buildings->size(), 6u);  // the tree is no building
    const ZoneBuildingInfo* amp = manager.FindBuildingInfoByName(1, InternName("Tarsen_Amp"));
    ASSERT_NE(amp, nullptr);
    EXPECT_EQ(amp->GetGuid(), 2);  // the tree took guid 1
    EXPECT_EQ(amp->GetBuildingType(), 1u);
    EXPECT_TRUE(amp->IsCapitol());
    // The radius 150.7 is cut to a whole number, not rounded. The tech plant below has no radius
    // entry and gets 10.
    EXPECT_EQ(amp->GetSoiRadius(), 150);
    EXPECT_EQ(manager.GetCapitolBuildingGuid(1), 2u);
    const ZoneBuildingInfo* tech = manager.FindBuildingInfo(1, 4);
    ASSERT_NE(tech, nullptr);
    EXPECT_TRUE(tech->IsCaptureTheFlag());
    EXPECT_EQ(tech->GetSoiRadius(), 10);
    EXPECT_EQ(log.sink->Count("Duplicate building CTF property for building 'Tarsen_Tech'"), 1);
    const ZoneBuildingInfo* tower = manager.FindBuildingInfoByName(1, InternName("Tower9"));
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->GetGuid(), 900);  // ground cover keeps its stored guid
    EXPECT_EQ(tower->GetBuildingType(), 12u);
    const ZoneBuildingInfo* gate = manager.FindBuildingInfo(23, 4002);
    ASSERT_NE(gate, nullptr);  // a cavern keeps its stored guids
    EXPECT_STREQ(gate->GetObjectName().c_str(), "CGate2");
    // Gate1, H1 and H2, Gate2, and the three cavern gates.
    EXPECT_EQ(manager.GetWarpgateBuildings().size(), 7u);
}

TEST_F(ZoneDataManagerTest, TheLastOfTwoCapitolsWins) {
    Load();
    EXPECT_EQ(log.sink->Count("Multiple capitol buildings found with name 'Caddis_Amp' for map "
                              "'map03'"),
              1);
    // Both objects match the capitol's name, with guids 1 and 2, and the later one is kept.
    EXPECT_EQ(manager.GetCapitolBuildingGuid(3), 2u);
    EXPECT_EQ(manager.GetCapitolEmpire(3), 3);
    // The capitol's empire is read from the building at the time of the call, so a change shows
    // without a reload. Zone 5 names no capitol and answers 3.
    manager.FindBuildingInfo(3, 2)->SetEmpire(1);
    EXPECT_EQ(manager.GetCapitolEmpire(3), 1);
    EXPECT_EQ(manager.GetCapitolEmpire(5), 3);
}

TEST_F(ZoneDataManagerTest, ANullCapitolNameMatchesNoUnnamedObject) {
    content.Write("groundcover_map04.lst", "kne_exactobject tower_b 31 0 0 0 1 1 1 0 0 0\n");
    manager.settings["map04"].capitolBuildingName = StringRef::NullName();
    Load();
    ASSERT_NE(manager.FindBuildingInfo(4, 31), nullptr);
    EXPECT_TRUE(manager.FindBuildingInfo(4, 31)->GetObjectName().IsNull());
    // The tower has no name and the setting is null as well. A plain comparison would call them
    // equal and make this tower the capitol, so a null name must match nothing.
    EXPECT_FALSE(manager.FindBuildingInfo(4, 31)->IsCapitol());
    EXPECT_EQ(manager.GetCapitolBuildingGuid(4), 0u);
}

TEST_F(ZoneDataManagerTest, ASkippedRecordKeepsItsPlaceInTheGuidCount) {
    // Records 2 and 4 name no entry of the name table and are skipped; the
    // buildings after them keep the guids of their places in the file.
    content.Write(
        "contents_map04.mpo",
        ContentsFile({"amp_station", "Ixal_Amp", "tech_plant", "Ixal_Tech"}, {{0, 2, {0, 0, 0}},
                                                                              {40, 0, {1, 0, 0}},
                                                                              {2, 4, {2, 0, 0}},
                                                                              {0, 9, {3, 0, 0}},
                                                                              {0, 0, {4, 0, 0}}}));
    Load();
    // The name table has four entries. Type index 40 in the second record and name number 9 in the
    // fourth both lie beyond it.
    EXPECT_EQ(log.sink->Count("Skipped 2 objects of map 'map04'"), 1);
    struct Case {
        uint32_t guid;
        const char* name;
    };
    // The first number of a record counts names from 0 and the second from 1, so {2, 4} is a
    // tech_plant called Ixal_Tech. A second number of 0 gives no name of its own, and the object
    // takes its type's name, as guid 5 shows.
    for (const Case& c : {Case{1, "Ixal_Amp"}, Case{3, "Ixal_Tech"}, Case{5, "amp_station"}}) {
        const ZoneBuildingInfo* building = manager.FindBuildingInfo(4, c.guid);
        ASSERT_NE(building, nullptr) << c.guid;
        EXPECT_STREQ(building->GetObjectName().c_str(), c.name);
    }
    EXPECT_EQ(manager.GetZoneBuildings(4)->size(), 3u);
}

TEST_F(ZoneDataManagerTest, AMissingRequiredZoneStopsTheLoad) {
    // SetUp has already made this entry, so it is taken out again before loading.
    manager.settings.erase("map05");
    content.Open();
    ASSERT_TRUE(manager.Initialize(nullptr));
    EXPECT_FALSE(manager.LoadBuildingInfo());
    EXPECT_EQ(log.sink->Count("Failed to locate map properties for map 'map05' - zone 5"), 1);
    EXPECT_EQ(log.sink->Count("Couldn't load building information for REQUIRED zone '5'"), 1);
    // Only the zone that failed is listed. Zone 6 below was never reached, yet its list exists and
    // is empty, not null.
    EXPECT_EQ(manager.GetFailedZones(), (std::vector<uint32_t>{5}));
    EXPECT_TRUE(manager.GetZoneBuildings(6)->empty());  // the load stopped before zone 6
}

TEST_F(ZoneDataManagerTest, BuildingLinksAndTheirFarEnds) {
    Load();
    const auto* links = manager.GetZoneBuildingLinks(1);
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->size(), 2u);  // the reversed pair is the same link
    // Guid 3 is Gate1, which appears in a pair. Guid 5 is H1, which appears in none.
    EXPECT_TRUE(manager.FindBuildingInfo(1, 3)->IsLinked());
    EXPECT_FALSE(manager.FindBuildingInfo(1, 5)->IsLinked());
    // Across Gate1 the amp station is linked to the amp station behind Gate2.
    const ZoneBuildingLink* gateLink = (*links)[0];
    // The far end is found in three steps: the pair leads from the amp station to Gate1, the
    // warpgate link from Gate1 to Gate2, and zone 2's own pair from Gate2 to Morvek_Amp, which has
    // guid 1 there.
    EXPECT_EQ(gateLink->farZone, 2u);
    EXPECT_EQ(gateLink->farGuid, 1u);
    std::vector<ZoneBuildingInfo*> linked;
    ASSERT_TRUE(manager.GetLinkedBuildings(1, 2, linked));
    ASSERT_EQ(linked.size(), 2u);
    EXPECT_STREQ(linked[0]->GetObjectName().c_str(), "Morvek_Amp");
    EXPECT_STREQ(linked[1]->GetObjectName().c_str(), "Tarsen_Tech");
    // An inactive far zone cuts the link across the gate.
    manager.FindZone(2)->active = false;
    // The vector is emptied so that the size below counts only the second call's results.
    linked.clear();
    manager.GetLinkedBuildings(1, 2, linked);
    ASSERT_EQ(linked.size(), 1u);
    EXPECT_FALSE(manager.GetLinkedBuildings(14, 2, linked));
    std::vector<ZoneBuildingLink*> of;
    EXPECT_TRUE(manager.GetBuildingLinksOf(1, 2, of));
    // Both links are still listed while zone 2 is inactive. Inactivity hides the building across
    // the gate but doesn't delete the link.
    EXPECT_EQ(of.size(), 2u);
}

TEST_F(ZoneDataManagerTest, AMissingLinkEndFailsTheRequiredZone) {
    manager.settings["map02"].buildingLinks.push_back(Pair("Gate2", "Nowhere"));
    content.Open();
    // The steps are written out because Load insists that each of them succeeds, and the last one
    // has to fail here.
    ASSERT_TRUE(manager.Initialize(nullptr));
    ASSERT_TRUE(manager.LoadBuildingInfo());
    ASSERT_TRUE(manager.LoadWarpgateLinks());
    EXPECT_FALSE(manager.LoadAllBuildingLinks());
    EXPECT_EQ(log.sink->Count("Unable to find building 'Nowhere' for zone '2'"), 1);
    EXPECT_EQ(log.sink->Count("Couldn't load building links for zone '2'"), 1);
    EXPECT_EQ(manager.GetZoneBuildingLinks(2)->size(),
              1u);  // the good pair is kept
}

TEST_F(ZoneDataManagerTest, WarpgateLinksLoadOnceButOverridesKeepBothDirections) {
    Load();
    // The search starts from Gate2, yet the link found has Gate1 as its first end, so either end
    // leads to the same link.
    const ZoneWarpgateLink* link = manager.FindWarpgateLink(2, 2);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->firstZone, 1u);
    EXPECT_EQ(link->firstGuid, 3u);
    EXPECT_EQ(link->secondZone, 2u);
    // Empire 3 comes from zone 1's entry. The entry in zone 2 with empire 1 describes the same
    // link and changes nothing.
    EXPECT_EQ(link->empire, 3);
    size_t nonCavern = 0;
    for (const ZoneWarpgateLink* l : manager.GetWarpgateLinks()) {
        nonCavern += IsCavernZone(static_cast<int32_t>(l->firstZone)) ? 0 : 1;
    }
    EXPECT_EQ(nonCavern, 1u);
    // Overrides are kept once for each direction. A search from Gate2 therefore finds its own
    // entry, whose second end is zone 1.
    EXPECT_EQ(manager.GetOverrideLinks().size(), 2u);
    ASSERT_NE(manager.FindOverrideLink(2, 2), nullptr);
    EXPECT_EQ(manager.FindOverrideLink(2, 2)->secondZone, 1u);
    EXPECT_EQ(manager.FindOverrideLink(9, 2), nullptr);
}

TEST_F(ZoneDataManagerTest, OverridesNeedWarpgatesAtBothEnds) {
    Load();
    // Guid 2 is the amp station, so this override is refused with a log line. The next one fails
    // because guid 77 doesn't exist.
    manager.OverrideWarpgateLink(1, 2, 2, 2);
    EXPECT_EQ(log.sink->Count("Building 2 on zone 1 is not a warpgate."), 1);
    manager.OverrideWarpgateLink(1, 3, 2, 77);
    EXPECT_EQ(log.sink->Count("Unable to find building info for guid 77 on zone 2."), 1);
    // After both refusals Gate1 must still have its link. The ends are checked before anything is
    // taken away.
    ASSERT_NE(manager.FindWarpgateLink(1, 3), nullptr);
    // Gate1 is linked to the cavern gate now, and Gate2 to nothing.
    manager.OverrideWarpgateLink(1, 3, 23, 4001);
    const ZoneWarpgateLink* link = manager.FindWarpgateLink(1, 3);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->secondZone, 23u);
    EXPECT_EQ(manager.FindWarpgateLink(2, 2), nullptr);
    EXPECT_EQ(log.sink->Count("Link: Zone 1 - Guid 3 <=> Zone 23 - Guid 4001"), 1);
}

TEST_F(ZoneDataManagerTest, TheGeneratorIsTheRuntimes) {
    CRandom random(1);
    std::vector<int32_t> draws;
    for (int i = 0; i < 5; ++i) {
        draws.push_back(random.Next());
    }
    // These draws pin the sequence for seed 1. The cavern links depend on such draws, so a
    // generator with other values would also change the links expected in the tests below.
    EXPECT_EQ(draws, (std::vector<int32_t>{41, 18467, 6334, 26500, 19169}));
}

TEST_F(ZoneDataManagerTest, NoActiveCavernMeansNoCavernLinks) {
    Load();
    KeepOnly({}, {1, 2, 3, 4, 5, 6, 7, 9, 10});
    manager.RecomputeWarpgateLinks();
    EXPECT_TRUE(CavernLinks().empty());
    EXPECT_NE(manager.FindWarpgateLink(1, 3), nullptr);  // other links stay
}

TEST_F(ZoneDataManagerTest, ACavernWithTwoGatesAndOneCandidateLinksItsFirstGate) {
    Load();
    // This leaves one cavern with two gates and one continent with two cavern gates, H1 and H2.
    // Only one link is expected, so CGate2 stays without a partner.
    KeepOnly({23}, {1});
    manager.RecomputeWarpgateLinks();
    // Seed 23: the third draw (6130) is even, so H1 is passed over for H2.
    EXPECT_EQ(CavernLinks(), (std::vector<std::string>{"23:4001-1:6"}));
    EXPECT_EQ(log.sink->Count("Link 'CGate1'(zone '23' guid '4001') to 'H2' (zone '1' guid '6')"),
              1);
}

TEST_F(ZoneDataManagerTest, AForcedContinentTakesTwoCavernsOnItsTwoGates) {
    Load();
    KeepOnly({23, 24}, {1});
    // A count of 2 makes the continent take both caverns, each on a gate of its own: H2 goes to
    // the first and H1 to the second.
    manager.FindZone(1)->forcedCavernConnections = 2;
    manager.RecomputeWarpgateLinks();
    EXPECT_EQ(CavernLinks(), (std::vector<std::string>{"23:4001-1:6", "24:5001-1:5"}));
    // Locked, it is no candidate whatever its count.
    EXPECT_TRUE(manager.SetZoneLocked(1, true));
    // SetZoneLocked has rebuilt the links itself, so no separate call is needed. With the only
    // open continent locked, both caverns are left unlinked.
    EXPECT_TRUE(CavernLinks().empty());
}

TEST_F(ZoneDataManagerTest, SettersRecomputeOnlyOnAChange) {
    Load();
    KeepOnly({23}, {1});
    manager.RecomputeWarpgateLinks();
    const int made = manager.linksMade;
    // The zone is already active, so the result is false and no link is made again. The end time
    // is still updated, to 100000 + 5000.
    EXPECT_FALSE(manager.SetZoneActive(23, true, 5000));
    EXPECT_EQ(manager.FindZone(23)->activeUntil, 105000u);
    EXPECT_EQ(manager.FindZone(23)->GetActiveTimeLeft(), 5000u);
    EXPECT_EQ(manager.linksMade, made);
    EXPECT_TRUE(manager.SetZoneActive(23, false, 0));
    // Switching a zone off also clears its end time, so no old value is left behind.
    EXPECT_EQ(manager.FindZone(23)->activeUntil, 0u);
    EXPECT_TRUE(CavernLinks().empty());
    // A zone without a record counts as no change.
    EXPECT_FALSE(manager.SetZoneActive(14, false, 0));
    EXPECT_TRUE(manager.SetForcedCavernConnections(1, 1));
    EXPECT_FALSE(manager.SetForcedCavernConnections(1, 1));
    // The result is false because the setting is already on after loading; only switching it off
    // is a change.
    EXPECT_FALSE(manager.SetZoneLockedWhileUnheld(1, true));
    EXPECT_TRUE(manager.SetZoneLockedWhileUnheld(1, false));
    EXPECT_FALSE(manager.IsZoneLockedWhileUnheld(1));
}

TEST_F(ZoneDataManagerTest, PopulationStatus) {
    Load();
    ZoneDataRecord* record = manager.FindZone(4);
    record->populationLimit = 100;
    record->empirePopulationLimits[1] = 40;
    const int32_t populations[4] = {50, 30, 20, 5};
    for (int i = 0; i < 4; ++i) {
        record->empirePopulations[i] = populations[i];
    }
    record->holdingEmpire = 2;
    // Each output starts at a value other than the one expected, so a check can't pass just
    // because nothing was written.
    int32_t holding = -1;
    int32_t free = -1;
    bool active = false;
    bool zoneFull = false;
    bool empireFull = true;
    ASSERT_TRUE(manager.GetZonePopulationStatus(4, 1, holding, active, zoneFull, empireFull, free));
    // 50 + 30 + 20 + 5 = 105; the fourth group counts towards the total too.
    EXPECT_EQ(manager.GetZoneTotalPopulation(4), 105);
    EXPECT_EQ(holding, 2);
    EXPECT_TRUE(active);
    // 105 is over the limit of 100, so the zone is full. Empire 1 has 30 of its 40 and isn't full
    // itself, but the free places are still 0: the zone's limit prevails, and the count doesn't
    // drop to -5.
    EXPECT_TRUE(zoneFull);
    EXPECT_FALSE(empireFull);
    EXPECT_EQ(free, 0);
    // Without a limit for the empire it counts as full.
    ASSERT_TRUE(manager.GetZonePopulationStatus(4, 0, holding, active, zoneFull, empireFull, free));
    EXPECT_TRUE(empireFull);
    EXPECT_FALSE(
        manager.GetZonePopulationStatus(15, 0, holding, active, zoneFull, empireFull, free));
    EXPECT_TRUE(manager.IsZoneHeldByEmpire(4, 2));
    EXPECT_FALSE(manager.IsZoneHeldByEmpire(4, 1));
    EXPECT_TRUE(manager.IsZoneHeldByEmpire(11, 1));  // its own sanctuary
    EXPECT_FALSE(manager.IsZoneHeldByEmpire(4, 3));
}

TEST_F(ZoneDataManagerTest, SpheresOfInfluenceAndGenericBuildings) {
    Load();
    EXPECT_TRUE(manager.IsInsideAnySoi(1, 250, 100));  // on the amp station's circle
    // The amp station stands at (100, 100) with radius 150, so x = 250 is just on its edge and 251
    // is outside.
    EXPECT_FALSE(manager.IsInsideAnySoi(1, 251, 100));
    EXPECT_FALSE(manager.IsInsideAnySoi(14, 0, 0));
    ZoneBuildingInfo* amp = manager.FindBuildingInfo(1, 2);
    // The guid is already in use, so the existing building is returned and no second one is made.
    EXPECT_EQ(manager.AddGenericBuildingInformation(1, 2, 8, 0, 0, 0), amp);
    ZoneBuildingInfo* added = manager.AddGenericBuildingInformation(1, 77, 8, 1, 2, 3);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetSoiRadius(), 10);
    // The name is empty, and the radius falls back to 10 for want of an entry. Type 8 is a
    // warpgate type, so the building also joins the warpgate list.
    EXPECT_TRUE(added->GetObjectName().IsEmpty());
    EXPECT_EQ(manager.GetWarpgateBuildings().back(), added);
    EXPECT_EQ(manager.AddGenericBuildingInformation(15, 1, 8, 0, 0, 0), nullptr);
    EXPECT_EQ(log.sink->Count("Couldn't find information structure for zone '15'"), 1);
}

TEST_F(ZoneDataManagerTest, CaptureFlagsAreCopiedAndCleared) {
    Load();
    const ZoneCaptureFlagInfo flag(1, 0, 2, 4, 10, 20, 3000, false);
    EXPECT_TRUE(manager.AddCaptureFlagInformation(1, flag));
    // The same flag is added twice and stored twice, as duplicates aren't filtered out.
    EXPECT_TRUE(manager.AddCaptureFlagInformation(1, flag));
    EXPECT_FALSE(manager.AddCaptureFlagInformation(14, flag));
    ASSERT_EQ(manager.GetZoneCaptureFlags(1)->size(), 2u);
    // The list holds copies, so it doesn't depend on how long the caller's flag lives.
    EXPECT_NE(manager.GetZoneCaptureFlags(1)->front(), &flag);
    manager.ClearCaptureFlags(1);
    EXPECT_TRUE(manager.GetZoneCaptureFlags(1)->empty());
    // Zone 14 has no record and so no list; the call has nothing to clear and must simply return.
    manager.ClearCaptureFlags(14);
}

}  // namespace zonedatamanagertest
