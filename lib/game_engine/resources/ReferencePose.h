#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/StringRef.h"

class ChunkedData;

namespace engine3d {

// A direction remap of an aiming animation: two n by n grids of replacement
// x and y values, indexed by the blend direction.
struct ReferencePose {
    StringRef name;
    int32_t size = 0;
    std::vector<int32_t> first, second;

    bool HasGrid() const { return size > 0; }

    // Reads "<animation>.ref" (chunk "refpose"); a pose without grid when the
    // file, the chunk or the grid is missing or the name is not a content name.
    static std::unique_ptr<ReferencePose> Load(StringRef animation);
    // Reads the "refpose" chunk of an open chunk file.
    void Read(ChunkedData& file);

    // The grid values at direction (a, b), in 16,384 units a turn and
    // meaningful from -4096 to 4095; false (outputs unchanged) without grid.
    bool Lookup(int32_t a, int32_t b, int32_t& outA, int32_t& outB) const;
};

}  // namespace engine3d
