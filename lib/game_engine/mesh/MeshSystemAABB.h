#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/BoundingVolume.h"
#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/mesh/MeshFaceCache.h"

class ChunkedData;

namespace engine3d {

class MeshSystem;
class UberMesh;

// A triangle of a box tree: the mesh index and section index that select its
// section, then its three vertex indices in that section.
struct PackedTriangle {
    uint16_t mesh = 0, section = 0;
    uint16_t vertex[3] = {0, 0, 0};
};
static_assert(sizeof(PackedTriangle) == 10);

// A node of a tree read from a "mesh_bsp" chunk.
struct MeshBoxNode {
    static constexpr uint8_t kLeaf = 0x1, kHasFirst = 0x10, kHasSecond = 0x20, kInUse = 0x40,
                             kInner = 0x80;
    uint8_t flags = 0;
    BoundingBox box;
    std::vector<uint32_t> triangles;  // leaves
    MeshBoxNode* first = nullptr;
    MeshBoxNode* second = nullptr;

    // Drops the node's child links and its triangle list.
    void Release();
};

// The 40-byte record of the flattened form.
struct FlatBoxNode {
    uint16_t flags = 0;
    uint16_t count = 0;
    BoundingBox box;
    int32_t firstEntry = -1;  // into the index list; negative at a leaf ends the walk
    int32_t first = 0;        // 1-based into the flattened nodes, 0 = none
    int32_t second = 0;
};

// The collision tree of one mesh system: boxes over its packed triangles,
// resolved into the shared face cache as queries reach them.
class MeshSystemAABB final : public E3D_MeshCallback, public MeshFaceOwner {
public:
    static constexpr int32_t kHitLimit = 2048;

    MeshSystemAABB(MeshSystem& owner, MeshFaceCache& cache);
    ~MeshSystemAABB() override;
    MeshSystemAABB(const MeshSystemAABB&) = delete;
    MeshSystemAABB& operator=(const MeshSystemAABB&) = delete;

    // Reads a "mesh_bsp" chunk (1.0) of the open file at its current place;
    // with an echo the tree is also written out in flattened form.  False
    // (no tree) for another version, another mesh name or counts and
    // indices that the chunk or the tree cannot hold.
    bool Load(ChunkedData& file, UberMesh* echo, float originX, float originY);
    // Reads the flattened form from an open combined-mesh entry.
    bool LoadFlattened(UberMesh& reader);

    // Every triangle in the box to the callback (flags select the report).
    void BoxQuery(const BoundingBox& box, E3D_MeshCallback& callback, const Matrix* matrix,
                  const Matrix* extra, uint32_t queryFlags);
    // Records the nearest hit in the request; true when one was recorded.
    bool SegmentQuery(RayTraceRequest& request, const Vector3d& start, const Vector3d& end,
                      const Matrix* itemMatrix, const Matrix* extra, const MeshStateRef* state);
    // The first triangle containing (x, y) in the horizontal plane.
    bool PointQuery(float x, float y, Vector3d& v0, Vector3d& v1, Vector3d& v2);

    bool HasTree() const { return tree_; }
    bool IsFlattened() const { return flattened_; }
    int32_t GetTriangleCount() const { return int32_t(triangles_.size()); }
    int32_t GetNodeCount() const { return int32_t(nodes_.size()); }
    const std::vector<PackedTriangle>& GetCollected() const { return collected_; }

    // E3D_MeshCallback: triangles handed in by a mesh walk.
    void OnPackedTriangle(const int16_t* corners, const Matrix* frame, uint32_t material, uint32_t,
                          uint32_t) override;
    // MeshFaceOwner.
    void SetFace(const uint16_t* key, MeshFace* face) override;
    bool ReadFace(const uint16_t* key, MeshFace& face) override;

private:
    // The flattened record of a node: 0 the root, i the flattened node i.
    const FlatBoxNode& Node(int32_t index) const {
        return index == 0 ? flatRoot_ : flatNodes_[size_t(index - 1)];
    }
    void Reset();
    // Checks the flattened records: children after their parents, leaf
    // ranges inside the index list, indices inside the triangles.
    bool ValidateFlattened();
    // The cached face of a triangle, made on demand; null when its section
    // or vertices are missing.
    MeshFace* FaceOf(uint32_t triangle);
    // Walks the nodes whose boxes `enter` accepts, depth first, handing each
    // leaf triangle to `visit` until it answers false.
    template <typename Enter, typename Visit>
    void Walk(Enter&& enter, Visit&& visit);

    MeshSystem& owner_;
    MeshFaceCache& cache_;
    StringRef name_;
    MeshBoxNode* root_ = nullptr;
    bool tree_ = false;
    bool flattened_ = false;
    FlatBoxNode flatRoot_;
    std::vector<PackedTriangle> triangles_;
    std::vector<MeshFace*> faces_;
    std::vector<PackedTriangle> collected_;
    std::vector<std::unique_ptr<MeshBoxNode>> nodes_;
    std::vector<uint32_t> indexList_;
    std::vector<FlatBoxNode> flatNodes_;
    // Reserved when a tree is read, so queries allocate nothing.
    std::vector<int32_t> stack_;
};

// Raised at the start of every tree query; a triangle is tested once per stamp.
extern uint32_t gCollisionQueryStamp;

}  // namespace engine3d
