/*
 * Holds a seat unready after a dismount by adding a timed event to the manager and setting the
 * ready flag again when it fires.
 */
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"

#include <cmath>

ClientVehicleAvatarMountPoint::ClientVehicleAvatarMountPoint(
    VehicleAvatarMountPointProperties* properties, TimedEventManager* timedEvents)
    : VehicleAvatarMountPoint(properties), mTimedEvents(timedEvents) {
    mClientSeat = this;
}

ClientVehicleAvatarMountPoint::~ClientVehicleAvatarMountPoint() {
    mClientSeat = nullptr;
}

void ClientVehicleAvatarMountPoint::StartDismountTimer(float seconds) {
    if (mTimedEvents == nullptr) {
        return;
    }
    const double ms = std::round(double(seconds) * 1000.0);
    // Clamped before the cast, because converting an out-of-range double to uint32_t is undefined:
    // 1.5 seconds gives 1500, and a negative or NaN time gives 0.
    const uint32_t delay = ms > 0.0 ? (ms < 4.0e9 ? uint32_t(ms) : 4000000000u) : 0u;
    TimedEvent* event = mTimedEvents->AddTimedEvent(kDismountEvent, delay, 0, 0, 0, this);
    // Ready is cleared only when there is an event to set it again.
    if (event != nullptr) {
        mDismountEvent = event;
        mClientFlags &= ~kSeatReady;
    }
}

bool ClientVehicleAvatarMountPoint::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    if (event != nullptr && event->type == kDismountEvent) {
        mDismountEvent = nullptr;
        mClientFlags |= kSeatReady;
    }
    return true;
}
