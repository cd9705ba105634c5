/*
 * Makes crosshairs by name on first use and keeps them until they are destroyed, decides when the
 * mouse cursor may go away, and hands chat input to the chat manager. Opening a chat line captures
 * the cursor first; closing it ends the line and then asks for a release, which is refused while a
 * view, a window, a drag or a dialog still needs the pointer. The cursor's state is not kept in a
 * member but in the HUD page's ShowCursor and WantsInput properties.
 */
#include <cstring>

#include "core/diagnostics/Log.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/chat/ChatOverlay.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/chat/HUDChatOptions.h"
#include "knclient/hud/status/HUDCrosshair.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/hud/windows/HUDDialog.h"
#include "knclient/hud/windows/HUDEscape.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/KorvaneUIScreens.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"

// The crosshair cache, the mouse cursor and the chat input line.

namespace {
namespace FILE_LOCAL {

// A missing widget is no error: the show and hide calls below then do nothing.
void SetVisible(UIWidget* widget, bool visible) {
    if (widget != nullptr) {
        widget->SetVisible(visible);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

HUDCrosshairs::HUDCrosshairs(HUD& hud) : mHud(hud) {}

HUDCrosshairs::~HUDCrosshairs() = default;

HUDCrosshair* HUDCrosshairs::GetCrosshair(StringRef name) {
    if (name.IsEmpty()) {
        return nullptr;
    }
    // A cached crosshair comes back as it is; its page and starting state are set only when it is
    // made.
    if (auto found = mCrosshairs.find(name); found != mCrosshairs.end()) {
        return found->second.get();
    }
    HUDCrosshairKind kind = MakeHUDCrosshair(name.c_str());
    std::unique_ptr<HUDCrosshair> made = std::move(kind.crosshair);
    if (made == nullptr) {
        // A name that fails is not cached, so each request for it tries and logs again.
        klog::Warning("HUD", "GetCrosshair", "No crosshair with the name \"%s\" exists",
                      name.c_str());
        return nullptr;
    }
    const char* pageName = kind.page != nullptr ? kind.page : "DefaultCrosshair";
    // Without a HUD page the crosshair is still made and cached, attached to a null page.
    UIPage* page = mHud.GetPage();
    made->AttachPage(page != nullptr ? static_cast<UIPage*>(
                                           page->GetObjectFromPathTyped(pageName, UITypeId::Page))
                                     : nullptr);
    // A crosshair takes no field of view until one was set.
    if (mHud.mFieldOfView > 0.0f) {
        made->SetFieldOfView(mHud.mFieldOfView);
    }
    made->SetDeployAllowed(false);
    made->SetActive(false);
    // Taken before the move empties the pointer. It stays valid while other names are added,
    // because the map owns the crosshair through a unique_ptr.
    HUDCrosshair* crosshair = made.get();
    mCrosshairs.emplace(name, std::move(made));
    return crosshair;
}

void HUDCrosshairs::HideCrosshairs() {
    for (auto& [name, crosshair] : mCrosshairs) {
        crosshair->Hide();
    }
}

void HUDCrosshairs::DestroyCrosshairs() {
    // The active pointer may refer to a crosshair in the map, so it is cleared before the map
    // deletes them.
    mActiveCrosshair = nullptr;
    mCrosshairs.clear();
}

void HUDCrosshairs::ShowUnarmedCrosshair() {
    FILE_LOCAL::SetVisible(mHud.mUnarmedCrosshair, true);
}

void HUDCrosshairs::HideUnarmedCrosshair() {
    FILE_LOCAL::SetVisible(mHud.mUnarmedCrosshair, false);
}

void HUDCrosshairs::ShowBaseCrosshair() {
    FILE_LOCAL::SetVisible(mHud.mBaseCrosshair, true);
}

void HUDCrosshairs::HideBaseCrosshair() {
    FILE_LOCAL::SetVisible(mHud.mBaseCrosshair, false);
}

// --- the cursor -------------------------------------------------------------------

void HUD::CaptureMouseCursor() {
    if (GetPage() == nullptr) {
        return;
    }
    SetWantsInput("Mouse");
    SetShowCursor(true);
}

// Force skips only the tests for views and windows; a drag in progress or a shown dialog still
// keeps the cursor.
void HUD::ReleaseMouseCursor(bool force) {
    UIPage* page = GetPage();
    // With the cursor already off nothing more happens, so the keyboard capture is left as it is
    // on this path.
    if (page == nullptr || !IsCursorShown()) {
        return;
    }
    bool stays = false;
    if (!force) {
        // Chat is ignored here: an open chat line alone does not hold the cursor.
        stays = mObjectViews.IsCursorNeededByView() || IsInteractiveWindowOpen(true) ||
                (page->IsVisible() &&
                 (IsWindowVisible(HUDRole::kEscapeMenu) || IsWindowVisible(HUDRole::kOverheadMap)));
    }
    if (mDragAndDrop != nullptr && mDragAndDrop->IsDragInProgress()) {
        stays = true;
    }
    // The keyboard capture goes in any case; while the "Dialogs" page shows
    // the module keeps it, and the cursor stays for the dialog.
    if (KorvaneUI* ui = mContext.ui; ui != nullptr && ui->SetKeyboardCapture(false)) {
        stays = true;
    }
    if (stays) {
        SetWantsInput("Mouse");
        return;
    }
    SetWantsInput("False");
    SetShowCursor(false);
}

bool HUD::IsCursorShown() const {
    UIPage* page = GetPage();
    bool shown = false;
    // The read must succeed and yield true, so a page without the property counts as having no
    // cursor.
    return page != nullptr && page->GetPropertyBoolean("ShowCursor", shown) && shown;
}

void HUD::SetShowCursor(bool show) {
    if (UIPage* page = GetPage()) {
        (void)page->SetProperty("ShowCursor", show ? u"True" : u"False");
    }
}

void HUD::SetWantsInput(const char* value) {
    if (UIPage* page = GetPage(); page != nullptr && value != nullptr) {
        // Widens each char to one UTF-16 unit, which is right for plain ASCII such as "Mouse" and
        // "False".
        std::u16string wide(value, value + std::strlen(value));
        (void)page->SetProperty("WantsInput", wide);
    }
}

// The first open window found answers. With ignoreChat set, an open chat line and the exclamation
// help do not count.
bool HUDCrosshairs::IsInteractiveWindowOpen(bool ignoreChat) const {
    if (mHud.GetOpenViewCount() > 0) {
        return true;
    }
    const UIPage* page = mHud.GetPage();
    // These panes count only while the HUD page itself is visible; the windows further down are
    // tested without that condition.
    if (page != nullptr && page->IsVisible()) {
        for (HUDRole role :
             {HUDRole::kCharacterPane, HUDRole::kStatisticsPane, HUDRole::kAwardProgress,
              HUDRole::kPlayerPane, HUDRole::kOutfitPane, HUDRole::kOutfitListPane,
              HUDRole::kOutfitCreationPane, HUDRole::kBugReport}) {
            if (mHud.IsWindowVisible(role)) {
                return true;
            }
        }
    }
    for (HUDRole role :
         {HUDRole::kVoiceMacro, HUDRole::kTrainingSelect, HUDRole::kPlayerInterfaceMenu}) {
        if (mHud.IsWindowVisible(role)) {
            return true;
        }
    }
    if (!ignoreChat &&
        (mHud.Chat().HasOpenChatInput() || mHud.IsWindowVisible(HUDRole::kExclamationHelp))) {
        return true;
    }
    for (HUDRole role : {HUDRole::kSoulMark, HUDRole::kAddSoulMark, HUDRole::kRespawnMenu}) {
        if (mHud.IsWindowVisible(role)) {
            return true;
        }
    }
    if (const KorvaneUI* ui = mHud.mContext.ui) {
        if (const KorvaneUIWindow* options = ui->GetVideoUI(); options && options->IsVisible()) {
            return true;
        }
    }
    if (mHud.mMessageDialog != nullptr && mHud.mMessageDialog->IsVisible()) {
        return true;
    }
    return mHud.IsWindowVisible(HUDRole::kScores) || mHud.IsWindowVisible(HUDRole::kMailPane);
}

bool HUDCrosshairs::IsEscapeMenuOpen() const {
    const UIPage* page = mHud.GetPage();
    return page != nullptr && page->IsVisible() && mHud.IsWindowVisible(HUDRole::kEscapeMenu);
}

// --- chat input --------------------------------------------------------------

void HUD::OpenChatInput(int32_t mode) {
    HUDWindow::SetSkipNextHover(true);
    CaptureMouseCursor();
    // Mode 1 starts the line with a slash.
    Chat().OpenChatInput(mode);
}

void HUD::OpenChatInputWithText(const std::u16string& text) {
    HUDWindow::SetSkipNextHover(true);
    CaptureMouseCursor();
    Chat().OpenChatInputWithText(text);
}

void HUDCrosshairs::BeginTell(const std::u16string& name) {
    // The cursor is the player's while he types, even when the chat window
    // had its input open already.
    mHud.CaptureMouseCursor();
    mHud.Chat().StartTell(&name);
}

void HUDCrosshairs::CloseChatInput() {
    // The line closes before the release is decided. The release is not forced, so a window that
    // still needs the cursor keeps it.
    mHud.Chat().CloseChatInput();
    mHud.ReleaseMouseCursor(false);
}

void HUDCrosshairs::OpenChatOptions(ChatOverlay* window) {
    // Recorded even when there is no options window. A null window clears the target and hides the
    // dialog below.
    mChatOptionsFor = window;
    HUDWindow* options = mHud.GetWindow(HUDRole::kChatOptions);
    if (options == nullptr) {
        return;
    }
    // The options window edits the channels and filters of the window whose
    // button opened it.
    if (auto* chatOptions = dynamic_cast<HUDChatOptions*>(options);
        chatOptions != nullptr && window != nullptr) {
        chatOptions->SetTarget(window);
    }
    (void)options->SetVisible(window != nullptr);
    if (window != nullptr) {
        options->BringToFront();
    }
}

void HUDCrosshairs::CloseChatOptionsFor(ChatOverlay* window) {
    // Only the chat window the dialog is bound to may close it; another one closing leaves the
    // options open.
    if (window == nullptr || window != mChatOptionsFor) {
        return;
    }
    // Unbound even if the options window is gone, so no pointer to a closing chat window stays
    // behind.
    mChatOptionsFor = nullptr;
    if (HUDWindow* options = mHud.GetWindow(HUDRole::kChatOptions); options != nullptr) {
        (void)options->SetVisible(false);
    }
}

UIWidget* HUDCrosshairs::GetChatWindow() const {
    return mHud.Chat().GetChatWindow();
}
