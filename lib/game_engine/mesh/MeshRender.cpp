/*
 * Collects sections to draw, sorts them into queues by render class and hands them to the render
 * core when a queue fills or a flush is called. QueueSection puts opaque sections in per-material
 * chains, blended ones in a second list and alpha-sorted ones in a late list. FlushMeshQueues
 * draws touched buckets, material chains, triangle batches and then the second list;
 * FlushLateMeshQueue sorts and draws the late list. Entries hold plain pointers, so matrices and
 * overrides must stay put until the flush, which is what the TakeTransform and TakeOverride rings
 * provide. Their slots come free only once all three section queues are empty.
 */
#include "game_engine/mesh/MeshRender.h"

#include <cmath>
#include <optional>

#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/Material.h"
#include "game_engine/mesh/DynamicMeshBatch.h"
#include "game_engine/mesh/MeshSection.h"
#include "game_engine/render/RenderBucket.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/TriangleBatch.h"

namespace engine3d {

namespace {

// Squared distances at or beyond this are keyed alike; int64 holds the key
// with room to spare.
constexpr float kLargestKeyedDistance = 1.0e15f;

// Drops the fraction and leaves the low 8 bits clear, so a material sortKey of 0 to 255 added to
// it only orders sections at the same whole squared distance. For example 12.9 becomes 12, then
// 3072.
int64_t DistanceKey(float distanceSquared) {
    // Written as a negated test so that NaN also gives 0; converting NaN to an integer is
    // undefined.
    if (!(distanceSquared > 0.0f)) {
        return 0;
    }
    const float held =
        distanceSquared < kLargestKeyedDistance ? distanceSquared : kLargestKeyedDistance;
    // The float unit truncates toward zero.
    return int64_t(held) << 8;
}

}  // namespace

void TriangleBatchEntry::Set(const Matrix* w, MeshSection* s, int32_t v, CustomMaterial* o,
                             const void* e) {
    value = v;
    world = w;
    section = s;
    vertexCount = s != nullptr ? s->vertexCount : 0;
    override = o;
    extra = e;
}

void LateTriangleBatchEntry::Set(const Matrix* w, MeshSection* s, int32_t v, CustomMaterial* o,
                                 const void* e) {
    world = w;
    section = s;
    // Only the low 8 bits are kept: 300 is stored as 44.
    value = uint8_t(v);
    override = o;
    extra = e;
}

MeshRender::MeshRender(RenderCore* core)
    : core_(core),
      buckets_(std::make_unique<std::array<MeshRenderEntry, kBucketEntries>>()),
      materials_(std::make_unique<std::array<Material*, kBucketEntries>>()),
      second_(std::make_unique<std::array<MeshRenderEntry, kSecondEntries>>()),
      late_(std::make_unique<std::array<MeshRenderEntry, kLateEntries>>()),
      lateOrder_(std::make_unique<std::array<void*, kLateEntries>>()),
      batches_(std::make_unique<std::array<TriangleBatch*, kTriangleBatches>>()),
      transforms_(std::make_unique<std::array<Matrix, kTransforms>>()),
      overrides_(std::make_unique<std::array<MeshOverrideRecord, kOverrides>>()),
      touched_(std::make_unique<std::array<RenderBucket*, kTouchedBuckets>>()),
      lateBuckets_(std::make_unique<std::array<RenderBucket*, kTouchedBuckets>>()) {}

// Writes to the materials and buckets still listed, so these must outlive this object unless they
// were flushed or dropped before.
MeshRender::~MeshRender() {
    DropQueuedMaterials();
}

void MeshRender::DropQueuedMaterials() {
    // No material may keep a bucket pointing into the queue.
    for (int32_t m = 0; m < materialCount_; ++m) {
        (*materials_)[size_t(m)]->bucketHead = nullptr;
        (*materials_)[size_t(m)]->bucketFrame = -1;
    }
    // The touched frame number does not advance here, so without this reset TouchBucket would take
    // a dropped bucket for one already recorded. Frame numbers start at 0 and count up, so -1
    // matches none.
    for (int32_t i = 0; i < touchedCount_; ++i) {
        (*touched_)[size_t(i)]->touchedFrame = -1;
    }
    for (int32_t i = 0; i < lateBucketCount_; ++i) {
        (*lateBuckets_)[size_t(i)]->onLateList = false;
    }
    materialCount_ = 0;
    bucketCount_ = 0;
    touchedCount_ = 0;
    lateBucketCount_ = 0;
}

void MeshRender::BeginFrame() {
    sectionCount_ = 0;
    ResetSkinningBudget();
}

// The flags are read when a queue is flushed, not when a section is queued, so a change also
// affects sections already waiting.
void MeshRender::SetSkipFlags(uint32_t bits, bool on) {
    skipFlags_ = on ? (skipFlags_ | bits) : (skipFlags_ & ~bits);
}

void MeshRender::SetLandingZone(bool on) {
    flags_ = on ? (flags_ | kLandingZoneFlag) : (flags_ & ~kLandingZoneFlag);
}

// Slots are reused, so each field is overwritten, stale chain links included. The caller sets pose
// and sortKey afterwards.
MeshRenderEntry& MeshRender::Fill(MeshRenderEntry& entry, MeshSection* section, const Matrix* world,
                                  Material* material, CustomMaterial* override) {
    entry.next = nullptr;
    entry.section = section;
    entry.world = world;
    entry.material = material;
    entry.override = override;
    // Stores where the light is held, not the light itself; Draw reads through it, so a light
    // changed before the flush is the one used.
    entry.light = light_;
    entry.sortKey = 0;
    entry.pose = nullptr;
    ++sectionCount_;
    return entry;
}

void MeshRender::QueueSection(MeshSection* section, const Matrix* world, Material* material,
                              CustomMaterial* override, const SkinPose* pose) {
    if (material == nullptr || section == nullptr) {
        return;
    }
    if (material->surfaceType == kLandingZoneSurface && (flags_ & kLandingZoneFlag) == 0) {
        return;
    }
    // The variant decides the render class and sort key, but the entry is chained under, and drawn
    // with, the material passed in.
    Material* variant = material->variant != nullptr ? material->variant : material;
    const int32_t renderClass = variant->GetRenderClass(override);
    switch (renderClass) {
        case int32_t(MaterialPipeline::Opaque):
        case int32_t(MaterialPipeline::Dynamesh): {
            MeshRenderEntry& entry =
                Fill((*buckets_)[size_t(bucketCount_)], section, world, material, override);
            entry.pose = pose;
            // The new entry goes in front, so sections queued A, B, C under one material draw as
            // C, B, A. A material is listed only with its first entry, so materials_ cannot hold
            // more than buckets_ does.
            if (material->bucketFrame == frameId_ && material->bucketHead != nullptr) {
                entry.next = material->bucketHead;
            } else {
                material->bucketFrame = frameId_;
                (*materials_)[size_t(materialCount_++)] = material;
            }
            material->bucketHead = &entry;
            // Flushing as the last slot is filled keeps bucketCount_ a valid index for the next
            // section. The late and second lists follow the same rule.
            if (++bucketCount_ == kBucketEntries) {
                FlushMeshQueues();
            }
            break;
        }
        case int32_t(MaterialPipeline::AlphaSort): {
            MeshRenderEntry& entry =
                Fill((*late_)[size_t(lateCount_)], section, world, material, override);
            entry.pose = pose;
            int64_t key = variant->sortKey;
            // With an explicit sort the material's key stands alone. Otherwise distance is added:
            // an origin 3 and 4 units off on two axes gives 25, hence 6400, and a sortKey of 2
            // makes 6402.
            if ((variant->flags & matflag::kExplicitSort) == 0) {
                // Stays 0 without a matrix or a core, which keys the section as if it were at the
                // eye.
                float distanceSquared = 0.0f;
                if (world != nullptr && core_ != nullptr) {
                    const Vector3d& eye = core_->GetEye();
                    const float dx = world->m[3][0] - eye.x;
                    const float dy = world->m[3][1] - eye.y;
                    const float dz = world->m[3][2] - eye.z;
                    distanceSquared = dx * dx + dy * dy + dz * dz;
                }
                key += DistanceKey(distanceSquared);
            }
            entry.sortKey = key;
            (*lateOrder_)[size_t(lateCount_)] = &entry;
            // Far-to-near order holds only within one flush; sections queued after this one draw
            // over those already drawn.
            if (++lateCount_ == kLateEntries) {
                FlushLateMeshQueue();
            }
            break;
        }
        case int32_t(MaterialPipeline::AlphaBlend):
            // Returns before Fill, so a refused section is not counted either.
            if (!secondEnabled_) {
                return;
            }
            Fill((*second_)[size_t(secondCount_)], section, world, material, override).pose = pose;
            // Flushes the opaque chains too, so those queued so far are drawn before the blended
            // sections.
            if (++secondCount_ == kSecondEntries) {
                FlushMeshQueues();
            }
            break;
        default:
            break;
    }
}

void MeshRender::RegisterTriangleBatch(TriangleBatch* batch) {
    if (batch == nullptr) {
        return;
    }
    (*batches_)[size_t(batchCount_++)] = batch;
    if (batchCount_ == kTriangleBatches) {
        FlushTriangleBatches();
    }
}

void MeshRender::FlushTriangleBatches() {
    // A batch drawn may register again; only those listed now are drawn.
    const int32_t count = batchCount_;
    batchCount_ = 0;
    for (int32_t i = 0; i < count; ++i) {
        (*batches_)[size_t(i)]->Draw();
    }
    // FlushMeshQueues advances this number itself when no batch is listed, so it moves on with
    // each mesh flush either way.
    ++batchFrameId_;
}

void MeshRender::Draw(const MeshRenderEntry& entry) {
    if (core_ == nullptr || entry.section == nullptr) {
        return;
    }
    core_->DrawMeshSection(entry.world, entry.light != nullptr ? *entry.light : nullptr,
                           entry.material, entry.override, entry.section->PrepareDraw());
}

// Each call needs a matching PopRenderState under the same core_ test, or the state stack goes out
// of balance.
void MeshRender::PushOverride() {
    if (core_ != nullptr) {
        core_->PushRenderState(0x4, 0x2, 0xFFFFFFFFu, 1024.0f, 0, 0.1f, 0.9f, 0xFFFFFFFFu, 0, 5, 6);
    }
}

void MeshRender::FlushMeshQueues() {
    if (touchedCount_ > 0) {
        FlushTouchedBuckets();
    }
    if (materialCount_ > 0) {
        ++flushCount_;
        const bool skip = (skipFlags_ & kSkipRigid) != 0;
        {
            // Optional because the counter needs the core's monitor; the enclosing block ends it
            // before the triangle batches are drawn.
            std::optional<CounterScope> timer;
            if (core_ != nullptr) {
                timer.emplace(core_->GetMonitor(), perfcounter::kRigid);
            }
            for (int32_t m = 0; m < materialCount_; ++m) {
                Material* material = (*materials_)[size_t(m)];
                for (MeshRenderEntry* e = material->bucketHead; e != nullptr && !skip;
                     e = e->next) {
                    Draw(*e);
                }
                // Cleared even when drawing is skipped, since the slots it points into are about
                // to be reused.
                material->bucketHead = nullptr;
            }
        }
        bucketCount_ = 0;
        materialCount_ = 0;
    }
    if (batchCount_ > 0) {
        FlushTriangleBatches();
    } else {
        ++batchFrameId_;
    }
    if (secondCount_ > 0) {
        PushOverride();
        for (int32_t i = 0; i < secondCount_; ++i) {
            Draw((*second_)[size_t(i)]);
        }
        if (core_ != nullptr) {
            core_->PopRenderState();
        }
        secondCount_ = 0;
    }
    // Counts flushes, not displayed frames: several may fall in one frame. Moving it on makes each
    // material's bucketFrame stale, so its next section starts a new chain.
    ++frameId_;
    terrainPass_ = false;
    ReleaseRingsWhenEmpty();
}

void MeshRender::FlushLateMeshQueue() {
    if (lateCount_ > 0 || lateBucketCount_ > 0) {
        if (core_ != nullptr) {
            core_->SetRenderContextFlags(rcflag::kLateList);
        }
        PushOverride();
        // Sorts the pointers only; the entries stay in queueing order, which GetLateEntry relies
        // on.
        Sort(lateOrder_->data(), lateCount_);
        {
            std::optional<CounterScope> timer;
            if (core_ != nullptr) {
                timer.emplace(core_->GetMonitor(), perfcounter::kAlpha);
            }
            const bool draw = (skipFlags_ & kSkipAlpha) == 0;
            for (int32_t i = 0; i < lateCount_ && draw; ++i) {
                Draw(*static_cast<MeshRenderEntry*>((*lateOrder_)[size_t(i)]));
            }
            // Buckets' sorted entries come after; skipped ones are dropped.
            for (int32_t i = 0; i < lateBucketCount_; ++i) {
                RenderBucket* bucket = (*lateBuckets_)[size_t(i)];
                bucket->onLateList = false;
                bucket->FlushSorted(draw ? core_ : nullptr);
            }
        }
        if (core_ != nullptr) {
            core_->PopRenderState();
            core_->ClearRenderContextFlags(rcflag::kLateList);
        }
        lateCount_ = 0;
        lateBucketCount_ = 0;
    }
    // Runs after the override state is popped, and even when the late list was empty.
    if (lateBatches_ != nullptr) {
        lateBatches_->Draw();
    }
    if (dynamicMeshes_ != nullptr && core_ != nullptr) {
        dynamicMeshes_->FlushAll(*core_, (skipFlags_ & kSkipDeformation) == 0);
    }
    ReleaseRingsWhenEmpty();
}

void MeshRender::SetBucketDrawing(bool on) {
    // The bit means off, so the initial zero flags leave bucket drawing on.
    flags_ = on ? (flags_ & ~kBucketsOffFlag) : (flags_ | kBucketsOffFlag);
}

void MeshRender::TouchBucket(RenderBucket& bucket) {
    if (bucket.touchedFrame == touchedFrame_) {
        return;
    }
    bucket.touchedFrame = touchedFrame_;
    (*touched_)[size_t(touchedCount_++)] = &bucket;
    if (touchedCount_ == kTouchedBuckets) {
        FlushTouchedBuckets();
    }
}

void MeshRender::FlushTouchedBuckets() {
    const int32_t count = touchedCount_;
    touchedCount_ = 0;
    for (int32_t i = 0; i < count; ++i) {
        (*touched_)[size_t(i)]->Flush(core_);
    }
    // Outdates the mark on all recorded buckets at once, so each can be recorded again without
    // being visited.
    ++touchedFrame_;
}

void MeshRender::FlushBucket(RenderBucket& bucket) {
    bucket.Flush(core_);
}

int32_t MeshRender::AddToBucketBatch(RenderBucket& bucket, const RenderBucketEntry& entry) {
    // Flushing first guarantees room for the entry. The bucket is not recorded here; TouchBucket
    // is what gets its batch drawn at the next mesh flush.
    if (bucket.GetBatchCount() >= RenderBucket::kBatchEntries) {
        bucket.Flush(core_);
    }
    return bucket.AddBatch(entry);
}

void MeshRender::AddToLateList(RenderBucket& bucket) {
    // When the list is full the bucket is left off with its flag unset, so a call after the next
    // late flush can still add it.
    if (bucket.onLateList || lateBucketCount_ >= kTouchedBuckets) {
        return;
    }
    bucket.onLateList = true;
    (*lateBuckets_)[size_t(lateBucketCount_++)] = &bucket;
}

uint32_t MeshRender::GetOptionFlags() const {
    return options_ != nullptr ? options_->GetOptionFlags() : 0;
}

// Gets pointers to slots of lateOrder_, hence the double step. Keys are compared, not subtracted,
// because a 64-bit difference may not fit the result. Keys 6400 and 2304 give -1, so the farther
// section comes first.
int32_t MeshRender::Compare(void* const* a, void* const* b) {
    const int64_t ka = static_cast<const MeshRenderEntry*>(*a)->sortKey;
    const int64_t kb = static_cast<const MeshRenderEntry*>(*b)->sortKey;
    // The larger key draws first.
    return ka > kb ? -1 : ka < kb ? 1 : 0;
}

// Slots are not given back one by one. After a mesh flush with late entries still waiting nothing
// is released, as those entries may point into the rings.
void MeshRender::ReleaseRingsWhenEmpty() {
    if (bucketCount_ == 0 && secondCount_ == 0 && lateCount_ == 0) {
        transformsInUse_ = 0;
        overridesInUse_ = 0;
    }
}

Matrix* MeshRender::TakeTransform() {
    // Both flushes are needed, because the ring is released only when the late list is empty as
    // well. The 4097th transform taken without a release draws everything, then counts as the
    // first in use.
    if (transformsInUse_ == kTransforms) {
        FlushMeshQueues();
        FlushLateMeshQueue();
    }
    ++transformsInUse_;
    // The matrix still holds whatever its last user wrote, so the caller must fill it. The ring
    // keeps ownership.
    Matrix* slot = &(*transforms_)[size_t(transformIndex_)];
    transformIndex_ = (transformIndex_ + 1) % kTransforms;
    return slot;
}

CustomMaterial* MeshRender::TakeOverride() {
    // With only 100 slots, this ring forces a flush far sooner than the transform ring does.
    if (overridesInUse_ == kOverrides) {
        FlushMeshQueues();
        FlushLateMeshQueue();
    }
    ++overridesInUse_;
    MeshOverrideRecord& slot = (*overrides_)[size_t(overrideIndex_)];
    overrideIndex_ = (overrideIndex_ + 1) % kOverrides;
    // The colour record is the ring's own: detached before the clear, which
    // would give a record back to its pool.
    slot.custom.color = nullptr;
    slot.custom.Clear();
    slot.colour = CustomColor();
    slot.custom.color = &slot.colour;
    return &slot.custom;
}

}  // namespace engine3d
