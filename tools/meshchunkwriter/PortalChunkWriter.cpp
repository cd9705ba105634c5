/*
 * Serialises a PortalFile into the byte layout of a portal system, and builds simple portals and
 * hulls to fill one. BuildPortalSystem walks the structure once, front to back, and appends to a
 * single payload, with helpers for the parts that recur. Its combined flag is handed down to the
 * places where the two layouts differ: the opening, the strings and the tree names. No field is
 * tagged or padded, so the order of the appends is the format itself.
 */
#include "meshchunkwriter/PortalChunkWriter.h"

#include <algorithm>

#include "meshchunkwriter/MeshRecordWriter.h"

namespace {

void Corners(MeshChunkPayload& p, const std::array<std::array<float, 3>, 4>& corners) {
    for (const auto& c : corners) {
        p.Floats({c[0], c[1], c[2]});
    }
}

void Plane(MeshChunkPayload& p, const PortalFilePlane& plane) {
    p.Floats({plane.normal[0], plane.normal[1], plane.normal[2], plane.d, plane.extra});
}

// The count, then 21 values a portal: three ids, twelve corner floats, five plane floats and the
// door.
void Portals(MeshChunkPayload& p, const std::vector<PortalFilePortal>& portals) {
    p.U32(uint32_t(portals.size()));
    for (const PortalFilePortal& portal : portals) {
        p.I32(portal.group).I32(portal.regionA).I32(portal.regionB);
        Corners(p, portal.corners);
        Plane(p, portal.plane);
        p.I32(portal.door);
    }
}

void Occluders(MeshChunkPayload& p, const std::vector<PortalFileOccluder>& occluders) {
    p.U32(uint32_t(occluders.size()));
    for (const PortalFileOccluder& q : occluders) {
        p.I32(q.word);
        Corners(p, q.corners);
    }
}

// A text as the chunk holds it (the bytes and a NUL) or as a combined file
// does (a length byte, the bytes and a NUL).
void Str(MeshChunkPayload& p, const std::string& text, bool combined) {
    if (!combined) {
        p.Text(text);
        return;
    }
    // The length leaves out the closing NUL: "item" is stored as 4, its four bytes and 0, six
    // bytes in all. One byte can count up to 255.
    p.U8(uint8_t(text.size()));
    for (char c : text) {
        p.U8(uint8_t(c));
    }
    p.U8(0);
}

// A presence word comes first, so an absent tree still takes up one word, 0.
void OptionalTree(MeshChunkPayload& p, const std::optional<PortalFileTree>& tree, bool combined) {
    p.U32(tree ? 1 : 0);
    if (tree) {
        AppendItemTree(p, *tree, combined);
    }
}

}  // namespace

void AppendItemTree(MeshChunkPayload& out, const PortalFileTree& tree, bool combined) {
    if (!combined) {
        out.Text(tree.name);
    }
    // A declared count replaces only the number written; the loop below still writes the nodes
    // that are there.
    out.U32(tree.declaredNodeCount.value_or(uint32_t(tree.nodes.size())));
    for (const PortalFileTreeNode& node : tree.nodes) {
        out.U8(node.flags);
        WriteMeshBox(out, node.box);
        // Items set on a node without the leaf bit are not written. The child bits go out as given
        // and are not checked against the nodes that follow.
        if ((node.flags & 0x1) != 0) {
            out.U16(uint16_t(node.items.size()));
            for (uint16_t i : node.items) {
                out.U16(i);
            }
        }
    }
}

MeshChunkPayload BuildPortalSystem(const PortalFile& file, bool combined) {
    MeshChunkPayload p;
    if (combined) {
        p.U32(1);
    } else {
        p.Text(file.name);
    }
    WriteMeshBox(p, file.bounds);
    // The number of lods is fixed by the array type, so no count precedes them.
    for (const PortalFileLod& lod : file.lods) {
        Str(p, lod.mesh, combined);
        p.Floats({lod.values[0], lod.values[1]});
    }
    Portals(p, file.outsidePortals);
    p.U32(uint32_t(file.regions.size()));
    for (const PortalFileRegion& r : file.regions) {
        Str(p, r.name, combined);
        p.I32(r.id);
        WriteMeshBox(p, r.bounds);
        Portals(p, r.portals);
        p.U32(uint32_t(r.hulls.size()));
        for (const PortalFileHull& h : r.hulls) {
            p.I32(h.id);
            WriteMeshBox(p, h.bounds);
            p.U32(uint32_t(h.planes.size()));
            for (const PortalFilePlane& plane : h.planes) {
                Plane(p, plane);
            }
            p.U32(uint32_t(h.links.size()));
            for (const auto& l : h.links) {
                p.I32(l[0]).I32(l[1]).I32(l[2]);
            }
        }
        p.U32(uint32_t(r.extra.size()));
        for (int32_t v : r.extra) {
            p.I32(v);
        }
        Occluders(p, r.occluders);
    }
    p.U32(uint32_t(file.names.size()));
    for (const std::string& n : file.names) {
        Str(p, n, combined);
    }
    p.U32(uint32_t(file.items.size()));
    for (const PortalFileItem& item : file.items) {
        p.I32(item.spare).I32(item.stateIndex).I32(item.number).I32(item.flags);
        p.I32(item.group).I32(item.kind);
        Str(p, item.name, combined);
        Str(p, item.meshSystem, combined);
        p.U32(uint32_t(item.materials.size()));
        for (int32_t m : item.materials) {
            p.I32(m);
        }
        for (float v : item.matrix) {
            p.F32(v);
        }
    }
    // Without items the whole tree section is left out, presence words included; the item count of
    // 0 above stands for it.
    if (!file.items.empty()) {
        OptionalTree(p, file.allItemsTree, combined);
        if (file.regionTrees) {
            // No count is written before these pairs, and their ids are not compared with the
            // regions.
            for (const auto& [id, tree] : *file.regionTrees) {
                p.I32(id);
                OptionalTree(p, tree, combined);
            }
        } else {
            // Regions may share an id, and each distinct id gets one entry. Ids 3, 1, 3 give the
            // words 1, 0, 3, 0: each id followed by an absent tree.
            std::vector<int32_t> ids;
            for (const PortalFileRegion& r : file.regions) {
                if (std::find(ids.begin(), ids.end(), r.id) == ids.end()) {
                    ids.push_back(r.id);
                }
            }
            std::sort(ids.begin(), ids.end());
            for (int32_t id : ids) {
                p.I32(id).U32(0);
            }
        }
    }
    p.U32(uint32_t(file.outsideList.size()));
    for (int32_t v : file.outsideList) {
        p.I32(v);
    }
    // As with the items, an empty list drops even the tree's presence word.
    if (!file.outsideList.empty()) {
        OptionalTree(p, file.outsideTree, combined);
    }
    Occluders(p, file.occluders);
    return p;
}

PortalFilePortal SquarePortal(int32_t regionA, int32_t regionB, float at, float half) {
    PortalFilePortal p;
    p.regionA = regionA;
    p.regionB = regionB;
    p.corners = {{{-half, -half, at}, {-half, half, at}, {half, half, at}, {half, -half, at}}};
    p.plane.normal = {0, 0, 1};
    // This puts the plane through the opening: with at = 2, d is -2, and a point at z = 2 gives 2
    // - 2 = 0.
    p.plane.d = -at;
    return p;
}

PortalFileHull BoxHull(int32_t id, const std::array<float, 6>& box) {
    PortalFileHull h;
    h.id = id;
    h.bounds = box;
    // n.p + d <= 0 inside: x <= max x is (1, 0, 0) with d = -max x, and so on.
    for (int axis = 0; axis < 3; ++axis) {
        PortalFilePlane high, low;
        // A new plane's normal starts as (0, 0, 1), so it is cleared first; otherwise the x and y
        // planes would keep a z part.
        high.normal = {0, 0, 0};
        low.normal = {0, 0, 0};
        high.normal[size_t(axis)] = 1;
        high.d = -box[size_t(axis + 3)];
        // The low side is the same test mirrored: x >= min x becomes -x + min x <= 0. For a box
        // from 2 to 5, x = 3 gives 3 - 5 = -2 and -3 + 2 = -1, both inside.
        low.normal[size_t(axis)] = -1;
        low.d = box[size_t(axis)];
        h.planes.push_back(high);
        h.planes.push_back(low);
    }
    return h;
}
