/*
 * Recycles MeshControl objects through a free list: Take pops one and resets it, Give pushes it
 * back, and a new block is made only when the list is empty.
 */
#include "game_engine/sequence/InfluencePool.h"

#include "game_engine/animation/MeshControl.h"

namespace engine3d {

// Defined where MeshControl is complete, which unique_ptr needs to destroy the blocks.
InfluencePool::~InfluencePool() = default;

MeshControl* InfluencePool::Take() {
    if (free_.empty()) {
        if (used_ + GetFree() >= maximum_) {
            return nullptr;
        }
        auto block = std::make_unique<MeshControl[]>(size_t(kBlockSize));
        // Handed out from the front of the block first.
        for (int32_t i = kBlockSize - 1; i >= 0; --i) {
            free_.push_back(&block[size_t(i)]);
        }
        blocks_.push_back(std::move(block));
    }
    MeshControl* influence = free_.back();
    free_.pop_back();
    if (++used_ > peak_) {
        peak_ = used_;
    }
    influence->Reset();
    return influence;
}

void InfluencePool::Give(MeshControl* influence) {
    if (influence == nullptr) {
        return;
    }
    --used_;
    // The old state stays until Take resets it.
    free_.push_back(influence);
}

}  // namespace engine3d
