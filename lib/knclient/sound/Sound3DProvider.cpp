/*
 * Plays bank samples on a fixed array of device voices and hands callers a play id for each sound
 * it starts. Open must succeed first: it opens the device's provider and, the first time, fills
 * the sample bank in the shared SoundContext. StartVoice then picks a voice by distance and
 * priority, takes a sample reference from the bank and passes both to the voice. Later calls find
 * the voice again through its play id, while Update lowers priorities over time so that older
 * one-shots give way. Close ends the voices and returns their sample references, but leaves the
 * bank for the next open.
 */
#include "knclient/sound/Sound3DProvider.h"

#include <algorithm>

#include "knclient/sound/SampleBank.h"

Sound3DProvider::Sound3DProvider(SoundContext& context, std::string name)
    : context_(context), name_(std::move(name)) {
    for (int i = 0; i < platform::sound::kVoiceCount; ++i) {
        voices_[i].Bind(context_.device, i);
    }
}

Sound3DProvider::~Sound3DProvider() {
    Close();
}

// The device is tried before anything else, so a failed open leaves the bank and this provider's
// state as they were.
bool Sound3DProvider::Open(const std::string& bankName, bool lowQuality) {
    if (!context_.device->OpenProvider(name_)) {
        return false;
    }
    // An existing bank is reused as it is; bankName and lowQuality then have no effect.
    if (!context_.bank) {
        context_.bank = std::make_unique<SampleBank>(context_.contentRoot);
        context_.bank->OpenBanks(bankName, lowQuality);
    }
    maxSamples_ = context_.device->GetMaxSamples();
    voiceLimit_ = std::min(voiceLimit_, maxSamples_);
    if (context_.device->SupportsRoomTypes()) {
        flags_ |= kSupportsRoomTypes;
    } else {
        flags_ &= ~kSupportsRoomTypes;
    }
    roomType_ = 0;
    open_ = true;
    return true;
}

// Also run by the destructor, where the open_ test makes it a no-op after an explicit close. The
// bank in the context must still exist here, because the voices hold pointers to samples in its
// cache. Each voice is ended before its reference goes, so the count stays up for as long as the
// voice may play.
void Sound3DProvider::Close() {
    if (!open_) {
        return;
    }
    const float now = context_.Now();
    for (Sound3DVoice& voice : voices_) {
        voice.End();
        voice.ReleaseSample(now);
    }
    context_.device->CloseProvider();
    open_ = false;
}

// Voices that never started, or whose start was refused, hold id 0, so looking up 0 would return
// an idle voice. A sound that has run out is still found, since a voice keeps its id until its
// next start.
Sound3DVoice* Sound3DProvider::FindVoice(int32_t playId) {
    if (playId == 0 || !open_) {
        return nullptr;
    }
    for (Sound3DVoice& voice : voices_) {
        if (voice.GetPlayId() == playId) {
            return &voice;
        }
    }
    return nullptr;
}

int32_t Sound3DProvider::StartVoice(StringRef name, const VoiceRequest& request) {
    if (!open_ || !context_.bank) {
        return 0;
    }
    // Positions are relative to the listener, so the dot product with itself is the squared
    // distance and no square root is needed.
    const float d2 = request.position.Dot(request.position);
    if (d2 > request.maxDistance * request.maxDistance) {
        return 0;
    }
    const int32_t priority =
        AdjustPriorityForDistance(BasePriorityFromFlags(request.playFlags), d2);
    Sound3DVoice* chosen = nullptr;
    Sound3DVoice* candidate = nullptr;
    // The first finished voice wins at once. Failing that, the unprotected voice with the lowest
    // priority strictly below the new one is taken over, the earlier voice winning a tie. A
    // default sound 15 units away has 225 as its squared distance and gets 1000 + 500 = 1500: it
    // can replace a voice at 1400, but not one at 1500.
    for (Sound3DVoice& voice : voices_) {
        if (voice.IsDone()) {
            chosen = &voice;
            break;
        }
        if ((voice.GetPlayFlags() & kSoundProtected) == 0 && voice.GetPriority() < priority &&
            (candidate == nullptr || voice.GetPriority() < candidate->GetPriority())) {
            candidate = &voice;
        }
    }
    if (chosen == nullptr) {
        chosen = candidate;
    }
    if (chosen == nullptr) {
        return 0;
    }
    const float now = context_.Now();
    // Fetched only once a voice is certain, because the call adds a reference that Start must take
    // over; an earlier return after it would leave the sample referenced for good.
    SampleData* sample = context_.bank->GetSampleData(name, now);
    if (sample == nullptr) {
        return 0;
    }
    return chosen->Start(sample, request, priority, volume3D_, now);
}

bool Sound3DProvider::MoveVoice(int32_t playId, const Vector3d& position) {
    Sound3DVoice* voice = FindVoice(playId);
    if (voice == nullptr) {
        return false;
    }
    // From the current value: each move near the listener raises it again,
    // each one far away lowers it again.
    voice->SetPriority(AdjustPriorityForDistance(voice->GetPriority(), position.Dot(position)));
    voice->SetPosition(position);
    return true;
}

void Sound3DProvider::EndVoice(int32_t playId) {
    if (Sound3DVoice* voice = FindVoice(playId)) {
        voice->End();
    }
}

void Sound3DProvider::EndAllVoices() {
    if (!open_) {
        return;
    }
    for (Sound3DVoice& voice : voices_) {
        voice.End();
    }
}

// An unknown id counts as done, which covers a sound whose voice has since been given to another.
bool Sound3DProvider::IsVoiceDone(int32_t playId) {
    Sound3DVoice* voice = FindVoice(playId);
    return voice == nullptr || voice->IsDone();
}

void Sound3DProvider::SetVoiceRoomOcclusion(int32_t playId, float value) {
    if (Sound3DVoice* voice = FindVoice(playId)) {
        voice->SetRoomOcclusion(value);
    }
}

void Sound3DProvider::SetRoomType(int32_t type) {
    if (type != roomType_) {
        roomType_ = type;
        context_.device->SetRoomType(type);
    }
}

void Sound3DProvider::Set3DVolume(float volume) {
    if (volume == volume3D_) {
        return;
    }
    volume3D_ = volume;
    if (!open_) {
        return;
    }
    for (Sound3DVoice& voice : voices_) {
        if (!voice.IsDone()) {
            // Passes the voice's own volume back so that the gain is worked out anew: 0.8 under a
            // new 3D volume of 0.5 gives 0.4.
            voice.SetVolume(voice.GetVolume(), volume3D_);
        }
    }
}

void Sound3DProvider::SetEffectsLevel(float level) {
    if (!open_ || !SupportsRoomTypes()) {
        return;
    }
    for (Sound3DVoice& voice : voices_) {
        if (!voice.IsDone()) {
            voice.SetEffectsLevel(level);
        }
    }
}

void Sound3DProvider::Update(float dt) {
    if (!open_) {
        return;
    }
    busyVoices_ = 0;
    for (Sound3DVoice& voice : voices_) {
        if (!voice.IsDone()) {
            ++busyVoices_;
        }
    }
    // About five times a second, playing one-shots lose 10 priority, down to 0 and no lower, as a
    // negative value would mark the voice as done. Loops are exempt, so they don't become easier
    // to replace just by playing long.
    decayTimer_ += dt;
    if (decayTimer_ > 0.2f) {
        decayTimer_ = 0.0f;
        for (Sound3DVoice& voice : voices_) {
            if (!voice.IsDone() && !voice.IsLooping() && voice.GetPriority() > 0) {
                voice.SetPriority(std::max(0, voice.GetPriority() - 10));
            }
        }
    }
}

void Sound3DProvider::SetVoiceLimit(int32_t limit) {
    voiceLimit_ = std::min(limit, platform::sound::kVoiceCount);
}
