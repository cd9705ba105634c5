/*
 * Supplies two concrete managers whose overrides answer null or zero, or do nothing.
 * EmptyObjectManager covers object storage, identifiers, timed events and type lookup.
 * NullObjectManager builds on it and adds the factories for placed objects, armour, grids and
 * mounts. All other behaviour comes unchanged from SharedPropertiesManager over GameObjectManager,
 * so a test can work with records and observers while a request to make something yields nothing.
 */
#pragma once
// Object managers that create nothing: for tests that need a manager to hold
// records or observers but never make objects.
#include <cstdint>
#include <memory>

#include "core/text/StringRef.h"
#include "knobjects/shared/properties/SharedPropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace testsupport {

// Answers only what every manager must: no objects, no identifiers, no types.
class EmptyObjectManager : public SharedPropertiesManager<GameObjectManager> {
public:
    // Neither destroys the object nor frees its storage; a test that builds one by hand keeps that
    // duty.
    void ReleaseObject(GameObject*) override {}
    LocalGuidFactoryInterface* GetLocalGuidFactory() override { return nullptr; }
    TimedEventManager* GetTimedEventManager() override { return nullptr; }
    // Each name gets the same number, so ids from here cannot tell two types apart.
    uint32_t ResolveTypeId(StringRef) override { return 0; }
    GameObject* CallCreateFunction(uint32_t, StringRef, uint16_t) override { return nullptr; }
};

// Also makes no placed objects, armour, grids, mount points or zones, and
// ignores property overrides.
class NullObjectManager : public EmptyObjectManager {
public:
    GameObject* CreateGameObjectAt(StringRef, const Vector3d&, int32_t, int32_t, int32_t) override {
        return nullptr;
    }
    // The value is dropped, not queued, which leaves ApplyPropertyOverrides below with nothing to
    // do.
    void SetPropertyOverride(StringRef, const char*, const char*) override {}
    void ApplyPropertyOverrides() override {}
    Armor* CreateArmorRecord(StringRef) override { return nullptr; }
    // Empty because CreateArmorRecord hands out no record. A subclass that makes records must
    // override both, or they are not freed here; the inventory grid pair below follows the same
    // rule.
    void DestroyArmorRecord(Armor*) override {}
    InventoryGrid* CreateInventoryGrid() override { return nullptr; }
    void DestroyInventoryGrid(InventoryGrid*) override {}
    int32_t GetCurrentZoneNumber() override { return 0; }
    // From here on the factories give ownership to the caller through unique_ptr, and an empty
    // pointer means no mount point or zone was made.
    std::unique_ptr<VehicleAvatarMountPoint> CreateVehicleAvatarMountPoint(
        VehicleAvatarMountPointProperties*) override {
        return nullptr;
    }
    std::unique_ptr<VehicleWeaponMountPoint> CreateVehicleWeaponMountPoint(
        VehicleWeaponMountPointProperties*) override {
        return nullptr;
    }
    std::unique_ptr<VehicleMountZone> CreateVehicleMountZone(VehicleMountZoneProperties*) override {
        return nullptr;
    }
    std::unique_ptr<VehicleCargoMountPoint> CreateVehicleCargoMountPoint(
        VehicleCargoMountPointProperties*) override {
        return nullptr;
    }
    std::unique_ptr<VehicleCargoMountZone> CreateVehicleCargoMountZone(
        VehicleCargoMountZoneProperties*) override {
        return nullptr;
    }
    std::unique_ptr<VehicleEquipmentMountPoint> CreateVehicleEquipmentMountPoint(
        VehicleEquipmentMountPointProperties*) override {
        return nullptr;
    }
    std::unique_ptr<VehicleEquipmentMountZone> CreateVehicleEquipmentMountZone(
        VehicleEquipmentMountZoneProperties*) override {
        return nullptr;
    }
    std::unique_ptr<BuildingAvatarMountZone> CreateBuildingAvatarMountZone(
        BuildingAvatarMountZoneProperties*) override {
        return nullptr;
    }
};

}  // namespace testsupport
