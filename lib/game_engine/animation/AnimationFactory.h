#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/text/StringRef.h"
#include "game_engine/animation/Animation.h"
#include "game_engine/animation/AnimationPack.h"

namespace engine3d {

class E3D_FileServices;
class PerformanceMonitorLink;

// Where the cache reads packs and loose files and writes its listing.
struct AnimationFactoryLinks {
    E3D_FileServices* files = nullptr;  // loose ".anm" files and the fatal errors
    std::string contentRoot = ".";      // packs
    std::string writableFolder = ".";   // animation_cache.txt
    PerformanceMonitorLink* monitor = nullptr;
};

// The engine's one cache of animations by name: packs in eleven slots, loose
// files read on first use, misses remembered, and idle animations unloaded
// at a rate that follows the read traffic.
class AnimationFactory {
public:
    static constexpr int kPackSlots = 11;
    static constexpr int kScanPerFrame = 100;
    static constexpr int kWindowFrames = 30;
    static constexpr int kQuietTraffic = 40;
    static constexpr int kFewUnloads = 5;
    static constexpr float kFractionStep = 0.01f;
    static constexpr int kReadTimer = 122, kUnloadTimer = 123;
    // Where the fatal errors of a bad loose file say they come from.
    static constexpr const char* kErrorSource = "Lib\\game_engine\\animation";
    static constexpr int kMissingChunkLine = 217, kBadVersionLine = 224;

    explicit AnimationFactory(const AnimationFactoryLinks& links);
    ~AnimationFactory();
    AnimationFactory(const AnimationFactory&) = delete;
    AnimationFactory& operator=(const AnimationFactory&) = delete;

    // The published cache (null when none exists).
    static AnimationFactory* Instance();

    // Opens "<name>.ubr" under the content root into the slot (0..10); a pack
    // already there is released first.  True for any slot in range.
    bool OpenPack(StringRef name, int slot);
    UberAnim* GetPack(int slot) const;
    Animation* LocateAnimation(StringRef name);
    // Reads a loose animation on first use; nothing when loaded.
    void Load(Animation& animation);
    // Seconds; 0 when the animation is missing.
    float GetDuration(StringRef name);
    // The per-frame scan, unloads and the unload fraction's window.
    void Update();
    void SetUnloadLimits(float minimum, float maximum);
    // The monitor the read and unload timers run on (none: untimed).
    void SetMonitor(PerformanceMonitorLink* monitor) { links_.monitor = monitor; }
    // One line per cached animation into animation_cache.txt.
    bool WriteAnimationCache() const;

    float GetUnloadFraction() const { return fraction_; }
    size_t GetQueuedCount() const { return queue_.size(); }
    size_t GetIndexedCount() const { return packIndex_.size(); }
    size_t GetCachedCount() const;
    uint32_t GetMissCount() const { return misses_; }
    bool IsCached(StringRef name) const;

private:
    struct PackEntry {
        UberAnim* pack = nullptr;
        const UberAnim::Entry* entry = nullptr;
    };
    struct Slot {
        std::unique_ptr<UberAnim> pack;
        uint64_t order = 0;  // later packs win a name
    };

    void ReleaseSlot(int slot);
    void IndexPack(int slot);
    Animation* Enter(StringRef name, std::unique_ptr<Animation> animation);
    void Unload(std::map<StringRef, std::unique_ptr<Animation>>::iterator it);
    void Dequeue(Animation& animation);

    AnimationFactoryLinks links_;
    std::map<StringRef, std::unique_ptr<Animation>> loaded_;
    std::unordered_map<StringRef, PackEntry> packIndex_;
    std::array<Slot, kPackSlots> slots_;
    uint64_t nextOrder_ = 1;
    std::list<Animation*> queue_;
    std::map<StringRef, std::unique_ptr<Animation>>::iterator scan_;
    uint32_t misses_ = 0;
    int32_t frameReads_ = 0, frameUnloads_ = 0;
    int32_t windowReads_ = 0, windowUnloads_ = 0, windowFrames_ = 0;
    float fraction_ = 0.1f, minimum_ = 0.1f, maximum_ = 0.25f;
};

}  // namespace engine3d
