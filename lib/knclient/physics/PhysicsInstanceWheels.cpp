// Wheels, suspension and hinges of an instance.
#include <algorithm>
#include <cmath>

#include "core/math/Matrix.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsInstanceMath.h"
#include "knclient/physics/PhysicsModelDef.h"
#include "knclient/physics/PhysicsTrace.h"
#include "knclient/physics/Physics_C.h"

using namespace physmath;

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kWheelPi = 3.1415927f;

// An integer angle in radians without reduction to one turn, then reduced
// by one turn when above half a turn.
float HalfTurnRadians(int32_t units) {
    // Units run 16384 to a turn, so 4096 gives about 1.571, while 12288 gives 4.712 and comes back
    // as -1.571. Exactly 8192 stays at half a turn, because the test is strict. Negative input is
    // converted but not wrapped.
    float radians = static_cast<float>(units) * kTwoPi / 16384.0f;
    if (radians > kWheelPi) {
        radians -= kTwoPi;
    }
    return radians;
}

// Picks one joint in a fixed order: car wheel, then prismatic, then spring. Null means the part is
// no wheel, which the radius methods use as their test.
physkit::Constraint* WheelJoint(const ModelPart* part) {
    if (part == nullptr) {
        return nullptr;
    }
    if (part->carWheelJoint != nullptr) {
        return part->carWheelJoint;
    }
    return part->prismaticWheelJoint != nullptr ? part->prismaticWheelJoint
                                                : part->springWheelJoint;
}

// The sphere geometry of a model, or null.
physkit::Geometry* SphereOf(physkit::Model* model) {
    // The kind is checked here so that callers can use the sphere-only radius calls on whatever
    // comes back.
    if (model == nullptr || model->GetGeometry() == nullptr ||
        model->GetGeometry()->Kind() != physkit::GeometryKind::kSphere) {
        return nullptr;
    }
    return model->GetGeometry();
}

// The wheel's model: the child part of the wheel joint.
physkit::Model* WheelModel(const ModelPart* part) {
    return part != nullptr && part->child != nullptr ? part->child->model : nullptr;
}

// The stored limits are absolute, but the joint takes them relative to the reference: low -0.3,
// high 0.5 and reference 0.1 are passed as -0.4 and 0.4. Each change to one of these fields has to
// be followed by this call to reach the joint. The car wheel joint must not be null.
void ApplySuspension(ModelPart* part) {
    const ModelPart::Suspension& s = part->suspension;
    part->carWheelJoint->SetSuspension(s.stiffness, s.damping, s.low - s.reference,
                                       s.high - s.reference);
}

}  // namespace

// --- Car wheels ---------------------------------------------------------------------------

void Physics_C::SetModelDesiredVelocityAndPower(ModelPart* part, float velocity, float power) {
    if (part == nullptr) {
        return;
    }
    // Prismatic and spring wheels end up here too and are traced, whereas the steering call
    // ignores them silently.
    if (part->carWheelJoint == nullptr) {
        PhysicsTrace(
            "Physics_C::SetModelDesiredVelocityAndPower(): This call is only valid for car "
            "wheel constraints.\n");
        return;
    }
    part->carWheelJoint->SetDriveMotor(velocity, power);
}

// Steers by setting a motor rate from the angle read at this moment. Nothing here updates the rate
// later, so following a target takes repeated calls.
void Physics_C::SetModelSteeringAngle(ModelPart* part, float radians) {
    if (part == nullptr) {
        return;
    }
    if (part->carWheelJoint != nullptr) {
        // Brings an angle given as 0 to a full turn into the half-turn range, so 6.0 becomes about
        // -0.283 and steers the short way round.
        if (radians > kWheelPi) {
            radians -= kTwoPi;
        }
        // The joint's reading is added, not subtracted, so the motor comes to rest when the
        // reading equals minus the requested angle. With a reading of 0.2 and a request of -0.3
        // the error is -0.1 and the rate -0.8. The clamp keeps the rate within 4 either way.
        const float error =
            std::clamp(part->carWheelJoint->GetSteeringAngle() + radians, -0.5f, 0.5f);
        part->carWheelJoint->SetSteeringMotor(error * 8.0f, 1e12f);
        return;
    }
    if (part->prismaticWheelJoint != nullptr || part->springWheelJoint != nullptr) {
        return;
    }
    PhysicsTrace(
        "Physics_C::SetModelSteeringAngle(): This call is only valid for car wheel "
        "constraints.\n");
}

namespace {
// Reads the definition, not a live part, so it works by names alone. The member pointer selects
// which of the three car wheel flags is tested. A missing factory, model or primitive gives false.
bool CarWheelDefFlag(StringRef modelName, StringRef partName,
                     uint8_t CarWheelConstraintDef::*flag) {
    PhysicsFactory_C* factory = PhysicsFactory_C::Current();
    PhysicsModelDef* definition = factory != nullptr ? factory->FindModelDef(modelName) : nullptr;
    const PhysicsPrimitiveDef* p =
        definition != nullptr ? definition->FindPrimitive(partName) : nullptr;
    if (p == nullptr) {
        return false;
    }
    if (p->carWheel) {
        return (*p->carWheel).*flag != 0;
    }
    // The other two wheel records have no such flags, so a prismatic or spring wheel answers true
    // to steering, driving and braking alike.
    return p->prismaticWheel != nullptr || p->springWheel != nullptr;
}
}  // namespace

bool Physics_C::IsSteeringWheel(StringRef modelName, StringRef partName) {
    return CarWheelDefFlag(modelName, partName, &CarWheelConstraintDef::steers);
}

bool Physics_C::IsDrivingWheel(StringRef modelName, StringRef partName) {
    return CarWheelDefFlag(modelName, partName, &CarWheelConstraintDef::drives);
}

bool Physics_C::IsBrakingWheel(StringRef modelName, StringRef partName) {
    return CarWheelDefFlag(modelName, partName, &CarWheelConstraintDef::brakes);
}

// Zero is also the answer for a part without a car wheel joint, so it can't be told apart from a
// limit that really is zero.
float Physics_C::GetSuspensionHighLimit(ModelPart* part) {
    return part != nullptr && part->carWheelJoint != nullptr ? part->suspension.high : 0.0f;
}

float Physics_C::GetSuspensionLowLimit(ModelPart* part) {
    return part != nullptr && part->carWheelJoint != nullptr ? part->suspension.low : 0.0f;
}

float Physics_C::GetSuspensionReference(ModelPart* part) {
    return part != nullptr && part->carWheelJoint != nullptr ? part->suspension.reference : 0.0f;
}

void Physics_C::SetSuspensionHighLimit(ModelPart* part, float value) {
    if (part != nullptr && part->carWheelJoint != nullptr) {
        part->suspension.high = value;
        ApplySuspension(part);
    }
}

void Physics_C::SetSuspensionLowLimit(ModelPart* part, float value) {
    if (part != nullptr && part->carWheelJoint != nullptr) {
        part->suspension.low = value;
        ApplySuspension(part);
    }
}

// Moving the reference shifts both limits sent to the joint, though the stored ones stay. With
// limits of -0.3 and 0.3, a reference of 0.1 sends -0.4 and 0.2.
void Physics_C::SetSuspensionReference(ModelPart* part, float value) {
    if (part != nullptr && part->carWheelJoint != nullptr) {
        part->suspension.reference = value;
        ApplySuspension(part);
    }
}

// Resizes the wheel's sphere and, for a car wheel, replaces the whole suspension with values
// scaled to the new radius. Limits or a reference set earlier are lost, so set those after the
// radius.
bool Physics_C::SetWheelRadius(ModelPart* part, float radius) {
    physkit::Constraint* joint = WheelJoint(part);
    if (joint == nullptr) {
        return false;
    }
    physkit::Model* wheel = WheelModel(part);
    physkit::Geometry* sphere = SphereOf(wheel);
    // The geometry comes first: if it refuses the radius, the suspension and the body are left
    // untouched.
    if (sphere == nullptr || !sphere->SetSphereRadius(radius)) {
        return false;
    }
    if (part->carWheelJoint != nullptr) {
        ModelPart::Suspension& s = part->suspension;
        s.stiffness = 50000.0f;
        s.damping = 0.4f;
        s.softness = 0.25f;
        // Travel is three quarters of the radius each way: a radius of 0.4 gives limits of -0.3
        // and 0.3 about a zero reference.
        s.low = -0.75f * radius;
        s.high = 0.75f * radius;
        s.reference = 0;
        ApplySuspension(part);
    }
    if (physkit::Body* body = wheel->GetBody()) {
        const float i = 0.4f * radius * body->GetMass();
        body->SetInertiaDiagonal({i, i, i});
    }
    return true;
}

// Returns -1 when the part has no wheel joint or its child's model isn't a sphere.
float Physics_C::GetWheelRadius(ModelPart* part) {
    if (WheelJoint(part) == nullptr) {
        return -1.0f;
    }
    physkit::Geometry* sphere = SphereOf(WheelModel(part));
    return sphere != nullptr ? sphere->Radius() : -1.0f;
}

// Acts on the part's own model rather than its child's, needs no wheel joint, and leaves
// suspension and inertia alone.
bool Physics_C::SetPartSphereRadius(ModelPart* part, float radius) {
    physkit::Geometry* sphere = SphereOf(part != nullptr ? part->model : nullptr);
    return sphere != nullptr && sphere->SetSphereRadius(radius);
}

float Physics_C::GetPartSphereRadius(ModelPart* part) {
    physkit::Geometry* sphere = SphereOf(part != nullptr ? part->model : nullptr);
    return sphere != nullptr ? sphere->Radius() : -1.0f;
}

// --- Hinges ----------------------------------------------------------------------------------

void Physics_C::EnableHingeMotor(ModelPart* part, bool on) {
    if (part == nullptr || part->hingeJoint == nullptr) {
        return;
    }
    // The kit keeps the motor's velocity and force while it is off.
    part->hingeJoint->ActivateLimitMotor(on);
}

namespace {
// Sets the speed and force before switching the motor on. A velocity of zero makes it hold the
// hinge with the given force. Callers must have checked the hinge joint.
void DriveMotor(ModelPart* part, float velocity, float force) {
    part->hingeJoint->SetLimitMotor(velocity, force);
    part->hingeJoint->ActivateLimitMotor(true);
}
// The hinge limit's current angle and its reference position: the kit's
// limit block reads the angle against the position last declared.
float LimitAngle(const ModelPart* part) {
    return part->hingeJoint->GetLimitPosition();
}
void SetLimitAngle(ModelPart* part, float radians) {
    part->hingeJoint->SetLimitPosition(radians);
}
}  // namespace

// Drives the hinge toward an integer angle in one of three ways: brake holds it where it is, snap
// declares the target reached, and otherwise the motor speed is proportional to the remaining
// error.
void Physics_C::DriveHinge(ModelPart* part, int32_t angle, float force, bool snap, int32_t,
                           bool brake) {
    // Nothing is driven while the instance's primary body is disabled. An instance whose root has
    // no model passes this test.
    if (rootPart != nullptr && rootPart->model != nullptr && !IsPrimaryBodyEnabled()) {
        return;
    }
    if (part == nullptr || part->hingeJoint == nullptr) {
        return;
    }
    // Braking needs no target, so it comes before the check on the two bodies.
    if (brake) {
        DriveMotor(part, 0, force);
        return;
    }
    if (GetPartBody(part->parent) == nullptr || GetPartBody(part->child) == nullptr) {
        return;
    }
    // The hinge's angle as a rounded integer angle, back in radians.
    const int32_t currentUnits = static_cast<int32_t>(std::lround(LimitAngle(part) * -2607.5945f));
    const float current = HalfTurnRadians(currentUnits);
    const float target = HalfTurnRadians(angle);
    float error = target + current;
    if (snap) {
        // Only the limit's reference is changed here; neither body is moved.
        SetLimitAngle(part, target);
        DriveMotor(part, 0, force);
        return;
    }
    const float hinge = LimitAngle(part);
    physkit::SingleLimit lower, upper;
    part->hingeJoint->GetLimits(lower, upper);
    // A reading more than a quarter beyond a stop is discarded. With stops at -1.0 and 1.0, a
    // reading of 1.3 resets the angle to zero, and the error computed from the old reading must
    // then be replaced by the full target.
    if (hinge < 1.25f * lower.stop || hinge > 1.25f * upper.stop) {
        SetLimitAngle(part, 0);
        error = target;
    }
    error = std::clamp(error, -25.0f, 25.0f);
    DriveMotor(part, std::clamp(error * 25.0f, -625.0f, 625.0f), force);
}

// Places the child body directly at the angle, instead of letting a motor turn it there, then
// holds it with a motor at zero speed.
void Physics_C::SetHingeAngle(ModelPart* part, int32_t angle, float force, int32_t,
                              const Vector3d& pivot, bool aboutY) {
    if (rootPart != nullptr && rootPart->model != nullptr && !IsPrimaryBodyEnabled()) {
        return;
    }
    if (part == nullptr || part->hingeJoint == nullptr) {
        return;
    }
    physkit::Body* parent = GetPartBody(part->parent);
    physkit::Body* child = GetPartBody(part->child);
    if (parent == nullptr || child == nullptr) {
        return;
    }
    const Vector3d arm = part->child->restPosition - part->centerOfMassOffset;
    // The turn is about x, or about y when asked, and negated, matching the sign used when the
    // hinge angle is read in DriveHinge.
    const int32_t turn[3] = {aboutY ? 0 : -angle, aboutY ? -angle : 0, 0};
    Quaternion q;
    EulerToQuaternion(turn, q);
    Quaternion rotation = FromKit(parent->GetQuaternion());
    // The hinge turn is applied on top of the parent's current orientation, so the child follows a
    // tilted parent.
    rotation.Multiply(q);
    int32_t angles[3];
    QuaternionToEuler(rotation, angles);
    Matrix m;
    m.SetRotationAngles(angles[0], angles[1], angles[2]);
    // The arm is rotated and then added to the pivot, so the pivot must be in the same space as
    // body positions.
    child->SetPosition(ToKit(m.RotateVector(arm) + pivot));
    child->SetQuaternion(ToKit(rotation));
    // The limit has to be told the new angle, since the body was moved without the joint's motor.
    SetLimitAngle(part, HalfTurnRadians(angle));
    DriveMotor(part, 0, force);
}
