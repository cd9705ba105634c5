/*
 * Simulates a sound output in memory: calls change plain records of voices and samples and add
 * lines to a text log, and no audio is produced. Voices answer only while a provider is open,
 * whereas samples work without one. Time moves only through the public clock now, and a sound that
 * has run out is marked stopped when IsVoiceDone or IsSamplePlaying asks, not when the clock
 * advances.
 */
#include "platform/sound/NullAudioDevice.h"

#include <cstdarg>
#include <cstdio>

namespace platform::sound {
namespace {

// Seconds a voice's sound lasts at its current rate over all its loops.
double VoiceSeconds(const NullAudioDevice::Voice& voice) {
    // The current rate is applied to the whole sound, including the part already played. At 22050
    // Hz and 16 bits, 88200 bytes with 2 loops last 88200 / 44100 * 2 = 4 seconds. A rate of 0
    // gives a length of 0, so a voice with a finite loop count then reads as done at once.
    const double bytesPerSecond =
        static_cast<double>(voice.rate) * static_cast<double>(voice.sound.bits / 8);
    if (bytesPerSecond <= 0.0) {
        return 0.0;
    }
    return static_cast<double>(voice.sound.size) / bytesPerSecond * voice.sound.loopCount;
}

}  // namespace

NullAudioDevice::NullAudioDevice() : providerNames{"Null Output", kFallbackProviderName} {}

std::vector<std::string> NullAudioDevice::GetProviderNames() const {
    return providerNames;
}

bool NullAudioDevice::OpenProvider(const std::string& name) {
    // Logged before the close, so reopening shows OpenProvider first and CloseProvider after it.
    // The old provider is closed even when the new name is refused or unknown.
    Log("OpenProvider %s", name.c_str());
    CloseProvider();
    if (refuseOpen) {
        return false;
    }
    for (const std::string& known : providerNames) {
        if (known == name) {
            providerOpen = true;
            openProvider = name;
            roomType = -1;
            return true;
        }
    }
    return false;
}

void NullAudioDevice::CloseProvider() {
    if (!providerOpen) {
        return;
    }
    Log("CloseProvider");
    // Voices stop without their ends counter going up, so ends counts explicit EndVoice calls
    // only. Samples are left as they are.
    for (Voice& voice : voices_) {
        voice.playing = false;
    }
    providerOpen = false;
    openProvider.clear();
}

void NullAudioDevice::SetRoomType(int32_t type) {
    Log("SetRoomType %d", type);
    roomType = type;
}

// Gate for the voice calls: with no open provider or an index outside 0..kVoiceCount-1 they do
// nothing and leave no log line.
NullAudioDevice::Voice* NullAudioDevice::ValidVoice(int voice) {
    if (!providerOpen || voice < 0 || voice >= kVoiceCount) {
        return nullptr;
    }
    return &voices_[voice];
}

int32_t NullAudioDevice::StartVoice(int voice, const VoiceSound& sound) {
    Voice* v = ValidVoice(voice);
    if (v == nullptr || sound.data == nullptr || sound.rate <= 0) {
        return 0;
    }
    Log("StartVoice %d", voice);
    v->playing = true;
    // Copies the description but not the audio: data still points at the caller's bytes. Later
    // position changes go into this copy, while gain and rate changes go into the separate fields
    // below.
    v->sound = sound;
    v->startTime = now;
    v->baseRate = v->rate = sound.rate;
    v->gain = sound.gain;
    v->occlusion = 0.0f;
    // A negative level means no room effect, which is recorded as 0. Occlusion also restarts at 0,
    // so nothing carries over from the voice's previous sound.
    v->effectsLevel = sound.effectsLevel < 0.0f ? 0.0f : sound.effectsLevel;
    ++v->starts;
    return sound.rate;
}

void NullAudioDevice::EndVoice(int voice) {
    // A voice that is already stopped is neither logged nor counted. One whose time has run out
    // but has not been polled still has playing set, so it counts as ended here.
    if (Voice* v = ValidVoice(voice); v != nullptr && v->playing) {
        Log("EndVoice %d", voice);
        v->playing = false;
        ++v->ends;
    }
}

bool NullAudioDevice::IsVoiceDone(int voice) {
    Voice* v = ValidVoice(voice);
    if (v == nullptr || !v->playing) {
        return true;
    }
    // Loop count 0 must be tested apart, since it makes VoiceSeconds return 0 and an endless voice
    // would finish at once.
    if (v->sound.loopCount != 0 && now - v->startTime >= VoiceSeconds(*v)) {
        v->playing = false;
    }
    return !v->playing;
}

void NullAudioDevice::SetVoicePosition(int voice, const AudioVector& position) {
    if (Voice* v = ValidVoice(voice)) {
        Log("SetVoicePosition %d %.3f %.3f %.3f", voice, position.x, position.y, position.z);
        v->sound.position = position;
    }
}

void NullAudioDevice::SetVoiceGain(int voice, float gain) {
    if (Voice* v = ValidVoice(voice)) {
        Log("SetVoiceGain %d %.3f", voice, gain);
        v->gain = gain;
    }
}

void NullAudioDevice::SetVoiceRate(int voice, int32_t rate) {
    if (Voice* v = ValidVoice(voice)) {
        Log("SetVoiceRate %d %d", voice, rate);
        v->rate = rate;
    }
}

void NullAudioDevice::SetVoiceOcclusion(int voice, float occlusion) {
    if (Voice* v = ValidVoice(voice)) {
        Log("SetVoiceOcclusion %d %.3f", voice, occlusion);
        v->occlusion = occlusion;
    }
}

void NullAudioDevice::SetVoiceEffectsLevel(int voice, float level) {
    if (Voice* v = ValidVoice(voice)) {
        Log("SetVoiceEffectsLevel %d %.3f", voice, level);
        v->effectsLevel = level;
    }
}

// Stops the voice as if its sound had run out: no log line, no change to ends. It checks the range
// itself, so it also works with the provider closed.
void NullAudioDevice::FinishVoice(int voice) {
    if (voice >= 0 && voice < kVoiceCount) {
        voices_[voice].playing = false;
    }
}

SampleHandle NullAudioDevice::LoadSample(PcmSound sound) {
    if (sound.data.empty() || sound.rate == 0) {
        return 0;
    }
    // Handles count up from 1, which keeps 0 free to mean none. A refused sound uses up no handle
    // and is not logged.
    const SampleHandle handle = nextHandle_++;
    Log("LoadSample %u", handle);
    samples_[handle].sound = std::move(sound);
    return handle;
}

void NullAudioDevice::UnloadSample(SampleHandle handle) {
    if (samples_.erase(handle) != 0) {
        Log("UnloadSample %u", handle);
    }
}

NullAudioDevice::Sample* NullAudioDevice::ValidSample(SampleHandle handle) {
    auto it = samples_.find(handle);
    return it == samples_.end() ? nullptr : &it->second;
}

const NullAudioDevice::Sample* NullAudioDevice::FindSample(SampleHandle handle) const {
    auto it = samples_.find(handle);
    return it == samples_.end() ? nullptr : &it->second;
}

bool NullAudioDevice::PlaySample(SampleHandle handle, int32_t loopCount) {
    Sample* s = ValidSample(handle);
    if (s == nullptr) {
        return false;
    }
    // Playing a sample that is already running restarts its clock and adds to plays, but does not
    // add to stops.
    Log("PlaySample %u %d", handle, loopCount);
    s->playing = true;
    s->loopCount = loopCount;
    s->startTime = now;
    ++s->plays;
    return true;
}

void NullAudioDevice::StopSample(SampleHandle handle) {
    if (Sample* s = ValidSample(handle); s != nullptr && s->playing) {
        Log("StopSample %u", handle);
        s->playing = false;
        ++s->stops;
    }
}

bool NullAudioDevice::IsSamplePlaying(SampleHandle handle) {
    Sample* s = ValidSample(handle);
    if (s == nullptr || !s->playing) {
        return false;
    }
    // A 500 ms sample with 3 loops lasts 1.5 seconds. For loop count 0 this product is 0, so the
    // test below leaves endless samples out.
    const double seconds = s->sound.LengthMs() * 0.001 * s->loopCount;
    if (s->loopCount != 0 && now - s->startTime >= seconds) {
        s->playing = false;
    }
    return s->playing;
}

void NullAudioDevice::SetSampleVolumePan(SampleHandle handle, float volume, float pan) {
    if (Sample* s = ValidSample(handle)) {
        Log("SetSampleVolumePan %u %.3f %.3f", handle, volume, pan);
        s->volume = volume;
        s->pan = pan;
    }
}

uint32_t NullAudioDevice::GetSampleLengthMs(SampleHandle handle) const {
    const Sample* s = FindSample(handle);
    return s == nullptr ? 0 : s->sound.LengthMs();
}

void NullAudioDevice::FinishSample(SampleHandle handle) {
    if (Sample* s = ValidSample(handle)) {
        s->playing = false;
    }
}

// Matches plain text from the start of the line, so "StartVoice 1" also counts "StartVoice 12",
// and an empty prefix counts every logged call.
int NullAudioDevice::CountCalls(const std::string& prefix) const {
    int count = 0;
    for (const std::string& call : calls) {
        if (call.compare(0, prefix.size(), prefix) == 0) {
            ++count;
        }
    }
    return count;
}

void NullAudioDevice::Log(const char* format, ...) {
    // Longer lines are cut to 159 characters plus the terminator, which can shorten a long
    // provider name in the log.
    char line[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    calls.emplace_back(line);
}

}  // namespace platform::sound
