#include "knclient/shell/KorvaneUIHost.h"

#include "core/TextConversion.h"
#include "knclient/input/InputSystem.h"
#include "knclient/input/Joystick.h"
#include "knclient/options/Settings.h"
#include "knclient/session/NetSessionSwitches.h"
#include "knclient/shell/KNShell.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"

KorvaneUIHost::KorvaneUIHost(std::unique_ptr<KorvaneUI> ui) : mUI(std::move(ui)) {
    // While recorded input plays back, the server sessions send nothing.
    InputSystem::Instance().SetPlaybackSwitch(&NetSessionSwitches::SetPlayback);
}

KorvaneUIHost::~KorvaneUIHost() {
    // The shell outlives the module: it must not offer a message to it once
    // it is gone.
    if (mShell != nullptr) {
        mShell->SetMessageHook(nullptr);
    }
    mUI->SetQuitHandler(nullptr);
}

void KorvaneUIHost::AttachToShell(KNShell& shell) {
    mShell = &shell;
    shell.SetMessageHook(this);
    // "quit": the pump closes the window at its next turn, status 0.
    mUI->SetQuitHandler([this](int32_t) {
        if (mShell != nullptr) {
            mShell->PostClose();
        }
    });
}

void KorvaneUIHost::Update() {
    // The module's frame advances the game clock (or the replay does).
    mUI->Update();
}

void KorvaneUIHost::OnDeviceRestored(float width, float height) {
    (void)mUI->OnDeviceRestored(width, height);
}

bool KorvaneUIHost::HandleWindowMessage(const platform::device::WindowEvent& event) {
    return mUI->HandleWindowMessage(event);
}

void KorvaneUIHost::RefreshKeyLabels() {
    mUI->RefreshKeyLabels();
}

void KorvaneUIHost::SetKeyboardCapture(bool on) {
    (void)mUI->SetKeyboardCapture(on);
}

bool KorvaneUIHost::ShowMessageDialog(int32_t flags, const std::string& text, UIButton*& ok,
                                      UIButton*& cancel, UIText*& textWidget) {
    return mUI->ShowMessageDialog(flags, text, ok, cancel, textWidget);
}

std::u16string KorvaneUIHost::LookUp(const std::string& key) {
    std::u16string text;
    if (!mUI->LookUpString(key, text)) {
        text = ToWideString(key.c_str());
    }
    return text;
}

std::u16string KorvaneUIHost::FormatText(const std::u16string& format,
                                         const std::vector<std::u16string>& arguments) {
    return KorvaneUI::FormatText(format, arguments);
}

Settings* KorvaneUIHost::GetSettings() {
    return Settings::PeekInstance();
}

DirectInputJoystick* KorvaneUIHost::GetJoystick() {
    return DirectInputJoystick::GetInstance();
}

void KorvaneUIHost::OnCharacterNoRecord() {
    // No character in this world yet: the empire comes first.
    mUI->ShowSelectEmpire();
}

void KorvaneUIHost::OnCharacterInfo() {
    // The character list follows entry by entry (OnCharacterListEntry).
}

void KorvaneUIHost::OnCharacterListEntry(uint32_t characterId, uint16_t objectId, uint32_t zoneId,
                                         uint32_t secondsSinceOnline) {
    mUI->OnCharacterListEntry(characterId, objectId, zoneId, secondsSinceOnline);
}

void KorvaneUIHost::ShowLoginMessage(const char* key) {
    if (key != nullptr) {
        mUI->ShowLoginError(key);
    }
}

void KorvaneUIHost::ShowMessageDialog(const char* key, const char* command) {
    if (key == nullptr) {
        return;
    }
    std::u16string text;
    StringTable::GetInstance().CopyString(key, text);
    mUI->ShowScriptDialog(text, command != nullptr ? command : "ui_hidedialog", true);
}

CommandParserInterface* KorvaneUIHost::GetUICommandParser() {
    return mUI->GetCommandParser();
}

void KorvaneUIHost::ShowLoadingScreen(bool on) {
    if (on) {
        mUI->ShowLoading();
    } else {
        mUI->OnLoadingFinished();
    }
}

void KorvaneUIHost::ShowServerSelection(const char* dialogKey) {
    if (dialogKey == nullptr && mUI->GetSelectServer() != nullptr) {
        // The login was accepted: the server list takes the login session
        // and shows, or asks for the world the command line names.
        mUI->OnLoginSucceeded();
        return;
    }
    mUI->ShowPage("SelectServer");
    if (dialogKey != nullptr) {
        ShowMessageDialog(dialogKey, "ui_hidedialog");
    }
}

void KorvaneUIHost::ShowLinkLost(const char* key) {
    if (key == nullptr) {
        mUI->OnWorldDisconnected(false, nullptr);
        return;
    }
    std::u16string text;
    StringTable::GetInstance().CopyString(key, text);
    std::string narrow;
    (void)ToNarrowString(text, narrow);
    mUI->OnWorldDisconnected(false, narrow.c_str());
}

void KorvaneUIHost::ShowConfirmDialog(const char* key, const char* command) {
    ShowMessageDialog(key, command);
}

void KorvaneUIHost::ShowOKDialog(const std::string& text) {
    mUI->ShowOKDialogText(text);
}

void KorvaneUIHost::HideSecondaryPage() {
    mUI->HideDialog();
}

void KorvaneUIHost::AdvanceLoadingStep() {
    if (KorvaneUILoading* loading = mUI->GetLoadingScreen()) {
        loading->Prepare();
    }
}
