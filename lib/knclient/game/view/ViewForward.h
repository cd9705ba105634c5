#pragma once
// The direction three angles (16384 units a turn) look along, as the game's
// aims, shots and "in front of" tests take it: the first row of their rotation.
#include <array>
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"

inline Vector3d ViewForward(const std::array<int32_t, 3>& angles) {
    Matrix rotation;
    rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
    return rotation.GetRow(0);
}
