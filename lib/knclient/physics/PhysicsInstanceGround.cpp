// Ground contact and collision filtering: the collision zone and terrain
// model, the triangle callbacks, ground placement, the land model and the
// switching of collisions between models and instances.
#include <algorithm>
#include <cstring>

#include "game_engine/world/CollisionZone.h"
#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/physics/ModelUserData.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsInstanceMath.h"
#include "knclient/physics/PhysicsOwner.h"
#include "knclient/physics/PhysicsPartTools.h"
#include "knclient/physics/PhysicsPools.h"
#include "knclient/physics/PhysicsTrace.h"
#include "knclient/physics/Physics_C.h"

using namespace physmath;

namespace {

// Build data for one sphere of the land model. CreateLandModelInfo makes a body of it and, in a
// second pass, a joint to the primary body. The sphere and the joint each take a part record of
// their own, hence the two names.
struct LandSphere {
    const char* name;
    const char* joint;
    float radius;
    float mass;
    // Height relative to the position the model is built at, negative for below. With the position
    // at z 20 the second sphere, at -0.75, starts at z 19.25.
    float offset;
};
constexpr LandSphere kLandSpheres[2] = {{"feetland1", "feetlandrpro1", 0.1f, 0.1f, 0.0f},
                                        {"feetland2", "feetlandrpro2", 0.1f, 0.1f, -0.75f}};

// Which side of a pair a triangle callback reads: the triangle list's data.
const ModelUserData* ListData(const physkit::TriangleQuery& query) {
    return query.listModel != nullptr
               ? static_cast<const ModelUserData*>(query.listModel->GetUserData())
               : nullptr;
}

}  // namespace

// --- Terrain triangles and the callbacks --------------------------------------------------

void Physics_C::SetTerrainTriangles(const physkit::Triangle* triangles, int32_t count) {
    terrainMaterials.clear();
    if (triangles == nullptr || count <= 0) {
        terrainTriangles.clear();
        terrainTriangleCount = 0;
        return;
    }
    terrainTriangles.assign(triangles, triangles + count);
    terrainMaterials.assign(static_cast<size_t>(count), nullptr);
    terrainTriangleCount = count;
}

// Rebuilds the triangle and material lists from the records of the collision zone. Without a zone
// the previous lists stay as they are; with a zone that returns no records they end up empty.
void Physics_C::UpdateTerrainTriangles() {
    if (collisionZone == nullptr) {
        return;
    }
    int32_t count = 0;
    const engine3d::CollisionTri* records = collisionZone->GetWorld(count);
    terrainTriangles.clear();
    terrainMaterials.clear();
    for (int32_t i = 0; records != nullptr && i < count; ++i) {
        const engine3d::CollisionTri& t = records[i];
        // A record lacking a corner is dropped from both lists alike, so index i still means the
        // same triangle in each.
        if (t.corners[0] == nullptr || t.corners[1] == nullptr || t.corners[2] == nullptr) {
            continue;
        }
        physkit::Triangle out;
        out.a = ToKit(*t.corners[0]);
        out.b = ToKit(*t.corners[1]);
        out.c = ToKit(*t.corners[2]);
        out.user = static_cast<int32_t>(t.word);
        terrainTriangles.push_back(out);
        terrainMaterials.push_back(t.material);
    }
    // The count is taken from the kept triangles, not from the records: 5 records with one
    // incomplete give 4. TerrainTriangleCallback copies this many, so it must not exceed the size
    // of the list.
    terrainTriangleCount = static_cast<int32_t>(terrainTriangles.size());
}

// The contact value counts from 1: value 1 reads entry 0, and with 4 materials value 4 reads the
// last one. Zero, negative values and values past the end give null, as does a triangle without a
// material.
engine3d::Material* Physics_C::GetTerrainMaterial(int32_t contactUser) const {
    if (contactUser < 1 || static_cast<size_t>(contactUser) > terrainMaterials.size()) {
        return nullptr;
    }
    return terrainMaterials[static_cast<size_t>(contactUser) - 1];
}

// Hands the stored terrain triangles to the physics engine. The instance is found through the user
// data of the list model and not through the last argument, so nothing is reported until
// CreateTerrainModel has attached that data.
int Physics_C::TerrainTriangleCallback(const physkit::TriangleQuery& query, physkit::Triangle* out,
                                       int capacity, void*) {
    const ModelUserData* data = ListData(query);
    Physics_C* instance = data != nullptr ? data->terrainInstance : nullptr;
    if (instance == nullptr || out == nullptr) {
        return 0;
    }
    // With 250 triangles and room for 100, the first 100 are copied and the rest are left out. A
    // negative capacity becomes 0.
    const int n = std::max(0, std::min(capacity, instance->terrainTriangleCount));
    std::copy_n(instance->terrainTriangles.data(), n, out);
    if (PhysicsTraceOn() && IsPhysicsTraceFileOpen()) {
        PhysicsTrace("\nTerrain Triangle Callback: Reported %d tris (%d, %d) for obj %s\n", n,
                     instance->terrainTriangleCount, capacity, instance->OwnerClassName());
    }
    return n;
}

// Works like the terrain callback, but the triangles belong to the barrier source in the user data
// and are fetched from it at each query.
int Physics_C::BarrierTriangleCallback(const physkit::TriangleQuery& query, physkit::Triangle* out,
                                       int capacity, void*) {
    const ModelUserData* data = ListData(query);
    BarrierTriangleSource* source = data != nullptr ? data->triangleSource : nullptr;
    if (source == nullptr || out == nullptr) {
        return 0;
    }
    const int32_t available = source->GetTriangleCount();
    const physkit::Triangle* triangles = source->GetTriangles();
    // A source without an array counts as 0 triangles whatever its count says, so the copy below
    // never reads through the null pointer.
    const int n = triangles != nullptr ? std::max(0, std::min(capacity, available)) : 0;
    std::copy_n(triangles, n, out);
    if (PhysicsTraceOn() && IsPhysicsTraceFileOpen()) {
        PhysicsTrace("\nBarrier Triangle Callback: Reported %d tris (%d, %d) for obj %s\n", n,
                     available, capacity, "ClientForceDome");
    }
    return n;
}

// --- Zone and terrain model -------------------------------------------------------------------

void Physics_C::SetUpCollisionZone() {
    collisionZone = TakeCollisionZone();
    if (collisionZone == nullptr) {
        // An empty pool: no zone, no ground look-ups.
        PhysicsTrace("Physics_C::ActivateModel(): No collision zone left for obj %s.\n",
                     OwnerClassName());
        return;
    }
    ApplyCollisionZoneRegion();
}

void Physics_C::RefreshCollisionZoneRegion() {
    if (collisionZone != nullptr) {
        ApplyCollisionZoneRegion();
    }
}

// Needs a zone; both callers test for one first. Without an owner the region keeps the values it
// was constructed with.
void Physics_C::ApplyCollisionZoneRegion() {
    PhysicsOwner::ZoneRegion region;
    if (owner != nullptr) {
        owner->GetCollisionZoneRegion(region);
    }
    (void)collisionZone->SetAcquireRegion(region.low, region.high, region.margin, region.value,
                                          region.full, region.mode);
    if (owner != nullptr && owner->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kVehicle) {
        PhysicsVehicleRole* vehicle = owner->AsPhysicsVehicle();
        // For a vehicle that floats at its maximum drag depth the height offset is the negated
        // depth: a depth of 2 gives -2. Other owners leave the offset untouched here.
        if (vehicle != nullptr && vehicle->FloatsAtMaxDragDepth()) {
            collisionZone->SetHeightOffset(-vehicle->GetWaterMaxDragDepth());
        }
    }
}

// Builds a static model whose triangles come from TerrainTriangleCallback on demand. When either
// creation step fails, both pointers are left null, which is what the enable, disable and destroy
// methods test for.
void Physics_C::CreateTerrainModel() {
    terrainGeometry = universe->CreateTriangleList(
        {kWorldMin, kWorldMin, 0}, {kWorldMax, kWorldMax, kWorldTop}, kTerrainTrianglesPerQuery,
        &Physics_C::TerrainTriangleCallback, this);
    if (terrainGeometry == nullptr) {
        return;
    }
    physkit::Transform world;
    terrainModel = universe->CreateStaticModel(terrainGeometry, world);
    if (terrainModel == nullptr) {
        (void)universe->DestroyGeometry(terrainGeometry);
        terrainGeometry = nullptr;
        return;
    }
    terrainModel->SetMaterial(0);
    universe->Insert(terrainModel);
    universe->Freeze(terrainModel);
    if (PhysicsTraceOn()) {
        PhysicsTrace("\nActivating terrain model %x", static_cast<unsigned>(terrainModel->Id()));
    }
    // This record links the model back to the instance, and the callback depends on it. The
    // model's user data pointer is the owner; DestroyTerrainModel deletes the record.
    auto* data = new ModelUserData();
    data->staticKind = ModelUserData::kTerrainKind;
    data->terrainInstance = this;
    terrainModel->SetUserData(data);
    // Runs last, when the terrain model is in place and carries its data. Without a current
    // factory the step is skipped.
    if (PhysicsFactory_C* factory = PhysicsFactory_C::Current()) {
        factory->DisableCollisionsWithOthers(this);
    }
}

// Takes the model out of the universe before freeing its user data, and destroys the geometry
// after the model that uses it. Both parts are tested separately and nulled, so a second call does
// nothing.
void Physics_C::DestroyTerrainModel() {
    if (terrainModel != nullptr) {
        universe->Remove(terrainModel);
        delete static_cast<ModelUserData*>(terrainModel->GetUserData());
        terrainModel->SetUserData(nullptr);
        universe->DestroyModel(terrainModel);
        terrainModel = nullptr;
    }
    if (terrainGeometry != nullptr) {
        (void)universe->DestroyGeometry(terrainGeometry);
        terrainGeometry = nullptr;
    }
}

// Collision is switched per pair, so each part model is paired with the terrain model in turn.
// Parts without a model are not in the list.
void Physics_C::EnableTerrainCollisions() {
    if (!active || terrainModel == nullptr) {
        return;
    }
    for (physkit::Model* model : PartModels()) {
        (void)universe->EnablePair(model, terrainModel);
    }
}

void Physics_C::DisableTerrainCollisions() {
    if (!active || terrainModel == nullptr) {
        return;
    }
    for (physkit::Model* model : PartModels()) {
        (void)universe->DisablePair(model, terrainModel);
    }
}

// --- Ground placement -------------------------------------------------------------------------

void Physics_C::PlaceGroundPartsOnTerrain() {
    // 1. Reference position and angles.
    Vector3d reference;
    int32_t angles[3] = {0, 0, 0};
    if (owner == nullptr || !owner->GetSharedPosition(reference)) {
        GetPosition(reference);
    }
    if (owner != nullptr && owner->GetSharedOrientation(angles)) {
        for (int32_t& a : angles) {
            a &= kAngleMask;
        }
    }
    // Both limits are exclusive: 8192 counts as flipped, 6144 and 10240 do not. The test relies on
    // the masking above, and the third angle plays no part in it.
    auto flipped = [](int32_t a) { return a > 6144 && a < 10240; };
    const bool upsideDown = flipped(angles[0]) || flipped(angles[1]);
    // 2. The ground around it.
    if (collisionZone != nullptr) {
        (void)collisionZone->Acquire(reference, "lib/knclient/physics_factory", __LINE__);
    }
    const physkit::Quat turn = QuatOfAngles(angles);
    // 3. Each ground-contact sphere.
    for (ModelPart* part : parts) {
        // Parts without ground contact, or without a model such as pure joint records, are not
        // moved. Their wheel joint, if they have one, still gets its steering motor set.
        if (part->model == nullptr || (part->flags & ModelPart::kGroundContact) == 0) {
            if (part->carWheelJoint != nullptr) {
                part->carWheelJoint->SetSteeringMotor(0, 1e20f);
            }
            continue;
        }
        physkit::Geometry* geometry = part->model->GetGeometry();
        physkit::Body* body = part->model->GetBody();
        if (geometry == nullptr || body == nullptr ||
            geometry->Kind() != physkit::GeometryKind::kSphere || !(geometry->Radius() > 0)) {
            continue;
        }
        // Without a zone there is no ground height to compare with, so the sphere keeps its
        // position, velocity and rotation.
        if (collisionZone == nullptr) {
            continue;
        }
        physkit::Vec3 p = body->GetPosition();
        const Vector3d& query = collisionZone->queryPosition;
        // The ground height is looked up again only when the sphere is more than 0.1 from the last
        // query point on some axis. A sphere 0.05 away uses the height already held. The new point
        // is stored in the zone, so the next sphere is compared with this one's position.
        if (std::fabs(p.x - query.x) > 0.1f || std::fabs(p.y - query.y) > 0.1f ||
            std::fabs(p.z - query.z) > 0.1f) {
            collisionZone->queryPosition = FromKit(p);
            (void)collisionZone->UpdateGroundZ();
        }
        // Height of the centre when the sphere just touches the ground. With ground at 10 and
        // radius 0.5 it is 10.5: a sphere at 10.2 is raised to 10.5, one at 11 stays there.
        // Spheres are lifted, never pulled down.
        const float rest = collisionZone->groundZ + geometry->Radius();
        // An upside-down owner has its spheres shifted by the part's lower limit instead, with no
        // comparison against the ground.
        if (upsideDown) {
            p.z += part->lowLimit.z;
        } else if (p.z < rest) {
            p.z = rest;
        }
        body->SetPosition(p);
        // Velocities and gathered forces are cleared so that motion from before the placement does
        // not carry the sphere away from its new spot.
        body->SetLinearVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
        body->SetQuaternion(turn);
        body->ResetForces();
    }
}

// --- Land model -------------------------------------------------------------------------------

int32_t Physics_C::CreateLandModelInfo(const Vector3d& position) {
    physkit::Body* primary = GetPrimaryBody();
    ModelPart* spheres[2] = {nullptr, nullptr};
    // 1. The two spheres.
    for (int i = 0; i < 2; ++i) {
        const LandSphere& land = kLandSpheres[i];
        ModelPart* part = TakeModelPart();
        if (part == nullptr) {
            PhysicsTrace("Physics_C::CreateLandModelInfo(): No part record left for '%s'.\n",
                         land.name);
            continue;
        }
        physkit::Geometry* geometry = universe->CreateSphere(land.radius);
        // Each creation runs only if the one before it succeeded, so a null model covers all three
        // failures. The branch below undoes whatever was made and gives the part record back.
        physkit::Body* body = geometry != nullptr ? universe->CreateBody() : nullptr;
        physkit::Model* model = body != nullptr ? universe->CreateModel(geometry) : nullptr;
        if (model == nullptr) {
            if (body != nullptr) {
                universe->DestroyBody(body);
            }
            if (geometry != nullptr) {
                (void)universe->DestroyGeometry(geometry);
            }
            ReturnModelPart(part);
            continue;
        }
        const float inertia = 0.4f * land.radius * land.mass;
        body->SetMass(land.mass);
        body->SetInertiaDiagonal({inertia, inertia, inertia});
        model->SetBody(body);
        model->SetMaterial(0);
        AttachUserData(model);
        part->name = part->cookie = InternName(land.name);
        part->model = model;
        part->geometry = geometry;
        part->restPosition = part->bodyPosition = {0, 0, land.offset};
        part->bone = 0;
        part->flags = ModelPart::kGroundContact | ModelPart::kCollidesWithObjects |
                      ModelPart::kCollidesWithTerrain;
        body->SetPosition(ToKit(position + Vector3d{0, 0, land.offset}));
        universe->Insert(model);
        // The records go into landParts and not into parts, so PartModels does not return them.
        // That is why the pair between the two spheres is disabled separately below.
        landParts.push_back(part);
        spheres[i] = part;
    }
    // 2. They touch nothing of the instance, nor each other.
    for (physkit::Model* model : PartModels()) {
        for (ModelPart* sphere : spheres) {
            if (sphere != nullptr) {
                (void)universe->DisablePair(model, sphere->model);
            }
        }
    }
    if (spheres[0] != nullptr && spheres[1] != nullptr) {
        (void)universe->DisablePair(spheres[0]->model, spheres[1]->model);
    }
    universe->UpdateSpace();
    // 3. The joints holding them under the primary body.
    for (int i = 0; i < 2; ++i) {
        if (primary == nullptr) {
            PhysicsTrace(
                "Physics_C::CreateLandModelInfo(): Could not locate land parent body for RPRO "
                "constraint.\n");
            continue;
        }
        if (spheres[i] == nullptr) {
            PhysicsTrace(
                "Physics_C::CreateLandModelInfo(): Could not locate land child body for RPRO "
                "constraint.\n");
            continue;
        }
        ModelPart* part = TakeModelPart();
        if (part == nullptr) {
            PhysicsTrace("Physics_C::CreateLandModelInfo(): No part record left for '%s'.\n",
                         kLandSpheres[i].joint);
            continue;
        }
        physkit::Body* land = spheres[i]->model->GetBody();
        physkit::Constraint* joint =
            universe->CreateConstraint(physkit::ConstraintKind::kRPRO, primary, land);
        if (joint == nullptr) {
            ReturnModelPart(part);
            continue;
        }
        physkit::Transform frame;
        primary->GetTransform(frame);
        // The anchor is the sphere's present position seen from the primary body, paired with the
        // sphere's own centre. For an unrotated primary at z 20 and a sphere at 19.25 the anchor
        // is at z -0.75. The sphere must therefore be positioned before this step.
        joint->SetRPROAnchors(ToKit(InverseTransformPoint(frame, FromKit(land->GetPosition()))),
                              {0, 0, 0});
        SetRPROAngularStrength(joint, 1, 1, 1);
        SetRPROLinearStrength(joint, 1, 1, 1);
        part->name = part->cookie = InternName(kLandSpheres[i].joint);
        part->rproJoint = joint;
        part->flags = ModelPart::kGroundContact | ModelPart::kCollidesWithObjects |
                      ModelPart::kCollidesWithTerrain;
        landParts.push_back(part);
    }
    return 2;
}

// Creates the land model on first use, at the primary body or at the origin if there is none, and
// then enables whatever is disabled. Later calls reuse the existing parts.
void Physics_C::ActivateLandModel(bool place) {
    physkit::Body* primary = GetPrimaryBody();
    if (landParts.empty()) {
        (void)CreateLandModelInfo(primary != nullptr ? FromKit(primary->GetPosition())
                                                     : Vector3d{});
    }
    for (ModelPart* part : landParts) {
        // Joint records have no model or body of their own, so they are enabled here and skip the
        // placement below.
        if (part->rproJoint != nullptr) {
            if (!part->rproJoint->IsEnabled()) {
                part->rproJoint->Enable();
            }
            continue;
        }
        physkit::Body* body = GetPartBody(part);
        if (body == nullptr) {
            continue;
        }
        if (!body->IsEnabled()) {
            body->Enable();
        }
        if (place) {
            // The offset is added along the world z axis, whatever the rotation of the primary
            // body: with that body at z 50 the second sphere goes to 49.25.
            const Vector3d at = primary != nullptr ? FromKit(primary->GetPosition()) : Vector3d{};
            body->SetPosition(ToKit(at + Vector3d{0, 0, part->restPosition.z}));
        }
    }
}

// Works in two passes: all spheres are first disabled and removed from the universe, and only then
// is anything destroyed. Clearing the list at the end lets ActivateLandModel build the model anew.
void Physics_C::DestroyLandModel() {
    if (landParts.empty()) {
        return;
    }
    for (ModelPart* part : landParts) {
        if (part->model == nullptr) {
            continue;
        }
        delete static_cast<ModelUserData*>(part->model->GetUserData());
        part->model->SetUserData(nullptr);
        if (physkit::Body* body = part->model->GetBody()) {
            body->Disable();
        }
        universe->Remove(part->model);
    }
    for (ModelPart* part : landParts) {
        if (part->model != nullptr) {
            // Destroying the body destroys the joints attached to it.
            physkit::Body* body = part->model->GetBody();
            physkit::Geometry* geometry = part->model->GetGeometry();
            if (body != nullptr) {
                universe->DestroyBody(body);
            }
            universe->DestroyModel(part->model);
            if (geometry != nullptr) {
                (void)universe->DestroyGeometry(geometry);
            }
        }
        // The joint went with its body, so the pointer is dropped without a destroy call, and the
        // record does not return to the pool with a dangling joint.
        part->rproJoint = nullptr;
        part->model = nullptr;
        ReturnModelPart(part);
    }
    landParts.clear();
    universe->UpdateSpace();
}

// --- Collision filtering ------------------------------------------------------------------------

std::vector<physkit::Model*> Physics_C::PartModels() const {
    std::vector<physkit::Model*> models;
    for (const ModelPart* part : parts) {
        if (part->model != nullptr) {
            models.push_back(part->model);
        }
    }
    return models;
}

void Physics_C::EnableCollisionsWithModel(physkit::Model* model) {
    if (!active || model == nullptr) {
        return;
    }
    for (physkit::Model* own : PartModels()) {
        (void)universe->EnablePair(own, model);
    }
}

// With exceptShields set and a battle frame as owner, the shield parts are passed over and their
// pairs keep their current state. For other owners the flag has no effect.
void Physics_C::DisableCollisionsWithModel(physkit::Model* model, bool exceptShields) {
    if (!active || model == nullptr) {
        return;
    }
    const bool frame = exceptShields && owner != nullptr &&
                       owner->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kBattleFrame;
    for (ModelPart* part : parts) {
        if (part->model == nullptr) {
            continue;
        }
        if (frame && (part->flags & ModelPart::kFrameShield) != 0) {
            continue;
        }
        (void)universe->DisablePair(part->model, model);
    }
}

// Switches every model of one instance against every model of the other: 3 models against 4 make
// 12 calls. The other instance must not be null; callers check that.
void Physics_C::SetPairsWith(Physics_C* other, bool enable) {
    const std::vector<physkit::Model*> mine = PartModels();
    const std::vector<physkit::Model*> theirs = other->PartModels();
    for (physkit::Model* a : mine) {
        for (physkit::Model* b : theirs) {
            if (enable) {
                (void)universe->EnablePair(a, b);
            } else {
                (void)universe->DisablePair(a, b);
            }
        }
    }
}

void Physics_C::EnableCollisionsWith(Physics_C* other) {
    if (other == nullptr || other == this) {
        return;
    }
    // Tested before anything is activated, so if one side is inactive and cannot be activated, the
    // other is not activated in vain.
    if ((!active && !canActivate) || (!other->active && !other->canActivate)) {
        return;
    }
    if (!active) {
        ActivateModel();
    }
    if (!other->active) {
        other->ActivateModel();
    }
    SetPairsWith(other, true);
}

// Disabling can activate too: an inactive instance on either side is activated before the pairs
// are switched off.
void Physics_C::DisableCollisionsWith(Physics_C* other) {
    if (other == nullptr || other == this) {
        return;
    }
    if ((!active && !canActivate) || (!other->active && !other->canActivate)) {
        PhysicsTrace("\nWanted to disable Collisions With obj %s and %s, but %s is not active\n",
                     other->OwnerClassName(), OwnerClassName(), other->OwnerClassName());
        return;
    }
    PhysicsTrace("\nDisabling Collisions With obj %s and %s\n", other->OwnerClassName(),
                 OwnerClassName());
    if (!active) {
        ActivateModel();
    }
    if (!other->active) {
        other->ActivateModel();
    }
    SetPairsWith(other, false);
}

// Unlike DisableCollisionsWith this never activates anything; for an inactive instance no pairs
// are changed.
void Physics_C::ExcludeCollisionsWith(Physics_C* other, bool remember) {
    if (other != nullptr && other != this && other->active) {
        SetPairsWith(other, false);
    }
    // Set whether or not pairs were switched, so an inactive instance is remembered as well.
    // Calling without remember clears an instance stored earlier.
    excludedInstance = remember ? other : nullptr;
}
