/*
 * Moves key maps and mouse options between the editor and their stores. The live maps are copied
 * into working copies, which editing and defaults change. Save writes every set to the user's
 * files and only then reloads the live maps from the manager, so edits stay private until a save
 * succeeds. The mouse options bypass the maps and go straight between the widgets and the
 * settings.
 */
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knclient/input/ConfigurationName.h"
#include "knclient/input/KeyMap.h"
#include "knclient/options/KeyMapUI.h"
#include "knclient/options/KeyMapUIHost.h"
#include "knclient/options/KeyMapUIRows.h"
#include "knclient/options/Settings.h"
#include "ui/UIUtils.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UISliderbar.h"

namespace {
namespace FILE_LOCAL {

// In the order of mMouseOptionBoxes, as load and store pair the two by index.
constexpr const char* kMouseOptionBits[] = {"mouse freelook", "mouse invert", "mouse smooth",
                                            "mouse steer", "mouse reverse pilot"};

// A slider's 0..1000 onto an option's range: load (v - offset) x toSlider,
// store s x toValue + offset, clamped to offset..3.0.
struct SliderScale {
    // The two factors are inverses: 1000 steps cover 2.8 for the first option, so a step is 0.0028
    // and a unit about 357.14 steps.
    const char* option;
    float offset;
    float toSlider;
    float toValue;
};
// One entry per slider, in the order of mMouseSliders.
constexpr SliderScale kSliderScales[] = {
    {"mouse sensitivity", 0.2f, 357.14285f, 0.0028f},
    {"mouse steeringsensitivity", 0.02f, 335.57047f, 0.00298f},
    {"mouse steeringautocenterregion", 0.02f, 335.57047f, 0.00298f},
};
constexpr float kSliderTop = 3.0f;

}  // namespace FILE_LOCAL
}  // namespace

// Drops unsaved edits by copying the live maps over the working ones and refilling the rows. A map
// that exists is refilled in place, so pointers to it stay valid.
void KeyMapUI::ReloadWorkingCopies() {
    mChanged = false;
    KeyMapManager& manager = mKeyMaps;
    (void)manager.InitializeAll();
    for (int32_t i = 0; i < kSetCount; ++i) {
        std::unique_ptr<KeyMap>& map = mWorkingMaps[static_cast<size_t>(i)];
        if (!map) {
            map = std::make_unique<KeyMap>();
        }
        if (KeyMap* live = manager.GetKeyMap(i)) {
            map->CopyFrom(*live);
        }
        if (mSets[static_cast<size_t>(i)].modePage != nullptr) {
            // FillRows takes no set and works on the selected one, so each set with a page is
            // selected in turn; the first set is selected again at the end.
            SelectSet(i);
            FillRows();
        }
    }
    SelectSet(0);
}

void KeyMapUI::ReloadUserKeyMaps() {
    // Ended before the rows are refilled, or the cancel would write the old cell texts over the
    // new contents.
    SetCaptureMode(false);
    ReloadWorkingCopies();
}

void KeyMapUI::DiscardChanges() {
    ReloadWorkingCopies();
    mChanged = false;
}

// Fills the working copies from the default scripts. The live maps and the user's files keep their
// bindings until Save, which the changed mark lets through.
void KeyMapUI::RestoreDefaults() {
    mChanged = true;
    SetCaptureMode(false);
    for (std::unique_ptr<KeyMap>& map : mWorkingMaps) {
        if (map) {
            // Emptied first so that old bindings don't mix with the ones the script adds.
            map->Clear();
        }
    }
    KeyMapManager& manager = mKeyMaps;
    for (int32_t i = 0; i < kSetCount; ++i) {
        KeyMap* map = mWorkingMaps[static_cast<size_t>(i)].get();
        if (map == nullptr) {
            continue;
        }
        manager.SetLoadTarget(map);
        KeyMap::RunScript(KeyMapManager::GetDefaultFileName(i));
        // The working copies die with the page; a later km_ line must find
        // no target rather than a freed map.
        manager.ClearLoadTarget();
        if (mSets[static_cast<size_t>(i)].modePage != nullptr) {
            SelectSet(i);
            FillRows();
        }
    }
    SelectSet(0);
}

// Writes one set and shows an error naming the file if that fails. The set's working map must
// exist, since it is dereferenced without a check; Save makes sure of it.
bool KeyMapUI::WriteUserFile(int32_t set) {
    KeyMapManager& manager = mKeyMaps;
    std::string fileName;
    manager.GetUserFileName(set, fileName);
    const std::string path = manager.GetWorkingFolder() + "/" + fileName;
    // A read-only file is made writable first, as the user may have locked
    // it against other tools; the writer then replaces it whole.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_mode & S_IWUSR) == 0) {
        (void)::chmod(path.c_str(), info.st_mode | S_IWUSR);
    }
    if (manager.SaveKeyMap(fileName, *mWorkingMaps[static_cast<size_t>(set)])) {
        return true;
    }
    std::u16string message =
        mHost.FormatText(mHost.LookUp("@KeymapSaveError"), {UIUtils::NarrowToWide(fileName)});
    message.resize(std::min(message.size(), keymapui::kMaxMessage));
    SetStatusText(message);
    return false;
}

// Returns true only when all sets were written, or when there was nothing to save. A failed set
// doesn't stop the others from being tried.
bool KeyMapUI::Save() {
    if (!mChanged) {
        return true;
    }
    SetCaptureMode(false);
    int32_t written = 0;
    for (int32_t i = 0; i < kSetCount; ++i) {
        if (mWorkingMaps[static_cast<size_t>(i)] && WriteUserFile(i)) {
            ++written;
        }
    }
    // A set without a working map counts as unwritten too. With 8 of 9 written the changed mark
    // stays, so the next Save writes all of them again.
    if (written < kSetCount) {
        return false;
    }
    mChanged = false;
    (void)mKeyMaps.Reload();
    mHost.RefreshKeyLabels();
    return true;
}

// Removes the user's key map files. The working copies, the live maps and the changed mark stay as
// they are.
void KeyMapUI::Delete() {
    SetCaptureMode(false);
    KeyMapManager& manager = mKeyMaps;
    // The user name becomes part of the path: only a checked one deletes.
    if (!IsValidConfigurationName(manager.GetUserName())) {
        klog::Error("KeyMapUI", "Delete", "Refused to delete the key maps of '%s'",
                    manager.GetUserName().c_str());
        return;
    }
    for (int32_t i = 0; i < kSetCount; ++i) {
        if (!mWorkingMaps[static_cast<size_t>(i)]) {
            continue;
        }
        std::string fileName;
        manager.GetUserFileName(i, fileName);
        std::error_code ec;
        // With the error code the call doesn't throw, and a file that isn't there is no error.
        std::filesystem::remove(manager.GetWorkingFolder() + "/" + fileName, ec);
    }
}

void KeyMapUI::LoadMouseOptions() {
    Settings* settings = mHost.GetSettings();
    if (settings == nullptr) {
        return;
    }
    for (size_t i = 0; i < mMouseOptionBoxes.size(); ++i) {
        if (mMouseOptionBoxes[i] != nullptr) {
            mMouseOptionBoxes[i]->SetChecked(settings->GetBool(FILE_LOCAL::kMouseOptionBits[i]));
        }
    }
    for (size_t i = 0; i < mMouseSliders.size(); ++i) {
        if (mMouseSliders[i] == nullptr) {
            continue;
        }
        // A sensitivity of 1.6 gives (1.6 - 0.2) * 357.14285 + 0.5, about 500.5, and so position
        // 500; storing 500 gives 1.6 back.
        const FILE_LOCAL::SliderScale& scale = FILE_LOCAL::kSliderScales[i];
        const float value = settings->GetFloat(scale.option);
        // Rounded to the nearest step: 0.5 added, then truncated.
        mMouseSliders[i]->SetValue(
            static_cast<int32_t>((value - scale.offset) * scale.toSlider + 0.5f), false);
    }
}

void KeyMapUI::StoreMouseOptions() {
    Settings* settings = mHost.GetSettings();
    if (settings == nullptr) {
        return;
    }
    // The mouse options take effect where they are read; setting them by
    // name runs no effect of its own.
    for (size_t i = 0; i < mMouseOptionBoxes.size(); ++i) {
        if (mMouseOptionBoxes[i] != nullptr) {
            (void)settings->SetBool(FILE_LOCAL::kMouseOptionBits[i],
                                    mMouseOptionBoxes[i]->IsChecked());
        }
    }
    for (size_t i = 0; i < mMouseSliders.size(); ++i) {
        UISliderbar* slider = mMouseSliders[i];
        // A slider with an upper limit of 0 has no range to read a position from; storing its 0
        // would set the option to its lowest value.
        if (slider == nullptr || slider->GetUpperLimit() == 0) {
            continue;
        }
        const FILE_LOCAL::SliderScale& scale = FILE_LOCAL::kSliderScales[i];
        // Position 1000 comes to about 3.0, and the clamp below catches a float result that lands
        // just above it.
        const float value = static_cast<float>(slider->GetValue()) * scale.toValue + scale.offset;
        (void)settings->SetFloat(scale.option,
                                 std::clamp(value, scale.offset, FILE_LOCAL::kSliderTop));
    }
}
