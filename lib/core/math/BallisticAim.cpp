#include "core/math/BallisticAim.h"

#include <cmath>

namespace {

Vector3d LaunchVelocity(double speed, double heading, double tangent) {
    const double elevation = std::atan(tangent);
    const double level = std::cos(elevation);
    return {static_cast<float>(speed * std::cos(heading) * level),
            static_cast<float>(speed * std::sin(heading) * level),
            static_cast<float>(speed * std::sin(elevation))};
}

}  // namespace

int SolveBallisticAim(const Vector3d& start, const Vector3d& target, float speed, float gravity,
                      Vector3d& flatter, Vector3d& steeper) {
    const double dx = static_cast<double>(target.x) - start.x;
    const double dy = static_cast<double>(target.y) - start.y;
    const double dz = static_cast<double>(target.z) - start.z;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double g = gravity;
    // Negated tests so that a NaN anywhere falls out as "no solution".
    if (!(d > 0.0) || !(g > 0.0)) {
        return 0;
    }
    // The trajectory through the target, as a quadratic in the tangent T of
    // the launch elevation: a2 T^2 + a1 T + a0 = 0.
    const double v2 = static_cast<double>(speed) * speed;
    const double a2 = -g * d * d;
    const double a1 = 2.0 * v2 * d;
    const double a0 = -g * d * d - 2.0 * v2 * dz;
    const double discriminant = a1 * a1 - 4.0 * a2 * a0;
    if (!(discriminant >= 0.0)) {
        return 0;
    }
    const double root = std::sqrt(discriminant);
    const double heading = std::atan2(dy, dx);
    flatter = LaunchVelocity(speed, heading, (a1 - root) / (2.0 * g * d * d));
    steeper = LaunchVelocity(speed, heading, (a1 + root) / (2.0 * g * d * d));
    return 2;
}
