#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"

class Avatar;
class ClientFrameVehicle;
class ClientVehicleWeaponMountPoint;
class ClientWeapon;
class VehicleWeaponMountPoint;

// The arm weapons of the player's seat: each turns its yaw and pitch bones
// toward what the pilot's sight line meets, about the pivot of its first
// turning bone.  The frame owns one and hands it itself at construction;
// the frame's aim step and its sight trace stay on the frame.
class FrameArms {
public:
    using E3DHandle = engine3d::E3DHandle;

    explicit FrameArms(ClientFrameVehicle& frame);
    FrameArms(const FrameArms&) = delete;
    FrameArms& operator=(const FrameArms&) = delete;

    void AimArmWeapon(const VehicleWeaponMountPoint& mount, ClientVehicleWeaponMountPoint& client,
                      const Avatar& occupant);
    // Where a mount's first turning bone is (in the weapon's mesh or the
    // frame's); the weapon's own position for a mount without one.
    Vector3d GetArmPivot(const std::vector<int32_t>& bones, const std::vector<int32_t>& meshes,
                         const ClientWeapon& arm) const;

private:
    ClientFrameVehicle& mFrame;
};
