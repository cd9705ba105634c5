#pragma once
#include <cmath>

#include "core/math/Vector3d.h"

// Centre, radius and length of the physics factory's round primitives
// (cylinders and capsules); radius and length are kept as absolute values.
struct RadiusLengthVolume {
    Vector3d centre;
    float radius = 1.0f;
    float length = 1.0f;

    void Reset() { *this = RadiusLengthVolume(); }
    void Set(const Vector3d& centreIn, float radiusIn, float lengthIn) {
        centre = centreIn;
        radius = std::fabs(radiusIn);
        length = std::fabs(lengthIn);
    }
};
