#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

namespace engine3d {

class E3D_MeshCallback;
class LeafNode;
struct RayTraceTask;

// One structure of placed geometry the universe asks: the quad trees of a
// map answer it, and so can any other set of placed geometry.
class WorldStructure {
public:
    virtual ~WorldStructure() = default;
    // Traces the task's segment; a hit closer than the task's best is
    // recorded with RayTraceTask::RecordHit (which sets hitInCurrent).
    virtual void RayTrace(RayTraceTask& task) = 0;
    // Feeds every triangle of geometry touching the box (min x, y, z, max
    // x, y, z) to the callback.
    virtual void GetMeshCallbacks(const float box[6], E3D_MeshCallback& callback,
                                  uint32_t flags) = 0;
    // The location id of an interior holding the point, or -1.
    virtual int32_t LocatePortal(const Vector3d& /*point*/) { return -1; }
    // The placement whose interior holds the point, with the region id
    // there; null when none.
    virtual LeafNode* LocatePortalLeaf(const Vector3d& /*point*/, int32_t& /*region*/) {
        return nullptr;
    }
    // Queues the mesh systems of every placement touching the box (min x,
    // y, z, max x, y, z) for loading.
    virtual void QueueRegion(const float /*box*/[6]) {}
};

}  // namespace engine3d
