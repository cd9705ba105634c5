#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/properties/PropertyStore.h"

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
// messages carry), maps type names to class ids, and keeps the records: one
// typed look-up, Get<T>(name), builds a record of class T with BuildRecord on
// the first request and keeps it; Find<T>(name) first checks the type's class
// against the record class's row in PropertyRecordTypes.cpp.  The named
// getters and finders are one-line spellings of those two.  A derived manager
// that builds its own record class for a shared one says so with
// UseRecordClass<Shared, Own>().
class PropertiesManager {
public:
    // Type numbers travel in 11 bits; a database with more entries can't be
    // numbered on the wire.
    static constexpr uint32_t kMaxWireTypeCount = 2048;

    PropertiesManager();
    PropertiesManager(const PropertiesManager&) = delete;
    PropertiesManager& operator=(const PropertiesManager&) = delete;

    virtual ~PropertiesManager();
    // Opens (or creates) the game_objects database, loads every entry, builds
    // the type list and the class map.  False only when no database exists.
    virtual bool Initialize();

    // --- typed look-up -------------------------------------------------------------
    // The record of the type name as record class T: built with BuildRecord
    // on the first request (null when the database has no such entry) and
    // kept for the manager's life.
    template <class T>
    T* Get(StringRef name) {
        return static_cast<T*>(GetRecord(typeid(T), name, &MakeRecord<T, T>, &AsRecord<T>));
    }
    // Get<T> when T's finder accepts the type's class, else null.
    template <class T>
    T* Find(StringRef name) {
        return FindsClass(typeid(T), GetClassId(name)) ? Get<T>(name) : nullptr;
    }
    // A family finder: the record of the type as Family when the record class
    // that holds the type's class is one of Records, else null (no record of
    // another class is built).
    template <class Family, class... Records>
    Family* FindInFamily(StringRef name) {
        const std::type_index holder = HolderOfClass(GetClassId(name));
        Family* found = nullptr;
        static_cast<void>(
            ((holder == typeid(Records) && (found = Get<Records>(name), true)) || ...));
        return found;
    }
    // A fresh record of class T (a sub-record), not kept.
    template <class T>
    std::unique_ptr<T> Create() {
        PropertyStore::Made made = CreateRecord(typeid(T), &MakeRecord<T, T>);
        static_cast<void>(made.record.release());  // owned through the typed pointer now
        return std::unique_ptr<T>(static_cast<T*>(made.typed));
    }
    // Records of class Shared are built as Own from now on.
    template <class Shared, class Own>
    void UseRecordClass() {
        static_assert(std::is_base_of_v<Shared, Own>);
        mStore.SetFactory(typeid(Shared), &MakeRecord<Shared, Own>);
    }
    // Records of class T kept so far.
    template <class T>
    size_t GetRecordCount() const {
        return mStore.Count(typeid(T));
    }

    // --- the same by name --------------------------------------------------------------
    // Virtual: a test or tool may hand over a game-wide record of its own.
    virtual GameProperties* LocateGameProperties(StringRef name);
    GameObjectProperties* GetGenericProperties(StringRef name);
    AmmunitionProperties* GetAmmunitionProperties(StringRef name);
    ApplicatorProperties* GetApplicatorProperties(StringRef name);
    AvatarProperties* GetAvatarProperties(StringRef name);
    BallProperties* GetBallProperties(StringRef name);
    BuildingProperties* GetBuildingProperties(StringRef name);
    CaptureTerminalProperties* GetCaptureTerminalProperties(StringRef name);
    FrameVehicleProperties* GetFrameVehicleProperties(StringRef name);
    HEMineProperties* GetHEMineProperties(StringRef name);
    InventoryObjectProperties* GetInventoryObjectProperties(StringRef name);
    MainTerminalProperties* GetMainTerminalProperties(StringRef name);
    MotionSensorProperties* GetMotionSensorProperties(StringRef name);
    ProjectileProperties* GetProjectileProperties(StringRef name);
    RadiationCloudProperties* GetRadiationCloudProperties(StringRef name);
    SensorShieldProperties* GetSensorShieldProperties(StringRef name);
    ShieldGeneratorProperties* GetShieldGeneratorProperties(StringRef name);
    ShifterProperties* GetShifterProperties(StringRef name);
    SpawnPointProperties* GetSpawnPointProperties(StringRef name);
    SpawnTubeProperties* GetSpawnTubeProperties(StringRef name);
    TerminalProperties* GetTerminalProperties(StringRef name);
    ZureModuleProperties* GetZureModuleProperties(StringRef name);
    ZureReceptacleProperties* GetZureReceptacleProperties(StringRef name);
    VehicleProperties* GetVehicleProperties(StringRef name);
    WarpgateProperties* GetWarpgateProperties(StringRef name);
    WeaponProperties* GetWeaponProperties(StringRef name);
    AdvancedAbilityProperties* GetAdvancedAbilityProperties(StringRef name);
    ArmorProperties* GetArmorProperties(StringRef name);
    AwardStatisticProperties* GetAwardStatisticProperties(StringRef name);
    ImplantProperties* GetImplantProperties(StringRef name);
    MapProperties* GetMapProperties(StringRef name);
    std::unique_ptr<BuildingAvatarMountZoneProperties> CreateBuildingAvatarMountZoneProperties();
    std::unique_ptr<VehicleAvatarMountPointProperties> CreateVehicleAvatarMountPointProperties();
    std::unique_ptr<VehicleCargoMountPointProperties> CreateVehicleCargoMountPointProperties();
    std::unique_ptr<VehicleCargoMountZoneProperties> CreateVehicleCargoMountZoneProperties();
    std::unique_ptr<VehicleEquipmentMountPointProperties>
    CreateVehicleEquipmentMountPointProperties();
    std::unique_ptr<VehicleEquipmentMountZoneProperties>
    CreateVehicleEquipmentMountZoneProperties();
    std::unique_ptr<VehicleMountZoneProperties> CreateVehicleMountZoneProperties();
    std::unique_ptr<VehicleWeaponMountPointProperties> CreateVehicleWeaponMountPointProperties();

    // The certification settings, then the rank tables of the game-wide record.
    void ApplyGameProperties();
    void ApplyCertificationSettings();

    bool HasType(StringRef name) const;
    uint32_t GetClassId(StringRef name) const;
    uint32_t GetTypeIndex(StringRef name) const;
    const StringRef& GetTypeNameAt(uint32_t number) const;
    bool FindTypeName(uint32_t number, StringRef& name) const;
    uint32_t GetTypeCount() const { return static_cast<uint32_t>(mTypeList.size()); }
    uint32_t GetTypeNumberWidth() const { return mTypeNumberWidth; }
    static StringRef GetGamePropertiesName();
    GameProperties* GetGameProperties();
    static PropertiesManager* Instance();

    // Sorts every entry name ignoring case; the position is the type number.
    void BuildTypeList();

    // The record of the type as the record class its object class uses;
    // null for a class no record class of the object family holds.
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

    Resource* GetDatabase() const { return mDatabase; }

    // The process-wide game_objects database: start-up creates it, Initialize
    // makes one when there is none, the object manager destroys it — unless
    // it was set for the whole process (the program's start-up), whose
    // readers (ground cover, the event tables) keep it past any one manager.
    enum class DatabaseLifetime { kObjectManager, kProcess };
    static Resource* GetGameObjectsDatabase();
    static void SetGameObjectsDatabase(
        std::unique_ptr<Resource> database,
        DatabaseLifetime lifetime = DatabaseLifetime::kObjectManager);
    // The object manager's teardown: leaves a process-wide database alone.
    static void DestroyGameObjectsDatabase();
    // The process's shut-down: destroys the database whatever its lifetime.
    static void DestroyProcessGameObjectsDatabase();

protected:
    // The record that stands in for every record of the type name while it
    // is entered (a record the server changed), asked before the store; null
    // when none does.  A look-up whose class the record does not have goes on
    // to the store.
    virtual Properties* FindOverrideRecord(StringRef name) {
        (void)name;
        return nullptr;
    }
    // Deletes every record kept so far (the record classes stay).
    void ReleaseRecords() { mStore.Clear(); }

private:
    // A record as class T (a void pointer converted from exactly T), or null.
    using RecordCast = void* (*)(Properties*);
    template <class T>
    static void* AsRecord(Properties* record) {
        return dynamic_cast<T*>(record);
    }
    // Makes a record of class Own, asked for as class T.
    template <class T, class Own>
    static PropertyStore::Made MakeRecord() {
        auto record = std::make_unique<Own>();
        T* typed = record.get();
        return PropertyStore::Made{std::move(record), typed};
    }
    void* GetRecord(std::type_index type, StringRef name, PropertyStore::Factory fallback,
                    RecordCast asType);
    PropertyStore::Made CreateRecord(std::type_index type, PropertyStore::Factory fallback);
    static bool FindsClass(std::type_index type, uint32_t classId);
    // The record class that holds objects of the class; typeid(void) for none.
    static std::type_index HolderOfClass(uint32_t classId);

    PropertyStore mStore;
    Resource* mDatabase = nullptr;
    std::unordered_map<StringRef, uint32_t> mTypeNumbers;
    std::vector<StringRef> mTypeList;
    std::map<StringRef, int32_t> mClassMap;
    uint32_t mTypeNumberWidth = 1;
    StringRef mEmptyName;
};
