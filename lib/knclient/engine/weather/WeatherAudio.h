#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <vector>

#include "core/text/StringRef.h"
#include "platform/sound/AudioDevice.h"

class SoundSystem;

// One looping weather sound and its volume ramp.
struct WeatherSound {
    platform::sound::SampleHandle sample{};
    int32_t category = 0;
    int32_t level = 0;
    float from = 0, to = 0, current = 0;
    uint32_t fadeStart = 0, fadeLength = 0;
    bool fading = false;
};

// The weather's non-positional sounds: looping rain, snow wind and sand by
// intensity, one-shot thunder, each on its own ramp under a master ramp.
class CWeatherAudio {
public:
    enum Category : int32_t {
        kRain = 0,
        kSnow = 1,
        kNone = 2,
        kSand = 3,
        kCloseThunder = 4,
        kDistantThunder = 5
    };

    // now: the game clock in milliseconds.
    CWeatherAudio(SoundSystem* sound, std::function<uint32_t()> now);
    virtual ~CWeatherAudio();

    void AddSound(int32_t category, int32_t level, StringRef name);
    // A random name of the pair; a missing level tries the next ones (3
    // wraps to 0) once each; none when no level has one.
    StringRef PickSound(int32_t category, int32_t level) const;
    void Play(int32_t category, float intensity, uint32_t fadeMs);
    void StopCategory(int32_t category, uint32_t fadeMs);
    void FadeAll(uint32_t fadeMs);
    void SetMasterVolume(float target, uint32_t fadeMs);
    void Update();

    const std::list<WeatherSound>& GetPlaying() const { return mPlaying; }
    float GetMasterVolume() const { return mMasterVolume; }
    float GetMasterTarget() const { return mMasterTo; }
    uint32_t GetMasterFadeMs() const { return mMasterFadeMs; }

private:
    static float Progress(uint32_t now, uint32_t start, uint32_t length);
    void RampOut(WeatherSound& sound, uint32_t fadeMs);

    SoundSystem* mSoundSystem;
    std::function<uint32_t()> mNow;
    std::map<int32_t, std::map<int32_t, std::vector<StringRef>>> mSounds;
    std::list<WeatherSound> mPlaying;
    uint32_t mMasterFadeStartMs = 0, mMasterFadeMs = 0;
    float mMasterVolume = 1.0f, mMasterFrom = 1.0f, mMasterTo = 1.0f;
};
