// The HUD's side of the warp queue dialog, the held tools' choice dialogs
// and the uplink abilities dialog.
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

void HUDToolWindows::ShowWarpQueue(const std::u16string& zoneText, int32_t position,
                                   int32_t length) {
    if (auto* dialog = mHud.GetWindowAs<WarpQueueDialog>(HUDRole::kWarpQueue)) {
        dialog->EnterQueue(zoneText, position, length);
    }
    SetMapWarpQueueState(true);
}

void HUDToolWindows::HideWarpQueue() {
    if (auto* dialog = mHud.GetWindowAs<WarpQueueDialog>(HUDRole::kWarpQueue)) {
        dialog->LeaveQueue();
    }
    // The map leaves its waiting mode even when the dialog had nothing to
    // leave (a queue entered while the HUD had no dialog).
    SetMapWarpQueueState(false);
}

void HUDToolWindows::SetMapWarpQueueState(bool queued) {
    OverheadMapUI* map = mHud.GetOverheadMap();
    if (map == nullptr) {
        return;
    }
    if (queued) {
        map->SetDropPodQueued(true);
    } else {
        map->ClearDropPodQueue();
    }
}

bool HUDToolWindows::IsWarpQueueActive() const {
    const auto* dialog = mHud.GetWindowAs<WarpQueueDialog>(HUDRole::kWarpQueue);
    return dialog != nullptr && dialog->IsQueued();
}

void HUDToolWindows::ShowUploadVirusDialog(GameObject* target) {
    if (auto* dialog =
            static_cast<HUDUploadVirus*>(mHud.GetDialogController(FILE_LOCAL::kVirusController))) {
        dialog->Show(target);
    }
}

void HUDToolWindows::ShowUpgradeTurretDialog(GameObject* target) {
    if (auto* dialog = static_cast<HUDUpgradeTurret*>(
            mHud.GetDialogController(FILE_LOCAL::kTurretController))) {
        dialog->Show(target);
    }
}

void HUDToolWindows::OpenUplinkAbilities() {
    if (HUDDialogController* pane = mHud.GetDialogController(FILE_LOCAL::kUplinkController)) {
        (void)pane->Open();
    }
}

bool HUDToolWindows::IsUplinkAbilitiesOpen() const {
    const HUDDialogController* pane = mHud.GetDialogController(FILE_LOCAL::kUplinkController);
    return mHud.GetPage() != nullptr && mHud.GetPage()->IsVisible() && pane != nullptr &&
           pane->IsOpen();
}
