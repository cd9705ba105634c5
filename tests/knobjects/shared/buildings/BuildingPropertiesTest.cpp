/*
 * Checks how building records turn text keys into typed fields: their defaults, base type words,
 * child remaps and avatar mount zones. The first tests feed keys to a standalone record through
 * SetBuildingKey. The parameterized ones put whole records into a database, open it and look at
 * what the manager built, because mount zones can't be made without a manager. GetPropertyText
 * serves throughout as the probe for whether a key was taken by a field or kept as raw text.
 */
#include <gtest/gtest.h>

#include <string>

#include "knobjects/shared/buildings/BuildingProperties.h"
#include "support/GameObjectsFixture.h"

namespace {

// Interns the key and hands the text to SetProperty, so the record's own parsing is what gets
// tested and not a direct write to a field.
void SetBuildingKey(Properties& record, const char* key, const char* text) {
    record.SetProperty(InternName(key), text);
}

TEST(BuildingProperties, FreshRecordDefaults) {
    BuildingProperties building;
    EXPECT_EQ(building.baseType, 0);
    EXPECT_EQ(building.numRespawnPoints, 4);
    EXPECT_FLOAT_EQ(building.reducedResourceConsumptionMultiplier, 0.666f);
    EXPECT_EQ(building.resourceWarningStateThreshold, 2);
    EXPECT_EQ(building.soiRadius, 10.0f);
    EXPECT_EQ(building.respawnTime, 20.0f);
    EXPECT_FLOAT_EQ(building.zureModuleBindRunningMultiplier, 0.1f);
    EXPECT_TRUE(building.pathSubstring.IsEmpty());
    EXPECT_TRUE(building.forceDomeName.IsNull());
    EXPECT_TRUE(building.mountZones.empty());
    EXPECT_FALSE(building.hasDetachedMountZones);
    // The game-object part is there too.
    EXPECT_EQ(building.maxHealth, 100.0f);
}

TEST(BuildingProperties, BaseTypeWords) {
    // Case doesn't matter, several words may share a number, and 0 means the word is unknown. The
    // cavern letters count up in pairs from 24, with ground one above ceiling: c_ground is 24 + 2
    // × 2 + 1 = 29 and j_ground is 24 + 9 × 2 + 1 = 43. The letter z follows directly with 44 and
    // 45, and k is not accepted.
    const std::pair<const char*, int32_t> cases[] = {
        {"amp_station", 1},
        {"comm_station_dsp", 5},
        {"HST", 49},
        {"warpgate_cavern", 49},
        {"cavern_bldg_a_ceiling", 24},
        {"cavern_bldg_c_ground", 29},
        {"cavern_bldg_j_ground", 43},
        {"Cavern_Bldg_Z_Ceiling", 44},
        {"cavern_bldg_z_ground", 45},
        {"virtual_training", 17},
        {"vt_building", 17},
        {"vr_training", 16},
        {"vt_repair_silo", 54},
        {"cavern_bldg_k_ground", 0},
        {"cavern_bldg_c_roof", 0},
        {"cavern_bldg_", 0},
        {"tower_d", 0},
    };
    for (const auto& [word, type] : cases) {
        EXPECT_EQ(BuildingProperties::BaseTypeFromWord(word), type) << word;
        BuildingProperties building;
        // A preset value other than 0 shows that an unknown word leaves the field alone instead of
        // storing 0.
        building.baseType = 12;
        SetBuildingKey(building, "basetype", word);
        EXPECT_EQ(building.baseType, type == 0 ? 12 : type) << word;
        std::string raw;
        // The key belongs to the typed field even when its word is rejected, so no raw text is
        // kept for it.
        EXPECT_FALSE(building.GetPropertyText(InternName("basetype"), raw));
    }
}

TEST(BuildingProperties, ChildRemapsNeedTwoWords) {
    BuildingProperties building;
    SetBuildingKey(building, "child_remap", "door_a door_b extra");
    SetBuildingKey(building, "child_remap", "lonely");
    SetBuildingKey(building, "child_remap", "'' door_c");
    EXPECT_EQ(building.GetChildRemap(InternName("door_a")), InternName("door_b"));
    // A name without an entry comes back unchanged. Remaps run one way, so door_b does not lead
    // back to door_a.
    EXPECT_EQ(building.GetChildRemap(InternName("door_b")), InternName("door_b"));
    EXPECT_EQ(building.GetChildRemap(InternName("lonely")), InternName("lonely"));
    EXPECT_EQ(building.childRemaps.size(), 1u);
    // A repeated source name replaces the earlier target.
    SetBuildingKey(building, "child_remap", "door_a door_d");
    EXPECT_EQ(building.GetChildRemap(InternName("door_a")), InternName("door_d"));
}

TEST(BuildingProperties, ValueKeysAndTheBase) {
    BuildingProperties building;
    SetBuildingKey(building, "num_respawn_points", "6");
    SetBuildingKey(building, "soi_radius", "400");
    SetBuildingKey(building, "hasdetachedmountzones", "TRUE");
    SetBuildingKey(building, "forcedomename", "dome_a");
    SetBuildingKey(building, "maxhealth", "5000");
    SetBuildingKey(building, "building_motto", "hold");
    EXPECT_EQ(building.numRespawnPoints, 6);
    EXPECT_EQ(building.soiRadius, 400.0f);
    EXPECT_TRUE(building.hasDetachedMountZones);
    EXPECT_EQ(building.forceDomeName, InternName("dome_a"));
    EXPECT_EQ(building.maxHealth, 5000.0f);
    std::string raw;
    // A key that no field claims stays readable as text, while a consumed key such as soi_radius
    // does not.
    EXPECT_TRUE(building.GetPropertyText(InternName("building_motto"), raw));
    EXPECT_FALSE(building.GetPropertyText(InternName("soi_radius"), raw));
}

TEST(BuildingProperties, MountZonesNeedAManager) {
    // A record that no manager built can't make zone records; the key is
    // dropped without harm.
    BuildingProperties building;
    SetBuildingKey(building, "mountzone1_location", "1 2 3");
    EXPECT_TRUE(building.mountZones.empty());
    EXPECT_EQ(building.GetMountZone(1), nullptr);
}

using Entry = GameObjectsDatabase::Entry;

// The suite runs each of its tests twice, once for each bool listed at the instantiation below.
class BuildingRecordsTest : public PropertiesTestBase {};

TEST_P(BuildingRecordsTest, MountZonesAreMadeAndNumbered) {
    // Zone 2 comes before zone 1 so that the position must follow the number and not the order of
    // the keys. The keys with zone 0, with a huge number and with nothing after the number must
    // make no zone.
    database.Add("tower", Entry{"",
                                {{"type", "building"},
                                 {"mountzone2_location", "1 2 3"},
                                 {"mountzone1_location", "4 5 6"},
                                 {"mountzone2_zorient", "90"},
                                 {"mountzone3", "nothing after the number"},
                                 {"mountzone0_location", "0 0 0"},
                                 {"mountzone99999999999999_location", "0 0 0"},
                                 {"basetype", "tower_b"}}});
    database.Add("gate_door", Entry{"", {{"type", "door"}}});
    // The records have to be in the database before this call, since the lookups through the
    // manager follow it.
    Open();
    const StringRef tower = InternName("tower");
    BuildingProperties* building = manager->FindBuildingProperties(tower);
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->baseType, 13);
    ASSERT_EQ(building->mountZones.size(), 2u);
    ASSERT_NE(building->mountZones[0], nullptr);
    ASSERT_NE(building->mountZones[1], nullptr);
    // Zone numbers start at 1 and vector positions at 0, so zone n sits at position n - 1.
    EXPECT_EQ(building->mountZones[0]->number, 1);
    EXPECT_EQ(building->mountZones[1]->number, 2);
    EXPECT_EQ(building->mountZones[0]->location[0], 4.0f);
    EXPECT_EQ(building->mountZones[1]->location[2], 3.0f);
    // The text 90 is stored as the integer 4096, a scale on which 360 would be 16384.
    EXPECT_EQ(building->mountZones[1]->zOrient, 4096);
    EXPECT_EQ(building->GetMountZone(1), building->mountZones[0].get());
    EXPECT_EQ(building->GetMountZone(2), building->mountZones[1].get());
    EXPECT_EQ(building->GetMountZone(0), nullptr);
    // A number out of range gives null and must not grow the vector, as the size check after it
    // confirms.
    EXPECT_EQ(building->GetMountZone(PropertiesManager::kMaxWireTypeCount * 2), nullptr);
    EXPECT_EQ(building->mountZones.size(), 2u);
    // A zone made later lands at its own position, leaving a gap.
    BuildingAvatarMountZoneProperties* fifth = building->GetMountZone(5);
    ASSERT_NE(fifth, nullptr);
    // Asking for zone 5 stretches the vector to five entries and leaves zones 3 and 4 null. Code
    // that walks mountZones has to expect null entries.
    EXPECT_EQ(building->mountZones.size(), 5u);
    EXPECT_EQ(building->mountZones[2], nullptr);
    // A second request returns the existing record instead of replacing it, so pointers obtained
    // earlier stay valid.
    EXPECT_EQ(building->GetMountZone(5), fifth);
    EXPECT_EQ(fifth->number, 5);

    // The typed lookup gives null for a record of another type, here a door.
    EXPECT_EQ(manager->FindBuildingProperties(InternName("gate_door")), nullptr);
    EXPECT_NE(manager->GetGameObjectProperties(tower), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LooseAndCompiled, BuildingRecordsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Loose" : "Compiled"; });

}  // namespace
