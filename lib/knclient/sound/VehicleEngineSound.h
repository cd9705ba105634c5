#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "knclient/sound/EngineCurve.h"
#include "knclient/sound/SoundEmitter.h"

class Properties;
class SoundSystem;

// A vehicle type's engine sound keys.
struct EngineSoundProperties {
    enum Layer { kIdle = 0, kLowRevs = 1, kHighRevs = 2, kLayerCount = 3 };
    // One curve: crossover, value at 0, at the crossover, at 1.
    struct CurveKeys {
        float crossover = 0.0f;
        float atMin = 0.0f;
        float atCross = 0.0f;
        float atMax = 0.0f;
    };

    StringRef names[kLayerCount];
    float minDistance = 1.0f;
    float maxDistance = 1.0f;
    CurveKeys volume[kLayerCount];
    CurveKeys pitch[kLayerCount];
    uint32_t fadeInMs = 0;
    uint32_t fadeOutMs = 0;

    // Reads "engineidlename" … "sound_enginefadeouttime"; keys that are
    // absent keep their values.
    void ReadFrom(const Properties& properties);
};

// A vehicle's engine heard as up to three looping layers (idle, low revs,
// high revs) whose volume and pitch follow the smoothed engine level.
class VehicleEngineSound {
public:
    enum Flags : uint32_t {
        kSounding = 1u << 1,
        kEngineOn = 1u << 2,
        kFadingIn = 1u << 3,
        kFadingOut = 1u << 4
    };

    // gameTimeMs is the game clock in milliseconds.
    VehicleEngineSound(const EngineSoundProperties& properties, SoundSystem& sound,
                       std::function<uint32_t()> gameTimeMs);
    ~VehicleEngineSound();
    VehicleEngineSound(const VehicleEngineSound&) = delete;
    VehicleEngineSound& operator=(const VehicleEngineSound&) = delete;

    void Update(const Vector3d& position, float engineLevel, bool running);
    // Silences the layers (when sounding).
    void StopLayers();

    bool IsRunningOrSounding() const { return (flags_ & (kEngineOn | kSounding)) != 0; }
    uint32_t GetFlags() const { return flags_; }
    float GetLevel() const { return level_; }
    float GetMaxDistance() const { return properties_.maxDistance; }
    const SoundEmitter* GetLayer(int layer) const { return layers_[layer].get(); }

private:
    void StopEmitters();

    EngineSoundProperties properties_;
    SoundSystem& sound_;
    std::function<uint32_t()> gameTimeMs_;
    uint32_t flags_ = 0;
    std::unique_ptr<SoundEmitter> layers_[EngineSoundProperties::kLayerCount];
    float level_ = 0.0f;
    float previousLevel_ = 0.0f;
    uint32_t lastUpdate_ = 0;
    uint32_t fadeEnd_ = 0;
    EngineCurve volumeCurves_[EngineSoundProperties::kLayerCount];
    EngineCurve pitchCurves_[EngineSoundProperties::kLayerCount];
};
