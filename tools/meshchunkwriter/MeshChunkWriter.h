#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "chunkwriter/ChunkWriter.h"

// Little-endian payload builder for the mesh chunks.
class MeshChunkPayload {
public:
    MeshChunkPayload& U8(uint8_t value);
    MeshChunkPayload& U16(uint16_t value);
    MeshChunkPayload& U32(uint32_t value);
    MeshChunkPayload& I32(int32_t value) { return U32(uint32_t(value)); }
    MeshChunkPayload& F32(float value);
    MeshChunkPayload& Floats(std::initializer_list<float> values);
    MeshChunkPayload& Text(std::string_view text);  // bytes and a terminator
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// The string form of the shared mesh records in a chunk payload.
inline void WriteMeshText(MeshChunkPayload& out, std::string_view text) {
    out.Text(text);
}

// A node of a box tree to write: a leaf lists triangles, an inner node names
// its children by their place in the node list (-1 none).
struct MeshBspNode {
    bool leaf = false;
    float box[6] = {0, 0, 0, 0, 0, 0};  // min x, y, z, max x, y, z
    std::vector<uint32_t> triangles;
    int first = -1;
    int second = -1;
};

// A box-tree triangle: mesh index, section index, three vertex indices.
using MeshBspTriangle = std::array<uint16_t, 5>;

// Adds the mesh chunks to a chunk file.
class MeshChunkWriter {
public:
    explicit MeshChunkWriter(ChunkWriter& writer) : writer_(writer) {}

    // A "vertexpool" chunk: the vertex count, then each vertex's fields as
    // given (floats; the caller adds bytes for the deform kinds' bones).
    bool AddVertexPool(uint32_t count, std::vector<uint8_t> vertices, uint8_t major = 1,
                       uint8_t minor = 0);
    // A "mesh_bsp" chunk: the mesh name, the triangles, the node count (the
    // nodes after the root unless given) and the nodes depth first from
    // nodes[0].
    bool AddMeshBsp(std::string_view meshName, const std::vector<MeshBspTriangle>& triangles,
                    const std::vector<MeshBspNode>& nodes, int64_t nodeCount = -1,
                    uint8_t major = 1, uint8_t minor = 0);
    static MeshChunkPayload MeshBspPayload(std::string_view meshName,
                                           const std::vector<MeshBspTriangle>& triangles,
                                           const std::vector<MeshBspNode>& nodes,
                                           int64_t nodeCount = -1);
    bool AddChunk(std::string_view name, MeshChunkPayload payload, uint8_t major = 1,
                  uint8_t minor = 0) {
        return writer_.AddChunk(name, major, minor, payload.Take());
    }

private:
    ChunkWriter& writer_;
};
