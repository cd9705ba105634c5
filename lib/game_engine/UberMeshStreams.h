#pragma once
#include <cstdint>
#include <vector>

#include "core/Vector3d.h"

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

    // Reads at the cursors and advances them; callers check the ranges first.
    Vector3d ReadPosition() {
        ++positionReads_;
        return positions_[size_t(positionCursor_++)];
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

    // Whether `count` positions from positionStart and count * itemsPerVertex
    // items from itemStart lie inside the streams.
    bool HoldsRange(int32_t positionStart, int32_t itemStart, int32_t count,
                    int itemsPerVertex) const;

private:
    std::vector<Vector3d> positions_;
    std::vector<uint32_t> items_;
    std::vector<TexCoord> texCoords_;
    int32_t positionCursor_ = 0;
    int32_t itemCursor_ = 0;
    int positionReads_ = 0;
    int itemReads_ = 0;
    PerformanceMonitorLink* monitor_ = nullptr;
};

}  // namespace engine3d
