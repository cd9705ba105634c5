#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "meshchunkwriter/MeshChunkWriter.h"

// One placed mesh item as a portal-system chunk stores it.
struct MeshItemRecord {
    int32_t spare = 0;
    int32_t stateIndex = 0;
    int32_t number = 0;
    uint32_t flags = 0;
    int32_t group = 37;
    int32_t kind = 37;
    std::string name = "item";
    std::string meshSystem = "null";
    std::vector<int32_t> materials;
    // Row by row; the translation is the fourth row.
    std::array<float, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    MeshItemRecord& At(float x, float y, float z) {
        matrix[12] = x, matrix[13] = y, matrix[14] = z;
        return *this;
    }
};

// A node of an item tree to write: a leaf lists item indices, an inner node
// names its children by their place in the node list (-1 none).
struct MeshItemTreeNode {
    bool leaf = false;
    float box[6] = {0, 0, 0, 0, 0, 0};  // min x, y, z, max x, y, z
    std::vector<uint16_t> items;
    int first = -1;
    int second = -1;
};

// Appends one item: six words, the two names, the material indices and the
// matrix.
void AppendMeshItem(MeshChunkPayload& out, const MeshItemRecord& item);
// Appends an item tree: the name, the node count (the number of nodes given
// unless set) and the nodes depth first from nodes[0]. An empty node list
// writes the count 0 alone.
void AppendMeshItemTree(MeshChunkPayload& out, std::string_view name,
                        const std::vector<MeshItemTreeNode>& nodes, int64_t nodeCount = -1);
