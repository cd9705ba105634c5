#pragma once
#include <cstdint>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "game_engine/transform/Matrix3.h"

namespace engine3d {

// A rigid transform with a scale and shear applied first: x maps to
// position + R(rotation) (scale x), column products.
struct ScaledTransform {
    int32_t tag = 0;  // the owner's; the operations never touch it
    Vector3d position;
    Quaternion rotation;
    Matrix3 scale;

    // out = a applied after b; out may be a or b (its tag is kept).
    static void Compose(ScaledTransform& out, const ScaledTransform& a, const ScaledTransform& b);
    // x = parent applied after x.
    static void PreMultiply(ScaledTransform& x, const ScaledTransform& parent);
};

}  // namespace engine3d
