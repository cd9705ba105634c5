#pragma once
#include "core/math/Vector3d.h"

// The launch velocities with which a projectile leaving `start` at `speed`
// under `gravity` (pulling along -z) passes through `target`.  Returns 2 and
// fills `flatter` (the lower arc) and `steeper` (the lobbed arc), each of
// length `speed`; returns 0 and leaves both untouched when the target is
// straight above or below the start, gravity is not positive, the target
// is out of reach (speed 0 included) or any input is not a number.
[[nodiscard]] int SolveBallisticAim(const Vector3d& start, const Vector3d& target, float speed,
                                    float gravity, Vector3d& flatter, Vector3d& steeper);
