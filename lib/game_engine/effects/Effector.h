#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/materials/ScalarParameter.h"

namespace engine3d {

class DecalPackage;
class DecalPackageLocator;
class Effect;
class EffectInterface;
class EffectServices;
class FastPhysicsFactory;
class LightLocator;
struct RayTraceRequest;

// What compiling a script line may look up.
struct EffectCompileLinks {
    LightLocator* lights = nullptr;
    DecalPackageLocator* decals = nullptr;
};

// One creation request as the instantiation walk takes it.
struct EffectCreation {
    // Creation flags.
    static constexpr uint32_t kExplicitPoint = 0x2000, kPackaged = 0x8000, kNoDecal = 0x80000000u;
    Vector3d position;
    int32_t orientation[3] = {0, 0, 0};
    EffectInterface* attach = nullptr;
    int32_t attachIndex = 0;
    const RayTraceRequest* hit = nullptr;
    uint32_t flags = 0;
    FastPhysicsFactory* physicsGroup = nullptr;
    uint32_t parentSerial = 0;
};

// A name or object an effector's code refers to. The code holds the 32-bit
// index of its entry (kNullReference for none); instantiation resolves the
// names to objects in place.
struct EffectReference {
    StringRef name;
    void* object = nullptr;
};

// One compiled effect script: its byte code and the settings that apply to
// the script as a whole.
class Effector {
public:
    enum Flags : uint32_t {
        NeedsResolve = 0x1,
        WorldSpace = 0x2,
        WorldOnly = 0x4,
        Infinite = 0x8,
        HasEmitCount = 0x10,
        Collides = 0x20,
        HasEveryOther = 0x40,
        HasDecal = 0x80,
        HasLifespan = 0x100,
        Expires = 0x200,
        DrivesObject = 0x400,
        HasOffsetOrientation = 0x800,
        HasFadeDistance = 0x1000,
        NeverCull = 0x2000,
        Prefetched = 0x4000,
        ClampOk = 0x8000,
        TerminateChildren = 0x10000,
        Disabled = 0x20000,
    };
    enum Tier : int32_t { EffectsLow = 0, EffectsMedium = 1, EffectsHigh = 2 };

    // The code buffer while compiling; records end at 4,095 bytes so the end
    // byte always fits.
    static constexpr int32_t kCodeCapacity = 4096;
    static constexpr int32_t kMaxRecordBytes = kCodeCapacity - 1;
    // An instance has this many layer slots; further ef_layer lines are dropped.
    static constexpr int kLayerSlots = 8;
    static constexpr uint32_t kNullReference = 0xFFFFFFFFu;
    // Stream sizes at the top of size classes 0 to 4; longer streams are class 5.
    static constexpr uint32_t kSizeClassLimits[5] = {48, 112, 240, 496, 1008};

    explicit Effector(StringRef name);
    ~Effector();
    Effector(const Effector&) = delete;
    Effector& operator=(const Effector&) = delete;

    // Empties the definition for a new compilation: name lists, code, decal
    // package, flags back to NeedsResolve | Infinite, tier High.
    void Restart();
    // One script line: the word's id, the word count and the words (the
    // keyword first).
    void ProcessCommand(int id, int count, const char* const* texts,
                        const EffectCompileLinks& links);
    // Ends compilation: the end byte, the trimmed code, the tier, and the
    // instance stream size measured by `measure` (none: 0).
    void Finalize(const std::function<uint32_t(Effector&)>& measure);

    // Draws the script's random values into the effect and writes its stream.
    // A disabled effector leaves the effect untouched.
    void Instantiate(Effect& effect, const EffectCreation& creation, EffectServices& services);

    static int32_t SizeClassOf(uint32_t streamSize);
    uint32_t AddReference(StringRef name, void* object = nullptr);
    const EffectReference* GetReference(uint32_t index) const {
        return index < references.size() ? &references[index] : nullptr;
    }
    E3DHandle GetHandle() const { return E3DHandle::Of(handle_); }
    bool Has(uint32_t bits) const { return (flags & bits) != 0; }

    StringRef name;
    uint32_t flags = NeedsResolve | Infinite;
    int32_t cursor = 0;
    int32_t length = 0;
    uint32_t streamSize = 0;
    int32_t sizeClass = 0;
    std::vector<uint8_t> code;
    float explicitPoint[3] = {0, 0, 0};
    ScalarParameter offsetOrientation[3];
    ScalarParameter emitCount;
    ScalarParameter everyOther;
    DecalPackage* decalPackage = nullptr;
    int32_t revision = 0;
    float fadeNear = 0, fadeFar = 0, fadeFarSquared = 0;
    int32_t tier = EffectsHigh;
    std::vector<StringRef> meshNames;
    std::vector<StringRef> materialNames;
    std::vector<StringRef> childEffectorNames;
    std::vector<EffectReference> references;
    int layerCount = 0;

private:
    EngineHandle handle_;
};

// The class of a script for its attached lights: 2 (no light), 1 (a plain
// light record of 0.1) or 0 (an attached light).
int AttachedLightClass(const char* effectName);

}  // namespace engine3d
