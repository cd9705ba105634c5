/*
 * Passes the options pages' requests on to the running client. Sound, music, colour and settings
 * calls go to the services held since construction, while the UI module, the joystick device and
 * the voice target are looked up anew on each call, because they may be absent. Most calls are
 * plain forwards; the others add a fallback, a range check or a null check.
 */
#include "knclient/options/LiveOptionsHost.h"

#include <unistd.h>

#include "core/Services.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/Joystick.h"
#include "knclient/options/VoiceOptionsTarget.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/KorvaneUI.h"

// The settings make this host while they are built at start-up, handing it the
// colour table, so the table is filled before any window reads it.
LiveOptionsHost::LiveOptionsHost(const LiveOptionsServices& services) : mServices(services) {}

// The machine file start-up opened (below the working folder it was given),
// so the options pages read and save the same file as the settings.
std::string LiveOptionsHost::GetMachineIniPath() const {
    // An empty path means no file was opened, and the plain name is then relative to the process's
    // working folder.
    const std::string& opened = mServices.settings.machineFile.GetPath();
    return opened.empty() ? "machine.ini" : opened;
}

// The path is relative to the process's working folder. A file that exists but cannot be read
// counts as missing.
bool LiveOptionsHost::HasLowQualitySounds() const {
    return ::access("./audio_low/3dsounds_lo.wav", R_OK) == 0;
}

void LiveOptionsHost::SetMasterVolume(float volume) {
    mServices.sound.SetMasterVolume(volume);
}
void LiveOptionsHost::Set3DVolume(float volume) {
    mServices.sound.Set3DVolume(volume);
}
void LiveOptionsHost::SetEnvironmentEnabled(bool enabled) {
    mServices.sound.SetEnvironmentEnabled(enabled);
}
void LiveOptionsHost::SetReverbLevel(float level) {
    mServices.sound.SetReverbLevel(level);
}
bool LiveOptionsHost::HasProvider(const std::string& name) const {
    return mServices.sound.HasProvider(name);
}
bool LiveOptionsHost::SelectProvider(const std::string& name, const std::string& bank,
                                     bool lowQuality) {
    return mServices.sound.SelectProvider(name, bank, lowQuality);
}
void LiveOptionsHost::SetMusicVolume(float volume) {
    mServices.music.SetVolume(volume);
}
void LiveOptionsHost::ResumeMusic() {
    mServices.music.Resume();
}
void LiveOptionsHost::StopMusic() {
    mServices.music.Stop();
}
void LiveOptionsHost::SetTrackEnabled(int32_t track, bool enabled) {
    mServices.music.SetTrackEnabled(track, enabled);
}

// The options' colours are the HUD colour table's user colours: one table.
uint32_t LiveOptionsHost::GetColor(int32_t slot) const {
    // An out-of-range slot reads as 0, which a caller cannot tell from a stored colour of 0.
    // SetColor ignores the same slots, so neither reaches the table with a bad index.
    if (slot < 0 || slot >= ColorManager::kNumUserColors) {
        return 0;
    }
    return mServices.colours.GetColor(slot).GetARGB();
}
void LiveOptionsHost::SetColor(int32_t slot, uint32_t argb) {
    if (slot < 0 || slot >= ColorManager::kNumUserColors) {
        return;
    }
    UIColor color;
    color.SetFromARGB(argb);
    (void)mServices.colours.SetColor(slot, color);
}

ClientSettings& LiveOptionsHost::GetClientSettings() {
    return mServices.settings;
}

int32_t LiveOptionsHost::GetJoystickMode() const {
    const KorvaneUI* ui = KorvaneUI::GetInstance();
    // Any negative mode falls back to ground, whether it comes from a missing UI or from the UI
    // itself; mode 0 is passed on as it is.
    const int32_t mode = ui != nullptr ? ui->GetControlMode() : -1;
    return mode >= 0 ? mode : KorvaneUI::kControlGround;
}

void LiveOptionsHost::UseJoystickProfile(int32_t device, ResponseSet* profile) {
    DirectInputJoystick::GetInstance()->UseResponseSet(device, profile);
}
void LiveOptionsHost::ForgetJoystickProfile(const ResponseSet* profile) {
    // Unlike UseJoystickProfile, this accepts that there is no device object and then does
    // nothing.
    if (DirectInputJoystick* joystick = DirectInputJoystick::PeekInstance()) {
        joystick->DestroyResponseSet(profile);
    }
}

// --- voice -----------------------------------------------------------------------------------

std::vector<std::string> LiveOptionsHost::GetVoiceDevices() const {
    // The voice calls fetch the target each time instead of keeping a pointer, so it may come and
    // go between calls. Without one the list is empty.
    const VoiceOptionsTarget* voice = Services::Get<VoiceOptionsTarget>();
    return voice != nullptr ? voice->GetVoiceDevices() : std::vector<std::string>();
}

void LiveOptionsHost::SelectVoiceDevice(int32_t index) {
    // A setting made while there is no target is dropped here and not stored, so a target that
    // appears later has to be given the value again. The same holds for the voice setters below.
    if (VoiceOptionsTarget* voice = Services::Get<VoiceOptionsTarget>()) {
        voice->SelectVoiceDevice(index);
    }
}

void LiveOptionsHost::SetMicVolume(int32_t volume) {
    if (VoiceOptionsTarget* voice = Services::Get<VoiceOptionsTarget>()) {
        voice->SetMicVolume(volume);
    }
}

void LiveOptionsHost::SetMicBoost(bool on) {
    if (VoiceOptionsTarget* voice = Services::Get<VoiceOptionsTarget>()) {
        voice->SetMicBoost(on);
    }
}

void LiveOptionsHost::SetVoiceActivation(bool on) {
    if (VoiceOptionsTarget* voice = Services::Get<VoiceOptionsTarget>()) {
        voice->SetVoiceActivation(on);
    }
}

void LiveOptionsHost::SetActivationLevel(int32_t level) {
    if (VoiceOptionsTarget* voice = Services::Get<VoiceOptionsTarget>()) {
        voice->SetActivationLevel(level);
    }
}

void LiveOptionsHost::SetLoopback(bool on) {
    if (VoiceOptionsTarget* voice = Services::Get<VoiceOptionsTarget>()) {
        voice->SetLoopback(on);
    }
}

void LiveOptionsHost::SetInputLevel(int32_t level, int32_t userId) {
    if (VoiceOptionsTarget* voice = Services::Get<VoiceOptionsTarget>()) {
        voice->SetInputLevel(level, userId);
    }
}

void LiveOptionsHost::SetOutputLevel(int32_t level) {
    if (VoiceOptionsTarget* voice = Services::Get<VoiceOptionsTarget>()) {
        voice->SetOutputLevel(level);
    }
}
