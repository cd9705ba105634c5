/*
 * Checks how the client's zone data manager loads zones and reacts to messages, on fixtures whose
 * map records, contents files and session host are set by the tests. Records and files must be in
 * place before Load(), since that is where they are read. After it, tests send messages through a
 * ZoneDataMessageApplier or change buildings directly, then read results from the manager, the
 * host's chat lines and the captured log. One fixture gives zone 1 a small building network; the
 * other gives continents, sanctuaries and a cavern the gates needed for link colours.
 */
#include <gtest/gtest.h>

#include <set>

#include "ZoneMapFixture.h"
#include "core/files/DataBaseManager.h"
#include "core/math/CRandom.h"
#include "knclient/map/ClientBuildingInfo.h"
#include "knclient/map/ClientBuildingLink.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/session/ZoneDataMessageApplier.h"
#include "knclient/ui/overlay/UIOverlayText.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "knshare/zones/ZoneTable.h"
#include "knshare/zones/ZoneWarpgateLink.h"

namespace {

using maptest::ZoneMapFixture;

// Zone 1: amp station 2 (facility), warpgate 3, tech plant 4; links amp-gate
// and tech-amp.
class ClientZoneDataTest : public ZoneMapFixture {
protected:
    ClientZoneDataTest() {
        // Each row holds a type index counted from zero, a name index counted from one, and a
        // position. In {1, 3, ...} the type is entry 1, amp_station, and the name is the third
        // entry, Tarsen_Amp. The tree's name index 0 leaves it unnamed, but it still takes guid 1,
        // so the buildings start at guid 2. Reordering the rows changes the guids the tests rely
        // on.
        Contents(
            "map01",
            {"tree", "amp_station", "Tarsen_Amp", "warpgate", "Gate1", "tech_plant", "Tarsen_Tech"},
            {{0, 0, {5, 5, 0}},
             {1, 3, {100, 100, 0}},
             {3, 5, {500, 500, 0}},
             {5, 7, {900, 100, 0}}});
        ZoneMapSettings& z1 = zones->settings["map01"];
        z1.buildingLinks = {{InternName("Tarsen_Amp"), InternName("Gate1")},
                            {InternName("Tarsen_Tech"), InternName("Tarsen_Amp")}};
        zones->radii["amp_station"] = 150.0f;
        zones->radii["warpgate"] = 200.0f;
    }
    ClientBuildingLink* LinkOf(uint32_t zone, uint32_t a, uint32_t b) {
        for (ZoneBuildingLink* link : *zones->GetZoneLinks(zone)) {
            // The order of the two guids does not matter: LinkOf(1, 2, 4) finds the link although
            // the settings name building 4 first. A null result means no such link or one that is
            // not a client link.
            if (link->Touches(a) && link->Touches(b)) {
                return dynamic_cast<ClientBuildingLink*>(link);
            }
        }
        return nullptr;
    }
};

TEST_F(ClientZoneDataTest, AContinentLockIsAnnouncedOnlyWhenItChanges) {
    Load();
    ZoneDataMessageApplier applier(*zones, zones.get());
    // Empire 3 stands for no lock, so on a freshly loaded zone this message brings nothing to
    // announce.
    applier.HandleMessage(ContinentalLockUpdateMessage(1, 3));
    EXPECT_TRUE(host.incoming.empty());
    applier.HandleMessage(ContinentalLockUpdateMessage(1, 1));
    ASSERT_EQ(host.incoming.size(), 1u);
    EXPECT_EQ(host.incoming[0].first, 227u);
    EXPECT_EQ(zones->GetContinentLockEmpire(1), 1);
    applier.HandleMessage(ContinentalLockUpdateMessage(1, 1));
    EXPECT_EQ(host.incoming.size(), 1u);
    // A release is stored but not announced.
    applier.HandleMessage(ContinentalLockUpdateMessage(1, 3));
    EXPECT_EQ(host.incoming.size(), 1u);
    EXPECT_EQ(zones->GetContinentLockEmpire(1), 3);
}

TEST_F(ClientZoneDataTest, AMessageForAnUnknownZoneOrBuildingIsLoggedOnceAndDropped) {
    Load();
    ZoneDataMessageApplier applier(*zones, zones.get());
    BuildingInfoUpdateMessage update;
    update.mZoneId = 77;
    update.mBuildingGuid = 2;
    update.mEmpire = 1;
    applier.HandleMessage(update, false);
    EXPECT_EQ(log.sink->Count("Dropped a message for zone 77"), 1);
    update.mZoneId = 1;
    update.mBuildingGuid = 999;
    applier.HandleMessage(update, false);
    EXPECT_EQ(log.sink->Count("No building 999 in zone 1"), 1);
    // Both updates carried empire 1, so a value still at 3 shows that neither of them reached this
    // building.
    EXPECT_EQ(Building(1, 2).GetEmpire(), 3);
}

TEST_F(ClientZoneDataTest, AFailingLoadIsFatalAndLeavesNoManager) {
    content.Open();  // no map records at all
    // CreateSingleton() builds a plain manager without the overrides of TestClientZoneData, so the
    // records in zones->settings cannot help it and its load has to fail.
    EXPECT_FALSE(ClientZoneDataManager::CreateSingleton(&host));
    EXPECT_EQ(log.sink->Count("Error|ClientZoneDataManager|CreateSingleton|FATAL ERROR: Unable to "
                              "initialize client zone data manager."),
              1);
    EXPECT_EQ(ClientZoneDataManager::Instance(), zones.get());  // the one made before stays
}

TEST_F(ClientZoneDataTest, TheNearestZiplineBuildingMustLieNearerThanTheLimit) {
    content.Write("groundcover_ugd01.lst",
                  "kne_exactobject ground_bldg_a 4001 0 0 0 1 1 1 0 0 0 CaveA\n"
                  "kne_exactobject warpgate 4002 1 1 0 1 1 1 0 0 0 NotCave\n");
    Load();
    // The warpgate at (1, 1, 0) is closer, at 39 * 39 + 19 * 19 = 1882. The expected -1 therefore
    // shows two things: a building exactly at the limit is too far, and a warpgate does not count
    // as a zipline building.
    const float exactly[3] = {40.0f, 20.0f, 0.0f};  // squared distance 2000
    EXPECT_EQ(zones->FindNearestZiplineBuilding(exactly, 23), -1);
    // 900 + 900 + 100 puts building 4001 at 1900, under the limit. The warpgate is nearer still,
    // at 841 + 841 + 100 = 1782, and must be passed over.
    const float inside[3] = {30.0f, 30.0f, 10.0f};
    EXPECT_EQ(zones->FindNearestZiplineBuilding(inside, 23), 4001);
}

TEST_F(ClientZoneDataTest, LinkColoursFollowTheOwnersAndTheirHacks) {
    Load();
    host.empire = 1;
    ClientBuildingLink* link = LinkOf(1, 2, 4);
    ASSERT_NE(link, nullptr);
    ClientBuildingInfo& amp = Building(1, 2);
    ClientBuildingInfo& tech = Building(1, 4);
    amp.SetEmpire(1);
    tech.SetEmpire(1);
    EXPECT_EQ(link->ComputeColor(), 0xD00404FFu);
    // Empire 0 is a real hacker here, not a marker for no hack, so this one hacked end already
    // changes the colour.
    tech.SetHackEmpire(0);
    EXPECT_EQ(link->ComputeColor(), 0xD0FFFF00u);
    amp.SetHackEmpire(2);
    EXPECT_EQ(link->ComputeColor(), 0xD0CBCBCBu);
    // Someone else's empire: its own colour.
    host.empire = 2;
    // Both hacks are still set, but the player is now in empire 2 and the buildings belong to
    // empire 1, so the hacks do not show and the first colour returns.
    EXPECT_EQ(link->ComputeColor(), 0xD00404FFu);
}

TEST_F(ClientZoneDataTest, ClaimsAndTheirLossAreToldWithTheOutfitNameAsAnArgument) {
    Load();
    host.zone = 1;
    ClientBuildingInfo& amp = Building(1, 2);
    amp.SetOutfitName(u"%s \\#FF0000Raiders");
    // Setting the name the building already has is no change: three calls give two lines, one
    // claim and one loss.
    amp.SetOutfitName(u"%s \\#FF0000Raiders");
    amp.SetOutfitName(u"");
    ASSERT_EQ(host.printed.size(), 2u);
    EXPECT_EQ(host.printed[0].key, "@OutfitClaimed");
    EXPECT_EQ(host.printed[1].key, "@OutfitUnclaimed");
    ASSERT_EQ(host.printed[1].args.size(), 3u);
    EXPECT_EQ(host.printed[1].args[0], "@Tarsen_Amp");
    // The loss line names the outfit that held the building until now, with its format marker and
    // colour code passed on as plain argument text.
    EXPECT_EQ(host.printed[1].args[2], "%s \\#FF0000Raiders");
    // Out of any zone nothing is told.
    host.zone = 0;
    amp.SetOutfitName(u"Other");
    EXPECT_EQ(host.printed.size(), 2u);
}

TEST_F(ClientZoneDataTest, PopulationSensorThresholdsAndHotSpots) {
    Load();
    ZoneDataMessageApplier applier(*zones, zones.get());
    HotSpotUpdateMessage hot(1);
    hot.SetKind(0x13);
    hot.AddSpot({100.0f, 100.0f, 0.5f});
    hot.AddSpot({900.0f, 900.0f, 0.1f});
    applier.HandleMessage(hot);
    const HotSpotInfo* info = zones->FindHotSpotInfo(1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->hotSpots.size(), 2u);
    EXPECT_EQ(info->updateValue, 3u);
    const float near[3] = {850.0f, 880.0f, 0.0f};
    ASSERT_NE(zones->FindNearestHotSpot(1, near), nullptr);
    EXPECT_EQ(zones->FindNearestHotSpot(1, near)->x, 900.0f);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    // The nearest spot, (100, 100), is about 141 units from the origin, too far to count. The
    // match above was only about 54 units away.
    EXPECT_EQ(zones->FindNearestHotSpot(1, origin), nullptr);
    // An orbital station has no hot spots: ignored without a fault.
    applier.HandleMessage(HotSpotUpdateMessage(14));
    EXPECT_EQ(zones->FindHotSpotInfo(14), nullptr);
    // An empty list clears the zone.
    applier.HandleMessage(HotSpotUpdateMessage(1));
    // The zone's record stays after the clear and only its list is empty, unlike zone 14, which
    // has no record.
    EXPECT_TRUE(zones->FindHotSpotInfo(1)->hotSpots.empty());
}

TEST_F(ClientZoneDataTest, LinksAtOneMapDataIdNeverShareAPaletteColour) {
    // Continents 1-7 and 9-10, each with five gates; random gate pairs.
    const std::vector<int32_t> continents = {1, 2, 3, 4, 5, 6, 7, 9, 10};
    // The fixed seed makes every run draw the same pairs, while each trial continues the sequence
    // and so draws its own.
    CRandom random(20261215);
    for (int trial = 0; trial < 6; ++trial) {
        zones = std::make_unique<maptest::TestClientZoneData>(&host);
        for (int32_t zone : GetZoneNumberList()) {
            if (!IsOrbitalStationZone(zone) && GetZoneMapDataId(zone) != 0) {
                zones->settings[GetZoneMapName(zone)];
            }
        }
        std::map<int32_t, int> used;
        std::set<std::pair<int32_t, int32_t>> pairs;
        for (int n = 0; n < 14; ++n) {
            const int32_t a = continents[static_cast<size_t>(random.Next()) % continents.size()];
            const int32_t b = continents[static_cast<size_t>(random.Next()) % continents.size()];
            // An unusable draw is skipped, not repeated, so a trial makes at most 14 links. Pairs
            // are stored with the smaller number first, so 5 and 2 count the same as 2 and 5. The
            // insert comes last in the condition, so a pair is remembered only when both ends
            // still have a free gate.
            if (a == b || used[a] >= 5 || used[b] >= 5 ||
                !pairs.insert({std::min(a, b), std::max(a, b)}).second) {
                continue;
            }
            // The counter is read and then raised: the first gate on continent 3 is G3_0, and
            // used[3] ends as its number of gates. The loop that writes the contents rebuilds the
            // same names from that count.
            const std::string gateA = "G" + std::to_string(a) + "_" + std::to_string(used[a]++);
            const std::string gateB = "G" + std::to_string(b) + "_" + std::to_string(used[b]++);
            zones->settings[GetZoneMapName(a)].warpgates.push_back({InternName(gateA.c_str()),
                                                                    InternName(GetZoneCode(b)),
                                                                    InternName(gateB.c_str()), 3});
            zones->settings[GetZoneMapName(b)].warpgates.push_back({InternName(gateB.c_str()),
                                                                    InternName(GetZoneCode(a)),
                                                                    InternName(gateA.c_str()), 3});
        }
        for (int32_t zone : continents) {
            std::vector<std::string> names;
            std::vector<zonetest::ContentsObject> objects;
            for (int k = 0; k < used[zone]; ++k) {
                names.push_back("warpgate");
                names.push_back("G" + std::to_string(zone) + "_" + std::to_string(k));
                // Both strings are already in the list here: for k = 0 the size is 2 and the row
                // is {0, 2}, for k = 1 it is {2, 4}.
                objects.push_back({static_cast<uint16_t>(names.size() - 2),
                                   static_cast<uint16_t>(names.size()),
                                   {static_cast<float>(k) * 100.0f, 0.0f, 0.0f}});
            }
            // Written even for a continent that drew no gate, so that its file from the trial
            // before leaves no gates behind.
            Contents(GetZoneMapName(zone), names, objects);
        }
        // The instance opened for the trial before is dropped first, so that Open() starts anew on
        // the files just written.
        DataBaseManager::DestroyInstance();
        content.Open();
        ASSERT_TRUE(zones->Initialize()) << trial;
        std::map<int32_t, std::set<uint32_t>> colours;
        size_t coloured = 0;
        for (const ZoneWarpgateLink* link : zones->GetWarpgateLinks()) {
            if (link->displayColor == 0) {
                continue;
            }
            ++coloured;
            // A colour counts at both ends of its link, and insert() reports false when the id
            // already has it. Links 1-2 and 2-5 meet at zone 2, so they must differ.
            for (uint32_t zone : {link->firstZone, link->secondZone}) {
                const int32_t id = GetZoneMapDataId(static_cast<int32_t>(zone));
                EXPECT_TRUE(colours[id].insert(link->displayColor).second)
                    << "trial " << trial << " id " << id;
            }
        }
        // Without this check the trial would pass even if no link had been given a colour.
        EXPECT_GT(coloured, 0u);
    }
}

}  // namespace

namespace {

// Zone 1 with a gate to each sanctuary and two cavern gates; every other
// continent that takes part in the cavern links has two cavern gates too,
// so the cavern c1's one gate is linked wherever the draw sends it.
class WarpgateLinkColourTest : public ZoneMapFixture {
protected:
    WarpgateLinkColourTest() {
        for (int32_t zone : GetZoneNumberList()) {
            if (!IsContinentZone(zone) || !IsCavernLinkZone(zone)) {
                continue;
            }
            std::vector<std::string> names = {"warpgate_cavern", "Cave_A", "Cave_B"};
            std::vector<zonetest::ContentsObject> objects = {{0, 2, {100, 100, 0}},
                                                             {0, 3, {300, 100, 0}}};
            if (zone == 1) {
                for (const char* gate : {"To_AU", "To_OL", "To_ZU"}) {
                    names.insert(names.end(), {"warpgate", gate});
                    // For To_AU the list has grown to five names, which gives {3, 5}, and two
                    // objects are already present, which gives x = 1000. The next two gates stand
                    // at 1500 and 2000.
                    objects.push_back({static_cast<uint16_t>(names.size() - 2),
                                       static_cast<uint16_t>(names.size()),
                                       {static_cast<float>(objects.size()) * 500.0f, 900, 0}});
                }
            }
            Contents(GetZoneMapName(zone), names, objects);
        }
        // The sanctuaries' gates: home1 OL, home2 AU, home3 ZU.
        for (const char* map : {"map11", "map12", "map13"}) {
            Contents(map, {"warpgate", "Home_Gate"}, {{0, 2, {4096, 4096, 0}}});
        }
        ZoneMapSettings& z1 = zones->settings["map01"];
        for (const auto& [gate, home] : {std::pair{"To_AU", "home2"}, std::pair{"To_OL", "home1"},
                                         std::pair{"To_ZU", "home3"}}) {
            z1.warpgates.push_back(
                {InternName(gate), InternName(home), InternName("Home_Gate"), 3});
        }
        content.Write("groundcover_ugd01.lst",
                      "kne_exactobject hst 7 10 10 0 1 1 1 0 0 0 C1_Gate\n");
    }
    // The colour of the link at the zone's building of that name; 1 when
    // there is no such link.
    uint64_t ColourAt(uint32_t zone, const char* name) const {
        const ZoneBuildingInfo* building = zones->FindBuildingInfoByName(zone, InternName(name));
        const ZoneWarpgateLink* link =
            building != nullptr ? zones->FindWarpgateLink(zone, building->GetGuid()) : nullptr;
        // Zero is what a link without a colour holds, so returning 1 keeps a missing link apart
        // from an uncoloured one.
        return link != nullptr ? link->displayColor : 1;
    }
    std::vector<const ZoneWarpgateLink*> CavernLinks() const {
        std::vector<const ZoneWarpgateLink*> links;
        for (const ZoneWarpgateLink* link : zones->GetWarpgateLinks()) {
            if (IsCavernZone(static_cast<int32_t>(link->firstZone)) ||
                IsCavernZone(static_cast<int32_t>(link->secondZone))) {
                links.push_back(link);
            }
        }
        return links;
    }
};

TEST_F(WarpgateLinkColourTest, ASanctuaryLinkTakesItsEmpiresColour) {
    Load();
    const struct {
        const char* gate;
        uint32_t colour;
    } rows[] = {{"To_AU", 0xFFFF3030u}, {"To_OL", 0xFF3030FFu}, {"To_ZU", 0xFFFF00FFu}};
    for (const auto& row : rows) {
        EXPECT_EQ(ColourAt(1, row.gate), row.colour) << row.gate;
    }
    // Seen from the sanctuary's end: the same link.
    EXPECT_EQ(ColourAt(12, "Home_Gate"), 0xFFFF3030u);
}

TEST_F(WarpgateLinkColourTest, CavernLinksAreColouredWheneverTheyAreMade) {
    Load();
    // The load links the cavern's gate to a continent's cavern gate.
    ASSERT_EQ(CavernLinks().size(), 1u);
    EXPECT_EQ(CavernLinks()[0]->displayColor, 0xFF25E23Du);
    EXPECT_EQ(ColourAt(23, "C1_Gate"), ClientZoneDataManager::GetCavernLinkColor());
    // The cavern closes: its link goes; it opens again: a new link, coloured.
    ZoneDataMessageApplier applier(*zones, zones.get());
    ZoneInfoMessage state;
    state.SetInfo(23, false, 0);
    applier.HandleMessage(state);
    EXPECT_TRUE(CavernLinks().empty());
    state.SetInfo(23, true, 0);
    applier.HandleMessage(state);
    // A link left over from before the closing would make this two, so the count also shows that
    // links do not pile up.
    ASSERT_EQ(CavernLinks().size(), 1u);
    EXPECT_EQ(CavernLinks()[0]->displayColor, 0xFF25E23Du);
    // The server's override links the cavern's gate to zone 1's first
    // cavern gate: the new link is coloured too.
    const ZoneBuildingInfo* cave = zones->FindBuildingInfoByName(1, InternName("Cave_A"));
    ASSERT_NE(cave, nullptr);
    WarpgateLinkOverrideMessage overrides;
    overrides.AddLink({23, 7, 1, cave->GetGuid()});
    applier.HandleMessage(overrides);
    EXPECT_EQ(ColourAt(1, "Cave_A"), 0xFF25E23Du);
}

}  // namespace
