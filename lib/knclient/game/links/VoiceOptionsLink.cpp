/*
 * Passes each voice option straight to the voice manager, which is held by reference and must
 * outlive this link. Values go through as given, with no range check here, and the casts to void
 * mark the dropped results as deliberate.
 */
#include "knclient/game/links/VoiceOptionsLink.h"

#include "knclient/squads/VoiceManager.h"

std::vector<std::string> VoiceOptionsLink::GetVoiceDevices() const {
    return mVoice.GetDevices();
}

void VoiceOptionsLink::SelectVoiceDevice(int32_t index) {
    (void)mVoice.SelectDevice(index);
}

void VoiceOptionsLink::SetMicVolume(int32_t volume) {
    (void)mVoice.SetMicVolume(volume);
}

void VoiceOptionsLink::SetMicBoost(bool on) {
    (void)mVoice.SetMicBoost(on);
}

void VoiceOptionsLink::SetVoiceActivation(bool on) {
    (void)mVoice.SetVoiceActivation(on);
}

void VoiceOptionsLink::SetActivationLevel(int32_t level) {
    (void)mVoice.SetActivationLevel(level);
}

void VoiceOptionsLink::SetLoopback(bool on) {
    (void)mVoice.EnableLoopback(on);
}

// Level comes first and user id second; both are int32_t, so swapped arguments would compile
// without complaint.
void VoiceOptionsLink::SetInputLevel(int32_t level, int32_t userId) {
    (void)mVoice.SetInputLevel(level, userId);
}

void VoiceOptionsLink::SetOutputLevel(int32_t level) {
    (void)mVoice.SetOutputLevel(level);
}
