/*
 * Answers questions about the placed leaves: rays, box contents, the triangle or interior region
 * at a point, nearest objects and free ids. Ray and box walks skip nodes by their bounds, take a
 * new stamp so that a leaf in several buckets is handled once, and leave the geometry itself to
 * geometry_. Point lookups follow a single path down to one bucket. Searches by name, id or
 * distance run over leaves_ instead, in the order of placement.
 */
#include <algorithm>

#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/portal/PortalSystemState.h"
#include "game_engine/world/QuadTree.h"
#include "game_engine/world/RayTraceTask.h"
#include "game_engine/world/SpherePack.h"

namespace engine3d {

namespace {
bool BoxesOverlap(const float a[6], const float b[6]) {
    for (int i = 0; i < 3; ++i) {
        // Touching faces count as overlap. A node without leaves has inverted bounds (1e9 to -1e9)
        // and fails here against ordinary boxes, so it needs no test of its own.
        if (a[i] > b[i + 3] || a[i + 3] < b[i]) {
            return false;
        }
    }
    return true;
}

bool InRegion(const float region[4], float x, float y) {
    // Both edges are included, so a point on a dividing line lies in two children; callers take
    // the first in slot order.
    return x >= region[0] && x <= region[2] && y >= region[1] && y <= region[3];
}

bool InBox(const float box[6], const Vector3d& p) {
    return p.x >= box[0] && p.x <= box[3] && p.y >= box[1] && p.y <= box[4] && p.z >= box[2] &&
           p.z <= box[5];
}

uint32_t Outcode(const float box[6], const Vector3d& p) {
    // One bit for each side the point lies beyond. For a box from 0 to 10 on all axes, the point
    // (-1, 5, 12) gives 1 + 32 = 33, and 0 means inside or on the surface.
    return (p.x < box[0] ? 1u : 0u) | (p.x > box[3] ? 2u : 0u) | (p.y < box[1] ? 4u : 0u) |
           (p.y > box[4] ? 8u : 0u) | (p.z < box[2] ? 16u : 0u) | (p.z > box[5] ? 32u : 0u);
}

// Whether the segment meets the box (slab clipping).
bool SegmentMeetsBox(const float box[6], const Vector3d& a, const Vector3d& b) {
    const float from[3] = {a.x, a.y, a.z};
    const float d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    // t0 and t1 bound the part of the segment still inside the slabs seen so far, with 0 at a and
    // 1 at b.
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this slab has no crossing to divide for: it is inside the slab for
        // its whole length or misses the box.
        if (d[i] == 0.0f) {
            if (from[i] < box[i] || from[i] > box[i + 3]) {
                return false;
            }
            continue;
        }
        float enter = (box[i] - from[i]) / d[i];
        float leave = (box[i + 3] - from[i]) / d[i];
        // A segment running towards smaller values meets the max side first.
        if (enter > leave) {
            std::swap(enter, leave);
        }
        // For a box from 0 to 10, a segment from x = -5 to x = 15 enters at 0.25 and leaves at
        // 0.75. Once the latest entry lies past the earliest exit, the slabs share no part of the
        // segment.
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

bool SegmentMayMeet(const float box[6], const Vector3d& a, const Vector3d& b) {
    const uint32_t ca = Outcode(box, a);
    // A start inside the box settles it without clipping.
    if (ca == 0) {
        return true;
    }
    // A shared bit means both ends lie beyond the same side, so the segment cannot reach the box.
    // Only the undecided cases pay for the divisions.
    if ((ca & Outcode(box, b)) != 0) {
        return false;
    }
    return SegmentMeetsBox(box, a, b);
}
}  // namespace

bool QuadTree::GetQuadTreeTri(Vector3d& p, Vector3d& a, Vector3d& b, Vector3d& c) {
    QuadTreeNode* node = root_.get();
    while (!node->bucket) {
        QuadTreeNode* next = nullptr;
        for (auto& child : node->children) {
            // One bucket is enough, because a leaf is filed in every bucket its box touches. The
            // height of p plays no part in the descent.
            if (child != nullptr && InRegion(child->region, p.x, p.y)) {
                next = child.get();
                break;
            }
        }
        // Children are made on demand, so a missing one means that nothing is filed there.
        if (next == nullptr) {
            return false;
        }
        node = next;
    }
    if (geometry_ == nullptr) {
        return false;
    }
    for (LeafNode* leaf : node->leaves) {
        if (leaf->mesh == nullptr) {
            continue;
        }
        LeafTransform& t = leaf->Transform();
        // Geometry is asked in model space, so the point goes through the inverse and the corners
        // come back through the world matrix.
        const Vector3d local = t.inverse.TransformPoint(p);
        Vector3d corners[3];
        // The first leaf in bucket order with a triangle here wins; heights of several candidates
        // are not compared.
        if (!geometry_->TriangleAt(*leaf, local.x, local.y, corners)) {
            continue;
        }
        a = t.world.TransformPoint(corners[0]);
        b = t.world.TransformPoint(corners[1]);
        c = t.world.TransformPoint(corners[2]);
        const Vector3d n = Vector3d::Cross(b - a, c - a);
        if (n.z != 0.0f) {
            // Solves the triangle's plane for z at p. With a = (0, 0, 5) and normal (1, 0, 1), x =
            // 2 gives 5 - 2 = 3. An upright triangle has n.z = 0 and leaves p.z as it was, though
            // the call still returns true.
            p.z = a.z - (n.x * (p.x - a.x) + n.y * (p.y - a.y)) / n.z;
        }
        return true;
    }
    return false;
}

void QuadTree::GetMeshCallbacks(const float box[6], E3D_MeshCallback& callback, uint32_t flags) {
    // A callback that has used up its limit costs neither a stamp nor a walk.
    if (callback.calls >= callback.walkLimit) {
        return;
    }
    Walk(*root_, box, callback, flags, NextQueryStamp());
}

void QuadTree::Walk(QuadTreeNode& node, const float box[6], E3D_MeshCallback& callback,
                    uint32_t flags, int32_t stamp) {
    if (!BoxesOverlap(node.bounds, box)) {
        return;
    }
    if (!node.bucket) {
        for (auto& child : node.children) {
            // The limit is checked again before each child and each leaf, since the callbacks made
            // in between may have used it up.
            if (callback.calls >= callback.walkLimit) {
                return;
            }
            if (child != nullptr) {
                Walk(*child, box, callback, flags, stamp);
            }
        }
        return;
    }
    for (LeafNode* leaf : node.leaves) {
        if (callback.calls >= callback.walkLimit) {
            return;
        }
        if (leaf->visitStamp == stamp) {
            continue;
        }
        // Stamped before the tests below, so a leaf that fails them is not tested again from
        // another bucket.
        leaf->visitStamp = stamp;
        if (!BoxesOverlap(leaf->box, box) || leaf->mesh == nullptr) {
            continue;
        }
        // Meshes marked against ray tracing are left out only when the caller sets this bit; other
        // walks still get them.
        if ((flags & 0x400000) != 0 && (leaf->mesh->flags & msf::MSF_CULL_RAYTRACING) != 0) {
            continue;
        }
        // With this bit set, a small leaf is reported as one oriented box instead of its
        // triangles.
        if ((leaf->flags & leafflag::kSmall) != 0 && (flags & 0x20000) != 0) {
            const BoundingBox& model = leaf->mesh->bounds;
            if ((leaf->flags & leafflag::kScaled) != 0) {
                // This frame holds rotation and translation only; the scale goes into the corners
                // instead, so a min x of -2 with scale 1.5 is passed as -3.
                Matrix frame;
                frame.SetRotationAngles(leaf->rotation[0], leaf->rotation[1], leaf->rotation[2]);
                frame.SetTranslation(leaf->position);
                const Vector3d s = leaf->scale;
                callback.OnOrientedBox(frame,
                                       {model.min[0] * s.x, model.min[1] * s.y, model.min[2] * s.z},
                                       {model.max[0] * s.x, model.max[1] * s.y, model.max[2] * s.z},
                                       1, static_cast<uint32_t>(leaf->id));
            } else {
                // Without scaling, the cached world matrix is already a pure rotation and
                // translation and can serve as the frame.
                callback.OnOrientedBox(
                    leaf->Transform().world, {model.min[0], model.min[1], model.min[2]},
                    {model.max[0], model.max[1], model.max[2]}, 1, static_cast<uint32_t>(leaf->id));
            }
            continue;
        }
        if (geometry_ != nullptr) {
            geometry_->WalkGeometry(*leaf, box, callback, flags);
        }
    }
}

void QuadTree::RayTrace(RayTraceTask& task) {
    Trace(*root_, task, NextQueryStamp());
}

void QuadTree::Trace(QuadTreeNode& node, RayTraceTask& task, int32_t stamp) {
    // Node bounds cover the parts of the leaves inside the node, so a segment that misses them can
    // skip the whole branch.
    if (!SegmentMayMeet(node.bounds, task.start, task.end)) {
        return;
    }
    if (!node.bucket) {
        for (auto& child : node.children) {
            if (child != nullptr) {
                Trace(*child, task, stamp);
            }
        }
        return;
    }
    for (LeafNode* leaf : node.leaves) {
        if (leaf->visitStamp == stamp) {
            continue;
        }
        leaf->visitStamp = stamp;
        // Here the leaf's full box is tested, and placements flagged against ray traces drop out.
        if (!SegmentMayMeet(leaf->box, task.start, task.end) || leaf->mesh == nullptr ||
            (leaf->flags & leafflag::kNoRayTrace) != 0) {
            continue;
        }
        const int32_t hits = task.hitCount;
        if (geometry_ != nullptr) {
            geometry_->RayTrace(*leaf, task);
        }
        // The geometry reports hits only through the task, so a changed count is the sign that
        // this leaf was hit. A later leaf that changes the count again replaces the id.
        if (task.hitCount != hits) {
            task.hitId = leaf->id;
        }
    }
}

LeafNode* QuadTree::LocatePortalLeaf(const Vector3d& p, int32_t& region) {
    QuadTreeNode* node = root_.get();
    while (node != nullptr) {
        // Unlike the triangle lookup, this also checks height, so a point above or below
        // everything in the node ends the search early.
        if (!InBox(node->bounds, p)) {
            return nullptr;
        }
        if (node->bucket) {
            if (geometry_ == nullptr) {
                return nullptr;
            }
            for (LeafNode* leaf : node->leaves) {
                if (leaf->mesh == nullptr) {
                    continue;
                }
                const Vector3d local = leaf->Transform().inverse.TransformPoint(p);
                region = geometry_->LocateRegion(*leaf, local);
                // Region 0 is a valid answer; only negative values mean that the point is outside.
                // When null is returned, region may hold such a value or be untouched, so callers
                // must test the leaf.
                if (region >= 0) {
                    return leaf;
                }
            }
            return nullptr;
        }
        QuadTreeNode* next = nullptr;
        for (auto& child : node->children) {
            if (child != nullptr && InRegion(child->region, p.x, p.y)) {
                next = child.get();
                break;
            }
        }
        node = next;
    }
    return nullptr;
}

int32_t QuadTree::LocatePortal(const Vector3d& point) {
    int32_t region = -1;
    LeafNode* leaf = LocatePortalLeaf(point, region);
    // The region takes the low ten bits and must stay below 1024: leaf 5 with region 3 gives 5 *
    // 1024 + 3 = 5123.
    return leaf != nullptr ? (leaf->id << 10) | region : -1;
}

int32_t QuadTree::SelectNearest(const Vector3d& p, Vector3d* position, Vector3d* scale,
                                std::array<int32_t, 3>* rotation, bool lowClass) {
    // The old selection is dropped before the search, so finding nothing leaves nothing selected.
    if (selected_ != nullptr) {
        selected_->flags &= ~leafflag::kSelected;
        selected_ = nullptr;
    }
    float best = 1e9f;
    LeafNode* nearest = nullptr;
    for (const auto& leaf : leaves_) {
        const int32_t id = leaf->id;
        // The low class is below 5000; the other covers 10000 to 59999 and 100000 to 149999. Ids
        // between these ranges are never selected.
        const bool inClass =
            lowClass ? id < 5000 : ((id >= 10000 && id < 60000) || (id >= 100000 && id < 150000));
        if (!inClass) {
            continue;
        }
        const Vector3d d = leaf->position - p;
        const float distance = d.Dot(d);
        // Distances are squared, so the starting 1e9 limits the reach to roughly 31600 units. On a
        // tie the earlier placement stays.
        if (distance < best) {
            best = distance;
            nearest = leaf.get();
        }
    }
    if (nearest == nullptr) {
        return 0;
    }
    if (position != nullptr) {
        *position = nearest->position;
    }
    if (scale != nullptr) {
        *scale = nearest->scale;
    }
    if (rotation != nullptr) {
        *rotation = nearest->rotation;
    }
    selected_ = nearest;
    nearest->flags |= leafflag::kSelected;
    return nearest->id;
}

int32_t QuadTree::NextFreeId(bool highClass) {
    constexpr int32_t kClassSize = 50000;
    const int32_t first = highClass ? 100000 : 10000;
    // The table is rebuilt from the leaves on each call, so ids of deleted leaves become free
    // again.
    idTable_.assign(kClassSize, 0);
    bool any = false;
    for (const auto& leaf : leaves_) {
        const int32_t index = leaf->id - first;
        // Ids of the other class fall outside the table and are skipped.
        if (index >= 0 && index < kClassSize) {
            idTable_[static_cast<size_t>(index)] = 1;
            any = true;
        }
    }
    if (!any) {
        return first;
    }
    for (int32_t i = 0; i < kClassSize; ++i) {
        // The lowest gap is taken: with 10000 and 10002 in use, the answer is 10001.
        if (idTable_[static_cast<size_t>(i)] == 0) {
            return first + i;
        }
    }
    // The class is full: no id, so the caller places nothing.
    return 0;
}

bool QuadTree::SetProperName(int32_t id, const std::string& name) {
    // An earlier name for the id is replaced, and the id need not belong to a placed leaf.
    properNames_[id] = name;
    return true;
}

int32_t QuadTree::RemoveObjectsNear(const std::string& nameA, float radius,
                                    const std::string& nameC) {
    // These are the anchors around which other leaves are removed. Names are compared exactly,
    // including case.
    std::vector<LeafNode*> named;
    for (const auto& leaf : leaves_) {
        if (leaf->mesh != nullptr && MeshName(*leaf) == nameA) {
            named.push_back(leaf.get());
        }
    }
    if (named.empty()) {
        return 0;
    }
    // Ids are gathered first and deleted afterwards, because deleting changes leaves_ while the
    // loop below still runs over it.
    std::vector<int32_t> removal;
    for (const auto& leaf : leaves_) {
        const std::string name = MeshName(*leaf);
        // Leaves with either name are spared, so an anchor does not remove itself or another
        // anchor.
        if (name == nameA || name == nameC) {
            continue;
        }
        for (LeafNode* anchor : named) {
            const float dx = leaf->position.x - anchor->position.x;
            const float dy = leaf->position.y - anchor->position.y;
            // The distance is measured over the ground only, and a leaf exactly at the radius
            // stays.
            if (dx * dx + dy * dy < radius * radius) {
                removal.push_back(leaf->id);
            }
        }
    }
    for (int32_t id : removal) {
        bool removed = false;
        // As in DeleteFromQuadTree, the bucket pointers must go before the leaf is freed.
        RemoveFromBuckets(*root_, id, removed);
        if (!DeleteLeaf(id)) {
            properNames_.erase(id);
        }
    }
    return static_cast<int32_t>(removal.size());
}

}  // namespace engine3d

namespace engine3d {
namespace {

struct HandleList final : E3D_MeshStateInterface {
    explicit HandleList(std::vector<E3DHandle>& list) : out(list) {}
    // Handles are appended to the caller's list, so what it held before remains.
    void OnMeshState(E3DHandle state) override { out.push_back(state); }
    std::vector<E3DHandle>& out;
};

// The root state of a placement's interior, or null.
MeshState* RootState(const LeafNode& leaf) {
    return leaf.portalState != nullptr ? leaf.portalState->GetObjectState(0) : nullptr;
}

}  // namespace

bool QuadTree::GetMeshStates(std::vector<E3DHandle>& out) {
    HandleList list(out);
    // Traverse goes by buckets but returns a leaf once, so the states of a building lying across
    // several buckets are not listed twice.
    for (LeafNode* leaf : Traverse()) {
        if (leaf->portalState != nullptr) {
            leaf->portalState->ForEachState(list);
        }
    }
    return true;
}

E3DHandle QuadTree::LocateObject(StringRef name, const Vector3d& p, int32_t* kind,
                                 Vector3d* position, int32_t angles[3]) {
    // One limit serves both kinds of match, so placements and interior items compete on the same
    // squared distance.
    float best = 1e9f;
    E3DHandle result{};
    for (const auto& owned : leaves_) {
        LeafNode& leaf = *owned;
        if (leaf.mesh == nullptr) {
            continue;
        }
        if (leaf.mesh->name == name) {
            MeshState* root = RootState(leaf);
            if (root == nullptr) {
                return {};
            }
            const Vector3d d = leaf.position - p;
            const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
            if (distance < best) {
                best = distance;
                if (position != nullptr) {
                    *position = leaf.position;
                }
                if (kind != nullptr) {
                    *kind = location::kOutside;
                }
                result = root->GetHandle();
            }
            // A placement that itself bears the name is not searched for items inside.
            continue;
        }
        // Interiors are searched only when the point lies within the placement's world box.
        if (leaf.portalState == nullptr || !InBox(leaf.box, p)) {
            continue;
        }
        int32_t id = 0;
        Vector3d at;
        int32_t facing[3] = {};
        // The result is not compared again here, so the call must itself weigh candidates against
        // best. The local array takes the angles when the caller wants none.
        MeshState* found = leaf.portalState->FindNearestState(name, p, id, best, at,
                                                              angles != nullptr ? angles : facing);
        if (found != nullptr) {
            result = found->GetHandle();
            if (position != nullptr) {
                *position = at;
            }
            if (kind != nullptr) {
                *kind = id;
            }
        }
    }
    return result;
}

E3DHandle QuadTree::GetMeshState(int32_t id) {
    LeafNode* leaf = FindLeaf(id);
    MeshState* root = leaf != nullptr ? RootState(*leaf) : nullptr;
    // An unknown id and a leaf without an interior state both give an empty handle.
    return root != nullptr ? root->GetHandle() : E3DHandle{};
}

}  // namespace engine3d

namespace engine3d {
namespace {
namespace FILE_LOCAL {

// Every bucket whose node overlaps the box queues its leaves' mesh systems;
// a leaf in several buckets is queued again, which the queue ignores.
void QueueNode(const QuadTreeNode& node, const float box[6]) {
    // Only node bounds are compared, so a leaf that shares a bucket with the box is queued even if
    // its own box lies outside.
    if (!BoxesOverlap(node.bounds, box)) {
        return;
    }
    if (node.bucket) {
        for (LeafNode* leaf : node.leaves) {
            if (leaf->mesh != nullptr) {
                leaf->mesh->RegisterPrefetch(nullptr);
            }
        }
        return;
    }
    for (const auto& child : node.children) {
        if (child != nullptr) {
            QueueNode(*child, box);
        }
    }
}

}  // namespace FILE_LOCAL
}  // namespace

void QuadTree::QueueRegion(const float box[6]) {
    // This walk takes no stamp, so it leaves the visit marks of other walks alone.
    FILE_LOCAL::QueueNode(*root_, box);
}

}  // namespace engine3d
