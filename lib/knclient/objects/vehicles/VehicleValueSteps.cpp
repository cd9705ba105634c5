// The small stepping helpers the deploying parts and the aircraft and
// battle frames move their values with.
#include "knclient/objects/vehicles/VehicleValueSteps.h"

#include <algorithm>

namespace valuestep {

// The step must not be negative. From 95 by 10 toward 100 the value becomes 100 and the answer is
// 105. A value already at its target stays, but the answer is then the target less the step.
int32_t ApproachInt(int32_t& value, int32_t step, int32_t target) {
    const int32_t stepped = value < target ? value + step : value - step;
    value = value < target ? std::min(stepped, target) : std::max(stepped, target);
    return stepped;
}

void ApproachFloat(SteppedFloat& record, float step, float target) {
    record.value = record.value < target ? std::min(record.value + step, target)
                                         : std::max(record.value - step, target);
    // The exact comparison works because min and max hand back the target itself once it is met or
    // passed. Until then the record keeps the target reached before.
    if (record.value == target) {
        record.reached = target;
    }
}

// Landing exactly on the floor is not being held: 5 less 5 over a floor of 0 answers false, 5 less
// 6 answers true.
bool AddWithFloorInt(int32_t& value, int32_t delta, int32_t floor) {
    value += delta;
    if (value < floor) {
        value = floor;
        return true;
    }
    return false;
}

bool AddWithFloor(float& value, float delta, float floor) {
    value += delta;
    if (value < floor) {
        value = floor;
        return true;
    }
    return false;
}

bool AddWithCeilingInt(int32_t& value, int32_t delta, int32_t ceiling) {
    value += delta;
    if (value > ceiling) {
        value = ceiling;
        return true;
    }
    return false;
}

bool AddWithCeiling(float& value, float delta, float ceiling) {
    value += delta;
    if (value > ceiling) {
        value = ceiling;
        return true;
    }
    return false;
}

}  // namespace valuestep
