#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

class ByteReader;

namespace engine3d {

class UberMesh;

// A ray against a cylinder of the given base, axis, radius and height: the
// ray parameters where it enters and leaves.  A ray along the axis compares
// heights; any other ray is tested in the horizontal plane only, and the
// caller compares the heights of the two points.
bool RayCylinderTest(const Vector3d& origin, const Vector3d& direction, float maxDistance,
                     const Vector3d& base, const Vector3d& axis, float radius, float height,
                     float& nearT, float& farT);

// What the radius search and the body test read of a sphere pack.
struct SpherePackObject {
    Vector3d centre;
    float radius = 0;
    float height = 0;
    uint32_t type = 0;
};

namespace SpherePackCylinder {
// The object's body as an upright cylinder from its position: the points
// where the ray enters and leaves it.
bool IntersectRay(const SpherePackObject& object, const Vector3d& origin, const Vector3d& direction,
                  float maxDistance, Vector3d& nearPoint, Vector3d& farPoint);
}  // namespace SpherePackCylinder

// A node of the two-dimensional search tree over sphere packs; levels split
// on x (the root) and y in turn.
struct SpherePackSearchNode {
    SpherePackObject* object = nullptr;
    float splitX = 0;
    float splitY = 0;
    SpherePackSearchNode* low = nullptr;
    SpherePackSearchNode* high = nullptr;
};

struct SpherePackResult {
    SpherePackObject* object = nullptr;
    float distanceSquared = 0;
};

class SpherePackTree {
public:
    static constexpr float kPruningMargin = 60.0f;
    static constexpr uint32_t kIgnoreHeight = 0x1;

    explicit SpherePackTree(SpherePackSearchNode* root = nullptr) : root_(root) {}
    void SetRoot(SpherePackSearchNode* root) { root_ = root; }

    // Sphere packs of a type in the mask (0: every type) that reach within
    // radius of the centre, in visiting order, at most maxCount.
    int32_t FindInRadius(uint32_t typeMask, const Vector3d& centre, float radius,
                         SpherePackResult* results, int32_t maxCount, uint32_t flags) const;

private:
    SpherePackSearchNode* root_;
};

// Five 32-bit words of the portal system, read from a file (and copied to
// the combined mesh being built) or from the combined mesh.
struct FiveWordRecord {
    uint32_t words[5] = {0, 0, 0, 0, 0};

    // A word the reader cannot give keeps its value.
    void Read(ByteReader& reader, UberMesh* copy);
    void ReadFromUberMesh(UberMesh& file);
};

}  // namespace engine3d
