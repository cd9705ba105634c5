#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "knobjects/shared/registry/GameObjectTypeList.h"
#include "knobjects/shared/registry/GuidIndex.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/registry/ObserverTable.h"

class Armor;
class BitStream;
class BuildingAvatarMountZone;
class BuildingManager;
class GameObject;
class GameObjectMessage;
class InventoryGrid;
class LocalGuidFactoryInterface;
class MyThunk;
class TimedEventManager;
class VehicleAvatarMountPoint;
class VehicleCargoMountPoint;
class ClientGameObjectManager;
class VehicleCargoMountZone;
class VehicleEquipmentMountPoint;
class VehicleEquipmentMountZone;
class VehicleMountZone;
class VehicleWeaponMountPoint;

// The one registry and factory of the shared game objects: objects by 16-bit
// identifier, by map id and by class id; code-wide observers and the dispatch
// of notices; deferred deletion at the start of the next frame; the per-frame
// event and update lists.  Built on the property manager, which owns the
// type records and the type-name to class-id table.  Abstract: the client
// layer supplies storage, the record getters, its own companions and the
// factories of mount points and zones.
class GameObjectManager : public PropertiesManager {
public:
    // The client's manager this is, for a caller in the client; null for any
    // other.
    virtual ClientGameObjectManager* AsClientManager() { return nullptr; }
    static constexpr uint32_t kTypeIdCount = ObjectClassId::Count;
    static constexpr size_t kGuidTableSize = 65536;
    using TypeList = GameObjectTypeList;

    // Both counts: of the type names (no argument) and of a class id's list.
    using PropertiesManager::GetTypeCount;

    GameObjectManager();
    GameObjectManager(const GameObjectManager&) = delete;
    GameObjectManager& operator=(const GameObjectManager&) = delete;
    virtual ~GameObjectManager();

    // Opens the records, sizes the identifier table, has the experience-event
    // catalogue load its definitions and makes the building registry.
    virtual bool Initialize();
    bool Shutdown();
    // The experience-event catalogue lives above the object model: the layer
    // that owns it installs how Initialize makes it load its definitions from
    // the game_objects records (null: nothing is loaded).
    using ExperienceEventLoader = void (*)();
    // The installed loader, a process-wide service (made by the first Set)
    // that a test may swap with ScopedService.
    struct ExperienceEventLink {
        ExperienceEventLoader load = nullptr;
    };
    static void SetExperienceEventLoader(ExperienceEventLoader loader);
    bool IsInitialized() const { return mInitialized; }
    virtual void Reset();

    // Creates an object of the type under the identifier (0: unregistered).
    // Null after a logged error.
    virtual GameObject* CreateGameObject(StringRef typeName, uint16_t guid, uint32_t mapData);
    virtual void DestroyGameObject(GameObject* object, bool withChildren);
    // Runs the object's destructor and frees its storage.
    virtual void ReleaseObject(GameObject* object) = 0;
    virtual LocalGuidFactoryInterface* GetLocalGuidFactory() = 0;
    virtual TimedEventManager* GetTimedEventManager() = 0;
    virtual void OnMapLoaded();
    virtual void ProcessFrame();
    virtual void ReleaseClientObject(void* clientObject) { (void)clientObject; }
    virtual void ReleaseClientAttachment(void* attachment) { (void)attachment; }
    // Makes the registry of the zone's buildings; Initialize calls it once
    // and keeps the result.  Null when it cannot be made.
    virtual std::unique_ptr<BuildingManager> CreateBuildingManager();
    // Null before Initialize.
    BuildingManager* GetBuildingManager() const { return mBuildingManager.get(); }

    // --- supplied by the client layer -----------------------------------------
    // The defaults make nothing and keep nothing; the client manager supplies
    // each of them.
    // Creates an object of the type under a fresh local identifier and places it.
    virtual GameObject* CreateGameObjectAt(StringRef typeName, const Vector3d& position, int32_t a,
                                           int32_t b, int32_t c);
    // Stores one value into a type's record and remembers the type; the
    // remembered types are refreshed by ApplyPropertyOverrides.
    virtual void SetPropertyOverride(StringRef typeName, const char* key, const char* value);
    virtual void ApplyPropertyOverrides() {}
    virtual Armor* CreateArmorRecord(StringRef typeName);
    virtual void DestroyArmorRecord(Armor* record);
    virtual InventoryGrid* CreateInventoryGrid() { return nullptr; }
    virtual void DestroyInventoryGrid(InventoryGrid* grid) { (void)grid; }
    virtual int32_t GetCurrentZoneNumber() { return 0; }
    virtual std::unique_ptr<VehicleAvatarMountPoint> CreateVehicleAvatarMountPoint(
        VehicleAvatarMountPointProperties* record);
    virtual std::unique_ptr<VehicleWeaponMountPoint> CreateVehicleWeaponMountPoint(
        VehicleWeaponMountPointProperties* record);
    virtual std::unique_ptr<VehicleMountZone> CreateVehicleMountZone(
        VehicleMountZoneProperties* record);
    virtual std::unique_ptr<VehicleCargoMountPoint> CreateVehicleCargoMountPoint(
        VehicleCargoMountPointProperties* record);
    virtual std::unique_ptr<VehicleCargoMountZone> CreateVehicleCargoMountZone(
        VehicleCargoMountZoneProperties* record);
    virtual std::unique_ptr<VehicleEquipmentMountPoint> CreateVehicleEquipmentMountPoint(
        VehicleEquipmentMountPointProperties* record);
    virtual std::unique_ptr<VehicleEquipmentMountZone> CreateVehicleEquipmentMountZone(
        VehicleEquipmentMountZoneProperties* record);
    virtual std::unique_ptr<BuildingAvatarMountZone> CreateBuildingAvatarMountZone(
        BuildingAvatarMountZoneProperties* record);

    // The class id of a type name: the class its game_objects record names,
    // 0 when the record or its class is unknown.
    virtual uint32_t ResolveTypeId(StringRef typeName) { return GetClassId(typeName); }
    // The create function of the class id: builds the object in
    // mNextObjectMemory from the type's record; null after a logged error
    // (ids without a create function log that the type could not be resolved).
    virtual GameObject* CallCreateFunction(uint32_t typeId, StringRef typeName, uint16_t guid);
    // The create function's log name of a class id ("CreateAmmunition"), null
    // for ids without one.
    static const char* GetCreateFunctionName(uint32_t typeId);

    // Type records reloaded after overrides: the objects of the type take the
    // record again (GameObject_PropertiesChanged); game-wide records announce
    // Game_PropertiesChanged. An implant record reloaded reaches every avatar that is not being
    // destroyed, then the speed implant's cached values.
    void RefreshPropertiesByName(StringRef typeName);
    void RefreshObjectsOfRecord(GameObjectProperties* record);

    // Reads an object block's head (type number, identifier and, for a block
    // read below a parent, the slot), creates the object and reads its state
    // and subtree; with a parent the object then takes the slot.  A failed or
    // truncated read destroys everything it made and gives null after a
    // logged error.
    GameObject* CreateFromStream(BitStream& stream, bool detailed, GameObject* parent = nullptr);
    // The engine facade the objects trace rays through; null until the client
    // layer sets it (callers then act as if nothing was hit).
    void SetEngine(MyThunk* engine) { mEngine = engine; }
    MyThunk* GetEngine() const { return mEngine; }
    // The client object hears that its object moved or turned.
    virtual void OnObjectMoved(GameObject* object) { (void)object; }
    virtual void OnObjectTurned(GameObject* object) { (void)object; }

    // --- registry -----------------------------------------------------------
    GameObject* GetObject(uint16_t guid) const;
    GameObject* GetObjectOfType(uint16_t guid, uint32_t typeId) const;
    void SetMapObjectId(GameObject* object, int32_t mapId);
    GameObject* GetMapObject(int32_t mapId) const;
    int32_t GetTypeCount(uint32_t typeId) const;
    const TypeList* GetTypeList(uint32_t typeId) const;
    const GuidIndex& GetObjectsByGuid() const { return mObjectsByGuid; }
    size_t GetUnregisteredCount() const { return mUnregisteredObjects.size(); }
    int32_t GetLiveObjectCount() const { return mLiveObjectCount; }
    const std::vector<GameObject*>& GetDestroyedObjects() const { return mDestroyedObjects; }
    size_t GetGuidTableSize() const { return mObjectsByGuid.TableSize(); }
    size_t GetMapObjectTableSize() const { return mMapObjectTable.size(); }
    void* GetNextObjectMemory() const { return mNextObjectMemory; }
    void SetNextObjectMemory(void* memory) { mNextObjectMemory = memory; }
    void SetLogDeletions(bool on) { mLogDeletions = on; }
    bool GetLogDeletions() const { return mLogDeletions; }
    // The combat flag: whether weapons may be used against others here (the
    // game session clears it where fighting is off).  Starts on.
    void SetCombatAllowed(bool on) { mCombatAllowed = on; }
    bool IsCombatAllowed() const { return mCombatAllowed; }

    void QueueForEventProcessing(GameObject* object);
    void QueueForUpdate(GameObject* object);

    // --- observers ----------------------------------------------------------
    void AddObjectObserver(GameObjectObserver* observer, GameObject* object, uint32_t code);
    void RemoveObjectObserver(GameObjectObserver* observer, GameObject* object, uint32_t code);
    bool AddCodeObserver(GameObjectObserver* observer, uint32_t code);
    void RemoveCodeObserver(GameObjectObserver* observer, uint32_t code);
    void RemoveCodeObserverAll(GameObjectObserver* observer, uint32_t code);
    void NotifyObjectObservers(GameObjectMessage* message);
    void NotifyCodeObservers(GameObjectMessage* message);
    void BroadcastCode(uint32_t code);
    void AdjustDispatchCursors(GameObject* subject, uint32_t code, uint32_t removedIndex);

    // --- queries ------------------------------------------------------------
    // Nearest registered object of the kind (IsKindOf); ties go to the lower
    // identifier; the radius forms find only objects strictly inside.
    GameObject* FindNearestObject(const Vector3d& point, uint32_t typeId) const;
    GameObject* FindNearestObject(const Vector3d& point, uint32_t typeId, float radius) const;
    GameObject* FindNearestObject(const Vector3d& point, uint32_t typeId,
                                  StringRef className) const;
    GameObject* FindNearestObject(const Vector3d& point, uint32_t typeId, StringRef className,
                                  float radius) const;
    // Objects of the kind strictly inside the radius, with their squared
    // distances, in identifier order.
    int32_t FindObjectsInRadius(const Vector3d& point, uint32_t typeId, float radius,
                                std::vector<GameObject*>& objects,
                                std::vector<float>& squaredDistances) const;
    // Matching objects strictly inside the radius keyed by distance (one per
    // distance); the count includes matches that lost their key.
    int32_t FindObjectsByDistance(const Vector3d& point, uint32_t typeId, float radius,
                                  std::map<float, GameObject*>& out, bool clearFirst,
                                  bool matchByKind) const;
    void GetObjectsOfType(uint32_t typeId, std::vector<GameObject*>& out) const;
    // Adler-32 over the map objects' class names, map ids, identifiers and
    // class ids; 0 without registered objects.
    virtual uint32_t ComputeMapObjectChecksum() const;
    // Adler-32 over the lower-cased sorted type names; computed once.
    uint32_t GetTypeNamesChecksum();

protected:
    void CleanUpDestroyedObjects();
    void ProcessDeferredEvents();
    void ProcessUpdateList();
    // Ends the process after a clean-up that cannot finish (objects held).
    [[noreturn]] virtual void AbortCleanUp();

private:
    void RefreshImplantHolders();
    void UnregisterGuid(GameObject* object);
    void Dispatch(ObserverTable::List& list, GameObject* subject, GameObjectMessage* message);
    // Objects waiting for one kind of work, in two alternating lists: objects
    // queued while one list is served go to the other. An object that leaves
    // has its entry emptied, not erased, so that the others keep their
    // positions (and their order) and the removal costs nothing.
    struct WorkLists {
        uint32_t flag = 0;                     // the object flag that says it is queued
        uint32_t GameObject::*slot = nullptr;  // the object's position in the current list
        std::array<std::vector<GameObject*>, 2> lists{};
        uint32_t current = 0;
    };
    static void Queue(WorkLists& work, GameObject* object);
    static void Leave(WorkLists& work, GameObject* object);
    static void Serve(WorkLists& work, void (GameObject::*task)());

    GuidIndex mObjectsByGuid;
    std::set<GameObject*> mUnregisteredObjects;
    std::vector<GameObject*> mMapObjectTable;
    std::array<TypeList, kTypeIdCount> mTypeLists;
    std::array<int32_t, kTypeIdCount> mTypeCounts{};
    void* mNextObjectMemory = nullptr;
    MyThunk* mEngine = nullptr;
    bool mInitialized = false;
    bool mLogDeletions = true;
    bool mCombatAllowed = true;
    ObserverTable mCodeObservers;
    std::vector<DispatchCursor*> mDispatchCursors;
    std::vector<GameObject*> mDestroyedObjects;
    bool mCleaningUp = false;
    WorkLists mEventWork;
    WorkLists mUpdateWork;
    int32_t mLiveObjectCount = 0;
    uint32_t mTypeNamesChecksum = 0;
    std::unique_ptr<BuildingManager> mBuildingManager;
};

// The one manager, from the end of its construction to the start of its
// destruction.
extern GameObjectManager* gGameObjectManager;

// The client's manager behind a registry, or null (also for null).
inline ClientGameObjectManager* ClientManagerOf(GameObjectManager* manager) {
    return manager != nullptr ? manager->AsClientManager() : nullptr;
}
