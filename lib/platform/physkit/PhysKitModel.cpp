/*
 * Turns shapes and their placement into ODE geoms. A geometry holds sizes or elements and a list
 * of the models that use it; a model owns the geoms built from it. A new size is pushed into the
 * existing geoms through the user list, while a new geometry or aggregate element goes through
 * Rebuild, which destroys the geoms, makes new ones and ends in PlaceGeoms. Placement uses ODE
 * offsets when the model has a body and the stored world matrix otherwise. A triangle list has
 * just a bounding box here; its mesh is made during the step.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physkit/PhysKitInternal.h"

namespace physkit {

// --- Geometry ------------------------------------------------------------------
Geometry::Geometry(Universe& universe, GeometryKind kind)
    : universe_(universe), kind_(kind), impl_(std::make_unique<Impl>()) {}

// Defined where Impl is a complete type, which unique_ptr needs to delete it.
Geometry::~Geometry() = default;

const char* Geometry::TypeName() const {
    switch (kind_) {
        case GeometryKind::kSphere:
            return "McdSphere";
        case GeometryKind::kBox:
            return "McdBox";
        case GeometryKind::kPlane:
            return "McdPlane";
        case GeometryKind::kCylinder:
            return "McdCylinder";
        case GeometryKind::kSphylinder:
            return "McdSphyl";
        case GeometryKind::kTriangleList:
            return "McdTriangleList";
        case GeometryKind::kAggregate:
            return "McdAggregate";
    }
    return "";
}

// Written as !(radius > 0), the test turns away NaN as well as zero and negative values.
bool Geometry::SetSphereRadius(float radius) {
    if (kind_ != GeometryKind::kSphere || !(radius > 0)) {
        return false;
    }
    params_[0] = radius;
    ResizeUsers();
    return true;
}

bool Geometry::SetBoxDimensions(float x, float y, float z) {
    if (kind_ != GeometryKind::kBox || !(x > 0 && y > 0 && z > 0)) {
        return false;
    }
    params_[0] = x, params_[1] = y, params_[2] = z;
    ResizeUsers();
    return true;
}

bool Geometry::SetCylinder(float radius, float height) {
    if ((kind_ != GeometryKind::kCylinder && kind_ != GeometryKind::kSphylinder) ||
        !(radius > 0 && height > 0)) {
        return false;
    }
    params_[0] = radius, params_[1] = height;
    ResizeUsers();
    return true;
}

// An aggregate, a triangle list or a plane is refused as an element, so elements never nest and
// MakeGeom has a shape for what gets in. The element is held by pointer and may be inserted more
// than once, each time with its own transform. Users are rebuilt because a new element needs a
// geom and a tag of its own.
bool Geometry::InsertElement(Geometry* element, const Transform& relative) {
    if (kind_ != GeometryKind::kAggregate || element == nullptr ||
        element->kind_ == GeometryKind::kAggregate ||
        element->kind_ == GeometryKind::kTriangleList || element->kind_ == GeometryKind::kPlane ||
        static_cast<int>(impl_->elements.size()) >= impl_->maxElements) {
        return false;
    }
    impl_->elements.push_back({element, relative});
    for (Model* user : impl_->users) {
        user->Rebuild();
    }
    return true;
}

int Geometry::ElementCount() const {
    return static_cast<int>(impl_->elements.size());
}

Geometry* Geometry::Element(int index) const {
    if (index < 0 || index >= ElementCount()) {
        return nullptr;
    }
    return impl_->elements[static_cast<size_t>(index)].geometry;
}

const Transform* Geometry::ElementTransform(int index) const {
    if (index < 0 || index >= ElementCount()) {
        return nullptr;
    }
    return &impl_->elements[static_cast<size_t>(index)].relative;
}

bool Geometry::SetElementTransform(int index, const Transform& relative) {
    if (index < 0 || index >= ElementCount()) {
        return false;
    }
    impl_->elements[static_cast<size_t>(index)].relative = relative;
    return true;
}

// A user's geoms have this geometry's own kind, so the ODE setter picked by kind_ fits them.
void Geometry::ResizeUsers() {
    for (Model* user : impl_->users) {
        for (dGeomID geom : user->impl_->geoms) {
            switch (kind_) {
                case GeometryKind::kSphere:
                    dGeomSphereSetRadius(geom, params_[0]);
                    break;
                case GeometryKind::kBox:
                    dGeomBoxSetLengths(geom, params_[0], params_[1], params_[2]);
                    break;
                case GeometryKind::kCylinder:
                    dGeomCylinderSetParams(geom, params_[0], params_[1]);
                    break;
                case GeometryKind::kSphylinder:
                    dGeomCapsuleSetParams(geom, params_[0], params_[1]);
                    break;
                default:
                    break;
            }
        }
    }
    // Aggregates that hold this geometry rebuild through their own users.
}

// --- Model -------------------------------------------------------------------------
namespace {

// Makes a geom outside any space; Rebuild adds it if the model is inserted. ODE's capsule length
// leaves out the round caps, so radius 1 and height 2 measure 4 from tip to tip.
dGeomID MakeGeom(const Geometry& g) {
    const Vec3 d = g.Dimensions();
    switch (g.Kind()) {
        case GeometryKind::kSphere:
            return dCreateSphere(nullptr, d.x);
        case GeometryKind::kBox:
            return dCreateBox(nullptr, d.x, d.y, d.z);
        case GeometryKind::kPlane:
            return dCreatePlane(nullptr, 0, 0, 1, 0);
        case GeometryKind::kCylinder:
            return dCreateCylinder(nullptr, d.x, d.y);
        case GeometryKind::kSphylinder:
            return dCreateCapsule(nullptr, d.x, d.y);
        default:
            return nullptr;
    }
}

}  // namespace

Model::Model(Universe& universe, int32_t id)
    : universe_(universe), id_(id), impl_(std::make_unique<Impl>()) {}

// Frees the ODE objects, the mesh before the data it refers to. The model is not taken off its
// geometry's or body's list here; Universe::DestroyModel does that first.
Model::~Model() {
    for (dGeomID geom : impl_->geoms) {
        dGeomDestroy(geom);
    }
    if (impl_->mesh != nullptr) {
        dGeomDestroy(impl_->mesh);
    }
    if (impl_->meshData != nullptr) {
        dGeomTriMeshDataDestroy(impl_->meshData);
    }
}

// Keeps the user list in step with geometry_: a model is listed by the geometry it points to.
// ResizeUsers and DestroyGeometry rely on that. Null is allowed and leaves the model without
// geoms.
void Model::SetGeometry(Geometry* geometry) {
    if (geometry_ == geometry) {
        return;
    }
    if (geometry_ != nullptr) {
        auto& users = geometry_->impl_->users;
        users.erase(std::remove(users.begin(), users.end(), this), users.end());
    }
    geometry_ = geometry;
    if (geometry_ != nullptr) {
        geometry_->impl_->users.push_back(this);
    }
    Rebuild();
}

// dGeomDestroy also takes a geom out of its space and off its body, so no separate removal is
// needed. The triangle mesh and its data stay, for FillMesh to reuse.
void Model::Rebuild() {
    for (dGeomID geom : impl_->geoms) {
        dGeomDestroy(geom);
    }
    impl_->geoms.clear();
    impl_->tags.clear();
    if (geometry_ == nullptr) {
        return;
    }
    dSpaceID space = universe_.impl_->space;
    auto add = [&](dGeomID geom, int32_t element) {
        if (geom == nullptr) {
            return;
        }
        // The slot is the number of geoms so far. ODE keeps the address passed to dGeomSetData, so
        // the array gets its full size before the first add; growing it here would leave earlier
        // geoms with dangling pointers.
        impl_->tags[impl_->geoms.size()] = {this, element};
        dGeomSetData(geom, &impl_->tags[impl_->geoms.size()]);
        impl_->geoms.push_back(geom);
        if (inSpace_) {
            dSpaceAdd(space, geom);
        }
    };
    if (geometry_->Kind() == GeometryKind::kAggregate) {
        impl_->tags.resize(static_cast<size_t>(geometry_->ElementCount()));
        for (int i = 0; i < geometry_->ElementCount(); ++i) {
            add(MakeGeom(*geometry_->Element(i)), i);
        }
    } else if (geometry_->Kind() == GeometryKind::kTriangleList) {
        impl_->tags.resize(1);
        add(dCreateGeom(universe_.impl_->listClass), -1);
    } else {
        impl_->tags.resize(1);
        add(MakeGeom(*geometry_), -1);
    }
    PlaceGeoms();
}

void Model::SetBody(Body* body) {
    if (body_ == body) {
        return;
    }
    if (geometry_ != nullptr && geometry_->Kind() == GeometryKind::kPlane && body != nullptr) {
        Warn("a plane cannot move with a body; model %d stays static", id_);
        return;
    }
    if (body_ != nullptr) {
        // Read while the old body is still attached, so a model let go stays where the body last
        // had it.
        world_ = GetTransform();
        auto& models = body_->impl_->models;
        models.erase(std::remove(models.begin(), models.end(), this), models.end());
    }
    body_ = body;
    if (body_ != nullptr) {
        body_->impl_->models.push_back(this);
    }
    PlaceGeoms();
}

// With a body, the pose is worked out anew at each call, relative_ first and the body's after it.
// The result refers to world_, so a later call can change what the reference shows.
const Transform& Model::GetTransform() {
    if (body_ != nullptr) {
        Transform bodyTransform;
        body_->GetTransform(bodyTransform);
        world_ = Combine(relative_, bodyTransform);
    }
    return world_;
}

void Model::SetTransform(const Transform& world) {
    if (body_ != nullptr) {
        return;
    }
    world_ = world;
    PlaceGeoms();
}

void Model::SetRelativeTransform(const Transform& relative) {
    relative_ = relative;
    PlaceGeoms();
}

void Model::PlaceGeoms() {
    if (geometry_ == nullptr) {
        return;
    }
    const bool aggregate = geometry_->Kind() == GeometryKind::kAggregate;
    if (geometry_->Kind() == GeometryKind::kTriangleList) {
        // The list's box in world space: its callback's triangles are world
        // triangles, so only the bounds follow the model.
        dGeomID geom = impl_->geoms.empty() ? nullptr : impl_->geoms[0];
        if (geom == nullptr) {
            return;
        }
        const Transform& world = GetTransform();
        const Vec3 lo = geometry_->ListMinimum();
        const Vec3 hi = geometry_->ListMaximum();
        auto* box = static_cast<dReal*>(dGeomGetClassData(geom));
        // Starts inside out, so the first corner sets both ends. The layout is ODE's: low then
        // high for x, y and z.
        for (int i = 0; i < 3; ++i) {
            box[i * 2] = 1e30;
            box[i * 2 + 1] = -1e30;
        }
        for (int corner = 0; corner < 8; ++corner) {
            // The bits of corner pick low or high per axis: corner 5 is binary 101, so hi.x, lo.y,
            // hi.z. All eight are needed because a rotation can make any of them the extreme one.
            Vec3 p{(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                   (corner & 4) ? hi.z : lo.z};
            Vec3 w = TransformPoint(p, world);
            const float c[3] = {w.x, w.y, w.z};
            for (int i = 0; i < 3; ++i) {
                box[i * 2] = std::min<dReal>(box[i * 2], c[i]);
                box[i * 2 + 1] = std::max<dReal>(box[i * 2 + 1], c[i]);
            }
        }
        // Marks the geom moved so ODE asks for its box again.
        dGeomSetPosition(geom, 0, 0, 0);
        return;
    }
    for (size_t i = 0; i < impl_->geoms.size(); ++i) {
        dGeomID geom = impl_->geoms[i];
        Transform local =
            aggregate ? Combine(*geometry_->ElementTransform(static_cast<int>(i)), relative_)
                      : relative_;
        if (geometry_->Kind() == GeometryKind::kPlane) {
            const Transform& world = world_;
            // The normal is the model's local z axis, the third row of the row-vector matrix. An
            // unrotated plane at (0, 0, 3) gives normal (0, 0, 1) and distance 3.
            Vec3 n = Normalized({world.m[8], world.m[9], world.m[10]});
            Vec3 p = world.Position();
            dGeomPlaneSetParams(geom, n.x, n.y, n.z, Dot(n, p));
            continue;
        }
        dMatrix3 r;
        if (body_ != nullptr) {
            // The body is attached before the offset is set, since ODE allows offsets only on a
            // geom that has a body.
            if (dGeomGetBody(geom) != body_->impl_->id) {
                dGeomSetBody(geom, body_->impl_->id);
            }
            const Vec3 com = body_->GetCenterOfMassOffset();
            ToOdeRotation(local, r);
            dGeomSetOffsetRotation(geom, r);
            // ODE puts a body's origin at its centre of mass, so the offset is measured from
            // there: local x 2 with the centre at 0.5 gives 1.5.
            dGeomSetOffsetPosition(geom, local.m[12] - com.x, local.m[13] - com.y,
                                   local.m[14] - com.z);
        } else {
            // Detached before the world pose is set, because on an attached geom ODE would move
            // the body instead.
            if (dGeomGetBody(geom) != nullptr) {
                dGeomSetBody(geom, nullptr);
            }
            Transform world =
                aggregate ? Combine(*geometry_->ElementTransform(static_cast<int>(i)), world_)
                          : world_;
            ToOdeRotation(world, r);
            dGeomSetRotation(geom, r);
            dGeomSetPosition(geom, world.m[12], world.m[13], world.m[14]);
        }
    }
}

// FillMesh hands this sphere to a list's callback. It encloses a box, not the shape itself, so it
// errs on the large side: a sphere of radius 1 has a box of half size 1 and gives about 1.73.
void Model::GetBSphere(Vec3& centre, float& radius) {
    if (geometry_ != nullptr && geometry_->Kind() == GeometryKind::kTriangleList) {
        const Transform& world = GetTransform();
        const Vec3 lo = geometry_->ListMinimum();
        const Vec3 hi = geometry_->ListMaximum();
        centre = TransformPoint(Scale(Add(lo, hi), 0.5f), world);
        Vec3 half = Scale(Sub(hi, lo), 0.5f);
        // Half the box's diagonal, which a rotation leaves unchanged: half sizes 1, 2 and 2 give
        // radius 3.
        radius = std::sqrt(Dot(half, half));
        return;
    }
    dReal lo[3] = {1e30, 1e30, 1e30};
    dReal hi[3] = {-1e30, -1e30, -1e30};
    for (dGeomID geom : impl_->geoms) {
        dReal box[6];
        dGeomGetAABB(geom, box);
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], box[i * 2]);
            hi[i] = std::max(hi[i], box[i * 2 + 1]);
        }
    }
    if (impl_->geoms.empty() || lo[0] > hi[0]) {
        centre = GetTransform().Position();
        radius = 0;
        return;
    }
    centre = {static_cast<float>((lo[0] + hi[0]) * 0.5), static_cast<float>((lo[1] + hi[1]) * 0.5),
              static_cast<float>((lo[2] + hi[2]) * 0.5)};
    const dReal dx = (hi[0] - lo[0]) * 0.5, dy = (hi[1] - lo[1]) * 0.5, dz = (hi[2] - lo[2]) * 0.5;
    radius = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

}  // namespace physkit
