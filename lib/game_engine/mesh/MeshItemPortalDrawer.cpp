/*
 * Turns the drawing calls of the portal walk into draws of mesh items, item trees and lone meshes.
 * Items are named by index and looked up through one range-checked helper, so an index that names
 * no item draws nothing. The placement's state is handed on to the item and tree draws, while
 * facades and lone meshes draw without it.
 */
#include "game_engine/mesh/MeshItemPortalDrawer.h"

#include "core/FileLocal.h"
#include "game_engine/mesh/MeshItem.h"
#include "game_engine/mesh/MeshItemAABV.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/mesh/MeshState.h"
#include "game_engine/portal/PortalSystem.h"
#include "game_engine/portal/PortalSystemState.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {
// Door and frame indices come from the file: one outside the item array
// names no item.
MeshItem* ItemAt(PortalSystem& system, int32_t item) {
    // The sign is tested before the cast, since -1 as a size_t would be a huge index.
    return item >= 0 && item < system.itemCount ? &system.items[size_t(item)] : nullptr;
}
}  // namespace FILE_LOCAL
}  // namespace

bool MeshItemPortalDrawer::BeginDraw(PortalSystemState* state) {
    return state != nullptr && state->BeginDraw();
}

void MeshItemPortalDrawer::EndDraw(PortalSystemState*) {
    // The light set belongs to the placement just drawn; left in the queue, it would still be
    // current for whatever draws next.
    if (queue_ != nullptr) {
        queue_->SetCurrentLightReference(nullptr);
    }
}

bool MeshItemPortalDrawer::HasItemStates(PortalSystemState* state) {
    return state != nullptr && state->GetItemStates() != nullptr;
}

void MeshItemPortalDrawer::DrawItem(PortalSystem& system, int32_t item, const Matrix& instance,
                                    PortalSystemState* state, int mode, uint32_t location) {
    if (MeshItem* target = FILE_LOCAL::ItemAt(system, item)) {
        target->Draw(instance, state, mode, int32_t(location));
    }
}

// An index that names no item also counts as closed, because the null door leads to a null state.
bool MeshItemPortalDrawer::IsDoorClosed(PortalSystem& system, int32_t item,
                                        PortalSystemState* state) {
    MeshItem* door = FILE_LOCAL::ItemAt(system, item);
    MeshState* doorState = door != nullptr ? door->FindState(state, false) : nullptr;
    // A door without a state can't be opened.
    return doorState == nullptr || doorState->IsClosed();
}

bool MeshItemPortalDrawer::HasAlternate(PortalSystem& system, int32_t item) {
    MeshItem* door = FILE_LOCAL::ItemAt(system, item);
    return door != nullptr && (door->flags & MeshItem::kFacade) != 0;
}

void MeshItemPortalDrawer::DrawAlternate(PortalSystem& system, int32_t item, const Matrix& instance,
                                         PortalSystemState*) {
    if (MeshItem* door = FILE_LOCAL::ItemAt(system, item)) {
        door->DrawAlternate(instance);
    }
}

void MeshItemPortalDrawer::DrawExterior(PortalSystem& system, Mesh* mesh, const Matrix& instance,
                                        PortalSystemState* state, uint32_t location) {
    // The given mesh stands in for the exterior item's own; both ways draw through the same item,
    // so state and location apply alike.
    if (mesh != nullptr) {
        system.exteriorItem.DrawWithMesh(mesh, instance, state, itemdraw::kDraw, int32_t(location));
    } else {
        system.exteriorItem.Draw(instance, state, itemdraw::kDraw, int32_t(location));
    }
}

void MeshItemPortalDrawer::DrawRegion(PortalSystem&, PortalRegion& region, const Matrix& instance,
                                      PortalSystemState* state, uint32_t location) {
    region.regionItem.Draw(instance, state, itemdraw::kDraw, int32_t(location));
}

void MeshItemPortalDrawer::DrawTree(PortalSystem& system, PortalRegion* region,
                                    const Matrix& instance, PortalSystemState* state,
                                    uint32_t location) {
    // A null region means the items outside all regions, which have a tree of their own. Either
    // tree may be absent, and then nothing is drawn.
    MeshItemAABV* tree = region != nullptr ? region->itemTree.get() : system.outsideTree.get();
    if (tree != nullptr) {
        tree->Draw(instance, state, int32_t(location));
    }
}

void MeshItemPortalDrawer::DrawMesh(PortalSystem&, Mesh& mesh, const Matrix& instance) {
    if (MeshItemRenderer* renderer = MeshItem::GetRenderer()) {
        // The matrix is copied into a slot taken from the renderer, so what is queued doesn't
        // point at the caller's instance. With no renderer set, the mesh is skipped.
        Matrix* world = renderer->TakeTransform();
        *world = instance;
        renderer->QueueMesh(mesh, world, nullptr);
    }
}

}  // namespace engine3d
