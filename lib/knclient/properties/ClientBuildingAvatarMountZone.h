#pragma once
#include <cstdint>

#include "game_engine/EngineHandle.h"
#include "knobjects/shared/vehicles/MountZone.h"

// The client companion of a building's avatar mount zone: it knows its
// owner's client object and the engine effect running at the zone.
class ClientBuildingAvatarMountZone : public BuildingAvatarMountZone {
public:
    explicit ClientBuildingAvatarMountZone(BuildingAvatarMountZoneProperties* properties);
    // Ends the running effect through the engine, then the shared zone.
    ~ClientBuildingAvatarMountZone() override;

    // The shared zone's owner, then the owner's client companion.
    void SetOwner(GameObject* owner) override;

    void* GetOwnerClientObject() const { return mOwnerClient; }
    engine3d::E3DHandle GetEffect() const { return mEffect; }
    void SetEffect(engine3d::E3DHandle effect) { mEffect = effect; }

    uint8_t flag = 0;

private:
    void* mOwnerClient = nullptr;
    engine3d::E3DHandle mEffect;
};
