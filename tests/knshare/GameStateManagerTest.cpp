#include "knshare/GameStateManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmptyObjectManager.h"
#include "knobjects/shared/GameObjectManager.h"
#include "knobjects/shared/PropertiesManager.h"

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
    VehicleAvatarMountPoint* CreateVehicleAvatarMountPoint(
        VehicleAvatarMountPointProperties*) override {
        return nullptr;
    }
    VehicleWeaponMountPoint* CreateVehicleWeaponMountPoint(
        VehicleWeaponMountPointProperties*) override {
        return nullptr;
    }
    VehicleMountZone* CreateVehicleMountZone(VehicleMountZoneProperties*) override {
        return nullptr;
    }
    VehicleCargoMountPoint* CreateVehicleCargoMountPoint(
        VehicleCargoMountPointProperties*) override {
        return nullptr;
    }
    VehicleCargoMountZone* CreateVehicleCargoMountZone(VehicleCargoMountZoneProperties*) override {
        return nullptr;
    }
    VehicleEquipmentMountPoint* CreateVehicleEquipmentMountPoint(
        VehicleEquipmentMountPointProperties*) override {
        return nullptr;
    }
    VehicleEquipmentMountZone* CreateVehicleEquipmentMountZone(
        VehicleEquipmentMountZoneProperties*) override {
        return nullptr;
    }
    BuildingAvatarMountZone* CreateBuildingAvatarMountZone(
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
