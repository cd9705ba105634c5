// Motion of an instance: the root joint, teleports, velocities, forces and
// the material pair's friction and restitution.
#include <cmath>

#include "core/math/Matrix.h"
#include "core/math/Rotation.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsInstanceMath.h"
#include "knclient/physics/PhysicsPartTools.h"
#include "knclient/physics/PhysicsTrace.h"
#include "knclient/physics/Physics_C.h"

using namespace physmath;

namespace {

// Steers an instance from outside the solver: it sets the targets and strengths of the root joint,
// teleports bodies, drives the joints of single parts, and reads or changes velocities, forces and
// contact parameters. Position targets for the root joint are shifted by the body's centre-of-mass
// offset, so anchor and body agree. Teleports and constraint targets work only on an active
// instance, and an instance without a root joint is warped where a target would otherwise be set.
// Force and velocity calls go through the part's body and are dropped when it has none.
constexpr float kGravity = 9.81f;

// The centre-of-mass offset counts only when a component reaches 0.01.
bool OffsetCounts(const physkit::Vec3& o) {
    // The test decides for the whole vector: (0.009, 0, 0.02) is applied in full, its small x
    // included, while (0.009, 0.009, 0.009) is ignored altogether.
    return std::fabs(o.x) >= 0.01f || std::fabs(o.y) >= 0.01f || std::fabs(o.z) >= 0.01f;
}

void NoConstraint(const char* operation) {
    PhysicsTrace("Physics_C::%s(): Object does not have a constraint.\n", operation);
}

}  // namespace

// The result is the body's world position plus its offset turned into world axes. The caller must
// pass a body, since it is used without a check.
Vector3d Physics_C::CorrectedAnchor(physkit::Body* body) const {
    physkit::Transform t;
    body->GetTransform(t);
    Vector3d anchor = FromKit(t.Position());
    const physkit::Vec3 offset = body->GetCenterOfMassOffset();
    if (OffsetCounts(offset)) {
        anchor += Rotate(t, FromKit(offset));
    }
    return anchor;
}

// --- The root joint -------------------------------------------------------------------

void Physics_C::ConstrainPosition(float x, float y, float z) {
    if (rootJoint == nullptr) {
        NoConstraint("ConstrainPosition");
        return;
    }
    SetRPROLinearStrength(rootJoint, x, y, z);
}

void Physics_C::ConstrainOrientation(float x, float y, float z) {
    if (rootJoint == nullptr) {
        NoConstraint("ConstrainOrientation");
        return;
    }
    SetRPROAngularStrength(rootJoint, x, y, z);
}

void Physics_C::ConstrainPosition(ModelPart* joint, float x, float y, float z) {
    if (joint == nullptr) {
        NoConstraint("ConstrainPosition");
        return;
    }
    SetRPROLinearStrength(joint->rproJoint, x, y, z);
}

void Physics_C::ConstrainOrientation(ModelPart* joint, float x, float y, float z) {
    if (joint == nullptr) {
        NoConstraint("ConstrainOrientation");
        return;
    }
    SetRPROAngularStrength(joint->rproJoint, x, y, z);
}

// Switches the whole root joint, so disabling it lets go of the position hold as well as the
// orientation. The change is refused with a trace while the instance is inactive or its primary
// body is not enabled.
void Physics_C::ConstrainOrientation(bool enable) {
    if (rootJoint == nullptr) {
        NoConstraint("ConstrainOrientation");
        return;
    }
    if (!active || !IsPrimaryBodyEnabled()) {
        PhysicsTrace(
            "Physics_C::ConstrainOrientation(): Object is not currently enabled - cannot "
            "manipulate root constraint.\n");
        return;
    }
    if (enable) {
        rootJoint->Enable();
    } else {
        rootJoint->Disable();
    }
}

// Moves the target and leaves it to the joint to bring the body there. Without a root joint the
// parts are warped at once instead. False means only that the instance is inactive.
bool Physics_C::SetConstraintPosition(const Vector3d& position) {
    if (!active) {
        return false;
    }
    if (rootJoint == nullptr) {
        WarpToPosition(position, false);
        return true;
    }
    Vector3d anchor = position;
    if (physkit::Body* body = GetPrimaryBody()) {
        physkit::Transform t;
        body->GetTransform(t);
        const physkit::Vec3 offset = body->GetCenterOfMassOffset();
        // The caller gives the place for the body's reference point, while the joint holds the
        // offset point, so the same turned offset is added as in CorrectedAnchor. Left out, the
        // body would settle away from the requested place by that offset.
        if (OffsetCounts(offset)) {
            anchor += Rotate(t, FromKit(offset));
        }
    }
    physkit::Vec3 world, local;
    // The setter takes both anchors, so the local one is read first and written back unchanged.
    rootJoint->GetRPROAnchors(world, local);
    rootJoint->SetRPROAnchors(ToKit(anchor), local);
    if (PhysicsTraceOn()) {
        PhysicsTrace("\n**** SetConstraintPosition (%s) %.4f, %.4f, %.4f ********\n",
                     OwnerClassName(), anchor.x, anchor.y, anchor.z);
        DumpInfo();
    }
    return true;
}

bool Physics_C::SetConstraintOrientation(const int32_t angles[3]) {
    if (!active) {
        return false;
    }
    // With no joint to aim, every part body is turned at once and its spin cleared by the warp.
    if (rootJoint == nullptr) {
        WarpToOrientation(angles, false);
        return true;
    }
    rootJoint->SetRPRORotation(QuatOfAngles(angles));
    return true;
}

// Shifts the anchor on the local side and leaves the world target alone, where
// SetConstraintPosition does the opposite. Deltas add up over repeated calls.
void Physics_C::MoveConstraintOffset(const Vector3d& delta) {
    if (rootJoint == nullptr) {
        return;
    }
    physkit::Vec3 world, local;
    rootJoint->GetRPROAnchors(world, local);
    rootJoint->SetRPROAnchors(world, ToKit(FromKit(local) + delta));
}

// Brings the joint's target to where the body is now, so the joint has no error left to pull on. A
// disabled joint is left alone unless evenIfDisabled is set.
void Physics_C::SyncConstraintToBody(bool position, bool orientation, bool tellFactory,
                                     bool evenIfDisabled) {
    if (rootPart == nullptr || rootJoint == nullptr) {
        return;
    }
    if (!rootJoint->IsEnabled() && !evenIfDisabled) {
        return;
    }
    Vector3d anchor;
    physkit::Body* body = GetPrimaryBody();
    if ((position || orientation) && body != nullptr) {
        // The anchor takes the centre-of-mass offset into account, but the rotation is copied from
        // the body as it is.
        anchor = CorrectedAnchor(body);
        if (position) {
            physkit::Vec3 world, local;
            rootJoint->GetRPROAnchors(world, local);
            rootJoint->SetRPROAnchors(ToKit(anchor), local);
        }
        if (orientation) {
            rootJoint->SetRPRORotation(body->GetQuaternion());
        }
    }
    if (tellFactory) {
        if (PhysicsFactory_C* factory = PhysicsFactory_C::Current()) {
            factory->PairWithOverlappingInstances(this);
        }
    }
    if (PhysicsTraceOn()) {
        PhysicsTrace("\n**** SYNC CONSTRAINT TO BODY %.4f, %.4f, %.4f ********\n", anchor.x,
                     anchor.y, anchor.z);
        DumpInfo();
    }
}

// --- Teleports -----------------------------------------------------------------------------

void Physics_C::WarpToPosition(const Vector3d& position, bool rootOnly) {
    if (!active) {
        return;
    }
    physkit::Body* primary = GetPrimaryBody();
    // The root joint's target moves along with the body. If it stayed behind, the joint would pull
    // the body back to the old place in the next steps.
    if (rootJoint != nullptr && primary != nullptr) {
        Vector3d anchor = position;
        physkit::Transform t;
        primary->GetTransform(t);
        const physkit::Vec3 offset = primary->GetCenterOfMassOffset();
        if (OffsetCounts(offset)) {
            anchor += Rotate(t, FromKit(offset));
        }
        physkit::Vec3 world, local;
        rootJoint->GetRPROAnchors(world, local);
        rootJoint->SetRPROAnchors(ToKit(anchor), local);
    }
    if (rootOnly) {
        if (primary != nullptr) {
            primary->SetPosition(ToKit(position));
        }
    } else {
        // The frame is copied once before the loop, and only its rotation is used, so moving the
        // primary body inside the loop does not disturb the parts that follow.
        physkit::Transform frame;
        if (primary != nullptr) {
            primary->GetTransform(frame);
        }
        for (ModelPart* part : parts) {
            physkit::Body* body = GetPartBody(part);
            if (body == nullptr) {
                continue;
            }
            Vector3d to = position;
            // A root part without an aggregate lands exactly on the position. Others are set off
            // by their rest position, turned by the frame: with no turn, a target of (100, 0, 0)
            // and a rest of (0, 2, 0) give (100, 2, 0).
            if (rootPart != nullptr && !(part == rootPart && rootPart->aggregate == nullptr)) {
                to = position + Rotate(frame, part->restPosition);
            }
            body->SetPosition(ToKit(to));
            body->SetLinearVelocity({0, 0, 0});
        }
    }
    // After a jump the instance may overlap others it was nowhere near before, so the factory is
    // asked to look at its neighbours again.
    if (PhysicsFactory_C* factory = PhysicsFactory_C::Current()) {
        factory->PairWithOverlappingInstances(this);
    }
    if (PhysicsTraceOn()) {
        PhysicsTrace("\n**** [%s] WARP TO POSITION %.4f, %.4f, %.4f ********\n", OwnerClassName(),
                     position.x, position.y, position.z);
    }
}

// Gives bodies a new rotation without moving them, so part positions fit the new heading only
// after a following WarpToPosition. ActivateModel relies on that order.
void Physics_C::WarpToOrientation(const int32_t angles[3], bool rootOnly) {
    if (!active) {
        return;
    }
    const physkit::Quat q = QuatOfAngles(angles);
    // The joint's target turns even with rootOnly, or it would twist the primary body back.
    if (rootJoint != nullptr) {
        rootJoint->SetRPRORotation(q);
    }
    if (physkit::Body* primary = GetPrimaryBody()) {
        primary->SetQuaternion(q);
    }
    if (!rootOnly) {
        // Each body gets the same absolute rotation, so any turn a part had relative to the root
        // is lost, and spin is cleared.
        for (ModelPart* part : parts) {
            if (physkit::Body* body = GetPartBody(part)) {
                body->SetQuaternion(q);
                body->SetAngularVelocity({0, 0, 0});
            }
        }
    }
    if (PhysicsTraceOn()) {
        // Used for the trace only. An angle of 4096 units times this factor prints as 90 degrees,
        // and 16384 units as 360.
        constexpr float kDegrees = 0.02197265625f;
        PhysicsTrace("\n**** [%s] WARP TO ORIENT %.4f, %.4f, %.4f ********\n", OwnerClassName(),
                     static_cast<double>(angles[0] * kDegrees),
                     static_cast<double>(angles[1] * kDegrees),
                     static_cast<double>(angles[2] * kDegrees));
    }
}

// --- RPRO joints of parts -----------------------------------------------------------------

void Physics_C::GetPartRPROPosition(ModelPart* part, Vector3d& out, int32_t side) {
    out = {};
    if (part == nullptr || part->rproJoint == nullptr) {
        return;
    }
    physkit::Vec3 first, second;
    part->rproJoint->GetRPROAnchors(first, second);
    out = FromKit(side == 0 ? first : second);
}

// Replaces one of the joint's two anchors and keeps the other. With placeChild the second body is
// moved there at once rather than being drawn over by the joint.
void Physics_C::SetModelRPRO(ModelPart* part, const Vector3d& position, int32_t side,
                             bool placeChild) {
    if (part == nullptr || part->rproJoint == nullptr) {
        return;
    }
    physkit::Constraint* joint = part->rproJoint;
    physkit::Vec3 first, second;
    joint->GetRPROAnchors(first, second);
    if (side == 0) {
        first = ToKit(position);
    } else {
        second = ToKit(position);
    }
    joint->SetRPROAnchors(first, second);
    if (placeChild && joint->SecondBody() != nullptr) {
        physkit::Body* parent = joint->FirstBody();
        Vector3d to = position;
        // With a parent body the position is taken in the parent's frame: a parent at (10, 0, 0)
        // without turn and a position of (0, 2, 0) put the child at (10, 2, 0). Without one it is
        // used as a world position.
        if (parent != nullptr) {
            int32_t angles[3];
            QuaternionToEuler(FromKit(parent->GetQuaternion()), angles);
            Matrix turn;
            turn.SetRotationAngles(angles[0], angles[1], angles[2]);
            to = FromKit(parent->GetPosition()) + turn.RotateVector(position);
        }
        joint->SecondBody()->SetPosition(ToKit(to));
    }
    universe->UpdateSpace();
    if (PhysicsTraceOn()) {
        PhysicsTrace("\n**** SET MODEL RPRO %.4f, %.4f, %.4f ********\n", position.x, position.y,
                     position.z);
        DumpInfo();
    }
}

// Unlike GetPartRPROPosition this leaves the output untouched when the joint is missing, so the
// caller must fill it beforehand. The angles use the YXZ order, matching SetPartRPROOrientation.
void Physics_C::GetPartRPROOrientation(ModelPart* part, int32_t out[3]) {
    if (part == nullptr || part->rproJoint == nullptr) {
        return;
    }
    QuaternionToEulerYXZ(FromKit(part->rproJoint->GetRPRORotation()), out);
}

void Physics_C::SetPartRPROOrientation(ModelPart* part, const int32_t angles[3], bool turnChild) {
    if (part == nullptr || part->rproJoint == nullptr) {
        return;
    }
    physkit::Constraint* joint = part->rproJoint;
    Quaternion rotating;
    EulerToQuaternionYXZ(angles, rotating);
    joint->SetRPRORotation(ToKit(rotating));
    // Setting a target also switches a disabled joint on, since otherwise the target would have no
    // effect.
    if (!joint->IsEnabled()) {
        joint->Enable();
    }
    // The child can be turned at once, starting from the first body's rotation, so that it need
    // not swing there through the joint.
    if (turnChild && joint->SecondBody() != nullptr) {
        Quaternion turned = FromKit(
            joint->FirstBody() != nullptr ? joint->FirstBody()->GetQuaternion() : physkit::Quat{});
        const int32_t mirrored[3] = {angles[0], -angles[1], angles[2]};
        Quaternion q;
        EulerToQuaternion(mirrored, q);
        turned.Multiply(q);
        joint->SecondBody()->SetQuaternion(ToKit(turned));
    }
}

// --- Velocities ------------------------------------------------------------------------------

void Physics_C::GetVelocityVector(Vector3d& out) {
    if (rootPart == nullptr) {
        PhysicsTrace("Physics_C::GetVelocityVector(): No primary model defined for this object.\n");
        return;
    }
    physkit::Body* body = GetPrimaryBody();
    out = body != nullptr ? FromKit(body->GetLinearVelocity()) : Vector3d{};
}

void Physics_C::SetVelocityVector(const Vector3d& velocity) {
    if (rootPart == nullptr) {
        PhysicsTrace("Physics_C::SetVelocityVector(): No primary model defined for this object.\n");
        return;
    }
    if (PhysicsTraceOn()) {
        PhysicsTrace("\nSet Velocity Vector [%s] = (%.2f, %.2f, %.2f)", OwnerClassName(),
                     velocity.x, velocity.y, velocity.z);
    }
    if (physkit::Body* body = GetPrimaryBody()) {
        body->SetLinearVelocity(ToKit(velocity));
    }
}

// Converts from radians to integer angle units and rounds to the nearest, so a spin under half a
// unit reads as 0. The values are not reduced to one turn and keep their sign.
void Physics_C::GetRotationalVelocity(int32_t out[3]) {
    if (rootPart == nullptr) {
        PhysicsTrace(
            "Physics_C::GetRotationalVelocity(): No primary model defined for this object.\n");
        return;
    }
    const physkit::Body* body = GetPrimaryBody();
    const physkit::Vec3 w = body != nullptr ? body->GetAngularVelocity() : physkit::Vec3{};
    out[0] = RadiansUnits(w.x);
    out[1] = RadiansUnits(w.y);
    out[2] = RadiansUnits(w.z);
}

void Physics_C::SetRotationalVelocity(const int32_t rates[3]) {
    if (rootPart == nullptr) {
        PhysicsTrace(
            "Physics_C::SetRotationalVelocity(): No primary model defined for this object.\n");
        return;
    }
    SetPartRotationalVelocity(rootPart, rates);
}

void Physics_C::SetPartRotationalVelocity(ModelPart* part, const int32_t rates[3]) {
    if (physkit::Body* body = GetPartBody(part)) {
        body->SetAngularVelocity(
            {AngleRadians(rates[0]), AngleRadians(rates[1]), AngleRadians(rates[2])});
    }
}

// Gives the body's angular velocity as the kit holds it, without the conversion and rounding of
// GetRotationalVelocity, and zero when the part has no body.
void Physics_C::GetPartAngularVelocity(ModelPart* part, Vector3d& out) {
    physkit::Body* body = GetPartBody(part);
    out = body != nullptr ? FromKit(body->GetAngularVelocity()) : Vector3d{};
}

void Physics_C::SetPartAngularVelocity(ModelPart* part, const Vector3d& velocity) {
    if (physkit::Body* body = GetPartBody(part)) {
        body->SetAngularVelocity(ToKit(velocity));
    }
}

// --- Forces ---------------------------------------------------------------------------------

void Physics_C::ResetPartForces(ModelPart* part) {
    if (physkit::Body* body = GetPartBody(part)) {
        body->ResetForces();
    }
}

void Physics_C::ResetPartImpulses(ModelPart* part) {
    // The kit turns impulses into forces of the coming step, so clearing the
    // accumulated forces clears them too.
    ResetPartForces(part);
}

void Physics_C::AddPartForce(ModelPart* part, const Vector3d& force) {
    if (physkit::Body* body = GetPartBody(part)) {
        body->AddForce(ToKit(force));
    }
}

void Physics_C::AddPartForce(ModelPart* part, float x, float y, float z) {
    AddPartForce(part, Vector3d{x, y, z});
}

void Physics_C::AddPartForceAtPosition(ModelPart* part, const Vector3d& force,
                                       const Vector3d& position) {
    if (physkit::Body* body = GetPartBody(part)) {
        body->AddForceAtPosition(ToKit(force), ToKit(position));
    }
}

void Physics_C::GetPartForce(ModelPart* part, Vector3d& out) {
    physkit::Body* body = GetPartBody(part);
    out = body != nullptr ? FromKit(body->GetForce()) : Vector3d{};
}

// Each part's body receives the whole force, not a share of it: (0, 0, 10) on three parts with a
// body each adds up to 30. AddForcePerMass is the one that scales with mass.
void Physics_C::AddForce(const Vector3d& force) {
    for (ModelPart* part : parts) {
        AddPartForce(part, force);
    }
}

void Physics_C::AddVelocityChange(const Vector3d& change) {
    for (ModelPart* part : parts) {
        if (physkit::Body* body = GetPartBody(part)) {
            // A force of mass times change over the step length yields the change within one step.
            // For a mass of 2, a change of 3 and a step of 0.02, that is 300. As a force it adds
            // to what is already gathered and does not replace the velocity.
            body->AddForce(ToKit(change * body->GetMass() / kTimeStep));
        }
    }
}

void Physics_C::AddVelocityChangeAgainstGravity(const Vector3d& change) {
    for (ModelPart* part : parts) {
        if (physkit::Body* body = GetPartBody(part)) {
            const float m = body->GetMass();
            // The added upward term, mass times 9.81, offsets the body's weight for the step, so
            // the requested change is not reduced by gravity. For a mass of 2 it is 19.62.
            body->AddForce(ToKit(change * m / kTimeStep + Vector3d{0, 0, m * kGravity}));
        }
    }
}

void Physics_C::AddForcePerMass(const Vector3d& acceleration) {
    for (ModelPart* part : parts) {
        if (physkit::Body* body = GetPartBody(part)) {
            // Multiplying by the mass makes every body accelerate equally, however heavy: an
            // acceleration of 5 is a force of 10 on a mass of 2 and 50 on a mass of 10.
            body->AddForce(ToKit(acceleration * body->GetMass()));
        }
    }
}

void Physics_C::AddPartTorque(ModelPart* part, const Vector3d& torque) {
    if (physkit::Body* body = GetPartBody(part)) {
        body->AddTorque(ToKit(torque));
    }
}

void Physics_C::AddPartTorque(ModelPart* part, float x, float y, float z) {
    AddPartTorque(part, Vector3d{x, y, z});
}

void Physics_C::GetPartTorque(ModelPart* part, Vector3d& out) {
    physkit::Body* body = GetPartBody(part);
    out = body != nullptr ? FromKit(body->GetTorque()) : Vector3d{};
}

void Physics_C::AddPartImpulse(ModelPart* part, const Vector3d& impulse) {
    if (physkit::Body* body = GetPartBody(part)) {
        body->AddImpulse(ToKit(impulse));
    }
}

void Physics_C::AddPartImpulse(ModelPart* part, float x, float y, float z) {
    AddPartImpulse(part, Vector3d{x, y, z});
}

void Physics_C::AddPartImpulseAtPosition(ModelPart* part, const Vector3d& impulse,
                                         const Vector3d& position) {
    if (physkit::Body* body = GetPartBody(part)) {
        body->AddImpulseAtPosition(ToKit(impulse), ToKit(position));
    }
}

// Adds the energy of travel, half the mass times speed squared, to that of spin. A mass of 2
// moving at 3 without spin gives 9. A part without a body gives 0.
void Physics_C::GetPartKineticEnergy(ModelPart* part, float& out) {
    physkit::Body* body = GetPartBody(part);
    if (body == nullptr) {
        out = 0;
        return;
    }
    const Vector3d v = FromKit(body->GetLinearVelocity());
    // The spin in the body's own axes, where its inertia is diagonal.
    physkit::Transform t;
    body->GetTransform(t);
    const Vector3d w = FromKit(body->GetAngularVelocity());
    // The dot products with the body's axes turn the world spin into its own frame. Using the
    // world components with the diagonal inertia would give a wrong energy for a turned body.
    const Vector3d local{w.Dot(Axis(t, 0)), w.Dot(Axis(t, 1)), w.Dot(Axis(t, 2))};
    const physkit::Vec3 i = body->GetInertiaDiagonal();
    out = 0.5f * body->GetMass() * v.Dot(v) +
          0.5f * (i.x * local.x * local.x + i.y * local.y * local.y + i.z * local.z * local.z);
}

void Physics_C::GetPartCenterOfMass(ModelPart* part, Vector3d& out) {
    physkit::Body* body = GetPartBody(part);
    if (body == nullptr) {
        out = {};
        return;
    }
    physkit::Transform t;
    body->GetTransform(t);
    // The offset is applied whatever its size; the 0.01 threshold used for the joint anchors plays
    // no part here.
    out = TransformPoint(t, FromKit(body->GetCenterOfMassOffset()));
}

// Applies only to an instance whose root part is an aggregate, and overwrites the primary body's
// inertia rather than scaling it, so repeated calls do not build up.
void Physics_C::SetAggregateInertiaFactors(const Vector3d& factors) {
    if (rootPart == nullptr || rootPart->aggregate == nullptr) {
        return;
    }
    physkit::Body* body = GetPrimaryBody();
    if (body == nullptr) {
        return;
    }
    const float m = GetMass();
    // The bounds hold the lower corner in entries 0 to 2 and the upper corner in 3 to 5, so the
    // differences are the box's side lengths.
    const float dx = aggregateBounds[3] - aggregateBounds[0];
    const float dy = aggregateBounds[4] - aggregateBounds[1];
    const float dz = aggregateBounds[5] - aggregateBounds[2];
    // Each axis uses the two sides across it. Factors of 1/12 give a solid box: a mass of 12 with
    // sides 1, 2 and 3 yields 13, 10 and 5.
    body->SetInertiaDiagonal({m * (dy * dy + dz * dz) * factors.x,
                              m * (dx * dx + dz * dz) * factors.y,
                              m * (dx * dx + dy * dy) * factors.z});
}

// --- Friction and restitution -----------------------------------------------------------------

physkit::ContactParams* Physics_C::PartContactParams(ModelPart* part) {
    if (part == nullptr || universe == nullptr) {
        return nullptr;
    }
    physkit::Model* model = part->model;
    // For a wheel joint the surface that matters is the wheel's, so the child's model replaces the
    // part's own. If that child is missing the result is null, with no falling back to the part's
    // model.
    for (physkit::Constraint* wheel :
         {part->carWheelJoint, part->prismaticWheelJoint, part->springWheelJoint}) {
        if (wheel != nullptr) {
            model = part->child != nullptr ? part->child->model : nullptr;
            break;
        }
    }
    if (model == nullptr || model->GetMaterial() < 0) {
        return nullptr;
    }
    return universe->GetContactParams(0, model->GetMaterial());
}

// Reads the primary friction only; -1 marks a part without contact parameters and should not be
// taken as a coefficient.
float Physics_C::GetPartFriction(ModelPart* part) {
    physkit::ContactParams* params = PartContactParams(part);
    return params != nullptr ? params->friction1 : -1.0f;
}

void Physics_C::SetPartFriction(ModelPart* part, float primary, float secondary) {
    if (physkit::ContactParams* params = PartContactParams(part)) {
        params->SetFriction(primary, secondary);
    }
}

void Physics_C::SetPartFriction(ModelPart* part, float friction) {
    if (physkit::ContactParams* params = PartContactParams(part)) {
        params->SetFriction(friction);
    }
}

// Goes by the root part's material, so parts made of another material keep their friction.
void Physics_C::SetFriction(float friction) {
    SetPartFriction(rootPart, friction);
}

void Physics_C::SetFrictions(float primary, float secondary) {
    SetPartFriction(rootPart, primary, secondary);
}

void Physics_C::SetRestitution(float restitution) {
    if (physkit::ContactParams* params = PartContactParams(rootPart)) {
        params->SetRestitution(restitution);
    }
}
