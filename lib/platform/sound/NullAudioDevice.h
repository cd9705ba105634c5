#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/sound/AudioDevice.h"

namespace platform::sound {

// Plays nothing.  Keeps every call: the state of each voice and sample as the
// caller last set it, and a log of the calls in order.  A voice or sample is
// done when its sound time has passed on the device's own clock (Advance) or
// when the test says so (FinishVoice, FinishSample); a looping one only then.
class NullAudioDevice : public AudioDevice {
public:
    struct Voice {
        bool playing = false;
        VoiceSound sound;
        double startTime = 0.0;
        int32_t baseRate = 0;
        int32_t rate = 0;
        float gain = 0.0f;
        float occlusion = 0.0f;
        float effectsLevel = 0.0f;
        int starts = 0;
        int ends = 0;
    };
    struct Sample {
        PcmSound sound;
        bool playing = false;
        int32_t loopCount = 1;
        double startTime = 0.0;
        float volume = 1.0f;
        float pan = 0.5f;
        int plays = 0;
        int stops = 0;
    };

    NullAudioDevice();

    std::vector<std::string> GetProviderNames() const override;
    bool OpenProvider(const std::string& name) override;
    void CloseProvider() override;
    bool IsProviderOpen() const override { return providerOpen; }
    int32_t GetMaxSamples() const override { return maxSamples; }
    bool SupportsRoomTypes() const override { return providerOpen && roomTypes; }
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

    // Test controls.
    void Advance(double seconds) { now += seconds; }
    void FinishVoice(int voice);
    void FinishSample(SampleHandle handle);
    const Voice& GetVoice(int voice) const { return voices_[voice]; }
    const Sample* FindSample(SampleHandle handle) const;
    // Number of logged calls that start with prefix.
    int CountCalls(const std::string& prefix) const;

    std::vector<std::string> providerNames;
    bool roomTypes = true;
    bool refuseOpen = false;
    int32_t maxSamples = 32;
    bool providerOpen = false;
    std::string openProvider;
    int32_t roomType = -1;
    double now = 0.0;
    std::vector<std::string> calls;

private:
    Voice* ValidVoice(int voice);
    Sample* ValidSample(SampleHandle handle);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    Voice voices_[kVoiceCount];
    std::map<SampleHandle, Sample> samples_;
    SampleHandle nextHandle_ = 1;
};

}  // namespace platform::sound
