#pragma once
#include <cstdint>

#include "core/TimedEvent.h"
#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"
#include "knclient/sound/SoundEmitter.h"

namespace engine3d {
class Engine3d;
}
class SoundSystem;

// Who runs an earthquake: where it shakes from, and who deletes it once its
// rumble has faded out.
class EarthquakeCallback {
public:
    virtual ~EarthquakeCallback() = default;
    // False when there is no place to shake (no player, or a flight state
    // the shaking would upset); the rumble plays on regardless.
    virtual bool GetPosition(Vector3d& out) = 0;
    // The earthquake is over; called from Update, which touches nothing of
    // the earthquake afterwards, so the owner may delete it then.
    virtual void Finished() = 0;
};

// A world event's shaking around the player: a loop effect refreshed at the
// owner's position every 5 s, a rumble that fades in, holds and fades out,
// and a tail-off effect when the event's time is up.
class Earthquake : public TimedEventCallbackInterface {
public:
    enum StateBit : uint32_t { kActive = 1, kFadingIn = 2, kFadingOut = 4 };
    // Event ids: kRefresh + size − 1 renews the loop effect, kEnd + size − 1
    // ends the event.
    enum EventId : int { kRefresh = 0, kEnd = 3, kLastEvent = 5 };
    static constexpr uint32_t kRefreshMilliseconds = 5000;
    // The volume moves in steps of at least this much gathered time.
    static constexpr float kStepSeconds = 0.22f;
    static constexpr float kRumbleRange = 50.0f;
    static constexpr uint32_t kRumblePlayFlags = 44;
    static constexpr uint32_t kLoopEffectMode = 2;
    static constexpr uint32_t kTailOffEffectMode = 1;

    // Without an engine no effect is made; the rumble plays on `sound`.
    Earthquake(EarthquakeCallback& owner, TimedEventManager& timer, engine3d::Engine3d* engine,
               SoundSystem& sound, int32_t size, uint32_t duration, float maximumVolume,
               float fadeInTime, float fadeOutTime);
    ~Earthquake() override;

    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "Earthquake"; }
    // Once per frame while the earthquake exists.
    void Update(float dt, const Vector3d& listener);

    uint32_t GetState() const { return mState; }
    int32_t GetSize() const { return mSize; }
    float GetVolume() const { return mVolume; }
    engine3d::E3DHandle GetLoopEffect() const { return mLoopEffect; }
    const SoundEmitter& GetRumble() const { return mRumble; }

    // The names of a size (1 to 3).
    static StringRef LoopEffectName(int32_t size);
    static StringRef TailOffEffectName(int32_t size);
    static StringRef RumbleSampleName(int32_t size);

private:
    void Start(uint32_t duration);
    void StartLoopEffect();
    void TerminateLoopEffect();

    uint32_t mState = 0;
    EarthquakeCallback& mOwner;
    TimedEventManager& mTimer;
    engine3d::Engine3d* mEngine;
    int32_t mSize;
    float mMaximumVolume;
    float mFadeInTime;
    float mFadeOutTime;
    engine3d::E3DHandle mLoopEffect;
    SoundEmitter mRumble;
    float mElapsed = 0.0f;
    float mVolume = 0.0f;
};
