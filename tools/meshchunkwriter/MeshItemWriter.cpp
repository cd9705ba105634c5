/*
 * Appends mesh item records, and a box tree whose leaves list 16-bit item indices, to the end of a
 * payload the caller owns. AppendMeshItemTree writes the name and node count, then AppendNode
 * streams the nodes from nodes[0].
 */
#include "meshchunkwriter/MeshItemWriter.h"

void AppendMeshItem(MeshChunkPayload& out, const MeshItemRecord& item) {
    out.I32(item.spare).I32(item.stateIndex).I32(item.number).U32(item.flags);
    out.I32(item.group).I32(item.kind);
    out.Text(item.name).Text(item.meshSystem);
    out.U32(uint32_t(item.materials.size()));
    for (int32_t index : item.materials) {
        out.I32(index);
    }
    for (float v : item.matrix) {
        out.F32(v);
    }
}

namespace {

void AppendNode(MeshChunkPayload& out, const std::vector<MeshItemTreeNode>& nodes, int at) {
    // Depth first; written with an explicit stack so deep test trees are fine.
    std::vector<int> stack{at};
    while (!stack.empty()) {
        const MeshItemTreeNode& n = nodes[size_t(stack.back())];
        stack.pop_back();
        uint8_t flags = n.leaf ? 0x1 : 0;
        flags |= n.first >= 0 ? 0x10 : 0;
        flags |= n.second >= 0 ? 0x20 : 0;
        out.U8(flags);
        for (float v : n.box) {
            out.F32(v);
        }
        if (n.leaf) {
            // Count and indices take 16 bits each, where MeshBspPayload uses 32, so a leaf can
            // list at most 65535 items.
            out.U16(uint16_t(n.items.size()));
            for (uint16_t index : n.items) {
                out.U16(index);
            }
        }
        // Pushed before the first child, so it is popped after that child's whole subtree.
        if (n.second >= 0) {
            stack.push_back(n.second);
        }
        if (n.first >= 0) {
            stack.push_back(n.first);
        }
    }
}

}  // namespace

void AppendMeshItemTree(MeshChunkPayload& out, std::string_view name,
                        const std::vector<MeshItemTreeNode>& nodes, int64_t nodeCount) {
    out.Text(name);
    // The default count includes the root: three nodes give 3, where MeshBspPayload would write 2.
    out.U32(uint32_t(nodeCount >= 0 ? nodeCount : int64_t(nodes.size())));
    if (!nodes.empty()) {
        AppendNode(out, nodes, 0);
    }
}
