#pragma once
#include "game_engine/portal/PortalDraw.h"

namespace engine3d {

class MeshRender;

// The portal walk's item drawing through the mesh items themselves: items
// draw with their states, trees walk their nodes, lone meshes go to the
// item renderer.
class MeshItemPortalDrawer final : public PortalItemDrawer {
public:
    // queue: where the placement's interior light set is installed, so the
    // end of a draw can clear it again (null: nothing to clear).
    explicit MeshItemPortalDrawer(MeshRender* queue = nullptr) : queue_(queue) {}

    bool BeginDraw(PortalSystemState* state) override;
    void EndDraw(PortalSystemState* state) override;
    bool HasItemStates(PortalSystemState* state) override;
    void DrawItem(PortalSystem& system, int32_t item, const Matrix& instance,
                  PortalSystemState* state, int mode, uint32_t location) override;
    bool IsDoorClosed(PortalSystem& system, int32_t item, PortalSystemState* state) override;
    bool HasAlternate(PortalSystem& system, int32_t item) override;
    void DrawAlternate(PortalSystem& system, int32_t item, const Matrix& instance,
                       PortalSystemState* state) override;
    void DrawExterior(PortalSystem& system, Mesh* mesh, const Matrix& instance,
                      PortalSystemState* state, uint32_t location) override;
    void DrawRegion(PortalSystem& system, PortalRegion& region, const Matrix& instance,
                    PortalSystemState* state, uint32_t location) override;
    void DrawTree(PortalSystem& system, PortalRegion* region, const Matrix& instance,
                  PortalSystemState* state, uint32_t location) override;
    void DrawMesh(PortalSystem& system, Mesh& mesh, const Matrix& instance) override;

private:
    MeshRender* queue_;
};

}  // namespace engine3d
