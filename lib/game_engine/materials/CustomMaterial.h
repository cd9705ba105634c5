#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/StringRef.h"

// Per-object material overrides: swaps, listed materials, colour tints, UV
// animation and the render core's pass and mask words.
namespace engine3d {

class Material;

struct CustomColor {
    float yon = 1024.0f;
    // Multipliers {A, R, G, B}.
    float ambient[4] = {1, 1, 1, 1};
    float diffuse[4] = {1, 1, 1, 1};
    float specular[4] = {1, 1, 1, 1};
    int32_t destBlend = 0;
    int32_t sourceBlend = 0;
    uint32_t textureFactor = 0xFFFFFFFF;
    // Last, so the 64-bit pointer needs no padding in the pooled element.
    Material* secondPass = nullptr;
};

struct CustomUV {
    static constexpr int kEntries = 4;
    int32_t scrollCount = 0;
    Material* scrollMaterial[kEntries] = {};
    float uSpeed[kEntries] = {}, vSpeed[kEntries] = {};
    float uOffset[kEntries] = {}, vOffset[kEntries] = {};
    int32_t rotationCount = 0;
    Material* rotationMaterial[kEntries] = {};
    float rotationSpeed[kEntries] = {}, angle[kEntries] = {};
};

struct MaterialSwap {
    Material* from = nullptr;
    Material* to = nullptr;
    StringRef tag;  // the null name: no tag
};

// Taken from the engine's "CustomMaterial" pool when the memory manager
// exists (NewCustomMaterial); the first two words belong to the pool.
struct CustomMaterial {
    // Pass bits and UV overrides of the UV-flag word.
    static constexpr uint32_t kOnlySecondPass = 0x1, kNoSecondPass = 0x2, kScrollOverride = 0x4,
                              kRotateOverride = 0x8, kSecondPass = 0x10;
    // Bits of the flag word beyond the render-state set mask.
    static constexpr uint32_t kPinFrame = 0x400000, kPinPages = 0x400, kFading = 0x40000,
                              kHasSwaps = 0x800000, kClearedWithSwaps = 0x2000000,
                              kHasListed = 0x4000000, kInstanceLighting = 0x10000000,
                              kForceInterior = 0x20000000;

    uint32_t poolLinks[2];  // owned by the pool; never initialised here
    uint32_t uvFlags = 0;
    uint32_t flags = 0;       // set mask over the merged render-state flags
    uint32_t meshWord = 0;    // clear mask over the merged flags
    uint32_t frameIndex = 0;  // frame of animated textures and videos
    // The lists live on the heap so the record fits its pooled element.
    std::unique_ptr<std::vector<MaterialSwap>> swapList;
    std::unique_ptr<std::vector<Material*>> listed;
    CustomColor* color = nullptr;
    CustomUV* uv = nullptr;

    CustomMaterial() = default;
    // The colour and UV records are the holder's to give back (Release); a
    // record on the stack may point at a colour of its own.
    ~CustomMaterial();
    CustomMaterial(const CustomMaterial&) = delete;
    CustomMaterial& operator=(const CustomMaterial&) = delete;

    const std::vector<MaterialSwap>& Swaps() const;
    const std::vector<Material*>& Listed() const;

    void Clear();
    // Gives the colour and UV records back and drops the lists (the pool's
    // give-back, run by FreeCustomMaterial).
    void Release();
    void CopyFrom(const CustomMaterial& other);
    void ReleaseColorAndUV();
    CustomColor* GetColor();
    CustomUV* GetUV();
    void AddMaterialSwap(StringRef from, StringRef to, StringRef tag);
    // Null tag: every swap.
    void RemoveMaterialSwaps(StringRef tag);
    bool SwapCombinedMaterials(const std::vector<StringRef>& names,
                               const std::vector<StringRef>& candidates);
    void AddListedMaterial(StringRef name);
};

// From the pools when the memory manager exists, else from the heap.
CustomMaterial* NewCustomMaterial();
void FreeCustomMaterial(CustomMaterial* record);
CustomColor* NewCustomColor();
void FreeCustomColor(CustomColor* colour);

}  // namespace engine3d
