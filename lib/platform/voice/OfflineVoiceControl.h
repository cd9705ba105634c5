/*
 * Implements the whole VoiceControl interface without any service behind it. Operations that
 * return no data refuse inline, while the queries, defined in the source file, also reset their
 * out value before refusing. No call changes any state, so calls may come in any order and be
 * repeated with the same result.
 */
#pragma once
#include "platform/voice/VoiceControl.h"

namespace platform::voice {

// The control of a machine without a voice-chat service: it cannot be
// created, has no devices and answers kNotAvailable to everything, so the
// voice manager stays uninitialised and says so.
class OfflineVoiceControl final : public VoiceControl {
public:
    // kNotAvailable, not kFailed, lets a caller tell a machine without the service from a service
    // that went wrong. Succeeded is false for both.
    VoiceStatus Create() override { return VoiceStatus::kNotAvailable; }
    // The sink is dropped, not stored: this class raises no events, so the sink's lifetime doesn't
    // matter here.
    void Advise(VoiceEventSink*) override {}

    VoiceStatus IsConnected(bool& connected) override;
    VoiceStatus Connect() override { return kNo; }
    // Closing calls are refused like opening ones, so cleanup code has to accept kNotAvailable
    // from Disconnect, EndSession and Transmit(false) and carry on.
    VoiceStatus Disconnect() override { return kNo; }
    VoiceStatus GetUserCount(int32_t& count) override;
    VoiceStatus GetUserId(int32_t, int32_t& id) override;
    VoiceStatus GetUserName(int32_t, std::u16string& name) override;
    VoiceStatus BeginSession() override { return kNo; }
    VoiceStatus EndSession() override { return kNo; }
    VoiceStatus SetSampleRate(int32_t) override { return kNo; }
    VoiceStatus SetCodec(int32_t, bool) override { return kNo; }
    VoiceStatus SetOutputMode(int32_t) override { return kNo; }
    VoiceStatus SetVoxLevel(int32_t) override { return kNo; }
    VoiceStatus SetVoxDelay(int32_t) override { return kNo; }
    VoiceStatus EnableVox(bool) override { return kNo; }
    VoiceStatus Transmit(bool) override { return kNo; }
    VoiceStatus EnableLoopback(bool) override { return kNo; }
    VoiceStatus SetBuffering(int32_t, int32_t, int32_t) override { return kNo; }
    VoiceStatus SetAmplifyIn(int32_t) override { return kNo; }
    VoiceStatus SetUserAmplifyIn(int32_t, int32_t) override { return kNo; }
    VoiceStatus SetAmplifyOut(int32_t) override { return kNo; }
    VoiceStatus Initialize(uintptr_t) override { return kNo; }
    VoiceStatus SelectDevice(int32_t) override { return kNo; }
    VoiceStatus SelectSecondDevice(int32_t) override { return kNo; }
    VoiceStatus GetDeviceCount(int32_t& count) override;
    VoiceStatus GetSecondDeviceCount(int32_t& count) override;
    VoiceStatus GetDeviceName(int32_t, std::u16string& name) override;
    VoiceStatus GetSecondDeviceName(int32_t, std::u16string& name) override;
    VoiceStatus SelectMixerSource(const std::u16string&) override { return kNo; }
    VoiceStatus SetMicVolume(int32_t) override { return kNo; }
    VoiceStatus SetMicBoost(bool) override { return kNo; }
    VoiceStatus SetRemoteHost(const std::u16string&) override { return kNo; }
    VoiceStatus SetRemotePort(int32_t) override { return kNo; }
    VoiceStatus SetUserName(const std::u16string&) override { return kNo; }
    VoiceStatus GetLocalUserId(int32_t& id) override;

private:
    // The shared refusal. The inline bodies above can use it before its declaration because member
    // function bodies are compiled with the complete class in view.
    static constexpr VoiceStatus kNo = VoiceStatus::kNotAvailable;
};

}  // namespace platform::voice
