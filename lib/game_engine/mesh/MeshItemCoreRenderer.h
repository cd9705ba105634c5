#pragma once
#include "game_engine/mesh/MeshItem.h"

namespace engine3d {

class MeshRender;
class RenderCore;

// The engine's item drawing: the view test of the render core, the mesh
// renderer's transform ring, and mesh drawing of systems and meshes.
class MeshItemCoreRenderer final : public MeshItemRenderer {
public:
    MeshItemCoreRenderer(RenderCore& core, MeshRender& queues) : core_(core), queues_(queues) {}

    int ClassifyBox(const float box[6]) override;
    void QueueMeshSystem(MeshSystem& system, const Matrix* world, CustomMaterial* custom,
                         LODCache* lodState) override;
    void QueueMesh(Mesh& mesh, const Matrix* world, CustomMaterial* custom) override;
    // From the render core's camera, advanced by its frame time (a sequence
    // draws at most once a frame, however many items show it).
    void DrawSequence(MeshSequence& sequence) override;
    void Prefetch(MeshSystem& system, CustomMaterial* custom) override;
    Matrix* TakeTransform() override;

private:
    RenderCore& core_;
    MeshRender& queues_;
};

}  // namespace engine3d
