#pragma once
#include <array>
#include <cstdint>

#include "core/text/StringRef.h"

namespace engine3d {

// A level-of-detail curve: a scale and 256 level indices read by distance.
class LODCurve {
public:
    static constexpr int kEntries = 256;

    StringRef name;
    float farDistance = 256.0f;
    float scale = 1.0f;
    std::array<int32_t, kEntries> levels{};

    // Entry int(value * scale), truncated toward zero and held to 0..255.
    int32_t Lookup(float value) const;
};

}  // namespace engine3d
