#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "core/engine3d/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/resources/ReferencePose.h"

namespace engine3d {

class AsciiDatabase;

// One animation of a package, filed under its alias by `ap_add`.
struct AnimationOption {
    enum Flag : uint32_t {
        kReferenceSet = 0x1,
        kPlayOnce = 0x2,
        kLoop = 0x4,
        kPlayOnceHold = 0x10,
        kLoopAudioIntermittent = 0x20,
        kPlayOnceBlend = 0x40,
        kFreezeFrameOne = 0x80,
        kFreezeFrameLast = 0x100,
        kRefPose3 = 0x200,
        kRefPose5 = 0x400,
        kRefPose9 = 0x800,
        kTimed = 0x4000,
        kBlendedRefPose = 0x8000,
        kDirectionRemap = 0x10000,
        kAudio = 0x20000
    };
    enum AudioKind : int32_t { kNoAudio = -1, kWalk = 0, kRun = 1, kLand = 2 };
    static constexpr int kReferenceNames = 9;

    uint32_t flags = 0;
    StringRef alias;
    StringRef animation;  // the animation file a control plays
    // The sixth `ap_add` word: the fraction of the duration at which a
    // one-shot raises its time event (flag kTimed when not 0).
    float eventFraction = 0;
    // Owned by the factory; set with kDirectionRemap.
    const ReferencePose* remap = nullptr;
    int32_t audioKind = kNoAudio;
    // "<animation>_ref00" .. "_ref08", built from referenceSource.
    StringRef referenceSource;
    std::array<StringRef, kReferenceNames> referenceNames{};

    bool Has(uint32_t flag) const { return (flags & flag) != 0; }
    float GetBlendTime() const { return eventFraction; }
    // Passes a blend direction (1/4096 units) through the remap grid; false
    // and unchanged without one.
    bool RemapDirection(int32_t& x, int32_t& y) const;
    // Rebuilds the nine reference names when the animation name changed.
    void BuildReferenceNames();
};

// The older name of a package's entry.
using AnimationPackageEntry = AnimationOption;

struct AnimationPackage {
    StringRef name;
    std::map<StringRef, std::unique_ptr<AnimationOption>> options;

    // The option filed under alias, or null.
    AnimationOption* Find(StringRef alias) const;
};

// Packages of the "apackage" database (ap_begin, ap_add, ap_audio_callback,
// ap_end) and the reference poses of the aiming animations.
class AnimationPackageFactory : public CommandParserInterface {
public:
    AnimationPackageFactory();
    ~AnimationPackageFactory() override;

    // The package, loaded from the database on a miss; with create set an
    // unknown name gives a new empty package, else null.
    AnimationPackage* LocatePackage(StringRef name, bool create);
    // The remap of an animation, read from "<animation>.ref" the first time
    // for the aiming animations that have one; null otherwise.
    const ReferencePose* GetReferencePose(StringRef animation);

    void HandleToken(int id, int count, const char* const* tokens) override;

private:
    void Add(int count, const char* const* tokens);
    void AudioCallback(const char* animation, const char* kind);

    std::unique_ptr<AsciiDatabase> database_;
    std::map<StringRef, std::unique_ptr<AnimationPackage>> packages_;
    // Kept here so entries can point at them; null for an animation without
    // a pose.
    std::map<StringRef, std::unique_ptr<ReferencePose>> poses_;
    AnimationPackage* current_ = nullptr;
};

}  // namespace engine3d
