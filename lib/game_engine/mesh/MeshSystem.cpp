/*
 * Sets up and releases a model record and finds its meshes by name or index. The map owns the
 * meshes, while lastMesh is a plain pointer into it that answers repeated lookups of one name.
 * Whoever removes a mesh from the map must therefore also reset lastMesh.
 */
#include "game_engine/mesh/MeshSystem.h"

#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/mesh/MeshSystemAABB.h"
#include "game_engine/portal/PortalSystem.h"

namespace engine3d {

void CustomMaterialRelease::operator()(CustomMaterial* record) const {
    FreeCustomMaterial(record);
}

MeshSystem::MeshSystem(StringRef meshName) : name(meshName) {
    bounds.SetEmpty();
    handle.Install(this, HandleTag::MeshSystem);
}

MeshSystem::~MeshSystem() {
    handle.Release();
}

// The kind is used only for a new mesh; one already present keeps its own.
Mesh* MeshSystem::FindMesh(StringRef meshName, bool create, int32_t meshKind) {
    if (lastMesh != nullptr && lastMesh->name == meshName) {
        return lastMesh;
    }
    if (const auto it = meshes.find(meshName); it != meshes.end()) {
        return lastMesh = it->second.get();
    }
    if (!create) {
        return nullptr;
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->name = meshName;
    mesh->ownerName = name;
    // Counting up first makes indices start at 1.
    mesh->meshIndex = ++meshCount;
    mesh->kind = meshKind;
    lastMesh = mesh.get();
    // Moving the unique_ptr leaves the mesh at its address, so lastMesh stays valid.
    meshes[meshName] = std::move(mesh);
    return lastMesh;
}

void MeshSystem::CreatePortalSystem() {
    if (portalSystem == nullptr) {
        portalSystem = std::make_unique<PortalSystem>(*this, true);
    }
}

Mesh* MeshSystem::FindMeshByIndex(int32_t index) const {
    // The map is ordered by name, not index, so the search is linear.
    for (const auto& [meshName, mesh] : meshes) {
        if (mesh->meshIndex == index) {
            return mesh.get();
        }
    }
    return nullptr;
}

}  // namespace engine3d
