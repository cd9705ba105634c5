// The HUD's side of the overhead map window: shown and hidden for the UI
// module's map toggle, reset after a load, panned by the frame's keys.
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/map/OverheadMapUI.h"

OverheadMapUI* HUD::GetOverheadMap() const {
    auto* map = GetWindowAs<OverheadMapUI>(HUDRole::kOverheadMap);
    return map != nullptr && map->GetWidget() != nullptr ? map : nullptr;
}

void HUD::ShowOverheadMap() {
    OverheadMapUI* map = GetOverheadMap();
    if (map == nullptr) {
        return;
    }
    map->BringToFront();
    (void)map->SetVisible(true);
    Chat().SetMapChatVisible(true);
    // The windows that work over the map stay above it; the two dialogs only
    // while they have something to show.
    const HUDRole kAbove[] = {HUDRole::kBugReport,  HUDRole::kVoiceMacro,
                              HUDRole::kWarpQueue,  HUDRole::kSquadHomeBase,
                              HUDRole::kSquadOrder, HUDRole::kMissionStatus};
    for (HUDRole role : kAbove) {
        HUDWindow* window = GetWindow(role);
        if (window == nullptr || window->GetWidget() == nullptr) {
            continue;
        }
        if ((role == HUDRole::kWarpQueue && !IsWarpQueueActive()) ||
            (role == HUDRole::kSquadHomeBase && !window->IsActive())) {
            continue;
        }
        window->BringToFront();
    }
    CaptureMouseCursor();
}

void HUD::HideOverheadMap() {
    if (OverheadMapUI* map = GetOverheadMap()) {
        map->Hide();
        // Hiding the map's chat window raises the main one.
        Chat().SetMapChatVisible(false);
    }
}

void HUD::ResetOverheadMapView() {
    if (OverheadMapUI* map = GetOverheadMap()) {
        map->ResetView();
    }
}

void HUD::ChangeOverheadMapPan(uint32_t set, uint32_t clear) {
    if (OverheadMapUI* map = GetOverheadMap()) {
        map->ChangePanKeys(set, clear);
    }
}
