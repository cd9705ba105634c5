#pragma once
#include <cstdint>

#include "knobjects/shared/vehicles/Vehicle.h"

class BitStream;
class VehicleAvatarMountPoint;
class VehicleProperties;

// A vehicle that flies; it adds its flight status to the vehicle's state.
class FlightVehicle : public GameObjectKind<Vehicle, ObjectClassId::FlightVehicle> {
public:
    using GameObjectKind::GameObjectKind;
    // The vehicle's part, then 8 bits of flight status.
    void WriteStateToStream(BitStream& stream, bool detailed) override;
    void ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) override;
    // An occupant carrying a ball: in a driver seat the ball's
    // carrier_can_pilot_air, in any other seat its carrier_can_enter_air.
    bool CanCarryInSeat(const GameObject* carried,
                        const VehicleAvatarMountPoint* seat) const override;

    // Stores the status; a change is announced with Vehicle_FlightStatusChanged (old, new).
    virtual void SetFlightStatus(uint8_t status);
    uint8_t GetFlightStatus() const { return mFlightStatus; }

private:
    uint8_t mFlightStatus = 0;
};
