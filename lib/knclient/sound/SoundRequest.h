#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

class SoundSystem;

// A sound to be played later in the frame: one slot of the frame's deferred
// queue, played in order by its flush.
struct SoundRequest {
    enum Kind : int32_t {
        kAttenuated = 0,
        kAttenuatedWithPitch = 1,
        kWithVelocity = 2,
        kExplicit = 3,
        kTwoD = 4,
    };

    SoundRequest() = default;
    // A kind 0 request; the other fields keep what the slot held.
    SoundRequest(StringRef name, int32_t loopCount, const Vector3d& position, float range,
                 float volume, uint32_t playFlags);
    void Fill(StringRef name, int32_t loopCount, const Vector3d& position, float range,
              float volume, uint32_t playFlags);

    // Plays the request through the sound system's rules.
    void Play(SoundSystem& sound) const;

    int32_t kind = kAttenuated;
    StringRef name;
    int32_t loopCount = 1;
    Vector3d position;
    Vector3d velocity;
    float minDistance = 1.0f;
    float range = 0.0f;
    float volume = 1.0f;
    float pitch = 1.0f;
    uint32_t playFlags = 0;
};
