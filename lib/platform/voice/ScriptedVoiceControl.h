/*
 * Declares a voice control whose answers, state and events are set by its user instead of by an
 * audio service. A test fills the public fields and statuses, passes the object to code that
 * expects a VoiceControl, and then reads the recorded lines back. Simple operations are inline
 * calls to Record; those that fill an out value, change state or take text are defined in the
 * source file. Advise is the one interface operation that leaves no line.
 */
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/voice/VoiceControl.h"

namespace platform::voice {

// A control that tests script: it records every call as a line ("SetCodec
// 3 0"), answers the status set for the operation's name (kOk by default),
// keeps the connected state, the users and the device lists it is given,
// and raises events on whichever thread calls Raise*.
class ScriptedVoiceControl final : public VoiceControl {
public:
    // GetUserId finds an entry by its position in users, GetUserName by its id, so the two numbers
    // need not agree.
    struct User {
        int32_t id = 0;
        std::u16string name;
    };

    // --- the script ---
    void SetStatus(const std::string& operation, VoiceStatus status);
    // Empties the log, whereas CallsOf leaves it as it is; after this call CallsOf finds only
    // newer lines.
    std::vector<std::string> TakeCalls();
    // The lines recorded for one operation name (its arguments after a space).
    std::vector<std::string> CallsOf(const std::string& operation) const;

    // A test may preset this; afterwards Connect and Disconnect change it only when their scripted
    // status is kOk.
    bool connected = false;
    // Not tied to users: connecting adds no entry there, so a test that expects the local user in
    // the list must add it.
    int32_t localUserId = 1;
    std::vector<User> users;
    std::vector<std::u16string> devices = {u"Microphone"};
    std::vector<std::u16string> secondDevices = {u"Speakers"};
    // Connect and Disconnect raise the local user's connect and disconnect
    // events on the calling thread, as a control may.
    bool raiseOnConnect = false;

    // The Raise methods run the sink before they return and do nothing without one. They neither
    // log a line nor touch connected or users, so a test that needs both to agree updates the
    // fields itself.
    void RaiseError(int32_t category, int32_t code, const std::u16string& message);
    void RaiseConnect(int32_t userId, const std::u16string& name);
    void RaiseDisconnect(int32_t userId, const std::u16string& name);
    void RaiseTalkStart(int32_t userId, const std::u16string& name);
    void RaiseTalkStop(int32_t userId, const std::u16string& name);

    // --- VoiceControl ---
    VoiceStatus Create() override { return Record("Create"); }
    void Advise(VoiceEventSink* sink) override;
    VoiceStatus IsConnected(bool& value) override;
    VoiceStatus Connect() override;
    VoiceStatus Disconnect() override;
    VoiceStatus GetUserCount(int32_t& count) override;
    VoiceStatus GetUserId(int32_t index, int32_t& id) override;
    VoiceStatus GetUserName(int32_t id, std::u16string& name) override;
    VoiceStatus BeginSession() override { return Record("BeginSession"); }
    VoiceStatus EndSession() override { return Record("EndSession"); }
    VoiceStatus SetSampleRate(int32_t hertz) override { return Record("SetSampleRate", hertz); }
    VoiceStatus SetCodec(int32_t codec, bool exclusive) override {
        return Record("SetCodec", codec, exclusive);
    }
    VoiceStatus SetOutputMode(int32_t mode) override { return Record("SetOutputMode", mode); }
    VoiceStatus SetVoxLevel(int32_t level) override { return Record("SetVoxLevel", level); }
    VoiceStatus SetVoxDelay(int32_t delay) override { return Record("SetVoxDelay", delay); }
    VoiceStatus EnableVox(bool on) override { return Record("EnableVox", on); }
    VoiceStatus Transmit(bool on) override { return Record("Transmit", on); }
    VoiceStatus EnableLoopback(bool on) override { return Record("EnableLoopback", on); }
    VoiceStatus SetBuffering(int32_t size, int32_t count, int32_t mode) override {
        return Record("SetBuffering", size, count, mode);
    }
    VoiceStatus SetAmplifyIn(int32_t level) override { return Record("SetAmplifyIn", level); }
    VoiceStatus SetUserAmplifyIn(int32_t userId, int32_t level) override {
        return Record("SetUserAmplifyIn", userId, level);
    }
    VoiceStatus SetAmplifyOut(int32_t level) override { return Record("SetAmplifyOut", level); }
    // The window value is left out; the line is just "Initialize".
    VoiceStatus Initialize(uintptr_t) override { return Record("Initialize"); }
    VoiceStatus SelectDevice(int32_t index) override { return Record("SelectDevice", index); }
    VoiceStatus SelectSecondDevice(int32_t index) override {
        return Record("SelectSecondDevice", index);
    }
    VoiceStatus GetDeviceCount(int32_t& count) override;
    VoiceStatus GetSecondDeviceCount(int32_t& count) override;
    VoiceStatus GetDeviceName(int32_t index, std::u16string& name) override;
    VoiceStatus GetSecondDeviceName(int32_t index, std::u16string& name) override;
    VoiceStatus SelectMixerSource(const std::u16string& source) override;
    VoiceStatus SetMicVolume(int32_t volume) override { return Record("SetMicVolume", volume); }
    VoiceStatus SetMicBoost(bool on) override { return Record("SetMicBoost", on); }
    VoiceStatus SetRemoteHost(const std::u16string& address) override;
    VoiceStatus SetRemotePort(int32_t port) override { return Record("SetRemotePort", port); }
    VoiceStatus SetUserName(const std::u16string& name) override;
    VoiceStatus GetLocalUserId(int32_t& id) override;

private:
    VoiceStatus Record(const std::string& operation, std::string arguments = std::string());
    // Joins numbers and flags with blanks: SetBuffering(1024, 4, 0) records "SetBuffering 1024 4
    // 0". The last call passes a std::string, for which the non-template overload wins, so it
    // doesn't recurse. A string literal as argument would pick this template and fail to compile,
    // so text must arrive as std::string.
    template <class... Args>
    VoiceStatus Record(const std::string& operation, Args... args) {
        std::string text;
        ((text += (text.empty() ? "" : " ") + std::to_string(static_cast<int32_t>(args))), ...);
        return Record(operation, text);
    }
    VoiceEventSink* Sink();

    // Mutable so that the const CallsOf can lock it. Record and Sink lock it themselves and must
    // not be called while it is held.
    mutable std::mutex mMutex;
    // Not owned; advise null or another sink before the current one is destroyed.
    VoiceEventSink* mSink = nullptr;
    std::vector<std::string> mCalls;
    std::map<std::string, VoiceStatus> mStatuses;
};

}  // namespace platform::voice
