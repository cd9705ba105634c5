#pragma once
#include <cstdint>
#include <memory>

#include "core/math/Vector3d.h"

class SoundEmitter;
class SoundSystem;
struct SoundEntry;

// The siphons' looping "siphon" sound: it rises to the entry's volume over
// half a second while the siphon works and dies away as fast after it stops,
// and is cut at once when the trigger is let go.
class SiphonSound {
public:
    static constexpr float kRampSeconds = 0.5f;
    // At or below this volume a fading sound stops.
    static constexpr float kSilent = 0.01f;
    // Owner flags while the player holds the siphon, and otherwise.
    static constexpr uint32_t kPlayerFlags = 12, kOtherFlags = 1;

    SiphonSound();
    ~SiphonSound();
    SiphonSound(const SiphonSound&) = delete;
    SiphonSound& operator=(const SiphonSound&) = delete;

    // An emitter for the entry when it names a sample the sound system
    // knows; none otherwise (the siphon then runs silent).
    void Create(SoundSystem* sound, const SoundEntry& entry);
    void SetOwnerFlags(bool player);
    // One step of `seconds` with the entry's volume `full`.
    void Step(float seconds, bool firing, bool active, float full, const Vector3d& centre);

    SoundEmitter* GetEmitter() const { return mEmitter.get(); }
    float GetVolume() const { return mVolume; }

private:
    void Silence();

    std::unique_ptr<SoundEmitter> mEmitter;
    float mVolume = 0.0f;
};
