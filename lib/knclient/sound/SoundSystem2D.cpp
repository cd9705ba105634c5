// The 2D half of the sound system: whole sound files played by name.
#include <algorithm>
#include <cmath>

#include "core/diagnostics/Log.h"
#include "knclient/sound/AudioFile.h"
#include "knclient/sound/SoundSystem.h"

using platform::sound::SampleHandle;

// Finds a sample by name and loads it on first use, stamping its last use either way. Null means
// the file has no data. A file that has data but cannot be decoded still gives a sample, with
// handle 0, so callers that need sound test both the pointer and the handle.
Sample2D* SoundSystem::GetSample(StringRef name) {
    const float now = Now();
    auto loaded = samples_.find(name);
    if (loaded != samples_.end()) {
        loaded->second->lastUse = now;
        return loaded->second.get();
    }
    AudioFile* file = nullptr;
    auto known = audioFiles_.find(name);
    if (known != audioFiles_.end()) {
        if (!known->second) {
            return nullptr;  // tried before and missing
        }
        file = known->second.get();
        file->Load(now);
    } else {
        auto made = std::make_unique<AudioFile>(name, now);
        if (!made->HasData()) {
            // The null entry remembers the failure: the next request for this name finds it in
            // audioFiles_ and returns without building another AudioFile.
            audioFiles_[name] = nullptr;
            return nullptr;
        }
        file = made.get();
        audioFiles_[name] = std::move(made);
    }
    auto sample = std::make_unique<Sample2D>();
    sample->name = name;
    sample->file = file;
    sample->lastUse = now;
    // Tested again because an already known file reaches this point without a check of its data.
    // Without data the sample is still stored, with handle 0.
    if (file->HasData()) {
        platform::sound::PcmSound pcm;
        std::string error;
        const auto type = file->IsMp3() ? platform::sound::SoundFileType::kMp3
                                        : platform::sound::SoundFileType::kWav;
        const std::vector<uint8_t>& bytes = file->GetBytes();
        if (platform::sound::DecodeSoundFile(type, bytes.data(), bytes.size(), pcm, error)) {
            sample->handle = device_->LoadSample(std::move(pcm));
        } else {
            // The sample stays without a handle, so the file is not tried
            // (nor reported) again.
            klog::Warning("SoundSystem", "LoadSample", "Unable to play %s: %s", name.c_str(),
                          error.c_str());
            file->MarkUnloadable();
        }
    }
    file->AddUser();
    Sample2D* raw = sample.get();
    samples_[name] = std::move(sample);
    return raw;
}

Sample2D* SoundSystem::FindByHandle(SampleHandle handle) {
    // Every sample that could not be played holds handle 0, so without this test a search for 0
    // would return one of those.
    if (handle == 0) {
        return nullptr;
    }
    for (auto& [name, sample] : samples_) {
        if (sample->handle == handle) {
            return sample.get();
        }
    }
    return nullptr;
}

float SoundSystem::SampleVolume(const Sample2D& sample, float volume) const {
    const bool wav = sample.file != nullptr && !sample.file->IsMp3();
    return wav ? volume * masterVolume_ : volume;
}

SampleHandle SoundSystem::PlaySound(StringRef name, int32_t loopCount) {
    if (soundOff_) {
        return 0;
    }
    Sample2D* sample = GetSample(name);
    if (sample == nullptr || sample->handle == 0) {
        return 0;
    }
    // SetSoundVolume reaches the device only while a sample is playing. Values set on a stopped
    // sample are just stored, and this line hands them over before the start.
    device_->SetSampleVolumePan(sample->handle, SampleVolume(*sample, sample->volume), sample->pan);
    if (!device_->PlaySample(sample->handle, loopCount)) {
        return 0;
    }
    return sample->handle;
}

void SoundSystem::StopSound(SampleHandle handle) {
    // Only handles held in samples_ are passed on, so 0 or an unknown handle does nothing.
    if (FindByHandle(handle) != nullptr) {
        device_->StopSample(handle);
    }
}

bool SoundSystem::IsSamplePlaying(SampleHandle handle) {
    return FindByHandle(handle) != nullptr && device_->IsSamplePlaying(handle);
}

void SoundSystem::SetSampleVolume(StringRef name, float volume, float pan) {
    Sample2D* sample = GetSample(name);
    if (sample == nullptr) {
        return;
    }
    SetSoundVolume(sample->handle, volume, pan);
    // With handle 0 the call above finds no sample and stores nothing, so the clamped values are
    // kept here instead.
    if (sample->handle == 0) {
        sample->volume = std::clamp(volume, 0.0f, 1.0f);
        sample->pan = std::clamp(pan, 0.0f, 1.0f);
    }
}

void SoundSystem::SetSoundVolume(SampleHandle handle, float volume, float pan) {
    Sample2D* sample = FindByHandle(handle);
    if (sample == nullptr) {
        return;
    }
    sample->volume = std::clamp(volume, 0.0f, 1.0f);
    sample->pan = std::clamp(pan, 0.0f, 1.0f);
    if (device_->IsSamplePlaying(handle)) {
        device_->SetSampleVolumePan(handle, SampleVolume(*sample, sample->volume), sample->pan);
    }
}

SampleHandle SoundSystem::PreloadSample(StringRef name) {
    Sample2D* sample = GetSample(name);
    return sample == nullptr ? 0 : sample->handle;
}

SampleHandle SoundSystem::FindSample(StringRef name) const {
    auto it = samples_.find(name);
    return it == samples_.end() ? 0 : it->second->handle;
}

uint32_t SoundSystem::GetSampleLengthMs(StringRef name) {
    Sample2D* sample = GetSample(name);
    if (sample == nullptr || sample->handle == 0) {
        return 0;
    }
    return device_->GetSampleLengthMs(sample->handle);
}

void SoundSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (auto& [name, sample] : samples_) {
        const bool wav = sample->file != nullptr && !sample->file->IsMp3();
        if (wav && sample->handle != 0 && device_->IsSamplePlaying(sample->handle)) {
            device_->SetSampleVolumePan(sample->handle, sample->volume * masterVolume_,
                                        sample->pan);
        }
    }
}

bool SoundSystem::GetPanAndAttenuation(const Vector3d& position, float range, float& volume,
                                       float& pan) const {
    const Vector3d d = position - listenerPosition_;
    const float distance = std::sqrt(d.Dot(d));
    // A range of zero or less also returns here, which keeps the division below from dividing by
    // zero.
    if (distance >= range) {
        return false;
    }
    // The falloff is linear: at distance 10 of range 50 the volume is 0.8. From about distance 45
    // it is 0.1 or less and counts as inaudible. The volume argument has been overwritten by then,
    // so callers must go by the return value.
    volume = (range - distance) / range;
    if (volume <= 0.1f) {
        return false;
    }
    if (distance <= 2.0f) {
        pan = 0.0f;
        return true;
    }
    // Converts radians to a heading where a full turn is 16384 steps (2607.5945 times two pi). The
    // mask wraps negative angles, so -4096 becomes 12288.
    const auto angle = static_cast<int32_t>(std::atan2(d.y, d.x) * 2607.5945f) & 0x3FFF;
    int32_t diff = (listenerAngles_[2] - angle) & 0x3FFF;
    // Brings the difference into -8192..8191, the shorter way round: 12288 becomes -4096.
    if (diff >= 8192) {
        diff -= 16384;
    }
    // Exactly a quarter turn is not folded (pan 1.0 or -1.0).
    if (diff < -4096) {
        // A direction behind the listener is mirrored to the front on the same side. Here -6144
        // becomes -2048, a pan of -0.5; in the branch below 6144 becomes 2048, a pan of 0.5.
        diff = -8192 - diff;
    } else if (diff > 4096) {
        diff = 8192 - diff;
    }
    pan = static_cast<float>(diff) / 4096.0f;
    return true;
}
