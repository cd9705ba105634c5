/*
 * Puts the HUD's game mode windows into fixed states from one probe line, so that a picture of
 * each can be drawn. RunGameModeLine picks the helper by its word. Each helper fetches its window
 * from the HUD by role, and when the window or its widget is missing it fills in the error and
 * returns false before it changes anything. The windows are driven through their own setters, with
 * no game objects behind them.
 */
#include "ui_probe/ProbeGameModes.h"

#include "knclient/hud/HUD.h"
#include "knclient/hud/status/HUDCombatEngineering.h"
#include "knclient/hud/status/HUDPowerOutageProgress.h"
#include "knclient/hud/views/StatisticsInfoOverlay.h"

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
    // Every pip the window has for an empire counts as a completed step, so these empires show as
    // done however many pips the page gives them.
    for (int32_t empire = 1; empire < HUDPowerOutageProgress::kEmpireCount; ++empire) {
        (void)window->SetCompletedSteps(empire,
                                        static_cast<int32_t>(window->GetPips(empire).size()));
    }
    // The probe runs no game frame: the refresh the updates scheduled is
    // made at once.
    window->Refresh();
    return true;
}

// The window shown as the player opens it, then told the player's empire
// (the probe has no avatar to take it from).
bool ShowStatisticsLogos(HUD& hud, std::istringstream& in, std::string& error) {
    int32_t empire = -1;
    auto* window = hud.GetWindowAs<StatisticsInfoOverlay>(HUDRole::kStatisticsPane);
    // The empire is read before the window is checked, but the message below names a missing
    // window first, so a bad number is reported only when the window exists.
    if (!(in >> empire) || empire < 0 || empire > 2 || window == nullptr ||
        window->GetWidget() == nullptr) {
        error = window == nullptr ? "the hud page has no StatisticsPane"
                                  : "statslogos needs an EMPIRE of 0 to 2";
        return false;
    }
    hud.ShowStatisticsPane();
    window->SetEmpire(empire, true);
    return true;
}

bool ShowEngineering(HUD& hud, std::string& error) {
    auto* pane = hud.GetWindowAs<HUDCombatEngineering>(HUDRole::kCombatEngineering);
    if (pane == nullptr || pane->GetWidget() == nullptr) {
        error = "the hud page has no CombatEngineering";
        return false;
    }
    for (size_t counter = 0; counter < HUDCombatEngineering::kCompactCount; ++counter) {
        pane->SetLimit(counter, 4);
        pane->SetCount(counter, counter == 0 ? 4 : 0);
    }
    // The compact view, as the key's first press shows it.
    while (pane->GetViewMode() != HUDCombatEngineering::kCompact) {
        pane->CycleView();
    }
    pane->CycleView();
    return true;
}

}  // namespace

bool IsGameModeWord(const std::string& word) {
    return word == "outagebar" || word == "statslogos" || word == "engineering";
}

// Any word other than the two tested here ends at the outage bar, so callers must ask
// IsGameModeWord first.
bool RunGameModeLine(HUD& hud, const std::string& word, std::istringstream& in,
                     std::string& error) {
    if (word == "statslogos") {
        return ShowStatisticsLogos(hud, in, error);
    }
    if (word == "engineering") {
        return ShowEngineering(hud, error);
    }
    return ShowOutageBar(hud, error);
}

}  // namespace ui_probe
