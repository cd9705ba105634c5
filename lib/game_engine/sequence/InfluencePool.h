#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine3d {

class MeshControl;

// The engine-wide store of animation influences: blocks of 682 made as
// needed and never given back before the pool goes, so an influence's
// address holds for the pool's life.
class InfluencePool {
public:
    static constexpr int32_t kBlockSize = 682;
    static constexpr int64_t kDefaultMaximum = 2147483647;

    explicit InfluencePool(int64_t maximum = kDefaultMaximum) : maximum_(maximum) {}
    ~InfluencePool();
    InfluencePool(const InfluencePool&) = delete;
    InfluencePool& operator=(const InfluencePool&) = delete;

    // A reset influence, or null when the pool may not grow.
    MeshControl* Take();
    void Give(MeshControl* influence);

    int64_t GetUsed() const { return used_; }
    int64_t GetPeak() const { return peak_; }
    int64_t GetFree() const { return int64_t(free_.size()); }
    size_t GetBlockCount() const { return blocks_.size(); }

private:
    std::vector<std::unique_ptr<MeshControl[]>> blocks_;
    std::vector<MeshControl*> free_;
    int64_t used_ = 0, peak_ = 0, maximum_;
};

}  // namespace engine3d
