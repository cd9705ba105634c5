#pragma once
#include <cstdint>

namespace engine3d {
class Engine3d;
}
namespace physkit {
class Constraint;
class Geometry;
class Model;
}  // namespace physkit

// RPRO strengths from script values per axis: s >= 2 the largest float,
// 1 <= s < 2 1e10, s < 1 s x 100000.  Each setter ends with
// UpdateRPROEnabled.
float RPROStrength(float value);
void SetRPROLinearStrength(physkit::Constraint* constraint, float x, float y, float z);
void SetRPROAngularStrength(physkit::Constraint* constraint, float x, float y, float z);
// All six strengths below what 0.01 maps to: the constraint is disabled;
// otherwise enabled.
void UpdateRPROEnabled(physkit::Constraint* constraint);

// Reads the shape's dimensions and whether its transform is the identity;
// the results are not used (kept for the build's order of checks).
void CheckModelShape(physkit::Model* model, physkit::Geometry* aggregate, int element);

// Debug drawing of one collision shape (an aggregate's element when given)
// through the engine's timed debug primitives, and the body's centre of mass.
void DrawGeometry(engine3d::Engine3d& engine, uint32_t colour, physkit::Model* model,
                  physkit::Geometry* aggregate, int element);
