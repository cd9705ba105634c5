#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

// Where a shot launched from start with the velocity under the gravity first
// meets the world (terrain, static structures and objects other than the
// ignored one), traced in ten straight pieces of the step's time; false (and
// the hit point untouched) when none meets it or there is no engine.
bool TraceBallisticArc(const Vector3d& velocity, const Vector3d& start, Vector3d& hit,
                       uint16_t ignoredGuid, float gravity, float step);
