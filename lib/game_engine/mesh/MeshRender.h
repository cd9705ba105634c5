#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/math/Matrix.h"
#include "game_engine/QuickSortPointers.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/render/RenderState.h"

namespace engine3d {

class DynamicMeshQueue;
class LightRecord;
class Material;
class MeshSection;
class PrefetchQueue;
class RenderBucket;
class RenderCore;
class RenderOptions;
class TriangleBatch;
struct CustomMaterial;
struct RenderBucketEntry;
struct SkinPose;

// A per-draw override of the ring: the record a queued section is drawn
// with and the colour record it points at.
struct MeshOverrideRecord {
    CustomMaterial custom;
    CustomColor colour;
};

// One queued section.  `next` chains a material's bucket; `sortKey` orders
// the late list (64 bits, so distant sections still sort by distance).
struct MeshRenderEntry {
    MeshRenderEntry* next = nullptr;
    MeshSection* section = nullptr;
    const Matrix* world = nullptr;
    Material* material = nullptr;
    CustomMaterial* override = nullptr;
    LightRecord* const* light = nullptr;
    int64_t sortKey = 0;
    // The pose of a posed mesh's section, else null.
    const SkinPose* pose = nullptr;
};

// The frame's mesh queues: sections grouped by material in buckets, a second
// list drawn under a blending override, a late list sorted far to near, and
// the registry of triangle batches; beside them the rings of per-frame
// transforms and override states that queued entries point into.
class MeshRender final : public MeshRenderList, public QuickSortPointers {
public:
    static constexpr int32_t kBucketEntries = 512;
    static constexpr int32_t kLateEntries = 2048;
    static constexpr int32_t kSecondEntries = 256;
    static constexpr int32_t kTriangleBatches = 512;
    static constexpr int32_t kTransforms = 4096;
    static constexpr int32_t kOverrides = 100;
    static constexpr int32_t kLandingZoneSurface = 37;
    static constexpr uint32_t kLandingZoneFlag = 0x1;

    explicit MeshRender(RenderCore* core = nullptr);
    ~MeshRender() override;
    MeshRender(const MeshRender&) = delete;
    MeshRender& operator=(const MeshRender&) = delete;

    void SetRenderCore(RenderCore* core) { core_ = core; }
    void SetDynamicMeshQueue(DynamicMeshQueue* queue) { dynamicMeshes_ = queue; }
    // Drawn after the late list (the late triangle batches).
    void SetLateTriangleBatches(TriangleBatch* late) { lateBatches_ = late; }

    void QueueSection(MeshSection* section, const Matrix* world, Material* material,
                      CustomMaterial* override, const SkinPose* pose = nullptr);
    void RegisterTriangleBatch(TriangleBatch* batch);
    void FlushTriangleBatches();
    void FlushMeshQueues() override;
    // Forgets the queued buckets without drawing them (before the materials go).
    void DropQueuedMaterials();
    void FlushLateMeshQueue() override;
    // A transform / override record that stays put until the queues are
    // drawn; the queues are drawn first when every slot is still in use.
    // An override comes cleared, its colour record attached and at defaults.
    Matrix* TakeTransform();
    CustomMaterial* TakeOverride();

    // MeshRenderList.
    float GetFrameRate() const override { return frameRate_; }
    void SetFrameRate(float fps) { frameRate_ = fps; }
    // Also re-arms the frame's budget of fully skinned vertices.
    void BeginFrame() override;
    void ClearFrameCount() override { flushCount_ = 0; }
    int GetRenderMode() const override { return renderMode_; }
    void SetRenderMode(int mode) override { renderMode_ = mode; }
    bool GetTerrainPass() const override { return terrainPass_; }
    void SetTerrainPass(bool on) { terrainPass_ = on; }
    void SetSkipFlags(uint32_t bits, bool on) override;

    // Switches of the translucent pass: the first lets sections into the second list.
    void SetSecondListEnabled(bool on) { secondEnabled_ = on; }
    void SetTranslucentPass(bool on) { translucentPass_ = on; }
    bool IsSecondListEnabled() const { return secondEnabled_; }
    void SetLandingZone(bool on);
    // Where the light setup in effect is held; copied into each new entry.
    void SetCurrentLightReference(LightRecord* const* light) { light_ = light; }

    int32_t GetFrameId() const { return frameId_; }
    int32_t GetBatchFrameId() const { return batchFrameId_; }
    int32_t GetFlushCount() const { return flushCount_; }
    int32_t GetSectionCount() const { return sectionCount_; }
    int32_t GetBucketCount() const { return bucketCount_; }
    int32_t GetMaterialCount() const { return materialCount_; }
    int32_t GetLateCount() const { return lateCount_; }
    int32_t GetSecondCount() const { return secondCount_; }
    int32_t GetTriangleBatchCount() const { return batchCount_; }
    uint32_t GetSkipFlags() const { return skipFlags_; }
    // Late entry i in queueing order.
    const MeshRenderEntry& GetLateEntry(int32_t i) const { return (*late_)[size_t(i)]; }

    int32_t Compare(void* const* a, void* const* b) override;

    // Material render buckets (sections drawn through their material's
    // bucket).  Bucket drawing can be switched off (flag 0x8).
    static constexpr int32_t kTouchedBuckets = 512;
    static constexpr uint32_t kBucketsOffFlag = 0x8;
    void SetBucketDrawing(bool on);
    bool IsBucketDrawingOn() const { return (flags_ & kBucketsOffFlag) == 0; }
    // Records a bucket the first time it is used in a touched-list frame;
    // the 512th recorded bucket flushes them all.
    void TouchBucket(RenderBucket& bucket);
    // Draws every recorded bucket's batch, empties the list and starts a new
    // touched-list frame.
    void FlushTouchedBuckets();
    // Draws the bucket's batch now.
    void FlushBucket(RenderBucket& bucket);
    // Appends to the bucket's batch, drawing it first when it is full.
    int32_t AddToBucketBatch(RenderBucket& bucket, const RenderBucketEntry& entry);
    // The bucket's sorted entries are drawn with the late list.
    void AddToLateList(RenderBucket& bucket);
    int32_t GetTouchedCount() const { return touchedCount_; }
    int32_t GetTouchedFrame() const { return touchedFrame_; }
    int32_t GetLateBucketCount() const { return lateBucketCount_; }

    // What mesh drawing reads beside the queues: the prefetch queue and the
    // engine's option flags (none until set).
    void SetPrefetchQueue(PrefetchQueue* queue) { prefetch_ = queue; }
    PrefetchQueue* GetPrefetchQueue() const { return prefetch_; }
    void SetOptions(const RenderOptions* options) { options_ = options; }
    uint32_t GetOptionFlags() const;
    RenderCore* GetRenderCore() const { return core_; }

private:
    MeshRenderEntry& Fill(MeshRenderEntry& entry, MeshSection* section, const Matrix* world,
                          Material* material, CustomMaterial* override);
    void Draw(const MeshRenderEntry& entry);
    void PushOverride();
    // After a flush: when nothing is queued, every ring slot is free again.
    void ReleaseRingsWhenEmpty();

    RenderCore* core_;
    DynamicMeshQueue* dynamicMeshes_ = nullptr;
    TriangleBatch* lateBatches_ = nullptr;
    float frameRate_ = 60.0f;
    int renderMode_ = 0;
    bool terrainPass_ = false;
    bool secondEnabled_ = false;
    bool translucentPass_ = false;
    uint32_t flags_ = 0;
    uint32_t skipFlags_ = 0;
    LightRecord* const* light_ = nullptr;

    int32_t frameId_ = 0;
    int32_t batchFrameId_ = 0;
    int32_t flushCount_ = 0;
    int32_t sectionCount_ = 0;

    int32_t bucketCount_ = 0;
    int32_t materialCount_ = 0;
    int32_t secondCount_ = 0;
    int32_t lateCount_ = 0;
    int32_t batchCount_ = 0;
    std::unique_ptr<std::array<MeshRenderEntry, kBucketEntries>> buckets_;
    std::unique_ptr<std::array<Material*, kBucketEntries>> materials_;
    std::unique_ptr<std::array<MeshRenderEntry, kSecondEntries>> second_;
    std::unique_ptr<std::array<MeshRenderEntry, kLateEntries>> late_;
    std::unique_ptr<std::array<void*, kLateEntries>> lateOrder_;
    std::unique_ptr<std::array<TriangleBatch*, kTriangleBatches>> batches_;

    std::unique_ptr<std::array<Matrix, kTransforms>> transforms_;
    std::unique_ptr<std::array<MeshOverrideRecord, kOverrides>> overrides_;
    int32_t transformIndex_ = 0, transformsInUse_ = 0;
    int32_t overrideIndex_ = 0, overridesInUse_ = 0;

    PrefetchQueue* prefetch_ = nullptr;
    const RenderOptions* options_ = nullptr;
    int32_t touchedFrame_ = 0;
    int32_t touchedCount_ = 0;
    int32_t lateBucketCount_ = 0;
    std::unique_ptr<std::array<RenderBucket*, kTouchedBuckets>> touched_;
    std::unique_ptr<std::array<RenderBucket*, kTouchedBuckets>> lateBuckets_;
};

}  // namespace engine3d
