// The HUD's side of the key commands: closing every window at once, the
// escape key after the UI module's own steps, and the window toggles and
// chat keys bound to game actions.  Each does nothing while its window is
// missing.
#include "core/FileLocal.h"

#include <initializer_list>

#include "knclient/hud/HUD.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/status/HUDCombatEngineering.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/hud/views/HUDSoldierManagement.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/hud/windows/ExclamationHelp.h"
#include "knclient/hud/windows/HUDDialog.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/KorvaneUIScreens.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/UIPage.h"

namespace {
namespace FILE_LOCAL {

// The panes the first sweep of CloseAllWindows hides, in its order.
constexpr HUDRole kPanes[] = {
    HUDRole::kCharacterPane,  HUDRole::kStatisticsPane,      HUDRole::kAwardProgress,
    HUDRole::kPlayerPane,     HUDRole::kOutfitPane,          HUDRole::kOutfitCreationPane,
    HUDRole::kOutfitListPane, HUDRole::kPlayerInterfaceMenu,
};

// The combat engineering pane's display states.
constexpr int32_t kCombatEngineeringStates = 3;

// Does nothing without a UI module, so HandleEscapeKey can call it without checking the context
// first.
void SetKeyboardCapture(KorvaneUI* ui, bool on) {
    if (ui != nullptr) {
        (void)ui->SetKeyboardCapture(on);
    }
}

// A missing UI module counts as not being in map mode, which sends callers down their ordinary
// window path.
bool IsOverheadMapMode(const KorvaneUI* ui) {
    return ui != nullptr && ui->IsOverheadMapMode();
}

}  // namespace FILE_LOCAL
}  // namespace

// Returns whether anything counted as open was closed. HandleEscapeKey relies on this to decide
// whether the key press was used up.
bool HUD::CloseAllWindows(bool closeHelp) {
    // Read before the views are closed below; afterwards the count could no longer tell that any
    // had been open.
    bool closed = GetOpenViewCount() > 0;
    CloseAllObjectViews();
    UIPage* page = GetPage();
    const bool pageShown = page != nullptr && page->IsVisible();
    // Hides one window if it is visible and records that in closed. The visibility test comes
    // first, so GetWindow is dereferenced only for a role reported as shown.
    const auto hide = [this, &closed](HUDRole role) {
        if (IsWindowVisible(role)) {
            GetWindow(role)->Hide();
            closed = true;
            return true;
        }
        return false;
    };
    // The panes, the voice macro menu and the bug report are swept only while the page itself is
    // shown. The windows further down are handled whatever the page's state.
    if (pageShown) {
        for (HUDRole role : FILE_LOCAL::kPanes) {
            (void)hide(role);
        }
        if (hide(HUDRole::kVoiceMacro)) {
            ReleaseMouseCursor(false);
        }
        (void)hide(HUDRole::kBugReport);
    }
    // Without closeHelp the popup is only dismissed: a text shown too briefly
    // to be read comes back later.
    if (auto* help = GetWindowAs<ExclamationHelp>(HUDRole::kExclamationHelp);
        help != nullptr && !closeHelp && IsWindowVisible(HUDRole::kExclamationHelp)) {
        help->Dismiss();
        closed = true;
    } else {
        (void)hide(HUDRole::kExclamationHelp);
    }
    // The message dialog is a member, not a role, so the hide helper cannot reach it and closed is
    // set by hand.
    if (mMessageDialog != nullptr && mMessageDialog->IsVisible()) {
        CloseOKMessage();
        closed = true;
    }
    (void)hide(HUDRole::kVoiceHost);
    (void)hide(HUDRole::kScores);
    if (KorvaneUI* ui = mContext.ui) {
        if (KorvaneUIWindow* options = ui->GetVideoUI(); options && options->IsVisible()) {
            options->SetVisible(false);
            closed = true;
        }
    }
    (void)hide(HUDRole::kSoldierManagement);
    // The mail pane goes too, without counting as an open window.
    if (IsWindowVisible(HUDRole::kMailPane)) {
        // Because closed stays as it was, a sweep that hid only the mail pane returns false, and
        // an escape press that led here may still open the escape menu.
        GetWindow(HUDRole::kMailPane)->Hide();
    }
    // Runs even when nothing was closed, so a caller that wants the cursor captured must capture
    // it after this method returns, as ShowVoiceMacroMenu does.
    ReleaseMouseCursor(false);
    if (page != nullptr) {
        page->SelectChild(nullptr);
    }
    return closed;
}

// Each step that uses up the key clears mayOpen, so one press either closes something or opens the
// escape menu. With soldier management showing, the first press closes it and leaves the menu
// hidden; a second press with nothing open may then show the menu.
void HUD::HandleEscapeKey(bool mayOpen) {
    // In map mode one press takes away one layer: a visible help popup first, the map only on the
    // next press. The return keeps the window and menu steps below out of it.
    if (FILE_LOCAL::IsOverheadMapMode(mContext.ui)) {
        if (IsWindowVisible(HUDRole::kExclamationHelp)) {
            GetWindow(HUDRole::kExclamationHelp)->Hide();
        } else if (KorvaneUI* ui = mContext.ui) {
            (void)ui->ToggleOverheadMap(false);
        }
        return;
    }
    if (mDragAndDrop != nullptr && mDragAndDrop->CancelDrag()) {
        mayOpen = false;
    }
    if (IsInteractiveWindowOpen(false) || IsWindowVisible(HUDRole::kSoldierManagement)) {
        if (CloseAllWindows(true)) {
            mayOpen = false;
        }
        FILE_LOCAL::SetKeyboardCapture(mContext.ui, false);
        if (mDragAndDrop != nullptr && mDragAndDrop->DiscardHeldItem()) {
            mayOpen = false;
        }
        if (UIPage* page = GetPage()) {
            page->SelectChild(nullptr);
        }
    }
    // Fetched after the sweep above. A menu without a widget counts as unbound and is neither
    // shown nor hidden.
    HUDWindow* escape = GetWindow(HUDRole::kEscapeMenu);
    const bool escapeBound = escape != nullptr && escape->GetWidget() != nullptr;
    if (escapeBound && escape->IsVisible()) {
        escape->Hide();
    } else if (escapeBound && mayOpen) {
        // Set before SetVisible, so the flag is already in place when the menu appears.
        HUDWindow::SetSkipNextHover(true);
        (void)escape->SetVisible(true);
    }
    // Visibility is read again rather than assumed, so the cursor is also released when the menu
    // was just hidden or did not come up.
    if (!escapeBound || !escape->IsVisible()) {
        ReleaseMouseCursor(false);
    }
}

bool HUD::IsInventoryOpen() const {
    for (const HUDView* view : mObjectViews.GetOpenViews()) {
        if (view->GetMode() == HUDView::kModeInventory) {
            return true;
        }
    }
    return false;
}

void HUD::OpenInventory() {
    if (mPlayerAvatar != nullptr) {
        // At a third of the HUD page's width and height.
        const UIPoint size = GetPage() != nullptr ? GetPage()->GetSize() : UIPoint(0, 0);
        // A page of 1200 by 900 puts the view at 400, 300. Without a page the size is 0, 0 and so
        // is the position.
        const UIPoint at(size.x / 3, size.y / 3);
        (void)OpenObjectView(mPlayerAvatar, HUDView::kModeInventory, &at);
    }
}

void HUD::ToggleChatWindow() {
    Chat().ToggleChatWindows();
}

void HUD::ShowCharacterPane(bool reset) {
    // The key opens the character window on its Soldier tab.
    (void)reset;
    ShowCharacterInfo(false);
}

void HUD::HideCharacterPane() {
    HideCharacterInfo();
}

// The page is tested as well, since the pane's own visible state does not tell whether the page
// holding it is shown.
bool HUD::IsPlayerPaneOpen() const {
    const UIPage* page = GetPage();
    return page != nullptr && page->IsVisible() && IsWindowVisible(HUDRole::kPlayerPane);
}

// The player pane is itself among the panes CloseAllWindows hides, so the sweep has to come before
// the pane is shown. Both pointers are checked first, so a missing pane does not cost the player
// the other open windows.
void HUD::ShowPlayerPane() {
    if (GetPage() == nullptr || GetWindow(HUDRole::kPlayerPane) == nullptr) {
        return;
    }
    (void)CloseAllWindows(false);
    (void)GetWindow(HUDRole::kPlayerPane)->SetVisible(true);
}

void HUD::HidePlayerPane() {
    if (HUDWindow* pane = GetWindow(HUDRole::kPlayerPane); pane && GetPage() != nullptr) {
        pane->Hide();
    }
}

void HUD::ToggleOwnAvatarView() {
    if (mPlayerAvatar != nullptr) {
        (void)ToggleObjectView(mPlayerAvatar, HUDView::kModeVehicle, nullptr);
    }
}

namespace {
namespace FILE_LOCAL {

// Shared by the window toggles below. A window that exists but has no widget is left alone, like a
// missing one.
void FlipWindow(HUDWindow* window) {
    if (window != nullptr && window->GetWidget() != nullptr) {
        if (window->IsVisible()) {
            window->Hide();
        } else {
            (void)window->SetVisible(true);
        }
    }
}

}  // namespace FILE_LOCAL
}  // namespace

void HUD::ToggleSoldierManagement() {
    FILE_LOCAL::FlipWindow(GetWindow(HUDRole::kSoldierManagement));
}

void HUD::RefreshSoldierManagement() {
    if (auto* launcher = GetWindowAs<HUDSoldierManagement>(HUDRole::kSoldierManagement)) {
        launcher->RefreshButtons();
    }
}

void HUD::RefreshKeyLabels() {
    RefreshSoldierManagement();
}

void HUD::ToggleSessionStats() {
    FILE_LOCAL::FlipWindow(GetWindow(HUDRole::kSessionStats));
}

void HUD::ToggleMailPane() {
    FILE_LOCAL::FlipWindow(GetWindow(HUDRole::kMailPane));
}

void HUD::ToggleRadar() {
    FILE_LOCAL::FlipWindow(GetWindow(HUDRole::kRadar));
}

void HUD::ShowRadar(bool show, bool force) {
    HUDWindow* radar = GetWindow(HUDRole::kRadar);
    if (radar == nullptr || radar->GetWidget() == nullptr) {
        return;
    }
    // An unforced show of a minimized radar takes the other branch and hides it; force shows it
    // regardless of the minimized state.
    if (show && (force || !radar->IsMinimized())) {
        (void)radar->SetVisible(true);
    } else {
        radar->Hide();
    }
}

bool HUD::IsPerformanceWindowShown() const {
    return IsWindowVisible(HUDRole::kPerformance);
}

void HUD::ShowPerformanceWindow(bool show) {
    HUDWindow* window = GetWindow(HUDRole::kPerformance);
    if (window == nullptr || window->GetWidget() == nullptr) {
        return;
    }
    if (show) {
        (void)window->SetVisible(true);
    } else {
        window->Hide();
    }
}

void HUD::TogglePerformanceWindow() {
    // Without a window the state reads as not shown, and the resulting show request returns early
    // in ShowPerformanceWindow.
    ShowPerformanceWindow(!IsPerformanceWindowShown());
}

void HUD::CycleCombatEngineering() {
    auto* pane = GetWindowAs<HUDCombatEngineering>(HUDRole::kCombatEngineering);
    if (pane == nullptr) {
        return;
    }
    pane->CycleView();
    // Taken after the pane has moved on, so the HUD remembers the new view. The remainder keeps it
    // below 3: mode 2 is stored as 2, mode 3 as 0.
    mCombatEngineeringState = pane->GetViewMode() % FILE_LOCAL::kCombatEngineeringStates;
}

// True only when there is a map and it handled the action, so the caller can tell an unused key
// from a used one.
bool HUD::RunOverheadMapCommand(const std::string& action) {
    OverheadMapUI* map = GetOverheadMap();
    return map != nullptr && map->HandleKeyAction(action, true);
}

void HUD::ToggleTacticalDisplay() {
    if (OverheadMapUI* map = GetOverheadMap()) {
        map->ToggleTacticalDisplay();
    }
}

// The paging keys page the window that takes typing: the map's chat window
// while the map shows it, else the main one.
void HUD::PageChatOutputUp() {
    Chat().ScrollChatUp(false);
}

void HUD::PageChatOutputDown() {
    Chat().ScrollChatDown(false);
}

void HUD::PageStatusOutputUp() {
    Chat().ScrollChatUp(true);
}

void HUD::PageStatusOutputDown() {
    Chat().ScrollChatDown(true);
}

void HUD::ShowVoiceMacroMenu() {
    HUDWindow* menu = GetWindow(HUDRole::kVoiceMacro);
    if (GetPage() == nullptr || menu == nullptr || menu->GetWidget() == nullptr) {
        return;
    }
    // In map mode the other windows stay open beside the menu; elsewhere they are closed first.
    if (!FILE_LOCAL::IsOverheadMapMode(mContext.ui)) {
        (void)CloseAllWindows(false);
    }
    // Must stay after CloseAllWindows, which hides this very menu and releases the cursor.
    CaptureMouseCursor();
    (void)menu->SetVisible(true);
}

void HUD::HideVoiceMacroMenu() {
    HUDWindow* menu = GetWindow(HUDRole::kVoiceMacro);
    if (GetPage() == nullptr || menu == nullptr || menu->GetWidget() == nullptr) {
        return;
    }
    menu->Hide();
    // The release does not depend on the menu having been visible, so calling this twice is the
    // same as releasing twice.
    ReleaseMouseCursor(false);
}
