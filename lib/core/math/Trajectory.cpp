#include "core/math/Trajectory.h"

#include <cmath>

int SolveLaunchVelocities(const Vector3d& start, const Vector3d& target, float speed, float gravity,
                          Vector3d& flat, Vector3d& high) {
    const float dx = target.x - start.x;
    const float dy = target.y - start.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float h = target.z - start.z;
    if (!(d > 0.0f) || !(gravity > 0.0f)) {
        return 0;
    }
    // Height at distance d for elevation tangent t:
    //   h = d t - g d^2 (1 + t^2) / (2 v^2), a quadratic A t^2 + B t + C = 0
    // once multiplied by 2 v^2.
    const float v2 = speed * speed;
    const float a = -gravity * d * d;
    const float b = 2.0f * v2 * d;
    const float c = a - 2.0f * v2 * h;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) {
        return 0;
    }
    const float root = std::sqrt(discriminant) / (2.0f * a);
    const float centre = -b / (2.0f * a);
    // a < 0, so centre + root is the smaller tangent.
    const float tangents[2] = {centre + root, centre - root};
    const float heading = std::atan2(dy, dx);
    Vector3d* outputs[2] = {&flat, &high};
    for (int i = 0; i < 2; ++i) {
        const float elevation = std::atan(tangents[i]);
        *outputs[i] = Vector3d(std::cos(heading) * std::cos(elevation),
                               std::sin(heading) * std::cos(elevation), std::sin(elevation)) *
                      speed;
    }
    return 2;
}
