#pragma once
#include <array>
#include <cstdint>

#include "game_engine/EngineHandle.h"

class DeferredCommandQueue;
class Properties;

// The orbital shuttle's launch and landing effects: two sets of eight effects
// of its first effect package (engine warm-up, active and thrust, the two
// vents, the three skids), each faded in and out at configured times after
// the flight vehicle triggers it.
class ShuttleEffectSequencer {
public:
    static constexpr int32_t kEffects = 8;
    static constexpr int32_t kIdle = -1, kLaunch = 0, kLand = 1;
    static constexpr float kFadeSeconds = 0.33f;
    // On times below this switch the effect on at the trigger itself.
    static constexpr float kImmediate = 0.01f;

    struct Entry {
        int32_t index = -1;
        float onTime = 0.0f;
        // Negative: never switched off by time.
        float offTime = -1.0f;
        bool on = false;
        bool started = false;
        bool triggered = false;
    };

    // Reads the sixteen effect names and their times from the shuttle
    // type's record; the times are scaled by duration A / launch length and
    // duration B / land length (1.0 for a length of 0 or less).  Without a
    // package or record the sequencer stays empty.
    void Setup(engine3d::E3DHandle package, const Properties* properties, float launchLength,
               float landLength, float durationA, float durationB, DeferredCommandQueue* queue);
    // `effectBit` names effect i as 1 << (i + 8); `startTime` seeds its timer.
    void Trigger(int32_t phase, uint32_t effectBit, float startTime);
    void Update(float dt);
    void Stop(int32_t phase);
    // Stops the current phase and forgets the package (before deletion).
    void Reset();

    int32_t GetPhase() const { return mPhase; }
    uint32_t GetLaunchMask() const { return mLaunchMask; }
    uint32_t GetLandMask() const { return mLandMask; }
    const Entry& GetEntry(int32_t phase, int32_t effect) const {
        return phase == kLand ? mLandEffects[size_t(effect)] : mLaunchEffects[size_t(effect)];
    }
    float GetTimer(int32_t phase, int32_t effect) const {
        return phase == kLand ? mLandTimers[size_t(effect)] : mLaunchTimers[size_t(effect)];
    }

    // The name key of effect i of a phase ("flight_os_launch_engine_warmup_effect_name" ...).
    static const char* EffectKeyStem(int32_t effect);

private:
    void ReadPhase(const Properties& properties, const char* prefix, float scale, uint32_t& mask,
                   std::array<Entry, kEffects>& entries);
    void Fade(int32_t index, bool fadeIn);

    uint32_t mLaunchMask = 0;
    uint32_t mLandMask = 0;
    int32_t mPhase = kIdle;
    engine3d::E3DHandle mPackage;
    std::array<float, kEffects> mLaunchTimers{};
    std::array<Entry, kEffects> mLaunchEffects{};
    std::array<float, kEffects> mLandTimers{};
    std::array<Entry, kEffects> mLandEffects{};
    DeferredCommandQueue* mQueue = nullptr;
};
