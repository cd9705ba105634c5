/*
 * Ties one chat window's page to its panes, buttons, input box and saved layout. The primary flag,
 * set at construction, shapes everything after it: a secondary window has no status pane, gets a
 * numbered name and uses its minimize button to close. Attaching names the page, finds the widgets
 * and then loads the layout; detaching saves the layout, stops listening and forgets the widgets,
 * in that order. Typed keys go to the input box helper and mouse messages to the panes, while
 * opening, closing and sending go through the chat manager.
 */
#include "knclient/hud/chat/ChatOverlay.h"

#include <string>
#include <utility>

#include "core/FileLocal.h"
#include "core/files/IniFile.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/chat/ChatManagerLink.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

// The chat window: its widgets, divider and buttons.

namespace {
namespace FILE_LOCAL {

constexpr float kNormalOpacity = 0.2f;

template <class T>
T* Find(UIWidget* in, const char* path, int32_t type) {
    return in != nullptr ? static_cast<T*>(in->GetObjectFromPathTyped(path, type)) : nullptr;
}

void Show(UIWidget* widget, bool show) {
    if (widget != nullptr) {
        widget->SetVisible(show);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// The flag must be set before AttachWidget, which together with FindWidgets branches on it.
ChatOverlay::ChatOverlay(bool primary, ChatManagerLink& manager) : mManager(manager) {
    if (primary) {
        mStateFlags |= kStatePrimary;
    }
}

// Saves and unhooks a window that is still attached; after an earlier detach there is no widget
// and the call returns at once. Detaching may ask the manager for the window's index, so the
// manager has to outlive the window.
ChatOverlay::~ChatOverlay() {
    ChatOverlay::DetachWidget();
}

// A null widget skips the setup, but the layout is still loaded, the title updated and true
// returned.
bool ChatOverlay::AttachWidget(UIWidget* widget) {
    if (widget != nullptr) {
        // Renamed first: the window takes the page's name as its section.
        if (!IsPrimary()) {
            Rename(widget);
        }
        if (!HUDWindow::AttachWidget(widget)) {
            return false;
        }
        (void)widget->SetProperty("WantsInput", u"true");
        FindWidgets(widget);
        SetWidgetListening(widget, this, true);
        SetKeyboardMode(kKeyboardWhileActive);
        // It takes the keyboard while active, so it starts inactive: the
        // attach leaves a window active, which would make the hidden chat
        // hold the keyboard from the game as soon as it shows.
        SetFlag(kActive, false);
        UpdateInputMode();
        SetFlag(kActivateOnHover, true);
        SetNormalOpacity(FILE_LOCAL::kNormalOpacity);
        SetFlag(kHideOnCancelKey, false);
        if (!IsPrimary()) {
            // The loop goes over the addresses of the members so that it can clear the members
            // themselves. Each box is hidden and unhooked first, while its pointer is still known;
            // afterwards OnCheckboxPressed can match neither.
            for (UICheckbox** box : {&mLFSCheck, &mSizeToggle}) {
                FILE_LOCAL::Show(static_cast<UIWidget*>(*box), false);
                SetWidgetListening(*box, this, false);
                *box = nullptr;
            }
            if (mMinimize != nullptr) {
                // The button closes a secondary window.
                (void)mMinimize->SetProperty("Tooltip",
                                             StringTable::GetInstance().Lookup("@CloseTooltip"));
            }
        }
        widget->SetVisible(true);
    }
    (void)LoadLayout();
    UpdateTitle();
    return true;
}

void ChatOverlay::FindWidgets(UIWidget* page) {
    using FILE_LOCAL::Find;
    mPanes.Find(page, this);
    // The ordinary chat pane is hidden before the swap, because from then on the getters give the
    // replacement pair, which the two calls below show.
    if (!IsPrimary()) {
        FILE_LOCAL::Show(mPanes.GetChatPane(), false);
        FILE_LOCAL::Show(mPanes.GetChatScroll(), false);
        mPanes.UseChatPane(Find<UIText>(page, "OutputChatFull", UITypeId::Text),
                           Find<UIScrollbar>(page, "ScrollChatFull", UITypeId::Scrollbar));
    }
    FILE_LOCAL::Show(mPanes.GetChatPane(), true);
    FILE_LOCAL::Show(mPanes.GetChatScroll(), true);
    for (UIWidget* status :
         {static_cast<UIWidget*>(mPanes.GetStatusPane()),
          static_cast<UIWidget*>(mPanes.GetStatusScroll()), mPanes.GetDivider()}) {
        FILE_LOCAL::Show(status, IsPrimary());
    }
    for (auto [scroll, pane] : {std::pair{mPanes.GetStatusScroll(), mPanes.GetStatusPane()},
                                std::pair{mPanes.GetChatScroll(), mPanes.GetChatPane()}}) {
        if (scroll != nullptr && pane != nullptr) {
            (void)scroll->SetTarget(pane);
        }
    }
    if (!IsPrimary()) {
        // No status-pane behaviour applies to a secondary window.
        mPanes.ForgetStatus(this);
    }
    mControlPage = Find<UIPage>(page, "ControlPage", UITypeId::Page);
    // Without a control page the control pointers stay null, which turns off OnPagePacked and
    // leaves the button and checkbox handlers nothing to match.
    if (mControlPage == nullptr) {
        return;
    }
    mTitle = Find<UIText>(mControlPage, "TitleText", UITypeId::Text);
    FILE_LOCAL::Show(mTitle, !IsPrimary());
    mMinimize = Find<UIButton>(mControlPage, "Minimize", UITypeId::Button);
    mSizeToggle = Find<UICheckbox>(mControlPage, "ToggleSize", UITypeId::Checkbox);
    mInputBar = Find<UIImage>(mControlPage, "InputBar", UITypeId::Image);
    FILE_LOCAL::Show(mInputBar, false);
    mInput = Find<UITextbox>(mControlPage, "Input", UITypeId::Textbox);
    FILE_LOCAL::Show(mInput, false);
    mNewChat = Find<UIButton>(mControlPage, "NewChatButton", UITypeId::Button);
    mOptions = Find<UIButton>(mControlPage, "OptionsButton", UITypeId::Button);
    mLFSCheck = Find<UICheckbox>(mControlPage, "LFSCheck", UITypeId::Checkbox);
    SetWidgetsListening({mMinimize, mSizeToggle, mInput, mNewChat, mOptions, mLFSCheck}, this,
                        true);
    if (mLFSCheck != nullptr) {
        mLFSCheck->SetChecked(false);
    }
    mControlPage->SetVisible(false);
}

void ChatOverlay::Rename(UIWidget* page) {
    if (page == nullptr) {
        return;
    }
    // The name is also the window's section of the layout file.
    std::string base = page->GetName();
    // Old digits are stripped first so that repeated renames do not pile them up: a page "Chat12"
    // at index 2 becomes "Chat2", not "Chat122".
    while (!base.empty() && base.back() >= '0' && base.back() <= '9') {
        base.pop_back();
    }
    const std::string name = base + std::to_string(mManager.GetWindowIndex(this));
    page->SetName(name);
    // The section follows the name, also for a window renamed at detach
    // after the windows before it closed.
    SetName(name);
}

// Gives an open secondary window its current number and saves at once, so the layout is stored
// under the new section name.
void ChatOverlay::Renumber() {
    UIWidget* page = GetWidget();
    if (page == nullptr || IsPrimary()) {
        return;
    }
    Rename(page);
    SetPersistent(true);
    (void)SaveLayout();
}

// Having no layout file counts as success, since there is then no section to delete.
bool ChatOverlay::ForgetLayoutSection(const std::string& section) {
    const std::string path = LayoutPath();
    return path.empty() || IniFile(path).DeleteSection(section.c_str());
}

void ChatOverlay::DetachWidget() {
    UIWidget* page = GetWidget();
    if (page == nullptr) {
        return;
    }
    // A window being closed for good is neither renamed nor marked persistent here; only one that
    // merely loses its page keeps its place in the layout this way.
    if (!IsPrimary() && (mStateFlags & kStateClosing) == 0) {
        Rename(page);
        SetPersistent(true);
    }
    (void)SaveLayout();
    // Listening stops while the pointers are still set; ForgetWidgets only clears the control
    // pointers and would leave those widgets calling this window.
    SetWidgetsListening({mInput, mMinimize, mSizeToggle, mNewChat, mOptions, mLFSCheck, page}, this,
                        false);
    ForgetWidgets();
    HUDWindow::DetachWidget();
}

void ChatOverlay::ForgetWidgets() {
    mControlPage = nullptr;
    mPanes.Forget(this);
    mInput = nullptr;
    mInputBar = nullptr;
    mSizeToggle = nullptr;
    mMinimize = nullptr;
    mTitle = nullptr;
    mNewChat = nullptr;
    mOptions = nullptr;
    mLFSCheck = nullptr;
}

void ChatOverlay::OnButtonPressed(UIWidget* button) {
    // A null button would otherwise equal a control pointer that was never found, and could close
    // the window.
    if (button == nullptr) {
        return;
    }
    if (button == mMinimize) {
        if (IsPrimary()) {
            (void)SetVisible(false);
            return;
        }
        // Set before the manager is called, because destroying the window runs DetachWidget, which
        // reads this flag.
        mStateFlags |= kStateClosing;
        // The options were opened with a pointer to this window, so they are closed while it still
        // exists.
        if (HUD* hud = GameHudOf(GetHUD())) {
            hud->CloseChatOptionsFor(this);
        }
        // The manager destroys the window: nothing of it is touched after.
        mManager.CloseChatWindow(this);
        return;
    }
    if (button == mOptions) {
        if (HUD* hud = GameHudOf(GetHUD())) {
            hud->OpenChatOptions(this);
        }
        return;
    }
    if (button == mNewChat) {
        mManager.NewChatWindow();
    }
}

void ChatOverlay::OnCheckboxPressed(UIWidget* checkbox) {
    if (checkbox == nullptr) {
        return;
    }
    if (checkbox == mLFSCheck) {
        OnLFSPressed();
        return;
    }
    if (checkbox != mSizeToggle) {
        return;
    }
    SetPersistent(true);
    ApplySizeMode(mSizeToggle->IsChecked(), false);
}

void ChatOverlay::OnLFSPressed() {
    auto* hud = GameHudOf(GetHUD());
    auto* pane = hud != nullptr ? hud->GetWindowAs<HUDPlayerPane>(HUDRole::kPlayerPane) : nullptr;
    // A pane can only come from a HUD, so this one test also covers the uses of hud below.
    if (pane == nullptr) {
        return;
    }
    // The box has already changed when this runs, so unchecked means the player has just turned
    // the search off.
    if (!mLFSCheck->IsChecked()) {
        (void)pane->StopLookingForSquad(hud->GetPlayerAvatar());
    } else if (!pane->StartLookingForSquad(hud->GetPlayerAvatar())) {
        // The finder said why (already in a squad); the box shows the truth.
        mLFSCheck->SetChecked(false);
    }
}

bool ChatOverlay::MoveDivider(int32_t x, int32_t y, bool keepScroll) {
    if (!mPanes.MoveDivider(x, y, keepScroll)) {
        return false;
    }
    // A move made while the layout is being read comes from the file and is no change by the
    // player, so it does not mark the window persistent.
    if (!mReadingLayout) {
        SetPersistent(true);
    }
    return true;
}

void ChatOverlay::OnPagePacked(UIWidget* page) {
    if (page == nullptr || page != GetWidget() || mInput == nullptr || mInputBar == nullptr) {
        return;
    }
    // The panes get the page's height less the input bar: a page 300 high with a bar of 20 leaves
    // them 280.
    mPanes.OnPagePacked(page->GetSize().y - mInputBar->GetSize().y);
}

bool ChatOverlay::OnMessage(UIWidget* widget, const UIMessage& message) {
    // A key the input box handles ends here with false, so neither the panes nor the base class
    // see it. This covers Return, which may already have sent the line and asked for the input to
    // close.
    if (message.kind == UIMessage::KeyDown &&
        mInputBox.HandleKey(widget, message.key, mInput, mManager, mTellTarget, mChannel)) {
        return false;
    }
    // The null test on mInput matters because a null widget would equal a missing input box. The
    // click is not used up here: it goes on to the panes and the base class.
    if (message.kind == UIMessage::LeftButtonDown && widget == mInput && mInput != nullptr) {
        mManager.RequestChatInput();
    }
    // True from the panes marks the window persistent, as a divider move does; the base class gets
    // the message either way.
    if (mPanes.OnMouse(widget, message, mInput, GetWidget())) {
        SetPersistent(true);
    }
    return HUDWindow::OnMessage(widget, message);
}
