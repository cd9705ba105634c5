/*
 * Chooses weather sounds by category and intensity level and crossfades between them. AddSound
 * fills the table that Play draws from, and Play, StopCategory, FadeAll and SetMasterVolume merely
 * record a fade's start, end and length. Update has to be called repeatedly: it alone advances the
 * fades, sends the product of a sound's own volume and the master volume to the sound system, and
 * stops and drops sounds that have faded to zero. All fade times are read from the clock passed to
 * the constructor.
 */
#include "knclient/engine/weather/WeatherAudio.h"

#include <algorithm>

#include "core/math/CRandom.h"
#include "knclient/sound/SoundSystem.h"

CWeatherAudio::CWeatherAudio(SoundSystem* sound, std::function<uint32_t()> now)
    : mSoundSystem(sound), mNow(std::move(now)) {}

CWeatherAudio::~CWeatherAudio() = default;

void CWeatherAudio::AddSound(int32_t category, int32_t level, StringRef name) {
    mSounds[category][level].push_back(name);
}

// Returns a random sound of the wanted level, or the next level up that has one, wrapping from 3
// to 0: a request for level 2 tries 2, 3, 0, 1. A null name means the category has nothing at
// these levels.
StringRef CWeatherAudio::PickSound(int32_t category, int32_t level) const {
    const auto c = mSounds.find(category);
    if (c == mSounds.end() || c->second.empty()) {
        return {};
    }
    // Each of the levels 0..3 is tried once: the search ends even when none
    // of them has a sound.
    for (int tries = 0; tries < 4; ++tries) {
        const auto l = c->second.find(level);
        if (l != c->second.end() && !l->second.empty()) {
            const auto count = static_cast<int32_t>(l->second.size());
            return l->second[size_t(CRandom::Global().Next() % count)];
        }
        level = level >= 3 ? 0 : level + 1;
    }
    return {};
}

float CWeatherAudio::Progress(uint32_t now, uint32_t start, uint32_t length) {
    if (length == 0) {
        return 1.0f;
    }
    // The signed 64-bit difference keeps a start later than now negative, so it clamps to 0 rather
    // than wrapping to a huge value.
    const float p = static_cast<float>(int64_t(now) - int64_t(start)) / static_cast<float>(length);
    return std::clamp(p, 0.0f, 1.0f);
}

void CWeatherAudio::RampOut(WeatherSound& sound, uint32_t fadeMs) {
    // Starting from the current volume avoids a jump when a fade-in is cut short: at 0.4 with a
    // 1000 ms fade, the volume is 0.2 after 500 ms.
    sound.from = sound.current;
    sound.to = 0.0f;
    sound.fadeStart = mNow();
    sound.fadeLength = fadeMs;
    sound.fading = true;
}

void CWeatherAudio::Play(int32_t category, float intensity, uint32_t fadeMs) {
    // Categories from kCloseThunder up ignore intensity and are not entered in mPlaying, so later
    // fades and master volume changes do not reach them.
    if (category >= kCloseThunder) {
        const StringRef name = PickSound(category, 0);
        if (!name.IsNull() && mSoundSystem != nullptr) {
            const auto handle = mSoundSystem->PlaySound(name, 1);
            if (handle != 0) {
                mSoundSystem->SetSoundVolume(handle, 1.0f * mMasterVolume, 0.5f);
            }
        }
        return;
    }
    if (intensity < 0.25f) {
        StopCategory(category, fadeMs);
        return;
    }
    // For example, 0.3 gives level 1, 0.6 gives level 2 and 0.8 gives level 3.
    const int32_t level = intensity <= 0.45f ? 1 : (intensity <= 0.75f ? 2 : 3);
    for (const WeatherSound& sound : mPlaying) {
        if (sound.category == category && sound.level == level) {
            return;
        }
    }
    const StringRef name = PickSound(category, level);
    if (name.IsNull() || mSoundSystem == nullptr) {
        return;
    }
    const auto sample = mSoundSystem->FindSample(name);
    if (sample != 0 && mSoundSystem->IsSamplePlaying(sample)) {
        for (WeatherSound& sound : mPlaying) {
            if (sound.sample == sample && sound.current < 1.0f) {
                sound.from = 0.0f;
                sound.to = 1.0f;
                sound.fadeStart = mNow();
                sound.fadeLength = fadeMs;
                sound.fading = true;
                break;
            }
        }
        return;
    }
    // Must come before the new entry is added, or the new sound would be faded out along with the
    // old ones.
    StopCategory(category, fadeMs);
    const auto handle = mSoundSystem->PlaySound(name, 0);
    if (handle != 0) {
        mSoundSystem->SetSoundVolume(handle, 0.0f, 0.5f);
    }
    WeatherSound sound;
    sound.sample = handle;
    sound.category = category;
    // This is the requested level, even if PickSound fell back to another, so repeated calls at
    // the same intensity match the check above.
    sound.level = level;
    sound.from = 0.0f;
    sound.to = 1.0f;
    sound.current = 0.0f;
    sound.fadeStart = mNow();
    sound.fadeLength = fadeMs;
    sound.fading = true;
    mPlaying.push_back(sound);
}

void CWeatherAudio::StopCategory(int32_t category, uint32_t fadeMs) {
    for (WeatherSound& sound : mPlaying) {
        if (sound.category == category) {
            RampOut(sound, fadeMs);
        }
    }
}

void CWeatherAudio::FadeAll(uint32_t fadeMs) {
    for (WeatherSound& sound : mPlaying) {
        RampOut(sound, fadeMs);
    }
}

void CWeatherAudio::SetMasterVolume(float target, uint32_t fadeMs) {
    mMasterFrom = mMasterVolume;
    mMasterTo = target;
    mMasterFadeStartMs = mNow();
    mMasterFadeMs = fadeMs;
}

void CWeatherAudio::Update() {
    const uint32_t now = mNow();
    bool masterChanged = false;
    if (mMasterVolume != mMasterTo) {
        const float p = Progress(now, mMasterFadeStartMs, mMasterFadeMs);
        mMasterVolume = mMasterFrom + (mMasterTo - mMasterFrom) * p;
        // Makes the loop below resend the volume of sounds that are not fading themselves.
        masterChanged = true;
    }
    for (auto it = mPlaying.begin(); it != mPlaying.end();) {
        WeatherSound& sound = *it;
        if (!sound.fading && !masterChanged) {
            ++it;
            continue;
        }
        bool done = false;
        if (sound.fading) {
            const float p = Progress(now, sound.fadeStart, sound.fadeLength);
            sound.current = sound.from + (sound.to - sound.from) * p;
            done = p >= 1.0f;
        }
        if (mSoundSystem != nullptr && sound.sample != 0) {
            mSoundSystem->SetSoundVolume(sound.sample, sound.current * mMasterVolume, 0.5f);
        }
        if (done) {
            sound.fading = false;
            if (sound.to == 0.0f) {
                if (mSoundSystem != nullptr && sound.sample != 0) {
                    mSoundSystem->StopSound(sound.sample);
                }
                // The erase invalidates the sound reference and yields the next element, so the
                // loop continues without advancing again.
                it = mPlaying.erase(it);
                continue;
            }
        }
        ++it;
    }
}
