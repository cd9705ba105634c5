// The session's cargo, flight state and drop-pod rows as the client
// aircraft answers them.  An object without a client aircraft keeps the
// seam's default.
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/vehicles/ClientFlightVehicle.h"

namespace {
namespace FILE_LOCAL {
// Finds the client aircraft of a shared object. Null is an expected answer here, so every row
// below tests for it and then does nothing or returns its default.
ClientFlightVehicle* AircraftOf(GameObject& object) {
    return As<ClientFlightVehicle>(ClientObjectLink::ClientOf(object));
}

Vector3d Block(const float values[3]) {
    return Vector3d(values[0], values[1], values[2]);
}
}  // namespace FILE_LOCAL
}  // namespace

// Incoming and outgoing cargo are kept apart on the aircraft, so setting one leaves the other;
// HasCargoInTransit is true while either is set.
void ClientFamilyLink::SetIncomingCargo(GameObject& carrier, GameObject* vehicle) {
    if (ClientFlightVehicle* aircraft = FILE_LOCAL::AircraftOf(carrier)) {
        aircraft->SetCargoVehicle(vehicle);
    }
}

void ClientFamilyLink::SetOutgoingCargo(GameObject& carrier, GameObject* vehicle) {
    if (ClientFlightVehicle* aircraft = FILE_LOCAL::AircraftOf(carrier)) {
        aircraft->SetReleasedCargo(vehicle);
    }
}

void ClientFamilyLink::RefreshCargo(GameObject& carrier) {
    if (ClientFlightVehicle* aircraft = FILE_LOCAL::AircraftOf(carrier)) {
        aircraft->ResetCargo();
    }
}

ClientMountPoint* ClientFamilyLink::GetCarrierMountPoint(GameObject& carrier, int32_t number) {
    ClientFlightVehicle* aircraft = FILE_LOCAL::AircraftOf(carrier);
    return aircraft != nullptr ? aircraft->GetCargoMountRecord(number) : nullptr;
}

ClientMountPoint* ClientFamilyLink::FindCarrierMountPointOf(GameObject& carrier,
                                                            const GameObject& occupant) {
    ClientFlightVehicle* aircraft = FILE_LOCAL::AircraftOf(carrier);
    return aircraft != nullptr ? aircraft->FindCargoMountRecordOf(occupant) : nullptr;
}

bool ClientFamilyLink::HasCargoInTransit(GameObject& carrier) {
    const ClientFlightVehicle* aircraft = FILE_LOCAL::AircraftOf(carrier);
    return aircraft != nullptr &&
           (aircraft->GetCargoVehicle() != nullptr || aircraft->GetReleasedCargo() != nullptr);
}

// Without a client aircraft the answer is 0, so a caller cannot tell that case from a state code
// of 0.
int32_t ClientFamilyLink::GetFlightState(GameObject& aircraft) {
    const ClientFlightVehicle* client = FILE_LOCAL::AircraftOf(aircraft);
    return client != nullptr ? client->GetFlightStateCode() : 0;
}

// Unpacks the message into the aircraft's launch arguments; a pod without a client aircraft
// ignores it.
void ClientFamilyLink::StartFreeFall(GameObject& pod, const DroppodFreefallingMessage& message) {
    using namespace FILE_LOCAL;
    ClientFlightVehicle* aircraft = AircraftOf(pod);
    if (aircraft == nullptr) {
        return;
    }
    // The blocks in the order the message carries them: the start, the
    // watch point, the direction, the launch orientation, a kept vector.
    std::array<int32_t, 3> orientation{};
    Vector3d third;
    for (size_t i = 0; i < 3; ++i) {
        // Keeps the low 14 bits of each angle, so the result is 0 to 16383: 0x4005 becomes 5.
        orientation[i] = static_cast<int32_t>(message.mOrientation1[i] & 0x3FFFu);
    }
    // These numbers are only converted to float, with no scaling: 7 becomes 7.0.
    third = Vector3d(static_cast<float>(message.mOrientation2[0]),
                     static_cast<float>(message.mOrientation2[1]),
                     static_cast<float>(message.mOrientation2[2]));
    // The three blocks and the kept vector are all Vector3d, so the compiler would not notice two
    // of them swapped; keep this order.
    aircraft->LaunchDropPod(Block(message.mVector), Block(message.mStartPosition),
                            Block(message.mTimesMs), third, orientation);
}
