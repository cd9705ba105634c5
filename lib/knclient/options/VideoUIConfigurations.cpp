/*
 * Handles the options window's named configurations: checking the typed name, saving, and the
 * dialog that lists, loads and deletes saved ones. The name box is the shared state: saving,
 * loading and deleting read their name from it, so the load dialog writes the chosen row's name
 * there first. The key maps' user name and the options' configuration name are both set from that
 * text before their files are read or written. PressSave checks the name and hands over to
 * SaveConfiguration, which applies the pages, writes and hides the window.
 */
#include <algorithm>

#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "knclient/input/ConfigurationName.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/options/KeyMapUI.h"
#include "knclient/options/KeyMapUIHost.h"
#include "knclient/options/KeyMapUIRows.h"
#include "knclient/options/Settings.h"
#include "knclient/options/VideoJoystickUI.h"
#include "knclient/options/VideoUI.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

// Compares without regard to case, for the letters A to Z only: Default and DEFAULT match,
// default1 does not. The size test comes first because std::equal reads as many characters from
// kDefault as the name has.
bool VideoUI::IsDefaultName(const std::u16string& name) {
    static constexpr std::u16string_view kDefault = u"default";
    return name.size() == kDefault.size() &&
           std::equal(name.begin(), name.end(), kDefault.begin(), [](char16_t a, char16_t b) {
               const auto lower = [](char16_t c) {
                   // Adding 32 turns an ASCII capital into its small letter, D (68) into d (100).
                   // Only the name is folded, so kDefault has to stay in small letters.
                   return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
               };
               return lower(a) == b;
           });
}

void VideoUI::RefreshConfigurationName() {
    Settings* settings = TheSettings();
    if (mConfigurationName == nullptr || settings == nullptr) {
        return;
    }
    const std::string& name = settings->GetConfigurationName();
    if (name == "user") {
        const std::vector<std::string> saved = settings->ListConfigurations();
        // Without a saved configuration called user, the name is only a placeholder and the box
        // shows the looked-up text instead. Once one is saved under that name, the name itself is
        // shown.
        if (std::find(saved.begin(), saved.end(), name) == saved.end()) {
            mConfigurationName->SetLocalText(mKeys.LookUp("@OptionsFilenameUser"));
            return;
        }
    }
    mConfigurationName->SetLocalText(ToWideString(name));
}

void VideoUI::RefuseName(const char* key, const std::string& fallback) {
    const std::u16string wideFallback = ToWideString(fallback);
    if (mConfigurationName != nullptr) {
        // Set before the dialog is tried, so the refused name is gone from the box even when no
        // dialog can be shown.
        mConfigurationName->SetLocalText(wideFallback);
    }
    UIButton* ok = nullptr;
    UIButton* cancel = nullptr;
    UIText* text = nullptr;
    if (!mKeys.ShowMessageDialog(kGameDialog, key, ok, cancel, text)) {
        return;
    }
    // The table's text is the format; the name is only ever its argument.
    if (text != nullptr) {
        text->SetLocalText(mKeys.FormatText(mKeys.LookUp(key), {wideFallback}));
    }
}

// The first failing check decides the message: empty, then a space, then an invalid name. Any
// spelling of default skips the validity check, because SaveConfiguration replaces it with the
// looked-up text.
void VideoUI::PressSave() {
    std::string name;
    if (mConfigurationName != nullptr) {
        (void)ToNarrowString(mConfigurationName->GetLocalText(), name);
    }
    const size_t space = name.find(' ');
    if (name.empty()) {
        RefuseName("@ConfigurationNameAtleastOneChar", "default");
    } else if (space != std::string::npos) {
        // The fallback is the part before the first space: "my setup" has it at 2 and gives "my".
        // A leading space would leave an empty name, hence default.
        RefuseName("@NoSpacesInConfigurationName", space == 0 ? "default" : name.substr(0, space));
    } else if (!IsDefaultName(ToWideString(name)) && !IsValidConfigurationName(name)) {
        // The name becomes file names and a batch line: anything that could
        // leave the folder or the line is refused like a space.
        klog::Warning("VideoUI", "PressSave", "Refused the configuration name '%s'", name.c_str());
        RefuseName("@InvalidConfigurationName", "default");
    } else {
        SaveConfiguration();
        if (mConfigurationName != nullptr) {
            mConfigurationName->SetFocused(false);
        }
    }
    // Runs after a refusal as well as after a save.
    mKeys.RefreshKeyLabels();
}

void VideoUI::SaveConfiguration() {
    bool joystickChanged = false;
    // Comes before the test for changes and before the options file is written. ClearChanged wipes
    // the joystick window's own flag, so the local one remembers that there is something to save.
    if (mJoystick != nullptr && mJoystick->IsChanged()) {
        mJoystick->Apply();
        mJoystick->ClearChanged();
        joystickChanged = true;
    }
    const bool keysChanged = mKeyMap != nullptr && mKeyMap->IsChanged();
    // All three sources must be unchanged to skip the writing; a changed key binding alone is
    // enough to save.
    if (!mUnsaved && !keysChanged && !joystickChanged) {
        Hide();
        return;
    }
    // The widgets are copied into the options only when an option was changed; key or joystick
    // changes alone leave the options as they are.
    if (mUnsaved) {
        ApplySoundPage(false);
        ApplyVideoPage();
        ApplyGeneralPage();
    }
    // Must precede the reading of the name below, so that the files are saved under the replaced
    // text and not under what was typed.
    if (mConfigurationName != nullptr && IsDefaultName(mConfigurationName->GetLocalText())) {
        mConfigurationName->SetLocalText(mKeys.LookUp("@OptionsFilenameDefault"));
    }
    std::string name;
    if (mConfigurationName != nullptr) {
        (void)ToNarrowString(mConfigurationName->GetLocalText(), name);
    }
    if (mKeyMap != nullptr && mConfigurationName != nullptr) {
        (void)mKeyMaps.SetUserName(name);
        if (!mKeyMap->Save()) {
            klog::Error("VideoUI", "SaveConfiguration", "The key maps of '%s' were not saved",
                        name.c_str());
        }
        mKeyMap->StoreMouseOptions();
    }
    if (Settings* settings = TheSettings()) {
        if (mConfigurationName != nullptr) {
            (void)settings->SetConfigurationName(name);
        }
        if (!settings->SaveOptionsFile()) {
            klog::Error("VideoUI", "SaveConfiguration", "The options of '%s' were not saved",
                        settings->GetConfigurationName().c_str());
        }
        // Cleared before Hide, since closing with unsaved changes is what brings up the save
        // question.
        mUnsaved = false;
    }
    Hide();
}

std::string VideoUI::NameBoxText() const {
    std::string name;
    if (mConfigurationName != nullptr) {
        (void)ToNarrowString(mConfigurationName->GetLocalText(), name);
    }
    return name;
}

// Needs mPage to be set, as the lookup goes through it. When the markup lacks the dialog, the list
// and button pointers are left untouched.
void VideoUI::BindLoadDialog() {
    auto* dialog = static_cast<UIWidget*>(
        mPage->GetObjectFromPathTyped("/Dialogs.OptionsLoad", UITypeId::Widget));
    mLoadDialog = dialog;
    if (dialog == nullptr) {
        return;
    }
    mLoadList = keymapui::Find<UIListbox>(dialog, "List");
    mLoadOk = keymapui::Find<UIButton>(dialog, "OK");
    mLoadDelete = keymapui::Find<UIButton>(dialog, "Delete");
    mLoadCancel = keymapui::Find<UIButton>(dialog, "Cancel");
    for (UIWidget* widget :
         std::initializer_list<UIWidget*>{mLoadList, mLoadOk, mLoadDelete, mLoadCancel}) {
        Register(widget);
    }
}

// Load and delete need a selected row, so this has to run whenever the rows or the selection
// change. Cancel is left alone.
void VideoUI::RefreshLoadButtons() {
    const bool selected = mLoadList != nullptr && mLoadList->GetSelectedItem() != nullptr;
    for (UIButton* button : {mLoadOk, mLoadDelete}) {
        if (button != nullptr) {
            button->SetEnabled(selected);
        }
    }
}

void VideoUI::OpenLoadDialog() {
    UIDataSource* rows = mLoadList != nullptr ? mLoadList->GetDataSource() : nullptr;
    Settings* settings = TheSettings();
    if (rows != nullptr && settings != nullptr) {
        // The list is built anew on each opening, so names saved or deleted since the last one are
        // right and none appears twice.
        rows->Clear();
        int32_t slot = 1;
        for (const std::string& name : settings->ListSavedNames()) {
            UIRef<UIData> row = MakeUIRef<UIData>();
            row->SetName(name);
            (void)row->SetProperty("name", ToWideString(name));
            (void)row->SetProperty("slot", ToWideString(std::to_string(slot++)));
            (void)rows->AddChild(row.Get());
        }
        // Selects the first row so that OK can be pressed at once; -1 means no selection when
        // nothing is saved.
        mLoadList->SetSelectedItemIndex(rows->GetChildCount() > 0 ? 0 : -1);
        RefreshLoadButtons();
        for (const char* name : {"Background", "FrontendBackground"}) {
            auto* image =
                static_cast<UIWidget*>(keymapui::FindTyped(mLoadDialog, name, UITypeId::Widget));
            if (image != nullptr) {
                // Shows exactly one of the two images. In the front end, Background compares true
                // with false and is hidden while FrontendBackground is shown; in the game it is
                // the other way round.
                image->SetVisible(mFrontEnd == (name[0] == 'F'));
            }
        }
        mHost.ShowDialog("OptionsLoad");
    }
    mKeys.RefreshKeyLabels();
}

namespace {

// An empty result stands for no list, no selected row or a row without the name property.
std::string SelectedName(UIListbox* list) {
    const UIData* row = list != nullptr ? list->GetSelectedItem() : nullptr;
    std::string name;
    std::u16string wide;
    if (row != nullptr && row->GetProperty("name", wide)) {
        (void)ToNarrowString(wide, name);
    }
    return name;
}

}  // namespace

bool VideoUI::LoadDialogEvent(UIWidget* widget, bool doubleClick) {
    // Widgets missing from the markup are null members, so a null argument would match one of them
    // below.
    if (widget == nullptr) {
        return false;
    }
    if (widget == mLoadCancel) {
        mHost.HideDialog();
        if (mJoystick != nullptr) {
            mJoystick->Discard();
        }
        return true;
    }
    // A double click on a row counts as OK. A single click on the list matches nothing here and
    // gives false.
    if (widget == mLoadOk || (doubleClick && widget == mLoadList)) {
        const std::string name = SelectedName(mLoadList);
        if (mLoadList != nullptr && mConfigurationName != nullptr && name.empty()) {
            return true;  // no row: the dialog stays
        }
        if (!name.empty() && mConfigurationName != nullptr) {
            // The box comes first because LoadConfiguration takes its name from there.
            mConfigurationName->SetLocalText(ToWideString(name));
            if (mKeyMap != nullptr) {
                (void)mKeyMaps.SetUserName(name);
                // Reloads after the user name was changed, so that the chosen configuration's key
                // maps are read.
                mKeyMap->Reload();
            }
            LoadConfiguration();
        }
        mHost.HideDialog();
        mKeys.RefreshKeyLabels();
        return true;
    }
    if (widget == mLoadDelete) {
        const std::string name = SelectedName(mLoadList);
        if (name.empty() || mConfigurationName == nullptr) {
            return true;
        }
        // DeleteNamed works on the name box, so the box borrows the row's name and gets its own
        // text back afterwards. With alpha shown and beta selected, beta is deleted and the box
        // reads alpha again.
        const std::u16string shown = mConfigurationName->GetLocalText();
        mConfigurationName->SetLocalText(ToWideString(name));
        DeleteNamed();
        if (UIData* row = mLoadList->GetSelectedItem()) {
            (void)mLoadList->GetDataSource()->RemoveChild(row);
        }
        mConfigurationName->SetLocalText(shown);
        std::string previous;
        (void)ToNarrowString(shown, previous);
        // DeleteNamed has switched the key maps to the deleted name; this switches them back to
        // the one on show.
        if (IsValidConfigurationName(previous)) {
            (void)mKeyMaps.SetUserName(previous);
        }
        // The selected row has just been removed, so the buttons may have to go dead.
        RefreshLoadButtons();
        return true;
    }
    return false;
}

// Leaves the key maps' user name at the deleted name; the caller puts the former one back.
void VideoUI::DeleteNamed() {
    const std::string name = NameBoxText();
    // Both deletes check the name themselves; one that could leave the
    // folder removes nothing.
    if (mKeyMap != nullptr && IsValidConfigurationName(name)) {
        (void)mKeyMaps.SetUserName(name);
        mKeyMap->Delete();
    }
    const Settings* settings = TheSettings();
    if (mConfigurationName != nullptr && settings != nullptr) {
        (void)settings->DeleteConfiguration(name);
    }
}

void VideoUI::LoadConfiguration() {
    Settings* settings = TheSettings();
    if (settings == nullptr || mConfigurationName == nullptr) {
        return;
    }
    const std::string name = NameBoxText();
    // A refused name ends the load before anything is read, so options and widgets keep their
    // values.
    if (!settings->SetConfigurationName(name)) {
        return;
    }
    (void)mKeyMaps.SetUserName(name);
    (void)settings->LoadOptionsFile();
    // The widgets hold copies of the options. Without these refreshes the next save with changes
    // would write the old values over the loaded ones.
    RefreshSoundPage();
    RefreshVideoPage();
    RefreshGeneralPage();
    RefreshColorPage();
    if (mKeyMap != nullptr) {
        mKeyMap->RefreshMouseWidgets();
    }
    if (mJoystick != nullptr) {
        mJoystick->Reload();
    }
}
