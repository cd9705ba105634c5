#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"

namespace engine3d {

// One material entry of a model's swap package: 0x1 swaps the material for
// the replacement, 0x4 hides it, 0x2 is read by others.
struct SwapPackageEntry {
    static constexpr uint32_t kSwap = 0x1, kOther = 0x2, kHide = 0x4;
    StringRef material;
    StringRef replacement;
    uint32_t flags = 0;
};

// Where a mesh system finds the swap packages of its effect package; the
// effect-package records implement it.
class SwapPackageSource {
public:
    virtual ~SwapPackageSource() = default;
    // The named package of the model, or null.
    virtual const std::vector<SwapPackageEntry>* FindSwapPackage(StringRef model,
                                                                 StringRef package) = 0;
};

}  // namespace engine3d
