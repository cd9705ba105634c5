// The HUD's information panes: the character window, the award progress
// window and the panes they open.
#include "knclient/hud/HUD.h"
#include "knclient/hud/status/HUDAwardProgress.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "ui/UIPage.h"

void HUDCharacterPanes::CloseWindows() {
    for (HUDRole role : {HUDRole::kCharacterPane, HUDRole::kStatisticsPane, HUDRole::kAwardProgress,
                         HUDRole::kPlayerPane}) {
        if (HUDWindow* window = mHud.GetWindow(role); window != nullptr && window->GetWidget()) {
            window->Hide();
        }
    }
}

void HUDCharacterPanes::ShowCharacterInfo(bool missions) {
    auto* character = mHud.GetWindowAs<CharacterInfoOverlay>(HUDRole::kCharacterPane);
    if (mHud.GetPage() == nullptr || character == nullptr) {
        return;
    }
    CloseWindows();
    if (missions) {
        character->ShowMissionTab();
    } else {
        (void)character->SetVisible(true);
    }
}

void HUDCharacterPanes::HideCharacterInfo() {
    if (HUDWindow* character = mHud.GetWindow(HUDRole::kCharacterPane)) {
        character->Hide();
    }
}

bool HUD::IsCharacterPaneOpen() const {
    const HUDWindow* character = GetWindow(HUDRole::kCharacterPane);
    return character != nullptr && character->IsWidgetVisible();
}

void HUDCharacterPanes::ShowAwardProgress() {
    HUDWindow* window = mHud.GetWindow(HUDRole::kAwardProgress);
    if (mHud.GetPage() == nullptr || window == nullptr) {
        return;
    }
    CloseWindows();
    (void)window->SetVisible(true);
}

void HUDCharacterPanes::HideAwardProgress() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kAwardProgress)) {
        window->Hide();
    }
}

void HUDCharacterPanes::ShowStatisticsPane() {
    HUDWindow* window = mHud.GetWindow(HUDRole::kStatisticsPane);
    if (mHud.GetPage() == nullptr || window == nullptr) {
        return;
    }
    CloseWindows();
    (void)window->SetVisible(true);
}

void HUDCharacterPanes::HideStatisticsWindow() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kStatisticsPane)) {
        window->Hide();
    }
}

void HUDCharacterPanes::ShowFlairDialog() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kFlairDialog)) {
        (void)window->SetVisible(true);
    }
}

void HUDCharacterPanes::ShowVoiceHost() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kVoiceHost)) {
        (void)window->SetVisible(true);
    }
}

void HUDCharacterPanes::HideVoiceHost() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kVoiceHost)) {
        window->Hide();
    }
}

void HUDCharacterPanes::ShowFriendsList() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kFriendsList)) {
        (void)window->SetVisible(true);
    }
}

void HUDCharacterPanes::HideFriendsList() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kFriendsList)) {
        window->Hide();
    }
}

bool HUDCharacterPanes::IsFriendsListOpen() {
    const HUDWindow* window = mHud.GetWindow(HUDRole::kFriendsList);
    return window != nullptr && window->IsVisible();
}

void HUDCharacterPanes::ShowMissionStatus() {
    if (HUDWindow* window = mHud.GetWindow(HUDRole::kMissionStatus)) {
        (void)window->SetVisible(true);
    }
}

bool HUDCharacterPanes::IsMissionStatusShown() const {
    const UIPage* page = mHud.GetPage();
    return page != nullptr && page->IsVisible() && mHud.IsWindowVisible(HUDRole::kMissionStatus);
}
