/*
 * Computes axis-aligned boxes and builds a binary tree of volumes over them for culled drawing.
 * The constructor puts the volumes in a root node, and Subdivide hands them down until the nodes
 * become leaves. Render walks the tree against six planes, skips subtrees outside one of them and
 * draws the objects of the leaves it reaches. Nodes hold plain pointers to the volumes, which must
 * outlive the tree.
 */
#include "core/math/BoundingVolume.h"

#include <algorithm>

void BoundingBox::Merge(const BoundingBox& other) {
    for (int i = 0; i < 3; ++i) {
        min[i] = std::min(min[i], other.min[i]);
        max[i] = std::max(max[i], other.max[i]);
    }
}

// The inverted limits let the first Extend or Merge replace both ends, provided coordinates stay
// within a thousand million of zero.
void BoundingBox::SetEmpty() {
    for (int i = 0; i < 3; ++i) {
        min[i] = 1000000000.0f;
        max[i] = -1000000000.0f;
    }
}

void BoundingBox::Extend(float x, float y, float z) {
    const float p[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        if (p[i] < min[i]) {
            min[i] = p[i];
        }
        // Not an else: the first point added to an empty box must set both min and max.
        if (p[i] > max[i]) {
            max[i] = p[i];
        }
    }
}

void BoundingBox::ExtendTransformed(const Matrix& matrix, float x, float y, float z) {
    ExtendByVector(matrix.TransformPoint({x, y, z}));
}

// Transforms all eight corners because a rotation can make any of them an extreme. box must not be
// this same object, since SetEmpty would wipe it before its corners are read.
void BoundingBox::FromTransformedBox(const Matrix& matrix, const BoundingBox& box) {
    SetEmpty();
    for (int corner = 0; corner < 8; ++corner) {
        // Corner order: min, +x, +x+y, +y, then the same four at max z.
        const bool hx = corner % 4 == 1 || corner % 4 == 2;
        const bool hy = corner % 4 >= 2;
        const bool hz = corner >= 4;
        ExtendTransformed(matrix, hx ? box.max[0] : box.min[0], hy ? box.max[1] : box.min[1],
                          hz ? box.max[2] : box.min[2]);
    }
}

bool BoundingBox::Overlaps(const BoundingBox& other) const {
    for (int i = 2; i >= 0; --i) {
        // Strict comparisons make boxes that merely touch count as overlapping.
        if (min[i] > other.max[i]) {
            return false;
        }
    }
    for (int i = 2; i >= 0; --i) {
        if (max[i] < other.min[i]) {
            return false;
        }
    }
    return true;
}

BoundingVolumeSystem::BoundingVolumeSystem(StringRef name,
                                           const std::vector<E3D_BoundingVolume*>& volumes)
    : name_(name) {
    root = NewNode();
    root->box.SetEmpty();
    for (E3D_BoundingVolume* volume : volumes) {
        BoundingBox box;
        volume->GetBounds(box);
        root->box.Merge(box);
        root->objects.push_back(volume);
    }
    Subdivide(root, 0);
}

BoundingVolumeSystem::~BoundingVolumeSystem() = default;

BoundingVolumeNode* BoundingVolumeSystem::NewNode() {
    // Growing the vector moves the owning pointers, not the nodes, so node pointers held elsewhere
    // stay valid.
    nodes_.push_back(std::make_unique<BoundingVolumeNode>());
    return nodes_.back().get();
}

void BoundingVolumeSystem::Subdivide(BoundingVolumeNode* node, int depth) {
    const float extent[3] = {node->box.max[0] - node->box.min[0],
                             node->box.max[1] - node->box.min[1],
                             node->box.max[2] - node->box.min[2]};
    // Picks the longest axis; x wins a tie with y, and z must be longer than both.
    int axis = extent[1] > extent[0] ? 1 : 0;
    if (extent[2] > extent[0] && extent[2] > extent[1]) {
        axis = 2;
    }
    // The depth limit is needed because volumes that overlap the middle go to both halves, so
    // splitting may never reduce their number.
    if (node->objects.size() < kLeafVolumes || depth >= kMaxDepth || extent[axis] < kMinExtent) {
        node->flags |= BoundingVolumeNode::kLeaf;
        return;
    }
    node->flags |= BoundingVolumeNode::kSplitX << axis;
    const float middle = (node->box.min[axis] + node->box.max[axis]) * 0.5f;
    BoundingVolumeNode* children[2] = {nullptr, nullptr};
    for (int half = 0; half < 2; ++half) {
        BoundingBox part = node->box;
        (half == 0 ? part.max : part.min)[axis] = middle;
        BoundingVolumeNode* child = nullptr;
        for (BoundingVolumeDrawable* object : node->objects) {
            // The cast holds because nodes receive their objects from the constructor's list of
            // E3D_BoundingVolume pointers.
            auto* volume = static_cast<E3D_BoundingVolume*>(object);
            BoundingBox box;
            volume->GetBounds(box);
            if (!box.Overlaps(part)) {
                continue;
            }
            // Created on the first overlap, so a half without volumes stays null.
            if (child == nullptr) {
                child = NewNode();
                child->box.SetEmpty();
            }
            child->box.Merge(box);
            child->objects.push_back(volume);
        }
        if (child != nullptr) {
            // Trims the merged box back to its half. With a middle of 5, a volume spanning 4 to 7
            // gives boxes 4 to 5 and 5 to 7.
            for (int i = 0; i < 3; ++i) {
                child->box.min[i] = std::max(child->box.min[i], part.min[i]);
                child->box.max[i] = std::min(child->box.max[i], part.max[i]);
            }
        }
        children[half] = child;
    }
    // Inner nodes keep no objects; drawing happens at leaves.
    node->objects.clear();
    node->left = children[0];
    node->right = children[1];
    for (BoundingVolumeNode* child : children) {
        if (child != nullptr) {
            Subdivide(child, depth + 1);
        }
    }
}

void BoundingVolumeSystem::Render(const ViewPlane (&planes)[6]) const {
    if (root != nullptr) {
        RenderNode(root, kPartlyInside, planes);
    }
}

void BoundingVolumeSystem::RenderNode(const BoundingVolumeNode* node, int state,
                                      const ViewPlane (&planes)[6]) {
    // Recurses into the left child and loops on to the right one, which starts with the state
    // found for this node.
    for (; node != nullptr; node = node->right) {
        if (state == kPartlyInside) {
            bool crossed = false;
            for (const ViewPlane& plane : planes) {
                // Distances are negative on the inner side. The near corner must be the one
                // furthest inwards, so nearIsMax has to be set on axes where the normal is
                // negative. With normal +x, d = -10 and a box from 4 to 12, near is -6 and far is
                // 2, so the plane crosses the box.
                float nearDistance = plane.d;
                float farDistance = plane.d;
                for (int axis = 0; axis < 3; ++axis) {
                    const float nearCoord =
                        plane.nearIsMax[axis] ? node->box.max[axis] : node->box.min[axis];
                    const float farCoord =
                        plane.nearIsMax[axis] ? node->box.min[axis] : node->box.max[axis];
                    nearDistance += plane.normal[axis] * nearCoord;
                    farDistance += plane.normal[axis] * farCoord;
                }
                if (nearDistance > 0.0f) {
                    return;  // wholly outside this plane: nothing below is drawn
                }
                if (farDistance >= 0.0f) {
                    crossed = true;
                }
            }
            // Once a box is inside all six planes, its subtree skips the tests, because child
            // boxes are trimmed to lie within their parent's.
            state = crossed ? kPartlyInside : kInside;
        }
        if (node->flags & BoundingVolumeNode::kLeaf) {
            for (BoundingVolumeDrawable* object : node->objects) {
                object->Draw();
            }
            return;
        }
        RenderNode(node->left, state, planes);
    }
}
