#pragma once
#include "core/math/Vector3d.h"

// Launch velocities of speed `speed` that carry a projectile from `start` to
// `target` under `gravity` (pulling along -z): 0 when the target is straight
// above or below, gravity is not positive, or the target is out of reach;
// else 2, `flat` the lower and `high` the higher arc (equal at the greatest
// range).
int SolveLaunchVelocities(const Vector3d& start, const Vector3d& target, float speed, float gravity,
                          Vector3d& flat, Vector3d& high);
