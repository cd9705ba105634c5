// The collision-episode record and the vehicle's ground-impact record.
#include <gtest/gtest.h>

#include "ClientVehicleTestSupport.h"
#include "knclient/objects/vehicles/effects/VehicleContactAccumulator.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace vehicletest {
namespace {

// Compares exactly, without a tolerance; the tests pass small whole numbers, which floats hold
// without rounding.
void ExpectVector(const Vector3d& v, float x, float y, float z) {
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

// A record with its partner's fields and a gathered episode.
VehicleContactAccumulator Gathered(ClientGameObject* other) {
    // The fields are given recognisable values, so that a cleared one can be told from a kept one.
    // The impulse and the age have to follow Begin, which would wipe them.
    VehicleContactAccumulator record;
    record.mOther = other;
    record.mOtherStartPosition = Vector3d(7, 8, 9);
    record.mOtherStartVelocity = Vector3d(-1, -2, -3);
    record.mTouched = true;
    record.Begin(Vector3d(1, 2, 3), Vector3d(4, 5, 6));
    record.AddImpulse(Vector3d(3, 0, -1));
    record.mAge = 0.3f;
    return record;
}

TEST(VehicleContactAccumulatorTest, OppositeImpulsesCancelAndEveryOneCounts) {
    VehicleContactAccumulator record;
    // Starts at -1, so the 0 expected below must have been written by GetCount.
    int32_t count = -1;
    record.GetCount(count);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(record.mStarted);

    // An idle record adds and counts, and stays idle.
    record.AddImpulse(Vector3d(3, 0, -1));
    record.AddImpulse(Vector3d(-3, 0, -1));
    // The x parts 3 and -3 cancel while the z parts add up to -2, and the count still rises to 2:
    // it follows the calls, not the size of the sum.
    ExpectVector(record.mImpulseSum, 0, 0, -2);
    record.GetCount(count);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(record.mStarted);

    // The sum is of 32-bit floats: one more is lost on 2^24, the count rises.
    record.mImpulseSum = Vector3d(16777216.0f, 0, 0);
    record.AddImpulse(Vector3d(1, 0, 0));
    // Above 2^24 a 32-bit float holds only even whole numbers, so 16777217 is rounded back to
    // 16777216.
    EXPECT_EQ(record.mImpulseSum.x, 16777216.0f);
    record.GetCount(count);
    EXPECT_EQ(count, 3);
}

TEST(VehicleContactAccumulatorTest, BeginAndResetClearTheEpisodeAndKeepThePartner) {
    // A bare address with no object behind it. It is only compared, so the record must not look
    // into its partner in Begin or Reset.
    ClientGameObject* partner = reinterpret_cast<ClientGameObject*>(0x1000);
    VehicleContactAccumulator begun = Gathered(partner);
    // The velocity comes first and the position second; values on different axes would show the
    // two being swapped.
    begun.Begin(Vector3d(10, 0, 0), Vector3d(0, 20, 0));
    ExpectVector(begun.mStartVelocity, 10, 0, 0);
    ExpectVector(begun.mStartPosition, 0, 20, 0);
    EXPECT_TRUE(begun.mStarted);

    VehicleContactAccumulator reset = Gathered(partner);
    reset.Reset();
    ExpectVector(reset.mStartVelocity, 0, 0, 0);
    ExpectVector(reset.mStartPosition, 0, 0, 0);
    EXPECT_FALSE(reset.mStarted);

    // These expectations hold for both calls: the sum, count and age are cleared, while the
    // partner's fields and the touched mark stay.
    for (const VehicleContactAccumulator* record : {&begun, &reset}) {
        ExpectVector(record->mImpulseSum, 0, 0, 0);
        EXPECT_EQ(record->mCount, 0);
        EXPECT_EQ(record->mAge, 0.0f);
        EXPECT_EQ(record->mOther, partner);
        ExpectVector(record->mOtherStartPosition, 7, 8, 9);
        ExpectVector(record->mOtherStartVelocity, -1, -2, -3);
        EXPECT_TRUE(record->mTouched);
    }
}

class VehicleGroundImpactTest : public ClientVehicleFixture {};

TEST_F(VehicleGroundImpactTest, ADriverTakingTheDriversSeatResetsTheGroundRecord) {
    int drivers = 0;
    // A new vehicle and soldier are made for every seat, so no record carries over from the seat
    // before.
    for (uint32_t slot = 0; slot < 3; ++slot) {
        ClientVehicle* buggy = MakeVehicle("buggy", static_cast<uint16_t>(70 + slot));
        Avatar* soldier = MakeSoldier(static_cast<uint16_t>(80 + slot));
        ASSERT_TRUE(buggy && soldier);
        VehicleContactAccumulator& ground = buggy->GetImpacts().GetGroundImpactRecord();
        EXPECT_FALSE(ground.mStarted);
        EXPECT_EQ(ground.mOther, nullptr);
        // An episode is started before the soldier enters, since a reset of an idle record could
        // not be seen.
        ground.Begin(Vector3d(0, 0, -9), Vector3d(1, 1, 1));
        ground.AddImpulse(Vector3d(0, 0, 5));
        auto* shared = static_cast<Vehicle*>(buggy->GetGameObject());
        shared->AddChild(soldier, slot);
        ASSERT_EQ(soldier->GetParent(), shared) << slot;
        // The vehicle is asked which seat is the driver's, so the test does not depend on its slot
        // number.
        const bool driver = shared->IsChildInDriverSeat(soldier);
        drivers += driver ? 1 : 0;
        EXPECT_EQ(ground.mStarted, !driver) << slot;
        EXPECT_EQ(ground.mCount, driver ? 0 : 1) << slot;
    }
    // Makes sure the loop met both cases: one driver, whose entry clears the record, and two
    // passengers, who leave it alone.
    EXPECT_EQ(drivers, 1);
}

}  // namespace
}  // namespace vehicletest
