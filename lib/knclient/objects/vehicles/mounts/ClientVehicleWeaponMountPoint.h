#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "knclient/game/objects/ClientObjectHost.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

// The client weapon mount: the vehicle mesh's bones that the mounted weapon
// attaches to and turns (resolved by the vehicle from the mount's client
// record), a turning state per pitch and yaw bone, and the session's record.
class ClientVehicleWeaponMountPoint : public VehicleWeaponMountPoint {
public:
    explicit ClientVehicleWeaponMountPoint(VehicleWeaponMountPointProperties* properties);
    ~ClientVehicleWeaponMountPoint() override;

    // Empties the five lists; the vehicle calls it before resolving again.
    void ClearBoneLists();

    std::vector<int32_t> attachBones;
    std::vector<int32_t> pitchBones;
    std::vector<int32_t> yawBones;
    std::vector<int32_t> pitchStates;
    std::vector<int32_t> yawStates;
    int32_t count = 0;
    int32_t elevateBone = -1;
    // While set, the four values (up, down, left, right) replace the seat's
    // arcs of fire.
    struct ArcOverride {
        bool on = false;
        int32_t up = 0, down = 0, left = 0, right = 0;
    };
    ArcOverride arcOverride;
    // Zeroed at construction; the vehicle's aiming keeps it.
    int32_t aimState[4] = {0, 0, 0, 0};
    // Where the occupant wants the turret (elevation second, heading
    // third); the vehicle steps the mount's angles toward them each frame.
    std::array<int32_t, 3> targetAngles{0, 0, 0};
    // A raising mount's height and the height it moves to.
    float elevationHeight = 0.0f;
    float elevationTarget = 0.0f;

    ClientMountPoint& GetSessionRecord() { return mSession; }
    static ClientVehicleWeaponMountPoint* Of(const VehicleWeaponMountPoint* mount) {
        return mount != nullptr
                   ? static_cast<ClientVehicleWeaponMountPoint*>(mount->mClientMountPoint)
                   : nullptr;
    }

private:
    ClientMountPoint mSession;
};
