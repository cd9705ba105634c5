/*
 * Builds and frees the session's game objects inside pool chunks, and supplies the mount points,
 * zones and world engine those objects use. A creation by position takes a local guid, then goes
 * through the same pooled path as a creation with a given guid. That path hands one chunk to the
 * base manager, which constructs the object in it, and releasing the object later gives the chunk
 * back. The pool must therefore outlive the objects, which is why the destructor shuts down first.
 */
#include "knclient/game/ClientGameObjectManager.h"

#include "core/LocalGuidFactory.h"
#include "game_engine/Engine3d.h"
#include "knclient/properties/ClientBuildingAvatarMountZone.h"
#include "knclient/properties/ClientRecordClasses.h"
#include "knclient/world/engine/WorldEngineThunk.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

ClientGameObjectManager::ClientGameObjectManager(LocalGuidFactoryInterface* guids,
                                                 TimedEventManager* timedEvents,
                                                 int32_t chunksPerPool)
    : mPool(kPoolSizeClass, chunksPerPool), mGuids(guids), mTimedEvents(timedEvents) {
    // Every record this manager builds is the client's record of its class.
    UseClientRecordClasses(*this);
    // Without a running engine no thunk is installed here; InstallWorldEngine can still be called
    // later.
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        InstallWorldEngine(engine->GetRayTraceFactory(), engine->GetUniverse(), engine);
    }
}

void ClientGameObjectManager::InstallWorldEngine(engine3d::RayTraceFactory& traces,
                                                 engine3d::Universe& universe,
                                                 const engine3d::Engine3d* effects) {
    auto engine = std::make_unique<WorldEngineThunk>(traces, universe, effects);
    // The base gets the new thunk's address before the member takes ownership. Moving the pointer
    // keeps that address valid, and on a repeated call the previous thunk is destroyed only after
    // the base has been switched away from it.
    SetEngine(engine.get());
    mWorldEngine = std::move(engine);
}

// Shutdown has to run in this body: once it ends, the members are destroyed and virtual calls no
// longer reach this class's ReleaseObject.
ClientGameObjectManager::~ClientGameObjectManager() {
    // Every object goes back to the pool before the pool itself.
    if (IsInitialized()) {
        (void)Shutdown();
    }
}

void ClientGameObjectManager::ReleaseAll() {
    ReleasePropertyRecords();
}

ClientClassChoice ClientGameObjectManager::ChooseClientClass(const GameObject& object,
                                                             StringRef typeName) {
    // The leading :: selects the free function, since the member of the same name would hide it.
    return ::ChooseClientClass(object, [this, typeName](ClientRecordKind kind) {
        return GetClientRecord(kind, typeName);
    });
}

GameObject* ClientGameObjectManager::CreateGameObject(StringRef typeName, uint16_t guid,
                                                      uint32_t mapData) {
    GameObjectPool::Chunk* chunk = mPool.Allocate();
    // With no chunk to be had, creation fails before the base manager is involved.
    if (chunk == nullptr) {
        return nullptr;
    }
    SetNextObjectMemory(chunk->GetObjectMemory());
    GameObject* object = GameObjectManager::CreateGameObject(typeName, guid, mapData);
    // Cleared on success and failure alike, so a later creation cannot build into this chunk.
    SetNextObjectMemory(nullptr);
    // A failed creation returns the chunk only while it is still marked in use, so one already
    // given back is not released twice.
    if (object == nullptr && chunk->inUse != 0 && chunk->poolId >= 0) {
        // Nothing was built in it.
        mPool.ReleaseUnused(chunk);
    }
    return object;
}

void ClientGameObjectManager::ReleaseObject(GameObject* object) {
    // The chunk is found from the object's own address, so the object must have been built in a
    // pool chunk.
    mPool.Release(GameObjectPool::ChunkOf(object));
}

GameObject* ClientGameObjectManager::CreateGameObjectAt(StringRef typeName,
                                                        const Vector3d& position, int32_t a,
                                                        int32_t b, int32_t c) {
    uint16_t guid = 0;
    if (mGuids == nullptr || !mGuids->TryAllocate(guid)) {
        return nullptr;
    }
    GameObject* object = CreateGameObject(typeName, guid, 0);
    if (object == nullptr) {
        // The guid was reserved before the object existed, so a failed creation must hand it back.
        // On success it stays taken by the new object.
        mGuids->Release(guid);
        return nullptr;
    }
    object->SetOrientation(a, b, c);
    object->SetPosition(position);
    return object;
}

std::unique_ptr<VehicleAvatarMountPoint> ClientGameObjectManager::CreateVehicleAvatarMountPoint(
    VehicleAvatarMountPointProperties* record) {
    return std::make_unique<VehicleAvatarMountPoint>(record);
}

std::unique_ptr<VehicleWeaponMountPoint> ClientGameObjectManager::CreateVehicleWeaponMountPoint(
    VehicleWeaponMountPointProperties* record) {
    return std::make_unique<VehicleWeaponMountPoint>(record);
}

std::unique_ptr<VehicleMountZone> ClientGameObjectManager::CreateVehicleMountZone(
    VehicleMountZoneProperties* record) {
    return std::make_unique<VehicleMountZone>(record);
}

std::unique_ptr<VehicleCargoMountPoint> ClientGameObjectManager::CreateVehicleCargoMountPoint(
    VehicleCargoMountPointProperties* record) {
    return std::make_unique<VehicleCargoMountPoint>(record);
}

std::unique_ptr<VehicleCargoMountZone> ClientGameObjectManager::CreateVehicleCargoMountZone(
    VehicleCargoMountZoneProperties* record) {
    return std::make_unique<VehicleCargoMountZone>(record);
}

std::unique_ptr<VehicleEquipmentMountPoint>
ClientGameObjectManager::CreateVehicleEquipmentMountPoint(
    VehicleEquipmentMountPointProperties* record) {
    return std::make_unique<VehicleEquipmentMountPoint>(record);
}

std::unique_ptr<VehicleEquipmentMountZone> ClientGameObjectManager::CreateVehicleEquipmentMountZone(
    VehicleEquipmentMountZoneProperties* record) {
    return std::make_unique<VehicleEquipmentMountZone>(record);
}

std::unique_ptr<BuildingAvatarMountZone> ClientGameObjectManager::CreateBuildingAvatarMountZone(
    BuildingAvatarMountZoneProperties* record) {
    // Unlike the other factories here, this one builds a client subclass and returns it through
    // the shared base type.
    return std::make_unique<ClientBuildingAvatarMountZone>(record);
}
