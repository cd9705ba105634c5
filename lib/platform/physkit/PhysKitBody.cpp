/*
 * Wraps an ODE body, whose position is its centre of mass, while callers work with a reference
 * point that lies comOffset_ away from it in body axes. Position reads subtract the rotated offset
 * and writes add it, so a change of rotation or offset saves the reference first and sets it again
 * afterwards. Mass and inertia reach ODE together through SetMass, and impulses become forces by
 * way of the universe's step length.
 */
#include <algorithm>
#include <limits>

#include "platform/physkit/PhysKitInternal.h"

namespace physkit {

Body::Body(Universe& universe) : universe_(universe), impl_(std::make_unique<Impl>()) {
    impl_->id = dBodyCreate(universe_.impl_->world);
    dBodySetData(impl_->id, this);
    SetMass(1.0f);
}

Body::~Body() {
    // Models of the body stay where they are, static.
    std::vector<Model*> models = impl_->models;
    // Runs over a copy, so the loop stays valid if SetBody changes impl_->models; the ODE body
    // must still exist here.
    for (Model* model : models) {
        model->SetBody(nullptr);
    }
    dBodyDestroy(impl_->id);
}

void Body::Enable() {
    // Also restarts the count of resting steps.
    dBodyEnable(impl_->id);
    impl_->idleSteps = 0;
}

void Body::Disable() {
    dBodyDisable(impl_->id);
}

bool Body::IsEnabled() const {
    return dBodyIsEnabled(impl_->id) != 0;
}

namespace {
// The centre-of-mass offset in world space for the body's rotation.
Vec3 WorldOffset(dBodyID id, const Vec3& offset) {
    dVector3 out;
    dBodyVectorToWorld(id, offset.x, offset.y, offset.z, out);
    return V(out);
}
}  // namespace

Vec3 Body::GetPosition() const {
    // Unrotated, with offset (0, 0, 1) and the centre at (0, 0, 5), the reference reads (0, 0, 4).
    return Sub(V(dBodyGetPosition(impl_->id)), WorldOffset(impl_->id, comOffset_));
}

void Body::SetPosition(const Vec3& p) {
    Vec3 centre = Add(p, WorldOffset(impl_->id, comOffset_));
    dBodySetPosition(impl_->id, centre.x, centre.y, centre.z);
}

Quat Body::GetQuaternion() const {
    const dReal* q = dBodyGetQuaternion(impl_->id);
    return {static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[2]),
            static_cast<float>(q[3])};
}

void Body::SetQuaternion(const Quat& q) {
    // The reference point stays put while the body turns about it.
    const Vec3 reference = GetPosition();
    dQuaternion dq = {q.w, q.x, q.y, q.z};
    dNormalize4(dq);
    dBodySetQuaternion(impl_->id, dq);
    // Uses the new rotation: after a half turn about z, an offset of (1, 0, 0) puts the centre on
    // the reference's other side.
    SetPosition(reference);
}

void Body::GetTransform(Transform& out) const {
    FromOdeRotation(dBodyGetRotation(impl_->id), out);
    out.SetPosition(GetPosition());
}

// This is the velocity of the centre of mass; on a spinning body with an offset the reference
// point moves differently.
Vec3 Body::GetLinearVelocity() const {
    return V(dBodyGetLinearVel(impl_->id));
}
void Body::SetLinearVelocity(const Vec3& v) {
    dBodySetLinearVel(impl_->id, v.x, v.y, v.z);
}
Vec3 Body::GetAngularVelocity() const {
    return V(dBodyGetAngularVel(impl_->id));
}
void Body::SetAngularVelocity(const Vec3& v) {
    dBodySetAngularVel(impl_->id, v.x, v.y, v.z);
}

Vec3 Body::GetVelocityAtPoint(const Vec3& p) const {
    dVector3 out;
    dBodyGetPointVel(impl_->id, p.x, p.y, p.z, out);
    return V(out);
}

void Body::SetMass(float mass) {
    const float limit = universe_.massLimit_;
    const float scale = universe_.sizes_.massScale;
    if (limit > 0) {
        // With scale 2 and limit 10 the mass stays within 0.2 and 20; a limit of 0 or less turns
        // the clamp off.
        mass = std::clamp(mass, scale / limit, scale * limit);
    }
    // Written as a negation so that NaN is caught too.
    if (!(mass > 0)) {
        // ODE refuses a body without mass.
        mass = scale > 0 ? scale : 1.0f;
    }
    mass_ = mass;
    dMass m;
    const Vec3 i = impl_->inertia;
    // The centre of mass is given as zero because comOffset_ carries the offset. Inertia is passed
    // as stored and does not scale with the mass.
    dMassSetParameters(&m, mass_, 0, 0, 0, i.x, i.y, i.z, 0, 0, 0);
    dBodySetMass(impl_->id, &m);
}

float Body::GetMass() const {
    return mass_;
}

void Body::SetAngularVelocityDamping(float damping) {
    impl_->angularDamping = damping > 0 ? damping : 0;
}

float Body::GetAngularVelocityDamping() const {
    return impl_->angularDamping;
}

Vec3 Body::GetInertiaDiagonal() const {
    return impl_->inertia;
}

void Body::SetInertiaDiagonal(const Vec3& inertia) {
    // NaN fails this test as well, and the former inertia stays in force.
    if (!(inertia.x > 0 && inertia.y > 0 && inertia.z > 0)) {
        Warn("inertia (%g, %g, %g) refused: every value must be positive",
             static_cast<double>(inertia.x), static_cast<double>(inertia.y),
             static_cast<double>(inertia.z));
        return;
    }
    impl_->inertia = inertia;
    // Hands the new inertia to ODE; the mass is clamped again, so a limit changed since then takes
    // effect here.
    SetMass(mass_);
}

void Body::SetCenterOfMassOffset(const Vec3& offset) {
    const Vec3 reference = GetPosition();
    comOffset_ = offset;
    // Computed with the new offset, so the centre of mass moves and the reference point stays.
    SetPosition(reference);
    UpdateModelOffsets();
}

void Body::UpdateModelOffsets() {
    for (Model* model : impl_->models) {
        model->PlaceGeoms();
    }
}

void Body::AddForce(const Vec3& f) {
    dBodyAddForce(impl_->id, f.x, f.y, f.z);
}
void Body::AddTorque(const Vec3& t) {
    dBodyAddTorque(impl_->id, t.x, t.y, t.z);
}
void Body::AddForceAtPosition(const Vec3& f, const Vec3& p) {
    dBodyAddForceAtPos(impl_->id, f.x, f.y, f.z, p.x, p.y, p.z);
}

// An impulse is the force that changes the momentum by it within the next step.
void Body::AddImpulse(const Vec3& impulse) {
    // With a step of 0.02, an impulse of 2 becomes a force of 100; the momentum change is exact
    // only if the next step has that length.
    AddForce(Scale(impulse, 1.0f / universe_.impl_->h));
}
void Body::AddImpulseAtPosition(const Vec3& impulse, const Vec3& p) {
    AddForceAtPosition(Scale(impulse, 1.0f / universe_.impl_->h), p);
}

Vec3 Body::GetForce() const {
    return V(dBodyGetForce(impl_->id));
}
Vec3 Body::GetTorque() const {
    return V(dBodyGetTorque(impl_->id));
}

void Body::ResetForces() {
    dBodySetForce(impl_->id, 0, 0, 0);
    dBodySetTorque(impl_->id, 0, 0, 0);
}

void Body::Reset() {
    ResetForces();
    SetLinearVelocity({});
    SetAngularVelocity({});
    // Cleared along with the current velocities, so that a difference between the two shows no
    // jump.
    impl_->previousLinear = {};
    impl_->previousAngular = {};
}

}  // namespace physkit
