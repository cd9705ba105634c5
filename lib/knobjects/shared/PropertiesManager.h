#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/StringRef.h"

class Resource;
class ResourceRecord;
class Properties;
class ItemProperties;
class GameObjectProperties;
class GameProperties;
class AmmunitionProperties;
class ApplicatorProperties;
class AvatarProperties;
class BallProperties;
class BuildingProperties;
class CaptureTerminalProperties;
class FrameVehicleProperties;
class HEMineProperties;
class InventoryObjectProperties;
class MainTerminalProperties;
class MotionSensorProperties;
class ProjectileProperties;
class RadiationCloudProperties;
class SensorShieldProperties;
class ShieldGeneratorProperties;
class ShifterProperties;
class SpawnPointProperties;
class SpawnTubeProperties;
class TerminalProperties;
class ZureModuleProperties;
class ZureReceptacleProperties;
class VehicleProperties;
class WarpgateProperties;
class WeaponProperties;
class AdvancedAbilityProperties;
class ArmorProperties;
class AwardStatisticProperties;
class ImplantProperties;
class MapProperties;
class BuildingAvatarMountZoneProperties;
class VehicleAvatarMountPointProperties;
class VehicleCargoMountPointProperties;
class VehicleCargoMountZoneProperties;
class VehicleEquipmentMountPointProperties;
class VehicleEquipmentMountZoneProperties;
class VehicleMountZoneProperties;
class VehicleWeaponMountPointProperties;

// Gives the property record of any object type by its name.  Owns the access
// to the "game_objects" database, numbers the type names (the numbers object
// messages carry), maps type names to class ids, and offers one lookup per
// record class that checks the type's class first.  The records are built and
// kept by the getters of the subclass, each with BuildRecord (a
// PropertiesCache member makes a getter one line).
class PropertiesManager {
public:
    // Type numbers travel in 11 bits; a database with more entries can't be
    // numbered on the wire.
    static constexpr uint32_t kMaxWireTypeCount = 2048;

    PropertiesManager();
    PropertiesManager(const PropertiesManager&) = delete;
    PropertiesManager& operator=(const PropertiesManager&) = delete;

    virtual GameProperties* LocateGameProperties(StringRef name) = 0;
    virtual ~PropertiesManager();
    // Opens (or creates) the game_objects database, loads every entry, builds
    // the type list and the class map.  False only when no database exists.
    virtual bool Initialize();

    virtual GameObjectProperties* GetGenericProperties(StringRef name) = 0;
    virtual AmmunitionProperties* GetAmmunitionProperties(StringRef name) = 0;
    virtual ApplicatorProperties* GetApplicatorProperties(StringRef name) = 0;
    virtual AvatarProperties* GetAvatarProperties(StringRef name) = 0;
    virtual BallProperties* GetBallProperties(StringRef name) = 0;
    virtual BuildingProperties* GetBuildingProperties(StringRef name) = 0;
    virtual CaptureTerminalProperties* GetCaptureTerminalProperties(StringRef name) = 0;
    virtual FrameVehicleProperties* GetFrameVehicleProperties(StringRef name) = 0;
    virtual HEMineProperties* GetHEMineProperties(StringRef name) = 0;
    virtual InventoryObjectProperties* GetInventoryObjectProperties(StringRef name) = 0;
    virtual MainTerminalProperties* GetMainTerminalProperties(StringRef name) = 0;
    virtual MotionSensorProperties* GetMotionSensorProperties(StringRef name) = 0;
    virtual ProjectileProperties* GetProjectileProperties(StringRef name) = 0;
    virtual RadiationCloudProperties* GetRadiationCloudProperties(StringRef name) = 0;
    virtual SensorShieldProperties* GetSensorShieldProperties(StringRef name) = 0;
    virtual ShieldGeneratorProperties* GetShieldGeneratorProperties(StringRef name) = 0;
    virtual ShifterProperties* GetShifterProperties(StringRef name) = 0;
    virtual SpawnPointProperties* GetSpawnPointProperties(StringRef name) = 0;
    virtual SpawnTubeProperties* GetSpawnTubeProperties(StringRef name) = 0;
    virtual TerminalProperties* GetTerminalProperties(StringRef name) = 0;
    virtual ZureModuleProperties* GetZureModuleProperties(StringRef name) = 0;
    virtual ZureReceptacleProperties* GetZureReceptacleProperties(StringRef name) = 0;
    virtual VehicleProperties* GetVehicleProperties(StringRef name) = 0;
    virtual WarpgateProperties* GetWarpgateProperties(StringRef name) = 0;
    virtual WeaponProperties* GetWeaponProperties(StringRef name) = 0;
    virtual AdvancedAbilityProperties* GetAdvancedAbilityProperties(StringRef name) = 0;
    virtual ArmorProperties* GetArmorProperties(StringRef name) = 0;
    virtual AwardStatisticProperties* GetAwardStatisticProperties(StringRef name) = 0;
    virtual ImplantProperties* GetImplantProperties(StringRef name) = 0;
    virtual MapProperties* GetMapProperties(StringRef name) = 0;
    virtual BuildingAvatarMountZoneProperties* CreateBuildingAvatarMountZoneProperties() = 0;
    virtual VehicleAvatarMountPointProperties* CreateVehicleAvatarMountPointProperties() = 0;
    virtual VehicleCargoMountPointProperties* CreateVehicleCargoMountPointProperties() = 0;
    virtual VehicleCargoMountZoneProperties* CreateVehicleCargoMountZoneProperties() = 0;
    virtual VehicleEquipmentMountPointProperties* CreateVehicleEquipmentMountPointProperties() = 0;
    virtual VehicleEquipmentMountZoneProperties* CreateVehicleEquipmentMountZoneProperties() = 0;
    virtual VehicleMountZoneProperties* CreateVehicleMountZoneProperties() = 0;
    virtual VehicleWeaponMountPointProperties* CreateVehicleWeaponMountPointProperties() = 0;

    // The certification settings, then the rank tables of the game-wide record.
    void ApplyGameProperties();
    void ApplyCertificationSettings();

    bool HasType(StringRef name) const;
    uint32_t GetClassId(StringRef name) const;
    uint32_t GetTypeIndex(StringRef name) const;
    const StringRef& GetTypeNameAt(uint32_t number) const;
    bool FindTypeName(uint32_t number, StringRef& name) const;
    uint32_t GetTypeCount() const { return static_cast<uint32_t>(typeList_.size()); }
    uint32_t GetTypeNumberWidth() const { return typeNumberWidth_; }
    static StringRef GetGamePropertiesName();
    GameProperties* GetGameProperties();
    static PropertiesManager* Instance();

    // Sorts every entry name ignoring case; the position is the type number.
    void BuildTypeList();

    GameObjectProperties* GetGameObjectProperties(StringRef name);
    ItemProperties* FindItemProperties(StringRef name);
    AmmunitionProperties* FindAmmunitionProperties(StringRef name);
    ApplicatorProperties* FindApplicatorProperties(StringRef name);
    AvatarProperties* FindAvatarProperties(StringRef name);
    BallProperties* FindBallProperties(StringRef name);
    BuildingProperties* FindBuildingProperties(StringRef name);
    CaptureTerminalProperties* FindCaptureTerminalProperties(StringRef name);
    FrameVehicleProperties* FindFrameVehicleProperties(StringRef name);
    InventoryObjectProperties* FindInventoryObjectProperties(StringRef name);
    MainTerminalProperties* FindMainTerminalProperties(StringRef name);
    MotionSensorProperties* FindMotionSensorProperties(StringRef name);
    ProjectileProperties* FindProjectileProperties(StringRef name);
    SensorShieldProperties* FindSensorShieldProperties(StringRef name);
    ShieldGeneratorProperties* FindShieldGeneratorProperties(StringRef name);
    ShifterProperties* FindShifterProperties(StringRef name);
    SpawnPointProperties* FindSpawnPointProperties(StringRef name);
    SpawnTubeProperties* FindSpawnTubeProperties(StringRef name);
    TerminalProperties* FindTerminalProperties(StringRef name);
    ZureModuleProperties* FindZureModuleProperties(StringRef name);
    ZureReceptacleProperties* FindZureReceptacleProperties(StringRef name);
    VehicleProperties* FindVehicleProperties(StringRef name);
    WarpgateProperties* FindWarpgateProperties(StringRef name);
    WeaponProperties* FindWeaponProperties(StringRef name);
    AdvancedAbilityProperties* FindAdvancedAbilityProperties(StringRef name);
    ArmorProperties* FindArmorProperties(StringRef name);
    AwardStatisticProperties* FindAwardStatisticProperties(StringRef name);
    ImplantProperties* FindImplantProperties(StringRef name);
    MapProperties* FindMapProperties(StringRef name);

    // The record-building procedure.  Finds the entry of name (null when there
    // is none, and construct is not called); otherwise construct makes the
    // record with its defaults and stores it where the caller keeps it; a
    // record of the GameObjectProperties family gets this manager as owner,
    // its name and its type number; then the entry is applied, the root
    // ancestor first.  Returns the record.
    Properties* BuildRecord(StringRef name, const std::function<Properties*()>& construct);
    // Applies one entry and its ancestors to a record: per level (root first)
    // every key in key-map order with its values joined by single blanks,
    // then the record's OnRecordApplied.
    static void ApplyRecordEntry(Properties& record, const ResourceRecord& entry);

    Resource* GetDatabase() const { return database_; }

    // The process-wide game_objects database: start-up creates it, Initialize
    // makes one when there is none, the object manager destroys it.
    static Resource* GetGameObjectsDatabase();
    static void SetGameObjectsDatabase(std::unique_ptr<Resource> database);
    static void DestroyGameObjectsDatabase();

private:
    Resource* database_ = nullptr;
    std::unordered_map<StringRef, uint32_t> typeNumbers_;
    std::vector<StringRef> typeList_;
    std::map<StringRef, int32_t> classMap_;
    uint32_t typeNumberWidth_ = 1;
    StringRef emptyName_;
};
