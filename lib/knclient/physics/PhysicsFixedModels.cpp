// Fixed models: objects that never move under physics (barriers, force
// domes, deployed vehicles, parked aircraft, turrets) as static kit models,
// their moves, resizes and debug drawing.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "game_engine/Engine3d.h"
#include "knclient/physics/ModelUserData.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsPartTools.h"
#include "knclient/physics/PhysicsPools.h"
#include "knclient/physics/PhysicsTrace.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/physics/StaticModelRecord.h"

namespace {

constexpr int32_t kFixedModelBudget = 799;
// A fixed primitive's orientation (radians) becomes angle units with this
// constant, not the instances' one.
constexpr float kFixedUnitsPerRadian = 2607.5967f;
constexpr int kSoupTriangles = 300;

// The static kind the second creation form gives each share group; 0: none.
int32_t KindOfGroup(int32_t group) {
    // The results lie between 19 and 29, clear of the 1 to 18 that the barrier form of
    // CreateFixedPhysics accepts as its type, so one staticKind value cannot mean both. Groups 97
    // and 105 share kind 20, so the by-kind enable and disable calls cannot tell them apart.
    switch (group) {
        case 96:
            return 19;
        case 97:
        case 105:
            return 20;
        case 98:
            return 22;
        case 99:
            return 23;
        case 101:
            return 24;
        case 106:
            return 25;
        case 102:
            return 26;
        case 103:
            return 27;
        case 104:
            return 28;
        case 100:
            return 29;
        default:
            return 0;
    }
}

// A case-sensitive substring test, so "plat" also matches a cookie such as "platform". A null
// cookie matches nothing.
bool CookieHas(StringRef cookie, std::string_view word) {
    return !cookie.IsNull() &&
           std::string_view(cookie.c_str()).find(word) != std::string_view::npos;
}

Matrix FixedRotation(const int32_t angles[3]) {
    Matrix m;
    m.SetRotationAngles(angles[0], angles[1], angles[2]);
    return m;
}

// Row r, column c goes to r * 4 + c, which puts the translation row at elements 12 to 14.
// DrawFixedModel reads the model's centre from those same elements.
void WriteTransform(float* out, const Matrix& m) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r * 4 + c] = m.m[r][c];
        }
    }
}

physkit::Transform KitTransform(const float* t) {
    physkit::Transform out;
    std::copy_n(t, 16, out.m.begin());
    return out;
}

// The placement of a primitive of a model placed at (position, angles):
// P + R(A)·p, angles A + round(o × 2607.5967).
Matrix PlacePrimitive(const PhysicsPrimitiveDef& primitive, const Vector3d& position,
                      const int32_t angles[3]) {
    // The primitive's offset is given in the model's own frame, so it is turned by the model's
    // angles before the position is added. Without that, parts of a turned model would stay where
    // they sit on an unturned one.
    const Matrix base = FixedRotation(angles);
    const Vector3d offset =
        base.RotateVector({primitive.position.x, primitive.position.y, primitive.position.z});
    const float o[3] = {primitive.orientation.x, primitive.orientation.y, primitive.orientation.z};
    int32_t turned[3];
    for (int i = 0; i < 3; ++i) {
        // The angles are added axis by axis as integers, not composed as rotations. An orientation
        // of 1.5708 radians times 2607.5967 rounds to 4096, so a model angle of 1000 on that axis
        // gives 5096.
        turned[i] = angles[i] + static_cast<int32_t>(std::lround(o[i] * kFixedUnitsPerRadian));
    }
    Matrix placed = FixedRotation(turned);
    placed.SetTranslation(position + offset);
    return placed;
}

}  // namespace

// Writes 16 floats, so the caller's array must hold that many. Creation and the non-direct move
// both go through here, which keeps a moved primitive placed by the same rule as a new one.
void PhysicsFactory_C::PlaceFixedPrimitive(const PhysicsPrimitiveDef& primitive,
                                           const Vector3d& position, const int32_t angles[3],
                                           float* transform) {
    WriteTransform(transform, PlacePrimitive(primitive, position, angles));
}

// Finds the group's set or makes an empty one, and adds one use either way; the caller owes a
// DropUse for it. The returned pointer survives growth of geometrySets because the vector holds
// the sets through unique_ptr.
SharedGeometrySet* PhysicsFactory_C::UseGeometrySet(int32_t group) {
    SharedGeometrySet* set = FindGeometrySet(group);
    if (set == nullptr) {
        geometrySets.push_back(std::make_unique<SharedGeometrySet>(universe.get()));
        set = geometrySets.back().get();
        set->SetGroup(group);
    }
    set->AddUse();
    return set;
}

// On null nothing was inserted or counted, and the geometry is still the caller's to deal with. On
// success the model is already in the space, frozen and counted in modelCount, so whoever destroys
// it must also lower that count.
physkit::Model* PhysicsFactory_C::AddStaticModel(physkit::Geometry* geometry,
                                                 const physkit::Transform& world) {
    physkit::Model* model = universe->CreateStaticModel(geometry, world);
    if (model == nullptr) {
        return nullptr;
    }
    model->SetMaterial(0);
    universe->Insert(model);
    universe->Freeze(model);
    ++modelCount;
    // Two bodiless models never reach the narrow phase, so pairs among the
    // fixed models are not written to the kit's pair table (it would fill
    // long before the record pool empties).
    return model;
}

// The checks run in the order group, definition, budget, and the first failure returns null. The
// group is written before any check, so it is set even on refusal, with -1 for a name that has no
// share group.
PhysicsModelDef* PhysicsFactory_C::FixedModelDefinition(StringRef modelName, bool reportAll,
                                                        int32_t& group) {
    group = GetGeometryShareGroup(modelName);
    if (group == -1) {
        if (reportAll) {
            PhysicsTrace(
                "PhysicsFactory_C::CreateFixedPhysics('%s'): Could not create physics model as "
                "you passed in an invalid type.\n",
                modelName.c_str());
        }
        return nullptr;
    }
    PhysicsModelDef* definition = FindModelDef(modelName);
    if (definition == nullptr) {
        PhysicsTrace(
            "PhysicsFactory_C::CreateFixedPhysics('%s'): The desired physics model does not "
            "exist.\n",
            modelName.c_str());
        return nullptr;
    }
    // Every primitive of the definition counts, including those the creation loops later skip, so
    // the test can only overestimate. With 790 models in use, 8 primitives make 798 and pass,
    // while 9 make 799 and are refused. The count covers all models in modelCount, not just the
    // fixed ones.
    if (!universe ||
        modelCount + static_cast<int32_t>(definition->Primitives().size()) >= kFixedModelBudget) {
        if (reportAll) {
            PhysicsTrace(
                "PhysicsFactory_C::CreateFixedPhysics('%s'): Could not create physics model as "
                "we are out of models (this would crash Karma).\n",
                modelName.c_str());
        }
        return nullptr;
    }
    return definition;
}

// The barrier form. It makes one static model per usable primitive, taking shapes from the share
// group's geometry set, and returns how many were made. A primitive that fails is skipped and the
// rest go on, so the result can be lower than the number of primitives.
int32_t PhysicsFactory_C::CreateFixedPhysics(StringRef modelName, const Vector3d& position,
                                             const int32_t angles[3], RecordList& out, int32_t type,
                                             float sphereRadius, BarrierTriangleSource* dome) {
    // Cleared before the checks, so a refused call leaves the caller with an empty list and not
    // with records from an earlier placement.
    out.clear();
    int32_t group = -1;
    PhysicsModelDef* definition = FixedModelDefinition(modelName, true, group);
    if (definition == nullptr) {
        return 0;
    }
    // One use is taken for the whole placement, not one per primitive; ReleaseFixedPhysics
    // likewise drops one use for the whole list it is given.
    SharedGeometrySet* set = UseGeometrySet(group);
    int32_t made = 0;
    for (const auto& [name, primitive] : definition->Primitives()) {
        (void)name;
        // Triangles count only when the primitive has no sphere, box or cylinder. A primitive with
        // none of the four is skipped below before a record is taken for it.
        const bool soup = primitive->sphere == nullptr && primitive->box == nullptr &&
                          primitive->cylinder == nullptr && !primitive->triangles.empty();
        if (primitive->sphere == nullptr && primitive->box == nullptr &&
            primitive->cylinder == nullptr && !soup) {
            continue;
        }
        StaticModelRecord* record = TakeStaticModelRecord();
        if (record == nullptr) {
            if (IsPhysicsTraceFileOpen()) {
                PhysicsTrace("***** Could not create fixed physics for '%s' *************\n",
                             modelName.c_str());
            }
            continue;
        }
        const bool share = primitive->HasFlag(PhysicsPrimitiveDef::kSharesGeometry);
        physkit::Geometry* geometry = nullptr;
        // Looks up a shape by kind and dimensions and reuses it only when the primitive has the
        // sharing flag. Otherwise it makes a new one, and this too is entered in the set, so the
        // set knows every sphere, box and cylinder made here.
        auto shared = [&](int32_t kind, float a, float b, float c, auto make) {
            physkit::Geometry* found = set->Find(kind, a, b, c);
            if (found != nullptr && share) {
                return found;
            }
            physkit::Geometry* fresh = make();
            if (fresh != nullptr) {
                set->Add(fresh, kind, a, b, c);
            }
            return fresh;
        };
        if (primitive->sphere != nullptr) {
            // A positive sphereRadius overrides the definition: with 12 passed and 5 defined, the
            // sphere is made and looked up with radius 12. Zero or a negative value keeps the 5.
            const float radius = sphereRadius > 0 ? sphereRadius : primitive->sphere->radius;
            geometry = shared(SharedGeometrySet::kSphere, radius, 0, 0,
                              [&] { return universe->CreateSphere(radius); });
        } else if (primitive->box != nullptr) {
            const PhysVec3& lo = primitive->box->minimum;
            const PhysVec3& hi = primitive->box->maximum;
            // The definition stores two corners, while the kit is given full edge lengths: a
            // minimum of -1 and a maximum of 3 give an edge of 4.
            const float x = hi.x - lo.x, y = hi.y - lo.y, z = hi.z - lo.z;
            geometry = shared(SharedGeometrySet::kBox, x, y, z,
                              [&] { return universe->CreateBox(x, y, z); });
        } else if (primitive->cylinder != nullptr) {
            const float radius = primitive->cylinder->radius;
            const float height = primitive->cylinder->height;
            geometry = shared(SharedGeometrySet::kCylinder, radius, height, 0,
                              [&] { return universe->CreateCylinder(radius, height); });
        } else {
            // The primitive's own triangles only select this branch; the geometry gets its
            // triangles from BarrierTriangleCallback. Its bounds span the whole world area from
            // height 0 to kWorldTop, and it stays out of the geometry set because each list
            // belongs to one model.
            geometry = universe->CreateTriangleList(
                {Physics_C::kWorldMin, Physics_C::kWorldMin, 0},
                {Physics_C::kWorldMax, Physics_C::kWorldMax, Physics_C::kWorldTop}, kSoupTriangles,
                &Physics_C::BarrierTriangleCallback, nullptr);
        }
        if (geometry == nullptr) {
            ReturnStaticModelRecord(record);
            continue;
        }
        record->shareGroup = group;
        // The record gets the placement for soups too, although the soup's kit model does not use
        // it.
        PlaceFixedPrimitive(*primitive, position, angles, record->transform);
        physkit::Transform world;
        // A soup's model keeps the default transform and is not moved to the placement; its bounds
        // above are already given in world terms.
        if (!soup) {
            world = KitTransform(record->transform);
        }
        physkit::Model* model = AddStaticModel(geometry, world);
        // Only the soup geometry is destroyed here. A sphere, box or cylinder is already listed in
        // the set, and other models may be using it.
        if (model == nullptr) {
            if (soup) {
                (void)universe->DestroyGeometry(geometry);
            }
            ReturnStaticModelRecord(record);
            continue;
        }
        record->model = model;
        // A type outside 1 to 18 leaves the model without user data, so the by-kind calls pass
        // over it. The data is allocated here and deleted in ReleaseFixedPhysics.
        if (type >= 1 && type <= 18) {
            auto* data = new ModelUserData();
            data->staticKind = type;
            data->staticRecord = record;
            // Only the pointer is kept, and DrawFixedModel reads triangles through it later, so
            // the source must stay alive as long as the model does.
            if (type == 11) {
                data->triangleSource = dome;
            }
            model->SetUserData(data);
        }
        // A soup spans the whole world and would otherwise be paired with the terrain model of
        // each active instance. Instances that have no terrain model are passed over.
        if (soup) {
            for (Physics_C* instance : activeInstances) {
                if (physkit::Model* terrain = instance->GetTerrainModel()) {
                    (void)universe->DisablePair(model, terrain);
                }
            }
        }
        out.push_back(record);
        staticModels.push_back(record);
        ++made;
        if (IsPhysicsTraceFileOpen()) {
            PhysicsTrace(
                "***** Activated Static Barrier Model of type %d, model id %x *************\n",
                type, static_cast<unsigned>(model->Id()));
        }
    }
    return made;
}

// The owner form. Each primitive gets a geometry of its own instead of one from the group's set,
// and primitives with only triangles are skipped. Unlike the barrier form it does not clear the
// list, so new records are added after those already in it.
int32_t PhysicsFactory_C::CreateFixedPhysics(StringRef modelName, const Vector3d& position,
                                             const int32_t angles[3], PhysicsOwner* owner,
                                             RecordList& out) {
    int32_t group = -1;
    PhysicsModelDef* definition = FixedModelDefinition(modelName, false, group);
    if (definition == nullptr) {
        return 0;
    }
    int32_t made = 0;
    for (const auto& [name, primitive] : definition->Primitives()) {
        (void)name;
        physkit::Geometry* geometry = nullptr;
        if (primitive->box != nullptr) {
            const PhysVec3& lo = primitive->box->minimum;
            const PhysVec3& hi = primitive->box->maximum;
            geometry = universe->CreateBox(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
        } else if (primitive->sphere != nullptr) {
            geometry = universe->CreateSphere(primitive->sphere->radius);
        } else if (primitive->cylinder != nullptr) {
            geometry =
                universe->CreateCylinder(primitive->cylinder->radius, primitive->cylinder->height);
        } else {
            continue;
        }
        // The record is taken only once the geometry exists, so a shape that could not be made
        // uses up no record from the pool.
        StaticModelRecord* record = geometry != nullptr ? TakeStaticModelRecord() : nullptr;
        if (record == nullptr) {
            (void)universe->DestroyGeometry(geometry);
            continue;
        }
        record->shareGroup = group;
        record->owner = owner;
        // MoveFixedModel later compares this cookie with those of the definition to find the
        // primitive the record was made from.
        record->cookie = primitive->cookie;
        record->scoop = CookieHas(primitive->cookie, "scoop") ? 1 : 0;
        record->ramp =
            CookieHas(primitive->cookie, "ramp") || CookieHas(primitive->cookie, "plat") ? 1 : 0;
        PlaceFixedPrimitive(*primitive, position, angles, record->transform);
        physkit::Model* model = AddStaticModel(geometry, KitTransform(record->transform));
        if (model == nullptr) {
            (void)universe->DestroyGeometry(geometry);
            ReturnStaticModelRecord(record);
            continue;
        }
        record->model = model;
        // For example, a model of group 96 is tagged with kind 19. A group without a kind gets no
        // user data at all, and the by-kind calls then never match its models.
        if (const int32_t kind = KindOfGroup(group); kind != 0) {
            auto* data = new ModelUserData();
            data->staticKind = kind;
            data->staticRecord = record;
            model->SetUserData(data);
        }
        staticModels.push_back(record);
        out.push_back(record);
        ++made;
        if (IsPhysicsTraceFileOpen()) {
            PhysicsTrace("***** Activated Static Model of type %d, model id %x *************\n",
                         group, static_cast<unsigned>(model->Id()));
        }
    }
    return made;
}

// Takes down a whole placement: user data, models and records first, then one use of the geometry
// set. That order matters, because dropping the set earlier could take geometry away from models
// that still refer to it.
void PhysicsFactory_C::ReleaseFixedPhysics(RecordList& records) {
    if (records.empty()) {
        return;
    }
    // The records of one placement share one geometry set.
    SharedGeometrySet* set = FindGeometrySet(records.front()->shareGroup);
    // Read before the loop, which zeroes each record's shareGroup and hands the records back to
    // the pool.
    const int32_t group = set != nullptr ? set->GetGroup() : 0;
    for (StaticModelRecord* record : records) {
        if (record == nullptr) {
            continue;
        }
        if (physkit::Model* model = record->model) {
            auto* data = static_cast<ModelUserData*>(model->GetUserData());
            // Deleting null is harmless, which covers models whose type gave them no user data.
            // The pointer is cleared at once so that the model does not carry a dangling one while
            // it is being removed.
            delete data;
            model->SetUserData(nullptr);
            physkit::Geometry* geometry = model->GetGeometry();
            // Decided while the model still exists, since the geometry is reached through it.
            // Spheres, boxes and cylinders are left alone here because the group's set may have
            // given them to other models.
            const bool ownGeometry =
                geometry != nullptr && geometry->Kind() == physkit::GeometryKind::kTriangleList;
            universe->Remove(model);
            universe->DestroyModel(model);
            // Balances the increment in AddStaticModel. Without it the budget would fill up after
            // enough placements and releases.
            --modelCount;
            if (ownGeometry) {
                // Triangle lists are never shared: they go with their model.
                (void)universe->DestroyGeometry(geometry);
            }
        }
        record->model = nullptr;
        record->shareGroup = 0;
        // The record must leave staticModels before it returns to the pool. Otherwise drawing and
        // the by-kind calls would still walk over it, possibly after it was taken for another
        // model.
        std::erase(staticModels, record);
        ReturnStaticModelRecord(record);
    }
    records.clear();
    if (set != nullptr) {
        set->DropUse();
        // With the last use gone the whole set is dropped. Until then its shapes remain for the
        // other placements of the group.
        if (set->GetUseCount() <= 0) {
            (void)DropGeometrySet(group);
        }
    }
}

void PhysicsFactory_C::ReleaseFixedModel(StaticModelRecord* record, bool destroyGeometry) {
    DestroyFixedModel(record, destroyGeometry);
}

void PhysicsFactory_C::MoveFixedModels(RecordList& records, const Vector3d& position,
                                       const int32_t angles[3], StringRef modelName, bool direct) {
    for (StaticModelRecord* record : records) {
        MoveFixedModel(record, position, angles, modelName, direct);
    }
}

// Direct mode takes the position and angles as the model's final placement. The other mode treats
// them as the placement of the whole object and adds the matching primitive's own offset and
// orientation.
void PhysicsFactory_C::MoveFixedModel(StaticModelRecord* record, const Vector3d& position,
                                      const int32_t angles[3], StringRef modelName, bool direct) {
    if (record == nullptr) {
        return;
    }
    if (direct) {
        Matrix m = FixedRotation(angles);
        m.SetTranslation(position);
        WriteTransform(record->transform, m);
    } else {
        PhysicsModelDef* definition = FindModelDef(modelName);
        if (definition == nullptr) {
            return;
        }
        const PhysicsPrimitiveDef* match = nullptr;
        for (const auto& [name, primitive] : definition->Primitives()) {
            (void)name;
            // The first primitive with an equal cookie wins, in the definition's iteration order,
            // so primitives that share a cookie cannot be told apart here. If none matches, the
            // record and its model stay where they were.
            if (primitive->cookie == record->cookie) {
                match = primitive.get();
                break;
            }
        }
        if (match == nullptr) {
            return;
        }
        PlaceFixedPrimitive(*match, position, angles, record->transform);
    }
    if (record->model != nullptr && universe) {
        // The model has been frozen since AddStaticModel, so it is thawed for the change. The
        // space is updated between setting the transform and freezing again, so that it takes in
        // the new place first.
        universe->Unfreeze(record->model);
        record->model->SetTransform(KitTransform(record->transform));
        universe->UpdateSpace();
        universe->Freeze(record->model);
    }
}

// A box uses all three values, a sphere only the first and a cylinder the first two. The result is
// false for a missing record, model or geometry, for a triangle list, or when the kit refuses the
// values.
bool PhysicsFactory_C::ResizeFixedModel(StaticModelRecord* record, float a, float b, float c) {
    if (record == nullptr || record->model == nullptr || !universe) {
        return false;
    }
    physkit::Geometry* geometry = record->model->GetGeometry();
    if (geometry == nullptr) {
        return false;
    }
    const physkit::GeometryKind kind = geometry->Kind();
    // Checked before the thaw, so an unsupported shape returns without its model having been
    // touched.
    if (kind != physkit::GeometryKind::kBox && kind != physkit::GeometryKind::kSphere &&
        kind != physkit::GeometryKind::kCylinder) {
        return false;
    }
    universe->Unfreeze(record->model);
    bool done = false;
    switch (kind) {
        case physkit::GeometryKind::kBox:
            done = geometry->SetBoxDimensions(a, b, c);
            break;
        case physkit::GeometryKind::kSphere:
            done = geometry->SetSphereRadius(a);
            break;
        // Only cylinders get here, because the test above has already turned away the remaining
        // kinds.
        default:
            done = geometry->SetCylinder(a, b);
            break;
    }
    // Runs whether or not the resize worked, so a refused size does not leave the model unfrozen.
    universe->UpdateSpace();
    universe->Freeze(record->model);
    return done;
}

// Walks the factory's whole list of fixed models and matches on the staticKind written at
// creation. Records without a model and models without user data are passed over.
void PhysicsFactory_C::EnableFixedModelsOfKind(Physics_C* instance, int32_t kind) {
    if (instance == nullptr) {
        return;
    }
    for (StaticModelRecord* record : staticModels) {
        const auto* data = record->model != nullptr
                               ? static_cast<const ModelUserData*>(record->model->GetUserData())
                               : nullptr;
        if (data != nullptr && data->staticKind == kind) {
            instance->EnableCollisionsWithModel(record->model);
        }
    }
}

// The counterpart of EnableFixedModelsOfKind, with the same matching; it affects only this
// instance, not the fixed models' contacts with others.
void PhysicsFactory_C::DisableFixedModelsOfKind(Physics_C* instance, int32_t kind) {
    if (instance == nullptr) {
        return;
    }
    for (StaticModelRecord* record : staticModels) {
        const auto* data = record->model != nullptr
                               ? static_cast<const ModelUserData*>(record->model->GetUserData())
                               : nullptr;
        if (data != nullptr && data->staticKind == kind) {
            instance->DisableCollisionsWithModel(record->model, false);
        }
    }
}

// --- Debug drawing -------------------------------------------------------------------

void PhysicsFactory_C::DrawFixedModel(StaticModelRecord* record) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr || record == nullptr || record->model == nullptr) {
        return;
    }
    physkit::Model* model = record->model;
    physkit::Geometry* geometry = model->GetGeometry();
    if (geometry == nullptr) {
        return;
    }
    const physkit::Transform& t = model->GetTransform();
    // Elements 12 to 14 hold the translation, following the layout that WriteTransform produces.
    const Vector3d centre(t.m[12], t.m[13], t.m[14]);
    constexpr float kOneFrame = 0.0f;
    switch (geometry->Kind()) {
        case physkit::GeometryKind::kSphere:
            DrawGeometry(*engine, 0x00ff00u, model, nullptr, -1);
            break;
        case physkit::GeometryKind::kBox:
            DrawGeometry(*engine, 0xffffffu, model, nullptr, -1);
            engine->DrawPoint(centre, 0xffffffu, kOneFrame);
            break;
        case physkit::GeometryKind::kCylinder:
            DrawGeometry(*engine, 0x0000ffu, model, nullptr, -1);
            engine->DrawPoint(centre, 0x0000ffu, kOneFrame);
            break;
        case physkit::GeometryKind::kTriangleList: {
            const auto* data = static_cast<const ModelUserData*>(model->GetUserData());
            BarrierTriangleSource* source = data != nullptr ? data->triangleSource : nullptr;
            // Only kind 11 is given a triangle source at creation, so any other triangle list
            // draws nothing.
            if (data == nullptr || data->staticKind != 11 || source == nullptr) {
                break;
            }
            const physkit::Triangle* triangles = source->GetTriangles();
            // A source that returns no array counts as having no triangles, so the loop below
            // never indexes a null pointer.
            const int32_t count = triangles != nullptr ? source->GetTriangleCount() : 0;
            constexpr float kOutline = 0.05f;
            for (int32_t i = 0; i < count; ++i) {
                const physkit::Triangle& tri = triangles[i];
                const Vector3d a(tri.a.x, tri.a.y, tri.a.z);
                const Vector3d b(tri.b.x, tri.b.y, tri.b.z);
                const Vector3d c(tri.c.x, tri.c.y, tri.c.z);
                // Each edge is drawn as a triangle with its end point doubled, which collapses it
                // to a line.
                engine->DrawTriangle(a, b, b, 0xffffffu, kOutline);
                engine->DrawTriangle(b, c, c, 0xffffffu, kOutline);
                engine->DrawTriangle(c, a, a, 0xffffffu, kOutline);
                Vector3d normal = Vector3d::Cross(b - a, c - a);
                const float length = normal.Length();
                // A triangle without area has a zero cross product. Skipping the division leaves
                // the normal at zero, so the marker below shrinks to a point instead of getting
                // invalid coordinates.
                if (length > 0) {
                    normal = normal * (1.0f / length);
                }
                // The factor is slightly under a third: corners whose x values add up to 300 give
                // 99.9, not 100. That is close enough for a debug marker.
                const Vector3d mid = (a + b + c) * 0.333f;
                // The marker runs 3 units from the middle along the normal, showing which way the
                // triangle faces. Corners (0,0,0), (1,0,0) and (0,1,0) give a normal of (0,0,1),
                // and swapping two of them turns it round.
                const Vector3d tip = mid + normal * 3.0f;
                engine->DrawTriangle(mid, tip, tip, 0xffff00u, kOneFrame);
            }
            engine->FlushMeshQueues();
            break;
        }
        default:
            break;
    }
}

void PhysicsFactory_C::DrawBox(const Vector3d& extents, const Vector3d& position,
                               const int32_t angles[3]) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr) {
        return;
    }
    Quaternion rotation;
    EulerToQuaternion(angles, rotation);
    // The extents are full edge lengths centred on the position: (4, 2, 6) gives corners (-2, -1,
    // -3) and (2, 1, 3) before rotation.
    engine->DrawOrientedBox(extents * -0.5f, extents * 0.5f, position, rotation, 0xff0000u, 0.0f);
}

// Draws the factory's own fixed models and then the static shapes held by each active instance,
// which are kept in the instance's three lists. The static shapes of inactive instances are not
// drawn.
void PhysicsFactory_C::DrawFixedModels() {
    for (StaticModelRecord* record : staticModels) {
        DrawFixedModel(record);
    }
    for (Physics_C* instance : activeInstances) {
        for (const auto* shapes :
             {&instance->staticCylinders, &instance->staticBoxes, &instance->staticSpheres}) {
            for (StaticModelRecord* record : *shapes) {
                DrawFixedModel(record);
            }
        }
    }
}
