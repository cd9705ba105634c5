/*
 * Adds a flight status byte to the vehicle's streamed state and announces its changes, whether
 * they are set locally or read from a stream.
 */
#include "knobjects/shared/vehicles/FlightVehicle.h"

#include "core/BitStream.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleMessages.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

void FlightVehicle::WriteStateToStream(BitStream& stream, bool detailed) {
    Vehicle::WriteStateToStream(stream, detailed);
    stream.WriteUInt32(mFlightStatus, 8);
}

void FlightVehicle::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    Vehicle::ReadStateFromStream(stream, detailed, hasParent);
    // Must mirror the writer's order and 8-bit width, or later reads go out of step. Going through
    // the setter announces a received change.
    SetFlightStatus(static_cast<uint8_t>(stream.ReadUInt32(8)));
}

void FlightVehicle::SetFlightStatus(uint8_t status) {
    if (status == mFlightStatus) {
        return;
    }
    // Kept for the message, since the new status is stored before delivery and receivers may query
    // it.
    const uint8_t previous = mFlightStatus;
    mFlightStatus = status;
    VehicleFlightStatusChangedMessage message(this, previous, status);
    Deliver(message);
}

bool FlightVehicle::CanCarryInSeat(const GameObject* carried,
                                   const VehicleAvatarMountPoint* seat) const {
    return CarriedBallFitsSeat(carried, seat, BallProperties::kCarrierCanPilotAir,
                               BallProperties::kCarrierCanEnterAir);
}
