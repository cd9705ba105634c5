/*
 * Forwards the session's radar calls to the HUD's radar window and to one status icon. Both are
 * looked up again on every call, so a call made while its target is missing does nothing.
 */
#include "knclient/hud/HUDRadarHud.h"

#include "knclient/hud/HUD.h"
#include "knclient/hud/radar/Radar.h"
#include "knclient/hud/status/HUDIcon.h"
#include "knobjects/shared/registry/GameObject.h"

namespace {
namespace FILE_LOCAL {

// The air-radar light's slot among the HUD's icons.
constexpr size_t kMosquitoIcon = 1;

}  // namespace FILE_LOCAL
}  // namespace

void HUDRadarHud::ClearRadarBuilding() {
    if (Radar* radar = mHud.GetWindowAs<Radar>(HUDRole::kRadar)) {
        radar->ClearCurrentBuilding();
    }
}

bool HUDRadarHud::UpdateMapWindow(GameObjectManager* objects, float dt, bool& threat) {
    Radar* radar = mHud.GetWindowAs<Radar>(HUDRole::kRadar);
    // threat is not written on this path, so read it only after a true result.
    if (radar == nullptr) {
        return false;
    }
    // A hidden radar skips its update, but its alert is still read below.
    if (radar->IsVisible()) {
        (void)radar->Update(objects, dt);
    }
    threat = radar->GetRadarAlert();
    return true;
}

void HUDRadarHud::SetStatusIcon(bool on) {
    HUDIcon* icon = mHud.GetIcon(FILE_LOCAL::kMosquitoIcon);
    if (icon == nullptr) {
        return;
    }
    if (on) {
        icon->Show();
    } else {
        icon->FadeOut();
    }
}
