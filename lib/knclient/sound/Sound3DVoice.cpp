/*
 * Drives one device voice: it turns a VoiceRequest and a bank sample into a device start, then
 * passes on changes of position, gain, rate and occlusion. Start takes over the caller's sample
 * reference and holds it until the next Start or ReleaseSample, even after the sound has run out.
 * Bind has to come first, since the other calls go to the bound device and index. The play id
 * counter and the record of the last started voice are shared by all voices of the process and
 * have no locking of their own.
 */
#include "knclient/sound/Sound3DVoice.h"

#include <algorithm>
#include <cstdint>

#include "core/diagnostics/CrashContext.h"
#include "knclient/sound/SampleBank.h"
#include "platform/sound/AudioDevice.h"

namespace {

int32_t gPlayIdCounter = 0;
// Remembers whose sample CrashContext describes, so that only that voice's destructor clears the
// record.
const Sound3DVoice* gLastStartedVoice = nullptr;

}  // namespace

// Tested from high to low, so flags 0x1 and 0x2 together give 3000; with no priority bit the
// result is 1000.
int32_t BasePriorityFromFlags(uint32_t playFlags) {
    if ((playFlags & kSoundPriority4000) != 0) {
        return 4000;
    }
    if ((playFlags & kSoundPriority3000) != 0) {
        return 3000;
    }
    if ((playFlags & kSoundPriority2000) != 0) {
        return 2000;
    }
    return 1000;
}

// The limits are squared distances: 20, 100 and 200 units. A priority of 1000 becomes 1500 at 10
// units, stays at 50, drops to 500 at 150 and to 0 at 250. Lowering stops at 0 because IsDone
// reads a negative priority as a finished voice.
int32_t AdjustPriorityForDistance(int32_t priority, float distanceSq) {
    if (priority == 4000) {
        return priority;
    }
    if (distanceSq < 400.0f) {
        // Raised move after move, it stops at the largest value.
        return priority > INT32_MAX - 500 ? INT32_MAX : priority + 500;
    }
    if (distanceSq <= 10000.0f) {
        return priority;
    }
    if (distanceSq <= 40000.0f) {
        return priority <= 500 ? 0 : priority - 500;
    }
    return priority <= 1000 ? 0 : priority - 1000;
}

int32_t Sound3DVoice::NextPlayId() {
    // Unsigned arithmetic wraps without overflow; -1 is followed by 1.
    uint32_t next = static_cast<uint32_t>(gPlayIdCounter) + 1u;
    // 0 means "no sound" to callers, so it can't be given out as an id.
    if (next == 0) {
        next = 1;
    }
    gPlayIdCounter = static_cast<int32_t>(next);
    return gPlayIdCounter;
}

// Sets the last id given out, not the next one: after 41 the next start gets 42.
void Sound3DVoice::SetPlayIdCounter(int32_t value) {
    gPlayIdCounter = value;
}

Sound3DVoice::~Sound3DVoice() {
    if (gLastStartedVoice == this) {
        gLastStartedVoice = nullptr;
        CrashContext::ClearLastSample3d();
    }
}

void Sound3DVoice::Bind(platform::sound::AudioDevice* device, int index) {
    device_ = device;
    index_ = index;
}

int32_t Sound3DVoice::Start(SampleData* sample, const VoiceRequest& request, int32_t priority,
                            float volume3D, float now) {
    gLastStartedVoice = this;
    // Recorded before the device is called, so a crash during the start already names this sample.
    CrashContext::SetLastSample3d(sample->GetName().c_str(), sample->GetData(),
                                  static_cast<uint32_t>(sample->GetEntry().size));
    // Drops the reference of the previous sound. The caller has already added the new one, so
    // restarting the same sample takes its count from 1 to 2 and back to 1, never through 0.
    ReleaseSample(now);
    sample_ = sample;
    name_ = sample->GetName();
    playFlags_ = request.playFlags;
    // Any count other than 1 is marked as looping, so a sound asked to play three times is also
    // exempt from the provider's priority decay.
    flags_ = request.loopCount != 1 ? kLooping : 0;
    priority_ = priority;
    basePriority_ = BasePriorityFromFlags(request.playFlags);
    volume_ = std::clamp(request.volume, 0.0f, 1.0f);
    position_ = request.position;
    minDistance_ = request.minDistance;
    maxDistance_ = request.maxDistance;
    occlusion_ = 0.0f;
    roomOcclusion_ = 0.0f;

    const SampleBankEntry& entry = sample->GetEntry();
    platform::sound::VoiceSound sound;
    sound.data = sample->GetData();
    sound.size = static_cast<uint32_t>(entry.size);
    sound.rate = entry.rate;
    sound.bits = entry.bits;
    sound.position = {position_.x, position_.y, position_.z};
    sound.minDistance = minDistance_;
    sound.maxDistance = maxDistance_;
    sound.loopCount = request.loopCount;
    sound.gain = volume_ * volume3D;
    // A positive level is capped at 1, so 1.7 is sent as 1; zero or less is sent as -1, outside
    // the 0 to 1 range that SetEffectsLevel uses.
    sound.effectsLevel = request.reverbLevel > 0.0f ? std::min(request.reverbLevel, 1.0f) : -1.0f;
    const int32_t rate = device_->StartVoice(index_, sound);
    // With id 0 the voice reads as done and can be chosen again. It keeps the sample reference
    // until then, and no play id is used up.
    if (rate <= 0) {
        playId_ = 0;
        return 0;
    }
    playId_ = NextPlayId();
    // The rate the device reports, not the one in the bank entry, is what SetPitch multiplies.
    baseRate_ = rate_ = rate;
    return playId_;
}

void Sound3DVoice::ReleaseSample(float now) {
    if (sample_ != nullptr) {
        sample_->Release(now);
        sample_ = nullptr;
    }
}

void Sound3DVoice::SetPosition(const Vector3d& position) {
    position_ = position;
    device_->SetVoicePosition(index_, {position.x, position.y, position.z});
}

// Only tells the device to stop; the play id, priority and sample reference stay as they are.
void Sound3DVoice::End() {
    device_->EndVoice(index_);
}

// The first two tests settle the matter for a voice that never started, without asking the device.
bool Sound3DVoice::IsDone() const {
    return priority_ < 0 || playId_ == 0 || device_->IsVoiceDone(index_);
}

void Sound3DVoice::SetVolume(float volume, float volume3D) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    device_->SetVoiceGain(index_, volume_ * volume3D);
}

// The factor applies to the base rate, so calls don't compound: from 22050, a factor of 2 gives
// 44100 and a following 1 gives 22050 again. Factors beyond 0.25 to 4 are clamped, so 10 gives
// 88200.
void Sound3DVoice::SetPitch(float factor) {
    const float clamped = std::clamp(factor, 0.25f, 4.0f);
    const auto rate = static_cast<int32_t>(clamped * static_cast<float>(baseRate_));
    if (rate != rate_) {
        rate_ = rate;
        device_->SetVoiceRate(index_, rate_);
    }
}

// The two occlusions add up to at most 1: 0.7 and 0.5 give 1, not 1.2. With kSoundNoRoomOcclusion
// only the voice's own share counts.
void Sound3DVoice::ApplyOcclusion() {
    float total = occlusion_;
    if ((playFlags_ & kSoundNoRoomOcclusion) == 0) {
        total = std::min(1.0f, occlusion_ + roomOcclusion_);
    }
    device_->SetVoiceOcclusion(index_, total);
}

void Sound3DVoice::SetOcclusion(float occlusion) {
    const float clamped = std::clamp(occlusion, 0.0f, 1.0f);
    if (clamped == occlusion_) {
        return;
    }
    occlusion_ = clamped;
    ApplyOcclusion();
}

void Sound3DVoice::SetRoomOcclusion(float occlusion) {
    if ((playFlags_ & kSoundNoRoomOcclusion) != 0) {
        return;
    }
    // Clamped before the comparison, so 1.5 on a voice already at 1 causes no device call.
    const float clamped = std::clamp(occlusion, 0.0f, 1.0f);
    if (clamped == roomOcclusion_) {
        return;
    }
    roomOcclusion_ = clamped;
    ApplyOcclusion();
}

void Sound3DVoice::SetEffectsLevel(float level) {
    device_->SetVoiceEffectsLevel(index_, std::clamp(level, 0.0f, 1.0f));
}
