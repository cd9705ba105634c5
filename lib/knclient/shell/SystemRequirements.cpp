/*
 * Decides whether the machine may run the client, then sorts the machine and its graphics card
 * into levels from 1 to 3 and turns those into client settings. Check shows a message box for each
 * problem it meets and stops at the first one that refuses the start. The settings side leans on
 * GetGraphicsPath, which records the card's family and level besides returning a path, so it has
 * to run before the card level is read. Values go into the settings first and are handed to the
 * engine afterwards.
 */
#include "knclient/shell/SystemRequirements.h"

#include "knclient/engine/ClientSettingsEngine.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/Services.h"
#include "core/diagnostics/PlatformInfo.h"
#include "knclient/engine/ClientSettings.h"
#include "platform/os/MessageBox.h"

namespace {

// Multiplying bytes by this gives decimal megabytes, so a machine with 268,435,456 bytes measures
// 268.4. ApplyStartupSettings shifts by 20 bits instead and gets 256 for the same machine, so the
// two scales must not be mixed.
constexpr double kMillion = 0.000001;
constexpr double kMinimumMemory = 256.0;
// The message names this figure while the test uses the lower one below: 24,000,000 bytes measure
// 24.0 and pass, 20,000,000 measure 20.0 and are refused with a text that asks for 32.0MB.
constexpr double kNamedVideoMemory = 32.0;
// Cards a little below the named minimum still pass.
constexpr double kMinimumVideoMemory = kNamedVideoMemory - 10.0;
constexpr int32_t kMinimumGraphicsVersion = 81;  // 8.1 as major * 10 + minor

// ATI device ids of the third card level.
constexpr uint32_t kAtiLevel3Devices[] = {0x4144, 0x4145, 0x4146, 0x4150, 0x4152, 0x4164,
                                          0x4170, 0x4172, 0x4E44, 0x4E45, 0x4E46, 0x4E48,
                                          0x4E49, 0x4E64, 0x4E65, 0x4E66, 0x4E68, 0x4E69};

// Graphics paths by family: at card levels 1, 2, 3, then for a requested
// level 1, 2, 3 below the card level.
struct FamilyPaths {
    int32_t atCardLevel[3];
    int32_t belowCardLevel[3];
};
// Indexed by card family minus 1, so the rows must keep the order of the CardFamily values, and
// the columns by level minus 1.
constexpr FamilyPaths kPaths[3] = {
    {{3, 4, 5}, {3, 4, 5}},  // ATI
    {{0, 1, 2}, {0, 1, 2}},  // NVIDIA
    {{6, 7, 8}, {6, 7, 8}},  // other
};

// The preset rows are filled by position, so moving or inserting a field here reassigns their
// numbers.
struct PresetRow {
    int32_t shadows, effects, meshDetail, decals;
    bool detailWeb, warpgate, shorelines;
    int32_t detailFlora, fullResBuffer, textureMemory, maxYon, textureQuality;
};
constexpr PresetRow kPresets[3] = {
    {0, 0, 1, 0, false, false, false, 0, 32, 16, 200, 0},
    {2, 1, 1, 2, true, true, true, 500, 32, 32, 512, 1},
    {2, 1, 0, 2, true, true, true, 1000, 64, 32, 1024, 1},
};

}  // namespace

SystemRequirements& SystemRequirements::GetInstance() {
    return Services::Require<SystemRequirements>(&Create);
}

std::unique_ptr<SystemRequirements> SystemRequirements::Create() {
    return std::make_unique<SystemRequirements>(*PlatformInfo::Get(), ClientSettings::Get());
}

// Holds references, not copies: both objects must outlive the checker, and the setters called
// below change the client's own settings.
SystemRequirements::SystemRequirements(PlatformInfo& platform, ClientSettings& settings)
    : mPlatform(platform), mSettings(settings) {}

// measured is used only by the two memory messages, major and minor only by the graphics version
// message; callers pass zeros for the rest.
uint32_t SystemRequirements::ShowRefusal(uint32_t code, int32_t exitFlag, double measured,
                                         int32_t major, int32_t minor) {
    char text[512];
    switch (code) {
        case kMemory:
            std::snprintf(text, sizeof text,
                          "Korvane requires a %1.1fMB of system memory or greater\n"
                          "Your machine appears to have %1.1fMB.\n",
                          kMinimumMemory, measured);
            break;
        case kVideoMemory:
            std::snprintf(text, sizeof text,
                          "Korvane requires a video card with %1.1fMB of memory or greater\n"
                          "Your machine appears to have %1.1fMB.\n",
                          kNamedVideoMemory, measured);
            break;
        case kGraphicsVersion:
            std::snprintf(text, sizeof text,
                          "Korvane requires Direct X version %i.%i or greater\n"
                          "You appear to have %i.%i installed, please see\n"
                          "your graphics driver vendor's download page\n"
                          "for the latest version.\n",
                          8, 1, major, minor);
            break;
        case kPowerScheme:
            std::snprintf(text, sizeof text, "%s",
                          "Your machine is set to allow processor speed changing in its Power "
                          "scheme.\nPlease go into your Control Panel Power Management and set it "
                          "to\nstay 'Always On' while running Korvane.");
            break;
        case kDisplayDriver:
            std::snprintf(text, sizeof text, "%s",
                          "Korvane has had problems reported with the video driver currently "
                          "installed on your system.\nIt is recommended that you upgrade to the "
                          "latest version.\n\nPlease note that Korvane may not operate correctly "
                          "until the driver is updated.");
            break;
        default:
            std::snprintf(text, sizeof text, "%s",
                          "This machine does not meet minimum requirements\nto run Korvane "
                          "correctly. Please see the manual.");
            break;
    }
    // The exit line is added to the string, not to the buffer, so the 512-byte limit above can't
    // cut it off.
    std::string message = text;
    if (exitFlag == 1) {
        message += "\nKorvane will now exit.";
    }
    platform::os::ShowMessageBox("Korvane", message, platform::os::MessageBoxIcon::kError);
    return code;
}

int32_t SystemRequirements::Check() {
    // The one problem that doesn't end the check: exit flag 0 leaves out the exit line, and the
    // tests below still run.
    if (!mPlatform.IsDisplayDriverOk()) {
        ShowRefusal(kDisplayDriver, 0, 0.0, 0, 0);
    }
    // Both power schemes have to pass, so a good AC scheme with a bad DC one is still refused.
    // Without speed regulation neither is asked for.
    if (mPlatform.HasSpeedRegulation() &&
        !(mPlatform.IsAcPowerSchemeOk() && mPlatform.IsDcPowerSchemeOk())) {
        ShowRefusal(kPowerScheme, 1, 0.0, 0, 0);
        return 0;
    }
    platform::sysinfo::MemoryStatus memory{};
    mPlatform.GetMemoryStatus(memory);
    // Memory the system can't report counts as enough.
    const double memoryMB = static_cast<double>(memory.totalPhysical) * kMillion;
    if (memory.totalPhysical != 0 && memoryMB < kMinimumMemory) {
        ShowRefusal(kMemory, 1, memoryMB, 0, 0);
        return 0;
    }
    const double videoMB = static_cast<double>(mPlatform.GetVideoMemory()) * kMillion;
    if (mPlatform.GetVideoMemory() != 0 && videoMB < kMinimumVideoMemory) {
        ShowRefusal(kVideoMemory, 1, videoMB, 0, 0);
        return 0;
    }
    uint32_t version = 0, revision = 0;
    // The major number is the low half of version and the minor one the high half of revision.
    // Major 8 with minor 1 gives 81 and passes; 8 with 0 gives 80 and is refused. If the version
    // can't be read, the test is skipped.
    if (mPlatform.GetDirectXVersion(version, revision)) {
        const int32_t major = static_cast<int32_t>(version & 0xFFFFu);
        const int32_t minor = static_cast<int32_t>(revision >> 16);
        if (major * 10 + minor < kMinimumGraphicsVersion) {
            ShowRefusal(kGraphicsVersion, 1, 0.0, major, minor);
            return 0;
        }
    }
    return 1;
}

// Tests the highest class first and falls through to 1. A memory total of 0, which Check lets
// pass, ends in class 1 here because it fails both memory minimums.
int32_t SystemRequirements::ComputeMachineClass() {
    platform::sysinfo::MemoryStatus memory{};
    mPlatform.GetMemoryStatus(memory);
    const double m = static_cast<double>(memory.totalPhysical) * kMillion;
    const double v = static_cast<double>(mPlatform.GetVideoMemory()) * kMillion;
    const double s = mPlatform.GetCpuMHz(false);
    // Processors that do more per clock need less of it.
    const double f = mPlatform.Has3DNow() ? 0.8 : 1.0;
    DisplayDeviceCaps caps;
    mPlatform.GetDisplayCaps(caps);
    const bool shaders = caps.vertexShaderMajor != 0 && caps.pixelShaderMajor != 0;
    // With 3DNow the speed minimums drop to 1360 and 1120 MHz. A 1400 MHz processor with it, 600
    // MB of memory, 64 MB of video memory and both kinds of shader is class 3; without it the same
    // machine is class 2.
    if (shaders && s >= f * 1700 && m >= 512 && v >= 60) {
        return 3;
    }
    if (s >= f * 1400 && m >= 256 && v >= 32) {
        return 2;
    }
    return 1;
}

int32_t SystemRequirements::GetMachineClass() {
    // 0 marks a class not worked out yet, since the computed ones are 1 to 3. The result is kept,
    // so later calls don't measure again.
    if (mMachineClass == 0) {
        mMachineClass = ComputeMachineClass();
    }
    return mMachineClass;
}

int32_t SystemRequirements::GetGraphicsPath(int32_t level) {
    DisplayAdapterIdentifier id;
    mPlatform.GetDisplayIdentifier(id);
    DisplayDeviceCaps caps;
    mPlatform.GetDisplayCaps(caps);
    // A card without pixel shaders is level 1 whatever its vendor. Otherwise ATI is judged by
    // device id, NVIDIA by the shader minor number (1.1 gives level 2, 1.3 gives 3), and other
    // vendors get 2.
    const bool noShaders = caps.pixelShaderMajor == 0;
    if (id.vendorId == 0x1002) {
        mCardFamily = kAti;
        const bool top = std::find(std::begin(kAtiLevel3Devices), std::end(kAtiLevel3Devices),
                                   id.deviceId) != std::end(kAtiLevel3Devices);
        mCardLevel = noShaders ? 1 : top ? 3 : 2;
    } else if (id.vendorId == 0x10DE || id.vendorId == 0x12D2) {
        mCardFamily = kNvidia;
        mCardLevel = noShaders ? 1 : caps.pixelShaderMinor > 1 ? 3 : 2;
    } else {
        mCardFamily = kOtherVendor;
        mCardLevel = noShaders ? 1 : 2;
    }
    const FamilyPaths& paths = kPaths[mCardFamily - 1];
    // A request above the card's level is cut down to it: an ATI card of level 2 asked for 3 gets
    // path 4. A lower request is honoured, so an NVIDIA card of level 3 asked for 1 gets path 0.
    // The clamp keeps a request of 0 or less inside the table.
    if (level >= mCardLevel) {
        return paths.atCardLevel[mCardLevel - 1];
    }
    return paths.belowCardLevel[std::clamp(level, 1, 3) - 1];
}

void SystemRequirements::GiveEngineRenderMode() {
    // Reads the render class back from the settings, so it has to follow SetRenderClass. Without
    // an engine the value just stays in the settings.
    if (ClientSettingsEngine* engine = mSettings.GetEngine()) {
        engine->SetRenderMode(mSettings.renderClass);
    }
}

void SystemRequirements::ApplyPreset(int32_t level, bool save) {
    if (level < 1 || level > 3) {
        return;
    }
    mSettings.SetRenderClass(GetGraphicsPath(level));
    GiveEngineRenderMode();
    const PresetRow& row = kPresets[level - 1];
    // Shadows and mesh detail get the save flag only at level 1, unlike the effects and texture
    // settings, which take the caller's flag at each level.
    const bool lowSave = save && level == 1;
    mSettings.SetShadows(row.shadows, lowSave);
    mSettings.SetEffectsQuality(row.effects, save);
    mSettings.SetMeshDetail(row.meshDetail, lowSave);
    mSettings.SetDecals(row.decals, false);
    mSettings.SetDetailWeb(row.detailWeb, false);
    mSettings.SetPrefetch(4, save);
    mSettings.SetWarpgateEffect(row.warpgate, false);
    mSettings.SetDetailFlora(row.detailFlora, false);
    mSettings.SetFullResMaxBuffer(row.fullResBuffer, false);
    mSettings.SetMaxTextureMemoryPerFrame(row.textureMemory, false);
    mSettings.SetFullResFlags(0, save);
    mSettings.SetTextureType(false, save);
    mSettings.SetColorDepth(32, save);
    mSettings.SetUseVehicleAnims(true, false);
    mSettings.SetMaxYon(row.maxYon, false);
    mSettings.SetTextureQuality(row.textureQuality, save);
    mSettings.SetShorelines(row.shorelines, false);
    mSettings.ApplyToEngine();
}

void SystemRequirements::ApplyStartupSettings(int32_t level) {
    // A nonzero level is taken as given; 0 means that the stored preset decides. Only kRecommended
    // rewrites the individual settings through ApplyPreset, while the other presets just choose
    // the level for the graphics path.
    if (level == 0) {
        switch (mSettings.preset) {
            case ClientSettings::kRecommended:
                // Called for its side effect. On a fresh object mCardLevel is still 0, so without
                // this the minimum below would be 0, a level that ApplyPreset ignores. Machine
                // class 3 with a level 2 card gives 2.
                GetGraphicsPath(1);  // learns the card level
                level = std::min(GetMachineClass(), mCardLevel);
                ApplyPreset(level, false);
                break;
            case ClientSettings::kMedium:
                level = 2;
                break;
            case ClientSettings::kHigh:
            case ClientSettings::kCustom:
                level = 3;
                break;
            default:
                level = 1;
                break;
        }
    }
    std::string osName;
    GetOsShortName(osName);
    const bool oldSystem = osName == "Windows2000";  // never on this system
    if (oldSystem) {
        mSettings.systemFlags &= ~ClientSettings::kSystemTextureRelease;
    } else {
        mSettings.systemFlags |= ClientSettings::kSystemTextureRelease;
    }
    platform::sysinfo::MemoryStatus memory{};
    mPlatform.GetMemoryStatus(memory);
    const uint64_t memoryMB = memory.totalPhysical >> 20;
    if (ClientSettingsEngine* engine = mSettings.GetEngine()) {
        // The limits are exclusive: exactly 512 falls in the middle band and exactly 256 in the
        // lowest, as does a total of 0.
        if (memoryMB > 512) {
            engine->SetMemoryFractions(0.1f, 0.4f);
        } else if (memoryMB > 256) {
            engine->SetMemoryFractions(0.1f, 0.2f);
        } else {
            engine->SetMemoryFractions(0.05f, 0.1f);
        }
    }
    mSettings.SetRenderClass(GetGraphicsPath(level));
    GiveEngineRenderMode();
    // At level 1 shadows are turned off with the save flag set, even where ApplyPreset has just
    // done so without it.
    if (level == 1) {
        mSettings.SetShadows(0, true);
    }
    mSettings.ApplyToEngine();
    if (ClientSettingsEngine* engine = mSettings.GetEngine()) {
        engine->SetTextureMemory(mSettings.fullResBuffer, mSettings.textureMemoryPerFrame);
    }
}
