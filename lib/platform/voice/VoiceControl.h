#pragma once
#include <cstdint>
#include <string>

namespace platform::voice {

// The answer of every voice-control operation.
enum class VoiceStatus : int32_t {
    kOk = 0,
    kFailed = 1,
    // No voice-chat service on this machine.
    kNotAvailable = 2,
};

inline bool Succeeded(VoiceStatus status) {
    return status == VoiceStatus::kOk;
}

// The control's five events.  The control may raise them on any thread;
// texts arrive as 16-bit wide text.
class VoiceEventSink {
public:
    virtual ~VoiceEventSink() = default;

    virtual void OnError(int32_t category, int32_t code, const std::u16string& message) = 0;
    virtual void OnConnect(int32_t userId, const std::u16string& name) = 0;
    virtual void OnDisconnect(int32_t userId, const std::u16string& name) = 0;
    virtual void OnTalkStart(int32_t userId, const std::u16string& name) = 0;
    virtual void OnTalkStop(int32_t userId, const std::u16string& name) = 0;
};

// The outside voice-chat control: capture, codecs and the channel to the
// voice host.  The voice manager is its only caller, on the main thread.
class VoiceControl {
public:
    virtual ~VoiceControl() = default;

    // Loads and creates the control; kNotAvailable when there is none.
    virtual VoiceStatus Create() = 0;
    // Events go to the sink from now on (null: nowhere).
    virtual void Advise(VoiceEventSink* sink) = 0;

    virtual VoiceStatus IsConnected(bool& connected) = 0;
    virtual VoiceStatus Connect() = 0;
    virtual VoiceStatus Disconnect() = 0;
    virtual VoiceStatus GetUserCount(int32_t& count) = 0;
    virtual VoiceStatus GetUserId(int32_t index, int32_t& id) = 0;
    virtual VoiceStatus GetUserName(int32_t id, std::u16string& name) = 0;
    virtual VoiceStatus BeginSession() = 0;
    virtual VoiceStatus EndSession() = 0;
    virtual VoiceStatus SetSampleRate(int32_t hertz) = 0;
    virtual VoiceStatus SetCodec(int32_t codec, bool exclusive) = 0;
    virtual VoiceStatus SetOutputMode(int32_t mode) = 0;
    virtual VoiceStatus SetVoxLevel(int32_t level) = 0;
    virtual VoiceStatus SetVoxDelay(int32_t delay) = 0;
    virtual VoiceStatus EnableVox(bool on) = 0;
    virtual VoiceStatus Transmit(bool on) = 0;
    virtual VoiceStatus EnableLoopback(bool on) = 0;
    virtual VoiceStatus SetBuffering(int32_t size, int32_t count, int32_t mode) = 0;
    virtual VoiceStatus SetAmplifyIn(int32_t level) = 0;
    virtual VoiceStatus SetUserAmplifyIn(int32_t userId, int32_t level) = 0;
    virtual VoiceStatus SetAmplifyOut(int32_t level) = 0;
    // The window the control's audio belongs to (opaque to the control).
    virtual VoiceStatus Initialize(uintptr_t window) = 0;
    virtual VoiceStatus SelectDevice(int32_t index) = 0;
    virtual VoiceStatus SelectSecondDevice(int32_t index) = 0;
    virtual VoiceStatus GetDeviceCount(int32_t& count) = 0;
    virtual VoiceStatus GetSecondDeviceCount(int32_t& count) = 0;
    virtual VoiceStatus GetDeviceName(int32_t index, std::u16string& name) = 0;
    virtual VoiceStatus GetSecondDeviceName(int32_t index, std::u16string& name) = 0;
    virtual VoiceStatus SelectMixerSource(const std::u16string& source) = 0;
    virtual VoiceStatus SetMicVolume(int32_t volume) = 0;
    virtual VoiceStatus SetMicBoost(bool on) = 0;
    virtual VoiceStatus SetRemoteHost(const std::u16string& address) = 0;
    virtual VoiceStatus SetRemotePort(int32_t port) = 0;
    virtual VoiceStatus SetUserName(const std::u16string& name) = 0;
    virtual VoiceStatus GetLocalUserId(int32_t& id) = 0;
};

}  // namespace platform::voice
