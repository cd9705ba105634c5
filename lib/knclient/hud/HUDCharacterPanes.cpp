// The HUD's information panes: the character window, the award progress
// window and the panes they open.
#include "knclient/hud/HUD.h"
#include "knclient/hud/status/HUDAwardProgress.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "ui/UIPage.h"

// Flair, voice host, friends list and mission status are not in this list, so they stay as they
// are when a pane replaces another.
void HUDCharacterPanes::CloseWindows() {
    for (HUDRole role : {HUDRole::kCharacterPane, HUDRole::kStatisticsPane, HUDRole::kAwardProgress,
                         HUDRole::kPlayerPane}) {
        // A role may have no window, or a window without a widget; both are skipped.
        if (HUDWindow* window = mWindows.Get(role); window != nullptr && window->GetWidget()) {
            window->Hide();
        }
    }
}

void HUDCharacterPanes::ShowCharacterInfo(bool missions) {
    auto* character = mWindows.As<CharacterInfoOverlay>(HUDRole::kCharacterPane);
    // Tested before anything closes, so a call that cannot open the window leaves the current
    // panes alone.
    if (mWindows.Page() == nullptr || character == nullptr) {
        return;
    }
    // The character pane is itself among the windows closed here, so this has to come before it is
    // shown; the other order would hide it again.
    CloseWindows();
    if (missions) {
        // No SetVisible follows on this path: opening the window is left to ShowMissionTab.
        character->ShowMissionTab();
    } else {
        (void)character->SetVisible(true);
    }
}

void HUDCharacterPanes::HideCharacterInfo() {
    if (HUDWindow* character = mWindows.Get(HUDRole::kCharacterPane)) {
        character->Hide();
    }
}

// Asks for the widget's visibility, while IsFriendsListOpen asks for the window's own.
bool HUD::IsCharacterPaneOpen() const {
    const HUDWindow* character = GetWindow(HUDRole::kCharacterPane);
    return character != nullptr && character->IsWidgetVisible();
}

void HUDCharacterPanes::ShowAwardProgress() {
    HUDWindow* window = mWindows.Get(HUDRole::kAwardProgress);
    if (mWindows.Page() == nullptr || window == nullptr) {
        return;
    }
    // The award pane is in the closed set too, so it is hidden first and then shown.
    CloseWindows();
    (void)window->SetVisible(true);
}

void HUDCharacterPanes::HideAwardProgress() {
    if (HUDWindow* window = mWindows.Get(HUDRole::kAwardProgress)) {
        window->Hide();
    }
}

void HUDCharacterPanes::ShowStatisticsPane() {
    HUDWindow* window = mWindows.Get(HUDRole::kStatisticsPane);
    if (mWindows.Page() == nullptr || window == nullptr) {
        return;
    }
    CloseWindows();
    (void)window->SetVisible(true);
}

void HUDCharacterPanes::HideStatisticsWindow() {
    if (HUDWindow* window = mWindows.Get(HUDRole::kStatisticsPane)) {
        window->Hide();
    }
}

// Opens without CloseWindows, so the pane already open stays; the voice host, friends list and
// mission status open the same way.
void HUDCharacterPanes::ShowFlairDialog() {
    if (HUDWindow* window = mWindows.Get(HUDRole::kFlairDialog)) {
        (void)window->SetVisible(true);
    }
}

void HUDCharacterPanes::ShowVoiceHost() {
    if (HUDWindow* window = mWindows.Get(HUDRole::kVoiceHost)) {
        (void)window->SetVisible(true);
    }
}

void HUDCharacterPanes::HideVoiceHost() {
    if (HUDWindow* window = mWindows.Get(HUDRole::kVoiceHost)) {
        window->Hide();
    }
}

void HUDCharacterPanes::ShowFriendsList() {
    if (HUDWindow* window = mWindows.Get(HUDRole::kFriendsList)) {
        (void)window->SetVisible(true);
    }
}

void HUDCharacterPanes::HideFriendsList() {
    if (HUDWindow* window = mWindows.Get(HUDRole::kFriendsList)) {
        window->Hide();
    }
}

bool HUDCharacterPanes::IsFriendsListOpen() {
    const HUDWindow* window = mWindows.Get(HUDRole::kFriendsList);
    return window != nullptr && window->IsVisible();
}

void HUDCharacterPanes::ShowMissionStatus() {
    if (HUDWindow* window = mWindows.Get(HUDRole::kMissionStatus)) {
        (void)window->SetVisible(true);
    }
}

// A window marked visible on a hidden page does not count as shown, so the page is tested first.
bool HUDCharacterPanes::IsMissionStatusShown() const {
    const UIPage* page = mWindows.Page();
    return page != nullptr && page->IsVisible() && mWindows.IsVisible(HUDRole::kMissionStatus);
}
