/*
 * Owns the output device, the 3D providers and the cached 2D samples and audio files, and steers
 * them from the listener's state. SelectProvider makes one provider current; 3D calls go to it and
 * mostly do nothing without one. UpdateListener is the regular tick: it advances the clock, stores
 * the listener's pose, picks the room type, moves tracked sounds and updates the provider. The
 * bank and clock are shared with the providers through context_, which is why construction and
 * teardown follow a strict order.
 */
#include "knclient/sound/SoundSystem.h"

#include <algorithm>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "knclient/sound/AudioFile.h"
#include "knclient/sound/SampleBank.h"
#include "platform/sound/NullAudioDevice.h"

namespace {

// Falls back to a null device, so the rest of the class can call device_ without testing for one.
std::unique_ptr<platform::sound::AudioDevice> OpenOutput() {
    std::unique_ptr<platform::sound::AudioDevice> device = platform::sound::CreateOpenALDevice();
    if (device) {
        return device;
    }
    klog::Warning("SoundSystem", "SoundSystem", "No audio output device; playing without sound");
    return std::make_unique<platform::sound::NullAudioDevice>();
}

}  // namespace

SoundSystem::SoundSystem() : SoundSystem(OpenOutput()) {}

SoundSystem::SoundSystem(std::unique_ptr<platform::sound::AudioDevice> device,
                         std::string contentRoot)
    : device_(std::move(device)) {
    // Must be set before the providers are made, since their constructor binds the voices to this
    // device.
    context_.device = device_.get();
    context_.contentRoot = std::move(contentRoot);
    // Until another source is set, time is the sum of the dt values given to UpdateListener. The
    // lambda refers to this object, so the context can't be used beyond its life.
    context_.frameTime = [this] { return listenerTime_; };
    listenerMatrix_.SetIdentity();
    // One provider for each name the device offers; they stay closed until SelectProvider opens
    // one.
    for (const std::string& name : device_->GetProviderNames()) {
        providers_[StringRef(name.c_str())] = std::make_unique<Sound3DProvider>(context_, name);
    }
}

// Order matters. The provider is closed while the bank still exists, because its voices give back
// references to bank samples. 2D handles are unloaded before their records go, and the records go
// before the audio files they point to. The bank is dropped last.
SoundSystem::~SoundSystem() {
    if (provider_ != nullptr) {
        provider_->Close();
        provider_ = nullptr;
    }
    providers_.clear();
    for (auto& [name, sample] : samples_) {
        if (sample->handle != 0) {
            device_->UnloadSample(sample->handle);
        }
    }
    samples_.clear();
    audioFiles_.clear();
    context_.bank.reset();
}

SoundSystem& SoundSystem::GetInstance() {
    return Services::Require<SoundSystem>();
}

// An empty function brings back the built-in listener clock, so Now always has something to call.
void SoundSystem::SetFrameTimeSource(std::function<float()> source) {
    if (source) {
        context_.frameTime = std::move(source);
    } else {
        context_.frameTime = [this] { return listenerTime_; };
    }
}

bool SoundSystem::SelectProvider(const std::string& providerName, const std::string& bankName,
                                 bool lowQuality) {
    // The old provider is closed before the new one is looked up, so an unknown name or a failed
    // open leaves no provider selected. Tracked ids belong to the ended voices and are dropped as
    // well.
    if (provider_ != nullptr) {
        provider_->Close();
        provider_ = nullptr;
    }
    tracked_.clear();
    auto it = providers_.find(StringRef(providerName.c_str()));
    if (it == providers_.end()) {
        klog::Info("SoundSystem", "SelectProvider", "3D audio provider %s not found.",
                   providerName.c_str());
        return false;
    }
    if (!it->second->Open(bankName, lowQuality)) {
        klog::Info("SoundSystem", "SelectProvider", "3D audio provider %s failed to open",
                   providerName.c_str());
        return false;
    }
    provider_ = it->second.get();
    // Each provider keeps its own 3D volume, which may date from an earlier selection or still be
    // the default.
    provider_->Set3DVolume(volume3D_);
    if ((flags_ & kEnvironment) != 0 && provider_->SupportsRoomTypes()) {
        provider_->SetEffectsLevel(reverbLevel_);
    }
    return true;
}

bool SoundSystem::HasProvider(const std::string& name) const {
    return providers_.count(StringRef(name.c_str())) != 0;
}

void SoundSystem::GetProviderNames(std::vector<std::string>& names) const {
    names = device_->GetProviderNames();
}

bool SoundSystem::SupportsRoomTypes() const {
    return provider_ != nullptr && provider_->SupportsRoomTypes();
}

// Muting ends the playing 3D voices and forgets the tracked ones, so unmuting only allows new
// sounds and resumes none.
void SoundSystem::SetMuted(bool muted) {
    if (!muted) {
        flags_ &= ~kMuted;
        return;
    }
    flags_ |= kMuted;
    if (provider_ != nullptr) {
        provider_->EndAllVoices();
    }
    tracked_.clear();
}

void SoundSystem::SetEnvironmentEnabled(bool enabled) {
    if (enabled) {
        flags_ |= kEnvironment;
        if (provider_ != nullptr && provider_->SupportsRoomTypes()) {
            provider_->SetEffectsLevel(reverbLevel_);
        }
    } else {
        flags_ &= ~kEnvironment;
        if (provider_ != nullptr) {
            // Silences the effect on playing voices but keeps reverbLevel_, so enabling the
            // environment again brings the old level back.
            provider_->SetEffectsLevel(0.0f);
        }
    }
}

// Only the flag changes here; the room type follows at the next UpdateListener.
void SoundSystem::SetUnderWater(bool underWater) {
    flags_ = underWater ? (flags_ | kUnderWater) : (flags_ & ~kUnderWater);
}

void SoundSystem::SetReverbLevel(float level) {
    // Stored even while the environment is off, for SetEnvironmentEnabled to apply later.
    reverbLevel_ = level;
    if ((flags_ & kEnvironment) != 0 && provider_ != nullptr) {
        provider_->SetEffectsLevel(level);
    }
}

void SoundSystem::SetRoomType(int32_t type) {
    // Valid types run from 0 to kRoomTypeCount - 1; others are ignored and the current room stays.
    if (type < 0 || type >= platform::sound::kRoomTypeCount) {
        return;
    }
    if ((flags_ & kEnvironment) == 0 || provider_ == nullptr) {
        return;
    }
    provider_->SetRoomType(type);
}

void SoundSystem::Set3DVolume(float volume) {
    // Kept without a provider too; SelectProvider passes it on.
    volume3D_ = std::clamp(volume, 0.0f, 1.0f);
    if (provider_ != nullptr) {
        provider_->Set3DVolume(volume3D_);
    }
}

void SoundSystem::SetMaxVoices(int32_t count) {
    if (provider_ != nullptr) {
        provider_->SetVoiceLimit(count);
    }
}

// 2D samples are stopped but stay loaded; IdleSweep unloads them once they have been idle long
// enough.
void SoundSystem::StopAll() {
    for (auto& [name, sample] : samples_) {
        if (sample->handle != 0) {
            device_->StopSample(sample->handle);
        }
    }
    if (provider_ != nullptr) {
        provider_->EndAllVoices();
    }
    tracked_.clear();
}

// Projects the offset from the listener onto the rows of its matrix, which puts the listener at
// the origin. With an unturned listener at (10, 0, 0), a sound at (13, 4, 0) becomes (3, 4, 0), so
// its squared distance is simply 9 + 16 = 25.
Vector3d SoundSystem::ToListenerSpace(const Vector3d& position) const {
    const Vector3d d = position - listenerPosition_;
    return {listenerMatrix_.GetRow(0).Dot(d), listenerMatrix_.GetRow(1).Dot(d),
            listenerMatrix_.GetRow(2).Dot(d)};
}

void SoundSystem::UpdateListener(float dt, const Vector3d& position, const int32_t angles[3],
                                 int32_t location, bool caveFlag) {
    // Advanced first, so that the sweep below already sees this tick's time when the built-in
    // clock is in use.
    listenerTime_ += dt;
    sweepTimer_ += dt;
    if (sweepTimer_ > kSweepInterval) {
        sweepTimer_ = 0.0f;
        IdleSweep();
    }
    // The pose has to be stored before UpdateTracked runs, as ToListenerSpace reads it; otherwise
    // tracked sounds would lag behind the listener.
    listenerPosition_ = position;
    std::copy(angles, angles + 3, listenerAngles_);
    listenerMatrix_.SetRotationAngles(angles[0], angles[1], angles[2]);
    listenerMatrix_.SetTranslation(position);
    listenerLocation_ = location;
    flags_ = caveFlag ? (flags_ | kCave) : (flags_ & ~kCave);

    if ((flags_ & kEnvironment) != 0) {
        // The first match wins: water, then an inside location, then the cave flag. A listener
        // under water in a cave therefore gets kRoomUnderWater.
        int32_t room = kRoomPlain;
        if ((flags_ & kUnderWater) != 0) {
            room = kRoomUnderWater;
        } else if (location != kOutsideLocation) {
            room = kRoomRoom;
        } else if (caveFlag) {
            room = kRoomCave;
        }
        SetRoomType(room);
    }
    trackTimer_ += dt;
    if (trackTimer_ > kTrackInterval) {
        // Reset to zero instead of reduced by the interval, so one very long tick causes a single
        // pass and not a burst of them.
        trackTimer_ = 0.0f;
        UpdateTracked();
    }
    if (provider_ != nullptr) {
        provider_->Update(dt);
    }
}

// Tracked sounds are stored in world space and voices in listener space, so even a sound that
// stands still must be converted again when the listener moves or turns. Finished sounds are
// erased on the way, and without a provider all entries go. MoveVoice also adjusts the priority on
// each pass.
void SoundSystem::UpdateTracked() {
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        bool keep = false;
        if (provider_ != nullptr && !provider_->IsVoiceDone(it->first)) {
            const Vector3d local = ToListenerSpace(it->second);
            keep = provider_->MoveVoice(it->first, local);
        }
        it = keep ? std::next(it) : tracked_.erase(it);
    }
}

void SoundSystem::IdleSweep() {
    const float now = Now();
    for (auto it = samples_.begin(); it != samples_.end();) {
        Sample2D& sample = *it->second;
        if (sample.handle != 0 && device_->IsSamplePlaying(sample.handle)) {
            // A playing sample counts as just used, so its idle time runs from the last sweep that
            // found it playing.
            sample.lastUse = now;
            ++it;
            continue;
        }
        if (now - sample.lastUse >= kIdleRelease) {
            if (sample.handle != 0) {
                device_->UnloadSample(sample.handle);
            }
            // Gives back the sample's claim on its file; without this the user count would never
            // reach 0 and the loop below would keep the data loaded.
            if (sample.file != nullptr) {
                sample.file->RemoveUser();
            }
            // erase returns the next element, so the loop must not advance again.
            it = samples_.erase(it);
            continue;
        }
        ++it;
    }
    // Runs after the samples so that files they have just given up can go in the same sweep, if
    // idle long enough themselves. Only the data is released; the entry stays in the map.
    for (auto& [name, file] : audioFiles_) {
        if (file && file->GetUsers() == 0 && file->HasData() &&
            now - file->GetLastUse() >= kIdleRelease) {
            file->Release();
        }
    }
}
