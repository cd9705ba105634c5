#pragma once
#include <functional>

#include "knclient/hud/status/MissionStatus.h"
#include "knclient/missions/MissionHost.h"

// The runner's status display on the HUD's "MissionStatus" window, and the
// window's way back to the runner (cancel, skip, is a mission running).
// The window is looked up at each call: the HUD makes its windows when it
// binds its page and may remake them, and without a HUD every call does
// nothing.
class HUDMissionStatusLink : public MissionStatusDisplay, public MissionStatusControls {
public:
    using Finder = std::function<MissionStatus*()>;

    // Without a finder the window is the current UI module's HUD's.
    explicit HUDMissionStatusLink(Finder finder = Finder());
    ~HUDMissionStatusLink() override;

    // The window as the runner reaches it (null without one); it is given
    // this link as its controls.
    MissionStatus* Window();

    void SetMission(StringRef name) override;
    void ShowStatusMessage(StringRef key) override;
    void SetSkipButtons(bool forward, bool back) override;
    void MissionEnded() override;
    void AddObjective(StringRef name, StringRef text) override;
    void RemoveObjective(StringRef name) override;
    void CompleteObjective(StringRef name) override;
    void SelectObjective(StringRef name) override;
    void ClearObjectives() override;

    bool IsMissionRunning() override;
    int CancelActiveMission() override;
    void SkipForward() override;
    void SkipBack() override;
    void OnStatusWindowGone() override { mLastWindow = nullptr; }

private:
    Finder mFinder;
    // The window last given this link, told to forget it when the link goes.
    MissionStatus* mLastWindow = nullptr;
};
