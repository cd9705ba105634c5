/*
 * Plays the game's sounds through one OpenAL device and context that live as long as the object.
 * Opening a provider creates the fixed set of 3D voice sources and, where EFX is present, the room
 * effects; closing it removes them, while 2D samples stay loaded across both. Voices and samples
 * share the same queueing helpers for loops. OpenAL keeps its error until it is read, so methods
 * that check for failure first call alGetError to drop an older one.
 */
#include "platform/sound/OpenALAudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>

#include "platform/sound/OpenALRoomEffects.h"

namespace platform::sound {
namespace {

// A loop count above this is queued this many times; nothing the game plays
// repeats that often, and the queue stays small.
constexpr int32_t kMaxQueuedLoops = 1024;

ALCdevice* AsDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}

// Any channel count but 2 is taken as mono and any depth but 8 as 16-bit, so callers check both
// values first.
ALenum FormatOf(int channels, int bits) {
    if (channels == 2) {
        return bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    }
    return bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
}

// A list of zero-terminated names ending in an empty one.
std::vector<std::string> SplitNameList(const ALCchar* list) {
    std::vector<std::string> names;
    // Steps over each name and its terminator: for "A\0B\0\0" it collects A, then B, and stops at
    // the empty name. A null list gives no names.
    while (list != nullptr && *list != '\0') {
        names.emplace_back(list);
        list += names.back().size() + 1;
    }
    return names;
}

}  // namespace

std::unique_ptr<AudioDevice> CreateOpenALDevice() {
    return OpenALAudioDevice::Create();
}

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::Create() {
    std::unique_ptr<OpenALAudioDevice> device(new OpenALAudioDevice());
    if (!device->Init()) {
        return nullptr;
    }
    return device;
}

bool OpenALAudioDevice::Init() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return false;
    }
    device_ = device;
    // Key and value pairs closed by a 0. One auxiliary send per source is requested for the room
    // effect.
    const ALCint attributes[] = {ALC_FREQUENCY, kOutputRate, ALC_MAX_AUXILIARY_SENDS, 1, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        // Reset to null because Create drops the object after a failed Init, and the destructor
        // closes any device that device_ still holds.
        device_ = nullptr;
        return false;
    }
    context_ = context;
    const ALCchar* name = nullptr;
    if (alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE) {
        // The same query has two meanings: with a device it returns that device's name, with null
        // it returns the list of all devices.
        name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
        deviceNames_ = SplitNameList(alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER));
    } else {
        name = alcGetString(device, ALC_DEVICE_SPECIFIER);
        deviceNames_ = SplitNameList(alcGetString(nullptr, ALC_DEVICE_SPECIFIER));
    }
    deviceName_ = name != nullptr ? name : "";
    // The device in use goes to the front if the list lacks it, so its own name can always be
    // passed to OpenProvider. The fallback name is added last for the same reason.
    if (!deviceName_.empty() &&
        std::find(deviceNames_.begin(), deviceNames_.end(), deviceName_) == deviceNames_.end()) {
        deviceNames_.insert(deviceNames_.begin(), deviceName_);
    }
    deviceNames_.emplace_back(kFallbackProviderName);

    // With roll-off 1 the gain is reference distance over distance, with the distance held between
    // reference and maximum. For distances 2 and 40, a source at 8 plays at 0.25, and beyond 40 it
    // stays at 0.05.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    // The first three numbers point forward along +x, the last three point up along -z. Voice
    // positions therefore use x forward, y right and z down.
    const ALfloat orientation[6] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    alGetError();
    return true;
}

// Tears down from the inside out: voices and effects, then samples, then the context, then the
// device. Sources go before their buffers because OpenAL refuses to delete a buffer still attached
// to a source, and the context is made non-current before it is destroyed.
OpenALAudioDevice::~OpenALAudioDevice() {
    CloseProvider();
    for (auto& [handle, sample] : samples_) {
        alSourceStop(sample.source);
        alDeleteSources(1, &sample.source);
        alDeleteBuffers(1, &sample.buffer);
    }
    samples_.clear();
    alcMakeContextCurrent(nullptr);
    if (context_ != nullptr) {
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_ != nullptr) {
        alcCloseDevice(AsDevice(device_));
    }
}

std::vector<std::string> OpenALAudioDevice::GetProviderNames() const {
    return deviceNames_;
}

bool OpenALAudioDevice::OpenProvider(const std::string& name) {
    // Closing comes first, so an unknown name leaves no provider open.
    CloseProvider();
    // Every provider name plays through the device opened at start-up: the
    // 2D samples live in its context, and the names are what the options
    // screen offers.
    if (std::find(deviceNames_.begin(), deviceNames_.end(), name) == deviceNames_.end()) {
        return false;
    }
    // Drops older errors so that the single check after the loop speaks for the creation of all
    // voices.
    alGetError();
    for (Voice& voice : voices_) {
        alGenSources(1, &voice.source);
        alGenBuffers(1, &voice.buffer);
        alSourcef(voice.source, AL_ROLLOFF_FACTOR, 1.0f);
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_FALSE);
        voice.started = false;
    }
    if (alGetError() != AL_NO_ERROR) {
        CloseProvider();
        for (Voice& voice : voices_) {
            voice = Voice{};
        }
        return false;
    }
    ALCint sources = 0;
    alcGetIntegerv(AsDevice(device_), ALC_MONO_SOURCES, 1, &sources);
    // Uses the mono source count reported by the device, or the number of voices when it reports
    // none.
    maxSamples_ = sources > 0 ? sources : kVoiceCount;
    // Room effects are optional: without the extension, or when the effects are not ready, the
    // provider still opens and SupportsRoomTypes answers false.
    if (alcIsExtensionPresent(AsDevice(device_), "ALC_EXT_EFX") == ALC_TRUE) {
        effects_ = std::make_unique<OpenALRoomEffects>();
        if (!effects_->IsReady()) {
            effects_.reset();
        }
    }
    providerOpen_ = true;
    return true;
}

void OpenALAudioDevice::CloseProvider() {
    // Makes repeated closing harmless; OpenProvider and the destructor both call this without
    // asking whether a provider is open.
    if (!providerOpen_) {
        return;
    }
    for (Voice& voice : voices_) {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
        alDeleteBuffers(1, &voice.buffer);
        voice = Voice{};
    }
    // Released after the voice sources that the sends and filters were applied to.
    effects_.reset();
    providerOpen_ = false;
    alGetError();
}

bool OpenALAudioDevice::SupportsRoomTypes() const {
    return providerOpen_ && effects_ != nullptr;
}

void OpenALAudioDevice::SetRoomType(int32_t type) {
    if (effects_) {
        effects_->SetRoomType(type);
    }
}

// The voice methods go through this check, because the source and buffer names exist only while a
// provider is open.
OpenALAudioDevice::Voice* OpenALAudioDevice::ValidVoice(int voice) {
    if (!providerOpen_ || voice < 0 || voice >= kVoiceCount) {
        return nullptr;
    }
    return &voices_[voice];
}

// Returns a source to an empty, non-looping state. It must stop first, since OpenAL rejects a
// buffer change on a playing source. Setting buffer 0 drops the whole queue and frees the buffer
// for new data, and looping is switched off so that an endless sound does not pass it on to the
// next one.
void OpenALAudioDevice::ClearQueue(unsigned source) {
    alSourceStop(source);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcei(source, AL_BUFFER, 0);
}

// Expects a source emptied by ClearQueue. OpenAL can only loop forever, so a finite count is made
// by queueing the same buffer repeatedly: 3 gives three entries, 5000 is cut to 1024. Zero and
// negative counts loop without end.
void OpenALAudioDevice::QueueLoops(unsigned source, unsigned buffer, int32_t loopCount) {
    if (loopCount <= 0) {
        alSourceQueueBuffers(source, 1, &buffer);
        alSourcei(source, AL_LOOPING, AL_TRUE);
        return;
    }
    const int32_t count = std::min(loopCount, kMaxQueuedLoops);
    std::vector<ALuint> queue(static_cast<size_t>(count), buffer);
    alSourceQueueBuffers(source, count, queue.data());
}

int32_t OpenALAudioDevice::StartVoice(int voice, const VoiceSound& sound) {
    Voice* v = ValidVoice(voice);
    if (v == nullptr || sound.data == nullptr || sound.size == 0 || sound.rate <= 0 ||
        (sound.bits != 8 && sound.bits != 16)) {
        return 0;
    }
    alGetError();
    // Has to come before alBufferData, which fails while the buffer is still attached to a source.
    ClearQueue(v->source);
    // Rounds down to whole samples, as OpenAL refuses a partial one: 1001 bytes of 16-bit sound
    // become 1000.
    const ALsizei size = static_cast<ALsizei>(sound.size - sound.size % (sound.bits / 8));
    alBufferData(v->buffer, FormatOf(1, sound.bits), sound.data, size, sound.rate);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    QueueLoops(v->source, v->buffer, sound.loopCount);
    // Keeps both distances above zero, because the inverse distance model divides by them.
    alSourcef(v->source, AL_REFERENCE_DISTANCE, std::max(sound.minDistance, 0.001f));
    alSourcef(v->source, AL_MAX_DISTANCE, std::max(sound.maxDistance, 0.001f));
    alSource3f(v->source, AL_POSITION, sound.position.x, sound.position.y, sound.position.z);
    alSource3f(v->source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSourcef(v->source, AL_GAIN, std::max(sound.gain, 0.0f));
    // Pitch and occlusion are properties of the source and outlive a sound, so they are reset here
    // for the new one.
    alSourcef(v->source, AL_PITCH, 1.0f);
    if (effects_) {
        effects_->ApplyOcclusion(voice, v->source, 0.0f);
        effects_->ApplySend(voice, v->source, sound.effectsLevel);
    }
    alSourcePlay(v->source);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    // Kept as the reference from which SetVoiceRate works out the pitch.
    v->baseRate = sound.rate;
    v->started = true;
    return sound.rate;
}

void OpenALAudioDevice::EndVoice(int voice) {
    if (Voice* v = ValidVoice(voice); v != nullptr && v->started) {
        ClearQueue(v->source);
        v->started = false;
    }
}

bool OpenALAudioDevice::IsVoiceDone(int voice) {
    Voice* v = ValidVoice(voice);
    if (v == nullptr || !v->started) {
        return true;
    }
    // A paused source still counts as busy. The started flag stays set after a natural end, so
    // EndVoice can still empty the queue.
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state != AL_PLAYING && state != AL_PAUSED;
}

void OpenALAudioDevice::SetVoicePosition(int voice, const AudioVector& position) {
    if (Voice* v = ValidVoice(voice)) {
        alSource3f(v->source, AL_POSITION, position.x, position.y, position.z);
    }
}

void OpenALAudioDevice::SetVoiceGain(int voice, float gain) {
    if (Voice* v = ValidVoice(voice)) {
        alSourcef(v->source, AL_GAIN, std::max(gain, 0.0f));
    }
}

void OpenALAudioDevice::SetVoiceRate(int voice, int32_t rate) {
    if (Voice* v = ValidVoice(voice); v != nullptr && v->baseRate > 0) {
        // The buffer keeps its rate and the change is made through pitch: 11025 on a base of 22050
        // gives 0.5, which plays an octave lower and takes twice as long.
        alSourcef(v->source, AL_PITCH, static_cast<float>(rate) / static_cast<float>(v->baseRate));
    }
}

void OpenALAudioDevice::SetVoiceOcclusion(int voice, float occlusion) {
    if (Voice* v = ValidVoice(voice); v != nullptr && effects_) {
        effects_->ApplyOcclusion(voice, v->source, occlusion);
    }
}

void OpenALAudioDevice::SetVoiceEffectsLevel(int voice, float level) {
    if (Voice* v = ValidVoice(voice); v != nullptr && effects_) {
        // Without room effects the level is ignored and not kept for a later provider.
        effects_->ApplySend(voice, v->source, level);
    }
}

SampleHandle OpenALAudioDevice::LoadSample(PcmSound sound) {
    if (sound.data.empty() || sound.rate == 0 || (sound.bits != 8 && sound.bits != 16) ||
        (sound.channels != 1 && sound.channels != 2)) {
        return 0;
    }
    alGetError();
    Sample sample;
    alGenBuffers(1, &sample.buffer);
    // OpenAL copies the PCM here, so sound may be freed on return. The length is stored below
    // because the bytes are not kept.
    alBufferData(sample.buffer, FormatOf(sound.channels, sound.bits), sound.data.data(),
                 static_cast<ALsizei>(sound.data.size()), static_cast<ALsizei>(sound.rate));
    alGenSources(1, &sample.source);
    // One check covers buffer creation, upload and source creation. On failure both names are
    // given back and the error is cleared, so it does not show up in a later call.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &sample.source);
        alDeleteBuffers(1, &sample.buffer);
        alGetError();
        return 0;
    }
    // Listener-relative at unit distance with no roll-off: pan moves the
    // source on the half circle in front, volume is the gain.
    alSourcei(sample.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(sample.source, AL_ROLLOFF_FACTOR, 0.0f);
    alSource3f(sample.source, AL_POSITION, 0.0f, 0.0f, -1.0f);
    sample.lengthMs = sound.LengthMs();
    const SampleHandle handle = nextHandle_++;
    samples_[handle] = sample;
    return handle;
}

OpenALAudioDevice::Sample* OpenALAudioDevice::ValidSample(SampleHandle handle) {
    auto it = samples_.find(handle);
    return it == samples_.end() ? nullptr : &it->second;
}

void OpenALAudioDevice::UnloadSample(SampleHandle handle) {
    auto it = samples_.find(handle);
    if (it == samples_.end()) {
        return;
    }
    // Detaches the buffer and deletes the source before the buffer, which could not be deleted
    // while in use.
    ClearQueue(it->second.source);
    alDeleteSources(1, &it->second.source);
    alDeleteBuffers(1, &it->second.buffer);
    alGetError();
    samples_.erase(it);
}

bool OpenALAudioDevice::PlaySample(SampleHandle handle, int32_t loopCount) {
    Sample* s = ValidSample(handle);
    if (s == nullptr) {
        return false;
    }
    alGetError();
    // Starts over from the beginning even if the sample is still playing, with a queue rebuilt for
    // the new loop count.
    ClearQueue(s->source);
    QueueLoops(s->source, s->buffer, loopCount);
    alSourcePlay(s->source);
    return alGetError() == AL_NO_ERROR;
}

void OpenALAudioDevice::StopSample(SampleHandle handle) {
    if (Sample* s = ValidSample(handle)) {
        // The queue stays attached after a stop; the next PlaySample or UnloadSample clears it.
        alSourceStop(s->source);
    }
}

bool OpenALAudioDevice::IsSamplePlaying(SampleHandle handle) {
    Sample* s = ValidSample(handle);
    if (s == nullptr) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(s->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenALAudioDevice::SetSampleVolumePan(SampleHandle handle, float volume, float pan) {
    if (Sample* s = ValidSample(handle)) {
        // Maps pan 0..1 to x -1..1 and picks z so that the distance stays 1. Pan 0.75 gives x =
        // 0.5 and z = -0.866, half way to the right in x. The clamp also keeps the square root
        // from getting a negative number when pan is out of range.
        const float x = std::clamp((pan - 0.5f) * 2.0f, -1.0f, 1.0f);
        alSource3f(s->source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
        alSourcef(s->source, AL_GAIN, std::max(volume, 0.0f));
    }
}

uint32_t OpenALAudioDevice::GetSampleLengthMs(SampleHandle handle) const {
    auto it = samples_.find(handle);
    return it == samples_.end() ? 0 : it->second.lengthMs;
}

}  // namespace platform::sound
