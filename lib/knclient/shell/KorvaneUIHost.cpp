#include "knclient/shell/KorvaneUIHost.h"

#include "core/TextConversion.h"
#include "knclient/input/InputSystem.h"
#include "knclient/input/Joystick.h"
#include "knclient/options/Settings.h"
#include "knclient/session/NetSessionSwitches.h"
#include "knclient/shell/KNShell.h"
#include "knclient/ui/KorvaneUI.h"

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
}

void KorvaneUIHost::AttachToShell(KNShell& shell) {
    mShell = &shell;
    shell.SetMessageHook(this);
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
