#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "game_engine/animation/AnimationCurve.h"

class ByteReader;

namespace engine3d {

// The sampled pose of one bone: what a track fills and a sequence copies or
// blends into its bone.
struct BonePose {
    Vector3d position;
    Quaternion rotation;
    // The nine-float stretch matrix of the bone's transform (row-major).
    float stretch[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// One channel of a track: a constant and, optionally, keys.
struct AnimationChannel {
    enum Kind : uint32_t { kPosition = 0, kRotation = 1, kStretch = 2 };
    static int32_t ComponentsOf(uint32_t kind) { return kind == 1 ? 4 : kind == 2 ? 9 : 3; }

    bool present = false;
    uint32_t kind = kPosition;
    float constant[9] = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    std::unique_ptr<AnimationKeys> keys;

    // The value at t into out (the channel's components).
    void Sample(float t, bool looping, float* out) const;
};

// The keyframes of one bone.
struct AnimationTrack {
    StringRef name;
    int32_t index = 0;
    AnimationChannel position, rotation, stretch;

    // Fills the channels this track has; the others keep what pose held.
    void Sample(float t, bool looping, BonePose& pose) const;
};

// One animation of the cache: keyed bone tracks read from a loose ".anm" or
// from a pack.
class Animation {
public:
    static constexpr uint32_t kLoaded = 0x1, kFromPack = 0x2, kQueued = 0x4;

    explicit Animation(StringRef animationName) : name(animationName) {}

    // Reads the payload of an "animation" chunk.  A short read stops the
    // reading (what was read stays) and answers false.
    bool ReadLoose(ByteReader& payload);
    // The index of the track of that bone, or -1.
    int32_t FindTrack(StringRef bone) const;
    float GetDuration() const { return duration; }
    bool IsLoaded() const { return (flags & kLoaded) != 0; }
    // Instances holding the animation: one in use is never unloaded.
    void AddRef() { ++useCount; }
    void Release() {
        if (useCount > 0) {
            --useCount;
        }
    }

    StringRef name;
    uint32_t flags = 0;
    uint16_t useCount = 0;
    float duration = 0.0f;
    float endTime = -0.001f;  // duration - 0.001: the last time sampled
    uint32_t value = 0;       // handed to every instance
    std::vector<AnimationTrack> tracks;
    // Loose files look tracks up by name; packs search the array.
    std::unordered_map<StringRef, int32_t> trackMap;
    // The cache's unload queue position while queued.
    std::list<Animation*>::iterator queuePosition;
};

// The record other parts of the engine call an animation file.
using AnimationFile = Animation;

}  // namespace engine3d
