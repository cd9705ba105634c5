/*
 * Overrides the record getters and creators of a properties manager with ones that use the shared
 * record classes. Each getter passes this manager and the name to the cache of its own record
 * class and returns what the cache answers. The caches are separate: a name asked for through
 * GetTerminalProperties and again through GetMainTerminalProperties goes to terminal_ and then to
 * mainTerminal_. The Create methods take no name and bypass the caches, returning a new mount
 * record on each call. A further named record class needs both a getter and a cache member.
 */
#pragma once
#include <utility>

#include "knobjects/shared/AllPropertyRecords.h"
#include "knobjects/shared/PropertiesCache.h"
#include "knobjects/shared/PropertiesManager.h"

// Completes a manager (PropertiesManager or a class derived from it) with
// getters and creators that build the shared record classes themselves; for
// tools, tests and programs without client records of their own.
template <class Base = PropertiesManager>
class SharedPropertiesManager : public Base {
public:
    using Base::Base;

    GameProperties* LocateGameProperties(StringRef n) override { return game_.Get(*this, n); }
    // Plain records, for object classes with no record class of their own; TeleportPad, for one,
    // is built from a GameObjectProperties.
    GameObjectProperties* GetGenericProperties(StringRef n) override {
        return generic_.Get(*this, n);
    }
    AmmunitionProperties* GetAmmunitionProperties(StringRef n) override {
        return ammunition_.Get(*this, n);
    }
    ApplicatorProperties* GetApplicatorProperties(StringRef n) override {
        return applicator_.Get(*this, n);
    }
    AvatarProperties* GetAvatarProperties(StringRef n) override { return avatar_.Get(*this, n); }
    BallProperties* GetBallProperties(StringRef n) override { return ball_.Get(*this, n); }
    BuildingProperties* GetBuildingProperties(StringRef n) override {
        return building_.Get(*this, n);
    }
    CaptureTerminalProperties* GetCaptureTerminalProperties(StringRef n) override {
        return captureTerminal_.Get(*this, n);
    }
    FrameVehicleProperties* GetFrameVehicleProperties(StringRef n) override {
        return frameVehicle_.Get(*this, n);
    }
    HEMineProperties* GetHEMineProperties(StringRef n) override { return heMine_.Get(*this, n); }
    InventoryObjectProperties* GetInventoryObjectProperties(StringRef n) override {
        return inventoryObject_.Get(*this, n);
    }
    MainTerminalProperties* GetMainTerminalProperties(StringRef n) override {
        return mainTerminal_.Get(*this, n);
    }
    MotionSensorProperties* GetMotionSensorProperties(StringRef n) override {
        return motionSensor_.Get(*this, n);
    }
    ProjectileProperties* GetProjectileProperties(StringRef n) override {
        return projectile_.Get(*this, n);
    }
    RadiationCloudProperties* GetRadiationCloudProperties(StringRef n) override {
        return radiationCloud_.Get(*this, n);
    }
    SensorShieldProperties* GetSensorShieldProperties(StringRef n) override {
        return sensorShield_.Get(*this, n);
    }
    // A ShieldGeneratorProperties is also a TerminalProperties, yet it has its own getter because
    // the ShieldGenerator constructor takes the derived type; the pointer from
    // GetTerminalProperties would not compile there.
    ShieldGeneratorProperties* GetShieldGeneratorProperties(StringRef n) override {
        return shieldGenerator_.Get(*this, n);
    }
    ShifterProperties* GetShifterProperties(StringRef n) override { return shifter_.Get(*this, n); }
    // SpawnPoint takes this record class under either of its type ids, 68 or 69, so both kinds of
    // spawn point are served by this one getter.
    SpawnPointProperties* GetSpawnPointProperties(StringRef n) override {
        return spawnPoint_.Get(*this, n);
    }
    SpawnTubeProperties* GetSpawnTubeProperties(StringRef n) override {
        return spawnTube_.Get(*this, n);
    }
    // RearmTerminal, RepairTerminal and SpawnTerminal take this record class too, so they need no
    // getters of their own. Take care with the pairing of getter and cache: a
    // ShieldGeneratorProperties pointer converts to this return type, so the compiler would not
    // object to a record of that class here.
    TerminalProperties* GetTerminalProperties(StringRef n) override {
        return terminal_.Get(*this, n);
    }
    ZureModuleProperties* GetZureModuleProperties(StringRef n) override {
        return zureModule_.Get(*this, n);
    }
    ZureReceptacleProperties* GetZureReceptacleProperties(StringRef n) override {
        return zureReceptacle_.Get(*this, n);
    }
    VehicleProperties* GetVehicleProperties(StringRef n) override { return vehicle_.Get(*this, n); }
    WarpgateProperties* GetWarpgateProperties(StringRef n) override {
        return warpgate_.Get(*this, n);
    }
    // The RemoteElectronicsKit constructor takes a WeaponProperties, so the kit uses this record
    // class as well.
    WeaponProperties* GetWeaponProperties(StringRef n) override { return weapon_.Get(*this, n); }
    AdvancedAbilityProperties* GetAdvancedAbilityProperties(StringRef n) override {
        return advancedAbility_.Get(*this, n);
    }
    ArmorProperties* GetArmorProperties(StringRef n) override { return armor_.Get(*this, n); }
    AwardStatisticProperties* GetAwardStatisticProperties(StringRef n) override {
        return awardStatistic_.Get(*this, n);
    }
    ImplantProperties* GetImplantProperties(StringRef n) override { return implant_.Get(*this, n); }
    MapProperties* GetMapProperties(StringRef n) override { return map_.Get(*this, n); }

    // Mount records are made without a name, and nothing in this class keeps the pointer, so the
    // receiver has to take ownership. Two calls give two separate records. Plain new runs the
    // default constructor, so the start values come from the record class itself. The same holds
    // for the other Create methods below.
    BuildingAvatarMountZoneProperties* CreateBuildingAvatarMountZoneProperties() override {
        return new BuildingAvatarMountZoneProperties;
    }
    VehicleAvatarMountPointProperties* CreateVehicleAvatarMountPointProperties() override {
        return new VehicleAvatarMountPointProperties;
    }
    VehicleCargoMountPointProperties* CreateVehicleCargoMountPointProperties() override {
        return new VehicleCargoMountPointProperties;
    }
    VehicleCargoMountZoneProperties* CreateVehicleCargoMountZoneProperties() override {
        return new VehicleCargoMountZoneProperties;
    }
    VehicleEquipmentMountPointProperties* CreateVehicleEquipmentMountPointProperties() override {
        return new VehicleEquipmentMountPointProperties;
    }
    VehicleEquipmentMountZoneProperties* CreateVehicleEquipmentMountZoneProperties() override {
        return new VehicleEquipmentMountZoneProperties;
    }
    VehicleMountZoneProperties* CreateVehicleMountZoneProperties() override {
        return new VehicleMountZoneProperties;
    }
    VehicleWeaponMountPointProperties* CreateVehicleWeaponMountPointProperties() override {
        return new VehicleWeaponMountPointProperties;
    }

private:
    // The caches are built after Base and destroyed before it, in reverse order of this list. The
    // constructor and destructor of Base therefore cannot rely on them, and a virtual getter
    // called from there does not reach the overrides above. No cache gets a constructor argument;
    // the manager is passed to Get on each call instead.
    PropertiesCache<GameProperties> game_;
    PropertiesCache<GameObjectProperties> generic_;
    PropertiesCache<AmmunitionProperties> ammunition_;
    PropertiesCache<ApplicatorProperties> applicator_;
    PropertiesCache<AvatarProperties> avatar_;
    PropertiesCache<BallProperties> ball_;
    PropertiesCache<BuildingProperties> building_;
    PropertiesCache<CaptureTerminalProperties> captureTerminal_;
    PropertiesCache<FrameVehicleProperties> frameVehicle_;
    PropertiesCache<HEMineProperties> heMine_;
    PropertiesCache<InventoryObjectProperties> inventoryObject_;
    PropertiesCache<MainTerminalProperties> mainTerminal_;
    PropertiesCache<MotionSensorProperties> motionSensor_;
    PropertiesCache<ProjectileProperties> projectile_;
    PropertiesCache<RadiationCloudProperties> radiationCloud_;
    PropertiesCache<SensorShieldProperties> sensorShield_;
    PropertiesCache<ShieldGeneratorProperties> shieldGenerator_;
    PropertiesCache<ShifterProperties> shifter_;
    PropertiesCache<SpawnPointProperties> spawnPoint_;
    PropertiesCache<SpawnTubeProperties> spawnTube_;
    PropertiesCache<TerminalProperties> terminal_;
    PropertiesCache<ZureModuleProperties> zureModule_;
    PropertiesCache<ZureReceptacleProperties> zureReceptacle_;
    PropertiesCache<VehicleProperties> vehicle_;
    PropertiesCache<WarpgateProperties> warpgate_;
    PropertiesCache<WeaponProperties> weapon_;
    PropertiesCache<AdvancedAbilityProperties> advancedAbility_;
    PropertiesCache<ArmorProperties> armor_;
    PropertiesCache<AwardStatisticProperties> awardStatistic_;
    PropertiesCache<ImplantProperties> implant_;
    PropertiesCache<MapProperties> map_;
};
