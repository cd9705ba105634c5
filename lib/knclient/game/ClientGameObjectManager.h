#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "knobjects/shared/properties/SharedPropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectPool.h"

class LocalGuidFactoryInterface;
class TimedEventManager;
class WorldEngineThunk;

namespace engine3d {
class Engine3d;
class RayTraceFactory;
class Universe;
}  // namespace engine3d

// The session's object manager: objects live in the pooled chunks, client
// guids and timed events are the hub's, and vehicles and buildings get the
// shared mount points and zones.  The client objects that observe the shared
// ones are a later layer's; until then this is the whole client manager.
class ClientGameObjectManager : public SharedPropertiesManager<GameObjectManager> {
public:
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

    // The objects' engine becomes the real one: traces through the factory,
    // location ids from the universe; both outlive the manager.
    // The engine, when given, also answers the time scale.
    void InstallWorldEngine(engine3d::RayTraceFactory& traces, engine3d::Universe& universe,
                            const engine3d::Engine3d* effects = nullptr);

private:
    GameObjectPool mPool;
    LocalGuidFactoryInterface* mGuids;
    TimedEventManager* mTimedEvents;
    std::function<int32_t()> mZone;
    // Declared last: it goes after the objects that queued traces through it.
    std::unique_ptr<WorldEngineThunk> mWorldEngine;
};
