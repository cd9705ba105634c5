#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/engine3d/CommandParser.h"
#include "core/memory/MyPoolLimits.h"
#include "game_engine/render/RenderSeams.h"

namespace engine3d {

// Bits of the engine flag word.
namespace e3dflag {
constexpr uint32_t kNewPrefetch = 0x1, kNewTexture = 0x2, kPrimeGeometry = 0x4, kFacadeDoors = 0x8,
                   kProfileUi = 0x10, kProfileEvents = 0x20, kProfileClockObserver = 0x40,
                   kUseMyMalloc = 0x80, kEditMode = 0x400, kMapReceived = 0x800,
                   kEditModeActive = 0x1000, kMapLoading = 0x2000, kUnderground = 0x4000,
                   kTextMode = 0x8000, kMemoryMapAnims = 0x20000, kEffectBusy = 0x40000,
                   kDemandUber = 0x80000, kFullDisclosure = 0x100000, kAnimCullDefault = 0x200000,
                   kForceLoadShoreline = 0x400000, kUnused800000 = 0x800000,
                   kUseManagedVbs = 0x1000000;
constexpr uint32_t kDefault = kUseMyMalloc | kFacadeDoors | kDemandUber;
}  // namespace e3dflag

// The engine's configuration: pool limits and arena size for the memory
// manager, animation culling and level of detail, and the flag word.  Read
// from "engine3d.ini" (pool limits and the two memory switches) and
// "engine3d_options.ini" (everything else), which is written back into the
// writable folder whenever it lacks the current version.
//
// Keys from id 13 up also act whenever the engine parser runs such a line
// later; the parser itself checks no owner, so only local configuration,
// shipped scripts and the console's restricted engine command may feed it.
class Engine3dGlobals : public CommandParserInterface, public RenderOptions {
public:
    static constexpr int32_t kOptionsVersion = 113;
    static constexpr int32_t kDefaultArenaSize = 70000000;
    static constexpr int kSizeClasses = 13;
    static constexpr const char* kIniName = "engine3d.ini";
    static constexpr const char* kOptionsName = "engine3d_options.ini";

    enum Key : int {
        kEditModeKey = 0,
        kUseMyMallocKey = 1,
        kFirstPoolKey = 2,
        kLastIniKey = 12,
        kNewPrefetchKey = 14,
        kNewTextureKey,
        kPrimeGeometryKey,
        kProfileMeshSectionKey,
        kProfileUiKey,
        kProfileEventsKey,
        kProfileClockObserverKey,
        kFirstFatKey = 21,
        kFirstUnlitKey = 34,
        kVersionKey = 47,
        kFacadeDoorsKey,
        kFacadeDoorRangeKey,
        kMemoryMapAnimsKey,
        kFullDisclosureOnKey,
        kFullDisclosureOffKey,
        kAnimCullDefaultKey,
        kAnimCullCountKey,
        kAnimCullDistanceKey,
        kAnimCullTimeKey,
        kAdaptiveLodFpsKey,
        kForceLoadShorelineKey,
        kUseManagedVbsKey
    };

    // writableFolder takes "engine3d_options.ini"; contentFolder is where
    // "startup.pak" or "game_objects.adb" decide text mode.
    Engine3dGlobals(std::string writableFolder, const std::string& contentFolder);
    ~Engine3dGlobals() override;

    // Runs both files through the global engine parser (made when missing)
    // and writes the options file when it was missing or stale.
    void ReadOptionFiles();
    void HandleToken(int id, int count, const char* const* tokens) override;
    // False when the file can't be written (nothing is reported).
    bool WriteOptionsFile() const;
    std::string OptionsPath() const;

    // The flag word; every change reaches the ascii databases' copy.
    uint32_t GetFlags() const { return flags_; }
    bool IsFlagSet(uint32_t bits) const { return (flags_ & bits) != 0; }
    void SetFlags(uint32_t bits) { SetFlagWord(flags_ | bits); }
    void ClearFlags(uint32_t bits) { SetFlagWord(flags_ & ~bits); }
    void SetFlagWord(uint32_t word);

    // RenderOptions
    uint32_t GetOptionFlags() const override { return flags_; }
    float GetAdaptiveLodFps() const override { return adaptiveLodFps; }
    bool UseManagedVertexBuffers() const override {
        return (flags_ & e3dflag::kUseManagedVbs) != 0;
    }

    bool IsStale() const { return stale_; }

    MyPoolLimits limits;
    int32_t arenaSize = kDefaultArenaSize;
    std::array<int32_t, kSizeClasses> fat{196, 64, 256, 128, 128, 64, 96, 32, 32, 4, 2, 0, 0};
    std::array<int32_t, kSizeClasses> unlit{128, 128, 128, 128, 128, 96, 96, 32, 0, 0, 0, 0, 0};
    // Stored negated, so the value is the negative distance.
    float facadeDoorRange = -75.0f;
    int32_t animCullCount = 16;
    // Stored squared.
    float animCullDistance = 3600.0f;
    float animCullTime = 0.1f;
    float adaptiveLodFps = 60.0f;

private:
    void SetBit(uint32_t bit, bool on) { on ? SetFlags(bit) : ClearFlags(bit); }

    std::string writableFolder_;
    bool iniReading_ = false;
    bool stale_ = true;
    uint32_t flags_ = e3dflag::kDefault;
};

}  // namespace engine3d
