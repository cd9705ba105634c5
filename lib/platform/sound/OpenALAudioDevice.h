#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/AudioDevice.h"

namespace platform::sound {

class OpenALRoomEffects;

// OpenAL Soft output: one device and one context at 22,050 Hz, opened at
// construction.  The listener stays at the origin facing +x with up -z; the
// callers hand positions already in listener space.  Voices are 16 sources
// with inverse-distance-clamped attenuation; 2D samples are one buffer and
// one listener-relative source each.
class OpenALAudioDevice : public AudioDevice {
public:
    // Null when no output device opens.
    static std::unique_ptr<OpenALAudioDevice> Create();
    ~OpenALAudioDevice() override;

    std::vector<std::string> GetProviderNames() const override;
    bool OpenProvider(const std::string& name) override;
    void CloseProvider() override;
    bool IsProviderOpen() const override { return providerOpen_; }
    int32_t GetMaxSamples() const override { return maxSamples_; }
    bool SupportsRoomTypes() const override;
    void SetRoomType(int32_t type) override;

    int32_t StartVoice(int voice, const VoiceSound& sound) override;
    void EndVoice(int voice) override;
    bool IsVoiceDone(int voice) override;
    void SetVoicePosition(int voice, const AudioVector& position) override;
    void SetVoiceGain(int voice, float gain) override;
    void SetVoiceRate(int voice, int32_t rate) override;
    void SetVoiceOcclusion(int voice, float occlusion) override;
    void SetVoiceEffectsLevel(int voice, float level) override;

    SampleHandle LoadSample(PcmSound sound) override;
    void UnloadSample(SampleHandle handle) override;
    bool PlaySample(SampleHandle handle, int32_t loopCount) override;
    void StopSample(SampleHandle handle) override;
    bool IsSamplePlaying(SampleHandle handle) override;
    void SetSampleVolumePan(SampleHandle handle, float volume, float pan) override;
    uint32_t GetSampleLengthMs(SampleHandle handle) const override;

    const std::string& GetDeviceName() const { return deviceName_; }

private:
    struct Voice {
        unsigned source = 0;
        unsigned buffer = 0;
        int32_t baseRate = 0;
        bool started = false;
    };
    struct Sample {
        unsigned source = 0;
        unsigned buffer = 0;
        uint32_t lengthMs = 0;
    };

    OpenALAudioDevice() = default;
    bool Init();
    Voice* ValidVoice(int voice);
    Sample* ValidSample(SampleHandle handle);
    // Queues buffer loopCount times on source (0: once, looping).
    static void QueueLoops(unsigned source, unsigned buffer, int32_t loopCount);
    static void ClearQueue(unsigned source);

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    std::string deviceName_;
    std::vector<std::string> deviceNames_;
    bool providerOpen_ = false;
    int32_t maxSamples_ = kVoiceCount;
    Voice voices_[kVoiceCount];
    std::unique_ptr<OpenALRoomEffects> effects_;
    std::map<SampleHandle, Sample> samples_;
    SampleHandle nextHandle_ = 1;
};

}  // namespace platform::sound
