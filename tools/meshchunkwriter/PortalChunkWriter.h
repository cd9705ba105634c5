#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "meshchunkwriter/MeshChunkWriter.h"

// The "portal_system" chunk of a ".msh" file: regions of convex hulls joined
// by portals, with the interior's placed items and their trees.

struct PortalFilePlane {
    std::array<float, 3> normal{0, 0, 1};
    float d = 0;
    float extra = 1.0f;
};

struct PortalFilePortal {
    int32_t group = 0;
    int32_t regionA = 37;
    int32_t regionB = 37;
    std::array<std::array<float, 3>, 4> corners{};
    PortalFilePlane plane;
    int32_t door = -1;
};

struct PortalFileHull {
    int32_t id = 0;
    std::array<float, 6> bounds{0, 0, 0, 1, 1, 1};
    std::vector<PortalFilePlane> planes;
    std::vector<std::array<int32_t, 3>> links;
};

struct PortalFileOccluder {
    int32_t word = 0;
    std::array<std::array<float, 3>, 4> corners{};
};

struct PortalFileRegion {
    std::string name = "null";
    int32_t id = 1;
    std::array<float, 6> bounds{0, 0, 0, 1, 1, 1};
    std::vector<PortalFilePortal> portals;
    std::vector<PortalFileHull> hulls;
    std::vector<int32_t> extra;
    std::vector<PortalFileOccluder> occluders;
};

// A placed item: six words, its name, the mesh system it shows, indices
// into the names list and its matrix (row by row).
struct PortalFileItem {
    int32_t spare = 0, stateIndex = 0, number = 0, flags = 0, group = 37, kind = 37;
    std::string name = "item";
    std::string meshSystem = "null";
    std::vector<int32_t> materials;
    std::array<float, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// A box tree over items, its nodes in file order (depth first): flags
// (0x1 leaf, 0x10 first child follows, 0x20 second child follows), box,
// and for a leaf its item indices.
struct PortalFileTreeNode {
    uint8_t flags = 0x1;
    std::array<float, 6> box{0, 0, 0, 1, 1, 1};
    std::vector<uint16_t> items;
};

struct PortalFileTree {
    std::string name = "tree";
    std::optional<uint32_t> declaredNodeCount;  // else nodes.size()
    std::vector<PortalFileTreeNode> nodes;
};

struct PortalFileLod {
    std::string mesh = "null";
    float values[2] = {1e9f, 1e9f};
};

struct PortalFile {
    uint8_t major = 6, minor = 0;
    std::string name = "model";
    std::array<float, 6> bounds{0, 0, 0, 1, 1, 1};
    std::array<PortalFileLod, 5> lods{};
    std::vector<PortalFilePortal> outsidePortals;
    std::vector<PortalFileRegion> regions;
    std::vector<std::string> names;
    std::vector<PortalFileItem> items;
    // Written only with items: the all-items tree, then per region (in the
    // order given, else one empty entry per region in ascending id order)
    // its id and tree.
    std::optional<PortalFileTree> allItemsTree;
    std::optional<std::vector<std::pair<int32_t, std::optional<PortalFileTree>>>> regionTrees;
    std::vector<int32_t> outsideList;
    std::optional<PortalFileTree> outsideTree;  // written only with an outside list
    std::vector<PortalFileOccluder> occluders;
};

// The chunk's payload, or with combined the copy a combined file holds: the
// presence word 1, no name, texts as a length byte, the bytes and a NUL, and
// trees without their names.
MeshChunkPayload BuildPortalSystem(const PortalFile& file, bool combined = false);
// An item tree's record (with its name, as the chunk holds it, unless
// combined).
void AppendItemTree(MeshChunkPayload& out, const PortalFileTree& tree, bool combined = false);
// A square opening in the plane z = at, facing +z, its corners wound so
// that the render core's window through it holds what lies beyond it when
// seen from its negative side.
PortalFilePortal SquarePortal(int32_t regionA, int32_t regionB, float at, float half = 1.0f);
// A box-shaped hull: its bounds and six planes facing out.
PortalFileHull BoxHull(int32_t id, const std::array<float, 6>& box);
