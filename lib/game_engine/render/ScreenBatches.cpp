/*
 * Gathers pre-transformed triangles per material and draws them in batches. A TriList appends to a
 * block borrowed from the ScreenPipeline, then draws and returns it when the block is full or when
 * the pipeline flushes its active lists. Triangles wait in memory until such a flush, so FlushAll
 * has to run before the picture is complete. Lists use the pipeline in their destructor, so it
 * must outlive the materials that own them.
 */
#include "game_engine/render/ScreenBatches.h"

#include <algorithm>

#include "game_engine/materials/Material.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "game_engine/render/ScreenQuadClip.h"

namespace engine3d {

// Leaves the active lists first, so that no later flush reaches a destroyed object. Triangles
// still waiting are dropped undrawn.
TriList::~TriList() {
    pipeline_.Forget(this);
    if (block_ != nullptr) {
        pipeline_.ReturnBlock(block_);
    }
}

void TriList::Attach(ScreenBuffer* block, int32_t frame) {
    block_ = block;
    frameId = frame;
    indexBegin_ = indexEnd_ = block->indices.data();
    vertexBegin_ = vertexEnd_ = block->vertices.data();
    vertexLimit_ = vertexBegin_ + kVertexLimit;
}

bool TriList::AddTriangles(const ScreenVertex* vertices, int32_t vertexCount,
                           const uint16_t* indices, int32_t indexCount) {
    if (vertexCount <= 0 || indexCount < 0 || vertexCount > kVertexLimit ||
        indexCount > ScreenBuffer::kIndices) {
        return false;
    }
    // With 1,000 vertices held, 10 more would pass the limit of 1,008, so the list is drawn first.
    // Flush clears block_, which makes the next test fetch a new block.
    if (block_ != nullptr && (vertexEnd_ + vertexCount > vertexLimit_ ||
                              indexEnd_ + indexCount > indexBegin_ + ScreenBuffer::kIndices)) {
        Flush();
    }
    if (frameId != pipeline_.GetFrameId() || block_ == nullptr) {
        pipeline_.Attach(this);
    }
    // Taken after any flush, because stored indices count from the start of the current block:
    // with 8 vertices held, a given index 2 is stored as 10.
    const auto base = uint16_t(GetVertexCount());
    std::copy(vertices, vertices + vertexCount, vertexEnd_);
    vertexEnd_ += vertexCount;
    for (int32_t i = 0; i < indexCount; ++i) {
        *indexEnd_++ = uint16_t(indices[i] + base);
    }
    return true;
}

bool TriList::AddQuad(const ScreenVertex corners[4]) {
    static constexpr uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    return AddTriangles(corners, 4, kQuad, 6);
}

bool TriList::AddQuad(const ScreenVertex corners[4], bool clip) {
    if (!clip) {
        return AddQuad(corners);
    }
    ScreenVertex polygon[ScreenQuadClip::kMaxVertices];
    const int n =
        ScreenQuadClip::Clip(corners, gRenderClipRect, ScreenQuadClip::kBatchRule, polygon);
    return n >= 3 && AddFan(polygon, n);
}

bool TriList::AddFan(const ScreenVertex* polygon, int32_t n) {
    if (n < 3 || n > ScreenQuadClip::kMaxVertices) {
        return false;
    }
    // n vertices give n - 2 triangles; five give 0 1 2, 0 2 3, 0 3 4.
    uint16_t fan[3 * (ScreenQuadClip::kMaxVertices - 2)];
    int32_t indices = 0;
    for (int32_t i = 2; i < n; ++i) {
        fan[indices++] = 0;
        fan[indices++] = uint16_t(i - 1);
        fan[indices++] = uint16_t(i);
    }
    return AddTriangles(polygon, n, fan, indices);
}

void TriList::Flush() {
    {
        const CounterScope timer(pipeline_.Core().GetMonitor(), perfcounter::kScreen);
        const int32_t n = GetVertexCount();
        // Draw reads the block's memory, so it comes before ReturnBlock, after which the same
        // block may be lent to another list.
        if (n > 0) {
            pipeline_.Draw(material_, indexBegin_, GetIndexCount(), vertexBegin_, n);
        }
    }
    if (block_ != nullptr) {
        pipeline_.ReturnBlock(block_);
    }
    block_ = nullptr;
    vertexLimit_ = vertexBegin_ = vertexEnd_ = nullptr;
    indexBegin_ = indexEnd_ = nullptr;
    frameId = -1;
}

ScreenPipeline::ScreenPipeline(RenderCore& core) : core_(core) {
    blocks_.reserve(kBlocks);
    free_.reserve(kBlocks);
}

TriList& ScreenPipeline::ListOf(Material& material) {
    if (material.screenList == nullptr) {
        material.screenList = std::make_unique<TriList>(*this, &material);
    }
    return *material.screenList;
}

void ScreenPipeline::Attach(TriList* list) {
    // Flushing comes before the block is picked and the frame number is read, since it gives
    // blocks back and starts a new frame.
    if (active_.IsFull() || GetFree() == 0) {
        FlushAll();
    }
    ScreenBuffer* block = nullptr;
    if (int32_t(blocks_.size()) < kBlocks) {
        block = blocks_.emplace_back(std::make_unique<ScreenBuffer>()).get();
    } else {
        block = free_.front();
        free_.erase(free_.begin());
    }
    ++inUse_;
    highestInUse_ = std::max(highestInUse_, inUse_);
    list->Attach(block, active_.GetFrameId());
    active_.Add(list);
}

void ScreenPipeline::ReturnBlock(ScreenBuffer* block) {
    --inUse_;
    free_.push_back(block);
}

void ScreenPipeline::Forget(TriList* list) {
    active_.Forget(list);
}

void ScreenPipeline::Draw(Material* material, const uint16_t* indices, int32_t indexCount,
                          const ScreenVertex* vertices, int32_t vertexCount) {
    core_.DrawIndexedUserScreen(material, nullptr, false, indexCount, indices, vertexCount,
                                vertices);
}

void ScreenPipeline::FlushAll() {
    active_.FlushAll();
}

}  // namespace engine3d
