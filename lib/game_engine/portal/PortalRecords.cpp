/*
 * Reads the fixed-layout pieces of an interior's record (planes, quads, boxes, portals and convex
 * hulls) from a PortalSource, and tests points against boxes and hulls. The readers take fields in
 * stream order and return false when the bytes run out. ConvexHull::Read builds on ReadBounds and
 * PortalPlane::Read, and Contains later tests the bounds and planes it filled. Portal objects
 * share one atomic live count.
 */
#include "game_engine/portal/PortalRecords.h"

#include <atomic>

#include "core/FileLocal.h"
#include "game_engine/portal/PortalStream.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {
std::atomic<int32_t> gLivePortals{0};

bool ReadCorners(PortalSource& in, std::array<Vector3d, 4>& corners) {
    // The floats go to a local first, so a short read leaves the caller's corners untouched.
    float v[12];
    if (!in.Floats(v, 12)) {
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        corners[i] = {v[i * 3], v[i * 3 + 1], v[i * 3 + 2]};
    }
    return true;
}
}  // namespace FILE_LOCAL
}  // namespace

bool PortalPlane::Read(PortalSource& in) {
    float v[5];
    if (!in.Floats(v, 5)) {
        return false;
    }
    normal = {v[0], v[1], v[2]};
    d = v[3];
    extra = v[4];
    return true;
}

bool OccluderQuad::Read(PortalSource& in) {
    return in.I32(word) && FILE_LOCAL::ReadCorners(in, corners);
}

bool ReadBounds(PortalSource& in, BoundingBox& box) {
    float v[6];
    if (!in.Floats(v, 6)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        box.min[i] = v[i];
        box.max[i] = v[i + 3];
    }
    return true;
}

bool BoundsContain(const BoundingBox& box, const Vector3d& p) {
    return p.x >= box.min[0] && p.x <= box.max[0] && p.y >= box.min[1] && p.y <= box.max[1] &&
           p.z >= box.min[2] && p.z <= box.max[2];
}

Portal::Portal() {
    ++FILE_LOCAL::gLivePortals;
}

// The destructor takes one off the count for copies too, so a copy must add one, as when a growing
// vector copies its portals. A new field has to be added to this list as well.
Portal::Portal(const Portal& other)
    : groupId(other.groupId),
      regionA(other.regionA),
      regionB(other.regionB),
      corners(other.corners),
      plane(other.plane),
      doorItem(other.doorItem),
      frameItem(other.frameItem),
      visitStamp(other.visitStamp),
      farRegion(other.farRegion) {
    ++FILE_LOCAL::gLivePortals;
}

Portal::~Portal() {
    --FILE_LOCAL::gLivePortals;
}

int32_t Portal::GetLiveCount() {
    return FILE_LOCAL::gLivePortals;
}

bool Portal::Read(PortalSource& in) {
    bool ok = in.I32(groupId);
    ok = ok && in.I32(regionA);
    ok = ok && in.I32(regionB);
    ok = ok && FILE_LOCAL::ReadCorners(in, corners);
    ok = ok && plane.Read(in);
    return ok && in.I32(doorItem);
}

bool ConvexHull::Read(PortalSource& in) {
    bool ok = in.I32(id);
    ok = ok && ReadBounds(in, bounds);
    const uint32_t planeCount = in.Count(20, "ConvexHull plane");
    planes.resize(planeCount);
    for (PortalPlane& p : planes) {
        // The read stands left of && so that it still runs after an earlier failure; ok only
        // remembers that there was one.
        ok = p.Read(in) && ok;
    }
    const uint32_t linkCount = in.Count(12, "ConvexHull link");
    links.resize(linkCount);
    for (HullLink& l : links) {
        ok = in.Bytes(l.words, sizeof l.words) && ok;
    }
    return ok;
}

bool ConvexHull::Contains(const Vector3d& p) const {
    if (!BoundsContain(bounds, p)) {
        return false;
    }
    // A hull without planes holds its whole box. A distance of 0.05 passes, 0.2 fails.
    for (const PortalPlane& plane : planes) {
        if (plane.Distance(p) > kTolerance) {
            return false;
        }
    }
    return true;
}

}  // namespace engine3d
