#include "core/BoundingVolume.h"

#include <algorithm>

void BoundingBox::Merge(const BoundingBox& other) {
    for (int i = 0; i < 3; ++i) {
        min[i] = std::min(min[i], other.min[i]);
        max[i] = std::max(max[i], other.max[i]);
    }
}

void BoundingVolumeSystem::Render(const ViewPlane (&planes)[6]) const {
    if (root != nullptr) {
        RenderNode(root, kPartlyInside, planes);
    }
}

void BoundingVolumeSystem::RenderNode(const BoundingVolumeNode* node, int state,
                                      const ViewPlane (&planes)[6]) {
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
