// The HUD's side of the warp queue dialog, the held tools' choice dialogs
// and the uplink abilities dialog.
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/views/HUDUpgradeTurret.h"
#include "knclient/hud/views/HUDUplinkAbilitiesPane.h"
#include "knclient/hud/views/HUDUploadVirus.h"
#include "knclient/hud/windows/WarpQueueDialog.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIPage.h"

namespace {
namespace FILE_LOCAL {

// The controllers' places among the HUD's dialog controllers.
constexpr size_t kTurretController = 0;
constexpr size_t kVirusController = 1;
constexpr size_t kUplinkController = 2;

}  // namespace FILE_LOCAL
}  // namespace

void HUD::ShowWarpQueue(const std::u16string& zoneText, int32_t position, int32_t length) {
    if (auto* dialog = GetWindowAs<WarpQueueDialog>(HUDRole::kWarpQueue)) {
        dialog->EnterQueue(zoneText, position, length);
    }
    SetMapWarpQueueState(true);
}

void HUD::HideWarpQueue() {
    if (auto* dialog = GetWindowAs<WarpQueueDialog>(HUDRole::kWarpQueue)) {
        dialog->LeaveQueue();
    }
    // The map leaves its waiting mode even when the dialog had nothing to
    // leave (a queue entered while the HUD had no dialog).
    SetMapWarpQueueState(false);
}

void HUD::SetMapWarpQueueState(bool queued) {
    OverheadMapUI* map = GetOverheadMap();
    if (map == nullptr) {
        return;
    }
    if (queued) {
        map->SetDropPodQueued(true);
    } else {
        map->ClearDropPodQueue();
    }
}

bool HUD::IsWarpQueueActive() const {
    const auto* dialog = GetWindowAs<WarpQueueDialog>(HUDRole::kWarpQueue);
    return dialog != nullptr && dialog->IsQueued();
}

void HUD::ShowUploadVirusDialog(GameObject* target) {
    if (auto* dialog =
            static_cast<HUDUploadVirus*>(GetDialogController(FILE_LOCAL::kVirusController))) {
        dialog->Show(target);
    }
}

void HUD::ShowUpgradeTurretDialog(GameObject* target) {
    if (auto* dialog =
            static_cast<HUDUpgradeTurret*>(GetDialogController(FILE_LOCAL::kTurretController))) {
        dialog->Show(target);
    }
}

void HUD::OpenUplinkAbilities() {
    if (HUDDialogController* pane = GetDialogController(FILE_LOCAL::kUplinkController)) {
        (void)pane->Open();
    }
}

bool HUD::IsUplinkAbilitiesOpen() const {
    const HUDDialogController* pane = GetDialogController(FILE_LOCAL::kUplinkController);
    return GetPage() != nullptr && GetPage()->IsVisible() && pane != nullptr && pane->IsOpen();
}

