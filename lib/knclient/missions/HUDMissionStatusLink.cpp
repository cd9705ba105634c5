/*
 * Connects the mission runner and the HUD's status window in both directions. Runner calls go
 * through Window(), which finds the window anew, installs this link as its controls and remembers
 * it; the window's cancel and skip calls come back through those controls to the active mission.
 * The remembered pointer is not owned, so OnStatusWindowGone must clear it before the window is
 * destroyed.
 */
#include "knclient/missions/HUDMissionStatusLink.h"

#include "knclient/hud/HUD.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionRunner.h"
#include "knclient/ui/KorvaneUI.h"

namespace {
namespace FILE_LOCAL {

MissionStatus* CurrentHUDWindow() {
    KorvaneUI* ui = KorvaneUI::GetInstance();
    // The UI, its HUD and the window may each be missing; any gap gives null, which callers treat
    // as nothing to show.
    auto* hud = ui != nullptr ? GameHudOf(ui->GetHUD()) : nullptr;
    return hud != nullptr ? hud->GetWindowAs<MissionStatus>(HUDRole::kMissionStatus) : nullptr;
}

std::string Key(StringRef key) {
    // Building a std::string from a null pointer is undefined, so a null key becomes an empty
    // string.
    return key.c_str() != nullptr ? std::string(key.c_str()) : std::string();
}

}  // namespace FILE_LOCAL
}  // namespace

// An empty std::function tests false and would throw when called, so the HUD lookup takes its
// place.
HUDMissionStatusLink::HUDMissionStatusLink(Finder finder)
    : mFinder(finder ? std::move(finder) : Finder(&FILE_LOCAL::CurrentHUDWindow)) {}

HUDMissionStatusLink::~HUDMissionStatusLink() {
    // Unhooks only if the window still points here; another link may have taken over its controls
    // since.
    if (mLastWindow != nullptr && mLastWindow->GetControls() == this) {
        mLastWindow->SetControls(nullptr);
    }
}

MissionStatus* HUDMissionStatusLink::Window() {
    MissionStatus* window = mFinder();
    // A remade window arrives without this link, so it is attached on first use and left alone
    // afterwards.
    if (window != nullptr && window->GetControls() != this) {
        window->SetControls(this);
    }
    // Stored even when null, so the destructor won't touch a window that can no longer be found.
    mLastWindow = window;
    return window;
}

void HUDMissionStatusLink::SetMission(StringRef name) {
    if (MissionStatus* window = Window()) {
        window->SetMission(name);
    }
}

void HUDMissionStatusLink::ShowStatusMessage(StringRef key) {
    if (MissionStatus* window = Window()) {
        window->ShowStatusMessage(FILE_LOCAL::Key(key));
    }
}

void HUDMissionStatusLink::SetSkipButtons(bool forward, bool back) {
    if (MissionStatus* window = Window()) {
        window->SetSkipButtons(forward, back);
    }
}

void HUDMissionStatusLink::MissionEnded() {
    if (MissionStatus* window = Window()) {
        window->MissionEnded();
    }
}

void HUDMissionStatusLink::AddObjective(StringRef name, StringRef text) {
    if (MissionStatus* window = Window()) {
        window->AddObjective(name, FILE_LOCAL::Key(text));
    }
}

void HUDMissionStatusLink::RemoveObjective(StringRef name) {
    if (MissionStatus* window = Window()) {
        window->RemoveObjective(name);
    }
}

void HUDMissionStatusLink::CompleteObjective(StringRef name) {
    if (MissionStatus* window = Window()) {
        window->CompleteObjective(name);
    }
}

void HUDMissionStatusLink::SelectObjective(StringRef name) {
    if (MissionStatus* window = Window()) {
        window->SelectObjective(name);
    }
}

void HUDMissionStatusLink::ClearObjectives() {
    if (MissionStatus* window = Window()) {
        window->ClearObjectives();
    }
}

bool HUDMissionStatusLink::IsMissionRunning() {
    // The :: reaches the runner's function; without it the method would recurse.
    return ::IsMissionRunning();
}

int HUDMissionStatusLink::CancelActiveMission() {
    return ::CancelActiveMission();
}

void HUDMissionStatusLink::SkipForward() {
    // The button may be pressed when no mission is active; the press is then ignored.
    if (Mission* mission = GetActiveMission()) {
        mission->FireSkipForward();
    }
}

void HUDMissionStatusLink::SkipBack() {
    if (Mission* mission = GetActiveMission()) {
        mission->FireSkipBack();
    }
}
