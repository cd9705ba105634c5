#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/math/BoundingVolume.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

namespace engine3d {

class Mesh;
class PortalDrawPass;
class PortalRegion;
class PortalSource;

// Reserved region ids.
namespace region {
constexpr int32_t OUTSIDE_REGION = 14, NO_REGION = 37, SEALED_REGION = 39;
// A location id: the leaf's id above the 10 bits of the region id.
constexpr uint32_t LocationId(int32_t leafId, int32_t regionId) {
    return (uint32_t(leafId) << 10) | uint32_t(regionId);
}
// The form mesh states carry.
constexpr uint32_t kStateLocationBit = 0x80000000u;
}  // namespace region

// A plane with an extra word; a point is on the inner side when n.p + d is
// not positive.
struct PortalPlane {
    Vector3d normal{0, 0, 1};
    float d = 0;
    float extra = 1.0f;

    float Distance(const Vector3d& p) const {
        return normal.x * p.x + normal.y * p.y + normal.z * p.z + d;
    }
    bool Read(PortalSource& in);
};

struct HullLink {
    int32_t words[3] = {0, 0, 0};
};

struct OccluderQuad {
    int32_t word = 0;
    std::array<Vector3d, 4> corners{};
    bool Read(PortalSource& in);
};

// Reads six floats into the box; false when short (the box is kept).
bool ReadBounds(PortalSource& in, BoundingBox& box);
// Inside or on the faces.
bool BoundsContain(const BoundingBox& box, const Vector3d& p);

// A four-cornered opening between two regions, or between a region and the
// outside.
class Portal {
public:
    static constexpr size_t kFileBytes = 84;

    Portal();
    Portal(const Portal& other);
    Portal& operator=(const Portal&) = default;
    ~Portal();
    // Portal records alive now (statistics).
    static int32_t GetLiveCount();

    bool Read(PortalSource& in);
    // Drawing: reached at depth k of a walk, and tested once bucketed.
    void Visit(PortalDrawPass& pass, int depth);
    void TestVisible(PortalDrawPass& pass, int depth);

    int32_t groupId = 0;
    int32_t regionA = region::NO_REGION;
    int32_t regionB = region::NO_REGION;
    std::array<Vector3d, 4> corners{};
    PortalPlane plane;
    int32_t doorItem = -1;
    int32_t frameItem = -1;
    int32_t visitStamp = -1;
    PortalRegion* farRegion = nullptr;
};

// A convex piece of a region: its bounds and the planes facing out of it.
struct ConvexHull {
    static constexpr size_t kMinFileBytes = 4 + 24 + 8;
    static constexpr float kTolerance = 0.1f;

    int32_t id = 0;
    BoundingBox bounds;
    std::vector<PortalPlane> planes;
    std::vector<HullLink> links;

    ConvexHull() { bounds.SetEmpty(); }
    bool Read(PortalSource& in);
    // Inside the bounds (faces included) and no more than 0.1 units outside
    // any plane.
    bool Contains(const Vector3d& p) const;
};

// One detail level's replacement mesh.
struct PortalLod {
    StringRef meshName;
    float values[2] = {1e9f, 1e9f};
    Mesh* mesh = nullptr;
};

}  // namespace engine3d
