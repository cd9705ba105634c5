#pragma once
#include <cstdint>

#include "game_engine/world/QuadTree.h"

namespace engine3d {

// The geometry of placed mesh systems as their own box trees and interiors
// answer it: traces run in the leaf's model space and come back through its
// world matrix, box walks hand world triangles to the caller, and points
// are located in the leaf's portal system.
class MeshLeafGeometry final : public LeafGeometry {
public:
    void RayTrace(LeafNode& leaf, RayTraceTask& task) override;
    void WalkGeometry(LeafNode& leaf, const float box[6], E3D_MeshCallback& callback,
                      uint32_t flags) override;
    bool TriangleAt(LeafNode& leaf, float x, float y, Vector3d corners[3]) override;
    int32_t LocateRegion(LeafNode& leaf, const Vector3d& local) override;
};

}  // namespace engine3d
