// The commands of pressed keys: escape's own steps, the module's and the
// HUD's window commands, the overhead map's keys, the hand-off of every
// command to the game, and the chat and help keys; and the camera's
// first- and third-person state that the third-person key asks for.
#include "core/FileLocal.h"

#include <string>

#include "core/diagnostics/Log.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIPage.h"

namespace {
namespace FILE_LOCAL {

// The command actions by their numbers in the key maps' vocabulary.
enum KeyCommand : int32_t {
    kUseQuickslot1 = 39,
    kUseQuickslot8 = 46,
    kUseQuickslotBank1 = 49,
    kUseQuickslotBank10 = 58,
    kClearHUD = 59,
    kOpenChat = 60,
    kOpenChatSlash = 61,
    kOpenChatReply = 62,
    kChatWindowPgUp = 63,
    kChatWindowPgDn = 64,
    kStatusWindowPgUp = 65,
    kStatusWindowPgDn = 66,
    kOpenVoiceMacros = 72,
    kToggleHelpPage = 73,
    kRadarIncrease = 77,
    kRadarDecrease = 78,
    kToggleInventory = 80,
    kToggleChatPane = 81,
    kToggleCharacterPane = 82,
    kToggleManagementPane = 83,
    kToggleOutfitPane = 84,
    kTogglePlayerPane = 85,
    kToggleVehiclePane = 86,
    kToggleVehicleStatus = 87,
    kToggleVehicleDirectionIndicator = 88,
    kToggleUserInterface = 89,
    kToggleSessionStats = 90,
    kToggleMailPane = 91,
    kToggleThirdPersonCamera = 92,
    kToggleMouseLook = 93,
    kToggleOverheadMap = 95,
    kToggleProximityMap = 96,
    kTogglePerformance = 97,
    kToggleCombatEngineering = 98,
    kScreenshot = 103,
    kToggleHelp = 131,
    kFirstMapCommand = 132,  // "@GA_ZoomIn"
    kLastMapCommand = 153,   // "@GA_ToggleTactical"
    kFirstCommand = 39,
    kLastCommand = 170,
};

// The HUD's plain toggles; the rows marked busy wait while the avatar
// charges a module or imprints.
struct HudToggle {
    KeyCommand action;
    void (KorvaneUIHud::*run)();
    bool waitsWhileBusy;
};
constexpr HudToggle kHudToggles[] = {
    {kRadarIncrease, &KorvaneUIHud::IncreaseRadarRange, false},
    {kRadarDecrease, &KorvaneUIHud::DecreaseRadarRange, false},
    {kToggleChatPane, &KorvaneUIHud::ToggleChatWindow, false},
    {kToggleManagementPane, &KorvaneUIHud::ToggleSoldierManagement, true},
    {kToggleOutfitPane, &KorvaneUIHud::ToggleOutfitWindow, true},
    {kToggleVehiclePane, &KorvaneUIHud::ToggleOwnAvatarView, true},
    {kToggleVehicleStatus, &KorvaneUIHud::ToggleDetailedDamageDisplay, false},
    {kToggleVehicleDirectionIndicator, &KorvaneUIHud::ToggleVehicleIcons, false},
    {kToggleSessionStats, &KorvaneUIHud::ToggleSessionStats, false},
    {kToggleMailPane, &KorvaneUIHud::ToggleMailPane, true},
    {kToggleProximityMap, &KorvaneUIHud::ToggleRadar, false},
    {kToggleCombatEngineering, &KorvaneUIHud::CycleCombatEngineering, false},
    {kToggleHelp, &KorvaneUIHud::ToggleExclamationHelpDialog, true},
};

struct ChatKey {
    KeyCommand action;
    void (KorvaneUIHud::*run)();
};
constexpr ChatKey kChatPages[] = {
    {kChatWindowPgUp, &KorvaneUIHud::PageChatOutputUp},
    {kChatWindowPgDn, &KorvaneUIHud::PageChatOutputDown},
    {kStatusWindowPgUp, &KorvaneUIHud::PageStatusOutputUp},
    {kStatusWindowPgDn, &KorvaneUIHud::PageStatusOutputDown},
};

// The HUD's keys (its windows, the overhead map, the escape menu, the chat)
// belong to the game's page.  The key maps are live on the front end too
// (the spectator's bindings), so without this a user name or password typed
// with "p", "n" or "k" in it, or an Enter or Escape on the login page, would
// open panes and lines behind the front end that then stand over the world
// from the moment the player arrives.
bool IsGamePageShown(const KorvaneUIHud* hud) {
    const UIPage* page = hud != nullptr ? hud->GetHUDPage() : nullptr;
    return page != nullptr && page->IsVisible();
}

}  // namespace FILE_LOCAL
}  // namespace

void KorvaneUI::ExecuteKeyCommand(int32_t action) {
    if (action == FILE_LOCAL::kClearHUD) {
        PreprocessEscape();
    }
    if (action >= FILE_LOCAL::kFirstCommand && action <= FILE_LOCAL::kLastCommand) {
        const bool busy = mSessions != nullptr && mSessions->IsPlayerBusy();
        (void)RunWindowCommand(action, busy);
    }
    // The game hears every command, whatever happened above.
    if (mSessions != nullptr) {
        mSessions->RaiseAction(action);
    }
    if (mInputEnabled) {
        RunChatCommand(action);
    }
}

void KorvaneUI::PreprocessEscape() {
    using Step = KorvaneUISessions::EscapeStep;
    const Step step = mSessions != nullptr ? mSessions->PreprocessEscape() : Step::kNotHandled;
    if (step == Step::kHandled) {
        return;
    }
    if (IsHelpVisible()) {
        mHelpPage->SetVisible(false);
        return;
    }
    // A called-off action was the escape's whole work: the HUD's escape
    // (windows and menu) stays out of it.
    if (FILE_LOCAL::IsGamePageShown(mHud.get()) && step != Step::kActionCancelled) {
        mHud->HandleEscapeKey(true);
    }
}

bool KorvaneUI::RunWindowCommand(int32_t action, bool busy) {
    namespace L = FILE_LOCAL;
    if (action >= L::kUseQuickslot1 && action <= L::kUseQuickslot8) {
        if (mSessions != nullptr) {
            mSessions->UseQuickslot(action - L::kUseQuickslot1);
        }
        return true;
    }
    if (action >= L::kUseQuickslotBank1 && action <= L::kUseQuickslotBank10) {
        if (mSessions != nullptr) {
            mSessions->SetShortcutBank(static_cast<uint32_t>(action - L::kUseQuickslotBank1));
        }
        return true;
    }
    if (action == L::kToggleThirdPersonCamera) {
        ToggleThirdPersonCamera();
        return true;
    }
    if (action == L::kToggleOverheadMap) {
        if (!busy && L::IsGamePageShown(mHud.get())) {
            (void)ToggleOverheadMap(false);
        }
        return true;
    }
    if (action == L::kToggleUserInterface) {
        if (UIPage* root = GetPage(); root != nullptr) {
            if (root->IsVisible()) {
                root->SetVisible(false);
            } else if (mUserInterfaceVisible) {
                root->SetVisible(true);
                if (mHud != nullptr) {
                    mHud->UpdateLayout();
                }
            }
        }
        return true;
    }
    if (mHud == nullptr) {
        return false;
    }
    // The inventory needs the player's soldier, who is only in the game.
    if (action != L::kToggleInventory && !L::IsGamePageShown(mHud.get())) {
        return true;
    }
    for (const L::HudToggle& row : L::kHudToggles) {
        if (row.action == action) {
            if (!busy || !row.waitsWhileBusy) {
                (mHud.get()->*row.run)();
            }
            return true;
        }
    }
    switch (action) {
        case L::kToggleInventory:
            if (busy) {
                break;
            }
            if (mHud->IsInventoryOpen()) {
                mHud->CloseAllObjectViews();
            } else {
                mHud->OpenInventory();
            }
            break;
        case L::kToggleCharacterPane:
            if (busy) {
                break;
            }
            if (mHud->IsCharacterPaneOpen()) {
                mHud->HideCharacterPane();
            } else {
                mHud->ShowCharacterPane(false);
            }
            break;
        case L::kTogglePlayerPane:
            if (busy) {
                break;
            }
            if (mHud->IsPlayerPaneOpen()) {
                mHud->HidePlayerPane();
            } else {
                mHud->ShowPlayerPane();
            }
            break;
        case L::kToggleMouseLook:
            if (mHud->IsCursorShown()) {
                mHud->ReleaseMouseCursor(true);
            } else {
                mHud->CaptureMouseCursor();
            }
            break;
        case L::kTogglePerformance:
            mHud->TogglePerformanceWindow();
            break;
        case L::kScreenshot:
            // The picture itself is the application's, from the same key.
            mHud->PrintChatLineWide(mContext->strings.GetString("@TakingScreenshot"));
            break;
        default:
            if (action < L::kFirstMapCommand || action > L::kLastMapCommand) {
                return false;
            }
            {
                std::string name;
                KeyMapManager::GetActionName(action, name);
                (void)mHud->RunOverheadMapCommand(name);
            }
            break;
    }
    return true;
}

void KorvaneUI::RunChatCommand(int32_t action) {
    namespace L = FILE_LOCAL;
    if (mHud == nullptr && action != L::kToggleHelpPage) {
        return;
    }
    // The Enter that logs in on the login page must not open a chat line
    // behind the front end, which would hold the keyboard once the game
    // shows.
    if (action != L::kToggleHelpPage && !L::IsGamePageShown(mHud.get())) {
        return;
    }
    switch (action) {
        case L::kOpenChat:
            mHud->OpenChatInput(0);
            return;
        case L::kOpenChatSlash:
            mHud->OpenChatInput(1);
            return;
        case L::kOpenChatReply:
            mHud->OpenChatInputWithText(std::u16string());
            return;
        case L::kOpenVoiceMacros:
            if (mSessions == nullptr || !mSessions->IsPlayerBusy()) {
                mHud->ShowVoiceMacroMenu();
            }
            return;
        case L::kToggleHelpPage:
            if (mSessions != nullptr && mSessions->IsPlayerBusy()) {
                return;
            }
            if (IsHelpVisible()) {
                mHelpPage->SetVisible(false);
            } else {
                ShowHelpTopic(mOverheadMapMode ? "MapView" : "HUDView");
            }
            return;
        default:
            break;
    }
    for (const L::ChatKey& row : L::kChatPages) {
        if (row.action == action) {
            (mHud.get()->*row.run)();
            return;
        }
    }
}

void KorvaneUI::ToggleTacticalDisplay() {
    if (mHud != nullptr) {
        mHud->ToggleTacticalDisplay();
    }
}

bool KorvaneUI::IsHelpVisible() const {
    return mHelpPage != nullptr && mHelpPage->IsVisible();
}

void KorvaneUI::ShowHelpTopic(const std::string& topic, bool flag) {
    (void)flag;
    if (mHelpPage == nullptr && !CreateHelpPage()) {
        klog::Info("KorvaneUI", "ShowHelpTopic", "No help window for the topic %s", topic.c_str());
        return;
    }
    mHelpPage->ShowTopic(topic, flag);
    if (mHud != nullptr) {
        mHud->CaptureMouseCursor();
    }
}

// ---- the camera ----

void KorvaneUI::ToggleThirdPersonCamera() {
    if (!mThirdPersonAllowed) {
        return;
    }
    mThirdPersonRequest = !IsThirdPersonCamera();
    // A vehicle the player sits in hears the same action through the game's
    // hand-off of every command, so it is not told twice here.
    UpdateCameraMode();
    if (mThirdPersonRequest && mSessions != nullptr) {
        mSessions->SwitchOffViewImplant();
    }
}

bool KorvaneUI::IsThirdPersonCamera() const {
    return mSessions != nullptr && mSessions->HasCameraManager() &&
           mSessions->IsThirdPersonCamera();
}

void KorvaneUI::SetThirdPersonView(bool on) {
    mThirdPersonRequest = on;
    UpdateCameraMode();
}

void KorvaneUI::UpdateCameraMode() {
    if (mSessions == nullptr || !mSessions->HasCameraManager()) {
        return;
    }
    bool wanted = false;
    if (mSessions->HasPlayerAvatar()) {
        wanted = mSessions->IsPlayerBusy() || (!mThirdPersonLock && mThirdPersonRequest);
    }
    if (wanted != mSessions->IsThirdPersonCamera()) {
        mSessions->ToggleCameraView();
    }
}
