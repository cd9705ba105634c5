#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/CommandParser.h"
#include "knclient/options/OptionTable.h"
#include "knclient/options/OptionValues.h"

class OptionsHost;
struct ResponseSet;

// The player's options per configuration: the values in force, a snapshot
// the options screen can go back to and the defaults it can restore by
// group. It owns the console command "setoption", through which the
// "<configuration>_options.lst" files are read, and forwards each change to
// the component it concerns (through OptionsHost).
class Settings : public CommandParserInterface {
public:
    enum Flags : uint32_t { kLive = 1, kVideoChanged = 2, kLowQualitySounds = 4 };
    using OptionList = std::vector<std::pair<std::string, std::string>>;
    static constexpr const char* kFallbackProvider = "SoundLib Fast 2D Positional Audio";
    static constexpr const char* kSampleSet = "3dsounds";

    // Built-in defaults, the joystick profiles, the "setoption" command and
    // the options of the configuration "default" (which become the defaults
    // record).
    explicit Settings(OptionsHost& host);
    ~Settings() override;

    // The process's options: made on first use over the installed
    // OptionsHost (the live one when none is), then the configuration named
    // in machine.ini is loaded over the defaults and the sound provider
    // opened.
    static Settings& GetInstance();
    static Settings* PeekInstance();
    static void DestroyInstance();

    uint32_t GetFlags() const { return mFlags; }
    const OptionValues& GetCurrent() const { return mCurrent; }
    const OptionValues& GetSnapshot() const { return mSnapshot; }
    const OptionValues& GetDefaults() const { return mDefaults; }
    const std::string& GetPreviousProvider() const { return mPreviousProvider; }

    // Options by name (the names of the options file); false for an unknown
    // name or a text the option refuses.
    bool GetBool(std::string_view name) const;
    int32_t GetInt(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    std::string GetText(std::string_view name) const;
    bool SetBool(std::string_view name, bool value);
    bool SetInt(std::string_view name, int32_t value);
    bool SetFloat(std::string_view name, float value);
    bool SetText(std::string_view name, const std::string& value);

    // Named accessors callers use.
    bool SetVoiceDevice(const std::string& name) { return SetText("voice device", name); }
    bool SetVoiceIp(const std::string& ip) { return SetText("voice ip", ip); }
    void SetVoicePort(int32_t port) { (void)SetInt("voice port", port); }
    void SetVoiceCodec(int32_t codec) { (void)SetInt("voice codec", codec); }
    void SetVoiceRemote(bool on) { (void)SetBool("voice remote", on); }
    bool SetSoundProvider(const std::string& name) { return SetText("sound provider", name); }
    void SetNameDisplayType(int32_t type) { (void)SetInt("game name display type", type); }
    void SetExclamationHelp(bool on) { (void)SetBool("game exclamationhelp", on); }
    void SetCullWatermark(int32_t value) { (void)SetInt("game cullwatermark", value); }
    float GetNiceLevel() const { return mCurrent.niceLevel > 0.0f ? mCurrent.niceLevel : 0.0f; }
    float GetMouseSensitivity() const { return mCurrent.mouseSensitivity; }

    // Colour slots 1..35 (slot 0 and others are ignored); 0xAARRGGBB.
    void SetColorSlot(int32_t slot, uint32_t argb);
    uint32_t GetColorSlot(int32_t slot) const;

    // Restart-bound video fields (the engine front keeps the video mirror).
    void SetFullResFlag(int32_t index, bool on);
    void SetShorelines(bool on);
    void SetEffectsQuality(int32_t value);
    void SetTextureQuality(int32_t value);
    void SetColorDepthIndex(int32_t value);
    void SetPrefetch(int32_t value);
    // The restart-bound switches without a setter of their own: texture
    // type (3), vertical sync (5), triple buffer (6), alternate vehicles
    // (11); other bits are refused.
    void SetRestartBit(int32_t bit, bool on);
    void SetReservedTextureMemory(int32_t megabytes) { mCurrent.fullResBuffer = megabytes; }
    void SetPendingWidth(int32_t width) { mCurrent.width = width; }
    void SetPendingHeight(int32_t height) { mCurrent.height = height; }

    // Files (SettingsFiles.cpp).
    bool HandleCommand(int id, const ArgList& args) override;
    void CollectOptions(OptionList& out) const;
    [[nodiscard]] bool SaveOptions();
    bool LoadOptions();
    // A name that is no valid configuration name is refused and logged; the
    // previous one stays.  Set stores the name in machine.ini; Use only
    // takes it (the name read from there at start).
    bool SetConfigurationName(const std::string& name);
    bool UseConfigurationName(const std::string& name);
    const std::string& GetConfigurationName() const { return mConfiguration; }
    std::string GetOptionsFileName() const { return mConfiguration + "_options.lst"; }
    // The configurations the options screen offers: every valid name with
    // an options file, "default" left out, sorted.
    std::vector<std::string> ListConfigurations() const;
    // The load list's names: each file's name up to the first
    // "_options.lst", valid names only, "default" left out, sorted.
    std::vector<std::string> ListSavedNames() const;
    // Deletes "<name>_options.lst" and nothing else; false for a name that
    // is not a valid configuration name, for "default", or a failed delete.
    bool DeleteConfiguration(const std::string& name) const;
    std::string GetLastServer() const;
    void GetLastServer(std::string& out) const { out = GetLastServer(); }
    void SetLastServer(const std::string& name);
    // The text form of a value the console's tokenizer reads back unchanged
    // between the quotes of a line.
    static std::string QuoteValue(const std::string& value);

    // Effects (SettingsEffects.cpp).
    // Opens the stored provider; when it cannot be opened, the previous one
    // and then the fallback, and the answer is false.
    bool SelectSoundProvider();
    void ApplyVoiceSettings();
    void UpdateVideoChangedFlag();
    void TakeSnapshot() { mSnapshot = mCurrent; }
    void RevertChanges(bool useSafeMode);
    void RestoreDefaults(int32_t group, bool setResolution);

    // Video mirror (SettingsVideo.cpp): to and from the engine front's
    // settings, and the video setters of the options screen (none saves).
    void ReadVideoSettings();
    void ApplyVideoSettings();
    void SetGammaBrightness(float value);
    void SetGammaContrast(float value);
    void SetResolution(int32_t width, int32_t height);
    void SetWindowed(bool windowed, bool apply, bool safeMode);
    void SetShadows(bool on);
    void SetDetailFlora(int32_t value);
    void SetMeshDetail(bool on);
    void SetMaxYon(int32_t value);
    void SetDetailWeb(bool on);
    void SetDecals(bool on);
    void SetParticleEffects(bool on);
    void SetCloudEffects(bool on);
    void SetWarpgateEffect(bool on);

    // Joystick tables (SettingsJoystick.cpp).
    float GetJoystickSensitivity(int32_t device, int32_t mode, int32_t axis) const;
    float GetJoystickCurvature(int32_t device, int32_t mode, int32_t axis) const;
    float GetJoystickDeadZone(int32_t device, int32_t mode, int32_t axis) const;
    float GetJoystickSaturation(int32_t device, int32_t mode, int32_t axis) const;
    float GetJoystickCenterPoint(int32_t device, int32_t mode, int32_t axis) const;
    bool GetJoystickReverse(int32_t device, int32_t mode, int32_t axis) const;
    void SetJoystickSensitivity(float value, int32_t device, int32_t mode, int32_t axis);
    void SetJoystickCurvature(float value, int32_t device, int32_t mode, int32_t axis);
    void SetJoystickDeadZone(float value, int32_t device, int32_t mode, int32_t axis);
    void SetJoystickSaturation(float value, int32_t device, int32_t mode, int32_t axis);
    void SetJoystickCenterPoint(float value, int32_t device, int32_t mode, int32_t axis);
    void SetJoystickReverse(bool value, int32_t device, int32_t mode, int32_t axis);
    int32_t GetJoystickMapping(int32_t device, int32_t mode, int32_t function) const;
    void SetJoystickMapping(int32_t axis, int32_t device, int32_t mode, int32_t function);
    void ApplyJoystickProfiles();
    const ResponseSet* GetJoystickProfile(int32_t device, int32_t mode) const;
    static const char* GetJoystickModeName(int32_t mode);
    static const char* GetJoystickAxisName(int32_t axis);
    static const char* GetJoystickFunctionName(int32_t function);
    static const char* GetJoystickModeLabel(int32_t mode);
    static const char* GetJoystickFunctionLabel(int32_t mode, int32_t function);

    // Other spellings callers use.
    static void Destroy() { DestroyInstance(); }
    void SetBrightness(float value) { SetGammaBrightness(value); }
    void SetContrast(float value) { SetGammaContrast(value); }
    void SetFullScreen(bool on, bool apply, bool safeMode) { SetWindowed(!on, apply, safeMode); }
    void ApplyPreset(int32_t group, bool setResolution) { RestoreDefaults(group, setResolution); }
    void RestoreSnapshot(bool useSafeMode) { RevertChanges(useSafeMode); }
    bool LoadOptionsFile() { return LoadOptions(); }
    bool SaveOptionsFile() { return SaveOptions(); }
    bool Save() { return SaveOptions(); }
    void ApplyJoystickMode() { ApplyJoystickProfiles(); }
    void UpdateRestartWarning() { UpdateVideoChangedFlag(); }
    bool ApplySoundProvider() { return SelectSoundProvider(); }

private:
    friend class SettingsJoystickLines;
    enum class Table { kSensitivity, kCurvature, kDeadZone, kSaturation, kCenterPoint };

    // One row's value set with its effect; the value is already read.
    void ApplyBool(const OptionRow& row, bool value);
    void ApplyInt(const OptionRow& row, int32_t value);
    void ApplyFloat(const OptionRow& row, float value);
    bool ApplyText(const OptionRow& row, const std::string& value);
    void SetMusicTracks(int32_t bit, bool on);
    int32_t FindVoiceDevice(const std::string& name) const;
    void CopyGroup(int32_t group, bool setResolution);
    int32_t BackBuffers() const;

    // Joystick.  A tuning line tells what it stored and the table's range.
    struct JoystickTuning {
        bool tuned = false;
        float low = 0.0f;
        float high = 0.0f;
        float stored = 0.0f;
    };
    bool HandleJoystickLine(std::string_view name, std::string_view value, bool flag, float number,
                            JoystickTuning& tuning);
    void CollectJoystickOptions(OptionList& out) const;
    void SetJoystickValue(Table table, float value, int32_t device, int32_t mode, int32_t axis);
    void FillProfile(int32_t device, int32_t mode);
    void FillProfileAxis(int32_t device, int32_t mode, int32_t axis);

    OptionsHost& mHost;
    uint32_t mFlags = 0;
    // The last load read the options file whole (or found none): only then
    // may SaveOptions write it.
    bool mLoadedWhole = true;
    std::string mConfiguration;
    std::string mCurrentFile;  // the options file being run, for the log
    std::string mPreviousProvider;
    OptionValues mCurrent;
    OptionValues mSnapshot;
    OptionValues mDefaults;
    // The profiles outlive the joystick device, which every focus change
    // re-creates; each holds the curves of every axis.
    std::unique_ptr<ResponseSet> mProfiles[kJoystickDeviceCount][kJoystickModeCount];
};

// The hub's slot for the options object and the live host it made; the
// start-up installs it with the shell, GetInstance fills it.
struct SettingsSlot {
    std::unique_ptr<OptionsHost> liveHost;
    std::unique_ptr<Settings> settings;
    SettingsSlot();
    ~SettingsSlot();
};
