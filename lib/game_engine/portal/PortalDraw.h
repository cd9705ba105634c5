#pragma once
#include <array>
#include <cstdint>

#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"

namespace engine3d {

class FrameLocationList;
class LODCurve;
class Mesh;
class Portal;
class PortalRegion;
class PortalSystem;
class PortalSystemState;
class RenderCore;

// The detail level of the instance being drawn, for item drawing (items
// that exist only for detail are skipped at levels other than 0).
extern int32_t gPortalDetailLevel;

// Item kinds of the draw calls: mode 1 draws, mode 2 tests the item's box
// against the view first.
namespace itemdraw {
constexpr int kDraw = 1, kBoxTest = 2;
}

// What a portal walk asks of the items it reaches: the exterior and region
// items, doors and frames by their index in the portal system's item array,
// and the item trees.  The mesh-item family answers for its records; tests
// record what was asked.
class PortalItemDrawer {
public:
    virtual ~PortalItemDrawer() = default;
    // The state's begin-draw step; true when it installed the instance's
    // light set in the render core.
    virtual bool BeginDraw(PortalSystemState*) { return false; }
    // Clears the light set a begin-draw step installed.
    virtual void EndDraw(PortalSystemState*) {}
    virtual bool HasItemStates(PortalSystemState* state) { return state != nullptr; }
    virtual void DrawItem(PortalSystem&, int32_t item, const Matrix&, PortalSystemState*, int mode,
                          uint32_t location) = 0;
    // True when the door's state reports it closed (no animation, or not
    // opening, open or closing).
    virtual bool IsDoorClosed(PortalSystem&, int32_t item, PortalSystemState*) = 0;
    // Whether the item has an alternate model (flag 0x1000), and drawing it.
    virtual bool HasAlternate(PortalSystem&, int32_t item) = 0;
    virtual void DrawAlternate(PortalSystem&, int32_t item, const Matrix&, PortalSystemState*) = 0;
    // The exterior item, with mesh in place of its own when not null.
    virtual void DrawExterior(PortalSystem&, Mesh* mesh, const Matrix&, PortalSystemState*,
                              uint32_t location) = 0;
    virtual void DrawRegion(PortalSystem&, PortalRegion&, const Matrix&, PortalSystemState*,
                            uint32_t location) = 0;
    // A tree of items: the region's, or with region null the outside tree.
    virtual void DrawTree(PortalSystem&, PortalRegion* region, const Matrix&, PortalSystemState*,
                          uint32_t location) = 0;
    // The base or LOD mesh alone, for passes that need no interior.
    virtual void DrawMesh(PortalSystem&, Mesh& mesh, const Matrix&) = 0;
};

// The detail level an instance last drew at, with the render core's detail
// epoch it was chosen under.
struct PortalLodCache {
    float distanceScale = 1.0f;
    int32_t level = 0;
    int32_t epoch = -1;
    LODCurve* curve = nullptr;
};

// What a draw pass reads beside the instance: the render core's portal test
// and occluders, the frame's location list, the item drawer and the engine's
// door options.  The camera values are the render core's published ones
// unless a test sets them.
struct PortalDrawContext {
    RenderCore* core = nullptr;
    FrameLocationList* locations = nullptr;
    // Null: the mesh items themselves (MeshItemPortalDrawer).
    PortalItemDrawer* items = nullptr;
    // "facade_doors" (engine flag 0x8) and "facade_door_range", kept negated.
    bool facadeDoors = false;
    float facadeDoorRange = -75.0f;

    PortalItemDrawer& Items() const;
};

// The state of one draw pass: the eye in world and local terms, the
// instance, 64 depth buckets of up to 96 portals, up to 256 collected
// regions and whether the outside was seen.  Fixed arrays: nothing is
// allocated per pass.
class PortalDrawPass {
public:
    static constexpr int kDepths = 64, kBucketSize = 96, kCollected = 256, kDeferred = 64;

    PortalDrawPass(const PortalDrawContext& context, PortalSystem& system, const Vector3d& worldEye,
                   const Matrix& instance, int32_t leafId, PortalSystemState* state);

    // Empty buckets and collected list, a new pass stamp.
    void Begin(bool outsideVisible);
    void Bucket(int depth, Portal* portal);
    void Collect(PortalRegion* region);
    // Tests every bucket in depth order, then draws the collected regions.
    void Finish();
    void AppendLocation(uint32_t id);

    const PortalDrawContext& context;
    PortalSystem& system;
    Vector3d worldEye;
    Vector3d localEye;
    Matrix instance;
    int32_t leafId;
    PortalSystemState* state;
    int32_t stamp = 0;
    bool outsideVisible = false;

private:
    std::array<std::array<Portal*, kBucketSize>, kDepths> buckets_{};
    std::array<int, kDepths> bucketCounts_{};
    std::array<PortalRegion*, kCollected> collected_{};
    int collectedCount_ = 0;
};

}  // namespace engine3d
