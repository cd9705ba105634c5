#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "knclient/hud/HUDWindowTable.h"

// The information panes (character, statistics, award progress, flair,
// voice host, friends list, mission status): a face of the HUD, which
// inherits it, so each is still named on the HUD.  It works the HUD's
// windows and page through the window set it is made with.
class HUDCharacterPanes {
public:
    HUDCharacterPanes(const HUDCharacterPanes&) = delete;
    HUDCharacterPanes& operator=(const HUDCharacterPanes&) = delete;

    // The information panes close (character, statistics, award progress,
    // player).
    void CloseWindows();
    // Closes the other panes, then opens the character window (on its
    // Missions tab with the flag).
    void ShowCharacterInfo(bool missions);
    void HideCharacterInfo();
    void ShowAwardProgress();
    void HideAwardProgress();
    void ShowStatisticsPane();
    void HideStatisticsWindow();
    void ShowFlairDialog();
    // The voice host window (the squad page's host button opens it; leaving
    // the player pane closes it).
    void ShowVoiceHost();
    void HideVoiceHost();
    // The friends list window the player pane's monitor button toggles.
    void ShowFriendsList();
    void HideFriendsList();
    bool IsFriendsListOpen();
    void ShowMissionStatus();
    bool IsMissionStatusShown() const;

protected:
    explicit HUDCharacterPanes(const HUDWindowSet& windows) : mWindows(windows) {}
    ~HUDCharacterPanes() = default;

private:
    friend class HUD;
    HUDWindowSet mWindows;
};
