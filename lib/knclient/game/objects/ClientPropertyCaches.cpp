/*
 * Finds the client property record of a named type. A typed getter of the manager reads the type's
 * class id, a class table turns the id into a record kind, and the kind indexes kKinds for the
 * function that asks the manager's typed store. The result is cast to the record class the getter
 * promises; an id outside the table gives null before the store is asked. The override maps that
 * stand in front of the store are also kept here and own their records, so a pointer to an
 * override lasts only until that override is replaced or dropped.
 */
#include "knclient/game/objects/ClientPropertyCaches.h"

#include <array>
#include <vector>

#include "core/FileLocal.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/properties/ClientBallProperties.h"
#include "knclient/properties/ClientBuildingProperties.h"
#include "knclient/properties/ClientDeployableProperties.h"
#include "knclient/properties/ClientExplosiveProperties.h"
#include "knclient/properties/ClientFacilityProperties.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/properties/ClientItemJoinProperties.h"
#include "knclient/properties/ClientProjectileProperties.h"
#include "knclient/properties/ClientShifterProperties.h"
#include "knclient/properties/ClientTerminalProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/properties/ClientWeaponProperties.h"

namespace {
namespace FILE_LOCAL {
using Kind = ClientRecordKind;
using KindGetter = ClientGameObjectProperties* (*)(PropertiesManager&, StringRef);

// The kind's record through the typed store, whose look-up asks the
// overrides first; Stored is the class the store keeps the kind under (the
// shared class where there is one, so that shared and client code read the
// same record).
template <class Stored>
ClientGameObjectProperties* FromStore(PropertiesManager& manager, StringRef name) {
    // Stored is often the shared class, so the cast is what brings every kind to the one return
    // type that KindGetter needs. It is checked at run time: a record that is not a client record
    // comes out as null, and a null from the store stays null.
    return dynamic_cast<ClientGameObjectProperties*>(manager.Get<Stored>(name));
}

// The name is the client record class, while get fixes the class the store is asked for, and the
// two can differ: Ball is named ClientBallProperties but is fetched as BallProperties.
struct KindRow {
    Kind kind;
    const char* name;
    KindGetter get;
};

// One row per kind, in the enum's order.
constexpr KindRow kKinds[] = {
    {Kind::Generic, "ClientGameObjectProperties", &FromStore<GameObjectProperties>},
    {Kind::Ammunition, "ClientAmmunitionProperties", &FromStore<AmmunitionProperties>},
    {Kind::Applicator, "ClientApplicatorProperties", &FromStore<ApplicatorProperties>},
    {Kind::Avatar, "ClientAvatarProperties", &FromStore<AvatarProperties>},
    {Kind::Ball, "ClientBallProperties", &FromStore<BallProperties>},
    {Kind::Billboard, "ClientBillboardProperties", &FromStore<ClientBillboardProperties>},
    {Kind::Building, "ClientBuildingProperties", &FromStore<BuildingProperties>},
    {Kind::CaptureTerminal, "ClientCaptureTerminalProperties",
     &FromStore<CaptureTerminalProperties>},
    {Kind::Door, "ClientDoorProperties", &FromStore<ClientDoorProperties>},
    {Kind::Explosive, "ClientExplosiveProperties", &FromStore<ClientExplosiveProperties>},
    {Kind::FlightVehicle, "ClientFlightVehicleProperties",
     &FromStore<ClientFlightVehicleProperties>},
    {Kind::ForceDome, "ClientForceDomeProperties", &FromStore<ClientForceDomeProperties>},
    {Kind::FrameVehicle, "ClientFrameVehicleProperties", &FromStore<FrameVehicleProperties>},
    {Kind::InventoryObject, "ClientInventoryObjectProperties",
     &FromStore<InventoryObjectProperties>},
    {Kind::HEMine, "ClientHEMineProperties", &FromStore<HEMineProperties>},
    {Kind::MainTerminal, "ClientMainTerminalProperties", &FromStore<MainTerminalProperties>},
    {Kind::MotionSensor, "ClientMotionSensorProperties", &FromStore<MotionSensorProperties>},
    {Kind::Projectile, "ClientProjectileProperties", &FromStore<ProjectileProperties>},
    {Kind::RadiationCloud, "ClientRadiationCloudProperties", &FromStore<RadiationCloudProperties>},
    {Kind::SensorShield, "ClientSensorShieldProperties", &FromStore<SensorShieldProperties>},
    {Kind::ShieldGenerator, "ClientShieldGeneratorProperties",
     &FromStore<ShieldGeneratorProperties>},
    {Kind::Shifter, "ClientShifterProperties", &FromStore<ShifterProperties>},
    {Kind::SpawnPoint, "ClientSpawnPointProperties", &FromStore<SpawnPointProperties>},
    {Kind::SpawnTube, "ClientSpawnTubeProperties", &FromStore<SpawnTubeProperties>},
    {Kind::TeleportPad, "ClientTeleportPadProperties", &FromStore<ClientTeleportPadProperties>},
    {Kind::Terminal, "ClientTerminalProperties", &FromStore<TerminalProperties>},
    {Kind::ZureModule, "ClientZureModuleProperties", &FromStore<ZureModuleProperties>},
    {Kind::ZureReceptacle, "ClientZureReceptacleProperties", &FromStore<ZureReceptacleProperties>},
    {Kind::Vehicle, "ClientVehicleProperties", &FromStore<VehicleProperties>},
    {Kind::Warpgate, "ClientWarpgateProperties", &FromStore<WarpgateProperties>},
    {Kind::Weapon, "ClientWeaponProperties", &FromStore<WeaponProperties>},
};
// Look-ups index kKinds directly by the enum value and treat Count as the first value past the
// end, so a kind added to the enum without a row must stop the build.
static_assert(std::size(kKinds) == static_cast<size_t>(Kind::Count));

// Checks at compile time that row i holds the kind whose value is i. The size check alone would
// accept two swapped rows: with Ball (4) and Billboard (5) exchanged, a request for Ball would
// fetch the billboard record class.
constexpr bool KindsInOrder() {
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        if (static_cast<size_t>(kKinds[i].kind) != i) {
            return false;
        }
    }
    return true;
}
static_assert(KindsInOrder());

// Class ids and the kind each selects.
struct ClassKinds {
    // Being vectors, the class tables are filled during start-up, unlike the constexpr kKinds. The
    // functions that read them must therefore not be called from the static initialisers of
    // another source file, which may run earlier.
    std::vector<uint32_t> classIds;
    Kind kind;
};
using ClassTable = std::vector<ClassKinds>;

// The first row that holds the id wins, and Count stands for "no row". With kExplosive, id 39 is
// not in the first row, matches the second and gives HEMine; id 15 is in neither and gives Count.
Kind KindOf(const ClassTable& table, uint32_t classId) {
    for (const ClassKinds& row : table) {
        for (uint32_t id : row.classIds) {
            if (id == classId) {
                return row.kind;
            }
        }
    }
    return Kind::Count;
}

// The classes of the weapon record class.
const std::vector<uint32_t> kWeaponClassIds = {6, 10, 15, 37, 38, 43, 53, 54, 62, 75, 86};

// The typed getters' tables.
const ClassTable kAvatar = {{{7, 8}, Kind::Avatar}};
const ClassTable kBall = {{{9, 18, 51, 77}, Kind::Ball}};
const ClassTable kBuilding = {{{16}, Kind::Building}};
const ClassTable kCaptureTerminal = {{{20, 76}, Kind::CaptureTerminal}};
// Class 25 is also in the Generic row of kClientProperties, so a door type can have a Door record
// from its own getter and a separate Generic one from GetClientProperties. Classes 30 and 72 work
// the same way.
const ClassTable kDoor = {{{25}, Kind::Door}};
// Class 39 is mapped to HEMine and not to Explosive, so the explosive getter and the mine getter
// ask for the same record of a mine type instead of building two.
const ClassTable kExplosive = {{{14}, Kind::Explosive}, {{39}, Kind::HEMine}};
const ClassTable kFlightVehicle = {{{29}, Kind::FlightVehicle}};
const ClassTable kForceDome = {{{30}, Kind::ForceDome}};
const ClassTable kFrameVehicle = {{{32}, Kind::FrameVehicle}};
const ClassTable kHEMine = {{{39}, Kind::HEMine}};
// Copies kWeaponClassIds, which must stay defined above this table: objects in one source file are
// initialised in the order of their definitions, and a table placed earlier would copy a vector
// that is not yet constructed.
const ClassTable kInventoryObject = {
    {{2}, Kind::Ammunition}, {kWeaponClassIds, Kind::Weapon}, {{42, 49}, Kind::InventoryObject}};
const ClassTable kMainTerminal = {{{46}, Kind::MainTerminal}};
const ClassTable kMotionSensor = {{{52}, Kind::MotionSensor}};
const ClassTable kSensorShield = {{{65}, Kind::SensorShield}};
const ClassTable kProjectile = {{{59}, Kind::Projectile}};
const ClassTable kRadiationCloud = {{{60}, Kind::RadiationCloud}};
const ClassTable kShifter = {{{67}, Kind::Shifter}};
const ClassTable kTeleportPad = {{{72}, Kind::TeleportPad}};
// Capture and main terminals keep their own kinds here, so this table leads to the same records as
// their own getters. The tables are independent of each other: class 17 is under Terminal in
// kClientProperties but not here, so GetClientTerminalProperties gives null for it.
const ClassTable kTerminal = {{{20, 76}, Kind::CaptureTerminal},
                              {{46}, Kind::MainTerminal},
                              {{12, 21, 24, 35, 48, 57, 58, 61, 64, 73, 83}, Kind::Terminal}};
const ClassTable kVehicle = {
    {{29}, Kind::FlightVehicle}, {{32}, Kind::FrameVehicle}, {{40, 80}, Kind::Vehicle}};
// Spells out its ids instead of using kWeaponClassIds, and also takes class 5, which the inventory
// table and kClientProperties do not. A weapon class added to one list does not reach the other.
const ClassTable kWeapon = {{{5, 6, 10, 15, 37, 38, 43, 53, 54, 62, 75, 86}, Kind::Weapon}};

// GetClientProperties: the whole record by class id; ids of no row give null.
const ClassTable kClientProperties = {
    {{2}, Kind::Ammunition},
    {{7, 8}, Kind::Avatar},
    {{13}, Kind::Billboard},
    {{14}, Kind::Explosive},
    {{20, 76}, Kind::CaptureTerminal},
    {{29}, Kind::FlightVehicle},
    {{32}, Kind::FrameVehicle},
    {{39}, Kind::HEMine},
    {{42, 49}, Kind::InventoryObject},
    {{46}, Kind::MainTerminal},
    {{52}, Kind::MotionSensor},
    {{65}, Kind::SensorShield},
    {{66}, Kind::ShieldGenerator},
    {{68, 69}, Kind::SpawnPoint},
    {{71}, Kind::SpawnTube},
    {{84}, Kind::Warpgate},
    {{40, 80}, Kind::Vehicle},
    {kWeaponClassIds, Kind::Weapon},
    {{12, 17, 21, 24, 35, 48, 57, 58, 61, 64, 73, 83}, Kind::Terminal},
    {{0, 1, 4, 11, 19, 22, 25, 26, 27, 28, 30, 31, 33, 34, 36, 55, 56, 72, 74, 81, 82, 85},
     Kind::Generic},
};

// The record of the type as Record when the type's class is one the table
// takes; null (and nothing built) otherwise.
template <class Record>
Record* GetTyped(PropertiesManager& manager, StringRef name, const ClassTable& table) {
    // The class is checked before the store is asked, so no record is built for a type the table
    // does not take. For a class 46 type and kTerminal, KindOf gives MainTerminal, that kind's
    // record is fetched, and the cast returns it as Record, or null if it is not one.
    const Kind kind = KindOf(table, manager.GetClassId(name));
    return kind == Kind::Count ? nullptr
                               : dynamic_cast<Record*>(GetClientRecordOfKind(manager, kind, name));
}
}  // namespace FILE_LOCAL
}  // namespace

// Count is 31, equal to the number of rows, so the single bound test sends it and any larger value
// to "none". The text is a literal and needs no freeing.
const char* GetClientRecordKindName(ClientRecordKind kind) {
    const auto index = static_cast<size_t>(kind);
    return index < std::size(FILE_LOCAL::kKinds) ? FILE_LOCAL::kKinds[index].name : "none";
}

// The kind is taken as the caller gives it and is not compared with the type's class id; GetTyped
// makes that check before it calls here.
ClientGameObjectProperties* GetClientRecordOfKind(PropertiesManager& manager, ClientRecordKind kind,
                                                  StringRef typeName) {
    const auto index = static_cast<size_t>(kind);
    return index < std::size(FILE_LOCAL::kKinds) ? FILE_LOCAL::kKinds[index].get(manager, typeName)
                                                 : nullptr;
}

// Only reads the table, so it needs no manager and builds no record: 39 gives HEMine, 59 gives
// Count.
ClientRecordKind GetClientPropertiesKind(uint32_t classId) {
    return FILE_LOCAL::KindOf(FILE_LOCAL::kClientProperties, classId);
}

// --- the override maps ------------------------------------------------------------

ClientPropertyOverrides::ClientPropertyOverrides() = default;

ClientPropertyOverrides::~ClientPropertyOverrides() {
    DropAll();
}

// Nothing stops the same name from being entered in both maps; the object record then hides the
// non-object one.
Properties* ClientPropertyOverrides::Find(StringRef typeName) const {
    if (ClientGameObjectProperties* record = FindObject(typeName)) {
        return record;
    }
    return FindNonObject(typeName);
}

ClientGameObjectProperties* ClientPropertyOverrides::FindObject(StringRef typeName) const {
    // Uses find and not operator[], since a miss must not leave an empty slot that GetObjectCount
    // would count.
    auto it = mObjects.find(typeName);
    return it != mObjects.end() ? it->second.get() : nullptr;
}

Properties* ClientPropertyOverrides::FindNonObject(StringRef typeName) const {
    auto it = mNonObjects.find(typeName);
    return it != mNonObjects.end() ? it->second.get() : nullptr;
}

ClientGameObjectProperties* ClientPropertyOverrides::EnterObject(
    StringRef typeName, std::unique_ptr<ClientGameObjectProperties> record) {
    // A null record also leaves an earlier override of the type in place, so it cannot be used to
    // clear one; DropAll is what removes overrides.
    if (!record) {
        return nullptr;
    }
    // operator[] makes an empty slot for a new name, which is why null is turned away first. The
    // assignment deletes the record held before, so pointers taken earlier for this name must no
    // longer be used.
    auto& slot = mObjects[typeName];
    slot = std::move(record);
    return slot.get();
}

// Follows EnterObject on the other map. An object override under the same name is left alone and
// still comes first in Find.
Properties* ClientPropertyOverrides::EnterNonObject(StringRef typeName,
                                                    std::unique_ptr<Properties> record) {
    if (!record) {
        return nullptr;
    }
    auto& slot = mNonObjects[typeName];
    slot = std::move(record);
    return slot.get();
}

// Every pointer taken from the maps is dangling after this. The maps themselves stay usable, and
// new overrides can be entered.
void ClientPropertyOverrides::DropAll() {
    mNonObjects.clear();
    mObjects.clear();
}

// --- the manager's typed getters ----------------------------------------------------

Properties* ClientGameObjectManager::FindOverrideRecord(StringRef name) {
    // Looks at the overrides alone: null means that none is entered, not that the type has no
    // record.
    return mOverrides.Find(name);
}

// Goes past the class tables, so the caller picks the kind and no class check is made.
ClientGameObjectProperties* ClientGameObjectManager::GetClientRecord(ClientRecordKind kind,
                                                                     StringRef name) {
    return GetClientRecordOfKind(*this, kind, name);
}

// Returns the common client base, whichever kind the class selects. Null does not mean an unknown
// type, since several classes have a record only through their own getter.
ClientGameObjectProperties* ClientGameObjectManager::GetClientProperties(StringRef name) {
    return FILE_LOCAL::GetTyped<ClientGameObjectProperties>(*this, name,
                                                            FILE_LOCAL::kClientProperties);
}

// The getters below share this pattern: the table decides which classes are taken, the template
// argument which record class comes back. Callers must expect null, whether from a class outside
// the table, a missing record or a failed cast.
ClientAvatarProperties* ClientGameObjectManager::GetClientAvatarProperties(StringRef name) {
    return FILE_LOCAL::GetTyped<ClientAvatarProperties>(*this, name, FILE_LOCAL::kAvatar);
}

ClientBallProperties* ClientGameObjectManager::GetClientBallProperties(StringRef name) {
    return FILE_LOCAL::GetTyped<ClientBallProperties>(*this, name, FILE_LOCAL::kBall);
}

ClientBuildingProperties* ClientGameObjectManager::GetClientBuildingProperties(StringRef name) {
    return FILE_LOCAL::GetTyped<ClientBuildingProperties>(*this, name, FILE_LOCAL::kBuilding);
}

ClientCaptureTerminalProperties* ClientGameObjectManager::GetClientCaptureTerminalProperties(
    StringRef name) {
    return FILE_LOCAL::GetTyped<ClientCaptureTerminalProperties>(*this, name,
                                                                 FILE_LOCAL::kCaptureTerminal);
}

ClientDoorProperties* ClientGameObjectManager::GetClientDoorProperties(StringRef name) {
    return FILE_LOCAL::GetTyped<ClientDoorProperties>(*this, name, FILE_LOCAL::kDoor);
}

ClientExplosiveProperties* ClientGameObjectManager::GetClientExplosiveProperties(StringRef name) {
    return FILE_LOCAL::GetTyped<ClientExplosiveProperties>(*this, name, FILE_LOCAL::kExplosive);
}

ClientFlightVehicleProperties* ClientGameObjectManager::GetClientFlightVehicleProperties(
    StringRef name) {
    return FILE_LOCAL::GetTyped<ClientFlightVehicleProperties>(*this, name,
                                                               FILE_LOCAL::kFlightVehicle);
}

ClientForceDomeProperties* ClientGameObjectManager::GetClientForceDomeProperties(StringRef name) {
    return FILE_LOCAL::GetTyped<ClientForceDomeProperties>(*this, name, FILE_LOCAL::kForceDome);
}

ClientFrameVehicleProperties* ClientGameObjectManager::GetClientFrameVehicleProperties(
    StringRef name) {
    return FILE_LOCAL::GetTyped<ClientFrameVehicleProperties>(*this, name,
                                                              FILE_LOCAL::kFrameVehicle);
}

// Takes class 39 only, so a class 14 explosive gives null here although
// GetClientExplosiveProperties takes both.
ClientHEMineProperties* ClientGameObjectManager::GetClientHEMineProperties(StringRef name) {
    return FILE_LOCAL::GetTyped<ClientHEMineProperties>(*this, name, FILE_LOCAL::kHEMine);
}

// Covers three kinds through one base: a class 43 type is fetched as a Weapon record and a class 2
// type as an Ammunition record, and each is then cast to ClientInventoryObjectProperties.
ClientInventoryObjectProperties* ClientGameObjectManager::GetClientInventoryObjectProperties(
    StringRef name) {
    return FILE_LOCAL::GetTyped<ClientInventoryObjectProperties>(*this, name,
                                                                 FILE_LOCAL::kInventoryObject);
}

ClientMainTerminalProperties* ClientGameObjectManager::GetClientMainTerminalProperties(
    StringRef name) {
    return FILE_LOCAL::GetTyped<ClientMainTerminalProperties>(*this, name,
                                                              FILE_LOCAL::kMainTerminal);
}

ClientMotionSensorProperties* ClientGameObjectManager::GetClientMotionSensorProperties(
    StringRef name) {
    return FILE_LOCAL::GetTyped<ClientMotionSensorProperties>(*this, name,
                                                              FILE_LOCAL::kMotionSensor);
}

ClientSensorShieldProperties* ClientGameObjectManager::GetClientSensorShieldProperties(
    StringRef name) {
    return FILE_LOCAL::GetTyped<ClientSensorShieldProperties>(*this, name,
                                                              FILE_LOCAL::kSensorShield);
}

ClientProjectileProperties* ClientGameObjectManager::GetClientProjectileProperties(StringRef name) {
    return FILE_LOCAL::GetTyped<ClientProjectileProperties>(*this, name, FILE_LOCAL::kProjectile);
}

// Class 60 has no row in kClientProperties, so GetClientProperties gives null for these types; the
// same holds for class 67 in the shifter getter below.
ClientRadiationCloudProperties* ClientGameObjectManager::GetClientRadiationCloudProperties(
    StringRef name) {
    return FILE_LOCAL::GetTyped<ClientRadiationCloudProperties>(*this, name,
                                                                FILE_LOCAL::kRadiationCloud);
}

ClientShifterProperties* ClientGameObjectManager::GetClientShifterProperties(StringRef name) {
    return FILE_LOCAL::GetTyped<ClientShifterProperties>(*this, name, FILE_LOCAL::kShifter);
}

ClientTeleportPadProperties* ClientGameObjectManager::GetClientTeleportPadProperties(
    StringRef name) {
    return FILE_LOCAL::GetTyped<ClientTeleportPadProperties>(*this, name, FILE_LOCAL::kTeleportPad);
}

ClientTerminalProperties* ClientGameObjectManager::GetClientTerminalProperties(StringRef name) {
    return FILE_LOCAL::GetTyped<ClientTerminalProperties>(*this, name, FILE_LOCAL::kTerminal);
}

// A class 29 type comes back as its FlightVehicle record seen through the vehicle class, so no
// second record is built for it under the Vehicle kind.
ClientVehicleProperties* ClientGameObjectManager::GetClientVehicleProperties(StringRef name) {
    return FILE_LOCAL::GetTyped<ClientVehicleProperties>(*this, name, FILE_LOCAL::kVehicle);
}

ClientWeaponProperties* ClientGameObjectManager::GetClientWeaponProperties(StringRef name) {
    return FILE_LOCAL::GetTyped<ClientWeaponProperties>(*this, name, FILE_LOCAL::kWeapon);
}

// Both steps are needed, as DropAll reaches only the override maps. Overrides left behind would go
// on answering look-ups with the changed values after the store's records were released.
void ClientGameObjectManager::ReleasePropertyRecords() {
    mOverrides.DropAll();
    ReleaseRecords();
}
