#include "platform/voice/OfflineVoiceControl.h"

namespace platform::voice {

// Every query answers "nothing" in its out value as well, so a caller that
// reads the value without looking at the status sees no connection, no
// users and no devices.

VoiceStatus OfflineVoiceControl::IsConnected(bool& connected) {
    connected = false;
    return kNo;
}

VoiceStatus OfflineVoiceControl::GetUserCount(int32_t& count) {
    count = 0;
    return kNo;
}

VoiceStatus OfflineVoiceControl::GetUserId(int32_t, int32_t& id) {
    id = 0;
    return kNo;
}

VoiceStatus OfflineVoiceControl::GetUserName(int32_t, std::u16string& name) {
    name.clear();
    return kNo;
}

VoiceStatus OfflineVoiceControl::GetDeviceCount(int32_t& count) {
    count = 0;
    return kNo;
}

VoiceStatus OfflineVoiceControl::GetSecondDeviceCount(int32_t& count) {
    count = 0;
    return kNo;
}

VoiceStatus OfflineVoiceControl::GetDeviceName(int32_t, std::u16string& name) {
    name.clear();
    return kNo;
}

VoiceStatus OfflineVoiceControl::GetSecondDeviceName(int32_t, std::u16string& name) {
    name.clear();
    return kNo;
}

VoiceStatus OfflineVoiceControl::GetLocalUserId(int32_t& id) {
    id = 0;
    return kNo;
}

}  // namespace platform::voice
