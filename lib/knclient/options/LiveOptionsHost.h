#pragma once
#include "knclient/options/OptionsHost.h"

class ClientSettings;
class ColorManager;
class MusicManager;
class SoundSystem;

// What the live options forward to, given by the host's maker (the settings
// at start-up; a test over its own services).  Each lives as long as the host.
struct LiveOptionsServices {
    SoundSystem& sound;
    MusicManager& music;
    ColorManager& colours;
    ClientSettings& settings;
};

// The options' reach into the running client: the sound system, the music
// manager, the joystick device and the voice-chat client (through
// VoiceOptionsTarget; on a machine without voice chat it has no devices). Colours are the HUD
// colour table's (ColorManager). The name display, the help watcher and the
// UI module have not joined yet: they do nothing (the engine's gamma and the window shell's display
// mode too).  The joystick mode is the UI module's control mode; ground
// vehicle while there is no UI module or it has worked none out yet.
class LiveOptionsHost : public OptionsHost {
public:
    explicit LiveOptionsHost(const LiveOptionsServices& services);

    std::string GetWorkingFolder() const override { return "."; }
    std::string GetMachineIniPath() const override;
    bool HasLowQualitySounds() const override;

    void SetMasterVolume(float volume) override;
    void Set3DVolume(float volume) override;
    void SetEnvironmentEnabled(bool enabled) override;
    void SetReverbLevel(float level) override;
    bool HasProvider(const std::string& name) const override;
    bool SelectProvider(const std::string& name, const std::string& bank, bool lowQuality) override;
    void SetMusicVolume(float volume) override;
    void ResumeMusic() override;
    void StopMusic() override;
    void SetTrackEnabled(int32_t track, bool enabled) override;

    // The voice rows reach the game session's voice manager while it lives.
    std::vector<std::string> GetVoiceDevices() const override;
    void SelectVoiceDevice(int32_t index) override;
    void SetMicVolume(int32_t volume) override;
    void SetMicBoost(bool on) override;
    void SetVoiceActivation(bool on) override;
    void SetActivationLevel(int32_t level) override;
    void SetLoopback(bool on) override;
    void SetInputLevel(int32_t level, int32_t userId) override;
    void SetOutputLevel(int32_t level) override;

    uint32_t GetColor(int32_t slot) const override;
    void SetColor(int32_t slot, uint32_t argb) override;
    void SetNameDisplayType(int32_t) override {}
    void SetHelpWatcher(bool) override {}
    void RefreshDisplay() override {}
    int32_t GetJoystickMode() const override;

    ClientSettings& GetClientSettings() override;
    void ApplyGamma() override {}
    void SetDisplayMode(int32_t, int32_t, bool, int32_t) override {}
    void RelayoutPages() override {}
    // The requirement checks have not joined: a medium machine whose presets
    // leave the engine front's values as they are.
    int32_t GetMachineClass() override { return 2; }
    void ApplyEnginePreset(int32_t) override {}

    void UseJoystickProfile(int32_t device, ResponseSet* profile) override;
    void ForgetJoystickProfile(const ResponseSet* profile) override;

private:
    LiveOptionsServices mServices;
};
