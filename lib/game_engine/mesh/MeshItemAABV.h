#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/BoundingVolume.h"
#include "core/math/Matrix.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

class ChunkedData;

namespace engine3d {

class E3D_MeshCallback;
class MeshItem;
class PortalSystemState;
class UberMesh;
struct RayTraceRequest;

// A node of an item tree.
struct MeshItemNode {
    static constexpr uint8_t kLeaf = 0x1, kHasFirst = 0x10, kHasSecond = 0x20;
    uint8_t flags = 0;
    BoundingBox box;
    std::vector<MeshItem*> items;  // leaves
    MeshItemNode* first = nullptr;
    MeshItemNode* second = nullptr;
};

// The mesh items of one portal-system cell under a binary tree of boxes,
// so queries and drawing visit only the items whose region is touched;
// items placed at run time sit beside the tree in a loose list.
class MeshItemAABV {
public:
    explicit MeshItemAABV(StringRef name = StringRef());
    ~MeshItemAABV();
    MeshItemAABV(const MeshItemAABV&) = delete;
    MeshItemAABV& operator=(const MeshItemAABV&) = delete;

    // Reads a tree of a portal-system chunk over the cell's items, mirroring
    // each value to the echo. Node counts the chunk cannot hold are refused;
    // a tree cut short keeps the nodes read so far. False when the tree was
    // cut short or refused.
    bool Load(StringRef name, ChunkedData& file, int32_t itemCount, MeshItem* items,
              UberMesh* echo);
    // The same tree from a combined file's entry (node count first, no name).
    bool LoadUber(StringRef name, int32_t itemCount, MeshItem* items, UberMesh& reader);
    static std::unique_ptr<MeshItemAABV> CreateEmpty(StringRef name);

    void AddLooseItem(MeshItem* item) { loose_.push_back(item); }
    void ClearLooseItems() { loose_.clear(); }

    // Each walk starts a new visit, so an item listed in several leaves is
    // handled once.
    void SegmentQuery(RayTraceRequest& request, const Vector3d& start, const Vector3d& end,
                      PortalSystemState* states, const Matrix* instance = nullptr);
    void BoxQuery(const BoundingBox& box, E3D_MeshCallback& callback, PortalSystemState* states,
                  uint32_t queryFlags, const Matrix* instance = nullptr);
    // Culls nodes against the view (boxes taken to world by the instance
    // matrix); a node wholly inside draws its subtree without further tests.
    void Draw(const Matrix& instanceMatrix, PortalSystemState* states, int32_t locationId = 0);

    StringRef GetName() const { return name_; }
    int32_t GetNodeCount() const { return nodeCount_; }
    const MeshItemNode* GetRoot() const { return root_.get(); }
    const std::vector<MeshItem*>& GetReferencedItems() const { return referenced_; }
    const std::vector<MeshItem*>& GetLooseItems() const { return loose_; }

    // The names the portal system's code uses.
    void AddItem(MeshItem* item) { AddLooseItem(item); }
    void ClearExtra() { ClearLooseItems(); }
    bool LoadFromUberMesh(StringRef name, int32_t itemCount, MeshItem* items, UberMesh& reader) {
        return LoadUber(name, itemCount, items, reader);
    }

private:
    class Reader;
    void Reset();
    bool ReadTree(Reader& reader, int32_t itemCount, MeshItem* items);

    StringRef name_;
    int32_t nodeCount_ = 0;
    int32_t usedNodes_ = 0;
    std::unique_ptr<MeshItemNode> root_;
    std::vector<MeshItemNode> nodes_;
    std::vector<MeshItem*> referenced_;
    std::vector<MeshItem*> loose_;
};

// The name the portal system's code uses.
using MeshSystemAABV = MeshItemAABV;

}  // namespace engine3d
