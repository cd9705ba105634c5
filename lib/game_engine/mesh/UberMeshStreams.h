#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"

namespace engine3d {

class PerformanceMonitorLink;

struct TexCoord {
    float u = 0;
    float v = 0;
};

// The streams of a combined mesh: positions, 32-bit items (packed normals,
// colour words, texture-pair indices, bone weights) and the texture-pair
// table, with one read cursor over the positions and one over the items.
class UberMeshStreams {
public:
    static constexpr float kWeightScale = 16384.0f;

    void AddPosition(const Vector3d& position) { positions_.push_back(position); }
    // Each component c as int(c * 512) + 512 in 10 bits (x in bits 20-29, y in
    // 10-19, z in 0-9); a value outside 0..1023 is stored as 1023.
    void AddNormal(const Vector3d& normal);
    // Appends the pair to the texture table and its index as one item.
    void AddTexCoord(float u, float v);
    void WriteInt(uint32_t item) { items_.push_back(item); }
    // int(weight * 16384) << 16 | bone0 << 8 | bone1.
    void AddBoneWeights(uint8_t bone0, uint8_t bone1, float weight);

    // A combined file's form: unique positions, and per vertex a 20-bit index
    // into them, packed most significant bit first into 32-bit words.
    static size_t PackedIndexBytes(uint32_t count) { return size_t(count) / 8 * 20 + 20; }
    static void PackIndex(std::vector<uint32_t>& words, uint32_t at, uint32_t index);
    static uint32_t UnpackIndex(const std::vector<uint32_t>& words, uint32_t at);
    bool IsIndexed() const { return indexed_; }
    uint32_t GetPositionIndexCount() const { return indexCount_; }
    size_t GetPackedIndexSize() const { return packedIndices_.size() * 4; }

    // Reads at the cursors and advances them; callers check the ranges first.
    Vector3d ReadPosition() {
        ++positionReads_;
        if (!indexed_) {
            return positions_[size_t(positionCursor_++)];
        }
        const uint32_t index = UnpackIndex(packedIndices_, uint32_t(positionCursor_++));
        return index < positions_.size() ? positions_[index] : Vector3d();
    }
    uint32_t ReadInt() {
        ++itemReads_;
        return items_[size_t(itemCursor_++)];
    }
    static Vector3d DecodeNormal(uint32_t item);
    static void DecodeBoneWeights(uint32_t item, uint8_t& bone0, uint8_t& bone1, float& weight);
    // Entry `index` of the texture table; an index outside it is fatal
    // ("REF109100").
    TexCoord ReadTexCoord(uint32_t index) const;

    int32_t GetPositionCursor() const { return positionCursor_; }
    int32_t GetItemCursor() const { return itemCursor_; }
    void SetCursors(int32_t position, int32_t item) {
        positionCursor_ = position, itemCursor_ = item;
    }
    size_t GetPositionCount() const { return positions_.size(); }
    size_t GetItemCount() const { return items_.size(); }
    size_t GetTexCoordCount() const { return texCoords_.size(); }
    // Reads so far, for tests of how much a decode touched.
    int GetPositionReads() const { return positionReads_; }
    int GetItemReads() const { return itemReads_; }

    // The monitor that times decoding from these streams ("UberRebuildCPU").
    void SetMonitor(PerformanceMonitorLink* monitor) { monitor_ = monitor; }
    PerformanceMonitorLink* GetMonitor() const { return monitor_; }

    // Whether every texture-coordinate record of count vertices of the
    // format from itemStart selects an entry of the table (call after
    // HoldsRange).
    bool TexCoordsInTable(int32_t itemStart, int32_t count, int format) const;

    // Whether `count` positions from positionStart and count * itemsPerVertex
    // items from itemStart lie inside the streams. While a combined file's
    // entry is open, the ranges are the entry's own extents, so a pool never reads a neighbour's
    // vertices.
    bool HoldsRange(int32_t positionStart, int32_t itemStart, int32_t count,
                    int itemsPerVertex) const;

protected:
    void SetLimits(int64_t positionStart, int64_t positionEnd, int64_t itemStart, int64_t itemEnd) {
        limited_ = true;
        positionLimit_[0] = positionStart, positionLimit_[1] = positionEnd;
        itemLimit_[0] = itemStart, itemLimit_[1] = itemEnd;
    }
    void ClearLimits() { limited_ = false; }

    bool indexed_ = false;
    uint32_t indexCount_ = 0;
    std::vector<uint32_t> packedIndices_;
    bool limited_ = false;
    int64_t positionLimit_[2] = {0, 0};
    int64_t itemLimit_[2] = {0, 0};
    std::vector<Vector3d> positions_;
    std::vector<uint32_t> items_;
    std::vector<TexCoord> texCoords_;
    int32_t positionCursor_ = 0;
    int32_t itemCursor_ = 0;
    int positionReads_ = 0;
    int itemReads_ = 0;
    PerformanceMonitorLink* monitor_ = nullptr;

    friend class UberMesh;
};

}  // namespace engine3d
