#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/ClockObserver.h"
#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/EngineLink.h"

#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientPropertyCaches.h"
#include "knobjects/shared/properties/SharedPropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectPool.h"

class ClientAvatarProperties;
class ClientBallProperties;
class ClientBuildingProperties;
class ClientCaptureTerminalProperties;
class ClientDoorProperties;
class ClientExplosiveProperties;
class ClientFlightVehicleProperties;
class ClientForceDomeProperties;
class ClientFrameVehicleProperties;
class ClientGameObject;
class ClientGameObjectProperties;
class ClientHEMineProperties;
class ClientObjectRegistry;
class ClientInventoryObjectProperties;
class ClientMainTerminalProperties;
class ClientMotionSensorProperties;
class ClientProjectileProperties;
class ClientRadiationCloudProperties;
class ClientSensorShieldProperties;
class ClientShifterProperties;
class ClientTeleportPadProperties;
class ClientTerminalProperties;
class ClientVehicleProperties;
class ClientWeaponProperties;
class DeferredCommandQueue;
class GameClock;
class KorvaneGame;
class LocalGuidFactoryInterface;
class PhysicsFactory;
class SoundSystem;
class TimedEventManager;
class ClientGameObjectCommandParser;
class ObjectCommandSession;
class WorldEngineThunk;

namespace engine3d {
class Engine3d;
class RayTraceFactory;
class Universe;
}  // namespace engine3d

// One node of the active list: intrusive links and the object it holds.
struct ClientActiveNode {
    ClientActiveNode* next = nullptr;
    // The previous node's next link (or the list head); null while free.
    ClientActiveNode** backLink = nullptr;
    ClientGameObject* object = nullptr;
};

// The fixed list of objects that are drawn and animated each frame.
struct ClientActiveList {
    static constexpr int32_t kCapacity = 1000;
    int32_t capacity = kCapacity;
    ClientActiveNode* cursor = nullptr;
    std::unique_ptr<ClientActiveNode[]> nodes;
    ClientActiveNode* firstActive = nullptr;
    ClientActiveNode* firstFree = nullptr;
    int32_t activeCount = 0;
    int32_t freeCount = kCapacity;
};

// What the client objects reach besides their manager: the frame's deferred
// queue, the sound system, the physics factory and the force-field test.
// Each may be absent; the objects then skip what needs it.
struct ClientObjectServices {
    // The session that owns the manager (the process's session without one).
    KorvaneGame* session = nullptr;
    DeferredCommandQueue* queue = nullptr;
    SoundSystem* sound = nullptr;
    PhysicsFactory* physics = nullptr;
    // Whether a force field hides the object from the player; the force-field
    // manager installs it (without one nothing is hidden).
    std::function<bool(const ClientGameObject&)> hiddenByField;
    // Whether the player's avatar has not met the experience event yet (the
    // first-time marker's question); without it nothing is shown.
    std::function<bool(const GameObject& avatar, StringRef event)> lacksFirstTimeEvent;
};

// The session's object manager and the client's whole registry: every shared
// object and its client object live in one pooled block, client guids and
// timed events are the hub's, client objects are ticked by category, the
// visible ones are kept in the active list and found through their sphere
// packs.
class ClientGameObjectManager : public SharedPropertiesManager<GameObjectManager> {
public:
    ClientGameObjectManager* AsClientManager() override { return this; }
    // The client's size class of the object pool.
    static constexpr int32_t kPoolSizeClass = 5;

    // `chunksPerPool` 0 takes the size class's own count.  With an engine
    // running, objects trace and locate through it (InstallWorldEngine).
    ClientGameObjectManager(LocalGuidFactoryInterface* guids, TimedEventManager* timedEvents,
                            int32_t chunksPerPool = 0);
    ~ClientGameObjectManager() override;

    // The hub replaces its factory with each map; the manager asks through
    // this.
    void SetLocalGuidFactory(LocalGuidFactoryInterface* guids) { mGuids = guids; }
    // The zone the hub is in.
    void SetZoneSource(std::function<int32_t()> zone) { mZone = std::move(zone); }
    // The player's empire (3 for none); item availability is judged for it.
    void SetEmpireSource(std::function<int32_t()> empire) { mEmpire = std::move(empire); }
    // Whether the world session is connected (no local objects then).
    void SetWorldConnectedSource(std::function<bool()> connected) {
        mWorldConnected = std::move(connected);
    }

    void SetCommandSession(ObjectCommandSession* session) { mCommandSession = session; }
    ClientGameObjectCommandParser* GetCommandParser() const { return mCommandParser.get(); }

    bool Initialize() override;
    void Reset() override;
    void DestroyGameObject(GameObject* object, bool withChildren) override;
    void ReleaseClientObject(void* clientObject) override;
    // The shared object's setters tell its client half.
    void OnObjectMoved(GameObject* object) override;
    void OnObjectTurned(GameObject* object) override;
    // The client twin of the type's armour record through the registry's
    // armour row (CreateArmor); null without a record or a row.
    Armor* CreateArmorRecord(StringRef typeName) override;
    void DestroyArmorRecord(Armor* record) override;
    Armor* CreateArmor(StringRef typeName) { return CreateArmorRecord(typeName); }
    // The cells avatars and vehicles lay their carried items out on; without
    // them no backpack or trunk has a place for anything.
    InventoryGrid* CreateInventoryGrid() override;
    void DestroyInventoryGrid(InventoryGrid* grid) override;

    // --- client objects -----------------------------------------------------------
    ClientObjectServices& GetServices() { return mServices; }
    // The engine the manager was made with (null without one); its objects
    // and their parts reach it through this.
    engine3d::Engine3d* GetEngine3d() const { return mEngine.Engine(); }
    // The map loader's engine mesh state for the object it is about to make
    // under `guid`: the client object holds it from before its Initialize
    // on, so what a map object decides there (its meshes, its keys) sees the
    // map's part that shows it.  Taken by the next creation of that guid.
    void ExpectMapMeshState(uint16_t guid, engine3d::E3DHandle state);
    // The same through the shared manager; nothing when it is no client
    // manager.
    static void ExpectMapMeshStateOf(GameObjectManager& objects, uint16_t guid,
                                     engine3d::E3DHandle state);
    static ClientGameObjectManager* Current();
    void AddClockObserver(ClockObserver* observer, int32_t category);
    void RemoveClockObserver(ClockObserver* observer);
    ClockObserverManager& GetClockObservers() { return mClockObservers; }
    // A free client guid, 0 when none is free.
    uint16_t AllocateLocalGuid();

    // --- active objects, sphere packs and searches ---------------------------------
    [[nodiscard]] bool Activate(ClientGameObject* client);
    void Deactivate(ClientGameObject* client);
    void UpdateActiveObjects(const Vector3d& viewpoint, uint32_t value, ClientGameObject* viewer,
                             uint8_t flag);
    // The frame: the engine's world steps by the frame time (its range
    // searches and light physics), then reloaded properties, the object
    // model and the clock observers.
    void Update(float frameTime);
    // When the game_objects records changed since the last frame (a reload,
    // or lines from the console or a batch file), every client object under a
    // guid hears OnPropertiesReloaded once. Update runs it first.
    void RunPropertiesReloadedPass();
    void UpdateClockObserversLate(int32_t value);
    [[nodiscard]] bool AttachSpherePack(ClientGameObject* client);
    [[nodiscard]] bool EnsureSpherePack(ClientGameObject* client);
    void ReleaseSpherePack(ClientGameObject* client);
    void DetachClientObject(ClientGameObject* client);
    // Appends to `out` (not cleared); false when the engine found nothing.
    bool FindObjectsInRadius(const Vector3d& position, float radius,
                             std::vector<ClientGameObject*>& out, uint32_t typeMask);
    void FindObjectsInCone(const Vector3d& position, const std::array<int32_t, 3>& angles,
                           float halfAngleDegrees, float radius,
                           std::vector<ClientGameObject*>& out, uint32_t typeMask);
    void FindAvatarsNear(const GameObject& object, float radius, std::vector<GameObject*>& out);
    const ClientActiveList* GetActiveList() const { return mActiveList.get(); }
    engine3d::E3DHandle GetSpherePackFactory() const { return mSpherePackFactory; }

    GameObject* CreateGameObject(StringRef typeName, uint16_t guid, uint32_t mapData) override;
    void ReleaseObject(GameObject* object) override;
    LocalGuidFactoryInterface* GetLocalGuidFactory() override { return mGuids; }
    TimedEventManager* GetTimedEventManager() override { return mTimedEvents; }
    GameObject* CreateGameObjectAt(StringRef typeName, const Vector3d& position, int32_t a,
                                   int32_t b, int32_t c) override;
    int32_t GetCurrentZoneNumber() override { return mZone ? mZone() : 0; }

    std::unique_ptr<VehicleAvatarMountPoint> CreateVehicleAvatarMountPoint(
        VehicleAvatarMountPointProperties* record) override;
    std::unique_ptr<VehicleWeaponMountPoint> CreateVehicleWeaponMountPoint(
        VehicleWeaponMountPointProperties* record) override;
    std::unique_ptr<VehicleMountZone> CreateVehicleMountZone(
        VehicleMountZoneProperties* record) override;
    std::unique_ptr<VehicleCargoMountPoint> CreateVehicleCargoMountPoint(
        VehicleCargoMountPointProperties* record) override;
    std::unique_ptr<VehicleCargoMountZone> CreateVehicleCargoMountZone(
        VehicleCargoMountZoneProperties* record) override;
    std::unique_ptr<VehicleEquipmentMountPoint> CreateVehicleEquipmentMountPoint(
        VehicleEquipmentMountPointProperties* record) override;
    std::unique_ptr<VehicleEquipmentMountZone> CreateVehicleEquipmentMountZone(
        VehicleEquipmentMountZoneProperties* record) override;
    std::unique_ptr<BuildingAvatarMountZone> CreateBuildingAvatarMountZone(
        BuildingAvatarMountZoneProperties* record) override;

    const GameObjectPool& GetPool() const { return mPool; }

    // --- property records (ClientPropertyCaches.cpp) ---------------------------------
    // Every record this manager builds is the client record of its class
    // (the shared getters and Create...Properties included); each look-up asks
    // the overrides first.  The typed getters answer the whole client record
    // when the type's class id is one they take, else null without building
    // anything.
    ClientGameObjectProperties* GetClientProperties(StringRef name);
    ClientAvatarProperties* GetClientAvatarProperties(StringRef name);
    ClientBallProperties* GetClientBallProperties(StringRef name);
    ClientBuildingProperties* GetClientBuildingProperties(StringRef name);
    ClientCaptureTerminalProperties* GetClientCaptureTerminalProperties(StringRef name);
    ClientDoorProperties* GetClientDoorProperties(StringRef name);
    ClientExplosiveProperties* GetClientExplosiveProperties(StringRef name);
    ClientFlightVehicleProperties* GetClientFlightVehicleProperties(StringRef name);
    ClientForceDomeProperties* GetClientForceDomeProperties(StringRef name);
    ClientFrameVehicleProperties* GetClientFrameVehicleProperties(StringRef name);
    ClientHEMineProperties* GetClientHEMineProperties(StringRef name);
    ClientInventoryObjectProperties* GetClientInventoryObjectProperties(StringRef name);
    ClientMainTerminalProperties* GetClientMainTerminalProperties(StringRef name);
    ClientMotionSensorProperties* GetClientMotionSensorProperties(StringRef name);
    ClientSensorShieldProperties* GetClientSensorShieldProperties(StringRef name);
    ClientProjectileProperties* GetClientProjectileProperties(StringRef name);
    ClientRadiationCloudProperties* GetClientRadiationCloudProperties(StringRef name);
    ClientShifterProperties* GetClientShifterProperties(StringRef name);
    ClientTeleportPadProperties* GetClientTeleportPadProperties(StringRef name);
    ClientTerminalProperties* GetClientTerminalProperties(StringRef name);
    ClientVehicleProperties* GetClientVehicleProperties(StringRef name);
    ClientWeaponProperties* GetClientWeaponProperties(StringRef name);
    // The type's record of a kind (the class choice's caches), whatever its class.
    ClientGameObjectProperties* GetClientRecord(ClientRecordKind kind, StringRef name);
    // The two override maps the server-set properties fill.
    ClientPropertyOverrides& GetPropertyOverrides() { return mOverrides; }
    // Deletes every kept record and both override maps (Reset keeps them).
    void ReleasePropertyRecords();

    // --- server-set properties (ClientGameObjectManagerOverrides.cpp) --------------------
    // One server change of a type's value: it goes to the type's override
    // record (made from the type's entry on the first change) and the type is
    // logged for the commit; an item that becomes available or unavailable to
    // the player's empire, or any "requirement..." key, announces
    // Game_ItemAvailabilityChanged.  False only when the type can have no
    // override record.
    [[nodiscard]] bool ApplyPropertyOverride(StringRef typeName, const char* key,
                                             const char* value);
    // Refreshes the objects of each type changed since the last commit.
    void CommitPropertyOverrides();
    // Every look-up reads the cached records again (the log stays).
    void DropPropertyOverrides() { mOverrides.DropAll(); }
    // Types changed since the last commit.
    size_t GetPendingOverrideCount() const { return mOverrideLog ? mOverrideLog->size() : 0; }
    void SetPropertyOverride(StringRef typeName, const char* key, const char* value) override {
        (void)ApplyPropertyOverride(typeName, key, value);
    }
    void ApplyPropertyOverrides() override { CommitPropertyOverrides(); }
    // Releases what the manager keeps for the game: the sphere-pack factory,
    // the active list, the property records and overrides.  Reset keeps the
    // records.
    void ReleaseAll();

    // The client class of a new shared object of the type and its record,
    // from this manager's caches (ClientClassChoice.h).
    [[nodiscard]] ClientClassChoice ChooseClientClass(const GameObject& object, StringRef typeName);

    // The objects' engine becomes the real one: traces through the factory,
    // location ids from the universe; both outlive the manager.
    // The engine, when given, also answers the time scale.
    void InstallWorldEngine(engine3d::RayTraceFactory& traces, engine3d::Universe& universe,
                            const engine3d::Engine3d* effects = nullptr);

protected:
    Properties* FindOverrideRecord(StringRef name) override;

private:
    // The type's override record, made and entered; null when its class has
    // none or the type has no entry.
    Properties* MakeOverrideRecord(StringRef typeName);
    // Whether the record's item part lets the player's empire have the item.
    bool IsAvailableToPlayer(const Properties& record) const;
    // Both halves in one pooled block.
    GameObject* CreatePooledObject(StringRef typeName, uint16_t guid, uint32_t mapData);
    // Builds the client half; null (both halves undone) on failure.
    GameObject* AttachClientObject(GameObject* object, StringRef typeName);
    template <typename Visit>
    void WalkActive(Visit visit);
    void CreateSpherePackFactory();

    ClientObjectServices mServices;
    // Mesh states the map loader gave for guids not made yet, and the one of
    // the creation under way (kept across the creations it makes inside).
    std::map<uint16_t, engine3d::E3DHandle> mExpectedMeshStates;
    engine3d::E3DHandle mCreatingMeshState;
    engine3d::E3DHandle mSpherePackFactory;
    std::unique_ptr<ClientActiveList> mActiveList;
    ClockObserverManager mClockObservers;
    std::function<bool()> mWorldConnected;
    GameObjectPool mPool;
    ClientPropertyOverrides mOverrides;
    // Types changed since the last commit; absent when none is pending.
    std::unique_ptr<std::set<StringRef>> mOverrideLog;
    std::function<int32_t()> mEmpire;
    LocalGuidFactoryInterface* mGuids;
    TimedEventManager* mTimedEvents;
    // The client classes and mount kinds, the process's registry (installed
    // before any manager is made, destroyed after).
    ClientObjectRegistry& mRegistry;
    std::function<int32_t()> mZone;
    // The ic_ console commands, made by Initialize; their session, when set
    // before it (else the process's current game session).
    ObjectCommandSession* mCommandSession = nullptr;
    std::unique_ptr<ClientGameObjectCommandParser> mCommandParser;
    // Declared last: it goes after the objects that queued traces through it.
    std::unique_ptr<WorldEngineThunk> mWorldEngine;
    // The engine whose world steps with the objects' frame (null without
    // one, or once it has gone).
    engine3d::EngineLink mEngine;
};
