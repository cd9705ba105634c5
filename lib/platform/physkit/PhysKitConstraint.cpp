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
//  hinge         ODE hinge; the limit block on its stops and motor
//  car wheel     ODE two-axis wheel; travel stops enforced by the layer
//  prismatic     ODE slider; the limit block on its stops and motor
//  spring        the distance between two anchors: the limit block's stops
//                as one-step rows along the line, its motor a force along it
//  cone limit    an ODE angular motor in user mode whose one axis and angle
//                the layer sets each step, with the half angle as its stop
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
        case ConstraintKind::kSpring:
            // The anchors at the two bodies' reference points until set.
            c.anchor[0] = {};
            c.anchor[1] = second != nullptr ? Vec3{} : first->GetPosition();
            break;
        case ConstraintKind::kConeLimit: {
            dJointID j = dJointCreateAMotor(world, nullptr);
            dJointAttach(j, Id(first), Id(second));
            dJointSetAMotorMode(j, dAMotorUser);
            dJointSetAMotorNumAxes(j, 1);
            dJointSetAMotorAxis(j, 0, 0, 0, 0, 1);
            dJointSetAMotorParam(j, dParamFMax, 0);
            c.joints = {j};
            break;
        }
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

// --- The limit block ----------------------------------------------------------------------
namespace {
bool HasLimitBlock(ConstraintKind kind) {
    return kind == ConstraintKind::kHinge || kind == ConstraintKind::kPrismatic ||
           kind == ConstraintKind::kSpring;
}
bool IsHard(const SingleLimit& limit) {
    return !(limit.stiffness < 3.4028235e38f);
}
// A hard stop corrects most of its overshoot in one step; a soft one is the
// spring and damper of its stiffness and damping, exactly, past the stop.
constexpr float kHardStopErp = 0.8f;
void StopErpCfm(const SingleLimit& limit, float h, float worldCfm, float& erp, float& cfm) {
    if (IsHard(limit) || !(limit.damping < 3.4028235e38f)) {
        erp = kHardStopErp;
        cfm = worldCfm;
        return;
    }
    SpringToErpCfm(h, std::max(0.0f, limit.stiffness), std::max(0.0f, limit.damping), erp, cfm);
    if (!(erp >= 0 && erp <= 1) || !(cfm >= 0) || !std::isfinite(cfm)) {
        erp = kHardStopErp;
        cfm = worldCfm;
    }
}
}  // namespace

void Constraint::SetLimits(const SingleLimit& lower, const SingleLimit& upper) {
    if (!HasLimitBlock(kind_)) {
        return;
    }
    impl_->lower = lower;
    impl_->upper = upper;
    if (impl_->lower.stop > impl_->upper.stop) {
        std::swap(impl_->lower.stop, impl_->upper.stop);
    }
}

void Constraint::GetLimits(SingleLimit& lower, SingleLimit& upper) const {
    lower = impl_->lower;
    upper = impl_->upper;
}

void Constraint::ActivateLimits(bool on) {
    if (HasLimitBlock(kind_)) {
        impl_->limitsOn = on;
    }
}

bool Constraint::LimitsActive() const {
    return impl_->limitsOn;
}

float Constraint::GetLimitPosition() const {
    const Impl& c = *impl_;
    switch (kind_) {
        case ConstraintKind::kHinge:
            return static_cast<float>(dJointGetHingeAngle(c.joints[0])) + c.offset;
        case ConstraintKind::kPrismatic:
            return static_cast<float>(dJointGetSliderPosition(c.joints[0])) + c.offset;
        case ConstraintKind::kSpring: {
            const Vec3 d = Sub(TransformPoint(c.anchor[1], FrameOf(bodies_[1])),
                               TransformPoint(c.anchor[0], FrameOf(bodies_[0])));
            return std::sqrt(Dot(d, d)) + c.offset;
        }
        default:
            return 0;
    }
}

void Constraint::SetLimitPosition(float position) {
    if (HasLimitBlock(kind_)) {
        impl_->offset += position - GetLimitPosition();
    }
}

void Constraint::SetLimitMotor(float velocity, float maxForce) {
    impl_->motorVelocity = velocity;
    impl_->motorForce = maxForce;
}

void Constraint::ActivateLimitMotor(bool on) {
    impl_->motorOn = on;
}

void Constraint::GetLimitMotor(float& velocity, float& maxForce, bool& on) const {
    velocity = impl_->motorVelocity;
    maxForce = impl_->motorForce;
    on = impl_->motorOn;
}

namespace {
float ForceOf(dReal f) {
    return f >= dInfinity ? FLT_MAX : static_cast<float>(f);
}
}  // namespace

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

// --- Spring anchors, cone limit ------------------------------------------------------------
void Constraint::SetSpringAnchors(const Vec3& first, const Vec3& second) {
    if (kind_ != ConstraintKind::kSpring) {
        return;
    }
    impl_->anchor[0] = ToLocalPoint(bodies_[0], first);
    impl_->anchor[1] = ToLocalPoint(bodies_[1], second);
}

void Constraint::SetConeLimit(const Vec3& firstAxis, const Vec3& secondAxis, float halfAngle,
                              float stiffness, float damping) {
    impl_->axis[0] = Normalized(firstAxis);
    impl_->axis[1] = Normalized(secondAxis);
    impl_->halfAngle = halfAngle;
    impl_->stiffness = stiffness;
    impl_->damping = damping;
}

float Constraint::GetConeAngle() const {
    if (kind_ != ConstraintKind::kConeLimit) {
        return 0;
    }
    const Vec3 a = RotateVector(impl_->axis[0], FrameOf(bodies_[0]));
    const Vec3 b = RotateVector(impl_->axis[1], FrameOf(bodies_[1]));
    return std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f));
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
        case ConstraintKind::kPrismatic:
            ApplyLimitBlock(h);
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
        case ConstraintKind::kSpring:
            ApplySpringRows(h);
            break;
        case ConstraintKind::kConeLimit:
            ApplyCone(h);
            break;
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

// Hinge and slider: the block's stops and motor on ODE's own.  ODE keeps one
// stop ERP, CFM and bounce per axis; only the stop on the side the joint is
// on can be met within a step, so that side's values are the ones set.
void Constraint::ApplyLimitBlock(float h) {
    Impl& c = *impl_;
    const bool hinge = kind_ == ConstraintKind::kHinge;
    dJointID j = c.joints[0];
    auto set = [&](int parameter, dReal value) {
        if (hinge) {
            dJointSetHingeParam(j, parameter, value);
        } else {
            dJointSetSliderParam(j, parameter, value);
        }
    };
    if (c.limitsOn) {
        dReal lo = c.lower.stop - c.offset;
        dReal hi = c.upper.stop - c.offset;
        if (hinge) {
            // ODE measures a hinge within one turn.
            lo = std::clamp<dReal>(lo, -M_PI, M_PI);
            hi = std::clamp<dReal>(hi, -M_PI, M_PI);
        }
        // ODE takes a low stop only at or below the high one.
        set(dParamHiStop, dInfinity);
        set(dParamLoStop, lo);
        set(dParamHiStop, hi);
        const float position = GetLimitPosition();
        const SingleLimit& side =
            position < 0.5f * (c.lower.stop + c.upper.stop) ? c.lower : c.upper;
        float erp, cfm;
        StopErpCfm(side, h, static_cast<float>(dWorldGetCFM(universe_.impl_->world)), erp, cfm);
        set(dParamStopERP, erp);
        set(dParamStopCFM, cfm);
        set(dParamBounce, std::max(0.0f, side.restitution));
    } else {
        set(dParamLoStop, -dInfinity);
        set(dParamHiStop, dInfinity);
    }
    set(dParamVel, c.motorOn ? c.motorVelocity : 0.0f);
    set(dParamFMax, c.motorOn ? Strength(c.motorForce) : 0.0);
}

namespace {
// A one-step frictionless row at `at` that keeps body a from moving along
// -normal against body b (b absent: the world), soft or hard as the limit is.
void StopRow(dWorldID world, dJointGroupID group, dBodyID a, dBodyID b, const Vec3& at,
             const Vec3& normal, float depth, const SingleLimit& limit, float h) {
    dContact row{};
    float erp, cfm;
    StopErpCfm(limit, h, static_cast<float>(dWorldGetCFM(world)), erp, cfm);
    row.surface.mode = dContactSoftERP | dContactSoftCFM;
    row.surface.soft_erp = erp;
    row.surface.soft_cfm = cfm;
    row.surface.mu = 0;
    if (limit.restitution > 0) {
        row.surface.mode |= dContactBounce;
        row.surface.bounce = limit.restitution;
        row.surface.bounce_vel = 0.01;
    }
    row.geom.pos[0] = at.x, row.geom.pos[1] = at.y, row.geom.pos[2] = at.z;
    row.geom.normal[0] = normal.x, row.geom.normal[1] = normal.y, row.geom.normal[2] = normal.z;
    row.geom.depth = depth;
    dJointAttach(dJointCreateContact(world, group, &row), a, b);
}
}  // namespace

// Spring: the coordinate is the distance between the anchors.  Past a stop a
// row along the line at the second anchor holds it (at that point the first
// body's turn adds nothing along the line, so the row is exactly the
// distance's).
void Constraint::ApplySpringRows(float h) {
    Impl& c = *impl_;
    Body* first = bodies_[0];
    Body* second = bodies_[1];
    const Vec3 pa = TransformPoint(c.anchor[0], FrameOf(first));
    const Vec3 pb = TransformPoint(c.anchor[1], FrameOf(second));
    const Vec3 d = Sub(pb, pa);
    const float length = std::sqrt(Dot(d, d));
    if (length > 1e-6f) {
        c.line = Scale(d, 1.0f / length);
    }
    const Vec3 u = c.line;
    // The moving side is ODE's first body of the rows.
    dBodyID moving = Id(second != nullptr ? second : first);
    dBodyID other = second != nullptr ? Id(first) : nullptr;
    const float sign = second != nullptr ? 1.0f : -1.0f;
    const Vec3 out = Scale(u, sign);
    const float position = length + c.offset;
    if (c.limitsOn) {
        Universe::Impl& w = *universe_.impl_;
        if (position < c.lower.stop) {
            StopRow(w.world, w.contactGroup, moving, other, second != nullptr ? pb : pa, out,
                    c.lower.stop - position, c.lower, h);
        } else if (position > c.upper.stop) {
            StopRow(w.world, w.contactGroup, moving, other, second != nullptr ? pb : pa,
                    Scale(out, -1.0f), position - c.upper.stop, c.upper, h);
        }
    }
    if (c.motorOn && c.motorForce > 0) {
        // The motor pushes along the line at the two anchors, toward its speed
        // of lengthening within the step and with no more than its force.
        // ODE's linear motor would put its force halfway between the body
        // centres, off the line for a wheel beside its chassis' centre, and
        // stall at a fraction of its speed as it spun the wheel.
        const Vec3 va = first->GetVelocityAtPoint(pa);
        const Vec3 vb = second != nullptr ? second->GetVelocityAtPoint(pb) : Vec3{};
        const float rate = Dot(Sub(vb, va), u);
        float inverse = 1.0f / first->GetMass();
        if (second != nullptr) {
            inverse += 1.0f / second->GetMass();
        }
        const float limit = c.motorForce >= 3.4028235e38f ? 3.4028235e38f : c.motorForce;
        const float force = std::clamp((c.motorVelocity - rate) / (h * inverse), -limit, limit);
        first->AddForceAtPosition(Scale(u, -force), pa);
        if (second != nullptr) {
            second->AddForceAtPosition(Scale(u, force), pb);
        }
    }
}

// Cone: ODE's angular motor stops the angle between the axes at the half
// angle about the axis that turns the first away from the second.
void Constraint::ApplyCone(float h) {
    Impl& c = *impl_;
    dJointID j = c.joints[0];
    const Vec3 a = RotateVector(c.axis[0], FrameOf(bodies_[0]));
    const Vec3 b = RotateVector(c.axis[1], FrameOf(bodies_[1]));
    const Vec3 turn = Cross(b, a);
    const float sine = std::sqrt(Dot(turn, turn));
    const float angle = std::atan2(sine, Dot(a, b));
    if (sine < 1e-6f || angle < 0.5f * c.halfAngle) {
        // Well inside the cone (or on its axis, where no turn is defined).
        dJointSetAMotorParam(j, dParamLoStop, -dInfinity);
        dJointSetAMotorParam(j, dParamHiStop, dInfinity);
        return;
    }
    const Vec3 n = Scale(turn, 1.0f / sine);
    dJointSetAMotorAxis(j, 0, 0, n.x, n.y, n.z);
    dJointSetAMotorAngle(j, 0, angle);
    SingleLimit limit;
    limit.stiffness = c.stiffness;
    limit.damping = c.damping;
    float erp, cfm;
    StopErpCfm(limit, h, static_cast<float>(dWorldGetCFM(universe_.impl_->world)), erp, cfm);
    dJointSetAMotorParam(j, dParamLoStop, -dInfinity);
    dJointSetAMotorParam(j, dParamHiStop, std::clamp<dReal>(c.halfAngle, 0, M_PI));
    dJointSetAMotorParam(j, dParamStopERP, erp);
    dJointSetAMotorParam(j, dParamStopCFM, cfm);
}

}  // namespace physkit
