// The 3D half of the sound system: bank samples on the provider's voices.
#include "knclient/sound/SampleBank.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/properties/Properties.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "platform/sound/PcmSound.h"

namespace {

// Takes 5 percent of the range, but at least 1: a range of 100 gives 5, a range of 20 gives 1, and
// shorter ranges stay at 1.
float VoiceMinDistanceForRange(float range) {
    return range >= 20.0f ? range * 0.05f : 1.0f;
}

}  // namespace

// Guards starting and moving voices. StopSound3D does not ask it, so a voice can still be ended
// while the sound is off or muted.
bool SoundSystem::Playable3D() const {
    return !soundOff_ && (flags_ & kMuted) == 0 && provider_ != nullptr;
}

// Starts a bank sample on a provider voice and returns its play id, or 0 when sound is off or
// muted, there is no provider, the name is null or no voice was started. The provider gets the
// position in listener space, while tracking and the room test use the world position.
int32_t SoundSystem::PlaySound3D(StringRef name, int32_t loopCount, const Vector3d& position,
                                 const Vector3d& /*velocity*/, float minDistance, float maxDistance,
                                 float volume, uint32_t playFlags) {
    if (!Playable3D() || name.IsNull()) {
        return 0;
    }
    VoiceRequest request;
    request.loopCount = loopCount;
    request.position = ToListenerSpace(position);
    request.minDistance = minDistance;
    request.maxDistance = maxDistance;
    request.volume = volume;
    // Without the environment flag the voice starts with no reverb, whatever level is stored in
    // reverbLevel_.
    request.reverbLevel = (flags_ & kEnvironment) != 0 ? reverbLevel_ : 0.0f;
    request.playFlags = playFlags;
    const int32_t playId = provider_->StartVoice(name, request);
    if (playId == 0) {
        return 0;
    }
    // The world position is stored because a listener space position holds only for the listener's
    // place and heading at the time of this call.
    if ((playFlags & kSoundTracked) != 0) {
        tracked_[playId] = position;
    }
    // The dot product is the squared distance to the listener, so 32 means about 5.7 units. Nearer
    // sounds with this flag skip the room test, while kSoundNoRoomOcclusion skips it at any
    // distance.
    const bool skipNear = (playFlags & kSoundNoNearRoomOcclusion) != 0 &&
                          request.position.Dot(request.position) <= 32.0f;
    if ((playFlags & kSoundNoRoomOcclusion) == 0 && !skipNear) {
        ApplyRoomOcclusion(playId, position);
    }
    return playId;
}

int32_t SoundSystem::GetLocationOf(const Vector3d& position) const {
    if (engine_ != nullptr) {
        return static_cast<int32_t>(engine_->GetLocationId(position));
    }
    return locationSource_ ? locationSource_(position) : kOutsideLocation;
}

// Compares location ids for equality only: the listener's own location gives 0, any other gives
// 0.5, however near or far it is. It uses provider_ without a test, so callers must have checked
// it, as PlaySound3D and SetSoundPosition do through Playable3D.
void SoundSystem::ApplyRoomOcclusion(int32_t playId, const Vector3d& world) {
    const int32_t location = GetLocationOf(world);
    provider_->SetVoiceRoomOcclusion(playId, location == listenerLocation_ ? 0.0f : 0.5f);
}

// The range serves as the maximum distance, and the minimum distance is derived from it: a range
// of 60 gives 3.
int32_t SoundSystem::PlaySound3DAttenuated(StringRef name, int32_t loopCount,
                                           const Vector3d& position, float range, float volume,
                                           uint32_t playFlags) {
    return PlaySound3D(name, loopCount, position, Vector3d(), VoiceMinDistanceForRange(range),
                       range, volume, playFlags);
}

int32_t SoundSystem::PlaySound3DWithVelocity(StringRef name, int32_t loopCount,
                                             const Vector3d& position, const Vector3d& velocity,
                                             float range, float volume, uint32_t playFlags) {
    return PlaySound3D(name, loopCount, position, velocity, VoiceMinDistanceForRange(range), range,
                       volume, playFlags);
}

int32_t SoundSystem::PlaySoundEntry(const SoundEntry& entry, int32_t loopCount,
                                    const Vector3d& position, uint32_t playFlags) {
    // A sound table entry holds the volume first and the range second.
    return PlaySound3DAttenuated(entry.name, loopCount, position, entry.second, entry.first,
                                 playFlags);
}

void SoundSystem::SetSoundPosition(int32_t playId, const Vector3d& position) {
    if (!Playable3D() || playId == 0) {
        return;
    }
    // When the provider does not move the voice, the room occlusion and the tracked position are
    // left alone.
    if (!provider_->MoveVoice(playId, ToListenerSpace(position))) {
        return;
    }
    ApplyRoomOcclusion(playId, position);
    auto it = tracked_.find(playId);
    // Only a sound that was started as tracked has an entry; moving an untracked one does not add
    // it.
    if (it != tracked_.end()) {
        it->second = position;
    }
}

void SoundSystem::StopSound3D(int32_t playId) {
    if (provider_ != nullptr) {
        provider_->EndVoice(playId);
    }
    // Erased outside the provider test, so the entry goes even when no provider is open. An id
    // that was never tracked is simply not found.
    tracked_.erase(playId);
}

// Id 0, the result of a failed start, counts as done, and so does every id without a provider. A
// caller waiting for the end of a sound that never started is therefore not held up.
bool SoundSystem::IsSoundDone(int32_t playId) {
    return playId == 0 || provider_ == nullptr || provider_->IsVoiceDone(playId);
}

void SoundSystem::SetSoundVolume3D(int32_t playId, float volume) {
    if (provider_ == nullptr) {
        return;
    }
    // An id with no voice is ignored. The provider's 3D volume is passed along with the sound's
    // own, so the voice has both at hand; occlusion and pitch below need only their own value.
    if (Sound3DVoice* voice = provider_->FindVoice(playId)) {
        voice->SetVolume(volume, provider_->Get3DVolume());
    }
}

void SoundSystem::SetSoundOcclusion(int32_t playId, float occlusion) {
    if (provider_ == nullptr) {
        return;
    }
    if (Sound3DVoice* voice = provider_->FindVoice(playId)) {
        voice->SetOcclusion(occlusion);
    }
}

void SoundSystem::SetSoundPitch(int32_t playId, float factor) {
    if (provider_ == nullptr) {
        return;
    }
    if (Sound3DVoice* voice = provider_->FindVoice(playId)) {
        voice->SetPitch(factor);
    }
}

bool SoundSystem::HasSample3D(StringRef name) const {
    return provider_ != nullptr && context_.bank && context_.bank->HasSample(name);
}

// Works out the length from the size, rate and bits of the bank entry, without starting a voice.
// It gives 0 when there is no provider, no bank or no data for the name, so 0 does not tell these
// cases apart.
int32_t SoundSystem::GetBankSampleLengthMs(StringRef name) {
    if (provider_ == nullptr || !context_.bank) {
        return 0;
    }
    const float now = Now();
    SampleData* data = context_.bank->GetSampleData(name, now);
    if (data == nullptr) {
        return 0;
    }
    data->Release(now);
    const SampleBankEntry& entry = data->GetEntry();
    return static_cast<int32_t>(
        platform::sound::PcmLengthMs(static_cast<uint64_t>(entry.size), entry.rate, entry.bits));
}
