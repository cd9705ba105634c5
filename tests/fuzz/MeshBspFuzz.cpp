// "mesh_bsp" box trees: read, queried, echoed in flattened form and read back;
// the raw bytes are also read as a flattened tree.
#include <memory>
#include <vector>

#include "FuzzTarget.h"
#include "core/files/AssetFile.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/mesh/MeshSystemAABB.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/render/VertexBuffer.h"

namespace {

// Shared by the tree read from the chunk and both flattened trees, so the two forms go through the
// same three lookups. The answers are dropped and never compared.
void Query(engine3d::MeshSystemAABB& tree) {
    BoundingBox everything;
    // Far beyond ordinary coordinates yet still finite, as a float reaches about 3.4e38.
    everything.min[0] = everything.min[1] = everything.min[2] = -1e30f;
    everything.max[0] = everything.max[1] = everything.max[2] = 1e30f;
    engine3d::E3D_MeshCallback callback;
    tree.BoxQuery(everything, callback, nullptr, nullptr, 0);
    // The segment drops from z 10 to z -10 at x = y = 0.25. That point lies inside the triangle
    // built below, since 0.25 + 0.25 is less than 1.
    engine3d::RayTraceRequest request;
    (void)tree.SegmentQuery(request, {0.25f, 0.25f, 10}, {0.25f, 0.25f, -10}, nullptr, nullptr,
                            nullptr);
    Vector3d a, b, c;
    (void)tree.PointQuery(0.25f, 0.25f, a, b, c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    engine3d::VertexBufferManager buffers;
    engine3d::MeshFaceCache cache;
    engine3d::MeshSystem system(InternName("fuzz"));
    engine3d::Mesh* mesh = system.FindMesh(InternName("body"), true, 14);
    mesh->sections.resize(1);
    auto section = std::make_unique<engine3d::MeshSection>(buffers, 4);
    // std::get throws if the section was made with another kind of pool, so this depends on the
    // constructor call above giving a raw one.
    auto& pool = std::get<std::unique_ptr<engine3d::RawVertexPool>>(section->vertexPool);
    pool->AddVertex({0, 0, 0});
    pool->AddVertex({1, 0, 0});
    pool->AddVertex({0, 1, 0});
    (void)pool->Compile(0, 0);
    // Set by hand to match the three AddVertex calls, and before the move below, which leaves the
    // section pointer null.
    section->vertexCount = 3;
    mesh->sections.reset(0, std::move(section));

    AssetFile file("fuzz.msh", bytes, true);
    engine3d::UberMesh echo("echo");
    engine3d::MeshSystemAABB tree(system, cache);
    // Loading also fills the echo, so the flattened copy is read back only when this load
    // succeeded.
    if (tree.Load(file, &echo, 1, 2)) {
        Query(tree);
        engine3d::UberMesh reader("reader");
        reader.OpenEntry(echo.GetBuild(), {});
        engine3d::MeshSystemAABB flat(system, cache);
        if (flat.LoadFlattened(reader)) {
            Query(flat);
        }
    }
    // Done whatever the chunk load returned, so input that is no valid chunk still reaches the
    // flattened reader.
    engine3d::UberMesh raw("raw");
    raw.OpenEntry(bytes, {});
    engine3d::MeshSystemAABB rawTree(system, cache);
    if (rawTree.LoadFlattened(raw)) {
        Query(rawTree);
    }
    return 0;
}
