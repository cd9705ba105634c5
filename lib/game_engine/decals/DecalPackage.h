#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/text/StringRef.h"
#include "game_engine/materials/ScalarParameter.h"

namespace engine3d {

class Effector;
class Engine3dGlobals;
class Material;
class PrefetchQueue;

// Bits of a decal entry's flag word.
namespace decalflag {
constexpr uint32_t kWidthHeight = 0x1, kFourCells = 0x2, kSixteenCells = 0x4,
                   kRandomOrientation = 0x8, kIncludeList = 0x10, kEffect = 0x20, kFixedFade = 0x40,
                   kNoMaterial = 0x80, kKeep = 0x100, kFrameRate = 0x200, kFreeze = 0x400,
                   kNormalOnly = 0x800, kInfinite = 0x1000;
}

// One way of marking one kind of surface: "decal_material" up to the next
// entry of the package.
struct DecalMaterial {
    DecalMaterial();

    // No include list, or the type is in it.
    bool AcceptsSurface(int32_t surfaceType) const;
    bool Has(uint32_t bit) const { return (flags & bit) != 0; }
    // Queues the resolved materials not yet queued.
    void PrefetchMaterials(PrefetchQueue& queue) const;

    uint32_t flags = 0;
    ScalarParameter frameRate, size, width, height;
    std::vector<int32_t> includedTypes;
    std::vector<StringRef> materialNames;
    // Filled at "decal_end".
    std::vector<Material*> materials;
    float fadeTime = 0;
    float rangeSquared = 1600.0f, inverseRange = 0.025f;
    float spacingSquared = 0.04f;
    Effector* effect = nullptr;
    float colour[4] = {1, 1, 1, 1};
};

// A named set of decal entries ("decal_begin" ... "decal_end").
class DecalPackage {
public:
    bool Excludes(int32_t surfaceType) const;
    // Once, and only with the engine's prefetch flag: queues every entry's
    // materials and flushes the queue when it holds anything.
    void Prefetch(const Engine3dGlobals* options, PrefetchQueue* queue);

    StringRef name;
    bool prefetchPending = true;
    // Kept as read; nothing acts on it.
    bool hitBehind = false;
    std::vector<int32_t> excludedTypes;
    DecalMaterial* current = nullptr;
    std::vector<std::unique_ptr<DecalMaterial>> entries;
};

}  // namespace engine3d
