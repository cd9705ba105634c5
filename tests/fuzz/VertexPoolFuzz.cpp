// "vertexpool" chunks: every vertex kind's pool reads the same bytes.
#include <vector>

#include "FuzzTarget.h"
#include "core/files/AssetFile.h"
#include "game_engine/mesh/UberMesh.h"
#include "game_engine/render/VertexBuffer.h"
#include "game_engine/render/VertexPool.h"

namespace {

// Buffers, mesh, file and pool are made anew in each call, so one vertex kind's load leaves
// nothing behind for the next.
template <typename V>
void ReadPool(const std::vector<uint8_t>& bytes) {
    engine3d::VertexBufferManager buffers;
    engine3d::UberMesh build("fuzz");
    AssetFile file("fuzz.msh", bytes, true);
    engine3d::VertexPool<V> pool(buffers);
    pool.Load(file, &build, 1, 2);
    // The last vertex is the one to ask for: a count larger than the data really held would show
    // there first. The guard keeps the index from falling below 0.
    if (pool.GetCount() > 0) {
        Vector3d p;
        pool.GetPosition(pool.GetCount() - 1, p);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    ReadPool<engine3d::LitVertex>(bytes);
    ReadPool<engine3d::RawVertex>(bytes);
    ReadPool<engine3d::FatVertex>(bytes);
    ReadPool<engine3d::DeformVertex>(bytes);
    ReadPool<engine3d::FatDeformVertex>(bytes);
    return 0;
}
