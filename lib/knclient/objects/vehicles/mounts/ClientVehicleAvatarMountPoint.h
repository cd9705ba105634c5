#pragma once
#include <cstdint>

#include "core/TimedEvent.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"

// The client seat: the seat-ready flag that a dismount animation clears
// until its timer on the session's timed-event manager runs out, and the
// session's record of the place.
class ClientVehicleAvatarMountPoint : public VehicleAvatarMountPoint,
                                      public TimedEventCallbackInterface {
public:
    static constexpr uint32_t kSeatReady = 0x1;
    // A hover vehicle's mount or dismount animation plays at the seat.
    static constexpr uint32_t kMountAnimating = 0x2;
    static constexpr uint32_t kDismountAnimating = 0x4;
    static constexpr int kDismountEvent = 1;

    // Without a timed-event manager the seat never waits for a dismount.
    ClientVehicleAvatarMountPoint(VehicleAvatarMountPointProperties* properties,
                                  TimedEventManager* timedEvents);
    // The timed-event base detaches a pending dismount event.
    ~ClientVehicleAvatarMountPoint() override;

    // Clears seat-ready until round(seconds x 1000) ms have passed.  An
    // earlier pending event is not cancelled: it still fires first.
    void StartDismountTimer(float seconds);
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    // The seat's name (the timed-event base's name stays its default).
    using VehicleAvatarMountPoint::GetName;

    [[nodiscard]] bool IsSeatReady() const { return (mClientFlags & kSeatReady) != 0; }
    [[nodiscard]] bool TestSeatFlag(uint32_t flag) const { return (mClientFlags & flag) != 0; }
    void SetSeatFlag(uint32_t flag, bool on) {
        mClientFlags = on ? (mClientFlags | flag) : (mClientFlags & ~flag);
    }
    TimedEvent* GetPendingDismount() const { return mDismountEvent; }
    ClientMountPoint& GetSessionRecord() { return mSession; }
    // The seat's mount and dismount animation variants: 0 none, 1 for the
    // letter "a", 2 for "b" and so on.
    int32_t GetMountVariant() const { return mMountVariant; }
    int32_t GetDismountVariant() const { return mDismountVariant; }
    void SetMountVariant(int32_t variant) { mMountVariant = variant; }
    void SetDismountVariant(int32_t variant) { mDismountVariant = variant; }

    // The seat's view bones in the vehicle's mesh 0 (-1 none) and whether
    // the alternate view is in use.
    int32_t viewBone = -1;
    int32_t alternateViewBone = -1;
    bool alternateView = false;

    static ClientVehicleAvatarMountPoint* Of(const VehicleAvatarMountPoint* seat) {
        return seat != nullptr ? static_cast<ClientVehicleAvatarMountPoint*>(seat->mClientSeat)
                               : nullptr;
    }

private:
    uint32_t mClientFlags = kSeatReady;
    int32_t mMountVariant = 0;
    int32_t mDismountVariant = 0;
    TimedEvent* mDismountEvent = nullptr;
    TimedEventManager* mTimedEvents;
    ClientMountPoint mSession;
};
