#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Where the voice options take effect: the voice-chat client, which lives
// above the options.  The game session puts one into the services while its
// voice manager lives; without one the voice options only store.
class VoiceOptionsTarget {
public:
    virtual ~VoiceOptionsTarget() = default;

    virtual std::vector<std::string> GetVoiceDevices() const = 0;
    virtual void SelectVoiceDevice(int32_t index) = 0;
    virtual void SetMicVolume(int32_t volume) = 0;
    virtual void SetMicBoost(bool on) = 0;
    virtual void SetVoiceActivation(bool on) = 0;
    virtual void SetActivationLevel(int32_t level) = 0;
    virtual void SetLoopback(bool on) = 0;
    virtual void SetInputLevel(int32_t level, int32_t userId) = 0;
    virtual void SetOutputLevel(int32_t level) = 0;
};
