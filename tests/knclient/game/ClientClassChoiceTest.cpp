// The client class chosen for each shared class the factory makes, and the
// order in which the choice fetches records.
#include "knclient/game/objects/ClientClassChoice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "support/ObjectTestFixture.h"

namespace {
namespace FILE_LOCAL {

using C = ClientClassId;
using K = ClientRecordKind;
using T = ClientTicking;

// Gives the interned form of a name, which the manager's lookups take in place of plain text.
StringRef N(const char* text) {
    return InternName(text);
}

// Holds the object database and a client object manager that is built on demand, so that each test
// can add its own records before the manager starts.
class ClientClassChoiceTest : public ::testing::Test {
protected:
    ClientClassChoiceTest() { database.Initialize(); }

    // The first call builds and initializes the manager and later calls return the same one. Tests
    // add their records before that first call.
    ClientGameObjectManager& Manager() {
        if (!manager) {
            manager = std::make_unique<ClientGameObjectManager>(
                nullptr, nullptr, objtest::TestObjectManager::kTestPoolChunks);
            // ASSERT_TRUE cannot stand here: it returns without a value, which does not compile in
            // a function that returns a reference.
            EXPECT_TRUE(manager->Initialize());
        }
        return *manager;
    }

    objtest::LogCapture logs;
    objtest::TestObjectManager database;
    // Declared last, so the manager is destroyed before the database and the log capture.
    std::unique_ptr<ClientGameObjectManager> manager;
};

// One expected choice, for an entry whose type is sharedClass. Several types may share a result:
// applicator, bank and rek all become C::Weapon.
struct Row {
    const char* sharedClass;  // the entry's type
    // The most specific client class the choice should end at. C::GameObject is the expected
    // result for types such as trade_container that have no client class of their own in this
    // table.
    C leaf;
    // The kind of record that goes with the leaf. It is not fixed by the leaf's name: a ball, a
    // capture_flag and a monolith_unit have three leaves but share K::Ball.
    K record;
    // The expected ticking rule. Related classes can differ here: forcedome ticks by
    // WhenUsesPhysics but forcedomegenerator by Always, and building is the one row with OwnRule.
    T ticking;
};

// Every shared class the factory makes, against the client class it gets
// (plain terminals and map objects have no create function).
const Row kRows[] = {
    {"avatar_bot", C::AvatarBot, K::Avatar, T::Always},
    {"avatar", C::Avatar, K::Avatar, T::Always},
    {"zure_module_class", C::ZureModule, K::ZureModule, T::Always},
    {"monolith_unit", C::MonolithUnit, K::Ball, T::Always},
    {"capture_flag", C::CaptureFlag, K::Ball, T::Always},
    {"ball", C::Ball, K::Ball, T::Always},
    {"heavy_weapon", C::HeavyWeapon, K::Weapon, T::Always},
    {"armor_siphon", C::ArmorSiphon, K::Weapon, T::Always},
    {"ntu_siphon", C::NTUSiphon, K::Weapon, T::Always},
    {"lazer", C::Lazer, K::Weapon, T::Always},
    {"hand_grenade", C::HandGrenade, K::Weapon, T::Always},
    {"weapon", C::Weapon, K::Weapon, T::Always},
    {"applicator", C::Weapon, K::Weapon, T::Always},
    {"bank", C::Weapon, K::Weapon, T::Always},
    {"boomer_trigger", C::Weapon, K::Weapon, T::Always},
    {"nano_dispenser", C::Weapon, K::Weapon, T::Always},
    {"rek", C::Weapon, K::Weapon, T::Always},
    {"uplink_device", C::Weapon, K::Weapon, T::Always},
    {"ammunition", C::Ammunition, K::Ammunition, T::WhenUsesPhysics},
    {"inventoryobject", C::InventoryObject, K::InventoryObject, T::WhenUsesPhysics},
    {"medkit", C::InventoryObject, K::InventoryObject, T::WhenUsesPhysics},
    {"locker_container", C::InventoryObject, K::InventoryObject, T::WhenUsesPhysics},
    {"boomer", C::Boomer, K::Explosive, T::Always},
    {"he_mine", C::HEMine, K::HEMine, T::Always},
    {"building", C::Building, K::Building, T::OwnRule},
    {"billboard", C::Billboard, K::Billboard, T::WhenUsesPhysics},
    {"door", C::Door, K::Door, T::WhenUsesPhysics},
    {"lock_small", C::DoorLock, K::Generic, T::WhenUsesPhysics},
    {"warpgate", C::Warpgate, K::Warpgate, T::Always},
    {"warp_zone", C::WarpZone, K::Generic, T::WhenUsesPhysics},
    {"orbital_shuttle_pad", C::OrbitalShuttlePad, K::Generic, T::Always},
    {"vehicle_creation_pad", C::VehicleCreationPad, K::Generic, T::Always},
    {"vehicle_landing_pad", C::VehicleLandingPad, K::Generic, T::WhenUsesPhysics},
    {"animated_barrier", C::AnimatedBarrier, K::Generic, T::Always},
    {"forcedome", C::ForceDome, K::ForceDome, T::WhenUsesPhysics},
    {"spawn_point", C::SpawnPoint, K::SpawnPoint, T::WhenUsesPhysics},
    {"spawn_player", C::SpawnPoint, K::SpawnPoint, T::WhenUsesPhysics},
    {"capture_terminal", C::CaptureTerminal, K::CaptureTerminal, T::WhenUsesPhysics},
    {"zure_cradle_class", C::CaptureTerminal, K::CaptureTerminal, T::WhenUsesPhysics},
    {"main_terminal", C::MainTerminal, K::MainTerminal, T::WhenUsesPhysics},
    {"shield_generator", C::ShieldGenerator, K::ShieldGenerator, T::WhenUsesPhysics},
    {"order_terminal", C::OrderTerminal, K::Terminal, T::WhenUsesPhysics},
    {"bfm_terminal", C::BFMTerminal, K::Terminal, T::WhenUsesPhysics},
    {"rearm_terminal", C::RearmTerminal, K::Terminal, T::WhenUsesPhysics},
    {"recharge_terminal", C::AncientWeaponRechargeTerminal, K::Terminal, T::WhenUsesPhysics},
    {"repair_terminal", C::RepairTerminal, K::Terminal, T::WhenUsesPhysics},
    {"vehicle_terminal", C::VehiclePurchaseTerminal, K::Terminal, T::WhenUsesPhysics},
    {"pain_terminal", C::PainTerminal, K::Terminal, T::WhenUsesPhysics},
    {"medical_terminal", C::MedicalTerminal, K::Terminal, T::WhenUsesPhysics},
    {"implant_terminal_interface", C::ImplantTerminalInterface, K::Terminal, T::WhenUsesPhysics},
    {"cert_terminal", C::CertificationTerminal, K::Terminal, T::WhenUsesPhysics},
    {"spawn_terminal", C::SpawnTerminal, K::Terminal, T::WhenUsesPhysics},
    {"zure_module_factory", C::ZureModuleFactory, K::Terminal, T::WhenUsesPhysics},
    {"resource_silo", C::BuildingResourceSilo, K::Terminal, T::WhenUsesPhysics},
    {"dispenser", C::Terminal, K::Terminal, T::WhenUsesPhysics},
    {"generator_terminal", C::Terminal, K::Terminal, T::WhenUsesPhysics},
    {"locker", C::Terminal, K::Terminal, T::WhenUsesPhysics},
    {"respawn_tube", C::SpawnTube, K::SpawnTube, T::WhenUsesPhysics},
    {"zure_receptacle_class", C::ZureReceptacle, K::ZureReceptacle, T::Always},
    {"GS_genbase", C::GeneratorBase, K::Generic, T::WhenUsesPhysics},
    {"GS_batt1", C::GeneratorSub, K::Generic, T::WhenUsesPhysics},
    {"barrier", C::Barrier, K::Generic, T::WhenUsesPhysics},
    {"generic_teleportation", C::GenericTeleportation, K::Generic, T::WhenUsesPhysics},
    {"monolith", C::Monolith, K::Generic, T::WhenUsesPhysics},
    {"ambient_sound_source", C::MapObject, K::Generic, T::WhenUsesPhysics},
    {"capture_flag_socket", C::MapObject, K::Generic, T::WhenUsesPhysics},
    {"motion_alarm_sensor_dest", C::MotionSensor, K::MotionSensor, T::Always},
    {"projectile", C::Projectile, K::Projectile, T::Always},
    {"shifter", C::Shifter, K::Shifter, T::Always},
    {"flightvehicle", C::FlightVehicle, K::FlightVehicle, T::Always},
    {"framevehicle", C::FrameVehicle, K::FrameVehicle, T::Always},
    {"hovervehicle", C::HoverVehicle, K::Vehicle, T::Always},
    {"vehicle", C::Vehicle, K::Vehicle, T::Always},
    {"teleport_pad", C::TeleportPad, K::TeleportPad, T::Always},
    {"radiation_cloud", C::RadiationCloud, K::RadiationCloud, T::Always},
    {"forcedomegenerator", C::ForceDomeGenerator, K::Generic, T::Always},
    {"sensor_shield", C::SensorShield, K::SensorShield, T::Always},
    {"chain_lash_damager", C::GameObject, K::Generic, T::Always},
    {"emp_blast", C::GameObject, K::Generic, T::Always},
    {"orbital_strike", C::GameObject, K::Generic, T::Always},
    {"trade_container", C::GameObject, K::Generic, T::Always},
    {"generic", C::GameObject, K::Generic, T::Always},
};

// Runs every row through the real manager, from database record to created object to choice. A new
// shared class needs a row in the table, since nothing here notices a type that is absent from it.
TEST_F(ClientClassChoiceTest, EverySharedClassGetsItsClientClassAndRecord) {
    std::vector<std::pair<std::string, objtest::TestObjectDatabase::Keys>> records;
    for (const Row& row : kRows) {
        // The prefix makes the entry's name differ from its type, as in "t_door" with type "door",
        // so a choice that went by the entry's name would fail.
        records.push_back({std::string("t_") + row.sharedClass, {{"type", row.sharedClass}}});
    }
    database.AddRecords(records);
    ClientGameObjectManager& m = Manager();
    // Each object gets its own guid, since all of them stay in the same manager until the test
    // ends.
    uint16_t guid = 1;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.sharedClass);
        const StringRef type = N((std::string("t_") + row.sharedClass).c_str());
        GameObject* object = m.CreateGameObject(type, guid++, 0);
        // The object is dereferenced on the next line, so a failed creation has to end the test
        // here; the trace names the row.
        ASSERT_NE(object, nullptr);
        const ClientClassChoice choice = m.ChooseClientClass(*object, type);
        EXPECT_EQ(choice.outcome, ClientClassOutcome::Chosen);
        // Names are compared in place of enum values so that a failure prints two readable class
        // names and not two numbers.
        EXPECT_STREQ(GetClientClassName(choice.clientClass), GetClientClassName(row.leaf));
        EXPECT_STREQ(GetClientRecordKindName(choice.recordKind),
                     GetClientRecordKindName(row.record));
        EXPECT_EQ(choice.ticking, row.ticking);
        ASSERT_NE(choice.record, nullptr);
        // The same address is expected, not just an equal record: the choice must hand out the
        // record that the manager returns for this kind and entry.
        EXPECT_EQ(choice.record, m.GetClientRecord(row.record, type));
    }
    // An applicator's record is the weapon cache's, not the applicator cache's.
    const StringRef applicator = N("t_applicator");
    // Both calls name the same entry and differ only in the kind, so unequal addresses show that
    // the kind selects the cache.
    EXPECT_NE(static_cast<void*>(m.GetClientRecord(K::Weapon, applicator)),
              static_cast<void*>(m.GetClientRecord(K::Applicator, applicator)));
}

// Fetches nothing and notes what it was asked for.
struct EmptyFetch {
    // Kept in the order of the requests, so a test can check which kind was tried and also that no
    // second kind was tried after it failed.
    std::vector<ClientRecordKind> asked;
    ClientRecordFetch Get() {
        // The lambda holds a pointer to this object, so the EmptyFetch has to outlive the choice
        // that uses it; the tests keep it in a named local.
        return [this](ClientRecordKind kind) -> ClientGameObjectProperties* {
            asked.push_back(kind);
            return nullptr;
        };
    }
};

// Covers the two orders a choice can take when a record cannot be fetched. For some classes the
// record is needed before the leaf is looked for, for others the leaf is settled first, and the
// outcome tells the caller which of the two happened.
TEST_F(ClientClassChoiceTest, ARecordFirstStepFailsBeforeAnyLeafBelowIt) {
    database.AddRecords({{"unit", {{"type", "monolith_unit"}}},
                         {"module", {{"type", "zure_module_class"}}},
                         {"laser", {{"type", "lazer"}}},
                         {"silo", {{"type", "resource_silo"}}}});
    ClientGameObjectManager& m = Manager();
    GameObject* unit = m.CreateGameObject(N("unit"), 1, 0);
    GameObject* module = m.CreateGameObject(N("module"), 2, 0);
    GameObject* laser = m.CreateGameObject(N("laser"), 3, 0);
    GameObject* silo = m.CreateGameObject(N("silo"), 4, 0);
    // All four pointers are dereferenced below, so one missing object ends the test.
    ASSERT_TRUE(unit != nullptr && module != nullptr && laser != nullptr && silo != nullptr);

    EmptyFetch ball;
    // The free function takes the fetch as an argument, which lets the test withhold records while
    // the objects themselves come from the real manager.
    const ClientClassChoice noBall = ChooseClientClass(*unit, ball.Get());
    EXPECT_EQ(noBall.outcome, ClientClassOutcome::NoRecordBeforeLeaf);
    // Count stands for no class chosen. The unit would have become C::MonolithUnit, but the
    // missing ball record stops the search before that leaf is reached.
    EXPECT_EQ(noBall.clientClass, C::Count);
    EXPECT_EQ(noBall.record, nullptr);
    // One request and no more: after the ball record fails, the choice does not fall back to
    // another kind such as Generic.
    EXPECT_EQ(ball.asked, std::vector<ClientRecordKind>{K::Ball});

    // A zure module's leaf comes first, then its record.
    EmptyFetch zure;
    const ClientClassChoice noModule = ChooseClientClass(*module, zure.Get());
    EXPECT_EQ(noModule.outcome, ClientClassOutcome::NoRecordForLeaf);
    // Here the class survives the failure, because the leaf was already settled when its record
    // turned out to be missing. A caller cannot take a clientClass other than Count as proof that
    // a record exists.
    EXPECT_EQ(noModule.clientClass, C::ZureModule);
    EXPECT_EQ(zure.asked, std::vector<ClientRecordKind>{K::ZureModule});

    EmptyFetch terminal;
    // A silo behaves like the unit: the terminal record is asked for first, and without it
    // C::BuildingResourceSilo is never chosen.
    EXPECT_EQ(ChooseClientClass(*silo, terminal.Get()).clientClass, C::Count);
    EXPECT_EQ(terminal.asked, std::vector<ClientRecordKind>{K::Terminal});

    // With records, the record fetched first is the leaf's: one fetch.
    int fetches = 0;
    // This fetch answers from the real manager and counts its calls, so the same path is checked
    // when the record does exist.
    const ClientClassChoice found = ChooseClientClass(*laser, [&](ClientRecordKind kind) {
        ++fetches;
        return m.GetClientRecord(kind, N("laser"));
    });
    EXPECT_EQ(found.clientClass, C::Lazer);
    // A second fetch would mean the leaf asked again for the weapon record that the step above it
    // already had.
    EXPECT_EQ(fetches, 1);
    // The choice hands the record out as a base pointer. The cast checks that the object behind it
    // really is a weapon record, and it also fails if the pointer is null.
    EXPECT_NE(dynamic_cast<ClientWeaponProperties*>(found.record), nullptr);
}

// The class names are part of what the table test compares, so a wrong or shared name could hide a
// wrong choice there; a few are pinned here as literal text.
TEST_F(ClientClassChoiceTest, ClassNamesAreTheClientClassesNames) {
    EXPECT_STREQ(GetClientClassName(C::GameObject), "ClientGameObject");
    EXPECT_STREQ(GetClientClassName(C::AncientWeaponRechargeTerminal),
                 "ClientAncientWeaponRechargeTerminal");
    EXPECT_STREQ(GetClientClassName(C::SensorShield), "ClientSensorShield");
    // Count is no real class but still has a printable name, so a failed choice can be passed to
    // GetClientClassName like any other.
    EXPECT_STREQ(GetClientClassName(C::Count), "none");
    EXPECT_STREQ(GetClientRecordKindName(K::Weapon), "ClientWeaponProperties");
}

}  // namespace FILE_LOCAL
}  // namespace
