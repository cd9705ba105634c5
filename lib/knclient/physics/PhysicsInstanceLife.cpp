// Activating, deactivating and releasing an instance, and the owner's wake
// notification.
#include <algorithm>

#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/ModelUserData.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsInstanceMath.h"
#include "knclient/physics/PhysicsOwner.h"
#include "knclient/physics/PhysicsPools.h"
#include "knclient/physics/PhysicsTrace.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/physics/SharedGeometrySet.h"

using namespace physmath;

namespace {

// Moves a physics instance between its resting and simulated states and finally takes it apart.
// ActivateModel inserts the models into the space, switches off collisions between its own parts,
// adds terrain and zone, places everything where the owner is and then enables the bodies.
// Deactivate reverses that but keeps models, bodies and joints, so a later activation can insert
// them again, while ReleaseAll destroys them and returns the part records to their pool. The
// active flag ties the steps together: EnableAll and the warp methods do nothing until it is set.
template <class F>
void ForEachJoint(ModelPart* part, F f) {
    for (physkit::Constraint* c :
         {part->carWheelJoint, part->rproJoint, part->prismaticWheelJoint, part->springWheelJoint,
          part->ballSocketJoint, part->coneJoint, part->hingeJoint}) {
        if (c != nullptr) {
            f(c);
        }
    }
}

// The list is flat, two names per pair, and matches in either order: {"a", "b", "c", "d"} enables
// a-b and c-d but not b-c. An odd name left at the end is ignored by the i + 1 bound, and an empty
// list enables nothing.
bool PairEnabled(const std::vector<StringRef>& pairs, StringRef a, StringRef b) {
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if ((pairs[i] == a && pairs[i + 1] == b) || (pairs[i] == b && pairs[i + 1] == a)) {
            return true;
        }
    }
    return false;
}

void TraceOwnerName(PhysicsOwner* owner, const char* vehiclePrefix) {
    if (owner == nullptr) {
        return;
    }
    if (owner->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kAvatar) {
        PhysicsAvatarRole* avatar = owner->AsPhysicsAvatar();
        PhysicsTrace("\nAvatar with name %s", avatar != nullptr ? avatar->GetAvatarName() : "");
    } else {
        PhysicsTrace("%s%s", vehiclePrefix, owner->GetPhysicsOwnerClassName());
    }
}

}  // namespace

// A second call while active does nothing, so models are not inserted twice. The flag goes up in
// the middle, after the models are in the space but before the warps and EnableAll, because those
// return at once on an inactive instance.
void Physics_C::ActivateModel() {
    if (active || !canActivate || universe == nullptr) {
        return;
    }
    PhysicsFactory_C* factory = PhysicsFactory_C::Current();
    // 1. The trace.
    if (PhysicsTraceOn()) {
        PhysicsTrace("\n************Activating instance %x on tick %ld************", serial,
                     static_cast<long>(factory != nullptr ? factory->GetStepCount() : 0));
        TraceOwnerName(owner, " Vehicle with name ");
    }
    // 2. Models into the space.
    for (ModelPart* part : parts) {
        if (part->model != nullptr) {
            if (PhysicsTraceOn()) {
                PhysicsTrace("\nActivate model %x", static_cast<unsigned>(part->model->Id()));
            }
            universe->Insert(part->model);
        }
    }
    // 3. Parts of one instance collide only in the enabled pairs.
    for (ModelPart* a : parts) {
        for (ModelPart* b : parts) {
            if (a == b || a->model == nullptr || b->model == nullptr) {
                continue;
            }
            // The loops visit both (a, b) and (b, a), and PairEnabled gives the same answer for
            // each, so one pair is never half enabled. With no enabled pairs, no two parts of the
            // instance collide.
            if (!PairEnabled(enabledPairs, a->name, b->name)) {
                (void)universe->DisablePair(a->model, b->model);
            }
        }
    }
    // 4. Active.
    active = true;
    if (factory != nullptr) {
        factory->AddActiveInstance(this);
    }
    // 5. The collision zone.
    SetUpCollisionZone();
    universe->UpdateSpace();
    // 6. The terrain model, made against the count taken in advance.  When
    // it cannot be made the advance stays, so the release still returns it.
    CreateTerrainModel();
    if (terrainModel != nullptr) {
        terrainModelBudgeted = false;
        // 7. Only parts that collide with terrain touch it.
        for (ModelPart* part : parts) {
            // A part without the flag stays in the space and can still meet other models; just its
            // pair with this instance's terrain model is switched off.
            if (part->model != nullptr && (part->flags & ModelPart::kCollidesWithTerrain) == 0) {
                (void)universe->DisablePair(part->model, terrainModel);
            }
        }
    }
    // 8. Isolation and frame shields.
    if (factory != nullptr) {
        if (factory->IsIsolated(this)) {
            factory->IsolateInstance(this);
        } else {
            factory->DisableIsolatedCollisions(this);
        }
        factory->ExcludeFrameShields(this);
    }
    // 9. Where the owner is.
    if (owner != nullptr) {
        int32_t angles[3] = {0, 0, 0};
        // Orientation comes before position because WarpToPosition turns each part's rest offset
        // by the primary body's current rotation. In the other order the parts would be laid out
        // along the old heading.
        if (owner->GetSharedOrientation(angles)) {
            WarpToOrientation(angles, false);
        }
        Vector3d position;
        if (owner->GetSharedPosition(position)) {
            WarpToPosition(position, false);
        }
    }
    // 10. On the ground.
    neverActivated = false;
    PlaceGroundPartsOnTerrain();
    // 11. At rest.
    if (physkit::Body* body = GetPrimaryBody()) {
        // The warps clear velocities only when the owner supplies a pose, so the primary body is
        // stopped here in either case, before EnableAll sets it running.
        body->SetLinearVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    // 12. Into the simulation.
    EnableAll();
    universe->UpdateSpace();
    // 13. The owner's own steps.
    if (owner != nullptr) {
        const PhysicsOwner::Kind kind = owner->GetPhysicsOwnerKind();
        if (kind == PhysicsOwner::Kind::kAvatar) {
            DestroyLandModel();
        }
        if (kind == PhysicsOwner::Kind::kAvatar || kind == PhysicsOwner::Kind::kBattleFrame) {
            owner->OnPhysicsActivated();
        }
    }
}

// Keeps the kit objects alive and takes them only out of the simulation and the space. Nothing
// happens when canDeactivate is clear or the instance is already inactive.
void Physics_C::Deactivate() {
    if (!canDeactivate || !active) {
        return;
    }
    PhysicsFactory_C* factory = PhysicsFactory_C::Current();
    // 1. The trace.
    if (PhysicsTraceOn()) {
        PhysicsTrace("************\nDeactivating instance %x on tick %ld************", serial,
                     static_cast<long>(factory != nullptr ? factory->GetStepCount() : 0));
        TraceOwnerName(owner, "\nVehicle with name ");
    }
    // 2. The zone back to its pool.
    if (collisionZone != nullptr) {
        // The zone is released before it goes back to the pool, and the pointer is cleared so that
        // this instance no longer refers to a pooled object.
        collisionZone->Release();
        ReturnCollisionZone(collisionZone);
        collisionZone = nullptr;
    }
    // 3. Bodies out of the simulation, models out of the space.
    for (ModelPart* part : parts) {
        if (part->model == nullptr) {
            continue;
        }
        // A model without a body is still removed from the space; only the disabling depends on a
        // body.
        if (physkit::Body* body = part->model->GetBody()) {
            body->Disable();
        }
        universe->Remove(part->model);
        if (part->aggregate == nullptr && PhysicsTraceOn()) {
            PhysicsTrace("\nRemoved model %x", static_cast<unsigned>(part->model->Id()));
        }
    }
    // 4. Joints.
    for (ModelPart* part : parts) {
        ForEachJoint(part, [](physkit::Constraint* c) { c->Disable(); });
    }
    if (rootJoint != nullptr) {
        rootJoint->Disable();
    }
    // The land spheres hang on the primary body: left running they would
    // wake it again through their joints.  ActivateLandModel enables them.
    for (ModelPart* part : landParts) {
        ForEachJoint(part, [](physkit::Constraint* c) { c->Disable(); });
        if (physkit::Body* body = GetPartBody(part)) {
            body->Disable();
        }
    }
    // 5. The map's shapes around it.
    ReleaseStaticShapes();
    // 6. The terrain model, counted in advance again.
    if (terrainModel != nullptr && PhysicsTraceOn()) {
        PhysicsTrace("\nRemoving terrain model %x", static_cast<unsigned>(terrainModel->Id()));
    }
    DestroyTerrainModel();
    // The count is held in advance again even if no terrain model had been made. In that case
    // ActivateModel left the flag as it was, so this line changes nothing and the next activation
    // starts from the same state.
    terrainModelBudgeted = true;
    active = false;
    // 7. Off the active list.
    if (factory != nullptr) {
        factory->RemoveActiveInstance(this);
    }
}

// Needs active to be set already, which is why ActivateModel calls it late. It enables bodies in
// one pass and joints in a second, so the bodies of all parts that take part are running before
// the first joint is.
void Physics_C::EnableAll() {
    if (!active || !canActivate) {
        return;
    }
    const bool avatar =
        owner != nullptr && owner->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kAvatar;
    // An avatar's ground contact parts are left out of both passes, so neither their bodies nor
    // their joints are enabled here. For other owners, and without an owner, no part is skipped.
    auto skipped = [&](const ModelPart* part) {
        return avatar && (part->flags & ModelPart::kGroundContact) != 0;
    };
    for (ModelPart* part : parts) {
        if (part->model != nullptr && !skipped(part)) {
            if (physkit::Body* body = part->model->GetBody()) {
                body->Enable();
            }
        }
    }
    for (ModelPart* part : parts) {
        if (!skipped(part)) {
            ForEachJoint(part, [](physkit::Constraint* c) { c->Enable(); });
        }
    }
    if (rootJoint != nullptr) {
        rootJoint->Enable();
    }
}

// A vehicle hears on the last sub-step whether or not a wake is pending, with the real sub-step
// number. In all other cases, including a vehicle's earlier sub-steps, the owner hears only of a
// pending wake, and the number passed is 1.
void Physics_C::NotifyOwnerAwake(bool lastSubStep, int32_t subStep) {
    if (owner != nullptr) {
        if (owner->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kVehicle && lastSubStep) {
            owner->OnPhysicsWake(wakePending != 0, subStep);
        } else if (wakePending != 0) {
            owner->OnPhysicsWake(true, 1);
        }
    }
    // The pending wake is dropped only once the primary body is really enabled. Until then it
    // stays set and the next call reports it again.
    if (IsPrimaryBodyEnabled()) {
        wakePending = 0;
    }
}

// Tells the owner first, while the instance is still whole, then removes, destroys and pools in
// that order.
void Physics_C::ReleaseAll() {
    PhysicsFactory_C* factory = PhysicsFactory_C::Current();
    // 1. The owner hears of it.
    if (owner != nullptr) {
        owner->OnPhysicsWake(true, 1);
    }
    // Without a universe there is nothing to call for destroying kit objects, so just the part
    // records go back to the pool.
    if (universe == nullptr) {
        for (ModelPart* part : parts) {
            ReturnModelPart(part);
        }
        parts.clear();
        return;
    }
    // 2. The land model.
    DestroyLandModel();
    // 3. Out of the simulation.
    if (active) {
        for (ModelPart* part : parts) {
            if (part->model != nullptr) {
                if (physkit::Body* body = part->model->GetBody()) {
                    body->Disable();
                }
                universe->Remove(part->model);
            }
        }
    }
    // 4. Every kit object; every part record back to the pool.  Destroying a
    // body destroys the joints attached to it, the root joint included.
    for (ModelPart* part : parts) {
        if (part->model != nullptr) {
            // The instance owns the user data hung on each model, so it is deleted here, and the
            // pointer is cleared before the model itself is destroyed.
            delete static_cast<ModelUserData*>(part->model->GetUserData());
            part->model->SetUserData(nullptr);
            // The body is fetched while the model still exists, since the model is the way to
            // reach it and is gone after the next call.
            physkit::Body* body = part->model->GetBody();
            universe->DestroyModel(part->model);
            part->model = nullptr;
            if (factory != nullptr) {
                (void)factory->ForgetModel();
            }
            if (body != nullptr) {
                universe->DestroyBody(body);
            }
        }
        // Member records of an aggregate go back to the pool before the record that lists them.
        // The list is emptied so that the pooled record keeps no pointers to them.
        if (part->aggregate != nullptr) {
            for (ModelPart* member : part->members) {
                ReturnModelPart(member);
            }
            part->members.clear();
            (void)universe->DestroyGeometry(part->aggregate);
            part->aggregate = nullptr;
        }
        ReturnModelPart(part);
    }
    // 5. Nothing left.
    parts.clear();
    rootPart = nullptr;
    rootJoint = nullptr;
    // 6. The share group's geometry, once.
    if (geometrySet != nullptr && factory != nullptr) {
        // The set is shared, so this instance gives up one use, and the factory drops the set only
        // when the count reaches zero. With two users, the first release leaves 1 and the geometry
        // stays; the second leaves 0 and it goes.
        geometrySet->DropUse();
        if (geometrySet->GetUseCount() == 0) {
            (void)factory->DropGeometrySet(geometryShareGroup);
        }
        geometrySet = nullptr;
        if (geometryShareGroup == 0) {
            (void)factory->ForgetModel();
            (void)factory->ForgetModel();
        }
    }
}
