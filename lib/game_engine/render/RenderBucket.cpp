/*
 * Collects mesh sections that share one material and draws them through the render core. Batch
 * entries are drawn in the order added, sorted ones by distance from the eye at flush time.
 * Entries hold bare pointers, so what they point to must live until the flush that empties their
 * list.
 */
#include "game_engine/render/RenderBucket.h"

#include <algorithm>

#include "core/math/Matrix.h"
#include "game_engine/mesh/MeshSection.h"
#include "game_engine/render/RenderCore.h"

namespace engine3d {

namespace {

// Squared distance orders the same as distance and saves the root. A missing context counts as 0,
// which puts that entry last.
float DistanceSquaredFromEye(const RenderCore* core, const Matrix* context) {
    if (core == nullptr || context == nullptr) {
        return 0.0f;
    }
    const Vector3d& eye = core->GetEye();
    const float dx = context->m[3][0] - eye.x;
    const float dy = context->m[3][1] - eye.y;
    const float dz = context->m[3][2] - eye.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

bool RenderBucket::AddSorted(const RenderBucketEntry& entry) {
    if (sortedCount_ >= kSortedEntries) {
        return false;
    }
    sorted_[size_t(sortedCount_++)] = entry;
    return true;
}

int32_t RenderBucket::AddBatch(const RenderBucketEntry& entry) {
    // The renderer flushes at 32, so a full batch is never offered one more.
    if (batchCount_ >= kBatchEntries) {
        return -1;
    }
    batch_[size_t(batchCount_++)] = entry;
    // The count includes the new entry: 1 for the first, 32 for the one that fills the batch.
    return batchCount_;
}

void RenderBucket::Draw(RenderCore* core, const RenderBucketEntry& entry) {
    if (core == nullptr || entry.section == nullptr) {
        return;
    }
    core->DrawMeshSection(entry.context, core->GetInteriorLight(), &material_, entry.override,
                          entry.section->PrepareDraw());
}

void RenderBucket::Flush(RenderCore* core) {
    for (int32_t i = 0; i < batchCount_; ++i) {
        Draw(core, batch_[size_t(i)]);
    }
    batchCount_ = 0;
}

void RenderBucket::FlushSorted(RenderCore* core) {
    auto* first = sorted_.data();
    // The stable sort keeps sections at equal distance in the order they were added, so their
    // drawing order does not flicker between frames.
    std::stable_sort(first, first + sortedCount_,
                     [core](const RenderBucketEntry& a, const RenderBucketEntry& b) {
                         return DistanceSquaredFromEye(core, a.context) >
                                DistanceSquaredFromEye(core, b.context);
                     });
    for (int32_t i = 0; i < sortedCount_; ++i) {
        Draw(core, sorted_[size_t(i)]);
    }
    sortedCount_ = 0;
}

}  // namespace engine3d
