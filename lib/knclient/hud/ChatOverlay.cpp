/*
 * Runs one chat window, either the primary with a status pane, divider and chat pane, or a
 * secondary with one full chat pane and its own channel and filter. AttachWidget looks up the
 * page's widgets, listens to them and loads the layout; DetachWidget saves it, stops listening and
 * forgets them. A widget pointer may be null, because the page lacks it or the window kind does
 * not use it, so the methods test before use. Mouse messages arrive in OnMessage, which keeps the
 * drag state and passes movement through DragDivider to MoveDivider.
 */
#include "knclient/hud/ChatOverlay.h"

#include <algorithm>
#include <string>

#include "core/FileLocal.h"
#include "core/IniFile.h"
#include "knclient/hud/ChatManagerLink.h"
#include "knclient/hud/HUD.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

// The chat window: its widgets, option keys, divider and buttons.

namespace {
namespace FILE_LOCAL {

constexpr float kNormalOpacity = 0.2f;

// The cast itself is unchecked, so the type id passed in must be the one that belongs to T.
template <class T>
T* Find(UIWidget* in, const char* path, int32_t type) {
    return in != nullptr ? static_cast<T*>(in->GetObjectFromPathTyped(path, type)) : nullptr;
}

void Show(UIWidget* widget, bool show) {
    if (widget != nullptr) {
        widget->SetVisible(show);
    }
}

// Asks first, so a repeated call for one widget does not add the callback twice.
void Listen(UIWidget* widget, UIEventCallback* callback) {
    if (widget != nullptr && !widget->HasCallback(callback)) {
        widget->AddCallback(callback);
    }
}

void StopListening(UIWidget* widget, UIEventCallback* callback) {
    if (widget != nullptr) {
        widget->RemoveCallback(callback);
    }
}

// Accepts plain digits only: "48" is read as 4 and then 48, while "48px", "-5" or a missing
// property give the fallback.
int32_t MinHeight(UIWidget* pane, int32_t fallback) {
    std::u16string text;
    if (pane == nullptr || !pane->GetProperty("minheight", text) || text.empty()) {
        return fallback;
    }
    int32_t value = 0;
    for (char16_t unit : text) {
        if (unit < u'0' || unit > u'9') {
            return fallback;
        }
        value = value * 10 + (unit - u'0');
    }
    return value;
}

// The pane's scroll y after its height changed, keeping its bottom line.
void KeepBottom(UIText* pane, int32_t oldHeight) {
    const int32_t height = pane->GetSize().y;
    const int32_t extent = pane->GetScrollExtent().y;
    // Scroll y plus height is the bottom line. A pane at y 50 that shrinks from 100 to 80 moves to
    // y 70, and its bottom line stays at 150.
    int32_t y = pane->GetScrollLocation().y + (oldHeight - height);
    // The upper limit comes first and 0 last, because text shorter than the pane makes extent -
    // height negative; such a pane ends at 0.
    y = std::min(y, extent - height);
    y = std::max(y, 0);
    pane->SetScrollLocation(UIPoint(pane->GetScrollLocation().x, y));
}

}  // namespace FILE_LOCAL
}  // namespace

ChatOverlay::ChatOverlay(bool primary, ChatManagerLink& manager) : mManager(manager) {
    if (primary) {
        mStateFlags |= kStatePrimary;
    }
}

ChatOverlay::~ChatOverlay() {
    // Saves the layout and removes the callbacks if a page is still attached; after an earlier
    // detach it returns at once.
    ChatOverlay::DetachWidget();
}

bool ChatOverlay::AttachWidget(UIWidget* widget) {
    // With a null widget the setup is skipped, but the layout is still loaded, the title updated
    // and true returned.
    if (widget != nullptr) {
        // Renamed first: the window takes the page's name as its section.
        if (!IsPrimary()) {
            Rename(widget);
        }
        if (!HUDWindow::AttachWidget(widget)) {
            return false;
        }
        (void)widget->SetProperty("WantsInput", u"true");
        // Has to run before the minimum heights are read, since they come from the panes found
        // here. A secondary window has no status pane by then and gets the default for it.
        FindWidgets(widget);
        FILE_LOCAL::Listen(widget, this);
        mStatusMinHeight = FILE_LOCAL::MinHeight(mStatusPane, kDefaultMinHeight);
        mChatMinHeight = FILE_LOCAL::MinHeight(mChatPane, kDefaultMinHeight);
        SetKeyboardMode(kKeyboardWhileActive);
        UpdateInputMode();
        SetFlag(kActivateOnHover, true);
        SetNormalOpacity(FILE_LOCAL::kNormalOpacity);
        SetFlag(kHideOnCancelKey, false);
        if (!IsPrimary()) {
            // FindWidgets has already started listening to these two, so that is undone before the
            // pointers are dropped; later null tests then pass over them.
            for (UICheckbox** box : {&mLFSCheck, &mSizeToggle}) {
                FILE_LOCAL::Show(static_cast<UIWidget*>(*box), false);
                FILE_LOCAL::StopListening(static_cast<UIWidget*>(*box), this);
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
    mStatusPane = Find<UIText>(page, "OutputStatus", UITypeId::Text);
    mStatusScroll = Find<UIScrollbar>(page, "ScrollOutputStatus", UITypeId::Scrollbar);
    mDivider = Find<UIWidget>(page, "OutputDivider", UITypeId::Widget);
    FILE_LOCAL::Listen(mDivider, this);
    mChatPane = Find<UIText>(page, "OutputChat", UITypeId::Text);
    mChatScroll = Find<UIScrollbar>(page, "ScrollOutputChat", UITypeId::Scrollbar);
    // A secondary window hides the shared chat pane and takes the full one in its place, so the
    // code below handles one pair of pointers for both kinds.
    if (!IsPrimary()) {
        FILE_LOCAL::Show(mChatPane, false);
        FILE_LOCAL::Show(mChatScroll, false);
        mChatPane = Find<UIText>(page, "OutputChatFull", UITypeId::Text);
        mChatScroll = Find<UIScrollbar>(page, "ScrollChatFull", UITypeId::Scrollbar);
    }
    FILE_LOCAL::Show(mChatPane, true);
    FILE_LOCAL::Show(mChatScroll, true);
    for (UIWidget* status :
         {static_cast<UIWidget*>(mStatusPane), static_cast<UIWidget*>(mStatusScroll), mDivider}) {
        FILE_LOCAL::Show(status, IsPrimary());
    }
    if (mStatusScroll != nullptr && mStatusPane != nullptr) {
        (void)mStatusScroll->SetTarget(mStatusPane);
    }
    if (mChatScroll != nullptr && mChatPane != nullptr) {
        (void)mChatScroll->SetTarget(mChatPane);
    }
    if (!IsPrimary()) {
        // No status-pane behaviour applies to a secondary window.
        FILE_LOCAL::StopListening(mDivider, this);
        // With these null, MoveDivider returns false and DragDivider does nothing for a secondary
        // window.
        mStatusPane = nullptr;
        mStatusScroll = nullptr;
        mDivider = nullptr;
    }
    mControlPage = Find<UIPage>(page, "ControlPage", UITypeId::Page);
    // The remaining widgets are looked up inside the control page; without it their pointers stay
    // as they were.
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
    for (UIWidget* listened :
         {static_cast<UIWidget*>(mMinimize), static_cast<UIWidget*>(mSizeToggle),
          static_cast<UIWidget*>(mInput), static_cast<UIWidget*>(mNewChat),
          static_cast<UIWidget*>(mOptions), static_cast<UIWidget*>(mLFSCheck)}) {
        FILE_LOCAL::Listen(listened, this);
    }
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
    // Old digits go first, so the index replaces them: "Chat3" with index 5 becomes "Chat5", not
    // "Chat35". The name can therefore be renewed at both attach and detach.
    while (!base.empty() && base.back() >= '0' && base.back() <= '9') {
        base.pop_back();
    }
    page->SetName(base + std::to_string(mManager.GetWindowIndex(this)));
}

void ChatOverlay::DetachWidget() {
    UIWidget* page = GetWidget();
    if (page == nullptr) {
        return;
    }
    // A window the player closed keeps its name and is not marked persistent here. For the others
    // the rename comes before SaveLayout, so the settings go under the current index.
    if (!IsPrimary() && (mStateFlags & kStateClosing) == 0) {
        Rename(page);
        SetPersistent(true);
    }
    (void)SaveLayout();
    for (UIWidget* listened :
         {static_cast<UIWidget*>(mInput), static_cast<UIWidget*>(mMinimize),
          static_cast<UIWidget*>(mSizeToggle), static_cast<UIWidget*>(mNewChat),
          static_cast<UIWidget*>(mOptions), static_cast<UIWidget*>(mLFSCheck), mDivider, page}) {
        FILE_LOCAL::StopListening(listened, this);
    }
    // Comes after the loop, which still needs the pointers to remove the callbacks, and after the
    // save, since SaveWindowSettings reads mSizeToggle.
    ForgetWidgets();
    HUDWindow::DetachWidget();
}

// Drops the pointers without deleting the widgets, so nothing here reaches into a page that has
// been let go.
void ChatOverlay::ForgetWidgets() {
    mControlPage = nullptr;
    mStatusPane = nullptr;
    mStatusScroll = nullptr;
    mDivider = nullptr;
    mChatPane = nullptr;
    mChatScroll = nullptr;
    mInput = nullptr;
    mInputBar = nullptr;
    mSizeToggle = nullptr;
    mMinimize = nullptr;
    mTitle = nullptr;
    mNewChat = nullptr;
    mOptions = nullptr;
    mLFSCheck = nullptr;
}

// The primary window's section carries the settings shared through the manager, logging and window
// count, and its own size mode; a secondary section carries a channel and a filter.
bool ChatOverlay::LoadWindowSettings(const char* section, const IniFile& file) {
    if (IsPrimary()) {
        mManager.SetLogging(file.ReadBool(section, "logging", false));
        mManager.SetWindowCount(file.ReadInt(section, "num_windows", 0));
        const bool mode = file.ReadBool(section, "mode", true);
        if (mSizeToggle != nullptr) {
            mSizeToggle->SetChecked(mode);
        }
        return true;
    }
    // The current channel is the default, so a missing key changes nothing.
    mChannel = file.ReadInt(section, "chat_channel", mChannel);
    for (int32_t bit = 0; bit < kFilterCount; ++bit) {
        const std::string key = "filtered" + std::to_string(bit);
        const bool shown = file.ReadBool(section, key.c_str(), true);
        // A set bit means shown, although the key says filtered, and a missing key counts as
        // shown. With filtered3 false, a mask of 0xFF becomes 0xF7.
        mFilterMask = shown ? (mFilterMask | (1u << bit)) : (mFilterMask & ~(1u << bit));
    }
    return true;
}

bool ChatOverlay::SaveWindowSettings(const char* section, const IniFile& file) {
    if (IsPrimary()) {
        (void)file.WriteBool(section, "logging", mManager.IsOptionSet(5));
        (void)file.WriteInt(section, "num_windows", mManager.GetWindowCount());
        (void)file.WriteBool(section, "mode", mSizeToggle != nullptr && mSizeToggle->IsChecked());
        return true;
    }
    (void)file.WriteInt(section, "chat_channel", mChannel);
    // Writes both set and cleared bits, because a key left out would be read back as shown. The
    // key names have to match those in LoadWindowSettings.
    for (int32_t bit = 0; bit < kFilterCount; ++bit) {
        const std::string key = "filtered" + std::to_string(bit);
        (void)file.WriteBool(section, key.c_str(), (mFilterMask & (1u << bit)) != 0);
    }
    return true;
}

void ChatOverlay::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mMinimize) {
        // The primary window is just hidden and stays attached; a secondary one is closed through
        // the manager.
        if (IsPrimary()) {
            (void)SetVisible(false);
            return;
        }
        // Set before the manager is called, so that a detach during the close already sees the
        // flag and skips the rename and the persistent mark.
        mStateFlags |= kStateClosing;
        mManager.CloseChatWindow(this);
        return;
    }
    if (button == mNewChat) {
        mManager.NewChatWindow();
    }
}

// Moves the divider and fits both panes to it, with y held so that neither pane falls below its
// minimum height. Returns false, with nothing changed, if a pane or the divider is missing.
bool ChatOverlay::MoveDivider(int32_t x, int32_t y, bool keepScroll) {
    if (mStatusPane == nullptr || mChatPane == nullptr || mDivider == nullptr) {
        return false;
    }
    // With the status pane at y 0, minimum heights 40 and 50, a divider 10 high and the chat
    // bottom at 300, y may run from 40 to 240.
    const int32_t minY = mStatusPane->GetLocation().y + mStatusMinHeight;
    const int32_t chatBottom = mChatPane->GetLocation().y + mChatPane->GetSize().y;
    const int32_t maxY = chatBottom - mDivider->GetSize().y - mChatMinHeight;
    if (y < minY) {
        y = minY;
    } else if (y > maxY) {
        y = maxY;
    }
    // Both distances are taken before SetLocation, as they would be 0 afterwards.
    const int32_t dx = x - mDivider->GetLocation().x;
    const int32_t dy = y - mDivider->GetLocation().y;
    mDivider->SetLocation(UIPoint(x, y));
    const int32_t statusHeight = mStatusPane->GetSize().y;
    const UIPoint statusSize(mStatusPane->GetSize().x + dx, statusHeight + dy);
    mStatusPane->SetSize(statusSize);
    // The pane already has its new size here, so the old height is passed in for KeepBottom to
    // find the bottom line.
    if (!keepScroll) {
        FILE_LOCAL::KeepBottom(mStatusPane, statusHeight);
    }
    if (mStatusScroll != nullptr) {
        mStatusScroll->SetSize(UIPoint(mStatusScroll->GetSize().x, statusSize.y));
    }
    const int32_t chatHeight = mChatPane->GetSize().y;
    // The chat pane loses in size what it gains in position, so its right and bottom edges stay
    // put. With dy 20, y 110 and height 200 become 130 and 180, and the bottom stays at 310.
    mChatPane->SetSize(UIPoint(mChatPane->GetSize().x - dx, chatHeight - dy));
    mChatPane->SetLocation(
        UIPoint(mChatPane->GetLocation().x + dx, mChatPane->GetLocation().y + dy));
    if (!keepScroll) {
        FILE_LOCAL::KeepBottom(mChatPane, chatHeight);
    }
    if (mChatScroll != nullptr) {
        mChatScroll->SetSize(UIPoint(mChatScroll->GetSize().x, chatHeight - dy));
        mChatScroll->SetLocation(
            UIPoint(mChatScroll->GetLocation().x, mChatScroll->GetLocation().y + dy));
    }
    SetPersistent(true);
    return true;
}

// Moves the divider by the pointer's travel since the last message and keeps the distance between
// press point and divider, even when MoveDivider limits the move.
void ChatOverlay::DragDivider(const UIMessage& message) {
    if (mStatusPane == nullptr || mChatPane == nullptr || mDivider == nullptr) {
        return;
    }
    const int32_t oldY = mDivider->GetLocation().y;
    // With the divider at 100, the press at 105 and the pointer at 125, y is 120 and the press
    // point moves on to 125.
    const int32_t y = message.location.y + oldY - mPressPoint.y;
    mPressPoint.y += y - oldY;
    (void)MoveDivider(mDivider->GetLocation().x, y, false);
    // Takes back the part that was cut off. If the divider stopped at 110 instead of 120, the
    // press point becomes 115, and the divider stays at its limit until the pointer comes back
    // past that.
    mPressPoint.y += mDivider->GetLocation().y - y;
}

bool ChatOverlay::OnMessage(UIWidget* widget, const UIMessage& message) {
    // A key that HandleKey uses ends here and does not reach the base window; the other messages
    // go on to it below.
    if (message.kind == UIMessage::KeyDown && HandleKey(widget, message)) {
        return false;
    }
    // Read before the state changes below, so the message that starts a drag does not move the
    // divider as well.
    const bool dragging = (mStateFlags & kStateDividerDrag) != 0;
    // During a drag the press point belongs to DragDivider; a new button press must not overwrite
    // it, or the divider would jump.
    if (message.IsButtonDown() && widget != mInput && !dragging) {
        mPressPoint = message.location;
    }
    if (message.kind == UIMessage::LeftButtonDown && widget == mInput && mInput != nullptr) {
        mManager.RequestChatInput();
    }
    // A secondary window has no divider and so never enters the drag state.
    if (message.kind == UIMessage::DragStart && mDivider != nullptr) {
        mStateFlags |= kStateDividerDrag;
    } else if (dragging &&
               (message.kind == UIMessage::MouseMove || message.kind == UIMessage::DragOver)) {
        DragDivider(message);
    } else if (dragging &&
               (message.kind == UIMessage::DragDrop || message.kind == UIMessage::DragCancel ||
                (message.kind == UIMessage::MouseExit && widget == GetWidget()))) {
        // Leaving a child widget does not end the drag; a MouseExit counts only when it comes from
        // the window's own page.
        mStateFlags &= ~kStateDividerDrag;
    }
    return HUDWindow::OnMessage(widget, message);
}

void ChatOverlay::ScrollPage(UIText* pane, int32_t direction) {
    if (pane == nullptr) {
        return;
    }
    const int32_t height = pane->GetSize().y;
    // Held at 0 or more, because std::clamp needs its upper bound not to be below the lower one,
    // and short text would make it negative.
    const int32_t limit = std::max(0, pane->GetScrollExtent().y - height);
    // One page is the pane's own height, and the sign of direction picks down or up. With height
    // 100, extent 250 and y 100, a page down asks for 200 and stops at 150.
    const int32_t y = std::clamp(pane->GetScrollLocation().y + direction * height, 0, limit);
    pane->ScrollToPoint(UIPoint(pane->GetScrollLocation().x, y));
}
