/*
 * Sets the HUD's radar to one range over a fixed zone and draws a single friendly soldier at an
 * offset from the map's middle. The arguments, the window and the range are all checked before the
 * radar is touched. After that the order is zoom, show the map, place the blips, draw them and set
 * the heading.
 */
#include "ui_probe/ProbeRadar.h"

#include "knclient/hud/HUD.h"
#include "knclient/hud/radar/Radar.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace ui_probe {

bool ShowRadar(HUD& hud, std::istringstream& in, std::string& error) {
    float range = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    auto* radar = hud.GetWindowAs<Radar>(HUDRole::kRadar);
    if (!(in >> range >> dx >> dy)) {
        error = "radar needs RANGE DX DY";
        return false;
    }
    if (radar == nullptr || radar->GetMapWidget() == nullptr || radar->GetMapWindow() == nullptr) {
        error = "the hud page has no Radar with its map";
        return false;
    }
    int32_t step = -1;
    for (int32_t i = 0; i < Radar::kStepCount; ++i) {
        // RANGE must equal a table step exactly; 75 matches none, leaves step at -1 and is
        // refused.
        step = Radar::kSteps[i] == range ? i : step;
    }
    if (step < 0) {
        error = "radar needs a RANGE of 50, 100 or 200";
        return false;
    }
    // Zooming in lowers the index and zooming out raises it, so just one of the two loops runs, or
    // neither if the range is already right.
    while (radar->GetRangeIndex() > step) {
        radar->ZoomIn(false);
    }
    while (radar->GetRangeIndex() < step) {
        radar->ZoomOut(false);
    }
    constexpr uint32_t kIthran = 4;
    constexpr float kMiddle = 4096.0f;
    (void)radar->SetVisible(true);
    radar->ShowMapAt(kIthran, kMiddle, kMiddle);
    RadarObjectFacts soldier;
    soldier.classId = ObjectClassId::Avatar;
    soldier.empire = 1;
    // With DX 20 and DY -30 the soldier stands at (4116, 4066).
    soldier.x = kMiddle + dx;
    soldier.y = kMiddle + dy;
    RadarCoverage coverage;
    // The coverage has the soldier's own empire, which makes him a friend on the radar.
    coverage.empire = 1;
    radar->PlaceBlips({soldier}, coverage, {}, false, false, false);
    radar->DrawBlips(kIthran);
    radar->TurnToHeading(0);
    return true;
}

}  // namespace ui_probe
