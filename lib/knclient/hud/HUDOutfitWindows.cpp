// The HUD's outfit windows: which one the outfit key opens, the creation
// window the server's report opens, and their frame step.
#include "knclient/hud/HUD.h"
#include "knclient/hud/social/HUDOutfitCreationPane.h"
#include "knclient/hud/social/HUDOutfitListPane.h"
#include "knclient/hud/social/HUDOutfitPane.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "ui/UIPage.h"

// Opens, closes and steps the outfit windows. The toggle first hides one that is showing and stops
// there; only when none shows does it ask the outfit manager which to open. The other methods act
// on the list or creation window directly, and UpdateOutfitWindows lets each visible window catch
// up with its data. A window without a widget is not opened.
void HUD::ToggleOutfitWindow() {
    const UIPage* page = GetPage();
    // On a hidden page no window counts as open, so the key goes on to choose one.
    if (page != nullptr && page->IsVisible()) {
        for (HUDRole role :
             {HUDRole::kOutfitCreationPane, HUDRole::kOutfitPane, HUDRole::kOutfitListPane}) {
            if (IsWindowVisible(role)) {
                GetWindow(role)->Hide();
                return;
            }
        }
    }
    // Which outfit window opens is the outfit manager's answer: the
    // player's own outfit, the one being formed, founding one from his
    // squad, or the list of outfits.
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    HUDRole role = HUDRole::kOutfitListPane;
    // The order matters: an outfit still being formed goes before an existing one, and founding is
    // offered only when neither applies.
    if (outfits != nullptr && outfits->IsOutfitPending()) {
        role = HUDRole::kOutfitCreationPane;
    } else if (outfits != nullptr && outfits->HasOutfit()) {
        role = HUDRole::kOutfitPane;
    } else if (outfits != nullptr && outfits->CanCreateOutfit()) {
        // Founding is a dialog of the outfit pane, not a window role. If that pane has no widget,
        // role is still the list, which opens instead.
        if (auto* pane = GetWindowAs<HUDOutfitPane>(HUDRole::kOutfitPane);
            pane && pane->GetWidget()) {
            pane->ShowCreateDialog();
            return;
        }
    }
    if (HUDWindow* window = GetWindow(role); window && window->GetWidget()) {
        (void)window->SetVisible(true);
    }
}

void HUD::ShowOutfitListPane() {
    if (GetPage() == nullptr) {
        return;
    }
    if (HUDWindow* list = GetWindow(HUDRole::kOutfitListPane); list && list->GetWidget()) {
        (void)list->SetVisible(true);
    }
}

void HUD::HideOutfitListPane() {
    if (GetPage() == nullptr) {
        return;
    }
    if (HUDWindow* list = GetWindow(HUDRole::kOutfitListPane)) {
        list->Hide();
    }
}

bool HUD::IsOutfitListPaneOpen() const {
    const UIPage* page = GetPage();
    return page != nullptr && page->IsVisible() && IsWindowVisible(HUDRole::kOutfitListPane);
}

// The creation window is checked before the others are closed; otherwise a missing one would leave
// the player with everything shut and nothing opened.
void HUD::ShowOutfitCreation() {
    HUDWindow* window = GetWindow(HUDRole::kOutfitCreationPane);
    if (window == nullptr || window->GetWidget() == nullptr) {
        return;
    }
    (void)CloseAllWindows(false);
    (void)window->SetVisible(true);
}

// The three checks are independent, so several visible windows are all stepped in one call, while
// hidden ones cost only the lookup.
void HUD::UpdateOutfitWindows() {
    if (auto* creation = GetWindowAs<HUDOutfitCreationPane>(HUDRole::kOutfitCreationPane);
        creation != nullptr && creation->IsVisible()) {
        creation->FollowRecords();
        creation->UpdateCountdown();
    }
    if (auto* pane = GetWindowAs<HUDOutfitPane>(HUDRole::kOutfitPane);
        pane != nullptr && pane->IsVisible()) {
        pane->FollowRecords();
    }
    if (auto* list = GetWindowAs<HUDOutfitListPane>(HUDRole::kOutfitListPane);
        list != nullptr && list->IsVisible()) {
        list->FollowListing();
    }
}
