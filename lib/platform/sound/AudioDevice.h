#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/PcmSound.h"

namespace platform::sound {

// Number of 3D voices an open provider has.
constexpr int kVoiceCount = 16;
// Output rate of the mixer.
constexpr int32_t kOutputRate = 22050;
// The provider name the settings fall back to; it names the default device.
constexpr const char* kFallbackProviderName = "SoundLib Fast 2D Positional Audio";
// Room types 0..25 (the numbering of the classic environment presets).
constexpr int32_t kRoomTypeCount = 26;

struct AudioVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A mono bank sample started on a voice.  data stays valid while the voice
// plays (mapped bank or cached copy).  Positions are in listener space.
struct VoiceSound {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    int32_t rate = 0;
    int32_t bits = 16;
    AudioVector position;
    float minDistance = 1.0f;
    float maxDistance = 1.0f;
    int32_t loopCount = 1;  // 0 loops forever
    float gain = 1.0f;
    float effectsLevel = -1.0f;  // below 0: not sent to the room effect
};

// 2D sample handle; 0 is none.
using SampleHandle = uint32_t;

// The sound output the sound system drives.  Two forms: OpenAL Soft, and a
// null device that plays nothing and records every call.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Providers: the output devices, plus the fallback name for the default one.
    virtual std::vector<std::string> GetProviderNames() const = 0;
    [[nodiscard]] virtual bool OpenProvider(const std::string& name) = 0;
    virtual void CloseProvider() = 0;
    virtual bool IsProviderOpen() const = 0;
    virtual int32_t GetMaxSamples() const = 0;
    // Room types (environment reverb) are available on the open provider.
    virtual bool SupportsRoomTypes() const = 0;
    virtual void SetRoomType(int32_t type) = 0;

    // Voices 0..kVoiceCount-1 of the open provider.  StartVoice replaces what
    // the voice played and answers the playback rate, 0 when it did not start.
    virtual int32_t StartVoice(int voice, const VoiceSound& sound) = 0;
    virtual void EndVoice(int voice) = 0;
    virtual bool IsVoiceDone(int voice) = 0;
    virtual void SetVoicePosition(int voice, const AudioVector& position) = 0;
    virtual void SetVoiceGain(int voice, float gain) = 0;
    virtual void SetVoiceRate(int voice, int32_t rate) = 0;
    virtual void SetVoiceOcclusion(int voice, float occlusion) = 0;
    virtual void SetVoiceEffectsLevel(int voice, float level) = 0;

    // 2D samples: whole decoded files.  LoadSample answers 0 for a sound it
    // can't take.  Loop count 0 loops forever.  Pan 0..1, 0.5 the centre.
    virtual SampleHandle LoadSample(PcmSound sound) = 0;
    virtual void UnloadSample(SampleHandle handle) = 0;
    virtual bool PlaySample(SampleHandle handle, int32_t loopCount) = 0;
    virtual void StopSample(SampleHandle handle) = 0;
    virtual bool IsSamplePlaying(SampleHandle handle) = 0;
    virtual void SetSampleVolumePan(SampleHandle handle, float volume, float pan) = 0;
    virtual uint32_t GetSampleLengthMs(SampleHandle handle) const = 0;
};

// The OpenAL Soft device on the default output, or null when there is none
// (the caller then uses the null device and says so once).
std::unique_ptr<AudioDevice> CreateOpenALDevice();

}  // namespace platform::sound
