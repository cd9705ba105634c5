#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

// Axis-aligned box: minimum x, y, z then maximum x, y, z.
struct BoundingBox {
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};

    // Grows this box to enclose `other`.
    void Merge(const BoundingBox& other);
    void ExtendBox(const BoundingBox& other) { Merge(other); }

    // The empty box: minimum +1e9 and maximum -1e9, so the first point added
    // sets both ends.
    void SetEmpty();
    void ExtendByVector(const Vector3d& point) { Extend(point.x, point.y, point.z); }
    void Extend(float x, float y, float z);
    // Extends by the point (x, y, z) transformed by the matrix.
    void ExtendTransformed(const Matrix& matrix, float x, float y, float z);
    // The box around the eight transformed corners of `box`.
    void FromTransformedBox(const Matrix& matrix, const BoundingBox& box);
    // Boxes that only touch overlap.
    bool Overlaps(const BoundingBox& other) const;
};

// One plane of the view: the inside is the negative side of n . p + d. For
// each axis, nearIsMax tells which box coordinate (maximum or minimum) gives
// the box corner deepest inside the plane (the near corner); the far corner
// takes the other coordinate.
struct ViewPlane {
    float normal[3] = {0, 0, 0};
    float d = 0;
    bool nearIsMax[3] = {false, false, false};

    static ViewPlane Make(float nx, float ny, float nz, float d) {
        ViewPlane p;
        p.normal[0] = nx, p.normal[1] = ny, p.normal[2] = nz, p.d = d;
        for (int i = 0; i < 3; ++i) {
            p.nearIsMax[i] = p.normal[i] < 0.0f;
        }
        return p;
    }
};

// Something drawn by the bounding-volume walk.
class BoundingVolumeDrawable {
public:
    virtual void Draw() = 0;

protected:
    ~BoundingVolumeDrawable() = default;
};

// A client object held by a bounding volume system: it draws itself and
// tells its box.
class E3D_BoundingVolume : public BoundingVolumeDrawable {
public:
    virtual void Render() = 0;
    virtual void GetBounds(BoundingBox& box) const = 0;
    void Draw() final { Render(); }

protected:
    ~E3D_BoundingVolume() = default;
};

struct BoundingVolumeNode {
    // kLeaf, or the axis the node was cut across.
    static constexpr uint32_t kLeaf = 1, kSplitX = 2, kSplitY = 4, kSplitZ = 8;

    uint32_t flags = 0;
    BoundingBox box;
    std::vector<BoundingVolumeDrawable*> objects;
    BoundingVolumeNode* left = nullptr;   // the low half
    BoundingVolumeNode* right = nullptr;  // the high half
};

// A tree of boxes walked against the six planes of the view: subtrees wholly
// outside one plane are skipped, subtrees wholly inside all planes are drawn
// without further tests.
class BoundingVolumeSystem {
public:
    enum VisibleState { kInside = 1, kPartlyInside = 2 };

    // Nodes with fewer volumes, this depth, or a longest extent below this
    // stay leaves.
    static constexpr size_t kLeafVolumes = 4;
    static constexpr int kMaxDepth = 12;
    static constexpr float kMinExtent = 32.0f;

    BoundingVolumeNode* root = nullptr;

    BoundingVolumeSystem() = default;
    // Builds the tree over the volumes, which stay owned by their objects.
    BoundingVolumeSystem(StringRef name, const std::vector<E3D_BoundingVolume*>& volumes);
    BoundingVolumeSystem(const BoundingVolumeSystem&) = delete;
    BoundingVolumeSystem& operator=(const BoundingVolumeSystem&) = delete;
    ~BoundingVolumeSystem();

    StringRef GetName() const { return name_; }
    size_t GetNodeCount() const { return nodes_.size(); }
    void Render(const ViewPlane (&planes)[6]) const;

private:
    BoundingVolumeNode* NewNode();
    void Subdivide(BoundingVolumeNode* node, int depth);

    StringRef name_ = "null";
    // Owns every node the build made; root and the child links point in.
    std::vector<std::unique_ptr<BoundingVolumeNode>> nodes_;

    static void RenderNode(const BoundingVolumeNode* node, int state, const ViewPlane (&planes)[6]);
};
