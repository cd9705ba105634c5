// The frame's drawing of a quad tree: the leaves the view sees, each once,
// handed to the mesh drawing at their level of detail or, for interiors, to
// their portal systems.
#include <vector>

#include "core/Services.h"
#include "game_engine/ViewFrustum.h"
#include "game_engine/mesh/MeshItem.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/portal/PortalDraw.h"
#include "game_engine/portal/PortalSystem.h"
#include "game_engine/portal/PortalSystemState.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/world/QuadTree.h"

namespace engine3d {

void QuadTree::VisitVisible(QuadTreeNode& node, RenderCore& core, bool partial, int32_t stamp,
                            std::vector<LeafNode*>& out) {
    ViewFrustum& frustum = core.GetFrustum();
    if (partial) {
        const int view = frustum.ClassifyBox(node.bounds);
        if (view == kHidden) {
            return;
        }
        // Below a node wholly inside the view no plane is tested again.
        partial = view == kPartial;
    }
    if (!node.bucket) {
        for (auto& child : node.children) {
            if (child != nullptr) {
                VisitVisible(*child, core, partial, stamp, out);
            }
        }
        return;
    }
    for (LeafNode* leaf : node.leaves) {
        if (leaf->visitStamp == stamp) {
            continue;
        }
        leaf->visitStamp = stamp;
        if (partial && frustum.ClassifyBox(leaf->box) == kHidden) {
            continue;
        }
        // What this frame's portal walk found wholly behind an occluder.
        if (frustum.OccluderCount() > 0 && frustum.IsBoxOccluded(leaf->box)) {
            continue;
        }
        if (out.size() < kMaxVisibleLeaves) {
            out.push_back(leaf);
        }
    }
}

std::vector<LeafNode*> QuadTree::CollectVisible(RenderCore& core, int32_t frame) {
    std::vector<LeafNode*> visible;
    VisitVisible(*root_, core, true, frame, visible);
    return visible;
}

void QuadTree::DrawLeaf(LeafNode& leaf, const Vector3d& eye, const PortalDrawContext& interiors) {
    MeshSystem* mesh = leaf.mesh;
    if (mesh == nullptr || (mesh->flags & msf::MSF_CULL_RENDERING) != 0) {
        return;
    }
    LeafTransform& t = leaf.Transform();
    // The queues read the matrix when they flush, and the leaf's own entry
    // may go back to the ring before that: draw from the renderer's ring.
    MeshRender* render = Services::Get<MeshRender>();
    Matrix* world = render != nullptr ? render->TakeTransform() : nullptr;
    if (world != nullptr) {
        *world = t.world;
    } else {
        world = &t.world;
    }
    PortalSystem* interior = mesh->portalSystem.get();
    if (interior != nullptr && leaf.portalState != nullptr) {
        // An item draws once per draw stamp, and every placement of a
        // building shares the building's items: each placement starts a
        // stamp of its own, or its items would draw only in the first frame
        // (and only for the first placement).
        MeshItem::NextDrawStamp();
        interior->Render(interiors, eye, *world, leaf.id, leaf.portalState.get(), nullptr);
        return;
    }
    // Without an instance state the placement draws as its mesh system, an
    // interior made only for edits included.  A larger placement keeps its
    // detail farther away.
    leaf.lod.distanceScale = t.inverseScale;
    mesh->RenderLOD(world, nullptr, &leaf.lod);
}

bool QuadTree::RenderQuadTree(RenderCore& core, const PortalDrawContext& interiors) {
    const std::vector<LeafNode*> visible = CollectVisible(core, int32_t(gRenderFrameCount));
    core.SetWorldTransform(&IdentityMatrix());
    const Vector3d eye = core.GetEye();
    for (LeafNode* leaf : visible) {
        DrawLeaf(*leaf, eye, interiors);
    }
    return true;
}

}  // namespace engine3d
