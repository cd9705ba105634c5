#pragma once
#include <array>
#include <cstdint>

namespace engine3d {

// The location ids drawn this frame (the outside is 14, an interior region
// (leaf id << 10) | region id).  Objects whose locations are not listed are
// skipped by the visibility test.  Appends past 32 are dropped.
class FrameLocationList {
public:
    static constexpr int kCapacity = 32;

    // Count 0 and a new frame stamp.
    void Clear(int32_t frameStamp) {
        count_ = 0;
        stamp_ = frameStamp;
    }
    // False when the list was full and the id was dropped.
    bool Append(uint32_t id) {
        if (count_ >= kCapacity) {
            return false;
        }
        ids_[size_t(count_++)] = id;
        return true;
    }
    bool Contains(uint32_t id) const {
        for (int i = 0; i < count_; ++i) {
            if (ids_[size_t(i)] == id) {
                return true;
            }
        }
        return false;
    }
    int GetCount() const { return count_; }
    uint32_t Get(int i) const { return ids_[size_t(i)]; }
    int32_t GetStamp() const { return stamp_; }

private:
    int count_ = 0;
    int32_t stamp_ = -1;
    std::array<uint32_t, kCapacity> ids_{};
};

}  // namespace engine3d
