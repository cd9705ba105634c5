/*
 * Carries out the scripted operations: each one passes through Record, which logs a line and looks
 * up the status set for that name. Queries fill their out value from the public fields whatever
 * the status, so a scripted failure still delivers a value. Raise methods take the sink under the
 * lock but call it after the lock is released. The mutex covers the log, the statuses and the
 * sink, not the public fields, so tests must not change those while another thread uses the
 * control.
 */
#include "platform/voice/ScriptedVoiceControl.h"

namespace platform::voice {

namespace {

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

}  // namespace

// The name must equal the one the operation passes to Record, such as "SetCodec"; any other is
// stored but never matched. The status holds until it is set again.
void ScriptedVoiceControl::SetStatus(const std::string& operation, VoiceStatus status) {
    std::lock_guard<std::mutex> lock(mMutex);
    mStatuses[operation] = status;
}

std::vector<std::string> ScriptedVoiceControl::TakeCalls() {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> calls;
    // The swap empties the log in the same locked step that takes it, so a line recorded later
    // lands in the next batch and none is lost.
    calls.swap(mCalls);
    return calls;
}

std::vector<std::string> ScriptedVoiceControl::CallsOf(const std::string& operation) const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> lines;
    for (const std::string& call : mCalls) {
        // The added blank keeps longer names apart: "SetVox" doesn't match "SetVoxLevel 3", but
        // "SetVoxLevel" does. rfind from position 0 tests only the start of the line.
        if (call == operation || call.rfind(operation + " ", 0) == 0) {
            lines.push_back(call);
        }
    }
    return lines;
}

VoiceStatus ScriptedVoiceControl::Record(const std::string& operation, std::string arguments) {
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.push_back(arguments.empty() ? operation : operation + " " + arguments);
    auto found = mStatuses.find(operation);
    return found != mStatuses.end() ? found->second : VoiceStatus::kOk;
}

// Returns the pointer with the lock already released. A sink may therefore call back into the
// control from an event; holding the non-recursive mutex there would deadlock in Record.
VoiceEventSink* ScriptedVoiceControl::Sink() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSink;
}

void ScriptedVoiceControl::Advise(VoiceEventSink* sink) {
    std::lock_guard<std::mutex> lock(mMutex);
    mSink = sink;
}

void ScriptedVoiceControl::RaiseError(int32_t category, int32_t code,
                                      const std::u16string& message) {
    if (VoiceEventSink* sink = Sink()) {
        sink->OnError(category, code, message);
    }
}

void ScriptedVoiceControl::RaiseConnect(int32_t userId, const std::u16string& name) {
    if (VoiceEventSink* sink = Sink()) {
        sink->OnConnect(userId, name);
    }
}

void ScriptedVoiceControl::RaiseDisconnect(int32_t userId, const std::u16string& name) {
    if (VoiceEventSink* sink = Sink()) {
        sink->OnDisconnect(userId, name);
    }
}

void ScriptedVoiceControl::RaiseTalkStart(int32_t userId, const std::u16string& name) {
    if (VoiceEventSink* sink = Sink()) {
        sink->OnTalkStart(userId, name);
    }
}

void ScriptedVoiceControl::RaiseTalkStop(int32_t userId, const std::u16string& name) {
    if (VoiceEventSink* sink = Sink()) {
        sink->OnTalkStop(userId, name);
    }
}

VoiceStatus ScriptedVoiceControl::IsConnected(bool& value) {
    value = connected;
    return Record("IsConnected");
}

VoiceStatus ScriptedVoiceControl::Connect() {
    const VoiceStatus status = Record("Connect");
    // A scripted failure leaves the state alone and raises nothing. On success the state changes
    // before the event, so a sink that calls IsConnected from OnConnect reads true.
    if (Succeeded(status)) {
        connected = true;
        if (raiseOnConnect) {
            RaiseConnect(localUserId, u"me");
        }
    }
    return status;
}

VoiceStatus ScriptedVoiceControl::Disconnect() {
    const VoiceStatus status = Record("Disconnect");
    if (Succeeded(status)) {
        connected = false;
        if (raiseOnConnect) {
            RaiseDisconnect(localUserId, u"me");
        }
    }
    return status;
}

VoiceStatus ScriptedVoiceControl::GetUserCount(int32_t& count) {
    count = static_cast<int32_t>(users.size());
    return Record("GetUserCount");
}

VoiceStatus ScriptedVoiceControl::GetUserId(int32_t index, int32_t& id) {
    // A bad index gives id 0, yet the status still comes from the script, so kOk can go with it:
    // with two users, index 2 answers 0 and kOk by default.
    id = index >= 0 && static_cast<size_t>(index) < users.size() ? users[index].id : 0;
    return Record("GetUserId", index);
}

VoiceStatus ScriptedVoiceControl::GetUserName(int32_t id, std::u16string& name) {
    name.clear();
    // The loop runs to the end, so with duplicate ids the last user's name wins; an unknown id
    // leaves the name empty.
    for (const User& user : users) {
        if (user.id == id) {
            name = user.name;
        }
    }
    return Record("GetUserName", id);
}

VoiceStatus ScriptedVoiceControl::GetDeviceCount(int32_t& count) {
    count = static_cast<int32_t>(devices.size());
    return Record("GetDeviceCount");
}

VoiceStatus ScriptedVoiceControl::GetSecondDeviceCount(int32_t& count) {
    count = static_cast<int32_t>(secondDevices.size());
    return Record("GetSecondDeviceCount");
}

VoiceStatus ScriptedVoiceControl::GetDeviceName(int32_t index, std::u16string& name) {
    name = index >= 0 && static_cast<size_t>(index) < devices.size() ? devices[index] : u"";
    return Record("GetDeviceName", index);
}

VoiceStatus ScriptedVoiceControl::GetSecondDeviceName(int32_t index, std::u16string& name) {
    name = index >= 0 && static_cast<size_t>(index) < secondDevices.size() ? secondDevices[index]
                                                                           : u"";
    return Record("GetSecondDeviceName", index);
}

VoiceStatus ScriptedVoiceControl::SelectMixerSource(const std::u16string& source) {
    return Record("SelectMixerSource", Narrow(source));
}

VoiceStatus ScriptedVoiceControl::SetRemoteHost(const std::u16string& address) {
    return Record("SetRemoteHost", Narrow(address));
}

VoiceStatus ScriptedVoiceControl::SetUserName(const std::u16string& name) {
    return Record("SetUserName", Narrow(name));
}

VoiceStatus ScriptedVoiceControl::GetLocalUserId(int32_t& id) {
    id = localUserId;
    return Record("GetLocalUserId");
}

}  // namespace platform::voice
