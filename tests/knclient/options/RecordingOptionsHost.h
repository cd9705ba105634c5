/*
 * Stands in for the options' surroundings: most setters append a line of text to a call list,
 * while getters answer from public fields that a test can change beforehand. Colours and joystick
 * profiles are also kept as state, in an array and a map. Tests run the options code, then compare
 * the lines picked out by Calls or look at the fields. The private Add overloads fix how a value
 * is written, so expected strings depend on them.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "knclient/engine/ClientSettings.h"
#include "knclient/options/OptionsHost.h"

// Every call the options make outside, as text lines, over a temp folder.
class RecordingOptionsHost : public OptionsHost {
public:
    std::string folder;
    std::vector<std::string> calls;
    // "Alpha" is here but not in the openable list, so HasProvider accepts it and SelectProvider
    // returns false: the case of a provider that is present but fails to open.
    std::vector<std::string> providers{"Alpha", "Beta", "SoundLib Fast 2D Positional Audio"};
    std::vector<std::string> openable{"Beta", "SoundLib Fast 2D Positional Audio"};
    std::vector<std::string> voiceDevices{"Headset", "Desk mic"};
    // Slots index this array directly, so they must be 0 to 35.
    uint32_t colors[36] = {};
    int32_t mode = 0;
    // Profiles by device number. The pointers are borrowed, and ForgetJoystickProfile is what
    // drops one that must no longer be used.
    std::map<int32_t, ResponseSet*> used;
    ClientSettings clientSettings;

    // Empties the call list only; colours, profiles and the other fields keep their values.
    void Clear() { calls.clear(); }
    std::string GetWorkingFolder() const override { return folder; }
    std::string GetMachineIniPath() const override { return folder + "/machine.ini"; }
    bool HasLowQualitySounds() const override { return false; }

    void SetMasterVolume(float v) override { Add("SetMasterVolume", v); }
    void Set3DVolume(float v) override { Add("Set3DVolume", v); }
    void SetEnvironmentEnabled(bool on) override { Add("SetEnvironmentEnabled", on); }
    void SetReverbLevel(float v) override { Add("SetReverbLevel", v); }
    bool HasProvider(const std::string& name) const override { return Has(providers, name); }
    // The attempt is recorded whether or not it succeeds, so a fallback from one provider to
    // another shows up as two lines in order. The last flag is not recorded.
    bool SelectProvider(const std::string& name, const std::string& bank, bool) override {
        calls.push_back("SelectProvider " + name + " " + bank);
        return Has(openable, name);
    }
    void SetMusicVolume(float v) override { Add("SetMusicVolume", v); }
    void ResumeMusic() override { calls.push_back("ResumeMusic"); }
    void StopMusic() override { calls.push_back("StopMusic"); }
    void SetTrackEnabled(int32_t track, bool on) override {
        calls.push_back("SetTrackEnabled " + std::to_string(track) + " " + (on ? "1" : "0"));
    }

    std::vector<std::string> GetVoiceDevices() const override { return voiceDevices; }
    void SelectVoiceDevice(int32_t i) override { Add("SelectVoiceDevice", i); }
    void SetMicVolume(int32_t v) override { Add("SetMicVolume", v); }
    void SetMicBoost(bool on) override { Add("SetMicBoost", on); }
    void SetVoiceActivation(bool on) override { Add("SetVoiceActivation", on); }
    void SetActivationLevel(int32_t v) override { Add("SetActivationLevel", v); }
    void SetLoopback(bool on) override { Add("SetLoopback", on); }
    void SetInputLevel(int32_t v, int32_t second) override {
        calls.push_back("SetInputLevel " + std::to_string(v) + " " + std::to_string(second));
    }
    void SetOutputLevel(int32_t v) override { Add("SetOutputLevel", v); }

    uint32_t GetColor(int32_t slot) const override { return colors[slot]; }
    // The line holds only the slot; the colour itself has to be read from the array.
    void SetColor(int32_t slot, uint32_t argb) override {
        colors[slot] = argb;
        calls.push_back("SetColor " + std::to_string(slot));
    }
    void SetNameDisplayType(int32_t v) override { Add("SetNameDisplayType", v); }
    void SetHelpWatcher(bool on) override { Add("SetHelpWatcher", on); }
    void RefreshDisplay() override { calls.push_back("RefreshDisplay"); }
    int32_t GetJoystickMode() const override { return mode; }
    ClientSettings& GetClientSettings() override { return clientSettings; }
    void ApplyGamma() override { calls.push_back("ApplyGamma"); }
    // A windowed 800 by 600 mode with one back buffer reads "SetDisplayMode 800x600 window 1".
    void SetDisplayMode(int32_t width, int32_t height, bool fullScreen,
                        int32_t backBuffers) override {
        calls.push_back("SetDisplayMode " + std::to_string(width) + "x" + std::to_string(height) +
                        (fullScreen ? " full " : " window ") + std::to_string(backBuffers));
    }
    void RelayoutPages() override { calls.push_back("RelayoutPages"); }
    int32_t machineClass = 2;
    int32_t GetMachineClass() override { return machineClass; }
    void ApplyEnginePreset(int32_t level) override { Add("ApplyEnginePreset", level); }
    // Goes into the map and not into the call list, so Calls finds nothing for it. A second
    // profile for the same device replaces the first.
    void UseJoystickProfile(int32_t device, ResponseSet* profile) override {
        used[device] = profile;
    }
    // Clears the profile from each device that uses it but keeps the entries, so a forgotten
    // device maps to null while one never given a profile has no entry.
    void ForgetJoystickProfile(const ResponseSet* profile) override {
        for (auto& [device, p] : used) {
            if (p == profile) {
                p = nullptr;
            }
        }
    }

    // The calls whose text starts with the prefix.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& call : calls) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (call.rfind(prefix, 0) == 0) {
                out.push_back(call);
            }
        }
        return out;
    }

private:
    static bool Has(const std::vector<std::string>& list, const std::string& name) {
        for (const std::string& item : list) {
            if (item == name) {
                return true;
            }
        }
        return false;
    }
    // %g drops trailing zeros and keeps six significant digits, so 0.5 is written "0.5" and 1.0 is
    // written "1". Overloads are chosen by exact type; a double would fit all three equally and
    // not compile.
    void Add(const char* what, float v) {
        char buffer[64];
        std::snprintf(buffer, sizeof(buffer), "%s %g", what, static_cast<double>(v));
        calls.push_back(buffer);
    }
    // The inner brackets build a std::string first; without them the two character pointers would
    // be added, which does not compile.
    void Add(const char* what, int32_t v) { calls.push_back(what + (" " + std::to_string(v))); }
    void Add(const char* what, bool v) { calls.push_back(what + std::string(v ? " 1" : " 0")); }
};
