#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace engine3d {

class Effect;

// 256 effects of one stream size, built on first need and chained free.
class EffectPoolBlock {
public:
    static constexpr uint32_t kCapacity = 256;

    explicit EffectPoolBlock(uint32_t streamBytes);
    ~EffectPoolBlock();
    EffectPoolBlock(const EffectPoolBlock&) = delete;
    EffectPoolBlock& operator=(const EffectPoolBlock&) = delete;

    bool IsBuilt() const { return effects_ != nullptr; }
    // Null when every effect of the block is in use (the block is built first).
    Effect* Take();
    void Give(Effect* effect);
    uint32_t GetUsedCount() const { return used_; }
    uint32_t GetHighestUsed() const { return highest_; }
    uint32_t GetFreeCount() const { return IsBuilt() ? kCapacity - used_ : kCapacity; }
    uint32_t GetStreamBytes() const { return streamBytes_; }

private:
    void Build();

    uint32_t streamBytes_;
    std::unique_ptr<Effect[]> effects_;
    Effect* free_ = nullptr;
    uint32_t used_ = 0;
    uint32_t highest_ = 0;
};

// The effect pools: 128 blocks for each of the five stream size classes.
class EffectPools {
public:
    static constexpr int kClasses = 5;
    static constexpr int kBlocksPerClass = 128;
    // Stream buffer bytes per class (class 2 streams hold up to 240 bytes).
    static constexpr uint32_t kStreamBytes[kClasses] = {48, 112, 242, 496, 1008};

    EffectPools();
    ~EffectPools();
    EffectPools(const EffectPools&) = delete;
    EffectPools& operator=(const EffectPools&) = delete;

    // A free effect of the class, or null when the class has none left (or
    // no pool: class 5).
    Effect* Take(int32_t sizeClass);
    void Give(Effect* effect);
    // Blocks built so far.
    int GetBuiltBlocks(int32_t sizeClass) const;

private:
    std::array<std::array<std::unique_ptr<EffectPoolBlock>, kBlocksPerClass>, kClasses> blocks_;
};

}  // namespace engine3d
