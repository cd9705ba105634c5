// The client zone data over the sample content our tool writes, read from
// its start-up pack as the program reads it: every zone loads, and the
// featured continent's facilities, links and warpgates are there.
#include <gtest/gtest.h>

#include <string>

#include "ZoneMapFixture.h"
#include "core/files/AsciiDatabaseReader.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knshare/zones/ZoneBuildingLink.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "knshare/zones/ZoneTable.h"
#include "knshare/zones/ZoneWarpgateLink.h"
#include "samplecontent/SampleContent.h"
#include "support/AssetTestFolder.h"

namespace {

// Loads a real ClientZoneDataManager from a freshly written sample pack, with no settings supplied
// by the test. The loose-text switch, the game objects database and the DataBaseManager are shared
// by the whole process, so the constructor and destructor see to it that one test's state does not
// reach the next.
class SampleZoneDataTest : public ::testing::Test {
protected:
    SampleZoneDataTest() : looseText_(AsciiDatabaseReader::IsLooseText()) {
        // Object records left by an earlier test would otherwise still be there when Load() reads
        // the pack's own.
        PropertiesManager::DestroyGameObjectsDatabase();
    }
    ~SampleZoneDataTest() override {
        // The zone data goes first because it was loaded over the records, and both go before the
        // databases beneath them are destroyed. Leaving this to the members' own destruction would
        // be too late, as that runs after this body.
        zones.reset();
        records.reset();
        PropertiesManager::DestroyGameObjectsDatabase();
        DataBaseManager::DestroyInstance();
        AsciiDatabaseReader::SetLooseText(looseText_);
    }
    // Writes the sample, opens only its start-up pack and loads the zone
    // data over the pack's object records.
    void Load() {
        std::string error;
        ASSERT_TRUE(samplecontent::WriteSampleContent(folder.Path(), error)) << error;
        // This switch is static, so it outlives the test; the destructor puts back the value saved
        // at construction.
        AsciiDatabaseReader::SetLooseText(false);
        DataBaseManager& db = DataBaseManager::CreateInstance(folder.Path());
        // The folder also holds what WriteSampleContent() wrote outside the pack. With loose reads
        // off, a file missing from the start-up pack makes the load fail instead of being found
        // there.
        db.allowLooseReads = false;
        ASSERT_TRUE(db.OpenPack(InternName("startup")));
        // The records must be initialised before the zone data, which is loaded over them.
        records = std::make_unique<PropertiesManager>();
        ASSERT_TRUE(records->Initialize());
        zones = std::make_unique<ClientZoneDataManager>(&host);
        // The captured log is added to the failure message, so a failed load shows which step
        // complained.
        ASSERT_TRUE(zones->Initialize()) << LogText();
    }
    std::string LogText() const {
        std::string text;
        for (const std::string& line : log.sink->lines) {
            text += line + "\n";
        }
        return text;
    }
    const ZoneBuildingInfo* Named(uint32_t zone, const char* name) const {
        return zones->FindBuildingInfoByName(zone, InternName(name));
    }

    // Declared first, so it is built before the other members and destroyed after them.
    zonetest::CapturedLog log;
    // The console the records' lines are replayed through.
    CommandParser parser;
    AssetTestFolder folder;
    maptest::RecordingHost host;
    std::unique_ptr<PropertiesManager> records;
    std::unique_ptr<ClientZoneDataManager> zones;
    bool looseText_;
};

TEST_F(SampleZoneDataTest, EveryZoneLoadsAndTheFeaturedContinentHasItsFacilities) {
    Load();
    EXPECT_TRUE(zones->GetFailedZones().empty());
    for (int32_t zone : GetZoneNumberList()) {
        // Orbital stations and zones with map-data id 0 have no zone data, so for them a null
        // result is the right one.
        const bool hasData = !IsOrbitalStationZone(zone) && GetZoneMapDataId(zone) != 0;
        EXPECT_EQ(zones->FindZone(static_cast<uint32_t>(zone)) != nullptr, hasData) << zone;
    }
    const uint32_t ithran = static_cast<uint32_t>(GetZoneNumberByCode("z4"));
    ASSERT_STREQ(GetZoneMapName(static_cast<int32_t>(ithran)), samplecontent::kFeaturedZoneMap);
    const struct {
        const char* name;
        uint32_t type;
    } buildings[] = {{"Ithran_Amp", 1},    {"Ithran_Tech", 4},       {"Ithran_Cryo", 3},
                     {"Ithran_Tower", 12}, {"Ithran_Gate_South", 8}, {"Ithran_Gate_East", 8}};
    for (const auto& row : buildings) {
        const ZoneBuildingInfo* building = Named(ithran, row.name);
        ASSERT_NE(building, nullptr) << row.name;
        EXPECT_EQ(building->GetBuildingType(), row.type) << row.name;
        // The session's building names come from here.
        EXPECT_FALSE(zones->GetBuildingName(ithran, building->GetGuid()).empty()) << row.name;
    }
    // A chain of links from the south gate over the facilities to the east
    // gate.
    const OwningVector<ZoneBuildingLink>* links = zones->GetZoneLinks(ithran);
    ASSERT_NE(links, nullptr);
    // An unbroken chain has one link fewer than it has buildings: five links join six buildings,
    // as many as the table above lists.
    EXPECT_EQ(links->size(), 5u);
    const ZoneBuildingInfo* amp = Named(ithran, "Ithran_Amp");
    const ZoneBuildingInfo* south = Named(ithran, "Ithran_Gate_South");
    bool gateToAmp = false;
    for (const ZoneBuildingLink* link : *links) {
        // Once true, the flag stays true, so the position of the link in the list does not matter.
        // The loop over the table has already made sure that both buildings exist.
        gateToAmp = gateToAmp || (link->Touches(amp->GetGuid()) && link->Touches(south->GetGuid()));
    }
    EXPECT_TRUE(gateToAmp);
    // These totals cover all zones, so a change to the sample content has to be matched here. Five
    // of the six building links are the featured continent's; the three warpgate links are its two
    // gates' links and the island pair checked below.
    EXPECT_EQ(zones->DescribeLoad(),
              "Zone data loaded: 29 zones, 11 buildings, 6 building links, 3 warpgate links");
    // Two islands of one map-data id share a gate pair (the cluster page's link).
    const auto cinder = static_cast<uint32_t>(GetZoneNumberByCode("i1"));
    const auto zenith = static_cast<uint32_t>(GetZoneNumberByCode("i2"));
    ASSERT_EQ(GetZoneMapDataId(static_cast<int32_t>(cinder)),
              GetZoneMapDataId(static_cast<int32_t>(zenith)));
    int islandLinks = 0;
    for (const ZoneWarpgateLink* link : zones->GetWarpgateLinks()) {
        // The link may name either island first, so both orders are accepted. Each matching link
        // adds one, and a total of 1 therefore also rules out a duplicate.
        islandLinks += (link->firstZone == cinder && link->secondZone == zenith) ||
                       (link->firstZone == zenith && link->secondZone == cinder);
    }
    EXPECT_EQ(islandLinks, 1);
}

TEST_F(SampleZoneDataTest, TheWorldScriptsCaptureLinesNameTheBuildingsTheyMean) {
    // The world script names these buildings by the guids the zone data
    // gives them in their contents file's order.
    Load();
    const struct {
        const char* name;
        uint16_t guid;
    } rows[] = {{"Ithran_Amp", samplecontent::kIthranAmpGuid},
                {"Ithran_Tower", samplecontent::kIthranTowerGuid},
                {"Ithran_Tech", samplecontent::kIthranTechGuid}};
    const uint32_t zone = samplecontent::kFeaturedZone;
    ASSERT_STREQ(GetZoneMapName(static_cast<int32_t>(zone)), samplecontent::kFeaturedZoneMap);
    for (const auto& row : rows) {
        // The lookup by guid and the lookup by name must give the same object. Adding a building
        // earlier in the contents file shifts the later guids, and then the constants the script
        // uses have to follow.
        const ZoneBuildingInfo* building = zones->FindBuildingInfo(zone, row.guid);
        ASSERT_NE(building, nullptr) << row.name;
        EXPECT_EQ(building, Named(zone, row.name)) << row.name;
    }
}

TEST_F(SampleZoneDataTest, TheWarpgatesLeadToTheSanctuaryAndTheNeighbourInTheirColours) {
    Load();
    const uint32_t ithran = 4;
    const struct {
        const char* gate;
        const char* farZone;
        const char* farGate;
        uint32_t colour;
    } rows[] = {{"Ithran_Gate_South", "home2", "AU_Gate", 0xFFFF3030u},
                {"Ithran_Gate_East", "z5", "Fennow_Gate", ClientZoneDataManager::kLinkPalette[0]}};
    for (const auto& row : rows) {
        const ZoneBuildingInfo* gate = Named(ithran, row.gate);
        ASSERT_NE(gate, nullptr) << row.gate;
        const ZoneWarpgateLink* link = zones->FindWarpgateLink(ithran, gate->GetGuid());
        ASSERT_NE(link, nullptr) << row.gate;
        const auto farZone = static_cast<uint32_t>(GetZoneNumberByCode(row.farZone));
        const ZoneBuildingInfo* far = Named(farZone, row.farGate);
        ASSERT_NE(far, nullptr) << row.farGate;
        EXPECT_TRUE(link->HasEnd(farZone, far->GetGuid())) << row.gate;
        EXPECT_EQ(link->displayColor, row.colour) << row.gate;
    }
}

}  // namespace
