#include "ui_probe/ProbeGameModes.h"

#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDPowerOutageProgress.h"

namespace ui_probe {

namespace {

bool ShowOutageBar(HUD& hud, std::string& error) {
    auto* window = hud.GetWindowAs<HUDPowerOutageProgress>(HUDRole::kPowerOutageProgress);
    if (window == nullptr || window->GetWidget() == nullptr || window->GetBar(0) == nullptr) {
        error = "the hud page has no PowerOutageProgress with a bar for empire 0";
        return false;
    }
    (void)window->SetStepGoal(0, 8);
    (void)window->SetStepProgress(0, 3);
    for (int32_t empire = 1; empire < HUDPowerOutageProgress::kEmpireCount; ++empire) {
        (void)window->SetCompletedSteps(empire,
                                        static_cast<int32_t>(window->GetPips(empire).size()));
    }
    // The probe runs no game frame: the refresh the updates scheduled is
    // made at once.
    window->Refresh();
    return true;
}

}  // namespace

bool IsGameModeWord(const std::string& word) {
    return word == "outagebar";
}

bool RunGameModeLine(HUD& hud, const std::string& word, std::istringstream& in,
                     std::string& error) {
    (void)word;
    (void)in;
    return ShowOutageBar(hud, error);
}

}  // namespace ui_probe
