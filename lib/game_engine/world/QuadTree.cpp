/*
 * Files placed mesh systems in a quad tree over the ground and keeps their matrices, world boxes
 * and interior states. leaves_ owns the placements, while the buckets at the deepest level hold
 * plain pointers, and a leaf stands in each bucket its box touches. Walks therefore mark leaves
 * with a stamp to return them once. The matrices come from a ring shared by all trees, so a leaf
 * may lose its entry to another and builds it again on the next Transform call. Removal has to
 * empty the buckets before the owning pointer goes.
 */
#include "game_engine/world/QuadTree.h"

#include <strings.h>

#include <algorithm>

#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/portal/PortalSystem.h"
#include "game_engine/portal/PortalSystemState.h"
#include "game_engine/world/MeshLeafGeometry.h"

namespace engine3d {

namespace {
// Shared by all trees and counted downwards, so query stamps stay clear of positive frame numbers,
// which use the same visitStamp field.
int32_t gQueryStamp = 0;

constexpr size_t kTransformRing = 4000;
std::vector<LeafTransform>& TransformRing() {
    // The vector never changes size after this, so the pointers that leaves keep into it stay
    // valid.
    static std::vector<LeafTransform> ring(kTransformRing);
    return ring;
}
size_t gRingIndex = 0;

bool TouchesRegion(const float region[4], const float box[6]) {
    // A region is x0, y0, x1, y1 while a box has its maxima at 3 and 4. Touching edges count, so a
    // box on a dividing line belongs to both sides.
    return !(region[1] > box[4] || region[0] > box[3] || region[3] < box[1] || region[2] < box[0]);
}

// The inverse of rotation x scale with a translation row.
Matrix InverseOfPlacement(const Matrix& rotation, const Vector3d& scale, const Vector3d& position) {
    Matrix inverse;
    const float s[3] = {scale.x, scale.y, scale.z};
    // (R S)^-1 = S^-1 R^T in the row-vector convention.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // A scale of zero is replaced by 1 to avoid dividing by zero.
            inverse.m[r][c] = rotation.m[c][r] / (s[c] != 0.0f ? s[c] : 1.0f);
        }
    }
    inverse.m[3][3] = 1.0f;
    // The translation row is the negated position run through the 3x3 part just built, so the
    // placement's own position maps to the model origin.
    const Vector3d t = -position;
    for (int c = 0; c < 3; ++c) {
        inverse.m[3][c] = t.x * inverse.m[0][c] + t.y * inverse.m[1][c] + t.z * inverse.m[2][c];
    }
    return inverse;
}
}  // namespace

int32_t QuadTree::NextQueryStamp() {
    return --gQueryStamp;
}

LeafNode::LeafNode(int32_t leafId, MeshSystem* system, const Vector3d& p, const Vector3d& s,
                   const std::array<int32_t, 3>& r)
    : id(leafId), position(p), scale(s), rotation(r) {
    handle_.Install(this, HandleTag::LeafNode);
    flags = (id >= 100000 && id < 150000) ? leafflag::kHighClass : 0u;
    if (!(s.x == 1.0f && s.y == 1.0f && s.z == 1.0f)) {
        flags |= leafflag::kScaled;
    }
    mesh = system;
    // Without a mesh the leaf keeps a zero box, no kFound flag and no interior.
    if (mesh == nullptr) {
        return;
    }
    flags |= leafflag::kFound;
    // Transform reads position, scale and rotation, which the initialiser list has already set.
    const Matrix& world = Transform().world;
    box[0] = box[1] = box[2] = 1e9f;
    box[3] = box[4] = box[5] = -1e9f;
    // The three bits of the corner number pick max or min per axis: corner 5 (binary 101) is max
    // x, min y, max z. All eight are needed because a rotated box can have its extremes at
    // different corners.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3d model{(corner & 1) ? mesh->bounds.max[0] : mesh->bounds.min[0],
                             (corner & 2) ? mesh->bounds.max[1] : mesh->bounds.min[1],
                             (corner & 4) ? mesh->bounds.max[2] : mesh->bounds.min[2]};
        const Vector3d w = world.TransformPoint(model);
        const float v[3] = {w.x, w.y, w.z};
        for (int i = 0; i < 3; ++i) {
            box[i] = std::min(box[i], v[i]);
            box[i + 3] = std::max(box[i + 3], v[i]);
        }
    }
    const float dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
    // This is the squared diagonal, so the limits mean lengths of 30 and 10. A 6 by 6 by 2 box
    // gives 76, which is below 100 and counts as small.
    const float diagonal = dx * dx + dy * dy + dz * dz;
    const float small = (mesh->flags & msf::MSF_SMALL) != 0 ? 900.0f : 100.0f;
    if (diagonal < small) {
        flags |= leafflag::kSmall;
    }
    // Placed buildings get an interior of their own, so edit scripts and
    // interior placements have somewhere to go; map tiles never do.
    if (mesh->portalSystem == nullptr && strncasecmp(mesh->name.c_str(), "map", 3) != 0) {
        mesh->CreatePortalSystem();
    }
    // Instance state only where the interior has something per instance.
    if (mesh->portalSystem != nullptr && mesh->portalSystem->NeedsState()) {
        // The state receives this leaf's address; leaves cannot be copied and the tree holds them
        // by pointer, so that address does not move.
        portalState = std::make_unique<PortalSystemState>(*mesh->portalSystem, this);
    }
}

LeafNode::~LeafNode() {
    // The instance state is dropped first, while the leaf it was built for is still whole.
    portalState.reset();
    if (transform != nullptr) {
        // The ring entry outlives the leaf. Clearing its owner keeps a later reuse of the entry
        // from writing into a destroyed leaf.
        transform->owner = nullptr;
    }
}

LeafTransform& LeafNode::Transform() {
    // A cached entry is returned as it stands, so a change to position, scale or rotation shows
    // only once the entry has been rebuilt.
    if (transform != nullptr) {
        return *transform;
    }
    LeafTransform& entry = TransformRing()[gRingIndex];
    gRingIndex = (gRingIndex + 1) % kTransformRing;
    // The leaf that held this entry is told it has lost it. A reference from Transform is thus
    // good only until the ring comes round again, after 4000 further entries have been handed out.
    if (entry.owner != nullptr) {
        entry.owner->transform = nullptr;
    }
    Matrix rotationMatrix;
    rotationMatrix.SetRotationAngles(rotation[0], rotation[1], rotation[2]);
    entry.world = rotationMatrix;
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Scaling by column applies the scale after the rotation, along the world axes.
            entry.world.m[r][c] = rotationMatrix.m[r][c] * s[c];
        }
    }
    entry.world.SetTranslation(position);
    entry.inverse = InverseOfPlacement(rotationMatrix, scale, position);
    entry.cache = -1;
    entry.inverseScale = 1.0f / std::max({scale.x, scale.y, scale.z});
    entry.owner = this;
    transform = &entry;
    return entry;
}

QuadTree::QuadTree(float x0, float y0, float x1, float y1, int maxDepth, MeshLocator meshes,
                   LeafGeometry* geometry)
    : maxDepth_(maxDepth),
      root_(std::make_unique<QuadTreeNode>()),
      meshes_(std::move(meshes)),
      geometry_(geometry) {
    if (geometry_ == nullptr) {
        // Stateless: every tree of the process can share it.
        static MeshLeafGeometry meshGeometry;
        geometry_ = &meshGeometry;
    }
    root_->region[0] = x0;
    root_->region[1] = y0;
    root_->region[2] = x1;
    root_->region[3] = y1;
    handle_.Install(this, HandleTag::QuadTree);
}

QuadTree::~QuadTree() = default;

void QuadTree::ReleaseInstanceStates() {
    for (const auto& leaf : leaves_) {
        // The leaves stay in place; the queries treat a missing state as a placement with no
        // interior objects.
        leaf->portalState.reset();
    }
}

std::string QuadTree::MeshName(const LeafNode& leaf) {
    return leaf.mesh != nullptr ? std::string(leaf.mesh->name.c_str()) : std::string();
}

bool QuadTree::AddQuadTree(const std::string& name, int32_t id, const Vector3d& position,
                           const Vector3d& scale, const std::array<int32_t, 3>& rotation) {
    MeshSystem* mesh = meshes_ ? meshes_(name) : nullptr;
    if (mesh == nullptr) {
        return false;
    }
    // Each leaf has its own allocation, so bucket pointers survive the growth of leaves_.
    leaves_.push_back(std::make_unique<LeafNode>(id, mesh, position, scale, rotation));
    LeafNode* leaf = leaves_.back().get();
    // A box wholly outside the root region enters no bucket: the leaf can still be found by id but
    // not by a tree walk.
    Insert(*root_, leaf, leaf->box, 0);
    return true;
}

void QuadTree::Insert(QuadTreeNode& node, LeafNode* leaf, const float box[6], int depth) {
    if (!TouchesRegion(node.region, box)) {
        return;
    }
    // Only x and y are cut to the region; height is kept whole. Bounds grow here and are not
    // shrunk on removal, so they may be too wide but still cover the node's leaves.
    const float clamped[6] = {
        std::max(box[0], node.region[0]), std::max(box[1], node.region[1]), box[2],
        std::min(box[3], node.region[2]), std::min(box[4], node.region[3]), box[5]};
    for (int i = 0; i < 3; ++i) {
        node.bounds[i] = std::min(node.bounds[i], clamped[i]);
        node.bounds[i + 3] = std::max(node.bounds[i + 3], clamped[i + 3]);
    }
    // Buckets exist only at maxDepth_; with a depth of 0 the root itself is one.
    if (depth == maxDepth_) {
        node.bucket = true;
        node.leaves.push_back(leaf);
        return;
    }
    const float x0 = node.region[0], y0 = node.region[1], x1 = node.region[2], y1 = node.region[3];
    const float mx = x0 + (x1 - x0) * 0.5f, my = y0 + (y1 - y0) * 0.5f;
    const float quadrants[4][4] = {
        {x0, y0, mx, my}, {mx, y0, x1, my}, {mx, my, x1, y1}, {x0, my, mx, y1}};
    // For a region from 0 to 100, a box with x 40 to 60 and y 10 to 20 goes into slots 0 and 1.
    // Children are made only when a box touches them, and existing ones do their own test on
    // entry.
    for (size_t slot = 0; slot < 4; ++slot) {
        if (node.children[slot] == nullptr) {
            if (!TouchesRegion(quadrants[slot], box)) {
                continue;
            }
            node.children[slot] = std::make_unique<QuadTreeNode>();
            std::copy(quadrants[slot], quadrants[slot] + 4, node.children[slot]->region);
        }
        Insert(*node.children[slot], leaf, box, depth + 1);
    }
}

void QuadTree::RemoveFromBuckets(QuadTreeNode& node, int32_t id, bool& removed) {
    if (node.bucket) {
        auto it = std::find_if(node.leaves.begin(), node.leaves.end(),
                               [id](const LeafNode* l) { return l->id == id; });
        if (it != node.leaves.end()) {
            node.leaves.erase(it);
            removed = true;
        }
        return;
    }
    // The search covers the whole tree, since the leaf may stand in several buckets. Emptied nodes
    // remain.
    for (auto& child : node.children) {
        if (child != nullptr) {
            RemoveFromBuckets(*child, id, removed);
        }
    }
}

bool QuadTree::DeleteLeaf(int32_t id) {
    auto it = std::find_if(leaves_.begin(), leaves_.end(),
                           [id](const std::unique_ptr<LeafNode>& l) { return l->id == id; });
    if (it == leaves_.end()) {
        return false;
    }
    // The selection is a plain pointer and must not outlive its leaf.
    if (selected_ == it->get()) {
        selected_ = nullptr;
    }
    leaves_.erase(it);
    return true;
}

bool QuadTree::DeleteFromQuadTree(int32_t id) {
    bool inBucket = false;
    // The buckets go first: once DeleteLeaf has freed the leaf, comparing its id there would read
    // freed memory.
    RemoveFromBuckets(*root_, id, inBucket);
    if (DeleteLeaf(id)) {
        return true;
    }
    properNames_.erase(id);
    // Only a root that is itself a bucket can still have held it.
    return root_->bucket && inBucket;
}

void QuadTree::Visit(QuadTreeNode& node, int32_t stamp, std::vector<LeafNode*>& out) {
    if (node.bucket) {
        for (LeafNode* leaf : node.leaves) {
            if (leaf->visitStamp != stamp) {
                leaf->visitStamp = stamp;
                out.push_back(leaf);
            }
        }
        return;
    }
    for (auto& child : node.children) {
        if (child != nullptr) {
            Visit(*child, stamp, out);
        }
    }
}

std::vector<LeafNode*> QuadTree::Traverse() {
    std::vector<LeafNode*> out;
    Visit(*root_, NextQueryStamp(), out);
    return out;
}

std::vector<LeafNode*> QuadTree::CollectForFrame(int32_t frame) {
    std::vector<LeafNode*> out;
    Visit(*root_, frame, out);
    // Leaves cut off here already carry the frame's stamp, so another call with the same number
    // does not bring them back unless a different walk has restamped them.
    if (out.size() > 2048) {
        out.resize(2048);
    }
    return out;
}

LeafNode* QuadTree::FindLeaf(int32_t id) const {
    // A linear search in order of placement; the first match wins.
    for (const auto& leaf : leaves_) {
        if (leaf->id == id) {
            return leaf.get();
        }
    }
    return nullptr;
}

}  // namespace engine3d
