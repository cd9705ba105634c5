/*
 * Hands out effects by size class, trying a class's blocks in order. A block allocates its 256
 * effects only when Take first reaches it, so later blocks stay unbuilt until earlier ones run
 * out. Effects find their way back through owningBlock, which Build sets.
 */
#include "game_engine/effects/EffectPools.h"

#include "game_engine/effects/Effect.h"

namespace engine3d {

EffectPoolBlock::EffectPoolBlock(uint32_t streamBytes) : streamBytes_(streamBytes) {}

EffectPoolBlock::~EffectPoolBlock() = default;

void EffectPoolBlock::Build() {
    effects_ = std::make_unique<Effect[]>(kCapacity);
    for (uint32_t i = 0; i < kCapacity; ++i) {
        Effect& e = effects_[i];
        e.SetStreamCapacity(streamBytes_);
        e.owningBlock = this;
        // The last effect ends the chain with null, which Take reads as a full block.
        e.next = i + 1 < kCapacity ? &effects_[i + 1] : nullptr;
        e.previous = nullptr;
    }
    free_ = &effects_[0];
}

Effect* EffectPoolBlock::Take() {
    if (!IsBuilt()) {
        Build();
    }
    Effect* e = free_;
    if (e == nullptr) {
        return nullptr;
    }
    free_ = e->next;
    e->next = nullptr;
    ++used_;
    if (used_ > highest_) {
        highest_ = used_;
    }
    return e;
}

void EffectPoolBlock::Give(Effect* effect) {
    // The effect goes to the head, so the next Take returns the one given back last.
    effect->next = free_;
    free_ = effect;
    --used_;
}

EffectPools::EffectPools() {
    for (int c = 0; c < kClasses; ++c) {
        for (auto& block : blocks_[size_t(c)]) {
            block = std::make_unique<EffectPoolBlock>(kStreamBytes[c]);
        }
    }
}

EffectPools::~EffectPools() = default;

Effect* EffectPools::Take(int32_t sizeClass) {
    // Class 5 or a negative class gets null instead of an index outside blocks_.
    if (sizeClass < 0 || sizeClass >= kClasses) {
        return nullptr;
    }
    for (auto& block : blocks_[size_t(sizeClass)]) {
        if (Effect* e = block->Take()) {
            return e;
        }
    }
    return nullptr;
}

void EffectPools::Give(Effect* effect) {
    static_cast<EffectPoolBlock*>(effect->owningBlock)->Give(effect);
}

int EffectPools::GetBuiltBlocks(int32_t sizeClass) const {
    int built = 0;
    for (const auto& block : blocks_[size_t(sizeClass)]) {
        built += block->IsBuilt() ? 1 : 0;
    }
    return built;
}

}  // namespace engine3d
