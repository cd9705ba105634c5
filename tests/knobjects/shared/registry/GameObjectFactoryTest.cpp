/*
 * Checks the step from a class name to a live object: the database record's "type" keyword picks a
 * type id, and the create function for that id builds the object. A table of keywords drives one
 * test through the classes that can be built, comparing type id, kinds and type counts. Other
 * tests cover the ways creation fails and match the log text exactly, so rewording a message
 * breaks them. Records must be in the manager's database before an object of that class is
 * created.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "knobjects/shared/buildings/generators/FacilityBenefitShield.h"
#include "knobjects/shared/buildings/pads/SpawnPoint.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

class GameObjectFactoryTest : public ObjectModelTest {
protected:
    // Adds a record whose "type" key holds the keyword, then creates an object from it. The
    // "type_" prefix keeps the class name apart from the keyword, so the keyword can affect the
    // result solely through the record. Returns null when creation fails.
    GameObject* CreateOfClass(const std::string& keyword, uint16_t guid) {
        const std::string name = "type_" + keyword;
        manager.AddRecord(name, {{"type", keyword}});
        return manager.Create(name, guid);
    }
};

// Class keyword and the ids IsKindOf answers besides 0 and the class's own.
struct FactoryRow {
    // Several keywords may share an id: 26 has two rows and 34 has three.
    uint32_t id;
    const char* keyword;
    std::vector<uint32_t> alsoKindOf;
};

// Rows cover the ids 0 to 86 except 23, 28, 47, 63 and 73, which makes 87 - 5 = 82 different ids.
// Ids 47 and 73 still appear as kinds, since other classes answer to them. A new class needs a row
// here and a change to the count checked below.
const std::vector<FactoryRow>& FactoryRows() {
    static const std::vector<FactoryRow> rows = {
        {0, "generic", {}},
        {0, "skydome", {}},
        {1, "ambient_sound_source", {47}},
        {2, "ammunition", {42}},
        {3, "recharge_terminal", {47, 73}},
        {4, "animated_barrier", {47}},
        {5, "applicator", {42, 86}},
        {6, "armor_siphon", {42, 86}},
        {7, "avatar", {}},
        {8, "avatar_bot", {7}},
        {9, "ball", {}},
        {10, "bank", {42, 86}},
        {11, "barrier", {47}},
        {12, "bfm_terminal", {47, 73}},
        {13, "billboard", {47}},
        {14, "boomer", {}},
        {15, "boomer_trigger", {42, 86}},
        {16, "building", {47}},
        {17, "resource_silo", {47, 73}},
        {18, "capture_flag", {9}},
        {19, "capture_flag_socket", {47}},
        {20, "capture_terminal", {47, 73}},
        {21, "cert_terminal", {47, 73}},
        {22, "chain_lash_damager", {}},
        {24, "dispenser", {47, 73}},
        {25, "door", {47}},
        {26, "lock_external", {47}},
        {26, "lock_small", {47}},
        {27, "emp_blast", {}},
        {29, "flightvehicle", {80}},
        {30, "forcedome", {47}},
        {31, "forcedomegenerator", {}},
        {32, "framevehicle", {80}},
        {33, "GS_genbase", {47}},
        {34, "GS_batt1", {47}},
        {34, "GS_batt2", {47}},
        {34, "GS_computer1", {47}},
        {35, "generator_terminal", {47, 73}},
        {36, "generic_teleportation", {47}},
        {37, "hand_grenade", {42, 86}},
        {38, "heavy_weapon", {42, 86}},
        {39, "he_mine", {}},
        {40, "hovervehicle", {80}},
        {41, "implant_terminal_interface", {47, 73}},
        {42, "inventoryobject", {}},
        {43, "lazer", {42, 86}},
        {44, "locker", {47, 73}},
        {45, "locker_container", {42}},
        {46, "main_terminal", {47, 73}},
        {48, "medical_terminal", {47, 73}},
        {49, "medkit", {42}},
        {50, "monolith", {47}},
        {51, "monolith_unit", {9, 18}},
        {52, "motion_alarm_sensor_dest", {}},
        {53, "nano_dispenser", {42, 86}},
        {54, "ntu_siphon", {42, 86}},
        {55, "orbital_shuttle_pad", {47}},
        {56, "orbital_strike", {}},
        {57, "order_terminal", {47, 73}},
        {58, "pain_terminal", {47, 48, 73}},
        {59, "projectile", {}},
        {60, "radiation_cloud", {}},
        {61, "rearm_terminal", {47, 73}},
        {62, "rek", {42, 86}},
        {64, "repair_terminal", {47, 73}},
        {65, "sensor_shield", {}},
        {66, "shield_generator", {47, 73}},
        {67, "shifter", {}},
        {68, "spawn_player", {47}},
        {69, "spawn_point", {47}},
        {70, "spawn_terminal", {47, 73}},
        {71, "respawn_tube", {47}},
        {72, "teleport_pad", {}},
        {74, "trade_container", {}},
        {75, "uplink_device", {42, 86}},
        {76, "zure_cradle_class", {20, 47, 73}},
        {77, "zure_module_class", {9}},
        {78, "zure_module_factory", {47, 73}},
        {79, "zure_receptacle_class", {47}},
        {80, "vehicle", {}},
        {81, "vehicle_creation_pad", {47}},
        {82, "vehicle_landing_pad", {47}},
        {83, "vehicle_terminal", {47, 73}},
        {84, "warpgate", {47}},
        {85, "warp_zone", {47}},
        {86, "weapon", {42}},
    };
    return rows;
}

TEST_F(GameObjectFactoryTest, EveryKeywordBuildsItsClassWithItsKinds) {
    std::vector<std::pair<std::string, TestObjectDatabase::Keys>> records;
    for (const FactoryRow& row : FactoryRows()) {
        records.push_back({std::string("type_") + row.keyword, {{"type", row.keyword}}});
    }
    // The records go in as one batch before the first object is made, where CreateOfClass would
    // add them one at a time.
    manager.AddRecords(records);
    uint16_t guid = 100;
    std::set<uint32_t> ids;
    for (const FactoryRow& row : FactoryRows()) {
        SCOPED_TRACE(row.keyword);
        GameObject* object = manager.Create(std::string("type_") + row.keyword, guid++);
        ASSERT_NE(object, nullptr);
        ids.insert(row.id);
        EXPECT_EQ(object->GetTypeId(), row.id);
        EXPECT_EQ(manager.GetObjectOfType(object->GetGuid(), row.id), object);
        std::set<uint32_t> kinds(row.alsoKindOf.begin(), row.alsoKindOf.end());
        // Kind 0 is added for each row because every object answers to it. The row for
        // pain_terminal, for example, expects exactly 0, 47, 48, 58 and 73.
        kinds.insert(0);
        kinds.insert(row.id);
        // Walking the whole id range catches a kind that is answered by mistake as well as one
        // that is missing.
        for (uint32_t id = 0; id < GameObjectManager::kTypeIdCount; ++id) {
            EXPECT_EQ(object->IsKindOf(id), kinds.count(id) == 1) << "kind " << id;
        }
        EXPECT_NE(GameObjectManager::GetCreateFunctionName(row.id), nullptr);
    }
    // Every id but the five without a create function.
    EXPECT_EQ(ids.size(), 82u);
    EXPECT_STREQ(GameObjectManager::GetCreateFunctionName(0), "CreateGameObject");
    EXPECT_STREQ(GameObjectManager::GetCreateFunctionName(2), "CreateAmmunition");
    EXPECT_STREQ(GameObjectManager::GetCreateFunctionName(68), "CreateSpawnPoint");
    EXPECT_EQ(GameObjectManager::GetCreateFunctionName(87), nullptr);
    // The three objects are those of GS_batt1, GS_batt2 and GS_computer1, which share id 34.
    EXPECT_EQ(manager.GetTypeCount(34), 3);
    // A hand_grenade answers to kind 86 but is counted under its own id 37, so GetTypeCount cannot
    // be used to count everything that is a weapon.
    EXPECT_EQ(manager.GetTypeCount(86), 1);  // subclasses keep their own lists
}

TEST_F(GameObjectFactoryTest, ClassesWithoutCreateFunctionAreNotBuilt) {
    // These keywords are known, so they do not fall back to the generic class as an unknown word
    // does; their ids have no create function and creation fails.
    for (const char* keyword : {"flag", "mapobject", "terminal"}) {
        SCOPED_TRACE(keyword);
        logs.log->lines.clear();
        EXPECT_EQ(CreateOfClass(keyword, 7), nullptr);
        const std::string name = std::string("type_") + keyword;
        // One failed creation logs two lines: first the reason, then the general statement that
        // the object could not be created. Identifier 7 serves all three rounds because a failed
        // creation registers nothing.
        ASSERT_EQ(logs.log->lines.size(), 2u);
        EXPECT_EQ(
            logs.log->lines[0].text,
            "Object 7 of class '" + name + "' could not be resolved to a known GameObjectTypeId");
        EXPECT_EQ(logs.log->lines[1].text, "Object 7 of class '" + name + "' could not be created");
        EXPECT_EQ(logs.log->lines[0].level, static_cast<int32_t>(LogLevel::Error));
        EXPECT_EQ(manager.GetObject(7), nullptr);
    }
    EXPECT_EQ(manager.GetLiveObjectCount(), 0);
}

TEST_F(GameObjectFactoryTest, UnknownClassesAreGenericAndMissingRecordsFail) {
    // An unrecognised keyword is no error: the object is built as the generic class with id 0 and
    // has no further kinds such as 47.
    GameObject* odd = CreateOfClass("no_such_class", 8);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetTypeId(), 0u);
    EXPECT_FALSE(odd->IsKindOf(47));
    // A record without a "type" key also gives an object, and its other keys are still read, here
    // maxhealth.
    manager.AddRecord("untyped", {{"maxhealth", "40"}});
    GameObject* untyped = manager.Create("untyped", 9);
    ASSERT_NE(untyped, nullptr);
    EXPECT_EQ(untyped->GetMaxHealth(), 40.0f);

    logs.log->lines.clear();
    // Having no record at all is the case that fails, unlike a record with an odd type or with
    // none.
    EXPECT_EQ(manager.Create("nowhere", 10), nullptr);
    ASSERT_EQ(logs.log->lines.size(), 2u);
    EXPECT_EQ(logs.log->lines[0].source, "CreateGameObject");
    EXPECT_EQ(logs.log->lines[0].text, "Could not locate properties for class 'nowhere'");
    EXPECT_EQ(logs.log->lines[1].text, "Object 10 of class 'nowhere' could not be created");
}

TEST_F(GameObjectFactoryTest, MissingStorageIsReportedByTheCreateFunction) {
    manager.AddRecord("box", {{"type", "ammunition"}});
    manager.AddRecord("tank", {{"type", "vehicle"}});
    manager.AddRecord("tower", {{"type", "building"}});
    struct Case {
        const char* type;
        uint32_t id;
        const char* method;
        const char* text;
    };
    const Case cases[] = {
        {"box", 2, "CreateAmmunition", "Memory allocation failed for class 'box'"},
        {"tank", 80, "CreateVehicle", "No vehicle properties found for class 'tank'"},
        {"tower", 16, "CreateBuilding", "Failed to create building of class 'tower'"},
        {"missing", 80, "CreateVehicle", "No vehicle properties found for class 'missing'"},
        {"missing", 16, "CreateBuilding", "No building properties found for class 'missing'"},
    };
    // The create functions are now handed no memory. They are called directly and not through
    // Create, so the general "could not be created" line is absent and one line is expected.
    manager.SetNextObjectMemory(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        logs.log->lines.clear();
        // "tower" and "missing" use the same create function but fail at different steps: the
        // first has building properties and fails at building, the second stops at the property
        // lookup. For vehicles both names stop at the lookup.
        EXPECT_EQ(manager.CallCreateFunction(c.id, InternName(c.type), 3), nullptr);
        ASSERT_EQ(logs.log->lines.size(), 1u);
        EXPECT_EQ(logs.log->lines[0].source, c.method);
        EXPECT_EQ(logs.log->lines[0].text, c.text);
    }
}

TEST_F(GameObjectFactoryTest, SpawnPointsAreKindsOfTheIdTheyWereCreatedWith) {
    GameObject* player = CreateOfClass("spawn_player", 1);
    GameObject* other = CreateOfClass("spawn_point", 2);
    // The id given at creation decides the answer, so neither object is a kind of the other's id.
    // Code that wants both sorts of spawn point has to ask for both ids.
    EXPECT_TRUE(player->IsKindOf(SpawnPoint::kPlayerTypeId));
    EXPECT_FALSE(player->IsKindOf(SpawnPoint::kTypeId));
    EXPECT_TRUE(other->IsKindOf(SpawnPoint::kTypeId));
    EXPECT_FALSE(other->IsKindOf(SpawnPoint::kPlayerTypeId));
}

TEST_F(GameObjectFactoryTest, AmmunitionNamesItsProjectiles) {
    // The plain "projectile" key fills entry 0, and the numbered keys fill entries 1 and 2.
    manager.AddRecord("bullets", {{"type", "ammunition"},
                                  {"projectile", "slug"},
                                  {"projectile1", "pellet"},
                                  {"projectile2", "spark"}});
    manager.AddRecord("empty_box", {{"type", "ammunition"}});
    // The cast is unchecked and relies on the "ammunition" keyword building an Ammunition.
    auto* bullets = static_cast<Ammunition*>(manager.Create("bullets", 1));
    auto* empty = static_cast<Ammunition*>(manager.Create("empty_box", 2));
    EXPECT_EQ(bullets->GetProjectileType(1), InternName("pellet"));
    EXPECT_EQ(bullets->GetProjectileType(3), InternName("slug"));  // past the end: entry 0
    // The fallback to entry 0 must not be taken when there are no entries: a box without
    // projectiles answers with a null name.
    EXPECT_TRUE(empty->GetProjectileType(0).IsNull());
    // Properties are looked up by class name, and the object ends up pointing at the same entry
    // the manager returns for "bullets".
    bullets->ResolveProperties();
    EXPECT_EQ(bullets->GetAmmunitionProperties(),
              manager.GetAmmunitionProperties(InternName("bullets")));
}

}  // namespace objtest
