/*
 * Grows axis-aligned boxes and walks a binary tree of boxed nodes to draw what six planes do not
 * reject. FromTransformedBox empties its box, then feeds it the eight transformed corners of
 * another. Render enters the tree at the root as partly inside. RenderNode carries that state
 * downwards and stops testing planes once a box crosses none of them.
 */
#include "core/BoundingVolume.h"

#include <algorithm>

void BoundingBox::Merge(const BoundingBox& other) {
    for (int i = 0; i < 3; ++i) {
        min[i] = std::min(min[i], other.min[i]);
        max[i] = std::max(max[i], other.max[i]);
    }
}

// Inverted bounds let the first point set both ends of an axis, and make merging an empty box
// change nothing, for coordinates within ±1000000000.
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
        // Not an else branch: the first point after SetEmpty has to set both min and max.
        if (p[i] > max[i]) {
            max[i] = p[i];
        }
    }
}

void BoundingBox::ExtendTransformed(const Matrix& matrix, float x, float y, float z) {
    ExtendByVector(matrix.TransformPoint({x, y, z}));
}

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

// Boxes that merely touch count as overlapping: a max of 5 against a min of 5 passes both loops.
bool BoundingBox::Overlaps(const BoundingBox& other) const {
    for (int i = 2; i >= 0; --i) {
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

void BoundingVolumeSystem::Render(const ViewPlane (&planes)[6]) const {
    if (root != nullptr) {
        RenderNode(root, kPartlyInside, planes);
    }
}

void BoundingVolumeSystem::RenderNode(const BoundingVolumeNode* node, int state,
                                      const ViewPlane (&planes)[6]) {
    // Recursion takes the left child and the loop takes the right one, which inherits the state
    // found here.
    for (; node != nullptr; node = node->right) {
        if (state == kPartlyInside) {
            bool crossed = false;
            for (const ViewPlane& plane : planes) {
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
                // nearIsMax has to pick the corner with the smallest sum. With normal (1, 0, 0), d
                // = -10 and the near side at min, x from 12 to 15 gives 2 and is rejected; 8 to 12
                // gives -2 and 2, so it crosses.
                if (nearDistance > 0.0f) {
                    return;  // wholly outside this plane: nothing below is drawn
                }
                if (farDistance >= 0.0f) {
                    crossed = true;
                }
            }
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
