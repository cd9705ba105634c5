#pragma once
#include <cstdint>

// The small stepping helpers the deploying parts and the aircraft and battle
// frames move their values with.
namespace valuestep {

// A float on its way to a target; the target is kept once reached.
struct SteppedFloat {
    float value = 0.0f;
    float reached = 0.0f;
};
// The value a step toward the target, never past it; answers the stepped
// value before it was held at the target.
int32_t ApproachInt(int32_t& value, int32_t step, int32_t target);
void ApproachFloat(SteppedFloat& record, float step, float target);
// The value moved by delta and held at the floor (ceiling); true when it
// was held.
bool AddWithFloorInt(int32_t& value, int32_t delta, int32_t floor);
bool AddWithFloor(float& value, float delta, float floor);
bool AddWithCeilingInt(int32_t& value, int32_t delta, int32_t ceiling);
bool AddWithCeiling(float& value, float delta, float ceiling);

}  // namespace valuestep
