// Options files: run as console lines under the options object's
// restriction, then every option written back must read back the same.
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "core/text/ArgList.h"
#include "core/text/CommandParser.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/options/OptionsHost.h"
#include "knclient/options/Settings.h"

namespace {

// Reaches nothing: no files, no devices, no sound.
class NullOptionsHost : public OptionsHost {
public:
    std::string GetWorkingFolder() const override { return "/nonexistent-korvane-fuzz"; }
    std::string GetMachineIniPath() const override { return "/nonexistent-korvane-fuzz/m.ini"; }
    bool HasLowQualitySounds() const override { return false; }
    void SetMasterVolume(float) override {}
    void Set3DVolume(float) override {}
    void SetEnvironmentEnabled(bool) override {}
    void SetReverbLevel(float) override {}
    // One provider exists and all others are missing, so option lines can meet both answers.
    bool HasProvider(const std::string& name) const override { return name == "Alpha"; }
    bool SelectProvider(const std::string&, const std::string&, bool) override { return true; }
    void SetMusicVolume(float) override {}
    void ResumeMusic() override {}
    void StopMusic() override {}
    void SetTrackEnabled(int32_t, bool) override {}
    std::vector<std::string> GetVoiceDevices() const override { return {"Headset"}; }
    void SelectVoiceDevice(int32_t) override {}
    void SetMicVolume(int32_t) override {}
    void SetMicBoost(bool) override {}
    void SetVoiceActivation(bool) override {}
    void SetActivationLevel(int32_t) override {}
    void SetLoopback(bool) override {}
    void SetInputLevel(int32_t, int32_t) override {}
    void SetOutputLevel(int32_t) override {}
    uint32_t GetColor(int32_t slot) const override { return colors[slot]; }
    void SetColor(int32_t slot, uint32_t argb) override { colors[slot] = argb; }
    void SetNameDisplayType(int32_t) override {}
    void SetHelpWatcher(bool) override {}
    void RefreshDisplay() override {}
    int32_t GetJoystickMode() const override { return 0; }
    // Dereferences the pointer without a test, so it must be set before the host is given to the
    // settings.
    ClientSettings& GetClientSettings() override { return *clientSettings; }
    void ApplyGamma() override {}
    void SetDisplayMode(int32_t, int32_t, bool, int32_t) override {}
    void RelayoutPages() override {}
    int32_t GetMachineClass() override { return 2; }
    void ApplyEnginePreset(int32_t) override {}
    void UseJoystickProfile(int32_t, ResponseSet*) override {}
    void ForgetJoystickProfile(const ResponseSet*) override {}

    // GetColor and SetColor index this directly, so callers must keep the slot within 0 to 35.
    uint32_t colors[36] = {};
    ClientSettings* clientSettings = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CommandParser parser;
    static ClientSettings clientSettings;
    // Built once, with the pointer already set when the host is returned. The order of these
    // statics matters: the host needs the client settings, and the settings object needs the host.
    static NullOptionsHost host = [] {
        NullOptionsHost h;
        h.clientSettings = &clientSettings;
        return h;
    }();
    // Kept to the end of the process: its teardown would reach services
    // that are already gone at exit.
    static Settings& settings = *new Settings(host);
    {
        // The restriction lasts as long as this named object, so the braces end it right after the
        // batch has run.
        CommandParser::OwnerRestriction only(parser, &settings);
        (void)parser.ExecuteBatchData(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    // The settings object outlives each input, so the list can also hold values set by earlier
    // inputs.
    Settings::OptionList options;
    settings.CollectOptions(options);
    for (const auto& [name, value] : options) {
        // Numbers, switches and colours are written by us; the free texts
        // are the ones that must survive the tokenizer.
        if (value.find_first_of("\"\\ \t") == std::string::npos) {
            // Empty values are skipped here too, as is a text such as Alpha, which has no quote,
            // backslash, space or tab. A value such as "my pad" goes on to the check.
            continue;
        }
        // QuoteValue only prepares the value; the surrounding quotes are added here. The name goes
        // in as it is, so it has to be free of quotes and backslashes.
        const std::string line =
            "setoption \"" + name + "\" \"" + Settings::QuoteValue(value) + "\"";
        // Only split into words, not executed, so the check leaves the settings unchanged.
        ArgList words;
        words.Parse(line.data(), line.size());
        // Three words are expected: the command, the name and the value. The size is tested first,
        // so the other two are read only if they exist. A value "my pad" that came back as two
        // words would give a size of 4 and trap, which stops the process so that the fuzzer
        // records the input.
        if (words.size() != 3 || words[1] != name || words[2] != value) {
            __builtin_trap();
        }
    }
    return 0;
}
