// Vehicles for HUD tests: an active vehicle of a test type, and a soldier
// seated in it by the name of the seat.
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "support/ObjectTestFixture.h"

namespace hudtest {

// An active vehicle of the type; null (a failure noted) when the type
// makes no vehicle.
inline Vehicle* MakeActiveVehicle(objtest::MountingObjectManager& objects, const char* type,
                                  uint16_t guid) {
    auto* vehicle = dynamic_cast<Vehicle*>(objects.Create(type, guid));
    EXPECT_NE(vehicle, nullptr) << type;
    if (vehicle != nullptr) {
        vehicle->SetActive(true);
    }
    return vehicle;
}

// Seats the avatar in the seat whose name begins with the text.
inline void SeatAvatar(Vehicle* vehicle, Avatar* avatar, const char* seat) {
    VehicleAvatarMountPoint* point = vehicle->FindMountPointByName(seat);
    ASSERT_NE(point, nullptr) << seat;
    vehicle->AddChild(avatar, static_cast<uint32_t>(point->mSlotIndex));
    ASSERT_EQ(avatar->GetParent(), vehicle);
}

}  // namespace hudtest
