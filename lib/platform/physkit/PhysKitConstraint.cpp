#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/physkit/PhysKitInternal.h"

namespace physkit {
namespace {

dReal Strength(float s) {
    // The largest float means "as strong as need be".
    return s >= FLT_MAX ? dInfinity : static_cast<dReal>(std::max(0.0f, s));
}

Transform FrameOf(const Body* body) {
    Transform t;
    if (body != nullptr) {
        body->GetTransform(t);
    }
    return t;
}

Vec3 Axis(const Transform& t, int i) {
    return {t.m[i * 4], t.m[i * 4 + 1], t.m[i * 4 + 2]};
}

// World point or vector in a body's frame (the world's when absent).
Vec3 ToLocalPoint(const Body* body, const Vec3& world) {
    if (body == nullptr) {
        return world;
    }
    Transform t = FrameOf(body);
    Vec3 d = Sub(world, t.Position());
    return {Dot(d, Axis(t, 0)), Dot(d, Axis(t, 1)), Dot(d, Axis(t, 2))};
}
Vec3 ToLocalVector(const Body* body, const Vec3& world) {
    if (body == nullptr) {
        return world;
    }
    Transform t = FrameOf(body);
    return {Dot(world, Axis(t, 0)), Dot(world, Axis(t, 1)), Dot(world, Axis(t, 2))};
}

Quat Multiply(const Quat& a, const Quat& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}
Quat Conjugate(const Quat& q) {
    return {q.w, -q.x, -q.y, -q.z};
}
Quat RotationOf(const Body* body) {
    return body != nullptr ? body->GetQuaternion() : Quat{};
}

// The rotation vector (axis times angle) of a unit quaternion, shorter arc.
Vec3 RotationVector(Quat q) {
    if (q.w < 0) {
        q = {-q.w, -q.x, -q.y, -q.z};
    }
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s < 1e-9f) {
        return {2 * q.x, 2 * q.y, 2 * q.z};
    }
    const float angle = 2 * std::atan2(s, q.w);
    return Scale({q.x, q.y, q.z}, angle / s);
}

dBodyID Id(Body* body);

}  // namespace

// Friend-free access to a body's ODE id for this file.
struct ConstraintAccess {
    static dBodyID Of(Body* body) { return body != nullptr ? body->impl_->id : nullptr; }
};

namespace {
dBodyID Id(Body* body) {
    return ConstraintAccess::Of(body);
}
}  // namespace

// The kit side of each kind:
//  RPRO          ODE linear and angular motors driven each step toward the
//                anchor and rotation; strengths are the motors' force limits
//  ball          ODE ball joint
//  hinge         ODE hinge; stop stiffness and damping as stop ERP and CFM
//  car wheel     ODE two-axis wheel; travel stops enforced by the layer
//  prismatic     ODE slider with stops; its spring applied as a force
//  spring        a spring force between the anchors (its stops are not
//                enforced: the spring alone holds the wheel)
//  cone limit    a restoring torque past the half angle
Constraint::Constraint(Universe& universe, ConstraintKind kind, Body* first, Body* second)
    : universe_(universe), kind_(kind), bodies_{first, second}, impl_(std::make_unique<Impl>()) {
    dWorldID world = universe_.impl_->world;
    Impl& c = *impl_;
    Body* moving = second != nullptr ? second : first;
    const Vec3 anchor = moving->GetPosition();
    c.anchor[0] = ToLocalPoint(first, anchor);
    c.anchor[1] = ToLocalPoint(second, anchor);
    c.axis[0] = ToLocalVector(first, {0, 0, 1});
    c.axis[1] = ToLocalVector(second, {0, 0, 1});
    c.secondaryAxis = ToLocalVector(second, {0, 1, 0});
    switch (kind) {
        case ConstraintKind::kRPRO: {
            dJointID linear = dJointCreateLMotor(world, nullptr);
            dJointID angular = dJointCreateAMotor(world, nullptr);
            // The held body is body 1, its reference (or the world) body 2.
            Body* held = second != nullptr ? second : first;
            Body* reference = second != nullptr ? first : nullptr;
            dJointAttach(linear, Id(held), Id(reference));
            dJointAttach(angular, Id(held), Id(reference));
            dJointSetLMotorNumAxes(linear, 3);
            dJointSetAMotorMode(angular, dAMotorUser);
            dJointSetAMotorNumAxes(angular, 3);
            c.joints = {linear, angular};
            // Reference anchor in the reference frame, held anchor at the
            // held body's reference point; the present rotation is kept.
            c.anchor[0] = ToLocalPoint(reference, anchor);
            c.anchor[1] = {};
            c.rotation = Multiply(Conjugate(RotationOf(reference)), RotationOf(held));
            break;
        }
        case ConstraintKind::kBallAndSocket: {
            dJointID j = dJointCreateBall(world, nullptr);
            dJointAttach(j, Id(first), Id(second));
            dJointSetBallAnchor(j, anchor.x, anchor.y, anchor.z);
            c.joints = {j};
            break;
        }
        case ConstraintKind::kHinge: {
            dJointID j = dJointCreateHinge(world, nullptr);
            dJointAttach(j, Id(first), Id(second));
            dJointSetHingeAnchor(j, anchor.x, anchor.y, anchor.z);
            dJointSetHingeAxis(j, 0, 0, 1);
            c.joints = {j};
            break;
        }
        case ConstraintKind::kCarWheel: {
            dJointID j = dJointCreateHinge2(world, nullptr);
            dJointAttach(j, Id(first), Id(second));
            dJointSetHinge2Anchor(j, anchor.x, anchor.y, anchor.z);
            const dReal a1[3] = {0, 0, 1};
            const dReal a2[3] = {0, 1, 0};
            dJointSetHinge2Axes(j, a1, a2);
            c.joints = {j};
            break;
        }
        case ConstraintKind::kPrismatic: {
            dJointID j = dJointCreateSlider(world, nullptr);
            dJointAttach(j, Id(first), Id(second));
            dJointSetSliderAxis(j, 0, 0, 1);
            c.joints = {j};
            break;
        }
        case ConstraintKind::kSpring: {
            const Vec3 a = first->GetPosition();
            c.anchor[0] = {};
            c.anchor[1] = second != nullptr ? Vec3{} : a;
            const Vec3 b = second != nullptr ? second->GetPosition() : a;
            const Vec3 d = Sub(b, a);
            c.restLength = std::sqrt(Dot(d, d));
            break;
        }
        case ConstraintKind::kConeLimit:
            break;
    }
}

Constraint::~Constraint() {
    for (dJointID j : impl_->joints) {
        dJointDestroy(j);
    }
}

void Constraint::Enable() {
    enabled_ = true;
    for (dJointID j : impl_->joints) {
        dJointEnable(j);
    }
}

void Constraint::Disable() {
    enabled_ = false;
    for (dJointID j : impl_->joints) {
        dJointDisable(j);
    }
}

void Constraint::SetPosition(const Vec3& anchor) {
    Impl& c = *impl_;
    switch (kind_) {
        case ConstraintKind::kRPRO:
            c.anchor[0] = ToLocalPoint(bodies_[1] != nullptr ? bodies_[0] : nullptr, anchor);
            c.anchor[1] = ToLocalPoint(bodies_[1] != nullptr ? bodies_[1] : bodies_[0], anchor);
            break;
        case ConstraintKind::kBallAndSocket:
            dJointSetBallAnchor(c.joints[0], anchor.x, anchor.y, anchor.z);
            break;
        case ConstraintKind::kHinge:
            dJointSetHingeAnchor(c.joints[0], anchor.x, anchor.y, anchor.z);
            break;
        case ConstraintKind::kCarWheel:
            dJointSetHinge2Anchor(c.joints[0], anchor.x, anchor.y, anchor.z);
            break;
        default:
            c.anchor[0] = ToLocalPoint(bodies_[0], anchor);
            c.anchor[1] = ToLocalPoint(bodies_[1], anchor);
            break;
    }
}

Vec3 Constraint::GetPosition() const {
    dVector3 out;
    switch (kind_) {
        case ConstraintKind::kBallAndSocket:
            dJointGetBallAnchor(impl_->joints[0], out);
            return V(out);
        case ConstraintKind::kHinge:
            dJointGetHingeAnchor(impl_->joints[0], out);
            return V(out);
        case ConstraintKind::kCarWheel:
            dJointGetHinge2Anchor(impl_->joints[0], out);
            return V(out);
        case ConstraintKind::kRPRO: {
            Body* reference = bodies_[1] != nullptr ? bodies_[0] : nullptr;
            return TransformPoint(impl_->anchor[0], FrameOf(reference));
        }
        default:
            return TransformPoint(impl_->anchor[0], FrameOf(bodies_[0]));
    }
}

void Constraint::SetAxis(const Vec3& axis) {
    const Vec3 a = Normalized(axis);
    Impl& c = *impl_;
    c.axis[0] = ToLocalVector(bodies_[0], a);
    c.axis[1] = ToLocalVector(bodies_[1], a);
    switch (kind_) {
        case ConstraintKind::kHinge:
            dJointSetHingeAxis(c.joints[0], a.x, a.y, a.z);
            break;
        case ConstraintKind::kCarWheel: {
            dVector3 axle;
            dJointGetHinge2Axis2(c.joints[0], axle);
            const dReal a1[3] = {a.x, a.y, a.z};
            dJointSetHinge2Axes(c.joints[0], a1, axle);
            break;
        }
        case ConstraintKind::kPrismatic:
            dJointSetSliderAxis(c.joints[0], a.x, a.y, a.z);
            break;
        default:
            break;
    }
}

void Constraint::SetSecondaryAxis(const Vec3& axis) {
    if (kind_ != ConstraintKind::kCarWheel) {
        return;
    }
    const Vec3 a = Normalized(axis);
    const dReal a2[3] = {a.x, a.y, a.z};
    dJointSetHinge2Axes(impl_->joints[0], nullptr, a2);
}

// --- RPRO -----------------------------------------------------------------------------
void Constraint::SetRPROAnchors(const Vec3& firstLocal, const Vec3& secondLocal) {
    impl_->anchor[0] = firstLocal;
    impl_->anchor[1] = secondLocal;
}
void Constraint::SetRPRORotation(const Quat& relative) {
    impl_->rotation = relative;
}
void Constraint::SetRPROLinearStrength(const Vec3& s) {
    rproLinear_ = s;
}
void Constraint::SetRPROAngularStrength(const Vec3& s) {
    rproAngular_ = s;
}

void Constraint::GetRPROAnchors(Vec3& firstLocal, Vec3& secondLocal) const {
    firstLocal = impl_->anchor[0];
    secondLocal = impl_->anchor[1];
}
Quat Constraint::GetRPRORotation() const {
    return impl_->rotation;
}

// --- Hinge ------------------------------------------------------------------------------
void Constraint::SetHingeLimits(float lower, float upper) {
    if (kind_ != ConstraintKind::kHinge) {
        return;
    }
    impl_->hingeLower = std::clamp(std::min(lower, upper), -3.14159f, 3.14159f);
    impl_->hingeUpper = std::clamp(std::max(lower, upper), -3.14159f, 3.14159f);
    impl_->hingeLimited = true;
    dJointSetHingeParam(impl_->joints[0], dParamLoStop, impl_->hingeLower);
    dJointSetHingeParam(impl_->joints[0], dParamHiStop, impl_->hingeUpper);
}

void Constraint::GetHingeLimits(float& lower, float& upper) const {
    lower = impl_->hingeLower;
    upper = impl_->hingeUpper;
}

void Constraint::SetHingeLimitStiffness(float stiffness, float damping) {
    impl_->stiffness = stiffness;
    impl_->damping = damping;
}

void Constraint::SetHingeMotor(float velocity, float maxForce) {
    if (kind_ != ConstraintKind::kHinge) {
        return;
    }
    dJointSetHingeParam(impl_->joints[0], dParamVel, velocity);
    dJointSetHingeParam(impl_->joints[0], dParamFMax, Strength(maxForce));
}

float Constraint::GetHingeAngle() const {
    return kind_ == ConstraintKind::kHinge
               ? static_cast<float>(dJointGetHingeAngle(impl_->joints[0]))
               : 0.0f;
}

namespace {
float ForceOf(dReal f) {
    return f >= dInfinity ? FLT_MAX : static_cast<float>(f);
}
}  // namespace

void Constraint::GetHingeMotor(float& velocity, float& maxForce) const {
    velocity = maxForce = 0;
    if (kind_ == ConstraintKind::kHinge) {
        velocity = static_cast<float>(dJointGetHingeParam(impl_->joints[0], dParamVel));
        maxForce = ForceOf(dJointGetHingeParam(impl_->joints[0], dParamFMax));
    }
}

void Constraint::GetSteeringMotor(float& velocity, float& maxForce) const {
    velocity = maxForce = 0;
    if (kind_ == ConstraintKind::kCarWheel) {
        velocity = -static_cast<float>(dJointGetHinge2Param(impl_->joints[0], dParamVel));
        maxForce = ForceOf(dJointGetHinge2Param(impl_->joints[0], dParamFMax));
    }
}

void Constraint::GetDriveMotor(float& velocity, float& maxForce) const {
    velocity = maxForce = 0;
    if (kind_ == ConstraintKind::kCarWheel) {
        velocity = -static_cast<float>(dJointGetHinge2Param(impl_->joints[0], dParamVel2));
        maxForce = ForceOf(dJointGetHinge2Param(impl_->joints[0], dParamFMax2));
    }
}

void Constraint::GetSuspension(float& stiffness, float& damping, float& lowerStop,
                               float& upperStop) const {
    stiffness = impl_->stiffness;
    damping = impl_->damping;
    lowerStop = impl_->lowerStop;
    upperStop = impl_->upperStop;
}

// --- Car wheel --------------------------------------------------------------------------
void Constraint::SetSuspension(float stiffness, float damping, float lowerStop, float upperStop) {
    impl_->stiffness = stiffness;
    impl_->damping = damping;
    impl_->lowerStop = std::min(lowerStop, upperStop);
    impl_->upperStop = std::max(lowerStop, upperStop);
}

float Constraint::GetSuspensionPosition() const {
    if (kind_ == ConstraintKind::kPrismatic) {
        return static_cast<float>(dJointGetSliderPosition(impl_->joints[0]));
    }
    if (kind_ != ConstraintKind::kCarWheel) {
        return 0;
    }
    dVector3 a1, a2, axis;
    dJointGetHinge2Anchor(impl_->joints[0], a1);
    dJointGetHinge2Anchor2(impl_->joints[0], a2);
    dJointGetHinge2Axis1(impl_->joints[0], axis);
    return static_cast<float>((a2[0] - a1[0]) * axis[0] + (a2[1] - a1[1]) * axis[1] +
                              (a2[2] - a1[2]) * axis[2]);
}

void Constraint::SetSteeringMotor(float velocity, float maxForce) {
    if (kind_ != ConstraintKind::kCarWheel) {
        return;
    }
    // The car wheel's motors turn the wheel against its chassis; ODE's
    // hinge2 rates run the other way (chassis against wheel).  Without the
    // sign a positive drive speed rolled the vehicle backwards and the
    // steering servo ran away from its target to the stop.
    dJointSetHinge2Param(impl_->joints[0], dParamVel, -velocity);
    dJointSetHinge2Param(impl_->joints[0], dParamFMax, Strength(maxForce));
}

void Constraint::SetDriveMotor(float velocity, float maxForce) {
    if (kind_ != ConstraintKind::kCarWheel) {
        return;
    }
    dJointSetHinge2Param(impl_->joints[0], dParamVel2, -velocity);
    dJointSetHinge2Param(impl_->joints[0], dParamFMax2, Strength(maxForce));
}

void Constraint::SetSteeringLock(bool locked) {
    impl_->steeringLocked = locked;
}

float Constraint::GetSteeringAngle() const {
    return kind_ == ConstraintKind::kCarWheel
               ? static_cast<float>(dJointGetHinge2Angle1(impl_->joints[0]))
               : 0.0f;
}

// --- Prismatic and spring wheels, cone limit -------------------------------------------
void Constraint::SetSpring(float stiffness, float damping, float lowerStop, float upperStop) {
    SetSuspension(stiffness, damping, lowerStop, upperStop);
    if (kind_ == ConstraintKind::kPrismatic) {
        dJointSetSliderParam(impl_->joints[0], dParamLoStop, impl_->lowerStop);
        dJointSetSliderParam(impl_->joints[0], dParamHiStop, impl_->upperStop);
    }
}

void Constraint::SetConeLimit(const Vec3& firstAxis, const Vec3& secondAxis, float halfAngle,
                              float stiffness, float damping) {
    impl_->axis[0] = Normalized(firstAxis);
    impl_->axis[1] = Normalized(secondAxis);
    impl_->halfAngle = halfAngle;
    impl_->stiffness = stiffness;
    impl_->damping = damping;
}

// --- Each step ----------------------------------------------------------------------------
void Constraint::PreStep(float h) {
    Impl& c = *impl_;
    switch (kind_) {
        case ConstraintKind::kRPRO: {
            Body* held = bodies_[1] != nullptr ? bodies_[1] : bodies_[0];
            Body* reference = bodies_[1] != nullptr ? bodies_[0] : nullptr;
            const Transform frame = FrameOf(reference);
            const Vec3 target = TransformPoint(c.anchor[0], frame);
            const Vec3 point = TransformPoint(c.anchor[1], FrameOf(held));
            const Vec3 error = Sub(point, target);
            const Quat wanted = Multiply(RotationOf(reference), c.rotation);
            const Vec3 turn = RotationVector(Multiply(RotationOf(held), Conjugate(wanted)));
            const float linear[3] = {rproLinear_.x, rproLinear_.y, rproLinear_.z};
            const float angular[3] = {rproAngular_.x, rproAngular_.y, rproAngular_.z};
            static const int kVel[3] = {dParamVel, dParamVel2, dParamVel3};
            static const int kFMax[3] = {dParamFMax, dParamFMax2, dParamFMax3};
            for (int i = 0; i < 3; ++i) {
                const Vec3 axis = Axis(frame, i);
                dJointSetLMotorAxis(c.joints[0], i, 0, axis.x, axis.y, axis.z);
                dJointSetLMotorParam(c.joints[0], kVel[i], -Dot(error, axis) / h);
                dJointSetLMotorParam(c.joints[0], kFMax[i], Strength(linear[i]));
                dJointSetAMotorAxis(c.joints[1], i, 0, axis.x, axis.y, axis.z);
                dJointSetAMotorParam(c.joints[1], kVel[i], -Dot(turn, axis) / h);
                dJointSetAMotorParam(c.joints[1], kFMax[i], Strength(angular[i]));
            }
            break;
        }
        case ConstraintKind::kHinge:
            if (c.hingeLimited && (c.stiffness > 0 || c.damping > 0)) {
                float erp, cfm;
                SpringToErpCfm(h, c.stiffness, c.damping, erp, cfm);
                dJointSetHingeParam(c.joints[0], dParamStopERP, erp);
                dJointSetHingeParam(c.joints[0], dParamStopCFM, cfm);
            }
            break;
        case ConstraintKind::kCarWheel: {
            float erp = 0.2f, cfm = 1e-5f;
            if (c.stiffness > 0 || c.damping > 0) {
                SpringToErpCfm(h, c.stiffness, c.damping, erp, cfm);
            }
            dJointSetHinge2Param(c.joints[0], dParamSuspensionERP, erp);
            dJointSetHinge2Param(c.joints[0], dParamSuspensionCFM, cfm);
            if (c.steeringLocked) {
                dJointSetHinge2Param(c.joints[0], dParamLoStop, 0);
                dJointSetHinge2Param(c.joints[0], dParamHiStop, 0);
            } else {
                dJointSetHinge2Param(c.joints[0], dParamLoStop, -dInfinity);
                dJointSetHinge2Param(c.joints[0], dParamHiStop, dInfinity);
            }
            ApplyStops(h);
            break;
        }
        case ConstraintKind::kPrismatic: {
            const dReal s = dJointGetSliderPosition(c.joints[0]);
            const dReal v = dJointGetSliderPositionRate(c.joints[0]);
            dJointAddSliderForce(c.joints[0], -c.stiffness * s - c.damping * v);
            break;
        }
        case ConstraintKind::kSpring: {
            Body* a = bodies_[0];
            Body* b = bodies_[1];
            const Vec3 pa = TransformPoint(c.anchor[0], FrameOf(a));
            const Vec3 pb = TransformPoint(c.anchor[1], FrameOf(b));
            const Vec3 d = Sub(pb, pa);
            const float length = std::sqrt(Dot(d, d));
            if (length < 1e-6f) {
                break;
            }
            const Vec3 dir = Scale(d, 1.0f / length);
            const Vec3 va = a->GetVelocityAtPoint(pa);
            const Vec3 vb = b != nullptr ? b->GetVelocityAtPoint(pb) : Vec3{};
            const float stretch = length - c.restLength;
            const float f = c.stiffness * stretch + c.damping * Dot(Sub(vb, va), dir);
            a->AddForceAtPosition(Scale(dir, f), pa);
            if (b != nullptr) {
                b->AddForceAtPosition(Scale(dir, -f), pb);
            }
            break;
        }
        case ConstraintKind::kConeLimit: {
            Body* a = bodies_[0];
            Body* b = bodies_[1];
            const Vec3 axisA = RotateVector(c.axis[0], FrameOf(a));
            const Vec3 axisB = RotateVector(c.axis[1], FrameOf(b));
            const float cosine = std::clamp(Dot(axisA, axisB), -1.0f, 1.0f);
            const float angle = std::acos(cosine);
            if (angle <= c.halfAngle) {
                break;
            }
            const Vec3 turn = Normalized(Cross(axisB, axisA));
            const Vec3 wa = a->GetAngularVelocity();
            const Vec3 wb = b != nullptr ? b->GetAngularVelocity() : Vec3{};
            const float t =
                c.stiffness * (angle - c.halfAngle) - c.damping * Dot(Sub(wb, wa), turn);
            if (b != nullptr) {
                b->AddTorque(Scale(turn, t));
            }
            a->AddTorque(Scale(turn, -t));
            break;
        }
        case ConstraintKind::kBallAndSocket:
            break;
    }
}

// Travel stops of the car wheel, which ODE's two-axis wheel lacks: past a
// stop, a one-step frictionless contact between wheel and chassis along the
// suspension axis pushes the wheel back (a motor along the same axis is lost
// against the suspension's own row when several wheels share a chassis).
void Constraint::ApplyStops(float h) {
    (void)h;
    Impl& c = *impl_;
    const float s = GetSuspensionPosition();
    float depth;
    float direction;
    if (s < c.lowerStop) {
        depth = c.lowerStop - s;
        direction = 1;
    } else if (s > c.upperStop) {
        depth = s - c.upperStop;
        direction = -1;
    } else {
        return;
    }
    dVector3 axis, at;
    dJointGetHinge2Axis1(c.joints[0], axis);
    dJointGetHinge2Anchor2(c.joints[0], at);
    dContact stop{};
    stop.surface.mode = dContactSoftERP;
    stop.surface.soft_erp = 0.9;
    stop.surface.mu = 0;
    for (int i = 0; i < 3; ++i) {
        stop.geom.pos[i] = at[i];
        stop.geom.normal[i] = direction * axis[i];
    }
    stop.geom.depth = depth;
    dJointID joint =
        dJointCreateContact(universe_.impl_->world, universe_.impl_->contactGroup, &stop);
    dJointAttach(joint, Id(bodies_[1]), Id(bodies_[0]));
}

}  // namespace physkit
