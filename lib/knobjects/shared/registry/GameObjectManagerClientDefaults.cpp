// What the manager answers where the client layer supplies nothing: no
// objects, no records, no mount points.
#include "knobjects/shared/registry/GameObjectManager.h"

#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

// Answers the client layer's factory and override calls with null or with no action, so a manager
// that overrides none of them can still be called. No body reads its arguments or the manager's
// state, so the calls depend on no order. Callers must be ready for null wherever a function here
// returns something.
GameObject* GameObjectManager::CreateGameObjectAt(StringRef typeName, const Vector3d& position,
                                                  int32_t a, int32_t b, int32_t c) {
    (void)typeName;
    (void)position;
    (void)a;
    (void)b;
    (void)c;
    return nullptr;
}

// The value is dropped, not stored, so with the defaults a later ApplyPropertyOverrides has
// nothing to refresh.
void GameObjectManager::SetPropertyOverride(StringRef typeName, const char* key,
                                            const char* value) {
    (void)typeName;
    (void)key;
    (void)value;
}

Armor* GameObjectManager::CreateArmorRecord(StringRef typeName) {
    (void)typeName;
    return nullptr;
}

// Frees nothing, which fits a CreateArmorRecord that hands out null; a manager that overrides one
// must override the other.
void GameObjectManager::DestroyArmorRecord(Armor* record) {
    (void)record;
}

// The header just forward-declares the mount types, and a unique_ptr needs the complete type where
// it may be destroyed, so this body and those below rely on the includes above.
std::unique_ptr<VehicleAvatarMountPoint> GameObjectManager::CreateVehicleAvatarMountPoint(
    VehicleAvatarMountPointProperties* record) {
    (void)record;
    return nullptr;
}

std::unique_ptr<VehicleWeaponMountPoint> GameObjectManager::CreateVehicleWeaponMountPoint(
    VehicleWeaponMountPointProperties* record) {
    (void)record;
    return nullptr;
}

std::unique_ptr<VehicleMountZone> GameObjectManager::CreateVehicleMountZone(
    VehicleMountZoneProperties* record) {
    (void)record;
    return nullptr;
}

std::unique_ptr<VehicleCargoMountPoint> GameObjectManager::CreateVehicleCargoMountPoint(
    VehicleCargoMountPointProperties* record) {
    (void)record;
    return nullptr;
}

std::unique_ptr<VehicleCargoMountZone> GameObjectManager::CreateVehicleCargoMountZone(
    VehicleCargoMountZoneProperties* record) {
    (void)record;
    return nullptr;
}

std::unique_ptr<VehicleEquipmentMountPoint> GameObjectManager::CreateVehicleEquipmentMountPoint(
    VehicleEquipmentMountPointProperties* record) {
    (void)record;
    return nullptr;
}

std::unique_ptr<VehicleEquipmentMountZone> GameObjectManager::CreateVehicleEquipmentMountZone(
    VehicleEquipmentMountZoneProperties* record) {
    (void)record;
    return nullptr;
}

std::unique_ptr<BuildingAvatarMountZone> GameObjectManager::CreateBuildingAvatarMountZone(
    BuildingAvatarMountZoneProperties* record) {
    (void)record;
    return nullptr;
}
