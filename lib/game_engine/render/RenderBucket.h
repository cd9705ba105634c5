#pragma once
#include <array>
#include <cstdint>

class Matrix;

namespace engine3d {

class Material;
class MeshSection;
class RenderCore;
struct CustomMaterial;
struct SkinPose;

// One section handed to a material's render bucket: where it is drawn, with
// which override set and, for a posed mesh, with which pose.
struct RenderBucketEntry {
    const Matrix* context = nullptr;
    MeshSection* section = nullptr;
    CustomMaterial* override = nullptr;
    const SkinPose* pose = nullptr;
};

// A material's own queue for sections drawn through it (section flag 0x4):
// a batch that is drawn every 32 entries, and a sorted list that is drawn
// far to near with the renderer's late list.
class RenderBucket {
public:
    static constexpr int32_t kSortedEntries = 256;
    static constexpr int32_t kBatchEntries = 32;

    explicit RenderBucket(Material& material) : material_(material) {}
    RenderBucket(const RenderBucket&) = delete;
    RenderBucket& operator=(const RenderBucket&) = delete;

    // False (and nothing kept) once 256 sorted entries wait for this frame.
    bool AddSorted(const RenderBucketEntry& entry);
    // Appends to the batch; returns the batch's entry count (-1, nothing
    // kept, when it already holds 32).
    int32_t AddBatch(const RenderBucketEntry& entry);
    // Draws the batch in order and empties it.
    void Flush(RenderCore* core);
    // Draws the sorted entries, farthest from the eye first, and empties them.
    void FlushSorted(RenderCore* core);

    int32_t GetSortedCount() const { return sortedCount_; }
    int32_t GetBatchCount() const { return batchCount_; }
    Material& GetMaterial() const { return material_; }

    // The renderer's marks: the touched-list frame it was recorded in (-1
    // never) and whether it waits on the late list.
    int32_t touchedFrame = -1;
    bool onLateList = false;

private:
    void Draw(RenderCore* core, const RenderBucketEntry& entry);

    Material& material_;
    int32_t sortedCount_ = 0;
    int32_t batchCount_ = 0;
    std::array<RenderBucketEntry, kSortedEntries> sorted_{};
    std::array<RenderBucketEntry, kBatchEntries> batch_{};
};

}  // namespace engine3d
