#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

class DeferredCommandQueue;
class SoundSystem;

// The sounds of one drop pod's descent, owned by the flight vehicle that is
// the pod, which sets the descent flags: re-entry (for the player's own pod
// only), a retro loop fading in over two seconds, its tail-off when the
// retro burn ends, the completion on landing and a two-second fade-out of
// the loop.
class DropPodSoundState {
public:
    // Flag bits; the flight vehicle sets the descent bits, the rest are the
    // record's own.
    enum Flag : uint32_t {
        kFlagReset = 0,
        kFlagDescending = 1,
        kFlagLanded = 4,
        kFlagRetroBurnOver = 5,
        kFlagReentryPlayed = 6,
        kFlagCompletionPlayed = 7,
        kFlagTailOffStarted = 8,
        kFlagPlayerRides = 9,
    };
    static constexpr uint32_t kFadeMs = 2000;
    static constexpr float kFadePerMs = 0.0005f;

    DropPodSoundState() { Reset(); }

    // Clears every field and sets kFlagReset.
    void Reset();
    // One frame at the pod's position: only while descending and while the
    // console has not switched sound off.  The deferred queue takes the
    // one-shot requests; the sound system plays and steers the loop and the
    // tail-off.
    void Update(const Vector3d& position, uint32_t now, SoundSystem& sound,
                DeferredCommandQueue* queue);

    bool TestFlag(uint32_t bit) const { return ((mFlags >> bit) & 1u) != 0; }
    void SetFlag(uint32_t bit, bool on) {
        mFlags = on ? (mFlags | (1u << bit)) : (mFlags & ~(1u << bit));
    }
    uint32_t GetFlags() const { return mFlags; }
    int32_t GetLoopHandle() const { return mLoopHandle; }
    int32_t GetTailOffHandle() const { return mTailOffHandle; }
    uint32_t GetFadeOutStart() const { return mFadeOutStart; }
    uint32_t GetFadeInStart() const { return mFadeInStart; }
    // The loop's volume as last set.
    float GetLoopVolume() const { return mLoopVolume; }

private:
    void UpdateTailOff(const Vector3d& position, uint32_t flags, SoundSystem& sound);
    void UpdateLoop(const Vector3d& position, uint32_t now, uint32_t flags, SoundSystem& sound);

    uint32_t mFlags = 0;
    int32_t mTailOffHandle = 0;
    int32_t mLoopHandle = 0;
    uint32_t mFadeOutStart = 0;
    uint32_t mFadeInStart = 0;
    float mLoopVolume = 0.0f;
};

// The name the flight vehicle's drop-pod parts use for the record.
using DropPodFlight = DropPodSoundState;
