#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/properties/Properties.h"

// The record of one avatar mount zone of a vehicle, made and numbered by the
// vehicle record from its "mountzone<N>_<sub-key>" keys: the place beside the
// vehicle from which a soldier enters one of the zone's seats.
class VehicleMountZoneProperties : public Properties {
public:
    // Seat numbers above this name no seat a vehicle record can hold.
    static constexpr int32_t kMaxSeatNumber = kMaxIndexedEntries;

    VehicleMountZoneProperties();
    ~VehicleMountZoneProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    StringRef name;
    int32_t number = 0;
    float location[3] = {0.0f, 0.0f, 0.0f};
    float usableRadius = 2.25f;
    std::vector<int32_t> mountPointIndexes;
    bool mirrorYPosForDismount = false;

private:
    // "range a b" appends a .. b-1; a plain list replaces the numbers.
    void ParseMountPointIndexes(const char* text);
};
