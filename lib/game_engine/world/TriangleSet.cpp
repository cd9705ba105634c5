/*
 * Answers ray, box and location queries over two flat vectors, one of triangles and one of
 * interior boxes, by walking them front to back with no spatial index. Add and AddInterior fill
 * the vectors; the queries only read them and write into the caller's task or callback. Universe
 * makes these calls through WorldStructure pointers.
 */
#include "game_engine/world/TriangleSet.h"

#include <algorithm>

#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/world/RayTraceTask.h"
#include "game_engine/world/WorldGeometry.h"

namespace engine3d {

void TriangleSet::Add(const Vector3d& a, const Vector3d& b, const Vector3d& c, int32_t id,
                      Material* material) {
    triangles_.push_back({a, b, c, material, id});
}

void TriangleSet::AddQuad(const Vector3d& a, const Vector3d& b, const Vector3d& c,
                          const Vector3d& d, int32_t id, Material* material) {
    Add(a, b, c, id, material);
    Add(a, c, d, id, material);
}

void TriangleSet::AddInterior(const Vector3d& min, const Vector3d& max, int32_t locationId) {
    interiors_.push_back({min, max, locationId});
}

void TriangleSet::RayTrace(RayTraceTask& task) {
    for (const Triangle& t : triangles_) {
        float fraction = 0.0f;
        if (!worldgeo::SegmentTriangle(t.a, t.b, t.c, task.start, task.end, fraction)) {
            continue;
        }
        // The fraction runs from 0 at start to 1 at end: a trace from z 10 down to 0 that meets a
        // triangle at z 4 gives 0.6, so d is 36.
        const Vector3d point = task.start + (task.end - task.start) * fraction;
        const float d = worldgeo::LengthSquared(point - task.start);
        if (d < task.bestDistanceSquared) {
            task.RecordHit(point, d);
            task.hitId = t.id;
            // Points into triangles_, so it holds only until an Add makes the vector reallocate.
            task.mesh = &t;
            task.material = t.material;
            task.transform = nullptr;
            task.innerTransform = nullptr;
            const Vector3d corners[3] = {t.a, t.b, t.c};
            for (int i = 0; i < 3; ++i) {
                task.vertices[i * 3] = corners[i].x;
                task.vertices[i * 3 + 1] = corners[i].y;
                task.vertices[i * 3 + 2] = corners[i].z;
            }
        }
    }
}

void TriangleSet::GetMeshCallbacks(const float box[6], E3D_MeshCallback& callback, uint32_t) {
    for (const Triangle& t : triangles_) {
        const float minX = std::min({t.a.x, t.b.x, t.c.x}), maxX = std::max({t.a.x, t.b.x, t.c.x});
        const float minY = std::min({t.a.y, t.b.y, t.c.y}), maxY = std::max({t.a.y, t.b.y, t.c.y});
        const float minZ = std::min({t.a.z, t.b.z, t.c.z}), maxZ = std::max({t.a.z, t.b.z, t.c.z});
        // The box is min x, y, z, then max x, y, z. Bounds that merely touch it still pass.
        if (maxX < box[0] || minX > box[3] || maxY < box[1] || minY > box[4] || maxZ < box[2] ||
            minZ > box[5]) {
            continue;
        }
        if (callback.calls >= callback.walkLimit) {
            return;
        }
        callback.OnTriangle(t.material, t.a, t.b, t.c);
    }
}

// Faces count as inside, the first box added wins where boxes overlap, and -1 means none holds the
// point.
int32_t TriangleSet::LocatePortal(const Vector3d& p) {
    for (const Interior& i : interiors_) {
        if (p.x >= i.min.x && p.x <= i.max.x && p.y >= i.min.y && p.y <= i.max.y &&
            p.z >= i.min.z && p.z <= i.max.z) {
            return i.locationId;
        }
    }
    return -1;
}

}  // namespace engine3d
