// The session's vehicle port as the client vehicles answer it: hits, the
// readouts, the server's control override, the aircraft's cargo and drop
// pods.
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"

void ClientVehicle::VehicleHit(int32_t side, float damage, bool react) {
    ShowHitIndicator(side);
    // Damage no weapon dealt is the world's answer to a collision: a hard
    // one jolts the view of the player aboard.
    if (!react) {
        mImpacts.StartCameraShake(damage);
    }
}

bool ClientVehicle::GetVehicleReadout(VehicleReadout& out) {
    out.forwardSpeed = GetForwardSpeed();
    out.cruising = TestMotionBit(kCruiseMode);
    return true;
}

bool ClientVehicle::HidesUseHint() {
    return GetStateBits().Test(kWreckVisuals);
}

bool ClientVehicle::VehicleAcceptsEmpire(int32_t empire) {
    // Whoever hacked it, a hacked vehicle takes soldiers of any empire.
    (void)empire;
    return mGameObject->IsHacked();
}

void ClientVehicle::ApplyServerOverride(const ServerVehicleOverrideMsg& message) {
    const float speed = static_cast<float>(message.mSpeed) * (message.mReverse != 0 ? -1.0f : 1.0f);
    SetForcedControls(message.mLockThrottle == 1, speed, message.mLockDirection == 1,
                      message.GetDirection(), message.mNotify != 0,
                      static_cast<int32_t>(message.mInputHoldA),
                      static_cast<int32_t>(message.mInputHoldB));
}

bool ClientFlightVehicle::GetVehicleReadout(VehicleReadout& out) {
    (void)ClientVehicle::GetVehicleReadout(out);
    out.flightMaxSpeed = GetMaxSpeed();
    out.hasAfterburner = GetFlightFlags().Test(kHasAfterburners);
    out.afterburnerFraction = GetAfterburnerFraction();
    // The altimeter's scale runs up to the aircraft's flight ceiling.
    const ClientFlightVehicleProperties* record = GetFlightProperties();
    if (record != nullptr && record->maxHeight > 0.0f) {
        out.altimeterRange = record->maxHeight;
    }
    return true;
}

bool ClientFlightVehicle::HasCargoInTransit() {
    return GetCargoVehicle() != nullptr || GetReleasedCargo() != nullptr;
}

void ClientFlightVehicle::StartFreeFall(const DroppodFreefallingMessage& message) {
    const auto block = [](const float values[3]) {
        return Vector3d(values[0], values[1], values[2]);
    };
    // The blocks in the order the message carries them: the start, the
    // watch point, the direction, the launch orientation, a kept vector.
    std::array<int32_t, 3> orientation{};
    for (size_t i = 0; i < 3; ++i) {
        orientation[i] = static_cast<int32_t>(message.mOrientation1[i] & 0x3FFFu);
    }
    const Vector3d third(static_cast<float>(message.mOrientation2[0]),
                         static_cast<float>(message.mOrientation2[1]),
                         static_cast<float>(message.mOrientation2[2]));
    mDropPodFlight.LaunchDropPod(block(message.mVector), block(message.mStartPosition), block(message.mTimesMs),
                  third, orientation);
}

bool ClientFrameVehicle::GetVehicleReadout(VehicleReadout& out) {
    (void)ClientVehicle::GetVehicleReadout(out);
    out.frameAverageSpeed = GetAverageSpeed();
    out.flightCapacitorFraction = GetFlightCapacitorFraction();
    return true;
}
