// The physics instance's life, its lookups and its plain body access.
#include "knclient/physics/Physics_C.h"

#include <algorithm>

#include "knclient/physics/ModelPart.h"
#include "knclient/physics/ModelUserData.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsInstanceMath.h"
#include "knclient/physics/PhysicsOwner.h"
#include "knclient/physics/PhysicsPools.h"
#include "knclient/physics/PhysicsTrace.h"

using namespace physmath;

namespace {
uint32_t gNextSerial = 1;
// OffsetOf hands out this address, so it has to outlive every call.
const Vector3d kZero;
}  // namespace

Physics_C::Physics_C() : serial(gNextSerial++) {}

// The static shapes and the zone go while the instance is still whole, since box user data points
// back to it and removing shapes needs its universe. The factory's list of active instances is
// left last.
Physics_C::~Physics_C() {
    ReleaseAll();
    PhysicsFactory_C* factory = PhysicsFactory_C::Current();
    // One count is given back in either case: for a terrain model that exists, or for one that was
    // budgeted but is not there. The branches exclude each other, so it is never returned twice.
    if (terrainModel != nullptr) {
        DestroyTerrainModel();
        if (factory != nullptr) {
            (void)factory->ForgetModel();
        }
    } else if (terrainModelBudgeted && factory != nullptr) {
        (void)factory->ForgetModel();
    }
    terrainModelBudgeted = false;
    ReleaseStaticShapes();
    // The zone is released before it goes back to its pool, and the pointer is cleared so that it
    // cannot be returned again.
    if (collisionZone != nullptr) {
        collisionZone->Release();
        ReturnCollisionZone(collisionZone);
        collisionZone = nullptr;
    }
    if (factory != nullptr) {
        factory->RemoveActiveInstance(this);
    }
}

const char* Physics_C::OwnerClassName() const {
    return owner != nullptr ? owner->GetPhysicsOwnerClassName() : "(none)";
}

// --- Root and parts ------------------------------------------------------------------

physkit::Body* Physics_C::GetPrimaryBody() {
    // Null when there is no root part or the root has no model yet, so the callers here test the
    // result.
    return rootPart != nullptr && rootPart->model != nullptr ? rootPart->model->GetBody() : nullptr;
}

physkit::Body* Physics_C::GetPartBody(ModelPart* part) {
    return part != nullptr && part->model != nullptr ? part->model->GetBody() : nullptr;
}

void Physics_C::GetConstraintPosition(Vector3d& out) {
    out = rootJoint != nullptr ? FromKit(rootJoint->GetPosition()) : Vector3d{};
}

// The angles are zeroed first, so a missing joint gives zeros and not the caller's old values.
void Physics_C::GetConstraintOrientation(int32_t out[3]) {
    out[0] = out[1] = out[2] = 0;
    if (rootJoint != nullptr) {
        QuaternionToEuler(FromKit(rootJoint->GetRPRORotation()), out);
    }
}

void Physics_C::GetPosition(Vector3d& out) {
    physkit::Body* body = GetPrimaryBody();
    out = body != nullptr ? FromKit(body->GetPosition()) : Vector3d{};
}

// An inactive instance gives zeros, but an active one without a body leaves the caller's angles
// untouched. GetPosition, in contrast, always writes a value.
void Physics_C::GetOrientation(int32_t out[3]) {
    if (!active) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    if (physkit::Body* body = GetPrimaryBody()) {
        QuaternionToEuler(FromKit(body->GetQuaternion()), out);
    }
}

void Physics_C::GetPartPosition(ModelPart* part, Vector3d& out) {
    physkit::Body* body = GetPartBody(part);
    out = body != nullptr ? FromKit(body->GetPosition()) : Vector3d{};
}

// A part without a body gives zeros, while a null part leaves the caller's angles as they were.
void Physics_C::GetPartOrientation(ModelPart* part, int32_t out[3]) {
    if (physkit::Body* body = GetPartBody(part)) {
        QuaternionToEuler(FromKit(body->GetQuaternion()), out);
    } else if (part != nullptr) {
        out[0] = out[1] = out[2] = 0;
    }
}

void Physics_C::SetPartPosition(ModelPart* part, const Vector3d& position) {
    if (physkit::Body* body = GetPartBody(part)) {
        body->SetPosition(ToKit(position));
    }
}

void Physics_C::SetPartOrientation(ModelPart* part, const int32_t angles[3]) {
    if (physkit::Body* body = GetPartBody(part)) {
        body->SetQuaternion(QuatOfAngles(angles));
    }
}

// On false the output is not written, so the caller must check the result before using it.
bool Physics_C::GetCenterOfMassOffset(Vector3d& out) {
    physkit::Body* body = GetPrimaryBody();
    if (body == nullptr) {
        return false;
    }
    out = FromKit(body->GetCenterOfMassOffset());
    return true;
}

// Changes only the first part that has an aggregate and at least two members, then returns.
// Element 1 is the second element, and m[14] is the z of its translation.
void Physics_C::SetAggregateElementHeight(float z) {
    for (ModelPart* part : parts) {
        if (part->aggregate == nullptr || part->members.size() < 2) {
            continue;
        }
        if (const physkit::Transform* element = part->aggregate->ElementTransform(1)) {
            // The aggregate gives read-only access, so a copy is changed and handed back; the
            // rotation, x and y stay the same.
            physkit::Transform changed = *element;
            changed.m[14] = z;
            (void)part->aggregate->SetElementTransform(1, changed);
        }
        return;
    }
}

// --- Freezing ---------------------------------------------------------------------------

void Physics_C::FreezeModels() {
    // Models that are not in space are passed over, so parts still waiting to be inserted are not
    // frozen by this call.
    for (ModelPart* part : parts) {
        if (part->model != nullptr && part->model->IsInSpace()) {
            universe->Freeze(part->model);
        }
    }
}

void Physics_C::UnfreezeModels() {
    for (ModelPart* part : parts) {
        if (part->model != nullptr && part->model->IsFrozen()) {
            universe->Unfreeze(part->model);
        }
    }
}

bool Physics_C::IsFrozen() {
    return rootPart != nullptr && rootPart->model != nullptr && rootPart->model->IsFrozen();
}

// --- Others, holding and isolation -----------------------------------------------------

void Physics_C::DeactivateInstance(Physics_C* other) {
    // The test for active means that an instance already inactive is not taken down twice.
    if (other != nullptr && other->active) {
        other->Deactivate();
    }
}

int32_t Physics_C::Hold(bool hold) {
    if (hold) {
        return ++holdCount;
    }
    // The stored count stops at 0, but the result does not. Releasing from 2 stores and returns 1;
    // releasing from 0 stores 0 and returns -1, which tells the caller that no hold was open.
    const int32_t result = holdCount - 1;
    holdCount = std::max(0, result);
    return result;
}

void Physics_C::LeaveIsolation() {
    PhysicsFactory_C* factory = PhysicsFactory_C::Current();
    // The frame shields are excluded only when an isolation really ended, and after it did, so
    // calling this on an instance that is not isolated changes nothing.
    if (factory != nullptr && factory->IsIsolated(this)) {
        factory->EndIsolation(this);
        factory->ExcludeFrameShields(this);
    }
}

void Physics_C::Isolate() {
    if (PhysicsFactory_C* factory = PhysicsFactory_C::Current()) {
        factory->IsolateInstance(this);
    }
}

// Without a factory nothing can be isolated, so the answer is true.
bool Physics_C::IsNotIsolated() {
    PhysicsFactory_C* factory = PhysicsFactory_C::Current();
    return factory == nullptr || !factory->IsIsolated(this);
}

// --- Enabled state ------------------------------------------------------------------------

bool Physics_C::IsPrimaryBodyEnabled() {
    // A missing body counts as not enabled, and through that IsAtRest reports an instance without
    // a body as resting.
    physkit::Body* body = GetPrimaryBody();
    return body != nullptr && body->IsEnabled();
}

bool Physics_C::IsRootModelBodyEnabled() {
    return IsPrimaryBodyEnabled();
}

bool Physics_C::IsConstraintEnabled() {
    return rootJoint != nullptr && rootPart != nullptr && rootJoint->IsEnabled();
}

bool Physics_C::IsAtRest() {
    // Called by the vehicles' and soldiers' resting queries.
    return !active || !IsPrimaryBodyEnabled();
}

bool Physics_C::MovedInLastStep() {
    // Called by the deployables and drop pods after a frame's steps.
    physkit::Body* body = GetPrimaryBody();
    if (body == nullptr) {
        return false;
    }
    // Before the first sync there is no position to compare with, so the body counts as moved.
    // Afterwards the comparison has no tolerance, and even the smallest change counts.
    return !syncedOnce || !(FromKit(body->GetPosition()) == lastSyncedPosition);
}

// --- Lookups --------------------------------------------------------------------------------

ModelPart* Physics_C::FindPartByName(StringRef name) {
    // Looks at a part, then at its members, before going on to the next part. If names repeat, the
    // first in that order wins.
    for (ModelPart* part : parts) {
        if (part->name == name) {
            return part;
        }
        for (ModelPart* member : part->members) {
            if (member->name == name) {
                return member;
            }
        }
    }
    return nullptr;
}

ModelPart* Physics_C::FindPartByCookie(StringRef cookie) {
    for (ModelPart* part : parts) {
        if (part->cookie == cookie) {
            return part;
        }
        for (ModelPart* member : part->members) {
            if (member->cookie == cookie) {
                return member;
            }
        }
    }
    return nullptr;
}

namespace {
// Never returns null; an unknown part gives the shared zero vector. Other results point into the
// part, so they are valid only as long as it is.
const Vector3d* OffsetOf(const ModelPart* part) {
    if (part == nullptr) {
        return &kZero;
    }
    const Vector3d& b = part->bodyPosition;
    // The body position counts as unset up to a length of 0.01. For (0.005, 0, 0) the square is
    // 0.000025, so the rest position is used.
    return b.Dot(b) > 0.0001f ? &part->bodyPosition : &part->restPosition;
}
}  // namespace

const Vector3d* Physics_C::GetPartOffsetByName(StringRef name) {
    return OffsetOf(FindPartByName(name));
}

const Vector3d* Physics_C::GetPartOffsetByCookie(StringRef cookie) {
    return OffsetOf(FindPartByCookie(cookie));
}

// A member has the index of the listed part that holds it, not one of its own; -1 means null or
// not found.
int32_t Physics_C::GetJointIndex(const ModelPart* part) const {
    if (part == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const ModelPart* listed = parts[i];
        if (listed == part || std::find(listed->members.begin(), listed->members.end(), part) !=
                                  listed->members.end()) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

ModelPart* Physics_C::FindPartByModel(const physkit::Model* model) {
    // Needed because a part without a model holds null and would otherwise match a null search.
    if (model == nullptr) {
        return nullptr;
    }
    for (ModelPart* part : parts) {
        if (part->model == model) {
            return part;
        }
        for (ModelPart* member : part->members) {
            if (member->model == model) {
                return member;
            }
        }
    }
    // Land parts are kept outside `parts`, so they need their own pass; their members are not
    // searched.
    for (ModelPart* part : landParts) {
        if (part->model == model) {
            return part;
        }
    }
    return nullptr;
}

ModelPart* Physics_C::FindPartByGeometry(const physkit::Geometry* geometry) {
    // As with models, a part without geometry would match null.
    if (geometry == nullptr) {
        return nullptr;
    }
    for (ModelPart* part : parts) {
        if (part->geometry == geometry) {
            return part;
        }
        for (ModelPart* member : part->members) {
            if (member->geometry == geometry) {
                return member;
            }
        }
    }
    for (ModelPart* part : landParts) {
        if (part->geometry == geometry) {
            return part;
        }
    }
    return nullptr;
}

// Takes the first joint that is set, in the order of the list, and returns its first body for
// index 0 or its second for index 1. Any other index gives null.
physkit::Body* Physics_C::GetConstraintBody(ModelPart* joint, int32_t index) {
    if (joint == nullptr || index < 0 || index > 1) {
        return nullptr;
    }
    for (physkit::Constraint* c :
         {joint->ballSocketJoint, joint->hingeJoint, joint->carWheelJoint, joint->rproJoint,
          joint->prismaticWheelJoint, joint->springWheelJoint, joint->coneJoint}) {
        if (c != nullptr) {
            return index == 0 ? c->FirstBody() : c->SecondBody();
        }
    }
    return nullptr;
}

void Physics_C::GetConstraintWorldPosition(ModelPart* joint, Vector3d& out) {
    // Zeroed up front, because only the three joint kinds below supply a position; a part with
    // another kind of joint gives the zero vector.
    out = {};
    if (joint == nullptr) {
        return;
    }
    for (physkit::Constraint* c :
         {joint->ballSocketJoint, joint->hingeJoint, joint->carWheelJoint}) {
        if (c != nullptr) {
            out = FromKit(c->GetPosition());
            return;
        }
    }
}

void Physics_C::InspectConstraint(ModelPart* joint, int32_t, int32_t, int32_t) {
    Vector3d where;
    GetConstraintWorldPosition(joint, where);
    (void)GetConstraintBody(joint, 0);
    (void)GetConstraintBody(joint, 1);
}

StringRef Physics_C::GetMaterialName(int32_t material) {
    PhysicsFactory_C* factory = PhysicsFactory_C::Current();
    // Without a factory there is no material table to ask, so every number gets the name
    // "default".
    return factory != nullptr ? factory->FindMaterialName(material) : InternName("default");
}

void Physics_C::SetOwner(PhysicsOwner* newOwner) {
    owner = newOwner;
    // Only owners of exactly this kind go on. Hover vehicles and battle frames have kinds of their
    // own and return here, as does a null owner, which simply clears the link.
    if (owner == nullptr || owner->GetPhysicsOwnerKind() != PhysicsOwner::Kind::kVehicle) {
        return;
    }
    if (PhysicsVehicleRole* vehicle = owner->AsPhysicsVehicle()) {
        Vector3d factors;
        // When the vehicle supplies no factors, the instance's present ones are left alone.
        if (vehicle->GetAggregateInertiaFactors(factors)) {
            SetAggregateInertiaFactors(factors);
        }
    }
}

// Applies the strengths stored in the instance again, so they must have been set before this is
// called.
void Physics_C::RestoreDefaultOrientationConstraint() {
    ConstrainOrientation(defaultOrientationStrengths.x, defaultOrientationStrengths.y,
                         defaultOrientationStrengths.z);
}
