/*
 * Serialises values, vertex pools and box trees into chunk payloads. The payload methods append to
 * one byte vector and return the object so that calls chain; they shift bytes out low end first,
 * which keeps the output independent of the host's byte order. AddVertexPool and AddMeshBsp hand
 * finished payloads to the ChunkWriter and pass its result back.
 */
#include "meshchunkwriter/MeshChunkWriter.h"

#include <cstring>

MeshChunkPayload& MeshChunkPayload::U8(uint8_t value) {
    bytes_.push_back(value);
    return *this;
}

MeshChunkPayload& MeshChunkPayload::U16(uint16_t value) {
    bytes_.push_back(uint8_t(value));
    bytes_.push_back(uint8_t(value >> 8));
    return *this;
}

MeshChunkPayload& MeshChunkPayload::U32(uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes_.push_back(uint8_t(value >> (8 * i)));
    }
    return *this;
}

MeshChunkPayload& MeshChunkPayload::F32(float value) {
    uint32_t bits;
    // Copies the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, stored as
    // 00 00 80 3F.
    std::memcpy(&bits, &value, 4);
    return U32(bits);
}

MeshChunkPayload& MeshChunkPayload::Floats(std::initializer_list<float> values) {
    for (float v : values) {
        F32(v);
    }
    return *this;
}

MeshChunkPayload& MeshChunkPayload::Text(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
    return *this;
}

// The count is written as given and not compared with the size of vertices, so the caller must
// keep the two in step.
bool MeshChunkWriter::AddVertexPool(uint32_t count, std::vector<uint8_t> vertices, uint8_t major,
                                    uint8_t minor) {
    MeshChunkPayload payload;
    payload.U32(count);
    std::vector<uint8_t> bytes = payload.Take();
    bytes.insert(bytes.end(), vertices.begin(), vertices.end());
    return writer_.AddChunk("vertexpool", major, minor, std::move(bytes));
}

MeshChunkPayload MeshChunkWriter::MeshBspPayload(std::string_view meshName,
                                                 const std::vector<MeshBspTriangle>& triangles,
                                                 const std::vector<MeshBspNode>& nodes,
                                                 int64_t nodeCount) {
    MeshChunkPayload payload;
    payload.Text(meshName).U32(uint32_t(triangles.size()));
    for (const MeshBspTriangle& t : triangles) {
        for (uint16_t value : t) {
            payload.U16(value);
        }
    }
    // The root is not counted, so three nodes give 2; the empty case is split off because 0 - 1
    // would wrap around. A nodeCount of 0 or more replaces this number unchecked.
    const size_t after = nodes.empty() ? 0 : nodes.size() - 1;
    payload.U32(uint32_t(nodeCount >= 0 ? uint64_t(nodeCount) : after));
    // Depth first, first child before second; a stack instead of recursion.
    std::vector<int> pending;
    if (!nodes.empty()) {
        pending.push_back(0);
    }
    while (!pending.empty()) {
        const MeshBspNode& n = nodes[size_t(pending.back())];
        pending.pop_back();
        // No child index is stored. The bits 0x10 and 0x20 tell which children follow in the
        // stream, so an inner node with both has 0x30 and a childless leaf 0x01.
        uint8_t flags = n.leaf ? 0x1 : 0x0;
        if (n.first >= 0) {
            flags |= 0x10;
        }
        if (n.second >= 0) {
            flags |= 0x20;
        }
        payload.U8(flags);
        for (float v : n.box) {
            payload.F32(v);
        }
        if (n.leaf) {
            payload.U32(uint32_t(n.triangles.size()));
            for (uint32_t t : n.triangles) {
                payload.U32(t);
            }
        }
        // The second child is pushed first so that the first is popped first and its whole subtree
        // comes out before the second. If root 0 has children 1 and 2, and 1 has first child 3,
        // the order is 0, 1, 3, 2. The links must form no cycle, or the loop would not end.
        if (n.second >= 0) {
            pending.push_back(n.second);
        }
        if (n.first >= 0) {
            pending.push_back(n.first);
        }
    }
    return payload;
}

bool MeshChunkWriter::AddMeshBsp(std::string_view meshName,
                                 const std::vector<MeshBspTriangle>& triangles,
                                 const std::vector<MeshBspNode>& nodes, int64_t nodeCount,
                                 uint8_t major, uint8_t minor) {
    return AddChunk("mesh_bsp", MeshBspPayload(meshName, triangles, nodes, nodeCount), major,
                    minor);
}
