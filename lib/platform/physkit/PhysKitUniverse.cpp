/*
 * Creates the ODE world, space and contact group, and owns what is made in them. Bodies, models,
 * geometries and constraints are handed out as raw pointers, kept in lists in Impl, counted
 * against the sizes given to Create, and freed by the Destroy methods or at the end by the
 * destructor. Destroying one object respects its links: a body takes its constraints along, while
 * a geometry still in use is refused. The contact parameters, pair callbacks and disabled pairs
 * set here are read by the step's collision code.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physkit/PhysKitInternal.h"

namespace physkit {
namespace {

// The triangle list's placeholder in the space: a box of its bounds, kept in
// the class data; it collides with nothing by itself (the step hands its pairs
// to the list's callback and ODE's mesh).
void ListBounds(dGeomID geom, dReal aabb[6]) {
    std::memcpy(aabb, dGeomGetClassData(geom), 6 * sizeof(dReal));
}
dColliderFn* ListCollider(int) {
    return nullptr;
}

// ODE has room for just a few user classes and keeps them for the whole process, so the class is
// registered once and shared by all universes.
int RegisterListClass() {
    static int number = -1;
    if (number < 0) {
        dGeomClass c{};
        c.bytes = 6 * sizeof(dReal);
        c.collider = &ListCollider;
        c.aabb = &ListBounds;
        number = dCreateGeomClass(&c);
    }
    return number;
}

// One key for both orders: the smaller id goes in the upper 32 bits, so models 7 and 3 give 3
// above 7 either way round.
uint64_t PairKey(const Model* a, const Model* b) {
    uint32_t x = static_cast<uint32_t>(a->Id());
    uint32_t y = static_cast<uint32_t>(b->Id());
    if (x > y) {
        std::swap(x, y);
    }
    return (static_cast<uint64_t>(x) << 32) | y;
}

template <class T>
void Forget(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

Universe::Universe(const UniverseSizes& sizes) : sizes_(sizes), impl_(std::make_unique<Impl>()) {}

std::unique_ptr<Universe> Universe::Create(const UniverseSizes& sizes) {
    // At least one material is required because contacts fall back to the pair (0, 0). The scale
    // tests are written so that NaN fails too.
    if (sizes.dynamicBodies < 0 || sizes.constraints < 0 || sizes.collisionModels < 0 ||
        sizes.collisionPairs < 0 || sizes.geometryInstances < 0 || sizes.materials < 1 ||
        !(sizes.lengthScale > 0) || !(sizes.massScale > 0)) {
        Warn(
            "universe sizes refused: counts must not be negative, at least one material, "
            "positive scales");
        return nullptr;
    }
    EnsureOde();
    std::unique_ptr<Universe> universe(new Universe(sizes));
    Impl& impl = *universe->impl_;
    impl.world = dWorldCreate();
    impl.space = dHashSpaceCreate(nullptr);
    impl.contactGroup = dJointGroupCreate(0);
    if (impl.world == nullptr || impl.space == nullptr || impl.contactGroup == nullptr) {
        Warn("the dynamics world could not be made");
        return nullptr;
    }
    impl.listClass = RegisterListClass();
    const size_t n = static_cast<size_t>(sizes.materials);
    // A square table in which a pair is stored with the smaller material first: 4 materials make
    // 16 records, of which 10 are used. Nothing below resizes it, so pointers from
    // GetContactParams stay valid as long as the universe.
    impl.params.resize(n * n);
    impl.callbacks.resize(n * n);
    dWorldSetGravity(impl.world, 0, 0, 0);
    return universe;
}

Universe::~Universe() {
    if (impl_->world == nullptr) {
        return;
    }
    // Constraints go before the bodies their joints connect. The loops delete directly, since the
    // Destroy methods would erase from the list being walked.
    for (Constraint* c : impl_->constraints) {
        delete c;
    }
    // Bodies before models: a body lets go of its models as it goes.
    for (Body* b : impl_->bodies) {
        delete b;
    }
    // Models go before the space: a model destroys its own geoms, whereas dSpaceDestroy would
    // destroy the ones still inside and leave the models with dead handles. They also go before
    // the geometries they point to.
    for (Model* m : impl_->models) {
        delete m;
    }
    for (Geometry* g : impl_->geometries) {
        delete g;
    }
    if (impl_->contactGroup != nullptr) {
        dJointGroupDestroy(impl_->contactGroup);
    }
    if (impl_->space != nullptr) {
        dSpaceDestroy(impl_->space);
    }
    dWorldDestroy(impl_->world);
}

// --- World -----------------------------------------------------------------------
void Universe::SetGravity(const Vec3& g) {
    dWorldSetGravity(impl_->world, g.x, g.y, g.z);
}

Vec3 Universe::GetGravity() const {
    dVector3 g;
    dWorldGetGravity(impl_->world, g);
    return V(g);
}

// The limits are squares because Step compares squared lengths. Turning this off does not wake
// bodies already disabled; it restarts the idle counts at the next Step.
void Universe::SetAutoDisable(bool on, float linearVelocitySq, float angularVelocitySq,
                              float linearAccelerationSq, float angularAccelerationSq) {
    impl_->autoDisable = on;
    impl_->linearVelocitySq = linearVelocitySq;
    impl_->angularVelocitySq = angularVelocitySq;
    impl_->linearAccelerationSq = linearAccelerationSq;
    impl_->angularAccelerationSq = angularAccelerationSq;
}

// A limit below 1, or NaN, becomes 1. Bodies are given their own mass again so that SetMass runs
// under the new limit.
void Universe::SetMassRatioLimit(float limit) {
    massLimit_ = limit > 1.0f ? limit : 1.0f;
    for (Body* body : impl_->bodies) {
        body->SetMass(body->GetMass());
    }
}

void Universe::SetEpsilon(float cfm) {
    dWorldSetCFM(impl_->world, cfm);
}
void Universe::SetGamma(float erp) {
    dWorldSetERP(impl_->world, erp);
}

// --- Materials -------------------------------------------------------------------
int32_t Universe::NewMaterial() {
    if (materialCount_ >= sizes_.materials) {
        return -1;
    }
    return materialCount_++;
}

// Accepts ids within the table, even ones NewMaterial has not handed out yet. The caller gets the
// record itself, so a change through the pointer affects later contacts of that pair.
ContactParams* Universe::GetContactParams(int32_t a, int32_t b) {
    const int32_t n = sizes_.materials;
    if (a < 0 || b < 0 || a >= n || b >= n) {
        return nullptr;
    }
    // One record per pair: i <= j.
    if (a > b) {
        std::swap(a, b);
    }
    return &impl_->params[static_cast<size_t>(a * n + b)];
}

// A null callback clears the slot, and Keep then accepts the pair's contacts unasked. Ids out of
// range are ignored silently.
void Universe::SetPairCallback(int32_t a, int32_t b, ContactCallback callback, void* user) {
    const int32_t n = sizes_.materials;
    if (a < 0 || b < 0 || a >= n || b >= n) {
        return;
    }
    if (a > b) {
        std::swap(a, b);
    }
    impl_->callbacks[static_cast<size_t>(a * n + b)] = {callback, user};
}

// Size 0, also the result of a negative value, drops all contacts.
void Universe::SetContactBufferSize(int32_t size) {
    bufferSize_ = std::max<int32_t>(0, size);
}

// --- Creation ----------------------------------------------------------------------
namespace {
// Warns as it refuses. The Create methods ask this first, so a full universe warns even when the
// other arguments are bad as well.
bool Full(int32_t count, int32_t capacity, const char* what) {
    if (count >= capacity) {
        Warn("no room for another %s (%d in use)", what, count);
        return true;
    }
    return false;
}
}  // namespace

Geometry* Universe::CreateSphere(float radius) {
    if (Full(geometryCount_, sizes_.geometryInstances, "geometry") || !(radius > 0)) {
        return nullptr;
    }
    auto* g = new Geometry(*this, GeometryKind::kSphere);
    g->params_[0] = radius;
    impl_->geometries.push_back(g);
    ++geometryCount_;
    return g;
}

Geometry* Universe::CreateBox(float x, float y, float z) {
    if (Full(geometryCount_, sizes_.geometryInstances, "geometry") || !(x > 0 && y > 0 && z > 0)) {
        return nullptr;
    }
    auto* g = new Geometry(*this, GeometryKind::kBox);
    g->params_[0] = x, g->params_[1] = y, g->params_[2] = z;
    impl_->geometries.push_back(g);
    ++geometryCount_;
    return g;
}

Geometry* Universe::CreatePlane() {
    if (Full(geometryCount_, sizes_.geometryInstances, "geometry")) {
        return nullptr;
    }
    auto* g = new Geometry(*this, GeometryKind::kPlane);
    impl_->geometries.push_back(g);
    ++geometryCount_;
    return g;
}

Geometry* Universe::CreateCylinder(float radius, float height) {
    if (Full(geometryCount_, sizes_.geometryInstances, "geometry") || !(radius > 0 && height > 0)) {
        return nullptr;
    }
    auto* g = new Geometry(*this, GeometryKind::kCylinder);
    g->params_[0] = radius, g->params_[1] = height;
    impl_->geometries.push_back(g);
    ++geometryCount_;
    return g;
}

// Height may be 0 here, unlike for a cylinder: a capsule without its middle part is a sphere.
Geometry* Universe::CreateSphylinder(float radius, float height) {
    if (Full(geometryCount_, sizes_.geometryInstances, "geometry") ||
        !(radius > 0 && height >= 0)) {
        return nullptr;
    }
    auto* g = new Geometry(*this, GeometryKind::kSphylinder);
    g->params_[0] = radius, g->params_[1] = height;
    impl_->geometries.push_back(g);
    ++geometryCount_;
    return g;
}

Geometry* Universe::CreateTriangleList(const Vec3& minimum, const Vec3& maximum, int maxTriangles,
                                       TriangleCallback callback, void* user) {
    if (Full(geometryCount_, sizes_.geometryInstances, "geometry")) {
        return nullptr;
    }
    auto* g = new Geometry(*this, GeometryKind::kTriangleList);
    g->params_ = {minimum.x, minimum.y, minimum.z, maximum.x, maximum.y, maximum.z};
    // A maximum of 0 or a null callback is accepted; FillMesh then reports no triangles and the
    // list makes no contacts.
    g->maxTriangles_ = std::max(0, maxTriangles);
    g->callback_ = callback;
    g->callbackUser_ = user;
    impl_->geometries.push_back(g);
    ++geometryCount_;
    return g;
}

Geometry* Universe::CreateAggregate(int maxElements) {
    if (Full(geometryCount_, sizes_.geometryInstances, "geometry") || maxElements < 1) {
        return nullptr;
    }
    auto* g = new Geometry(*this, GeometryKind::kAggregate);
    g->impl_->maxElements = maxElements;
    impl_->geometries.push_back(g);
    ++geometryCount_;
    return g;
}

bool Universe::DestroyGeometry(Geometry* geometry) {
    if (geometry == nullptr) {
        return false;
    }
    // Models and aggregates hold plain pointers to the geometry, so it is deleted only when both
    // checks find no holder.
    if (!geometry->impl_->users.empty()) {
        Warn("a %s still used by %zu models is not destroyed", geometry->TypeName(),
             geometry->impl_->users.size());
        return false;
    }
    for (Geometry* other : impl_->geometries) {
        if (other->kind_ == GeometryKind::kAggregate) {
            for (const Geometry::ElementRecord& e : other->impl_->elements) {
                if (e.geometry == geometry) {
                    Warn("a %s still held by an aggregate is not destroyed", geometry->TypeName());
                    return false;
                }
            }
        }
    }
    Forget(impl_->geometries, geometry);
    delete geometry;
    --geometryCount_;
    return true;
}

Body* Universe::CreateBody() {
    if (Full(bodyCount_, sizes_.dynamicBodies, "body")) {
        return nullptr;
    }
    auto* body = new Body(*this);
    impl_->bodies.push_back(body);
    ++bodyCount_;
    return body;
}

void Universe::DestroyBody(Body* body) {
    if (body == nullptr) {
        return;
    }
    // Collected first, because DestroyConstraint erases from the list this loop walks. The
    // constraints go before the body, since their joints act on it.
    std::vector<Constraint*> doomed;
    for (Constraint* c : impl_->constraints) {
        if (c->bodies_[0] == body || c->bodies_[1] == body) {
            doomed.push_back(c);
        }
    }
    for (Constraint* c : doomed) {
        DestroyConstraint(c);
    }
    Forget(impl_->bodies, body);
    delete body;
    --bodyCount_;
}

Model* Universe::CreateModel(Geometry* geometry) {
    if (Full(modelCount_, sizes_.collisionModels, "collision model")) {
        return nullptr;
    }
    auto* model = new Model(*this, impl_->nextModelId++);
    impl_->models.push_back(model);
    ++modelCount_;
    // A null geometry is allowed and gives a model without geoms. The model takes part in
    // collisions once Insert puts it in the space.
    model->SetGeometry(geometry);
    return model;
}

Model* Universe::CreateStaticModel(Geometry* geometry, const Transform& world) {
    Model* model = CreateModel(geometry);
    if (model != nullptr) {
        model->SetTransform(world);
    }
    return model;
}

void Universe::DestroyModel(Model* model) {
    if (model == nullptr) {
        return;
    }
    // Both calls take the model off the other side's list, which its destructor does not do, and
    // the second also destroys the geoms, removing them from the space.
    model->SetBody(nullptr);
    model->SetGeometry(nullptr);
    // Its pairs go with it, so a later model with the same id is not disabled.
    for (auto it = impl_->disabledPairs.begin(); it != impl_->disabledPairs.end();) {
        const uint32_t id = static_cast<uint32_t>(model->Id());
        // The key's halves are the two ids, so the whole set is searched for either. Erasing also
        // frees room under the collisionPairs limit.
        if (static_cast<uint32_t>(*it >> 32) == id || static_cast<uint32_t>(*it) == id) {
            it = impl_->disabledPairs.erase(it);
        } else {
            ++it;
        }
    }
    Forget(impl_->models, model);
    delete model;
    --modelCount_;
}

// --- Space ---------------------------------------------------------------------------
void Universe::Insert(Model* model) {
    if (model == nullptr || model->inSpace_) {
        return;
    }
    // The flag also tells Rebuild to add geoms made later, so a change of geometry keeps the model
    // in the space.
    model->inSpace_ = true;
    for (dGeomID geom : model->impl_->geoms) {
        dSpaceAdd(impl_->space, geom);
    }
}

void Universe::Remove(Model* model) {
    if (model == nullptr || !model->inSpace_) {
        return;
    }
    model->inSpace_ = false;
    for (dGeomID geom : model->impl_->geoms) {
        dSpaceRemove(impl_->space, geom);
    }
}

// A frozen model is one the caller promises not to move; ODE's hash space
// needs no such hint, so freezing is only recorded.
void Universe::Freeze(Model* model) {
    if (model != nullptr) {
        model->frozen_ = true;
    }
}
void Universe::Unfreeze(Model* model) {
    if (model != nullptr) {
        model->frozen_ = false;
    }
}

bool Universe::EnablePair(Model* a, Model* b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    impl_->disabledPairs.erase(PairKey(a, b));
    return true;
}

bool Universe::DisablePair(Model* a, Model* b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    const uint64_t key = PairKey(a, b);
    // Looked up before the room check, so disabling a pair twice succeeds even when the set is
    // full.
    if (impl_->disabledPairs.count(key) != 0) {
        return true;
    }
    if (Full(static_cast<int32_t>(impl_->disabledPairs.size()), sizes_.collisionPairs,
             "disabled pair")) {
        return false;
    }
    impl_->disabledPairs.insert(key);
    return true;
}

bool Universe::IsPairEnabled(const Model* a, const Model* b) const {
    return impl_->disabledPairs.count(PairKey(a, b)) == 0;
}

// --- Constraints -------------------------------------------------------------------
Constraint* Universe::CreateConstraint(ConstraintKind kind, Body* first, Body* second) {
    if (Full(constraintCount_, sizes_.constraints, "constraint")) {
        return nullptr;
    }
    // A null second body is accepted and stands for the world; the car wheel alone needs both.
    if (first == nullptr || first == second) {
        Warn("a constraint needs a first body other than its second");
        return nullptr;
    }
    if ((kind == ConstraintKind::kCarWheel) && second == nullptr) {
        Warn("a car wheel needs a chassis and a wheel body");
        return nullptr;
    }
    auto* c = new Constraint(*this, kind, first, second);
    impl_->constraints.push_back(c);
    ++constraintCount_;
    return c;
}

// DestroyBody calls this for the constraints of the body it removes, so a pointer the caller still
// keeps may already be dead.
void Universe::DestroyConstraint(Constraint* constraint) {
    if (constraint == nullptr) {
        return;
    }
    Forget(impl_->constraints, constraint);
    delete constraint;
    --constraintCount_;
}

}  // namespace physkit
