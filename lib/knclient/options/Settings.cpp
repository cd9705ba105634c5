/*
 * Keeps the current option values and passes changes on to the host. A named setter finds the
 * option's row, checks its kind and hands over to the matching Apply method, which checks or
 * limits the value, stores it in mCurrent and calls the host where the effect asks for it. Voice
 * and name display calls go out only while kLive is set. The video setters use no rows: they store
 * directly and then call UpdateVideoChangedFlag. The single instance sits in a SettingsSlot from
 * the service hub, together with the host if one had to be made.
 */
#include "knclient/options/Settings.h"

#include <cmath>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/files/IniFile.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/AxisResponse.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/options/LiveOptionsHost.h"
#include "knclient/options/OptionsHost.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/ColorManager.h"

SettingsSlot::SettingsSlot() = default;

// The options go before the host they were made over.
SettingsSlot::~SettingsSlot() {
    // The Settings destructor still calls ForgetJoystickProfile on its host, so the host must
    // exist until this reset returns.
    settings.reset();
    liveHost.reset();
}

namespace {

bool HasControlCharacter(const std::string& text) {
    // Unsigned matters: with a signed char, bytes from 0x80 up would be negative, fall below 0x20
    // and make accented text count as control characters. A tab does count as one.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

float ClampFloat(float value, float low, float high) {
    // NaN compares false with both bounds and would pass through the line below unchanged.
    if (std::isnan(value)) {
        return low;
    }
    return value < low ? low : (value > high ? high : value);
}

int32_t ClampInt(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

Settings::Settings(OptionsHost& host) : mHost(host) {
    for (int32_t d = 0; d < kJoystickDeviceCount; ++d) {
        for (int32_t m = 0; m < kJoystickModeCount; ++m) {
            mProfiles[d][m] = std::make_unique<ResponseSet>();
            FillProfile(d, m);
        }
    }
    // OptionValues starts its colours at zero, so the host's table supplies the starting ones.
    // This must come before the load, which is followed by the copy to the defaults.
    for (int32_t slot = 0; slot < kColorSlots; ++slot) {
        mCurrent.colors[slot] = mHost.GetColor(slot);
    }
    mConfiguration = "default";
    RegisterCommand("setoption", 0);
    // Key-map files may carry option lines too.
    KeyMapManager::GetInstance().SetOptionsOwner(this);
    // Set before the load, so the flag is already right while options are being read.
    if (mHost.HasLowQualitySounds()) {
        mFlags |= kLowQualitySounds;
    }
    LoadOptions();
    mFlags &= ~kLive;
    // The defaults are what the load under the name "default" leaves. GetInstance switches to the
    // user's configuration only after this copy.
    mDefaults = mCurrent;
}

Settings::~Settings() {
    KeyMapManager& keys = KeyMapManager::GetInstance();
    // Another Settings object may have registered since; its registration must survive this one's
    // end.
    if (keys.GetOptionsOwner() == this) {
        keys.SetOptionsOwner(nullptr);
    }
    for (auto& device : mProfiles) {
        for (auto& profile : device) {
            // The profiles are freed after this body ends, so the host has to let go of the
            // pointers now or it would keep dangling ones.
            mHost.ForgetJoystickProfile(profile.get());
        }
    }
}

Settings& Settings::GetInstance() {
    SettingsSlot* slot = &Services::Require<SettingsSlot>();
    if (!slot->settings) {
        // A host registered in the hub is borrowed; only the live one made below belongs to the
        // slot.
        OptionsHost* host = Services::Get<OptionsHost>();
        if (host == nullptr) {
            slot->liveHost = std::make_unique<LiveOptionsHost>(
                LiveOptionsServices{.sound = SoundSystem::GetInstance(),
                                    .music = MusicManager::GetInstance(),
                                    .colours = ColorManager::Instance(),
                                    .settings = ClientSettings::Get()});
            host = slot->liveHost.get();
        }
        // Once this is stored, a nested GetInstance call from the steps below gets this object.
        // During the constructor the slot is still empty, so code run from there must not call
        // GetInstance.
        slot->settings = std::make_unique<Settings>(*host);
        Settings& settings = *slot->settings;
        const IniFile machine(host->GetMachineIniPath());
        // The name machine.ini holds is taken, not stored back: a start
        // writes none of the user's files.
        const std::string name = machine.ReadString("user", "configuration", "user");
        // A name that is turned down is replaced by "user", so the load below has a configuration
        // name either way.
        if (!settings.UseConfigurationName(name)) {
            (void)settings.SetConfigurationName("user");
        }
        settings.LoadOptions();
        (void)settings.SelectSoundProvider();
    }
    return *slot->settings;
}

// Unlike GetInstance this creates nothing: the result is null before the first GetInstance call
// and after DestroyInstance.
Settings* Settings::PeekInstance() {
    SettingsSlot* slot = Services::Get<SettingsSlot>();
    return slot != nullptr ? slot->settings.get() : nullptr;
}

void Settings::DestroyInstance() {
    // The slot itself stays in the hub, so a later GetInstance builds a fresh object.
    if (SettingsSlot* slot = Services::Get<SettingsSlot>()) {
        slot->settings.reset();
        slot->liveHost.reset();
    }
}

bool Settings::GetBool(std::string_view name) const {
    const OptionRow* row = FindOptionRow(name);
    // An unknown name and an option of another kind both read as false, the same as an option that
    // is off. The bit test must come first, since such rows hold -1.
    return row != nullptr && row->bit >= 0 && mCurrent.bits.test(static_cast<size_t>(row->bit));
}

int32_t Settings::GetInt(std::string_view name) const {
    const OptionRow* row = FindOptionRow(name);
    return row != nullptr && row->intField != nullptr ? mCurrent.*(row->intField) : 0;
}

float Settings::GetFloat(std::string_view name) const {
    const OptionRow* row = FindOptionRow(name);
    if (row == nullptr || row->floatField == nullptr) {
        return 0.0f;
    }
    // The nice level is read through its own getter, not straight from the stored field.
    if (row->effect == OptionEffect::kNiceLevel) {
        return GetNiceLevel();
    }
    return mCurrent.*(row->floatField);
}

std::string Settings::GetText(std::string_view name) const {
    const OptionRow* row = FindOptionRow(name);
    return row != nullptr && row->textField != nullptr ? mCurrent.*(row->textField) : std::string();
}

// The result tells whether the name is a bool option, not whether the value changed.
bool Settings::SetBool(std::string_view name, bool value) {
    const OptionRow* row = FindOptionRow(name);
    if (row == nullptr || row->kind != OptionKind::kBool) {
        return false;
    }
    ApplyBool(*row, value);
    return true;
}

bool Settings::SetInt(std::string_view name, int32_t value) {
    const OptionRow* row = FindOptionRow(name);
    if (row == nullptr || row->kind != OptionKind::kInt) {
        return false;
    }
    ApplyInt(*row, value);
    return true;
}

bool Settings::SetFloat(std::string_view name, float value) {
    const OptionRow* row = FindOptionRow(name);
    if (row == nullptr || row->kind != OptionKind::kFloat) {
        return false;
    }
    ApplyFloat(*row, value);
    return true;
}

bool Settings::SetText(std::string_view name, const std::string& value) {
    const OptionRow* row = FindOptionRow(name);
    if (row == nullptr || row->kind != OptionKind::kText) {
        return false;
    }
    // Here false can also mean that the value was refused, not just that the name is wrong.
    return ApplyText(*row, value);
}

void Settings::SetMusicTracks(int32_t bit, bool on) {
    if (const MusicTrackRow* tracks = FindMusicTracks(bit)) {
        for (int32_t i = 0; i < tracks->count; ++i) {
            mHost.SetTrackEnabled(tracks->tracks[i], on);
        }
    }
}

void Settings::ApplyBool(const OptionRow& row, bool value) {
    const size_t bit = static_cast<size_t>(row.bit);
    // Setting the same value again reaches no host call, so it cannot be used to resend a state.
    if (mCurrent.bits.test(bit) == value) {
        return;
    }
    mCurrent.bits.set(bit, value);
    // Voice changes are stored even while not live, only not sent; the sound, music and help calls
    // below go out in either state.
    const bool live = (mFlags & kLive) != 0;
    switch (row.effect) {
        case OptionEffect::kEnvironmental:
            mHost.SetEnvironmentEnabled(value);
            break;
        case OptionEffect::kPlayMusic:
            if (value) {
                mHost.ResumeMusic();
            } else {
                mHost.StopMusic();
            }
            break;
        case OptionEffect::kMusicTrack:
            SetMusicTracks(row.bit, value);
            break;
        case OptionEffect::kVoiceMicBoost:
            if (live) {
                mHost.SetMicBoost(value);
            }
            break;
        case OptionEffect::kVoiceActivation:
            if (live) {
                mHost.SetVoiceActivation(value);
            }
            break;
        case OptionEffect::kVoiceLoopback:
            if (live) {
                mHost.SetLoopback(value);
            }
            break;
        case OptionEffect::kExclamationHelp:
            mHost.SetHelpWatcher(value);
            break;
        default:
            break;
    }
}

void Settings::ApplyInt(const OptionRow& row, int32_t value) {
    // Limiting comes before the comparison below: 250 given over a stored 100 is no change and
    // calls nothing.
    if (row.clamped) {
        value = ClampInt(value, static_cast<int32_t>(row.low), static_cast<int32_t>(row.high));
    }
    if (row.effect == OptionEffect::kVoiceInLevel || row.effect == OptionEffect::kVoiceOutLevel) {
        // 96 and 104 become 100, while 95 and 105 stay as they are.
        if (value >= 96 && value <= 104) {
            value = 100;  // the slider's middle snaps to unity
        }
    }
    int32_t& field = mCurrent.*(row.intField);
    const bool live = (mFlags & kLive) != 0;
    // Handled ahead of the equality test, so the host is told while live even when the value is
    // the same.
    if (row.effect == OptionEffect::kNameDisplayType) {
        field = value;
        if (live) {
            mHost.SetNameDisplayType(value);
        }
        return;
    }
    if (field == value) {
        return;
    }
    field = value;
    switch (row.effect) {
        case OptionEffect::kVolume2d:
            // Options hold percent, the host takes a fraction: 25 becomes 0.25.
            mHost.SetMasterVolume(static_cast<float>(value) * 0.01f);
            break;
        case OptionEffect::kVolume3d:
            mHost.Set3DVolume(static_cast<float>(value) * 0.01f);
            break;
        case OptionEffect::kMusicVolume:
            mHost.SetMusicVolume(static_cast<float>(value) * 0.01f);
            break;
        case OptionEffect::kEnvironmentalLevel:
            mHost.SetReverbLevel(static_cast<float>(value) * 0.01f);
            break;
        case OptionEffect::kVoiceMicVolume:
            if (live) {
                // The default of 100 is sent as 65500.
                mHost.SetMicVolume(value * 655);
            }
            break;
        case OptionEffect::kVoiceActivationLevel:
            if (live) {
                mHost.SetActivationLevel(value);
            }
            break;
        case OptionEffect::kVoiceInLevel:
            if (live) {
                mHost.SetInputLevel(value, 0);
            }
            break;
        case OptionEffect::kVoiceOutLevel:
            if (live) {
                mHost.SetOutputLevel(value);
            }
            break;
        case OptionEffect::kCullWatermark:
            mHost.RefreshDisplay();
            break;
        default:
            break;
    }
}

void Settings::ApplyFloat(const OptionRow& row, float value) {
    if (row.clamped) {
        // Without bounds there is no nearest valid value for NaN or infinity, so 0 is stored.
        value = ClampFloat(value, row.low, row.high);
    } else if (!std::isfinite(value)) {
        value = 0.0f;
    }
    mCurrent.*(row.floatField) = value;
}

bool Settings::ApplyText(const OptionRow& row, const std::string& value) {
    // A line end or other control character would break the line it is
    // written into and could add console lines of its own to the file.
    if (HasControlCharacter(value)) {
        klog::Error("Settings", "SetText", "Refused a value of \"%s\" holding a control character",
                    row.name);
        return false;
    }
    std::string& field = mCurrent.*(row.textField);
    // An unchanged value succeeds at once, so the current provider is not looked up again.
    if (field == value) {
        return true;
    }
    if (row.effect == OptionEffect::kProvider) {
        // The check comes before the field is touched, so an unknown provider leaves both the
        // current and the previous name alone.
        if (!mHost.HasProvider(value)) {
            klog::Warning("Settings", "SetText", "Unknown sound provider %s", value.c_str());
            return false;
        }
        // The old name must be saved before it is overwritten. This only stores the choice; the
        // sound system is switched by a separate step, as GetInstance does with
        // SelectSoundProvider.
        mPreviousProvider = field;
        field = value;
        return true;
    }
    field = value;
    if (row.effect == OptionEffect::kVoiceDevice && (mFlags & kLive) != 0) {
        mHost.SelectVoiceDevice(FindVoiceDevice(value));
    }
    return true;
}

// Gives the index of the first device with this name. An unknown name or an empty list gives 0,
// which a caller cannot tell from a match on the first device.
int32_t Settings::FindVoiceDevice(const std::string& name) const {
    const std::vector<std::string> devices = mHost.GetVoiceDevices();
    for (size_t i = 0; i < devices.size(); ++i) {
        if (devices[i] == name) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

void Settings::SetColorSlot(int32_t slot, uint32_t argb) {
    // Slots 1 to 35 can be set. Slot 0 can be read through GetColorSlot, but a call to set it is
    // ignored.
    if (slot < 1 || slot >= kColorSlots) {
        return;
    }
    mCurrent.colors[slot] = argb;
    mHost.SetColor(slot, argb);
}

uint32_t Settings::GetColorSlot(int32_t slot) const {
    return slot >= 0 && slot < kColorSlots ? mCurrent.colors[slot] : 0;
}

void Settings::SetFullResFlag(int32_t index, bool on) {
    const int32_t bit = kBitFirstFullRes + index;
    // The range tests stand first so that the bit lookup runs only for an index from 0 to 12,
    // which means bits 13 to 25.
    if (index < 0 || bit > kBitLastFullRes || mCurrent.bits.test(static_cast<size_t>(bit)) == on) {
        return;
    }
    mCurrent.bits.set(static_cast<size_t>(bit), on);
    UpdateVideoChangedFlag();
}

void Settings::SetRestartBit(int32_t bit, bool on) {
    // These are the single bits DiffersAfterRestart compares, except 12, which SetShorelines
    // handles. Other bits are ignored, so this cannot change an option that has a row and an
    // effect.
    if (bit != 3 && bit != 5 && bit != 6 && bit != 11) {
        return;
    }
    if (mCurrent.bits.test(static_cast<size_t>(bit)) != on) {
        mCurrent.bits.set(static_cast<size_t>(bit), on);
        UpdateVideoChangedFlag();
    }
}

void Settings::SetShorelines(bool on) {
    if (mCurrent.bits.test(kBitShorelines) != on) {
        mCurrent.bits.set(kBitShorelines, on);
        UpdateVideoChangedFlag();
    }
}

void Settings::SetEffectsQuality(int32_t value) {
    // Out-of-range values are pulled in, so 5 is stored as 2. The flag is worked out again even
    // when the value stays the same.
    mCurrent.effectsQuality = ClampInt(value, 0, 2);
    UpdateVideoChangedFlag();
}

void Settings::SetTextureQuality(int32_t value) {
    mCurrent.textureQuality = ClampInt(value, 0, 2);
    UpdateVideoChangedFlag();
}

void Settings::SetColorDepthIndex(int32_t value) {
    mCurrent.colorDepthIndex = ClampInt(value, 0, 1);
    UpdateVideoChangedFlag();
}

void Settings::SetPrefetch(int32_t value) {
    // The default of 4 is also the upper limit.
    mCurrent.prefetch = ClampInt(value, 0, 4);
    UpdateVideoChangedFlag();
}
