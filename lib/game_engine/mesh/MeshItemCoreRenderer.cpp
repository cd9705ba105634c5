/*
 * Carries out the drawing calls of mesh items by passing them to the render core, the mesh systems
 * and the meshes. It keeps no state besides references to the core and the queues, so both must
 * outlive it.
 */
#include "game_engine/mesh/MeshItemCoreRenderer.h"

#include "game_engine/animation/MeshSequence.h"
#include "game_engine/mesh/Mesh.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/render/RenderCore.h"

namespace engine3d {

// The occluder test runs only for a box the frustum doesn't already hide. It can turn a result
// into kHidden but never alters the frustum's answer otherwise.
int MeshItemCoreRenderer::ClassifyBox(const float box[6]) {
    const ViewFrustum& frustum = core_.GetFrustum();
    const int result = frustum.ClassifyBox(box);
    // Occluders recorded by this frame's portal walk hide what lies wholly
    // behind them.
    return result != kHidden && frustum.IsBoxOccluded(box) ? kHidden : result;
}

void MeshItemCoreRenderer::QueueMeshSystem(MeshSystem& system, const Matrix* world,
                                           CustomMaterial* custom, LODCache* lodState) {
    if (lodState != nullptr) {
        system.RenderLOD(world, custom, lodState);
    } else {
        system.Render(world, custom);
    }
}

void MeshItemCoreRenderer::QueueMesh(Mesh& mesh, const Matrix* world, CustomMaterial* custom) {
    mesh.Draw(world, custom);
}

void MeshItemCoreRenderer::DrawSequence(MeshSequence& sequence) {
    sequence.RenderMeshSequence(core_.GetEye(), core_.GetFrameTime());
}

void MeshItemCoreRenderer::Prefetch(MeshSystem& system, CustomMaterial* custom) {
    system.RegisterPrefetch(custom);
}

Matrix* MeshItemCoreRenderer::TakeTransform() {
    return queues_.TakeTransform();
}

}  // namespace engine3d
