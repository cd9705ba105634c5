#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/mesh/MeshState.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/world/WorldStructure.h"

namespace engine3d {

class LeafNode;
class PortalSystemState;
class RenderCore;
struct PortalDrawContext;

namespace leafflag {
constexpr uint32_t kFound = 0x1, kSelected = 0x2, kScaled = 0x4, kSmall = 0x8, kHighClass = 0x10;
// Set through the facade for a placement left out of drawing or ray traces.
constexpr uint32_t kNoDraw = 0x80, kNoRayTrace = 0x100;
}  // namespace leafflag

// The cached matrices of one leaf, from a ring shared by every tree.
struct LeafTransform {
    Matrix world, inverse;
    float inverseScale = 1.0f;
    int32_t cache = -1;
    LeafNode* owner = nullptr;
};

// A placed mesh-system instance.  A mesh system with an interior gives the
// placement its own states (doors, regions, placed items), which it owns.
class LeafNode : public MeshStateOwner {
public:
    LeafNode(int32_t id, MeshSystem* mesh, const Vector3d& position, const Vector3d& scale,
             const std::array<int32_t, 3>& rotation);
    ~LeafNode() override;
    LeafNode(const LeafNode&) = delete;
    LeafNode& operator=(const LeafNode&) = delete;

    // The leaf's matrices, rebuilt when the ring took them away.
    LeafTransform& Transform();
    E3DHandle Handle() const { return E3DHandle::Of(handle_); }

    const Matrix* GetWorldMatrix() override { return &Transform().world; }
    int32_t GetOwnerId() const override { return id; }
    PortalSystemState* GetPortalSystemState() override { return portalState.get(); }

    int32_t visitStamp = 0;
    int32_t id = 0;
    uint32_t flags = 0;
    float box[6] = {};  // min x, y, z, max x, y, z
    MeshSystem* mesh = nullptr;
    LeafTransform* transform = nullptr;
    Vector3d position, scale;
    std::array<int32_t, 3> rotation{};
    std::unique_ptr<PortalSystemState> portalState;
    // The detail level the placement last drew at.
    LODCache lod;

private:
    EngineHandle handle_;
};

// What a placed mesh system answers about its own geometry: ray traces, the
// triangles of a box, the triangle under a point and the interior region
// holding a point.  The mesh systems fill it; without one, leaves have no
// geometry to offer.
class LeafGeometry {
public:
    virtual ~LeafGeometry() = default;
    virtual void RayTrace(LeafNode& leaf, RayTraceTask& task) = 0;
    virtual void WalkGeometry(LeafNode& leaf, const float box[6], E3D_MeshCallback& callback,
                              uint32_t flags) = 0;
    // In the leaf's model space; true and the three corners in model space.
    virtual bool TriangleAt(LeafNode& leaf, float x, float y, Vector3d corners[3]) = 0;
    // The region id of the interior holding the model-space point, or -1.
    virtual int32_t LocateRegion(LeafNode& leaf, const Vector3d& local) = 0;
};

struct QuadTreeNode {
    float bounds[6] = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    float region[4] = {};  // x0, y0, x1, y1
    bool bucket = false;
    std::array<std::unique_ptr<QuadTreeNode>, 4> children;
    std::vector<LeafNode*> leaves;
};

// The placed mesh systems of one map, filed in a quad tree over the ground.
class QuadTree : public WorldStructure {
public:
    using MeshLocator = std::function<MeshSystem*(const std::string& name)>;

    // Without a geometry the leaves answer with their mesh systems' own
    // (MeshLeafGeometry): box trees, triangles and interiors.
    QuadTree(float x0, float y0, float x1, float y1, int maxDepth, MeshLocator meshes,
             LeafGeometry* geometry = nullptr);
    ~QuadTree() override;
    QuadTree(const QuadTree&) = delete;
    QuadTree& operator=(const QuadTree&) = delete;

    // The next stamp of the engine-wide query counter (counts down from -1).
    static int32_t NextQueryStamp();

    bool AddQuadTree(const std::string& name, int32_t id, const Vector3d& position,
                     const Vector3d& scale, const std::array<int32_t, 3>& rotation);
    bool DeleteFromQuadTree(int32_t id);
    // Every leaf once, in tree order.
    std::vector<LeafNode*> Traverse();
    // The leaves a frame draws: each once, stamped with the frame.
    std::vector<LeafNode*> CollectForFrame(int32_t frame);
    // The leaves the view of the core sees (the frustum, then this frame's
    // occluders), each once per frame, at most kMaxVisibleLeaves.
    std::vector<LeafNode*> CollectVisible(RenderCore& core, int32_t frame);
    // Draws the visible leaves: interiors through their portal systems
    // (with the context's items and frame locations), other placements at
    // their level of detail.  Always true.
    bool RenderQuadTree(RenderCore& core, const PortalDrawContext& interiors);
    static constexpr size_t kMaxVisibleLeaves = 2048;

    // Queries.
    bool GetQuadTreeTri(Vector3d& p, Vector3d& a, Vector3d& b, Vector3d& c);
    void GetMeshCallbacks(const float box[6], E3D_MeshCallback& callback, uint32_t flags) override;
    void RayTrace(RayTraceTask& task) override;
    int32_t LocatePortal(const Vector3d& point) override;
    LeafNode* LocatePortalLeaf(const Vector3d& point, int32_t& region) override;
    void QueueRegion(const float box[6]) override;
    int32_t SelectNearest(const Vector3d& p, Vector3d* position, Vector3d* scale,
                          std::array<int32_t, 3>* rotation, bool lowClass);
    // 0 when every id of the class is taken.
    int32_t NextFreeId(bool highClass);
    bool SetProperName(int32_t id, const std::string& name);
    int32_t RemoveObjectsNear(const std::string& nameA, float radius, const std::string& nameC);
    // The mesh states of every interior, each leaf once.
    bool GetMeshStates(std::vector<E3DHandle>& out);
    // The nearest placement named so (its interior's root state, kind 14),
    // else the nearest state of that item name inside an interior holding
    // the point (kind its location id); angles are the item's facing.
    E3DHandle LocateObject(StringRef name, const Vector3d& point, int32_t* kind, Vector3d* position,
                           int32_t angles[3]);
    // The root state of the interior of the leaf with the id.
    E3DHandle GetMeshState(int32_t id);

    const std::vector<std::unique_ptr<LeafNode>>& Leaves() const { return leaves_; }
    // Drops every leaf's interior state (the engine's teardown).
    void ReleaseInstanceStates();
    LeafNode* FindLeaf(int32_t id) const;
    const QuadTreeNode& Root() const { return *root_; }
    const std::map<int32_t, std::string>& ProperNames() const { return properNames_; }
    E3DHandle Handle() const { return E3DHandle::Of(handle_); }

private:
    void Insert(QuadTreeNode& node, LeafNode* leaf, const float box[6], int depth);
    void RemoveFromBuckets(QuadTreeNode& node, int32_t id, bool& removed);
    void Visit(QuadTreeNode& node, int32_t stamp, std::vector<LeafNode*>& out);
    void VisitVisible(QuadTreeNode& node, RenderCore& core, bool partial, int32_t stamp,
                      std::vector<LeafNode*>& out);
    void DrawLeaf(LeafNode& leaf, const Vector3d& eye, const PortalDrawContext& interiors);
    void Walk(QuadTreeNode& node, const float box[6], E3D_MeshCallback& callback, uint32_t flags,
              int32_t stamp);
    void Trace(QuadTreeNode& node, RayTraceTask& task, int32_t stamp);
    bool DeleteLeaf(int32_t id);
    static std::string MeshName(const LeafNode& leaf);

    int maxDepth_;
    std::unique_ptr<QuadTreeNode> root_;
    std::vector<std::unique_ptr<LeafNode>> leaves_;
    EngineHandle handle_;
    LeafNode* selected_ = nullptr;
    std::vector<uint8_t> idTable_;
    std::map<int32_t, std::string> properNames_;
    MeshLocator meshes_;
    LeafGeometry* geometry_;
};

}  // namespace engine3d
