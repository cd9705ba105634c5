// The named getters, finders and creators of the property records: each is
// one line over the typed look-up.
#include "knobjects/shared/properties/AllPropertyRecords.h"
#include "knobjects/shared/properties/PropertiesManager.h"

// Binds each named getter, finder and creator to Get, Find or Create for one record class. Those
// templates build with make_unique and test with dynamic_cast, which need the complete class,
// while the header only forward-declares the records; with the bodies here, callers of the named
// methods need no record definitions. A finder ends in the same Get as its getter, so both share
// the manager's store and its pointers stay the manager's to delete. A creator takes no name and
// hands ownership to the caller.
GameProperties* PropertiesManager::LocateGameProperties(StringRef name) {
    return Get<GameProperties>(name);
}

// Asks for GameObjectProperties itself, whatever the object class of the type is.
// GetGameObjectProperties is the look-up that picks the record class from the object class.
GameObjectProperties* PropertiesManager::GetGenericProperties(StringRef name) {
    return Get<GameObjectProperties>(name);
}

// The class is not checked against the type: the caller must already know that the name is an
// ammunition type, or use the finder. The result still needs a null test, since a name without a
// database entry gives null.
AmmunitionProperties* PropertiesManager::GetAmmunitionProperties(StringRef name) {
    return Get<AmmunitionProperties>(name);
}

ApplicatorProperties* PropertiesManager::GetApplicatorProperties(StringRef name) {
    return Get<ApplicatorProperties>(name);
}

AvatarProperties* PropertiesManager::GetAvatarProperties(StringRef name) {
    return Get<AvatarProperties>(name);
}

BallProperties* PropertiesManager::GetBallProperties(StringRef name) {
    return Get<BallProperties>(name);
}

BuildingProperties* PropertiesManager::GetBuildingProperties(StringRef name) {
    return Get<BuildingProperties>(name);
}

CaptureTerminalProperties* PropertiesManager::GetCaptureTerminalProperties(StringRef name) {
    return Get<CaptureTerminalProperties>(name);
}

// The look-up goes by the exact typeid, not by inheritance. A UseRecordClass call made for
// VehicleProperties therefore does not change what is built here; FrameVehicleProperties needs a
// call of its own.
FrameVehicleProperties* PropertiesManager::GetFrameVehicleProperties(StringRef name) {
    return Get<FrameVehicleProperties>(name);
}

// This class has no named finder; where the type's class is in doubt, Find<HEMineProperties> does
// the checked look-up.
HEMineProperties* PropertiesManager::GetHEMineProperties(StringRef name) {
    return Get<HEMineProperties>(name);
}

InventoryObjectProperties* PropertiesManager::GetInventoryObjectProperties(StringRef name) {
    return Get<InventoryObjectProperties>(name);
}

MainTerminalProperties* PropertiesManager::GetMainTerminalProperties(StringRef name) {
    return Get<MainTerminalProperties>(name);
}

MotionSensorProperties* PropertiesManager::GetMotionSensorProperties(StringRef name) {
    return Get<MotionSensorProperties>(name);
}

ProjectileProperties* PropertiesManager::GetProjectileProperties(StringRef name) {
    return Get<ProjectileProperties>(name);
}

// As with the HE mine, there is only the unchecked getter by name.
RadiationCloudProperties* PropertiesManager::GetRadiationCloudProperties(StringRef name) {
    return Get<RadiationCloudProperties>(name);
}

SensorShieldProperties* PropertiesManager::GetSensorShieldProperties(StringRef name) {
    return Get<SensorShieldProperties>(name);
}

ShieldGeneratorProperties* PropertiesManager::GetShieldGeneratorProperties(StringRef name) {
    return Get<ShieldGeneratorProperties>(name);
}

ShifterProperties* PropertiesManager::GetShifterProperties(StringRef name) {
    return Get<ShifterProperties>(name);
}

SpawnPointProperties* PropertiesManager::GetSpawnPointProperties(StringRef name) {
    return Get<SpawnPointProperties>(name);
}

SpawnTubeProperties* PropertiesManager::GetSpawnTubeProperties(StringRef name) {
    return Get<SpawnTubeProperties>(name);
}

TerminalProperties* PropertiesManager::GetTerminalProperties(StringRef name) {
    return Get<TerminalProperties>(name);
}

ZureModuleProperties* PropertiesManager::GetZureModuleProperties(StringRef name) {
    return Get<ZureModuleProperties>(name);
}

ZureReceptacleProperties* PropertiesManager::GetZureReceptacleProperties(StringRef name) {
    return Get<ZureReceptacleProperties>(name);
}

VehicleProperties* PropertiesManager::GetVehicleProperties(StringRef name) {
    return Get<VehicleProperties>(name);
}

WarpgateProperties* PropertiesManager::GetWarpgateProperties(StringRef name) {
    return Get<WarpgateProperties>(name);
}

// FindOverrideRecord is asked before the store, so two calls with one name can return different
// records when an override is entered or removed between them. Ask again rather than hold the
// pointer across such a change. ReleaseRecords also ends the life of a pointer into the store.
WeaponProperties* PropertiesManager::GetWeaponProperties(StringRef name) {
    return Get<WeaponProperties>(name);
}

AdvancedAbilityProperties* PropertiesManager::GetAdvancedAbilityProperties(StringRef name) {
    return Get<AdvancedAbilityProperties>(name);
}

ArmorProperties* PropertiesManager::GetArmorProperties(StringRef name) {
    return Get<ArmorProperties>(name);
}

AwardStatisticProperties* PropertiesManager::GetAwardStatisticProperties(StringRef name) {
    return Get<AwardStatisticProperties>(name);
}

ImplantProperties* PropertiesManager::GetImplantProperties(StringRef name) {
    return Get<ImplantProperties>(name);
}

MapProperties* PropertiesManager::GetMapProperties(StringRef name) {
    return Get<MapProperties>(name);
}

// Null has two causes: the type's class is not one this record class accepts, or it is accepted
// but the name has no entry. In the first case Get is never reached, so a failed probe builds and
// keeps nothing, and trying several finders on one name is harmless to the store.
AmmunitionProperties* PropertiesManager::FindAmmunitionProperties(StringRef name) {
    return Find<AmmunitionProperties>(name);
}

ApplicatorProperties* PropertiesManager::FindApplicatorProperties(StringRef name) {
    return Find<ApplicatorProperties>(name);
}

AvatarProperties* PropertiesManager::FindAvatarProperties(StringRef name) {
    return Find<AvatarProperties>(name);
}

BallProperties* PropertiesManager::FindBallProperties(StringRef name) {
    return Find<BallProperties>(name);
}

BuildingProperties* PropertiesManager::FindBuildingProperties(StringRef name) {
    return Find<BuildingProperties>(name);
}

CaptureTerminalProperties* PropertiesManager::FindCaptureTerminalProperties(StringRef name) {
    return Find<CaptureTerminalProperties>(name);
}

FrameVehicleProperties* PropertiesManager::FindFrameVehicleProperties(StringRef name) {
    return Find<FrameVehicleProperties>(name);
}

MainTerminalProperties* PropertiesManager::FindMainTerminalProperties(StringRef name) {
    return Find<MainTerminalProperties>(name);
}

MotionSensorProperties* PropertiesManager::FindMotionSensorProperties(StringRef name) {
    return Find<MotionSensorProperties>(name);
}

// The first successful call may build the record, so a finder is not a pure query: it can read the
// database entry and add to GetRecordCount<ProjectileProperties>.
ProjectileProperties* PropertiesManager::FindProjectileProperties(StringRef name) {
    return Find<ProjectileProperties>(name);
}

SensorShieldProperties* PropertiesManager::FindSensorShieldProperties(StringRef name) {
    return Find<SensorShieldProperties>(name);
}

ShieldGeneratorProperties* PropertiesManager::FindShieldGeneratorProperties(StringRef name) {
    return Find<ShieldGeneratorProperties>(name);
}

ShifterProperties* PropertiesManager::FindShifterProperties(StringRef name) {
    return Find<ShifterProperties>(name);
}

SpawnPointProperties* PropertiesManager::FindSpawnPointProperties(StringRef name) {
    return Find<SpawnPointProperties>(name);
}

SpawnTubeProperties* PropertiesManager::FindSpawnTubeProperties(StringRef name) {
    return Find<SpawnTubeProperties>(name);
}

ZureModuleProperties* PropertiesManager::FindZureModuleProperties(StringRef name) {
    return Find<ZureModuleProperties>(name);
}

ZureReceptacleProperties* PropertiesManager::FindZureReceptacleProperties(StringRef name) {
    return Find<ZureReceptacleProperties>(name);
}

WarpgateProperties* PropertiesManager::FindWarpgateProperties(StringRef name) {
    return Find<WarpgateProperties>(name);
}

// The class test uses the class id of the name and runs before any override is asked for. An
// override record thus can't make a type of another class pass as a weapon.
WeaponProperties* PropertiesManager::FindWeaponProperties(StringRef name) {
    return Find<WeaponProperties>(name);
}

AdvancedAbilityProperties* PropertiesManager::FindAdvancedAbilityProperties(StringRef name) {
    return Find<AdvancedAbilityProperties>(name);
}

ArmorProperties* PropertiesManager::FindArmorProperties(StringRef name) {
    return Find<ArmorProperties>(name);
}

AwardStatisticProperties* PropertiesManager::FindAwardStatisticProperties(StringRef name) {
    return Find<AwardStatisticProperties>(name);
}

ImplantProperties* PropertiesManager::FindImplantProperties(StringRef name) {
    return Find<ImplantProperties>(name);
}

MapProperties* PropertiesManager::FindMapProperties(StringRef name) {
    return Find<MapProperties>(name);
}

// No entry is applied: BuildRecord is not involved, so the new record holds what its constructor
// set, and the owner fills it. Each call makes another object, which ReleaseRecords does not
// touch.
std::unique_ptr<BuildingAvatarMountZoneProperties>
PropertiesManager::CreateBuildingAvatarMountZoneProperties() {
    return Create<BuildingAvatarMountZoneProperties>();
}

std::unique_ptr<VehicleAvatarMountPointProperties>
PropertiesManager::CreateVehicleAvatarMountPointProperties() {
    return Create<VehicleAvatarMountPointProperties>();
}

// UseRecordClass counts here too: CreateRecord is given the typeid, and the plain MakeRecord is
// only its fallback. The object may then be of a derived class, which unique_ptr deletes through
// the base type, so the base needs a virtual destructor.
std::unique_ptr<VehicleCargoMountPointProperties>
PropertiesManager::CreateVehicleCargoMountPointProperties() {
    return Create<VehicleCargoMountPointProperties>();
}

std::unique_ptr<VehicleCargoMountZoneProperties>
PropertiesManager::CreateVehicleCargoMountZoneProperties() {
    return Create<VehicleCargoMountZoneProperties>();
}

std::unique_ptr<VehicleEquipmentMountPointProperties>
PropertiesManager::CreateVehicleEquipmentMountPointProperties() {
    return Create<VehicleEquipmentMountPointProperties>();
}

std::unique_ptr<VehicleEquipmentMountZoneProperties>
PropertiesManager::CreateVehicleEquipmentMountZoneProperties() {
    return Create<VehicleEquipmentMountZoneProperties>();
}

std::unique_ptr<VehicleMountZoneProperties> PropertiesManager::CreateVehicleMountZoneProperties() {
    return Create<VehicleMountZoneProperties>();
}

// The record passes from the store's generic owner to the typed pointer by release, so exactly one
// owner remains when this returns.
std::unique_ptr<VehicleWeaponMountPointProperties>
PropertiesManager::CreateVehicleWeaponMountPointProperties() {
    return Create<VehicleWeaponMountPointProperties>();
}
