// The client seat and its dismount timer.
#include <memory>

#include "VehicleTestSupport.h"
#include "core/TimedEvent.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {

// The record's second mount point gives the jeep at least two seats, which the last test walks
// through; the other tests build a bare seat of their own.
class ClientVehicleAvatarMountPointTest : public vehtest::VehicleFixture {
protected:
    ClientVehicleAvatarMountPointTest()
        : VehicleFixture({gametest::DrivenJeepRecord({{"mountpoint2_name", "gunner"}})}) {}

    // A game clock of our own, in milliseconds.
    TimedEventManager events{0};
    // As members of the fixture, the clock and this record outlive the seats, which are locals of
    // the test bodies.
    VehicleAvatarMountPointProperties record;
};

TEST_F(ClientVehicleAvatarMountPointTest, TheDismountTimerHoldsTheSeatForItsMilliseconds) {
    ClientVehicleAvatarMountPoint seat(&record, &events);
    EXPECT_EQ(seat.mClientSeat, &seat);
    EXPECT_EQ(ClientVehicleAvatarMountPoint::Of(&seat), &seat);
    EXPECT_TRUE(seat.IsSeatReady());
    // The time is given in seconds and the clock runs in milliseconds: 1.5 from clock 0 falls due
    // at 1500. At 1499 the seat is still held, and at exactly 1500 it is free.
    seat.StartDismountTimer(1.5f);
    EXPECT_FALSE(seat.IsSeatReady());
    EXPECT_NE(seat.GetPendingDismount(), nullptr);
    events.Update(1499);
    EXPECT_FALSE(seat.IsSeatReady());
    events.Update(1500);
    EXPECT_TRUE(seat.IsSeatReady());
    EXPECT_EQ(seat.GetPendingDismount(), nullptr);
}

TEST_F(ClientVehicleAvatarMountPointTest, AnEarlierTimerIsNotCancelledByALaterOne) {
    ClientVehicleAvatarMountPoint seat(&record, &events);
    seat.StartDismountTimer(2.0f);
    events.Update(1000);
    // The first timer is due at 2000, this one at 1000 + 2000 = 3000. The seat is freed by
    // whichever fires first, so a second call does not prolong the hold.
    seat.StartDismountTimer(2.0f);
    events.Update(1999);
    EXPECT_FALSE(seat.IsSeatReady());
    events.Update(2000);
    EXPECT_TRUE(seat.IsSeatReady()) << "the first event fires";
    events.Update(3000);
    EXPECT_TRUE(seat.IsSeatReady());
}

TEST_F(ClientVehicleAvatarMountPointTest, WithoutTimedEventsTheSeatStaysReady) {
    ClientVehicleAvatarMountPoint seat(&record, nullptr);
    seat.StartDismountTimer(1.5f);
    EXPECT_TRUE(seat.IsSeatReady());
    EXPECT_EQ(seat.GetPendingDismount(), nullptr);
}

TEST_F(ClientVehicleAvatarMountPointTest, ASeatThatGoesFirstLeavesNoEventBehind) {
    auto seat = std::make_unique<ClientVehicleAvatarMountPoint>(&record, &events);
    seat->StartDismountTimer(1.0f);
    seat.reset();
    // There is no expectation to check: the event was due at 1000, and running the clock past it
    // must not reach the destroyed seat.
    events.Update(5000);
}

TEST_F(ClientVehicleAvatarMountPointTest, TheManagersSeatsRunOnTheSessionsTimedEvents) {
    auto* jeep = dynamic_cast<Vehicle*>(Make("jeep", 50));
    ASSERT_NE(jeep, nullptr);
    ASSERT_GE(jeep->GetSeatSlotCount(), 2u);
    for (int32_t n = 0; n < 2; ++n) {
        auto* seat = ClientVehicleAvatarMountPoint::Of(jeep->GetMountPoint(n));
        ASSERT_NE(seat, nullptr) << n;
        // Of must find the same object as a dynamic_cast does.
        EXPECT_EQ(seat, dynamic_cast<ClientVehicleAvatarMountPoint*>(jeep->GetMountPoint(n)));
    }
    auto* driver = ClientVehicleAvatarMountPoint::Of(jeep->GetMountPoint(0));
    ASSERT_NE(manager->GetTimedEventManager(), nullptr);
    // The session's clock is not advanced here, so the half second cannot run out before the
    // check.
    driver->StartDismountTimer(0.5f);
    EXPECT_FALSE(driver->IsSeatReady());
}

}  // namespace
