#include "knshare/GameStateManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmptyObjectManager.h"
#include "knobjects/shared/GameObjectManager.h"
#include "knobjects/shared/MountZone.h"
#include "knobjects/shared/PropertiesManager.h"
#include "knobjects/shared/VehicleAvatarMountPoint.h"
#include "knobjects/shared/VehicleCargoMountPoint.h"
#include "knobjects/shared/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/VehicleWeaponMountPoint.h"

namespace {

// Also makes no mount points or zones.
class EmptyObjectManager : public knsharetest::EmptyObjectManager {
public:
    GameObject* CreateGameObjectAt(StringRef, const Vector3d&, int32_t, int32_t, int32_t) override {
        return nullptr;
    }
    void SetPropertyOverride(StringRef, const char*, const char*) override {}
    void ApplyPropertyOverrides() override {}
    Armor* CreateArmorRecord(StringRef) override { return nullptr; }
    void DestroyArmorRecord(Armor*) override {}
    InventoryGrid* CreateInventoryGrid() override { return nullptr; }
    void DestroyInventoryGrid(InventoryGrid*) override {}
    int32_t GetCurrentZoneNumber() override { return 0; }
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

class RecordingGameStateManager : public GameStateManager {
public:
    std::vector<std::string> calls;

protected:
    bool SetTypeProperty(GameObjectManager&, StringRef, const char* key,
                         const char* value) override {
        calls.push_back(std::string(key) + "=" + value);
        return true;
    }
};

TEST(GameStateManagerTest, NothingIsAppliedWithoutAManagerOrAKnownType) {
    ASSERT_EQ(PropertiesManager::Instance(), nullptr);
    RecordingGameStateManager state;
    EXPECT_EQ(state.GetManager(), nullptr);
    EXPECT_FALSE(state.ApplyTypeProperty(0, "MaxHealth", "100"));

    EmptyObjectManager objects;
    EXPECT_TRUE(state.Set(&objects));
    EXPECT_EQ(state.GetManager(), &objects);
    // No database opened: the type number can't be resolved.
    EXPECT_FALSE(state.ApplyTypeProperty(0, "MaxHealth", "100"));
    EXPECT_TRUE(state.calls.empty());
}

}  // namespace
