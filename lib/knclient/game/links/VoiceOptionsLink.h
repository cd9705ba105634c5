#pragma once
#include "knclient/options/VoiceOptionsTarget.h"

class VoiceManager;

// The voice options' effects on the game session's voice manager.  The
// options ignore the results: a manager that never started answers "not
// initialised" and the stored option stays.
class VoiceOptionsLink final : public VoiceOptionsTarget {
public:
    explicit VoiceOptionsLink(VoiceManager& voice) : mVoice(voice) {}

    std::vector<std::string> GetVoiceDevices() const override;
    void SelectVoiceDevice(int32_t index) override;
    void SetMicVolume(int32_t volume) override;
    void SetMicBoost(bool on) override;
    void SetVoiceActivation(bool on) override;
    void SetActivationLevel(int32_t level) override;
    void SetLoopback(bool on) override;
    void SetInputLevel(int32_t level, int32_t userId) override;
    void SetOutputLevel(int32_t level) override;

private:
    VoiceManager& mVoice;
};
