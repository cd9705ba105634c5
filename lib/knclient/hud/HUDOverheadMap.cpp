// The HUD's side of the overhead map window: shown and hidden for the UI
// module's map toggle, reset after a load, panned by the frame's keys.
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/OverheadMapUI.h"

OverheadMapUI* HUD::GetOverheadMap() const {
    auto* map = GetWindowAs<OverheadMapUI>(HUDRole::kOverheadMap);
    return map != nullptr && map->GetWidget() != nullptr ? map : nullptr;
}

void HUD::ShowOverheadMap() {
    if (OverheadMapUI* map = GetOverheadMap()) {
        (void)map->SetVisible(true);
        map->BringToFront();
    }
}

void HUD::HideOverheadMap() {
    if (OverheadMapUI* map = GetOverheadMap()) {
        map->Hide();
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
