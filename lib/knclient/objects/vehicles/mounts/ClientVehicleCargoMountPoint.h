#pragma once
#include <cstdint>

#include "knclient/game/objects/ClientObjectHost.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"

// The client cargo mount of a carrier: the door test the carrier uses to
// hide a vehicle it holds behind a closed door, and the session's record of
// the place (occupant, state, the door's rate and its current angle).
class ClientVehicleCargoMountPoint : public VehicleCargoMountPoint {
public:
    explicit ClientVehicleCargoMountPoint(VehicleCargoMountPointProperties* properties);
    ~ClientVehicleCargoMountPoint() override;

    // True when the door's current angle equals the client record's
    // `startangle`; false without a client record.
    [[nodiscard]] bool IsDoorAtStartAngle() const;
    int32_t GetDoorAngle() const { return mSession.angle; }
    void SetDoorAngle(int32_t angle) { mSession.angle = angle; }

    // Managed by the carrying vehicle.
    float doorTimer = -1.0f;
    int32_t doorStep = 0;

    ClientMountPoint& GetSessionRecord() { return mSession; }
    const ClientMountPoint& GetSessionRecord() const { return mSession; }
    static ClientVehicleCargoMountPoint* Of(const VehicleCargoMountPoint* mount) {
        return mount != nullptr
                   ? static_cast<ClientVehicleCargoMountPoint*>(mount->mClientMountPoint)
                   : nullptr;
    }

private:
    ClientMountPoint mSession;
};
