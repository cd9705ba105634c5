#pragma once
#include <cstdint>

#include "core/text/StringRef.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPointProperties.h"

class Vehicle;

// A cargo mount point of a vehicle: where another vehicle is carried.
class VehicleCargoMountPoint {
public:
    // Mount states kept in mMountState.
    static constexpr int32_t kMounted = 3;

    explicit VehicleCargoMountPoint(VehicleCargoMountPointProperties* properties)
        : mProperties(properties) {}
    virtual ~VehicleCargoMountPoint();
    VehicleCargoMountPoint(const VehicleCargoMountPoint&) = delete;
    VehicleCargoMountPoint& operator=(const VehicleCargoMountPoint&) = delete;

    VehicleCargoMountPointProperties* GetProperties() const { return mProperties; }
    StringRef GetName() const { return mProperties != nullptr ? mProperties->name : StringRef(); }
    int32_t GetIndex() const { return mProperties != nullptr ? mProperties->number : 0; }
    bool IsFree() const { return mCargo == nullptr; }

    VehicleCargoMountPointProperties* mProperties;
    Vehicle* mCargo = nullptr;
    int32_t mSlotIndex = 0;
    // The cargo rules' mount state (kMounted while the cargo sits in place).
    int32_t mMountState = 0;
    // The carried vehicle's quarter-turn against the carrier: 4096, -4096 or
    // anything else for none.
    int32_t mQuarterTurn = 0;
    // The client companion; the client mount point points it at itself.
    void* mClientMountPoint = nullptr;
};
