#pragma once
#include <array>
#include <cstdint>

namespace engine3d {

// A level-of-detail curve: a scale and 256 level indices read by distance.
class LODCurve {
public:
    static constexpr int kEntries = 256;

    float scale = 1.0f;
    std::array<int32_t, kEntries> levels{};

    // Entry int(value * scale), truncated toward zero and held to 0..255.
    int32_t Lookup(float value) const;
};

}  // namespace engine3d
