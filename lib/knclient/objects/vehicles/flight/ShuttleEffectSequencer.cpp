/*
 * Reads effect names and on/off times for a launch and a landing phase, then runs a timer per
 * triggered effect and queues fades as those times pass. Setup fills both phases' entries, and a
 * mask bit marks each effect found in the package. Trigger arms one effect and makes its phase
 * current, Update advances only the current phase, and Stop or Reset fades out what is still on.
 * Setup must come first, because it supplies the package and queue that the fades use.
 */
#include "knclient/objects/vehicles/flight/ShuttleEffectSequencer.h"

#include <cstdio>
#include <string>

#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/effects/VehicleEffectRequests.h"
#include "knobjects/shared/properties/Properties.h"

namespace {

// The position here is also the effect's mask bit and its entry and timer index, so reordering the
// names changes which effect a trigger bit reaches.
constexpr const char* kStems[ShuttleEffectSequencer::kEffects] = {
    "engine_warmup", "engine_active", "engine_thrust",  "vent_left",
    "vent_right",    "skid_front",    "skid_rear_left", "skid_rear_right",
};

// Stretches configured times with the animation: a duration of 20 over a length of 10 gives 2, so
// an on time of 3 becomes 6.
float ScaleOf(float duration, float length) {
    // A missing animation length would divide by zero: the times stay as given.
    return length > 0.0f ? duration / length : 1.0f;
}

// Returns false for a missing property as well as for text that does not parse, so the caller
// keeps the entry's default time.
bool ReadFloat(const Properties& properties, const char* key, float& value) {
    std::string text;
    return properties.GetPropertyText(InternName(key), text) &&
           Properties::ParseFloat(text.c_str(), value);
}

}  // namespace

const char* ShuttleEffectSequencer::EffectKeyStem(int32_t effect) {
    return effect >= 0 && effect < kEffects ? kStems[effect] : "";
}

void ShuttleEffectSequencer::ReadPhase(const Properties& properties, const char* prefix,
                                       float scale, uint32_t& mask,
                                       std::array<Entry, kEffects>& entries) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    char key[96];
    for (int32_t i = 0; i < kEffects; ++i) {
        Entry& entry = entries[size_t(i)];
        std::snprintf(key, sizeof key, "%s%s_effect_name", prefix, kStems[i]);
        StringRef name;
        // Without an engine no name is looked up and the mask bit stays clear, yet the times below
        // are still read.
        if (engine != nullptr && properties.GetProperty(InternName(key), name) && !name.IsNull()) {
            entry.index = engine->GetEffectIndex(mPackage, name);
            if (entry.index >= 0) {
                mask |= 1u << i;
            }
        }
        float value = 0.0f;
        std::snprintf(key, sizeof key, "%s%s_effect_on_time", prefix, kStems[i]);
        if (ReadFloat(properties, key, value)) {
            entry.onTime = value * scale;
        }
        std::snprintf(key, sizeof key, "%s%s_effect_off_time", prefix, kStems[i]);
        if (ReadFloat(properties, key, value)) {
            entry.offTime = value * scale;
        }
    }
}

void ShuttleEffectSequencer::Setup(engine3d::E3DHandle package, const Properties* properties,
                                   float launchLength, float landLength, float durationA,
                                   float durationB, DeferredCommandQueue* queue) {
    *this = ShuttleEffectSequencer();
    mQueue = queue;
    if (package.IsNull() || properties == nullptr) {
        return;
    }
    mPackage = package;
    ReadPhase(*properties, "flight_os_launch_", ScaleOf(durationA, launchLength), mLaunchMask,
              mLaunchEffects);
    ReadPhase(*properties, "flight_os_land_", ScaleOf(durationB, landLength), mLandMask,
              mLandEffects);
}

void ShuttleEffectSequencer::Fade(int32_t index, bool fadeIn) {
    vehiclefx::QueueFade(mQueue, mPackage, index, kFadeSeconds, fadeIn);
}

void ShuttleEffectSequencer::Trigger(int32_t phase, uint32_t effectBit, float startTime) {
    if (phase != kLaunch && phase != kLand) {
        mPhase = kIdle;
        return;
    }
    // Bit 10 (0x400) shifts down to 4, which is effect 2. A value with two effect bits set matches
    // no effect.
    const uint32_t bits = effectBit >> 8;
    int32_t effect = -1;
    for (int32_t i = 0; i < kEffects; ++i) {
        if (bits == (1u << i)) {
            effect = i;
        }
    }
    const uint32_t mask = phase == kLaunch ? mLaunchMask : mLandMask;
    // An effect missing from the package is skipped, but the phase change below still happens.
    if (effect >= 0 && (mask & (1u << effect)) != 0) {
        Entry& entry =
            phase == kLaunch ? mLaunchEffects[size_t(effect)] : mLandEffects[size_t(effect)];
        // A repeated trigger does not restart the timer; Stop clears the flag again.
        if (!entry.triggered) {
            entry.triggered = true;
            (phase == kLaunch ? mLaunchTimers : mLandTimers)[size_t(effect)] = startTime;
            if (entry.onTime < kImmediate) {
                entry.on = entry.started = true;
                Fade(entry.index, true);
            }
        }
    }
    const int32_t other = phase == kLaunch ? kLand : kLaunch;
    // This comes before the new phase is stored, since Stop fades effects only for the phase that
    // is current.
    if (mPhase == other) {
        Stop(other);
    }
    mPhase = phase;
}

void ShuttleEffectSequencer::Update(float dt) {
    if (mPhase != kLaunch && mPhase != kLand) {
        return;
    }
    const uint32_t mask = mPhase == kLaunch ? mLaunchMask : mLandMask;
    auto& entries = mPhase == kLaunch ? mLaunchEffects : mLandEffects;
    auto& timers = mPhase == kLaunch ? mLaunchTimers : mLandTimers;
    for (int32_t i = 0; i < kEffects; ++i) {
        Entry& entry = entries[size_t(i)];
        if ((mask & (1u << i)) == 0 || !entry.triggered) {
            continue;
        }
        float& timer = timers[size_t(i)];
        timer += dt;
        // With an on time of 1, an off time of 1.2 and steps of 0.5, the effect fades in at 1.0
        // and out at 1.5. The started flag keeps it from fading in again on the next step.
        if (entry.on && entry.offTime > 0.0f && timer >= entry.offTime) {
            entry.on = false;
            Fade(entry.index, false);
        } else if (!entry.on && !entry.started && timer >= entry.onTime) {
            entry.on = entry.started = true;
            Fade(entry.index, true);
        }
    }
}

// Naming a phase that is not current fades nothing, but the sequencer still goes idle.
void ShuttleEffectSequencer::Stop(int32_t phase) {
    if (phase == mPhase && (phase == kLaunch || phase == kLand)) {
        for (Entry& entry : phase == kLaunch ? mLaunchEffects : mLandEffects) {
            if (entry.on) {
                Fade(entry.index, false);
                entry.on = false;
                entry.started = false;
            }
            entry.triggered = false;
        }
    }
    mPhase = kIdle;
}

void ShuttleEffectSequencer::Reset() {
    // The fades need the package handle, so they are queued before it is cleared.
    Stop(mPhase);
    mPackage = engine3d::E3DHandle();
}
