/*
 * Batches lit quads per material in storage lent from two fixed pools. A list starts a batch in a
 * small buffer, moves to a large one when that fills, and draws itself when the large one is full
 * too. FlushAll draws the active lists and so frees their buffers; quads wait in memory until
 * then. The lists share one index table, since their quads all follow the same pattern.
 */
#include "game_engine/render/SpriteBatches.h"

#include <algorithm>

#include "game_engine/materials/Material.h"
#include "game_engine/render/RenderCore.h"

namespace engine3d {

// Unregisters before giving the buffer back, so no later flush reaches a destroyed list; waiting
// quads are dropped undrawn.
SpriteTriList::~SpriteTriList() {
    pipeline_.Forget(this);
    if (buffer_ != nullptr) {
        pipeline_.ReturnBuffer(buffer_);
    }
}

void SpriteTriList::AttachBuffer(SpriteBuffer* buffer) {
    buffer_ = buffer;
    begin_ = end_ = buffer != nullptr ? buffer->Storage() : nullptr;
    limit_ = buffer != nullptr ? begin_ + buffer->Capacity() : nullptr;
}

void SpriteTriList::AddQuad(const LitVertex& a, const LitVertex& b, const LitVertex& c,
                            const LitVertex& d) {
    // Both capacities, 16 and 2,048, are multiples of 4, so a buffer that is not full has room for
    // a whole quad. The fifth quad is the one that asks for a large buffer.
    if (buffer_ != nullptr && end_ >= limit_) {
        if (buffer_->Capacity() == SpritePipeline::kSmallVertices) {
            SpriteBuffer* large = pipeline_.TakeLarge();
            if (large == nullptr) {
                pipeline_.FlushAll();  // empties this list too
            } else {
                // Counted and copied before the old buffer is returned. AttachBuffer sets end_
                // back to the start, so the count is needed to restore it.
                const int32_t count = GetVertexCount();
                std::copy(begin_, end_, large->Storage());
                pipeline_.ReturnBuffer(buffer_);
                AttachBuffer(large);
                end_ = begin_ + count;
            }
        } else {
            Flush();
        }
    }
    if (frameId != pipeline_.GetFrameId() || buffer_ == nullptr) {
        SpriteBuffer* small = pipeline_.TakeSmall();
        if (small == nullptr) {
            pipeline_.FlushAll();
            small = pipeline_.TakeSmall();
        }
        // Taken after a full flush, which starts a new frame of storage: the
        // list belongs to that frame, so its next quad keeps this buffer.
        frameId = pipeline_.GetFrameId();
        AttachBuffer(small);
        pipeline_.Activate(this);
    }
    // If no buffer was free even after the flush, the quad is dropped.
    if (buffer_ == nullptr) {
        return;
    }
    end_[0] = a, end_[1] = b, end_[2] = c, end_[3] = d;
    end_ += 4;
}

void SpriteTriList::Flush() {
    {
        const CounterScope timer(pipeline_.Core().GetMonitor(), perfcounter::kSprite);
        const int32_t n = GetVertexCount();
        if (n > 0) {
            pipeline_.Draw(material_, begin_, n);
        }
    }
    if (buffer_ != nullptr) {
        pipeline_.ReturnBuffer(buffer_);
    }
    limit_ = begin_ = end_ = nullptr;
    buffer_ = nullptr;
    frameId = -1;
}

SpritePipeline::SpritePipeline(RenderCore& core)
    : core_(core),
      small_(std::make_unique<std::array<SpriteBufferImpl<kSmallVertices>, kSmallBuffers>>()),
      large_(std::make_unique<std::array<SpriteBufferImpl<kLargeVertices>, kLargeBuffers>>()) {
    for (auto& buffer : *small_) {
        freeSmall_.push_back(&buffer);
    }
    for (auto& buffer : *large_) {
        freeLarge_.push_back(&buffer);
    }
    // Quad 2 gets 8 9 10, 8 10 11. The last index, 4 * 511 + 3 = 2,047, is the last vertex of a
    // large buffer.
    for (int32_t q = 0; q < kQuads; ++q) {
        const auto v = uint16_t(4 * q);
        const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2),
                                  v, uint16_t(v + 2), uint16_t(v + 3)};
        std::copy(quad, quad + 6, quadIndices_.begin() + 6 * q);
    }
}

SpriteTriList& SpritePipeline::ListOf(Material& material) {
    if (material.spriteList == nullptr) {
        material.spriteList = std::make_unique<SpriteTriList>(*this, &material);
    }
    return *material.spriteList;
}

SpriteBuffer* SpritePipeline::TakeSmall() {
    if (freeSmall_.empty()) {
        return nullptr;
    }
    SpriteBuffer* buffer = freeSmall_.back();
    freeSmall_.pop_back();
    return buffer;
}

SpriteBuffer* SpritePipeline::TakeLarge() {
    if (freeLarge_.empty()) {
        return nullptr;
    }
    SpriteBuffer* buffer = freeLarge_.back();
    freeLarge_.pop_back();
    return buffer;
}

// Capacity alone tells the pools apart, so the two sizes must stay different.
void SpritePipeline::ReturnBuffer(SpriteBuffer* buffer) {
    if (buffer == nullptr) {
        return;
    }
    (buffer->Capacity() == kSmallVertices ? freeSmall_ : freeLarge_).push_back(buffer);
}

void SpritePipeline::Activate(SpriteTriList* list) {
    // A list that drew itself in AddQuad is still registered, as Flush does not remove it, so its
    // return here must not add it twice.
    if (active_.Contains(list)) {
        return;
    }
    if (active_.IsFull()) {
        FlushAll();
    }
    active_.Add(list);
}

void SpritePipeline::Forget(SpriteTriList* list) {
    active_.Forget(list);
}

void SpritePipeline::Draw(Material* material, const LitVertex* vertices, int32_t count) {
    // Four vertices take six indices: 8 give 12, and a full large buffer gives 3,072, the whole
    // table.
    core_.DrawIndexedUserColoured(material, nullptr, false, count * 6 / 4, quadIndices_.data(),
                                  count, vertices);
}

void SpritePipeline::FlushAll() {
    active_.FlushAll();
}

}  // namespace engine3d
