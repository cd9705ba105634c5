#include "ProgramGameHost.h"

#include <cstdio>

#include "ProgramLogin.h"
#include "ProgramOutput.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/windows/TimedHelper.h"
#include "knclient/shell/KorvaneUIHost.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"

bool ProgramGameHost::IsMapLoaded() {
    const KorvaneEngine* front = KorvaneEngine::Instance();
    return front != nullptr && front->IsMapLoaded();
}

void ProgramGameHost::SendBeginZoning() {
    // Offline there is no world to tell.
    if (!IsWorldConnected()) {
        return;
    }
    KorvaneCommGameHost::SendBeginZoning();
    program_output::Detail("Zone entry: told the world that zoning begins.\n");
}

void ProgramGameHost::ConsolePrint(const std::string& text) {
    program_output::Detail("%s", text.c_str());
}

namespace {

HUD* FindHud(KorvaneUIHost* host) {
    return host != nullptr ? dynamic_cast<HUD*>(host->GetUI().GetHUD()) : nullptr;
}

// The centre messages of the session fade over the HUD's usual two seconds
// after their time.
constexpr float kCenterMessageFade = 2.0f;

}  // namespace

void ProgramGameHost::PrintChat(const std::string& text) {
    // Only our own string keys reach here; the zone entry is the line the
    // headless runs look for.
    if (text.rfind("@Enter_zone", 0) == 0) {
        std::printf("Zone entry: %s\n", text.c_str());
        std::fflush(stdout);
    }
    // The key's text with the server's texts as its arguments.
    if (HUD* hud = FindHud(mUIHost)) {
        hud->PrintChatLineWide(StringTable::GetInstance().Lookup(text.c_str()));
    }
}

void ProgramGameHost::ShowCenterMessage(const std::string& key, uint32_t milliseconds) {
    if (HUD* hud = FindHud(mUIHost)) {
        hud->DisplayMessage(StringTable::GetInstance().Lookup(key.c_str()), kCenterMessageFade,
                            milliseconds);
    }
}

void ProgramGameHost::ShowLoginMessage(const char* key) {
    if (mLogin != nullptr && key != nullptr) {
        mLogin->OnLoginMessage(key);
    }
    if (mUIHost != nullptr) {
        mUIHost->ShowLoginMessage(key);
    }
}

void ProgramGameHost::ShowServerSelection(const char* dialogKey) {
    if (mLogin != nullptr) {
        mLogin->OnServerSelection(dialogKey);
    }
    if (mUIHost != nullptr) {
        mUIHost->ShowServerSelection(dialogKey);
    }
}

void ProgramGameHost::ShowLinkLost(bool quit, const char* key, const std::string&,
                                   const std::string&) {
    // A session that ended as the player asked is no failure of the login.
    if (mLogin != nullptr && !quit) {
        mLogin->OnLinkLost(key);
    }
    if (mUIHost != nullptr) {
        mUIHost->ShowLinkLost(quit, key);
    }
}

void ProgramGameHost::ShowLoadingScreen(bool on) {
    if (mUIHost != nullptr) {
        mUIHost->ShowLoadingScreen(on);
    }
}

void ProgramGameHost::ShowConfirmDialog(const char* key, const char* command) {
    if (mUIHost != nullptr) {
        mUIHost->ShowConfirmDialog(key, command);
    }
}

void ProgramGameHost::SaveOptionsConfiguration() {
    if (mUIHost != nullptr) {
        mUIHost->SaveOptionsConfiguration();
    }
}

void ProgramGameHost::RefreshVoiceOptions() {
    if (mUIHost != nullptr) {
        mUIHost->RefreshVoiceOptions();
    }
}

void ProgramGameHost::ShowOKDialog(const std::string& text) {
    if (mUIHost != nullptr) {
        mUIHost->ShowOKDialog(text);
    }
}

void ProgramGameHost::ShowMessageDialogText(const std::string& text) {
    if (mUIHost != nullptr) {
        mUIHost->ShowOKDialog(text);
    }
}

void ProgramGameHost::HideSecondaryPage() {
    if (mUIHost != nullptr) {
        mUIHost->HideSecondaryPage();
    }
}

void ProgramGameHost::AdvanceLoadingStep() {
    if (mUIHost != nullptr) {
        mUIHost->AdvanceLoadingStep();
    }
}

void ProgramGameHost::RestoreFirstPersonView() {
    (void)mCamera.SetMode(CameraManager::kFirstPerson);
    // The external view the player asked for goes too: the UI's camera
    // check would otherwise turn the view outward again the next frame.
    if (mUIHost != nullptr) {
        mUIHost->GetUI().SetThirdPersonView(false);
    }
}

void ProgramGameHost::SetCameraMode(int32_t mode) {
    (void)mCamera.SetMode(mode);
}

void ProgramGameHost::StartHelpWatcher(GameObjectManager* objects, GameObject* avatar) {
    TimedHelper::Start(objects, avatar);
}

void ProgramGameHost::StopHelpWatcher() {
    TimedHelper::Stop();
}
