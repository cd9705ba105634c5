#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/options/VoiceOptionsTarget.h"

class ClientSettings;
struct ResponseSet;

// Everything an option change reaches outside the options object: the sound
// system and music manager, the voice client, the joystick device, the HUD
// colour table, the name display and the UI module, and where the files
// live. The live form forwards to the client's own objects; tests install a
// recording one through the service hub. The voice rows are the voice
// client's own (VoiceOptionsTarget).
class OptionsHost : public VoiceOptionsTarget {
public:
    ~OptionsHost() override = default;

    // Files: the folder of "<name>_options.lst" and the machine INI file.
    virtual std::string GetWorkingFolder() const = 0;
    virtual std::string GetMachineIniPath() const = 0;
    // Whether the low-quality sample set is installed.
    virtual bool HasLowQualitySounds() const = 0;

    // Sound system and music manager.
    virtual void SetMasterVolume(float volume) = 0;
    virtual void Set3DVolume(float volume) = 0;
    virtual void SetEnvironmentEnabled(bool enabled) = 0;
    virtual void SetReverbLevel(float level) = 0;
    virtual bool HasProvider(const std::string& name) const = 0;
    [[nodiscard]] virtual bool SelectProvider(const std::string& name, const std::string& bank,
                                              bool lowQuality) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void ResumeMusic() = 0;
    virtual void StopMusic() = 0;
    virtual void SetTrackEnabled(int32_t track, bool enabled) = 0;

    // HUD colour table (0xAARRGGBB), name display, help watcher, UI module.
    virtual uint32_t GetColor(int32_t slot) const = 0;
    virtual void SetColor(int32_t slot, uint32_t argb) = 0;
    virtual void SetNameDisplayType(int32_t type) = 0;
    virtual void SetHelpWatcher(bool on) = 0;
    virtual void RefreshDisplay() = 0;
    virtual int32_t GetJoystickMode() const = 0;

    // The engine front's video settings, the window shell's display mode
    // and the UI module's layout after a size change.
    virtual ClientSettings& GetClientSettings() = 0;
    virtual void ApplyGamma() = 0;
    virtual void SetDisplayMode(int32_t width, int32_t height, bool fullScreen,
                                int32_t backBuffers) = 0;
    virtual void RelayoutPages() = 0;
    // The system requirement checks: the machine class (1 low, 2 medium,
    // 3 high) and the engine's graphics preset of a level.
    virtual int32_t GetMachineClass() = 0;
    virtual void ApplyEnginePreset(int32_t level) = 0;

    // Joystick device: which response set a device uses, and the one being
    // destroyed (devices using it go back to their own).
    virtual void UseJoystickProfile(int32_t device, ResponseSet* profile) = 0;
    virtual void ForgetJoystickProfile(const ResponseSet* profile) = 0;
};
