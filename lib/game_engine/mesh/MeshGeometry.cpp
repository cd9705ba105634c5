/*
 * Builds mesh geometry from loose triangles and answers small look-ups over the result.
 * AddQuickTri chooses or makes the section for a material, and the section gathers vertices in its
 * pool and indices in buildIndices. MeshSystem::Collect then turns these into index arrays and
 * buffers, section by section. It belongs after the last triangle, since it takes the origin from
 * the complete bounds and drops the by-material table used while building.
 */
#include <cstring>
#include <type_traits>

#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/MeshSystemAABB.h"
#include "game_engine/render/IndexBuffer.h"
#include "game_engine/resources/AddendumFactory.h"

// Building mesh systems triangle by triangle and the small geometric
// look-ups over their meshes and sections.
namespace engine3d {

void MeshSection::CollectTriangles(std::vector<std::array<uint16_t, 3>>& out) const {
    if (indices == nullptr || indexCount < 3) {
        return;
    }
    if (!strip) {
        // One or two indices left over at the end make no triangle and are ignored.
        for (int32_t i = 0; i + 2 < indexCount; i += 3) {
            out.push_back({indices[i], indices[i + 1], indices[i + 2]});
        }
        return;
    }
    // Each step moves on by one index, so n indices give up to n - 2 triangles: {0, 1, 2, 3} gives
    // (0, 1, 2) and, turned, (3, 2, 1).
    for (int32_t t = 0; t + 2 < indexCount; ++t) {
        const uint16_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // A repeated index means a triangle without area. It is dropped, but t still counts it, so
        // the turning of later triangles stays right.
        if (a == b || b == c || a == c) {
            continue;
        }
        // Odd triangles of a strip turn the other way.
        out.push_back((t & 1) != 0 ? std::array<uint16_t, 3>{c, b, a}
                                   : std::array<uint16_t, 3>{a, b, c});
    }
}

bool MeshSection::AddTriangle(int32_t format, const void* const vertices[3]) {
    // Must come before the copy below, which reads a whole vertex of the pool's type from each
    // pointer.
    if (format != vertexFormat) {
        return false;
    }
    return std::visit(
        [&](auto& pool) {
            using P = std::decay_t<decltype(pool)>;
            if constexpr (std::is_same_v<P, std::monostate>) {
                return false;
            } else {
                using V = typename P::element_type::Vertex;
                for (int k = 0; k < 3; ++k) {
                    V v;
                    // Copied by bytes, so the caller's vertex data needs no particular alignment.
                    std::memcpy(&v, vertices[k], sizeof v);
                    const int32_t index = pool->AddVertex(v);
                    bounds.Extend(v.x, v.y, v.z);
                    buildIndices.push_back(uint16_t(index));
                }
                return true;
            }
        },
        vertexPool);
}

bool MeshSystem::AddQuickTri(StringRef material, int32_t format, const void* const vertices[3]) {
    // A stride of 0 marks a format that can't be stored, so nothing is created for it.
    if (links == nullptr || links->vertexBuffers == nullptr || VertexStride(format) == 0) {
        return false;
    }
    // Only this format extends the system's own bounds here; its first three floats are read as
    // the position. Every section extends its own bounds in AddTriangle.
    if (format == UnlitVertex::kFormat) {
        for (int k = 0; k < 3; ++k) {
            float p[3];
            std::memcpy(p, vertices[k], sizeof p);
            bounds.Extend(p[0], p[1], p[2]);
        }
    }
    // The first triangle of a system without a current mesh creates one under the system's own
    // name.
    if (lastMesh == nullptr) {
        auto mesh = std::make_unique<Mesh>();
        mesh->name = name;
        mesh->ownerName = name;
        mesh->meshIndex = meshCount + 1;
        mesh->kind = 37;
        lastMesh = mesh.get();
        meshes[name] = std::move(mesh);
    }
    Mesh& mesh = *lastMesh;
    MeshSection* section = mesh.lastSection;
    // Runs of triangles with the same material and format skip the map search.
    if (section == nullptr || section->materialName != material ||
        section->vertexFormat != format) {
        // The table is keyed by material alone, so the section found may have another format;
        // AddTriangle then refuses the triangle and returns false.
        const auto it = mesh.sectionsByMaterial.find(material);
        section = it != mesh.sectionsByMaterial.end() ? it->second : nullptr;
    }
    if (section == nullptr) {
        auto made = std::make_unique<MeshSection>(*links->vertexBuffers, format);
        made->materialName = material;
        made->ownerName = mesh.name;
        made->meshKind = meshkind::kBase;
        made->sectionIndex = mesh.nextSectionIndex++;
        made->meshIndex = mesh.meshIndex;
        // Taken before the move: the sections list becomes the owner, while the table and
        // lastSection only point to the section.
        section = made.get();
        // Held at its index until the mesh is collected.
        if (mesh.sections.size() <= size_t(section->sectionIndex)) {
            // Index 3 in a list of two grows it to four and leaves slot 2 empty for now.
            mesh.sections.resize(size_t(section->sectionIndex) + 1);
        }
        mesh.sections.reset(size_t(section->sectionIndex), std::move(made));
        mesh.sectionCount = int32_t(mesh.sections.size());
        mesh.sectionsByMaterial[material] = section;
    }
    mesh.lastSection = section;
    return section->AddTriangle(format, vertices);
}

MeshSection* MeshSystem::FindSection(int32_t meshIndex, int32_t sectionIndex) {
    // lastMesh serves as a one-entry cache. AddQuickTri adds to the same mesh, so a look-up here
    // also decides where the next quick triangle goes.
    Mesh* mesh = lastMesh != nullptr && lastMesh->meshIndex == meshIndex ? lastMesh : nullptr;
    if (mesh == nullptr) {
        mesh = FindMeshByIndex(meshIndex);
        if (mesh == nullptr) {
            return nullptr;
        }
        lastMesh = mesh;
    }
    return mesh->GetSection(sectionIndex);
}

Mesh* MeshSystem::FindMeshForLevel(int32_t level) const {
    // Skeletons are asked first; a skeleton of the right level without a skin mesh is passed over,
    // and the plain meshes are tried after them.
    if ((flags & msf::MSF_SKELETONS) != 0) {
        for (const auto& [skeletonName, skeleton] : skeletons) {
            if (skeleton->detailLevel == level && skeleton->GetFirstSkinMesh() != nullptr) {
                return skeleton->GetFirstSkinMesh();
            }
        }
    }
    for (const auto& [meshName, mesh] : meshes) {
        const bool lod = mesh->kind >= meshkind::kFirstLod && mesh->kind <= meshkind::kLastLod;
        // In the detail range a kind of 1002 would answer level 2. Kinds outside the range count
        // as level 0, so level 0 gives the first such mesh in map order.
        if ((lod ? mesh->kind - 1000 : 0) == level) {
            return mesh.get();
        }
    }
    return nullptr;
}

bool MeshSystem::FindTriangleAt(float x, float y, Vector3d corners[3]) {
    if ((flags & msf::MSF_NO_ABB) != 0 || aabb == nullptr) {
        return false;
    }
    return aabb->PointQuery(x, y, corners[0], corners[1], corners[2]);
}

}  // namespace engine3d

namespace engine3d {

int32_t MeshSection::Collect(const MeshLinks& links, float originX, float originY) {
    // Starts from nothing, so a second call without new triangles leaves the section with no
    // indices and returns 0.
    ownIndices.reset();
    flags &= ~sectionflag::kPrivateIndices;
    indices = nullptr;
    indexCount = 0;
    if (buildIndices.empty()) {
        return 0;
    }
    indexCount = int32_t(buildIndices.size());
    ownIndices = std::make_unique<uint16_t[]>(buildIndices.size());
    std::memcpy(ownIndices.get(), buildIndices.data(), buildIndices.size() * sizeof(uint16_t));
    indices = ownIndices.get();
    flags |= sectionflag::kPrivateIndices;
    buildIndices.clear();
    std::visit(
        [&](auto& pool) {
            using P = std::decay_t<decltype(pool)>;
            if constexpr (!std::is_same_v<P, std::monostate>) {
                using V = typename P::element_type::Vertex;
                // The pool takes the same origin as the system's bounds, which keeps vertices and
                // boxes in one space.
                vertexBytes = pool->Compile(originX, originY);
                vertexStride = int32_t(sizeof(V));
                vertexCount = pool->GetCount();
                if constexpr (V::kDrawable) {
                    // A vertex buffer the section already has is kept.
                    if (vertexBuffer == nullptr) {
                        vertexBuffer = pool->GetVertexBuffer();
                    }
                }
            }
        },
        vertexPool);
    if (links.indexBuffers != nullptr) {
        if (indexBuffer != nullptr) {
            // The old buffer is given back before its pointer is overwritten.
            links.indexBuffers->ReleaseIndexBuffer(indexBuffer);
        }
        indexBuffer = links.indexBuffers->CreateIndexBuffer(indices, indexCount, this, true);
    }
    return indexCount / 3;
}

int32_t MeshSystem::Collect() {
    const Addendum* addendum = links != nullptr && links->addenda != nullptr
                                   ? links->addenda->FindAddendum(name)
                                   : nullptr;
    // The comparison leaves out an empty box, whose minimum lies above its maximum. Bounds of 100
    // to 140 in x give originX = 100 and become 0 to 40; z is never moved.
    if ((flags & msf::MSF_RECENTRED) != 0 && bounds.min[0] <= bounds.max[0]) {
        originX = bounds.min[0];
        originY = bounds.min[1];
        bounds.min[0] -= originX, bounds.max[0] -= originX;
        bounds.min[1] -= originY, bounds.max[1] -= originY;
    }
    int32_t triangles = 0;
    for (const auto& [meshName, mesh] : meshes) {
        for (const auto& [materialName, section] : mesh->sectionsByMaterial) {
            (void)materialName;
            // Stands in when the system has no links, so sections can still be collected, without
            // an index buffer.
            static const MeshLinks kNoLinks;
            const MeshLinks& use = links != nullptr ? *links : kNoLinks;
            (void)section->ResolveMaterial(use, addendum);
            triangles += section->Collect(use, originX, originY);
        }
        // Later quick triangles therefore start new sections instead of adding to collected ones,
        // and another Collect does not touch the finished sections.
        mesh->sectionsByMaterial.clear();
        mesh->lastSection = nullptr;
    }
    return triangles;
}

}  // namespace engine3d
