// The HUD's information panes: the character window, the award progress
// window and the panes they open.
#include "knclient/hud/HUD.h"
#include "knclient/hud/status/HUDAwardProgress.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "ui/UIPage.h"

void HUD::CloseWindows() {
    for (HUDRole role : {HUDRole::kCharacterPane, HUDRole::kStatisticsPane, HUDRole::kAwardProgress,
                         HUDRole::kPlayerPane}) {
        if (HUDWindow* window = GetWindow(role); window != nullptr && window->GetWidget()) {
            window->Hide();
        }
    }
}

void HUD::ShowCharacterInfo(bool missions) {
    auto* character = GetWindowAs<CharacterInfoOverlay>(HUDRole::kCharacterPane);
    if (GetPage() == nullptr || character == nullptr) {
        return;
    }
    CloseWindows();
    if (missions) {
        character->ShowMissionTab();
    } else {
        (void)character->SetVisible(true);
    }
}

void HUD::HideCharacterInfo() {
    if (HUDWindow* character = GetWindow(HUDRole::kCharacterPane)) {
        character->Hide();
    }
}

bool HUD::IsCharacterPaneOpen() const {
    const HUDWindow* character = GetWindow(HUDRole::kCharacterPane);
    return character != nullptr && character->IsWidgetVisible();
}

void HUD::ShowAwardProgress() {
    HUDWindow* window = GetWindow(HUDRole::kAwardProgress);
    if (GetPage() == nullptr || window == nullptr) {
        return;
    }
    CloseWindows();
    (void)window->SetVisible(true);
}

void HUD::HideAwardProgress() {
    if (HUDWindow* window = GetWindow(HUDRole::kAwardProgress)) {
        window->Hide();
    }
}

void HUD::ShowStatisticsPane() {
    HUDWindow* window = GetWindow(HUDRole::kStatisticsPane);
    if (GetPage() == nullptr || window == nullptr) {
        return;
    }
    CloseWindows();
    (void)window->SetVisible(true);
}

void HUD::HideStatisticsWindow() {
    if (HUDWindow* window = GetWindow(HUDRole::kStatisticsPane)) {
        window->Hide();
    }
}

void HUD::ShowFlairDialog() {
    if (HUDWindow* window = GetWindow(HUDRole::kFlairDialog)) {
        (void)window->SetVisible(true);
    }
}

void HUD::ShowVoiceHost() {
    if (HUDWindow* window = GetWindow(HUDRole::kVoiceHost)) {
        (void)window->SetVisible(true);
    }
}

void HUD::HideVoiceHost() {
    if (HUDWindow* window = GetWindow(HUDRole::kVoiceHost)) {
        window->Hide();
    }
}

void HUD::ShowFriendsList() {
    if (HUDWindow* window = GetWindow(HUDRole::kFriendsList)) {
        (void)window->SetVisible(true);
    }
}

void HUD::HideFriendsList() {
    if (HUDWindow* window = GetWindow(HUDRole::kFriendsList)) {
        window->Hide();
    }
}

bool HUD::IsFriendsListOpen() {
    const HUDWindow* window = GetWindow(HUDRole::kFriendsList);
    return window != nullptr && window->IsVisible();
}

void HUD::ShowMissionStatus() {
    if (HUDWindow* window = GetWindow(HUDRole::kMissionStatus)) {
        (void)window->SetVisible(true);
    }
}

bool HUD::IsMissionStatusShown() const {
    const UIPage* page = GetPage();
    return page != nullptr && page->IsVisible() && IsWindowVisible(HUDRole::kMissionStatus);
}
