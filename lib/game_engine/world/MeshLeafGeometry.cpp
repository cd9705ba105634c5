#include "game_engine/world/MeshLeafGeometry.h"

#include <cstring>

#include "core/math/BoundingVolume.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/portal/PortalSystem.h"
#include "game_engine/world/RayTraceTask.h"

namespace engine3d {
namespace {

float LeafDistanceSquared(const Vector3d& a, const Vector3d& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Hands a tree-less mesh system's model-space triangles to the caller in
// world terms, keeping only those that touch the query box.
class WorldTriangles final : public E3D_MeshCallback {
public:
    WorldTriangles(E3D_MeshCallback& target, const Matrix& world, const float box[6])
        : target_(target), world_(world), box_(box) {
        walkLimit = target.walkLimit;
    }
    void OnInstance(int32_t, StringRef, Material* material, const void* a, const void* b,
                    const void* c) override {
        if (target_.calls >= target_.walkLimit) {
            return;
        }
        const Vector3d wa = Corner(a), wb = Corner(b), wc = Corner(c);
        for (int axis = 0; axis < 3; ++axis) {
            const float pa = Axis(wa, axis), pb = Axis(wb, axis), pc = Axis(wc, axis);
            if ((pa < box_[axis] && pb < box_[axis] && pc < box_[axis]) ||
                (pa > box_[axis + 3] && pb > box_[axis + 3] && pc > box_[axis + 3])) {
                return;
            }
        }
        target_.OnTriangle(material, wa, wb, wc);
    }

private:
    // Every vertex record starts with its position.
    Vector3d Corner(const void* vertex) const {
        float p[3];
        std::memcpy(p, vertex, sizeof p);
        return world_.TransformPoint({p[0], p[1], p[2]});
    }
    static float Axis(const Vector3d& v, int axis) {
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    }

    E3D_MeshCallback& target_;
    const Matrix& world_;
    const float* box_;
};

}  // namespace

void MeshLeafGeometry::RayTrace(LeafNode& leaf, RayTraceTask& task) {
    MeshSystem* mesh = leaf.mesh;
    if (mesh == nullptr) {
        return;
    }
    LeafTransform& t = leaf.Transform();
    // Only the part of the ray before the best hit so far can win.
    const Vector3d limit = task.hit != 0 ? task.hitPoint : task.end;
    const Vector3d localStart = t.inverse.TransformPoint(task.start);
    const Vector3d localEnd = t.inverse.TransformPoint(limit);
    // The task's flags say which structures to trace and which surfaces to
    // hit; solid surfaces are always hit.  Two bits mean both: the third
    // tree's bit (0x8) holds the water and so asks for water and lava, and
    // object-tree-only (0x200000) is the force domes' trace and hits nothing
    // but a dome.
    RayTraceRequest request;
    request.filterFlags = task.traceFlags & (rayflag::kWaterAndLava | rayflag::kWarpgateDome |
                                             rayflag::kForceDome | rayflag::kForceDomeOnly);
    request.start = task.start;
    request.end = limit;
    // Distances along one ray keep their order under the leaf's matrix, so
    // the tree's nearest model-space hit is the nearest in the world too.
    mesh->RayTestClipped(request, localStart, localEnd, &t.world, nullptr, nullptr);
    if (leaf.portalState != nullptr) {
        // The interior's doors, lifts and furniture, as this placement's
        // states have them; the segment stops at a wall already hit.
        const MeshStateRef owner{leaf.Handle(), -1, leaf.portalState.get()};
        const Vector3d itemsEnd =
            request.hitCount != 0 ? t.inverse.TransformPoint(request.hitPoint) : localEnd;
        mesh->RayTestItems(request, localStart, itemsEnd, &t.world, &owner);
    }
    if (request.hitCount == 0) {
        return;
    }
    const float distance = LeafDistanceSquared(request.hitPoint, task.start);
    if (!(distance < task.bestDistanceSquared)) {
        return;
    }
    task.RecordHit(request.hitPoint, distance);
    task.mesh = mesh;
    task.material = request.surface;
    task.transform = &t.world;
    task.innerTransform = nullptr;
    for (int corner = 0; corner < 3; ++corner) {
        task.vertices[corner * 3] = request.vertices[corner].x;
        task.vertices[corner * 3 + 1] = request.vertices[corner].y;
        task.vertices[corner * 3 + 2] = request.vertices[corner].z;
    }
    task.detail[0] = uint32_t(request.surfaceType);
}

void MeshLeafGeometry::WalkGeometry(LeafNode& leaf, const float box[6], E3D_MeshCallback& callback,
                                    uint32_t flags) {
    MeshSystem* mesh = leaf.mesh;
    if (mesh == nullptr || callback.calls >= callback.walkLimit) {
        return;
    }
    LeafTransform& t = leaf.Transform();
    if (mesh->aabb == nullptr || (mesh->flags & msf::MSF_NO_ABB) != 0) {
        WorldTriangles world(callback, t.world, box);
        mesh->PerformCallbacks(world);
        return;
    }
    // The query box in model space: the leaf's inverse may scale, so its
    // corners are carried over rather than rotated.
    BoundingBox local;
    local.SetEmpty();
    for (int corner = 0; corner < 8; ++corner) {
        local.ExtendTransformed(t.inverse, box[(corner & 1) != 0 ? 3 : 0],
                                box[(corner & 2) != 0 ? 4 : 1], box[(corner & 4) != 0 ? 5 : 2]);
    }
    MeshStateRef owner;
    owner.handle = leaf.Handle();
    owner.id = leaf.id;
    owner.states = leaf.portalState.get();
    CollisionQuery query;
    query.box.SetEmpty();
    query.box.Extend(box[0], box[1], box[2]);
    query.box.Extend(box[3], box[4], box[5]);
    query.flags = flags;
    query.pose = &t.world;
    query.owners = &owner;
    query.results = &callback;
    mesh->GatherCollisionInBox(query, local);
}

bool MeshLeafGeometry::TriangleAt(LeafNode& leaf, float x, float y, Vector3d corners[3]) {
    return leaf.mesh != nullptr && leaf.mesh->FindTriangleAt(x, y, corners);
}

int32_t MeshLeafGeometry::LocateRegion(LeafNode& leaf, const Vector3d& local) {
    if (leaf.mesh == nullptr || leaf.mesh->portalSystem == nullptr) {
        return -1;
    }
    PortalRegion* region = leaf.mesh->portalSystem->LocateRegion(local);
    return region != nullptr ? region->id : -1;
}

}  // namespace engine3d
