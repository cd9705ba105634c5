#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "knclient/game/ClientClassChoice.h"
#include "knclient/game/ClientPropertyCaches.h"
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
class ClientGameObjectProperties;
class ClientHEMineProperties;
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
    // Releases what the manager keeps for the game: the property records and
    // overrides.  Reset keeps them.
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
    GameObjectPool mPool;
    ClientPropertyOverrides mOverrides;
    LocalGuidFactoryInterface* mGuids;
    TimedEventManager* mTimedEvents;
    std::function<int32_t()> mZone;
    // Declared last: it goes after the objects that queued traces through it.
    std::unique_ptr<WorldEngineThunk> mWorldEngine;
};
