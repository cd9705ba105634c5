// The map's collision shapes around one instance: the cylinders, boxes and
// spheres its collision zone gathers become static kit models while the
// zone reports them.
#include <algorithm>

#include "game_engine/world/CollisionZone.h"
#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/physics/ModelUserData.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsPools.h"
#include "knclient/physics/PhysicsTrace.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/physics/StaticModelRecord.h"

namespace {

// BudgetAllows compares the model count plus one with this number using a strict less-than. With
// 797 models counted, 798 < 799 passes; with 798 counted, 799 < 799 fails and the shape is
// refused.
constexpr int32_t kShapeModelBudget = 799;
constexpr int32_t kMapShapeKind = 30;

// The id a record keeps of the shape it was made from: the engine's
// per-primitive owner word, or the object's when that is 0.
template <typename Shape>
int32_t ShapeId(const Shape& shape) {
    // The cast gives the type that the record's shareGroup is compared in. An id with its top bit
    // set turns negative, but it still matches because stored and looked-up ids both pass through
    // here.
    return static_cast<int32_t>(shape.owner2 != 0 ? shape.owner2 : shape.owner1);
}

// Matches by id alone, so a held shape whose size or place has changed still counts as held and is
// not rebuilt.
template <typename Shape>
bool HoldsId(const std::vector<StaticModelRecord*>& records, const Shape& shape) {
    const int32_t id = ShapeId(shape);
    return std::any_of(records.begin(), records.end(),
                       [&](const StaticModelRecord* r) { return r->shareGroup == id; });
}

// A null array or a count of 0 reports nothing, so RemoveStaleMapShapes then drops every record of
// that list.
template <typename Shape>
bool ShapeReported(const Shape* shapes, int32_t count, int32_t id) {
    for (int32_t i = 0; shapes != nullptr && i < count; ++i) {
        if (ShapeId(shapes[i]) == id) {
            return true;
        }
    }
    return false;
}

// Without a factory there is no count to test, so the answer is false and no shape is inserted.
bool BudgetAllows() {
    PhysicsFactory_C* factory = PhysicsFactory_C::Current();
    return factory != nullptr && factory->GetModelCount() + 1 < kShapeModelBudget;
}

// The trace texts of one shape family. The inserted and removed texts are used as formats and must
// keep exactly one %x for the model id; the refusal is printed through "%s" and takes no argument.
struct ShapeNames {
    const char* refusal;
    const char* inserted;
    const char* removed;
};

constexpr ShapeNames kCylinderNames{
    "PhysicsFactory_C::InsertNewCylindersIntoKarma(): Could not create a new cylinder as we are "
    "out of models (this would crash Karma).\n",
    "***** Inserted static Cylinder Model with model id %x *************\n",
    "***** Removed static Cylinder Model with model id %x *************\n"};
constexpr ShapeNames kBoxNames{
    "PhysicsFactory_C::InsertNewOBBsIntoKarma(): Could not create a new OBB as we are out of "
    "models (this would crash Karma).\n",
    "***** Inserted OBB Model with model id %x *************\n",
    "***** Removed OBB Model with model id %x *************\n"};
constexpr ShapeNames kSphereNames{
    "PhysicsFactory_C::InsertNewSpheresIntoKarma(): Could not create a new sphere as we are out "
    "of models (this would crash Karma).\n",
    "***** Inserted static Sphere Model with model id %x *************\n",
    "***** Removed static sphere Model with model id %x *************\n"};

}  // namespace

// One map shape as a static model: the record holds the shape id, the
// user data kind 30 (boxes also name the instance whose zone holds them).
static bool InsertMapShape(Physics_C& instance, physkit::Geometry* geometry, int32_t id,
                           const physkit::Transform& world, bool box, const ShapeNames& names,
                           std::vector<StaticModelRecord*>& into) {
    physkit::Universe* universe = instance.universe;
    // From here on the function owns the geometry, so callers can pass the result of a Create call
    // straight in, null included. A null geometry takes no record, which leaves nothing to give
    // back.
    StaticModelRecord* record = geometry != nullptr ? TakeStaticModelRecord() : nullptr;
    if (record == nullptr) {
        if (geometry != nullptr) {
            (void)universe->DestroyGeometry(geometry);
        }
        return false;
    }
    physkit::Model* model = universe->CreateStaticModel(geometry, world);
    // Nothing has been inserted, counted or listed yet, so undoing the work means destroying the
    // geometry and returning the record.
    if (model == nullptr) {
        (void)universe->DestroyGeometry(geometry);
        ReturnStaticModelRecord(record);
        return false;
    }
    model->SetMaterial(0);
    universe->Insert(model);
    universe->Freeze(model);
    // This count is what BudgetAllows reads for the next shape. RemoveMapShape balances it with
    // one ForgetModel for each model it destroys.
    if (PhysicsFactory_C* factory = PhysicsFactory_C::Current()) {
        factory->CountModel();
    }
    record->shareGroup = id;
    record->model = model;
    std::copy(world.m.begin(), world.m.end(), record->transform);
    auto* data = new ModelUserData();
    data->staticKind = kMapShapeKind;
    // The model leads back to its record through this pointer, so the user data must be gone
    // before the record returns to the pool. RemoveMapShape keeps that order.
    data->staticRecord = record;
    if (box) {
        data->shapeOwner = &instance;
    }
    model->SetUserData(data);
    // Both models are fixed, so contacts between the shape and the terrain would serve no purpose.
    if (physkit::Model* terrain = instance.GetTerrainModel()) {
        (void)universe->DisablePair(model, terrain);
    }
    // PhysicsTrace would open the log by itself. Testing for an open file first means that these
    // messages never cause the opening, and while no file is open they reach neither the output
    // nor the hook.
    if (IsPhysicsTraceFileOpen()) {
        PhysicsTrace(names.inserted, static_cast<unsigned>(model->Id()));
    }
    // The record joins the list only once it is complete, so a listed record has its id, model and
    // user data set.
    into.push_back(record);
    return true;
}

// Tears down what InsertMapShape built but leaves the pointer in the instance's list. The caller
// must drop it from there, since the record belongs to the pool again afterwards.
static void RemoveMapShape(Physics_C& instance, StaticModelRecord* record,
                           const ShapeNames& names) {
    if (physkit::Model* model = record->model) {
        physkit::Universe* universe = instance.universe;
        // The user data is deleted and the model's pointer cleared before the model leaves the
        // universe, so nothing reached from Remove can follow a dangling pointer.
        delete static_cast<ModelUserData*>(model->GetUserData());
        model->SetUserData(nullptr);
        universe->Remove(model);
        if (IsPhysicsTraceFileOpen()) {
            PhysicsTrace(names.removed, static_cast<unsigned>(model->Id()));
        }
        // The geometry has to be read while the model still exists. It is destroyed last, when the
        // model that used it is gone.
        physkit::Geometry* geometry = model->GetGeometry();
        universe->DestroyModel(model);
        if (PhysicsFactory_C* factory = PhysicsFactory_C::Current()) {
            (void)factory->ForgetModel();
        }
        (void)universe->DestroyGeometry(geometry);
    }
    // The model and id are cleared before the record goes back, so its next user does not start
    // with this shape's values.
    record->model = nullptr;
    record->shareGroup = 0;
    ReturnStaticModelRecord(record);
}

// The predicate does the teardown itself and then returns true to have the pointer erased;
// erase_if calls it once per record. With records 5, 7 and 9 and reported shapes 5 and 9, record 7
// is removed and the result is 1.
template <typename Shape>
static int32_t RemoveStaleMapShapes(Physics_C& instance, std::vector<StaticModelRecord*>& records,
                                    const Shape* shapes, int32_t count, const ShapeNames& names) {
    int32_t removed = 0;
    std::erase_if(records, [&](StaticModelRecord* record) {
        if (ShapeReported(shapes, count, record->shareGroup)) {
            return false;
        }
        RemoveMapShape(instance, record, names);
        ++removed;
        return true;
    });
    return removed;
}

// Returns how many cylinders were really added; held, refused and failed ones do not count.
// Calling it again with the same shapes adds nothing for those already held.
int32_t Physics_C::InsertNewCylindersIntoKarma(const engine3d::CollisionCylinder* shapes,
                                               int32_t count) {
    int32_t inserted = 0;
    for (int32_t i = 0; universe != nullptr && shapes != nullptr && i < count; ++i) {
        const engine3d::CollisionCylinder& shape = shapes[i];
        // Records are listed as soon as they are made, so a second shape with the same id in one
        // array is skipped too.
        if (HoldsId(staticCylinders, shape)) {
            continue;
        }
        if (!BudgetAllows()) {
            // A refused shape gets no record, so the next refresh that still reports it tries
            // again.
            PhysicsTrace("%s", kCylinderNames.refusal);
            continue;
        }
        physkit::Transform world;
        world.SetPosition({shape.centre.x, shape.centre.y, shape.centre.z});
        inserted += InsertMapShape(*this, universe->CreateCylinder(shape.radius, shape.height),
                                   ShapeId(shape), world, false, kCylinderNames, staticCylinders)
                        ? 1
                        : 0;
    }
    return inserted;
}

int32_t Physics_C::InsertNewOBBsIntoKarma(const engine3d::CollisionBox* shapes, int32_t count) {
    int32_t inserted = 0;
    for (int32_t i = 0; universe != nullptr && shapes != nullptr && i < count; ++i) {
        const engine3d::CollisionBox& shape = shapes[i];
        if (HoldsId(staticBoxes, shape)) {
            continue;
        }
        if (!BudgetAllows()) {
            PhysicsTrace("%s", kBoxNames.refusal);
            continue;
        }
        // The corners are given in the box's own frame. Corners (0, 0, 0) and (4, 2, 6) give the
        // size (4, 2, 6) and the midpoint (2, 1, 3); a frame that only shifts by 10 along x puts
        // the centre at (12, 1, 3).
        const Vector3d size = shape.max - shape.min;
        const Vector3d centre = shape.frame.TransformPoint((shape.min + shape.max) * 0.5f);
        physkit::Transform world;
        // Element [r][c] goes to index r * 4 + c, so [3][2] lands in m[14], the z translation.
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                world.m[static_cast<size_t>(r * 4 + c)] = shape.frame.m[r][c];
            }
        }
        // Must follow the copy, which also brought in the frame's origin. The box is placed by its
        // centre, and the two differ unless the corners lie symmetrically about that origin.
        world.SetPosition({centre.x, centre.y, centre.z});
        inserted += InsertMapShape(*this, universe->CreateBox(size.x, size.y, size.z),
                                   ShapeId(shape), world, true, kBoxNames, staticBoxes)
                        ? 1
                        : 0;
    }
    return inserted;
}

// Follows the same steps as the cylinders; a centre and a radius are enough to place a sphere.
int32_t Physics_C::InsertNewSpheresIntoKarma(const engine3d::CollisionSphere* shapes,
                                             int32_t count) {
    int32_t inserted = 0;
    for (int32_t i = 0; universe != nullptr && shapes != nullptr && i < count; ++i) {
        const engine3d::CollisionSphere& shape = shapes[i];
        if (HoldsId(staticSpheres, shape)) {
            continue;
        }
        if (!BudgetAllows()) {
            PhysicsTrace("%s", kSphereNames.refusal);
            continue;
        }
        physkit::Transform world;
        world.SetPosition({shape.centre.x, shape.centre.y, shape.centre.z});
        inserted += InsertMapShape(*this, universe->CreateSphere(shape.radius), ShapeId(shape),
                                   world, false, kSphereNames, staticSpheres)
                        ? 1
                        : 0;
    }
    return inserted;
}

int32_t Physics_C::RemoveStaleCylinders(const engine3d::CollisionCylinder* shapes, int32_t count) {
    return RemoveStaleMapShapes(*this, staticCylinders, shapes, count, kCylinderNames);
}

int32_t Physics_C::RemoveStaleOBBs(const engine3d::CollisionBox* shapes, int32_t count) {
    return RemoveStaleMapShapes(*this, staticBoxes, shapes, count, kBoxNames);
}

int32_t Physics_C::RemoveStaleSpheres(const engine3d::CollisionSphere* shapes, int32_t count) {
    return RemoveStaleMapShapes(*this, staticSpheres, shapes, count, kSphereNames);
}

// Ignores what the zone reports and removes everything. The lists hold pointers to returned
// records until the clears at the end, and those clears make a second call harmless.
void Physics_C::ReleaseStaticShapes() {
    for (StaticModelRecord* record : staticCylinders) {
        RemoveMapShape(*this, record, kCylinderNames);
    }
    for (StaticModelRecord* record : staticBoxes) {
        RemoveMapShape(*this, record, kBoxNames);
    }
    for (StaticModelRecord* record : staticSpheres) {
        RemoveMapShape(*this, record, kSphereNames);
    }
    staticCylinders.clear();
    staticBoxes.clear();
    staticSpheres.clear();
}

void Physics_C::RefreshStaticShapes() {
    // Comes before the inserts, because each new shape looks up the terrain model to disable its
    // pair with it.
    UpdateTerrainTriangles();
    // Without a zone there is no report to compare with, so shapes already held stay as they are.
    if (collisionZone == nullptr) {
        return;
    }
    int32_t cylinders = 0;
    int32_t boxes = 0;
    int32_t spheres = 0;
    // Each getter also fills in its count. Inserting and removing both work from these same
    // arrays, and inserting goes first, so the budget is tested while stale shapes still count.
    const engine3d::CollisionCylinder* c = collisionZone->GetCylinders(cylinders);
    const engine3d::CollisionBox* b = collisionZone->GetOBBs(boxes);
    const engine3d::CollisionSphere* s = collisionZone->GetSpheres(spheres);
    (void)InsertNewCylindersIntoKarma(c, cylinders);
    (void)InsertNewOBBsIntoKarma(b, boxes);
    (void)InsertNewSpheresIntoKarma(s, spheres);
    (void)RemoveStaleCylinders(c, cylinders);
    (void)RemoveStaleOBBs(b, boxes);
    (void)RemoveStaleSpheres(s, spheres);
}
