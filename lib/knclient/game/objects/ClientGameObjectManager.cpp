/*
 * Builds and tears down the client side of game objects: a generic object and its client object
 * are created as a pair in one pool chunk, linked, and released together. Creation runs from
 * CreateGameObject through CreatePooledObject, which takes the chunk, to AttachClientObject, which
 * chooses the client class, constructs it and registers it for clock ticks if it needs them. The
 * manager also owns the sphere pack factory it shares with the collision system, the active list
 * and the clock observers. Initialize must succeed before the active list exists, while Reset
 * empties these structures for reuse. Mount points, armour and grids come from small factory
 * methods near the end.
 */
#include "knclient/game/objects/ClientGameObjectManager.h"

#include "knclient/game/objects/ClientGameObjectCommandParser.h"

#include <utility>

#include "core/FileLocal.h"
#include "core/LocalGuidFactory.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/properties/ClientBuildingAvatarMountZone.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/properties/ClientRecordClasses.h"
#include "knclient/world/engine/WorldEngineThunk.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

ClientGameObjectManager::ClientGameObjectManager(LocalGuidFactoryInterface* guids,
                                                 TimedEventManager* timedEvents,
                                                 int32_t chunksPerPool)
    : mPool(kPoolSizeClass, chunksPerPool),
      mGuids(guids),
      mTimedEvents(timedEvents),
      mRegistry(ClientObjectRegistry::Instance()) {
    // Every record this manager builds is the client's record of its class.
    UseClientRecordClasses(*this);
    // Ready before Initialize, so a manager whose records failed to open
    // still ticks what registers with it.
    mClockObservers.Initialize();
    // The engine is optional. Without one, the engine link stays as default-constructed and no
    // world engine is installed, and the sphere pack code checks for that null engine before using
    // it.
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        mEngine = engine3d::EngineLink(engine);
        InstallWorldEngine(engine->GetRayTraceFactory(), engine->GetUniverse(), engine);
    }
}

void ClientGameObjectManager::InstallWorldEngine(engine3d::RayTraceFactory& traces,
                                                 engine3d::Universe& universe,
                                                 const engine3d::Engine3d* effects) {
    // The base gets a raw pointer while this manager keeps the ownership. SetEngine runs before
    // the member is replaced, so on a repeated call the base already points at the new thunk when
    // the old one is destroyed.
    auto engine = std::make_unique<WorldEngineThunk>(traces, universe, effects);
    SetEngine(engine.get());
    mWorldEngine = std::move(engine);
}

namespace {
namespace FILE_LOCAL {

// The manager whose Initialize ran last, not owned here. Null until a first Initialize and again
// once that manager is destroyed.
ClientGameObjectManager* gCurrent = nullptr;

}  // namespace FILE_LOCAL
}  // namespace

ClientGameObjectManager* ClientGameObjectManager::Current() {
    return FILE_LOCAL::gCurrent;
}

ClientGameObjectManager::~ClientGameObjectManager() {
    // Every object goes back to the pool before the pool itself.
    if (IsInitialized()) {
        (void)Shutdown();
    }
    ReleaseAll();
    // Another manager may have been initialized since, and its entry must survive this destructor.
    if (FILE_LOCAL::gCurrent == this) {
        FILE_LOCAL::gCurrent = nullptr;
    }
}

bool ClientGameObjectManager::Initialize() {
    // Published before the base Initialize, so code running inside it can already find this
    // manager through Current. A failed Initialize leaves it set until the destructor.
    FILE_LOCAL::gCurrent = this;
    if (!GameObjectManager::Initialize()) {
        ReleaseAll();
        return false;
    }
    CreateSpherePackFactory();
    mActiveList = std::make_unique<ClientActiveList>();
    mActiveList->nodes = std::make_unique<ClientActiveNode[]>(ClientActiveList::kCapacity);
    // Chains the nodes into a free list in index order, the last one ending in null. With a
    // capacity of 3 this gives 0 -> 1 -> 2 -> null, and firstFree then points at node 0.
    for (int32_t i = 0; i < ClientActiveList::kCapacity; ++i) {
        ClientActiveNode& node = mActiveList->nodes[i];
        node.next = i + 1 < ClientActiveList::kCapacity ? &mActiveList->nodes[i + 1] : nullptr;
    }
    mActiveList->firstFree = &mActiveList->nodes[0];
    // The ic_ commands work on this manager for its life; the clock
    // observers were made with the manager.
    // A second Initialize gives up the first parser's names before taking them.
    mCommandParser.reset();
    mCommandParser = std::make_unique<ClientGameObjectCommandParser>(*this, mCommandSession);
    return true;
}

void ClientGameObjectManager::CreateSpherePackFactory() {
    engine3d::Engine3d* engine = mEngine.Engine();
    if (engine == nullptr) {
        // Headless sessions without an engine keep no sphere packs.
        return;
    }
    mSpherePackFactory = engine->CreateSpherePackFactory();
    // The collision system receives the same factory handle this manager holds, so whoever
    // releases the factory must also blank the handle there, as Reset and ReleaseAll do.
    CollisionSystem::Instance().SetSphereFactory(mSpherePackFactory);
}

void ClientGameObjectManager::Reset() {
    GameObjectManager::Reset();
    mExpectedMeshStates.clear();
    if (mActiveList != nullptr) {
        // Moves nodes one by one from the head of the active list to the head of the free list,
        // dropping their object and back link. Active A, B in front of free F ends as free B, A,
        // F. The node array itself is kept, so no node may be lost here, or the freeCount set
        // below would be too high.
        while (mActiveList->firstActive != nullptr) {
            ClientActiveNode* node = mActiveList->firstActive;
            mActiveList->firstActive = node->next;
            node->object = nullptr;
            node->backLink = nullptr;
            node->next = mActiveList->firstFree;
            mActiveList->firstFree = node;
        }
        mActiveList->cursor = nullptr;
        mActiveList->activeCount = 0;
        mActiveList->freeCount = ClientActiveList::kCapacity;
    }
    // Swaps the factory for a fresh one, so sphere packs start over after a reset. This is skipped
    // if no factory was made, for example when Initialize has not run.
    if (engine3d::Engine3d* engine = mEngine.Engine();
        engine != nullptr && !mSpherePackFactory.IsNull()) {
        (void)engine->ReleaseSpherePackFactory(mSpherePackFactory);
        CollisionSystem::Instance().SetSphereFactory({});
        mSpherePackFactory = {};
        CreateSpherePackFactory();
    }
    mClockObservers.Reset();
    // Comes last because client objects, which are the clock observers, live in the pool's chunks.
    // The observer list has to let go of them before their memory is cleared.
    mPool.Clear();
}

// Shared by the destructor and the failed Initialize, so it has to cope with a manager that is
// only partly set up: a null engine, a blank factory handle and a missing active list are all
// accepted.
void ClientGameObjectManager::ReleaseAll() {
    if (engine3d::Engine3d* engine = mEngine.Engine();
        engine != nullptr && !mSpherePackFactory.IsNull()) {
        (void)engine->ReleaseSpherePackFactory(mSpherePackFactory);
        CollisionSystem::Instance().SetSphereFactory({});
    }
    mSpherePackFactory = {};
    mActiveList.reset();
    ReleasePropertyRecords();
}

ClientClassChoice ClientGameObjectManager::ChooseClientClass(const GameObject& object,
                                                             StringRef typeName) {
    // The leading :: selects the free function; without it the name would resolve to this member.
    // The lambda fixes the type name, so the chooser asks for records by kind alone.
    return ::ChooseClientClass(object, [this, typeName](ClientRecordKind kind) {
        return GetClientRecord(kind, typeName);
    });
}

void ClientGameObjectManager::ExpectMapMeshState(uint16_t guid, engine3d::E3DHandle state) {
    // A second call for the same guid replaces the first state. The entry waits until
    // CreateGameObject is called for that guid or Reset clears the map.
    mExpectedMeshStates[guid] = state;
}

void ClientGameObjectManager::ExpectMapMeshStateOf(GameObjectManager& objects, uint16_t guid,
                                                   engine3d::E3DHandle state) {
    // Lets callers holding only the base manager pass a state on. If it is not a client manager,
    // the state is dropped silently.
    if (auto* client = ClientManagerOf(&objects)) {
        client->ExpectMapMeshState(guid, state);
    }
}

GameObject* ClientGameObjectManager::CreateGameObject(StringRef typeName, uint16_t guid,
                                                      uint32_t mapData) {
    // Taken whether or not the creation succeeds: a later object of the
    // guid never inherits it.
    engine3d::E3DHandle expected;
    if (auto found = mExpectedMeshStates.find(guid); found != mExpectedMeshStates.end()) {
        expected = found->second;
        mExpectedMeshStates.erase(found);
    }
    // The state travels in a member, and creations can nest. Say guid 12 has a state and its
    // creation makes guid 13, which has none: the member is blank while 13 is built, then gets
    // back what it held for 12. Without the save and restore, 13 could take the state meant for
    // 12.
    const engine3d::E3DHandle outer = std::exchange(mCreatingMeshState, expected);
    GameObject* object = CreatePooledObject(typeName, guid, mapData);
    mCreatingMeshState = outer;
    return object;
}

GameObject* ClientGameObjectManager::CreatePooledObject(StringRef typeName, uint16_t guid,
                                                        uint32_t mapData) {
    // One chunk has room for both the generic object and its client object. An exhausted pool
    // yields null before anything else has been touched.
    GameObjectPool::Chunk* chunk = mPool.Allocate();
    if (chunk == nullptr) {
        return nullptr;
    }
    // Makes the base creation build the object inside this chunk. It is cleared straight
    // afterwards, so a later creation cannot be placed over this one.
    SetNextObjectMemory(chunk->GetObjectMemory());
    GameObject* object = GameObjectManager::CreateGameObject(typeName, guid, mapData);
    SetNextObjectMemory(nullptr);
    if (object == nullptr) {
        // A failed post-creation step already gave the block back; the block
        // is freed exactly once.
        if (chunk->inUse != 0 && chunk->poolId >= 0) {
            mPool.ReleaseUnused(chunk);
        }
        return nullptr;
    }
    return AttachClientObject(object, typeName);
}

GameObject* ClientGameObjectManager::AttachClientObject(GameObject* object, StringRef typeName) {
    // The chunk is found from the object's own address, which works only for objects built in pool
    // memory.
    GameObjectPool::Chunk* chunk = GameObjectPool::ChunkOf(object);
    ClientGameObject* client = nullptr;
    const ClientClassChoice choice = ChooseClientClass(*object, typeName);
    // Each step below runs only if the earlier ones succeeded, and any failure ends in the single
    // cleanup block.
    bool ok = choice.Succeeded();
    if (ok) {
        // A class nobody registered yet is built as the base class with its
        // leaf's record.
        client = mRegistry.Construct(static_cast<int32_t>(choice.clientClass),
                                     chunk->GetClientMemory(), object, choice.record);
        ok = HasType(typeName);
    }
    if (ok) {
        // Told first of every notice from before its Initialize on.
        object->SetFirstObserver(client);
        // The exchange leaves the member blank, so the expected state is handed to one client
        // object only.
        client->SetMapMeshState(std::exchange(mCreatingMeshState, {}));
        ok = client->Initialize();
    }
    if (ok) {
        klog::Debug("ClientGameObjectManager", "CreateGameObject",
                    "Created game object of type '%s' (guid = %d), client object at address %p, "
                    "generic object at address %p",
                    object->GetClassName().c_str(), static_cast<int>(object->GetGuid()),
                    static_cast<void*>(client), static_cast<void*>(object));
        // An object already being destroyed by this point gets no sphere pack but still counts as
        // created, so the cleanup below does not destroy it a second time.
        ok = object->IsBeingDestroyed() || AttachSpherePack(client);
    }
    // The client object sits in chunk memory, so its destructor is called by hand and nothing is
    // deleted. Both links are cleared before the base destroys the object, so it cannot reach the
    // dead client. The qualified call matters: this class's own DestroyGameObject returns early
    // when it finds no client object.
    if (!ok) {
        if (client != nullptr) {
            client->~ClientGameObject();
        }
        object->SetClientObject(nullptr);
        object->SetFirstObserver(nullptr);
        GameObjectManager::DestroyGameObject(object, true);
        return nullptr;
    }
    // The client is linked and told of its creation before the generic Initialize runs, so
    // callbacks from there can reach a client that is ready.
    object->SetClientObject(client);
    client->OnCreated();
    object->Initialize();
    client->DropLocalBehavior();
    // A registered class answers for itself; a base stand-in for a class
    // not registered yet follows its leaf's rule, not the base's default.
    const bool registered = mRegistry.Find(static_cast<int32_t>(choice.clientClass)) != nullptr;
    const bool ticked =
        registered ? client->IsAlwaysTicked()
                   : choice.ticking == ClientTicking::Always ||
                         (choice.ticking == ClientTicking::OwnRule && client->IsAlwaysTicked());
    if (ticked || client->WantsPhysics()) {
        client->RegisterClockObserver();
    }
    return object;
}

void ClientGameObjectManager::DestroyGameObject(GameObject* object, bool withChildren) {
    ClientGameObject* client = ClientGameObject::Of(object);
    if (client == nullptr) {
        return;
    }
    // The sphere pack and the place in the active list are given up while the client object still
    // exists, before the base tears the pair down.
    ReleaseSpherePack(client);
    Deactivate(client);
    GameObjectManager::DestroyGameObject(object, withChildren);
    RemoveClockObserver(client);
}

// Ends the client object's life without freeing memory, which stays in the chunk until
// ReleaseObject returns it. The observer is removed first because that step reads the client's
// registration field.
void ClientGameObjectManager::ReleaseClientObject(void* clientObject) {
    auto* client = static_cast<ClientGameObject*>(clientObject);
    if (client == nullptr) {
        return;
    }
    RemoveClockObserver(client);
    client->~ClientGameObject();
}

void ClientGameObjectManager::OnObjectMoved(GameObject* object) {
    // Objects without a client object are skipped, as a move can be reported before one is linked.
    if (ClientGameObject* client = ClientGameObject::Of(object)) {
        client->OnPositionChanged();
    }
}

void ClientGameObjectManager::OnObjectTurned(GameObject* object) {
    if (ClientGameObject* client = ClientGameObject::Of(object)) {
        client->OnOrientationChanged();
    }
}

InventoryGrid* ClientGameObjectManager::CreateInventoryGrid() {
    return new InventoryGrid();
}

void ClientGameObjectManager::DestroyInventoryGrid(InventoryGrid* grid) {
    delete grid;
}

Armor* ClientGameObjectManager::CreateArmorRecord(StringRef typeName) {
    ClientObjectRegistry::ArmorConstructor construct = mRegistry.FindArmor();
    // The base record is used only when no armour constructor is registered. With a constructor
    // but no properties for the type, the result is null and there is no fallback.
    if (construct == nullptr) {
        return GameObjectManager::CreateArmorRecord(typeName);
    }
    ArmorProperties* record = GetArmorProperties(typeName);
    return record != nullptr ? construct(record) : nullptr;
}

void ClientGameObjectManager::DestroyArmorRecord(Armor* record) {
    // Records from the armour row are owned by their avatar until it gives
    // them back here.
    std::unique_ptr<Armor> owned(record);
}

void ClientGameObjectManager::ReleaseObject(GameObject* object) {
    // Returns the whole chunk, so the memory of the generic object and of its client object goes
    // back together.
    mPool.Release(GameObjectPool::ChunkOf(object));
}

GameObject* ClientGameObjectManager::CreateGameObjectAt(StringRef typeName,
                                                        const Vector3d& position, int32_t a,
                                                        int32_t b, int32_t c) {
    // Local objects are refused while the world is connected. If no callback is set, the session
    // counts as not connected.
    if (mWorldConnected && mWorldConnected()) {
        return nullptr;
    }
    // With every local guid in use the object is made under guid 0.
    const uint16_t guid = AllocateLocalGuid();
    GameObject* object = CreateGameObject(typeName, guid, 0);
    if (object == nullptr) {
        // Guid 0 stands for "none allocated", so it is never given back to the factory.
        if (guid != 0 && mGuids != nullptr) {
            mGuids->Release(guid);
        }
        return nullptr;
    }
    // The object is turned and placed before it is activated, so it does not become active at a
    // default position.
    object->SetOrientation(a, b, c);
    object->SetPosition(position);
    object->SetActive(true);
    return object;
}

uint16_t ClientGameObjectManager::AllocateLocalGuid() {
    uint16_t guid = 0;
    // A missing factory and an exhausted one look the same to the caller: both give 0.
    if (mGuids == nullptr || !mGuids->TryAllocate(guid)) {
        return 0;
    }
    return guid;
}

void ClientGameObjectManager::AddClockObserver(ClockObserver* observer, int32_t category) {
    (void)mClockObservers.Register(observer, category);
}

void ClientGameObjectManager::RemoveClockObserver(ClockObserver* observer) {
    // Not every client object is registered, so callers may pass any of them, or null, without
    // checking first.
    if (observer != nullptr && observer->registration != nullptr) {
        mClockObservers.Unregister(observer);
    }
}

std::unique_ptr<VehicleAvatarMountPoint> ClientGameObjectManager::CreateVehicleAvatarMountPoint(
    VehicleAvatarMountPointProperties* record) {
    // The mount factories here share one pattern: a maker in the registry wins, otherwise the
    // shared class is built from the same record. Only the seat maker is also given the timed
    // events.
    if (auto make = mRegistry.GetMountKinds().seat) {
        return make(record, mTimedEvents);
    }
    return std::make_unique<VehicleAvatarMountPoint>(record);
}

std::unique_ptr<VehicleWeaponMountPoint> ClientGameObjectManager::CreateVehicleWeaponMountPoint(
    VehicleWeaponMountPointProperties* record) {
    if (auto make = mRegistry.GetMountKinds().weapon) {
        return make(record);
    }
    return std::make_unique<VehicleWeaponMountPoint>(record);
}

std::unique_ptr<VehicleMountZone> ClientGameObjectManager::CreateVehicleMountZone(
    VehicleMountZoneProperties* record) {
    if (auto make = mRegistry.GetMountKinds().seatZone) {
        return make(record);
    }
    return std::make_unique<VehicleMountZone>(record);
}

std::unique_ptr<VehicleCargoMountPoint> ClientGameObjectManager::CreateVehicleCargoMountPoint(
    VehicleCargoMountPointProperties* record) {
    if (auto make = mRegistry.GetMountKinds().cargo) {
        return make(record);
    }
    return std::make_unique<VehicleCargoMountPoint>(record);
}

std::unique_ptr<VehicleCargoMountZone> ClientGameObjectManager::CreateVehicleCargoMountZone(
    VehicleCargoMountZoneProperties* record) {
    if (auto make = mRegistry.GetMountKinds().cargoZone) {
        return make(record);
    }
    return std::make_unique<VehicleCargoMountZone>(record);
}

std::unique_ptr<VehicleEquipmentMountPoint>
ClientGameObjectManager::CreateVehicleEquipmentMountPoint(
    VehicleEquipmentMountPointProperties* record) {
    if (auto make = mRegistry.GetMountKinds().equipment) {
        return make(record);
    }
    return std::make_unique<VehicleEquipmentMountPoint>(record);
}

std::unique_ptr<VehicleEquipmentMountZone> ClientGameObjectManager::CreateVehicleEquipmentMountZone(
    VehicleEquipmentMountZoneProperties* record) {
    if (auto make = mRegistry.GetMountKinds().equipmentZone) {
        return make(record);
    }
    return std::make_unique<VehicleEquipmentMountZone>(record);
}

std::unique_ptr<BuildingAvatarMountZone> ClientGameObjectManager::CreateBuildingAvatarMountZone(
    BuildingAvatarMountZoneProperties* record) {
    // Unlike the vehicle mounts, this does not consult the registry; the client class is always
    // built.
    return std::make_unique<ClientBuildingAvatarMountZone>(record);
}
