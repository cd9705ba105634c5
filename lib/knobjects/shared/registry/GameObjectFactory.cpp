// The class factory: one create function per class id, chosen by the
// registry when it creates an object from its type name.
#include <new>
#include <type_traits>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarBot.h"
#include "knobjects/shared/avatar/AvatarProperties.h"
#include "knobjects/shared/buildings/AmbientSoundSource.h"
#include "knobjects/shared/buildings/AnimatedBarrier.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/Barrier.h"
#include "knobjects/shared/buildings/Billboard.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/BuildingProperties.h"
#include "knobjects/shared/buildings/CaptureFlag.h"
#include "knobjects/shared/buildings/CaptureFlagSocket.h"
#include "knobjects/shared/buildings/Door.h"
#include "knobjects/shared/buildings/DoorLock.h"
#include "knobjects/shared/buildings/MapObject.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/buildings/generators/ForceDome.h"
#include "knobjects/shared/buildings/generators/ForceDomeGenerator.h"
#include "knobjects/shared/buildings/generators/GeneratorBase.h"
#include "knobjects/shared/buildings/generators/GeneratorSub.h"
#include "knobjects/shared/buildings/generators/NTUSiphon.h"
#include "knobjects/shared/buildings/generators/ShieldGenerator.h"
#include "knobjects/shared/buildings/generators/ShieldGeneratorProperties.h"
#include "knobjects/shared/buildings/pads/GenericTeleportation.h"
#include "knobjects/shared/buildings/pads/OrbitalShuttlePad.h"
#include "knobjects/shared/buildings/pads/SpawnPoint.h"
#include "knobjects/shared/buildings/pads/SpawnPointProperties.h"
#include "knobjects/shared/buildings/pads/SpawnTube.h"
#include "knobjects/shared/buildings/pads/SpawnTubeProperties.h"
#include "knobjects/shared/buildings/pads/TeleportPad.h"
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/buildings/pads/VehicleLandingPad.h"
#include "knobjects/shared/buildings/pads/WarpZone.h"
#include "knobjects/shared/buildings/pads/Warpgate.h"
#include "knobjects/shared/buildings/pads/WarpgateProperties.h"
#include "knobjects/shared/buildings/zure/Monolith.h"
#include "knobjects/shared/buildings/zure/MonolithUnit.h"
#include "knobjects/shared/buildings/zure/ZureCradle.h"
#include "knobjects/shared/buildings/zure/ZureModule.h"
#include "knobjects/shared/buildings/zure/ZureModuleFactory.h"
#include "knobjects/shared/buildings/zure/ZureModuleProperties.h"
#include "knobjects/shared/buildings/zure/ZureReceptacle.h"
#include "knobjects/shared/buildings/zure/ZureReceptacleProperties.h"
#include "knobjects/shared/items/Applicator.h"
#include "knobjects/shared/items/ApplicatorProperties.h"
#include "knobjects/shared/items/ArmorSiphon.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/items/InventoryObjectProperties.h"
#include "knobjects/shared/items/Locker.h"
#include "knobjects/shared/items/LockerContainer.h"
#include "knobjects/shared/items/Medkit.h"
#include "knobjects/shared/items/NanoDispenser.h"
#include "knobjects/shared/items/RemoteElectronicsKit.h"
#include "knobjects/shared/items/Shifter.h"
#include "knobjects/shared/items/ShifterProperties.h"
#include "knobjects/shared/items/TradeContainer.h"
#include "knobjects/shared/items/UplinkDevice.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectPool.h"
#include "knobjects/shared/terminals/AncientWeaponRechargeTerminal.h"
#include "knobjects/shared/terminals/BFMTerminal.h"
#include "knobjects/shared/terminals/Bank.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "knobjects/shared/terminals/CaptureTerminalProperties.h"
#include "knobjects/shared/terminals/CertificationTerminal.h"
#include "knobjects/shared/terminals/DispenserTerminal.h"
#include "knobjects/shared/terminals/GeneratorTerminal.h"
#include "knobjects/shared/terminals/ImplantTerminalInterface.h"
#include "knobjects/shared/terminals/MainTerminal.h"
#include "knobjects/shared/terminals/MainTerminalProperties.h"
#include "knobjects/shared/terminals/MedicalTerminal.h"
#include "knobjects/shared/terminals/OrderTerminal.h"
#include "knobjects/shared/terminals/PainTerminal.h"
#include "knobjects/shared/terminals/RearmTerminal.h"
#include "knobjects/shared/terminals/RepairTerminal.h"
#include "knobjects/shared/terminals/SpawnTerminal.h"
#include "knobjects/shared/terminals/Terminal.h"
#include "knobjects/shared/terminals/TerminalProperties.h"
#include "knobjects/shared/terminals/VehiclePurchaseTerminal.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicleProperties.h"
#include "knobjects/shared/vehicles/HoverVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/weapons/Ammunition.h"
#include "knobjects/shared/weapons/AmmunitionProperties.h"
#include "knobjects/shared/weapons/Boomer.h"
#include "knobjects/shared/weapons/BoomerTrigger.h"
#include "knobjects/shared/weapons/ChainLashDamager.h"
#include "knobjects/shared/weapons/EMPBlast.h"
#include "knobjects/shared/weapons/HEMine.h"
#include "knobjects/shared/weapons/HEMineProperties.h"
#include "knobjects/shared/weapons/HandGrenade.h"
#include "knobjects/shared/weapons/HeavyWeapon.h"
#include "knobjects/shared/weapons/Lazer.h"
#include "knobjects/shared/weapons/MotionSensor.h"
#include "knobjects/shared/weapons/MotionSensorProperties.h"
#include "knobjects/shared/weapons/OrbitalStrike.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/RadiationCloud.h"
#include "knobjects/shared/weapons/RadiationCloudProperties.h"
#include "knobjects/shared/weapons/SensorShield.h"
#include "knobjects/shared/weapons/SensorShieldProperties.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

namespace {
namespace FILE_LOCAL {

// Gives a log call a string it can print for any type name. A null pointer passed to a %s
// conversion is undefined behaviour, so a null reference becomes an empty string. Each error below
// that prints a class name sends it through here.
const char* NameOf(StringRef name) {
    // The null test comes first, so c_str() is only asked of a reference that holds something.
    return name.IsNull() ? "" : name.c_str();
}

using CreateFunction = GameObject* (*)(GameObjectManager&, StringRef, uint16_t, const char*);

// Record of the type from the class's lookup, storage from the manager, then
// the class built in that storage.
template <class T, class R, R* (PropertiesManager::*Lookup)(StringRef)>
GameObject* CreateCommon(GameObjectManager& manager, StringRef typeName, uint16_t guid,
                         const char* method) {
    // Checked at compile time for each class that a table row instantiates. GetNextObjectMemory()
    // below takes no size, so the storage it hands out must be large enough whichever class is
    // about to be built in it. A class that grows too far stops the build here instead of writing
    // past its storage at run time.
    static_assert(GameObjectPool::Fits<T>(), "class outgrows its pooled storage");
    // Lookup is a pointer to a member of PropertiesManager, a base of the manager, and is fixed as
    // a template argument. R must be exactly the record type that the lookup returns, so a row
    // that pairs a lookup with the wrong record type does not compile. T in turn needs a
    // constructor that takes that record pointer and the guid.
    R* record = (manager.*Lookup)(typeName);
    // The record is tested before storage is requested, so an unknown type name ends here without
    // touching the pool. The constructor below therefore never receives a null record from this
    // path.
    if (record == nullptr) {
        // The method text comes from the table row, since one template serves many classes and
        // could not otherwise say which create function failed. For row 25 the error is reported
        // under "CreateDoor". CreateGameObject then logs a second, more general error with the
        // guid, so one failure leaves two lines in the log.
        klog::Error("GameObjectManager", method, "Could not locate properties for class '%s'",
                    NameOf(typeName));
        return nullptr;
    }
    void* memory = manager.GetNextObjectMemory();
    // Placement new does not allocate and does not check its address, so a null pointer has to be
    // caught before the constructor runs.
    if (memory == nullptr) {
        klog::Error("GameObjectManager", method, "Memory allocation failed for class '%s'",
                    NameOf(typeName));
        return nullptr;
    }
    // Runs only the constructor, in storage the manager already owns. The object must therefore go
    // back through the manager's ReleaseObject(), as CreateGameObject does when PostCreate()
    // fails, and not through a plain delete. On return the object is not registered yet:
    // CreateGameObject still has to set mManager and mTypeId, call PostCreate() and enter it in
    // the guid table or the unregistered set.
    return new (memory) T(record, guid);
}

// Vehicles: one message for a missing record or missing storage.  The seats,
// mount points and zones of the record are the vehicle class's own work.
template <class T, class R, R* (PropertiesManager::*Lookup)(StringRef)>
GameObject* CreateVehicleKind(GameObjectManager& manager, StringRef typeName, uint16_t guid,
                              const char* method) {
    // The same storage limit as in CreateCommon, applied here to the vehicle classes of rows 29,
    // 32, 40 and 80.
    static_assert(GameObjectPool::Fits<T>(), "class outgrows its pooled storage");
    // The record type varies here too: the row for FrameVehicle looks up a FrameVehicleProperties,
    // while the other three vehicle rows share VehicleProperties and its lookup.
    R* record = (manager.*Lookup)(typeName);
    void* memory = manager.GetNextObjectMemory();
    // Either null ends the creation before the constructor, which needs both the record and the
    // storage.
    if (record == nullptr || memory == nullptr) {
        // Because the two causes share this text, the log line alone does not tell whether the
        // type name was unknown or the storage ran out.
        klog::Error("GameObjectManager", method, "No vehicle properties found for class '%s'",
                    NameOf(typeName));
        return nullptr;
    }
    // Kept as a T* and not as a GameObject*, because the call that follows needs the vehicle
    // class's own interface.
    T* vehicle = new (memory) T(record, guid);
    // Runs after the constructor, on a complete vehicle. The manager is passed in because
    // CreateGameObject assigns mManager only after this function has returned. The two flags are
    // settled at compile time from the exact class: FlightVehicle gives true, true; FrameVehicle
    // gives false, false; HoverVehicle and Vehicle give false, true. The test is for the same
    // type, not for a base, so a new class derived from FlightVehicle would get false for the
    // first flag unless it is added here.
    vehicle->BuildMountPoints(manager, std::is_same_v<T, FlightVehicle>,
                              !std::is_same_v<T, FrameVehicle>);
    // The vehicle is returned with its mount points already built, so they are in place when
    // CreateGameObject calls PostCreate().
    return vehicle;
}

// Buildings have their own function because a step follows the constructor: their mount zones are
// built before the object is handed back. The signature matches CreateFunction, so the table can
// hold it beside the template instances. Unlike the vehicle path, it reports a missing record and
// missing storage with different messages.
GameObject* CreateBuildingObject(GameObjectManager& manager, StringRef typeName, uint16_t guid,
                                 const char* method) {
    // Building is named directly, so this check covers that class alone; a larger building class
    // with its own row is checked by the template that its row instantiates.
    static_assert(GameObjectPool::Fits<Building>(), "class outgrows its pooled storage");
    BuildingProperties* record = manager.GetBuildingProperties(typeName);
    // Leaving before the storage request means that a misspelled building name costs a log line
    // and nothing else.
    if (record == nullptr) {
        klog::Error("GameObjectManager", method, "No building properties found for class '%s'",
                    NameOf(typeName));
        return nullptr;
    }
    // Requested only once the record is known, and used at once by the placement new below.
    void* memory = manager.GetNextObjectMemory();
    if (memory == nullptr) {
        klog::Error("GameObjectManager", method, "Failed to create building of class '%s'",
                    NameOf(typeName));
        return nullptr;
    }
    auto* building = new (memory) Building(record, guid);
    // Needs the constructed building, so it cannot move above the placement new. As with vehicles,
    // the manager is an argument because the object's mManager is not assigned until
    // CreateGameObject gets it back.
    building->BuildMountZones(manager);
    // Converts to the GameObject pointer that each create function returns; from here on the
    // caller decides whether the building is registered or released.
    return building;
}

// One entry of the class table. Either both fields are set or both are null; a null pair marks an
// id that lies in range but has no class to create. CallCreateFunction relies on this when it
// tests only the function pointer.
struct CreateRow {
    // A string literal, so the pointer stays valid for the whole run. It serves both as the origin
    // shown in error logs and as the answer of GetCreateFunctionName().
    const char* method;
    // The function that builds the object, or null. It must be tested before the call, since
    // calling through a null function pointer is undefined.
    CreateFunction create;
};

using PM = PropertiesManager;

// Indexed directly by type id, so a row's position is its meaning. The numbers in the comments are
// not checked by the compiler: a row inserted or dropped in the middle shifts each later id to the
// wrong class. Ids 23, 28, 47, 63 and 73 keep null rows to hold their places. Ids 68 and 69 both
// build a SpawnPoint from the same kind of record; they stay distinct because CreateGameObject
// stores the id itself in mTypeId and files the object in that id's type list. If kTypeIdCount
// exceeds the rows given, the remaining rows are null as well.
const CreateRow kCreateRows[GameObjectManager::kTypeIdCount] = {
    /* 0 */ {"CreateGameObject",
             &CreateCommon<GameObject, GameObjectProperties, &PM::GetGenericProperties>},
    /* 1 */
    {"CreateAmbientSoundSource",
     &CreateCommon<AmbientSoundSource, GameObjectProperties, &PM::GetGenericProperties>},
    /* 2 */
    {"CreateAmmunition",
     &CreateCommon<Ammunition, AmmunitionProperties, &PM::GetAmmunitionProperties>},
    /* 3 */
    {"CreateAncientWeaponRechargeTerminal",
     &CreateCommon<AncientWeaponRechargeTerminal, TerminalProperties, &PM::GetTerminalProperties>},
    /* 4 */
    {"CreateAnimatedBarrier",
     &CreateCommon<AnimatedBarrier, GameObjectProperties, &PM::GetGenericProperties>},
    /* 5 */
    {"CreateApplicator",
     &CreateCommon<Applicator, ApplicatorProperties, &PM::GetApplicatorProperties>},
    /* 6 */
    {"CreateArmorSiphon", &CreateCommon<ArmorSiphon, WeaponProperties, &PM::GetWeaponProperties>},
    /* 7 */ {"CreateAvatar", &CreateCommon<Avatar, AvatarProperties, &PM::GetAvatarProperties>},
    /* 8 */
    {"CreateAvatarBot", &CreateCommon<AvatarBot, AvatarProperties, &PM::GetAvatarProperties>},
    /* 9 */ {"CreateBall", &CreateCommon<Ball, BallProperties, &PM::GetBallProperties>},
    /* 10 */ {"CreateBank", &CreateCommon<Bank, WeaponProperties, &PM::GetWeaponProperties>},
    /* 11 */
    {"CreateBarrier", &CreateCommon<Barrier, GameObjectProperties, &PM::GetGenericProperties>},
    /* 12 */
    {"CreateBFMTerminal",
     &CreateCommon<BFMTerminal, TerminalProperties, &PM::GetTerminalProperties>},
    /* 13 */
    {"CreateBillboard", &CreateCommon<Billboard, GameObjectProperties, &PM::GetGenericProperties>},
    /* 14 */
    {"CreateBoomer", &CreateCommon<Boomer, GameObjectProperties, &PM::GetGenericProperties>},
    /* 15 */
    {"CreateBoomerTrigger",
     &CreateCommon<BoomerTrigger, WeaponProperties, &PM::GetWeaponProperties>},
    /* 16 */ {"CreateBuilding", &CreateBuildingObject},
    /* 17 */
    {"CreateBuildingResourceSilo",
     &CreateCommon<BuildingResourceSilo, TerminalProperties, &PM::GetTerminalProperties>},
    /* 18 */
    {"CreateCaptureFlag", &CreateCommon<CaptureFlag, BallProperties, &PM::GetBallProperties>},
    /* 19 */
    {"CreateCaptureFlagSocket",
     &CreateCommon<CaptureFlagSocket, GameObjectProperties, &PM::GetGenericProperties>},
    /* 20 */
    {"CreateCaptureTerminal",
     &CreateCommon<CaptureTerminal, CaptureTerminalProperties, &PM::GetCaptureTerminalProperties>},
    /* 21 */
    {"CreateCertificationTerminal",
     &CreateCommon<CertificationTerminal, TerminalProperties, &PM::GetTerminalProperties>},
    /* 22 */
    {"CreateChainLashDamager",
     &CreateCommon<ChainLashDamager, GameObjectProperties, &PM::GetGenericProperties>},
    /* 23 */ {nullptr, nullptr},
    /* 24 */
    {"CreateDispenserTerminal",
     &CreateCommon<DispenserTerminal, TerminalProperties, &PM::GetTerminalProperties>},
    /* 25 */ {"CreateDoor", &CreateCommon<Door, GameObjectProperties, &PM::GetGenericProperties>},
    /* 26 */
    {"CreateDoorLock", &CreateCommon<DoorLock, GameObjectProperties, &PM::GetGenericProperties>},
    /* 27 */
    {"CreateEMPBlast", &CreateCommon<EMPBlast, GameObjectProperties, &PM::GetGenericProperties>},
    /* 28 */ {nullptr, nullptr},
    /* 29 */
    {"CreateFlightVehicle",
     &CreateVehicleKind<FlightVehicle, VehicleProperties, &PM::GetVehicleProperties>},
    /* 30 */
    {"CreateForceDome", &CreateCommon<ForceDome, GameObjectProperties, &PM::GetGenericProperties>},
    /* 31 */
    {"CreateForceDomeGenerator",
     &CreateCommon<ForceDomeGenerator, GameObjectProperties, &PM::GetGenericProperties>},
    /* 32 */
    {"CreateFrameVehicle",
     &CreateVehicleKind<FrameVehicle, FrameVehicleProperties, &PM::GetFrameVehicleProperties>},
    /* 33 */
    {"CreateGeneratorBase",
     &CreateCommon<GeneratorBase, GameObjectProperties, &PM::GetGenericProperties>},
    /* 34 */
    {"CreateGeneratorSub",
     &CreateCommon<GeneratorSub, GameObjectProperties, &PM::GetGenericProperties>},
    /* 35 */
    {"CreateGeneratorTerminal",
     &CreateCommon<GeneratorTerminal, TerminalProperties, &PM::GetTerminalProperties>},
    /* 36 */
    {"CreateGenericTeleportation",
     &CreateCommon<GenericTeleportation, GameObjectProperties, &PM::GetGenericProperties>},
    /* 37 */
    {"CreateHandGrenade", &CreateCommon<HandGrenade, WeaponProperties, &PM::GetWeaponProperties>},
    /* 38 */
    {"CreateHeavyWeapon", &CreateCommon<HeavyWeapon, WeaponProperties, &PM::GetWeaponProperties>},
    /* 39 */ {"CreateHEMine", &CreateCommon<HEMine, HEMineProperties, &PM::GetHEMineProperties>},
    /* 40 */
    {"CreateHoverVehicle",
     &CreateVehicleKind<HoverVehicle, VehicleProperties, &PM::GetVehicleProperties>},
    /* 41 */
    {"CreateImplantTerminalInterface",
     &CreateCommon<ImplantTerminalInterface, TerminalProperties, &PM::GetTerminalProperties>},
    /* 42 */
    {"CreateInventoryObject",
     &CreateCommon<InventoryObject, InventoryObjectProperties, &PM::GetInventoryObjectProperties>},
    /* 43 */ {"CreateLazer", &CreateCommon<Lazer, WeaponProperties, &PM::GetWeaponProperties>},
    /* 44 */
    {"CreateLocker", &CreateCommon<Locker, TerminalProperties, &PM::GetTerminalProperties>},
    /* 45 */
    {"CreateLockerContainer",
     &CreateCommon<LockerContainer, InventoryObjectProperties, &PM::GetInventoryObjectProperties>},
    /* 46 */
    {"CreateMainTerminal",
     &CreateCommon<MainTerminal, MainTerminalProperties, &PM::GetMainTerminalProperties>},
    /* 47 */ {nullptr, nullptr},
    /* 48 */
    {"CreateMedicalTerminal",
     &CreateCommon<MedicalTerminal, TerminalProperties, &PM::GetTerminalProperties>},
    /* 49 */
    {"CreateMedkit",
     &CreateCommon<Medkit, InventoryObjectProperties, &PM::GetInventoryObjectProperties>},
    /* 50 */
    {"CreateMonolith", &CreateCommon<Monolith, GameObjectProperties, &PM::GetGenericProperties>},
    /* 51 */
    {"CreateMonolithUnit", &CreateCommon<MonolithUnit, BallProperties, &PM::GetBallProperties>},
    /* 52 */
    {"CreateMotionSensor",
     &CreateCommon<MotionSensor, MotionSensorProperties, &PM::GetMotionSensorProperties>},
    /* 53 */
    {"CreateNanoDispenser",
     &CreateCommon<NanoDispenser, WeaponProperties, &PM::GetWeaponProperties>},
    /* 54 */
    {"CreateNTUSiphon", &CreateCommon<NTUSiphon, WeaponProperties, &PM::GetWeaponProperties>},
    /* 55 */
    {"CreateOrbitalShuttlePad",
     &CreateCommon<OrbitalShuttlePad, GameObjectProperties, &PM::GetGenericProperties>},
    /* 56 */
    {"CreateOrbitalStrike",
     &CreateCommon<OrbitalStrike, GameObjectProperties, &PM::GetGenericProperties>},
    /* 57 */
    {"CreateOrderTerminal",
     &CreateCommon<OrderTerminal, TerminalProperties, &PM::GetTerminalProperties>},
    /* 58 */
    {"CreatePainTerminal",
     &CreateCommon<PainTerminal, TerminalProperties, &PM::GetTerminalProperties>},
    /* 59 */
    {"CreateProjectile",
     &CreateCommon<Projectile, ProjectileProperties, &PM::GetProjectileProperties>},
    /* 60 */
    {"CreateRadiationCloud",
     &CreateCommon<RadiationCloud, RadiationCloudProperties, &PM::GetRadiationCloudProperties>},
    /* 61 */
    {"CreateRearmTerminal",
     &CreateCommon<RearmTerminal, TerminalProperties, &PM::GetTerminalProperties>},
    /* 62 */
    {"CreateRemoteElectronicsKit",
     &CreateCommon<RemoteElectronicsKit, WeaponProperties, &PM::GetWeaponProperties>},
    /* 63 */ {nullptr, nullptr},
    /* 64 */
    {"CreateRepairTerminal",
     &CreateCommon<RepairTerminal, TerminalProperties, &PM::GetTerminalProperties>},
    /* 65 */
    {"CreateSensorShield",
     &CreateCommon<SensorShield, SensorShieldProperties, &PM::GetSensorShieldProperties>},
    /* 66 */
    {"CreateShieldGenerator",
     &CreateCommon<ShieldGenerator, ShieldGeneratorProperties, &PM::GetShieldGeneratorProperties>},
    /* 67 */
    {"CreateShifter", &CreateCommon<Shifter, ShifterProperties, &PM::GetShifterProperties>},
    /* 68 */
    {"CreateSpawnPoint",
     &CreateCommon<SpawnPoint, SpawnPointProperties, &PM::GetSpawnPointProperties>},
    /* 69 */
    {"CreateSpawnPoint",
     &CreateCommon<SpawnPoint, SpawnPointProperties, &PM::GetSpawnPointProperties>},
    /* 70 */
    {"CreateSpawnTerminal",
     &CreateCommon<SpawnTerminal, TerminalProperties, &PM::GetTerminalProperties>},
    /* 71 */
    {"CreateSpawnTube", &CreateCommon<SpawnTube, SpawnTubeProperties, &PM::GetSpawnTubeProperties>},
    /* 72 */
    {"CreateTeleportPad",
     &CreateCommon<TeleportPad, GameObjectProperties, &PM::GetGenericProperties>},
    /* 73 */ {nullptr, nullptr},
    /* 74 */
    {"CreateTradeContainer",
     &CreateCommon<TradeContainer, GameObjectProperties, &PM::GetGenericProperties>},
    /* 75 */
    {"CreateUplinkDevice", &CreateCommon<UplinkDevice, WeaponProperties, &PM::GetWeaponProperties>},
    /* 76 */
    {"CreateZureCradle",
     &CreateCommon<ZureCradle, CaptureTerminalProperties, &PM::GetCaptureTerminalProperties>},
    /* 77 */
    {"CreateZureModule",
     &CreateCommon<ZureModule, ZureModuleProperties, &PM::GetZureModuleProperties>},
    /* 78 */
    {"CreateZureModuleFactory",
     &CreateCommon<ZureModuleFactory, TerminalProperties, &PM::GetTerminalProperties>},
    /* 79 */
    {"CreateZureReceptacle",
     &CreateCommon<ZureReceptacle, ZureReceptacleProperties, &PM::GetZureReceptacleProperties>},
    /* 80 */
    {"CreateVehicle", &CreateVehicleKind<Vehicle, VehicleProperties, &PM::GetVehicleProperties>},
    /* 81 */
    {"CreateVehicleCreationPad",
     &CreateCommon<VehicleCreationPad, GameObjectProperties, &PM::GetGenericProperties>},
    /* 82 */
    {"CreateVehicleLandingPad",
     &CreateCommon<VehicleLandingPad, GameObjectProperties, &PM::GetGenericProperties>},
    /* 83 */
    {"CreateVehiclePurchaseTerminal",
     &CreateCommon<VehiclePurchaseTerminal, TerminalProperties, &PM::GetTerminalProperties>},
    /* 84 */
    {"CreateWarpgate", &CreateCommon<Warpgate, WarpgateProperties, &PM::GetWarpgateProperties>},
    /* 85 */
    {"CreateWarpZone", &CreateCommon<WarpZone, GameObjectProperties, &PM::GetGenericProperties>},
    /* 86 */ {"CreateWeapon", &CreateCommon<Weapon, WeaponProperties, &PM::GetWeaponProperties>},
};

}  // namespace FILE_LOCAL
}  // namespace

// Returns null both for an id past the table and for an id whose row is empty, so callers must
// test the result before printing it. Id 25 gives "CreateDoor", while id 23 gives null. The name
// does not identify a single id, because 68 and 69 both give "CreateSpawnPoint".
const char* GameObjectManager::GetCreateFunctionName(uint32_t typeId) {
    // The id is unsigned, so this one comparison covers the whole range: a -1 converted to
    // uint32_t becomes 4294967295 and fails it.
    return typeId < kTypeIdCount ? FILE_LOCAL::kCreateRows[typeId].method : nullptr;
}

// Turns a type id into an object by running its row's function. CreateGameObject calls it after it
// has checked the guid for duplicates and resolved the type name to an id. The result is a
// constructed but unregistered object, or null after an error has been logged.
GameObject* GameObjectManager::CallCreateFunction(uint32_t typeId, StringRef typeName,
                                                  uint16_t guid) {
    using FILE_LOCAL::kCreateRows;
    // The order matters: the range test must come first, because the second operand reads the
    // table at that index. An id that is too large and an id with an empty row are treated alike,
    // as a class that cannot be created.
    if (typeId >= kTypeIdCount || kCreateRows[typeId].create == nullptr) {
        // There is no usable row to name here, so the origin is written out as "CreateGameObject".
        // Row 0 carries the same text, which means that the message, not the origin, tells this
        // case from a failure to create a plain GameObject.
        klog::Error("GameObjectManager", "CreateGameObject",
                    "Object %d of class '%s' could not be resolved to a known GameObjectTypeId",
                    static_cast<int>(guid), FILE_LOCAL::NameOf(typeName));
        // Null makes CreateGameObject stop before it assigns any field or registers anything.
        return nullptr;
    }
    // The row's own name travels with the call, so the shared templates can report errors under
    // the class being made. For id 40 this runs CreateVehicleKind for HoverVehicle with
    // "CreateHoverVehicle" as the origin.
    return kCreateRows[typeId].create(*this, typeName, guid, kCreateRows[typeId].method);
}
