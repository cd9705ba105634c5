/*
 * Turns a vehicle's property text into curves and then, update by update, into pitch and volume
 * for its sound emitters. The constructor copies the properties and prepares an emitter and two
 * curves for each named layer. After that Update drives everything: it steps the on, off and fade
 * states held in the flags, smooths the engine level, checks the distance to the listener and sets
 * each layer. Fades advance and end only inside Update, so it must keep being called after the
 * engine stops until the fade-out is over.
 */
#include "knclient/sound/VehicleEngineSound.h"

#include <cmath>
#include <string>

#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/properties/Properties.h"

namespace {

// The order must match the Layer enum, because ReadFrom uses one index for these keys and for the
// names and curves.
const char* const kLayerKeys[EngineSoundProperties::kLayerCount] = {"idle", "lorpm", "hirpm"};

void ReadFloat(const Properties& properties, const std::string& key, float& value) {
    std::string text;
    if (properties.GetPropertyText(StringRef(key.c_str()), text)) {
        Properties::ParseFloat(text.c_str(), value);
    }
}

// Appends the four key endings to the prefix: "engineidlevolume" leads to "engineidlevolumeatmin"
// and so on. A key that is absent leaves its field as it was.
void ReadCurve(const Properties& properties, const std::string& prefix,
               EngineSoundProperties::CurveKeys& curve) {
    ReadFloat(properties, prefix + "crossover", curve.crossover);
    ReadFloat(properties, prefix + "atmin", curve.atMin);
    ReadFloat(properties, prefix + "atcross", curve.atCross);
    ReadFloat(properties, prefix + "atmax", curve.atMax);
}

EngineCurve MakeCurve(const EngineSoundProperties::CurveKeys& keys) {
    return EngineCurve(keys.crossover, keys.atMin, keys.atCross, keys.atMax);
}

}  // namespace

void EngineSoundProperties::ReadFrom(const Properties& properties) {
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const std::string base = std::string("engine") + kLayerKeys[layer];
        StringRef name;
        if (properties.GetProperty(StringRef((base + "name").c_str()), name)) {
            names[layer] = name;
        }
        ReadCurve(properties, base + "volume", volume[layer]);
        ReadCurve(properties, base + "pitch", pitch[layer]);
    }
    ReadFloat(properties, "enginemindistance", minDistance);
    ReadFloat(properties, "enginemaxdistance", maxDistance);
    // The fade times pass through floats because ReadFloat fills a float. Starting from the
    // current values keeps them when the keys are absent.
    float fadeIn = static_cast<float>(fadeInMs);
    float fadeOut = static_cast<float>(fadeOutMs);
    ReadFloat(properties, "sound_enginefadeintime", fadeIn);
    ReadFloat(properties, "sound_enginefadeouttime", fadeOut);
    // Zero and negative times become 0, which Update takes as no fade. The test comes before the
    // cast because converting a negative float to an unsigned integer is undefined. Fractions are
    // cut off: 250.7 becomes 250.
    fadeInMs = fadeIn > 0.0f ? static_cast<uint32_t>(fadeIn) : 0;
    fadeOutMs = fadeOut > 0.0f ? static_cast<uint32_t>(fadeOut) : 0;
}

VehicleEngineSound::VehicleEngineSound(const EngineSoundProperties& properties, SoundSystem& sound,
                                       std::function<uint32_t()> gameTimeMs)
    : properties_(properties), sound_(sound), gameTimeMs_(std::move(gameTimeMs)) {
    for (int layer = 0; layer < EngineSoundProperties::kLayerCount; ++layer) {
        if (properties_.names[layer].IsNull()) {
            continue;
        }
        auto emitter = std::make_unique<SoundEmitter>(sound_);
        // An emitter that does not accept the settings is dropped. Its slot stays null, as for a
        // layer without a name, and the loops over the layers skip it.
        if (emitter->SetExplicit(properties_.names[layer], properties_.minDistance,
                                 properties_.maxDistance, 0.0f, true, kSoundPriority2000)) {
            layers_[layer] = std::move(emitter);
        }
        volumeCurves_[layer] = MakeCurve(properties_.volume[layer]);
        pitchCurves_[layer] = MakeCurve(properties_.pitch[layer]);
    }
}

VehicleEngineSound::~VehicleEngineSound() {
    // Stops the emitters directly, whether or not kSounding is set.
    StopEmitters();
}

void VehicleEngineSound::StopEmitters() {
    for (auto& layer : layers_) {
        if (layer) {
            layer->Stop();
        }
    }
}

void VehicleEngineSound::StopLayers() {
    // The flag makes repeated calls cheap: Update calls this each time the vehicle is out of
    // range, but the emitters are stopped only once.
    if ((flags_ & kSounding) != 0) {
        flags_ &= ~kSounding;
        StopEmitters();
    }
}

void VehicleEngineSound::Update(const Vector3d& position, float engineLevel, bool running) {
    const uint32_t now = gameTimeMs_ ? gameTimeMs_() : 0;
    const bool engineOn = (flags_ & kEngineOn) != 0;
    float fade = 1.0f;
    if (running && engineOn) {
        if ((flags_ & kFadingIn) != 0) {
            // The flag is set only with a fade time above 0, so the division is sound, and the
            // test keeps the unsigned difference from wrapping. With 250 ms left of 1000 the fade
            // is 0.75.
            if (now < fadeEnd_) {
                fade = 1.0f - static_cast<float>(fadeEnd_ - now) /
                                  static_cast<float>(properties_.fadeInMs);
            } else {
                flags_ &= ~kFadingIn;
            }
        }
    } else if (running) {
        flags_ = (flags_ | kEngineOn) & ~kFadingOut;
        // With a fade-in this call only starts the clock, and the layers are first set by the next
        // one. Without it the call goes on at full fade.
        if (properties_.fadeInMs > 0) {
            flags_ |= kFadingIn;
            fadeEnd_ = now + properties_.fadeInMs;
            return;
        }
    } else if (engineOn) {
        flags_ &= ~(kEngineOn | kFadingIn);
        if (properties_.fadeOutMs == 0) {
            // Without a fade-out the engine falls silent at once; otherwise
            // the layers would keep their last levels until the next start.
            StopLayers();
            return;
        }
        // The call that starts the fade-out still runs on below with a fade of 1; the next ones
        // lower it.
        flags_ |= kFadingOut;
        fadeEnd_ = now + properties_.fadeOutMs;
    } else {
        // Off and not fading: the call ends before the level smoothing and the layers.
        if ((flags_ & kFadingOut) == 0) {
            return;
        }
        if (now >= fadeEnd_) {
            flags_ &= ~kFadingOut;
            StopLayers();
            return;
        }
        // Runs from 1 down to 0: with 500 ms left of 2000 the fade is 0.25.
        fade = static_cast<float>(fadeEnd_ - now) / static_cast<float>(properties_.fadeOutMs);
    }

    const float a = std::fmin(std::fabs(engineLevel), 1.0f);
    // Averages the new level with the last two, unless more than 2000 ms have passed, when the old
    // levels are dropped and the new one is taken as it is. From rest, a level of 1 gives 0.33,
    // then about 0.44, then about 0.58. As the weight is 0.33 and not a third, it settles near
    // 0.97.
    if (now - lastUpdate_ <= 2000u) {
        const float oldPrevious = previousLevel_;
        previousLevel_ = level_;
        level_ = (a + oldPrevious + level_) * 0.33f;
    } else {
        level_ = previousLevel_ = a;
    }
    lastUpdate_ = now;

    const Vector3d d = position - sound_.GetListenerPosition();
    // Compares squares to avoid a square root. The test comes after the smoothing, so a vehicle
    // coming back into range has a current level.
    if (d.Dot(d) > properties_.maxDistance * properties_.maxDistance) {
        StopLayers();
        return;
    }
    // Set before the layers are touched, even if all of them turn out too quiet, because
    // StopLayers does nothing without it.
    flags_ |= kSounding;
    for (int layer = 0; layer < EngineSoundProperties::kLayerCount; ++layer) {
        SoundEmitter* emitter = layers_[layer].get();
        if (emitter == nullptr) {
            continue;
        }
        const float volume = volumeCurves_[layer].Value(level_) * fade;
        // Each layer is stopped on its own once its curve times the fade is 0.01 or less, while
        // the others play on: a curve value of 0.5 at a fade of 0.02 is already at the limit.
        if (volume <= 0.01f) {
            emitter->Stop();
            continue;
        }
        emitter->Update(position);
        emitter->SetPitch(pitchCurves_[layer].Value(level_));
        emitter->SetVolume(volume);
    }
}
