#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// Per-object material overrides as the render core reads them.  The material
// work fills in the rest of the record; these are the fields a draw consults.
namespace engine3d {

class Material;

struct CustomColor {
    float yon = 1024.0f;
    int32_t destBlend = 0;
    int32_t sourceBlend = 0;
    Material* secondPass = nullptr;
    uint32_t textureFactor = 0xFFFFFFFF;
};

struct CustomMaterial {
    // Pass bits of the UV-flag word.
    static constexpr uint32_t kOnlySecondPass = 0x1, kNoSecondPass = 0x2, kSecondPass = 0x10;
    // Bits of the flag word beyond the render-state set mask.
    static constexpr uint32_t kHasSwaps = 0x800000, kForceInterior = 0x20000000;

    uint32_t uvFlags = 0;
    uint32_t flags = 0;     // set mask over the merged render-state flags
    uint32_t meshWord = 0;  // clear mask over the merged flags
    std::vector<std::pair<Material*, Material*>> swaps;  // from, to
    CustomColor* color = nullptr;
};

}  // namespace engine3d
