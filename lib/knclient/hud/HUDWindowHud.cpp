// The game session's window rows: the HUD's frame, object views and use
// screens, the held tools' dialogs, the uplink window and the game-mode windows.
#include "knclient/hud/HUDWindowHud.h"

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "core/text/TextConversion.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

bool HUDWindowHud::ShowScores(const GameScoreUpdateMessage& message) {
    return mHud.ShowScores(message);
}

void HUDWindowHud::UpdateRabbitDisplay(const RabbitUpdateMessage& message) {
    mHud.UpdateRabbitStatus(message);
}

bool HUDWindowHud::HasGameVarWindow() {
    return mHud.GetWindow(HUDRole::kPowerOutageProgress) != nullptr;
}

void HUDWindowHud::SetGameVariable(uint32_t variable, uint32_t index, const std::string& value) {
    (void)mHud.SetPowerOutageVariable(variable, index, value);
}

void HUDWindowHud::Update(float dt) {
    mHud.UpdateGameFrame(dt);
}

void HUDWindowHud::ResetWorldWindows() {
    mHud.CloseAllWindowsAndReset();
    mHud.PurgeClosedViews();
    mHud.HideCrosshairs();
    mHud.DestroyCrosshairs();
}

void HUDWindowHud::OpenUseScreen(GameObject& user, GameObject& target) {
    if (target.IsKindOf(ObjectClassId::Terminal) || target.IsKindOf(ObjectClassId::BFMTerminal)) {
        (void)mHud.OpenObjectView(&target, HUDView::kModeTerminal);
        return;
    }
    // A vehicle's trunk (a frame's loadout at its terminal), a locker or a
    // corpse: its items beside the player's own.
    if (target.IsKindOf(ObjectClassId::Vehicle)) {
        mHud.OpenVehicleLoadoutViews(&user, &target);
    } else if (target.IsKindOf(ObjectClassId::Avatar) && !target.IsDestroyed()) {
        // A living soldier of the player's empire gets the menu of actions
        // on him; nobody else gets anything.
        const auto* own = As<const Avatar>(&user);
        const auto* other = As<const Avatar>(&target);
        if (own != nullptr && other != nullptr && own->GetEmpire() == other->GetEmpire()) {
            mHud.OpenPlayerMenu(&target);
        }
    } else if (target.IsKindOf(ObjectClassId::LockerContainer) ||
               target.IsKindOf(ObjectClassId::Avatar)) {
        mHud.OpenObjectWithInventory(&user, &target);
    }
}

bool HUDWindowHud::HasOpenObjectView(const GameObject& object) {
    return mHud.HasObjectView(&object);
}

void HUDWindowHud::CloseObjectView(GameObject& object, bool closedByServer) {
    mHud.CloseObjectView(&object, closedByServer);
    // The server's close leaves the other views as they were: they keep the
    // mouse cursor, and without one that needs it the cursor goes back to
    // the game.
    if (closedByServer) {
        mHud.RefreshObjectViews();
    }
}

bool HUDWindowHud::OpenToolWindow(GameObject& weapon) {
    // The use target is the one the player's avatar holds.
    SessionFace* game = mHud.Session();
    GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    GameObject* target = avatar != nullptr ? avatar->GetTarget() : nullptr;
    if (weapon.IsKindOf(ObjectClassId::RemoteElectronicsKit)) {
        mHud.ShowUploadVirusDialog(target);
        return true;
    }
    if (weapon.IsKindOf(ObjectClassId::NanoDispenser)) {
        mHud.ShowUpgradeTurretDialog(target);
        return true;
    }
    return false;
}

bool HUDWindowHud::IsUplinkWindowOpen() {
    return mHud.IsUplinkAbilitiesOpen();
}

void HUDWindowHud::OpenUplinkWindow() {
    mHud.OpenUplinkAbilities();
}

bool HUDWindowHud::IsFullScreenPageUp() {
    const KorvaneUI* ui = mHud.Context().ui;
    return ui != nullptr && ui->IsOverheadMapMode() && mHud.IsOverheadMapOpen();
}

void HUDWindowHud::ShowTrainingSelect(bool show) {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kTrainingSelect);
        window != nullptr && window->GetWidget() != nullptr) {
        (void)window->SetVisible(show);
    }
}

void HUDWindowHud::ShowTransactionResult(GameObject& terminal, uint32_t type, bool success,
                                         uint32_t error) {
    ItemTransactionResultMessage result;
    result.mTerminalGuid = terminal.GetGuid();
    result.mTransactionType = type;
    result.mSuccess = success ? 1 : 0;
    result.mErrorCode = error;
    mHud.ShowTerminalTransactionResult(terminal, result);
}
