#include <algorithm>

#include "core/Log.h"
#include "core/TextConversion.h"
#include "knclient/input/ConfigurationName.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/options/KeyMapUI.h"
#include "knclient/options/KeyMapUIHost.h"
#include "knclient/options/Settings.h"
#include "knclient/options/VideoJoystickUI.h"
#include "knclient/options/VideoUI.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

bool VideoUI::IsDefaultName(const std::u16string& name) {
    static constexpr std::u16string_view kDefault = u"default";
    return name.size() == kDefault.size() &&
           std::equal(name.begin(), name.end(), kDefault.begin(), [](char16_t a, char16_t b) {
               const auto lower = [](char16_t c) {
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

void VideoUI::PressSave() {
    std::string name;
    if (mConfigurationName != nullptr) {
        (void)ToNarrowString(mConfigurationName->GetLocalText(), name);
    }
    const size_t space = name.find(' ');
    if (name.empty()) {
        RefuseName("@ConfigurationNameAtleastOneChar", "default");
    } else if (space != std::string::npos) {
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
    mKeys.RefreshKeyLabels();
}

void VideoUI::SaveConfiguration() {
    bool joystickChanged = false;
    if (mJoystick != nullptr && mJoystick->IsChanged()) {
        mJoystick->Apply();
        mJoystick->ClearChanged();
        joystickChanged = true;
    }
    const bool keysChanged = mKeyMap != nullptr && mKeyMap->IsChanged();
    if (!mUnsaved && !keysChanged && !joystickChanged) {
        Hide();
        return;
    }
    if (mUnsaved) {
        ApplySoundPage(false);
        ApplyVideoPage();
        ApplyGeneralPage();
    }
    if (mConfigurationName != nullptr && IsDefaultName(mConfigurationName->GetLocalText())) {
        mConfigurationName->SetLocalText(mKeys.LookUp("@OptionsFilenameDefault"));
    }
    std::string name;
    if (mConfigurationName != nullptr) {
        (void)ToNarrowString(mConfigurationName->GetLocalText(), name);
    }
    if (mKeyMap != nullptr && mConfigurationName != nullptr) {
        (void)KeyMapManager::GetInstance().SetUserName(name);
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
        mUnsaved = false;
    }
    Hide();
}
