#pragma once
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "game_engine/mesh/MeshSection.h"
#include "game_engine/render/RenderCore.h"

namespace engine3d::test {

// A section of one raw triangle listed `triangles` times, its vertices and
// indices in the render core's buffers; no material.
inline std::unique_ptr<MeshSection> TriangleSection(RenderCore& core, int triangles) {
    auto section = std::make_unique<MeshSection>(core.GetVertexBufferManager(), RawVertex::kFormat);
    auto& pool = std::get<std::unique_ptr<RawVertexPool>>(section->vertexPool);
    pool->AddVertex({0, 0, 0});
    pool->AddVertex({1, 0, 0});
    pool->AddVertex({0, 1, 0});
    (void)pool->Compile(0, 0);
    section->vertexCount = 3;
    std::vector<uint16_t> indices;
    for (int i = 0; i < triangles; ++i) {
        indices.insert(indices.end(), {0, 1, 2});
    }
    section->indexCount = int32_t(indices.size());
    section->indexBuffer =
        core.CreateIndexBuffer(indices.data(), section->indexCount, nullptr, false);
    return section;
}

}  // namespace engine3d::test
