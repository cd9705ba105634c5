/*
 * Shares one page height between a status pane and a chat pane, moves the divider between them,
 * and keeps copies of shown lines so the chat pane can be refilled under another filter. A press,
 * a drag start and the moves after it pass through OnMouse into MoveDivider, which gives one pane
 * the height the other loses. Size changes read the scroll offset first and put it back
 * afterwards. During a user resize, marks taken at its start replace that reading until
 * OnResizeEnd clears them. Store, Rebuild and IsShown rest on one grouping of chat types.
 */
#include "knclient/hud/chat/ChatPanes.h"

#include <algorithm>
#include <vector>

#include "core/FileLocal.h"
#include "ui/UIEventCallback.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The cast is static and checks nothing itself, so `type` must be the id that belongs to T.
template <class T>
T* Find(UIWidget* in, const char* path, int32_t type) {
    return in != nullptr ? static_cast<T*>(in->GetObjectFromPathTyped(path, type)) : nullptr;
}

// A missing pane, an absent property and a negative value all give the fallback. A value of 0 is
// accepted and lets the pane shrink to nothing.
int32_t MinHeight(const UIWidget* pane, int32_t fallback) {
    int32_t value = 0;
    if (pane == nullptr || !pane->GetPropertyInteger("minheight", value) || value < 0) {
        return fallback;
    }
    return value;
}

// Scroll y that puts `bottom` (a scroll position) at the pane's bottom edge,
// within the extent and never negative.
void ScrollBottomTo(UIText* pane, int32_t bottom) {
    const int32_t height = pane->GetSize().y;
    // With a height of 100, an extent of 500 and a bottom of 350 the offset is 250; with an extent
    // of 300 it stops at 200. Text shorter than the pane gives a negative value, which the next
    // step lifts to 0.
    int32_t y = std::min(bottom - height, pane->GetScrollExtent().y - height);
    y = std::max(y, 0);
    pane->SetScrollLocation(UIPoint(pane->GetScrollLocation().x, y));
}

// A pane's scroll offset and height as the reader had them before a
// resize. Resizing clamps the offset to the new size until the text is laid
// out again, so it is read first.
struct ScrollBefore {
    int32_t y;
    int32_t height;
};

ScrollBefore Before(const UIText* pane) {
    return {pane->GetScrollLocation().y, pane->GetSize().y};
}

// After a resize: the line that was at the bottom edge stays there.
void KeepBottom(UIText* pane, const ScrollBefore& before) {
    // An offset of 250 in a pane 100 high puts the bottom at 350. At a new height of 60 the offset
    // becomes 290, so the same last line shows.
    ScrollBottomTo(pane, before.y + before.height);
}

// After a resize: the offset stays, within the new extent.
void KeepOffset(UIText* pane, const ScrollBefore& before) {
    // Lifting the limit to 0 also keeps std::clamp valid when the text is shorter than the pane:
    // its low bound must not exceed its high one.
    const int32_t last = std::max(pane->GetScrollExtent().y - pane->GetSize().y, 0);
    pane->SetScrollLocation(UIPoint(pane->GetScrollLocation().x, std::clamp(before.y, 0, last)));
}

void AfterResize(UIText* pane, const ScrollBefore& before, bool keepOffset) {
    if (keepOffset) {
        KeepOffset(pane, before);
    } else {
        KeepBottom(pane, before);
    }
}

// The filter bit of a chat type; -1 for types every filter shows.
int32_t FilterBit(uint32_t chatType) {
    switch (chatType) {
        case 32:  // tell
        case 44:
        case 45:
            return 1;
        case 26:  // open
            return 2;
        case 30:  // squad
            return 3;
        case 27:  // outfit
            return 4;
        case 28:  // platoon
            return 6;
        case 3:  // broadcast
            return 7;
        case 31:  // squad leader
            return 8;
        default:  // the command types 4 to 25
            // Type 12 gives bit 5, while 29 and 200 give -1.
            return chatType >= 4 && chatType <= 25 ? 5 : -1;
    }
}

// These two repeat the 5 and 7 that FilterBit returns and must stay equal to them, since IsShown
// tests them directly for Black Ops lines.
constexpr uint32_t kCommandBit = 1u << 5;
constexpr uint32_t kBroadcastBit = 1u << 7;

// The store's group of a chat type: its filter bit (1 to 8), 9 for Black
// Ops, 0 for the types every filter shows (bit 0 is no display category).
size_t StoredGroup(uint32_t chatType) {
    // Tested first because FilterBit has no case for this type: it would return -1, and these
    // lines would use up the room of group 0.
    if (chatType == ChatPanes::kChatTypeBlackOps) {
        return 9;
    }
    const int32_t bit = FilterBit(chatType);
    // Together with the 9 above, results run from 0 to 9, the index range of mStoredPerGroup. A
    // new filter bit 9 would collide with Black Ops, and a higher one would run past the array.
    return bit < 0 ? 0 : static_cast<size_t>(bit);
}

}  // namespace FILE_LOCAL
}  // namespace

// Both minimums start at the default, so they hold a usable value before Find has read a page.
ChatPanes::ChatPanes(int32_t defaultMinHeight)
    : mDefaultMinHeight(defaultMinHeight),
      mStatusMinHeight(defaultMinHeight),
      mChatMinHeight(defaultMinHeight) {}

// The using declaration is needed because this member's own name would otherwise hide the helper
// template.
void ChatPanes::Find(UIWidget* page, UIEventCallback* callback) {
    using FILE_LOCAL::Find;
    mStatus = Find<UIText>(page, "OutputStatus", UITypeId::Text);
    mStatusScroll = Find<UIScrollbar>(page, "ScrollOutputStatus", UITypeId::Scrollbar);
    mDivider = Find<UIWidget>(page, "OutputDivider", UITypeId::Widget);
    // The HasCallback test keeps a second Find on the same divider from registering the callback
    // again.
    if (mDivider != nullptr && callback != nullptr && !mDivider->HasCallback(callback)) {
        mDivider->AddCallback(callback);
    }
    mChat = Find<UIText>(page, "OutputChat", UITypeId::Text);
    mChatScroll = Find<UIScrollbar>(page, "ScrollOutputChat", UITypeId::Scrollbar);
    mStatusMinHeight = FILE_LOCAL::MinHeight(mStatus, mDefaultMinHeight);
    mChatMinHeight = FILE_LOCAL::MinHeight(mChat, mDefaultMinHeight);
}

// A null pane is allowed: the minimum then falls back to the default, and the methods that need a
// chat pane return early.
void ChatPanes::UseChatPane(UIText* pane, UIScrollbar* scroll) {
    mChat = pane;
    mChatScroll = scroll;
    mChatMinHeight = FILE_LOCAL::MinHeight(mChat, mDefaultMinHeight);
}

// The callback is removed while mDivider is still known, as nothing leads to the widget
// afterwards. A drag in progress ends here too, because it has no divider left to move.
void ChatPanes::ForgetStatus(UIEventCallback* callback) {
    if (mDivider != nullptr) {
        mDivider->RemoveCallback(callback);
    }
    mStatus = nullptr;
    mStatusScroll = nullptr;
    mDivider = nullptr;
    mDragging = false;
}

// The marks go back to -1 with the panes, so a later page is not scrolled to a position taken from
// the old one. The stored lines stay, and Rebuild can show them in a new pane.
void ChatPanes::Forget(UIEventCallback* callback) {
    ForgetStatus(callback);
    mChat = nullptr;
    mChatScroll = nullptr;
    mStatusBottomMark = -1;
    mChatBottomMark = -1;
}

// The caller must have checked mStatus. The location is left alone, so the top edge stays fixed
// and the bottom edge follows the divider.
void ChatPanes::ResizeStatus(int32_t dx, int32_t dy, bool keepScroll) {
    const FILE_LOCAL::ScrollBefore before = FILE_LOCAL::Before(mStatus);
    const UIPoint size(mStatus->GetSize().x + dx, before.height + dy);
    mStatus->SetSize(size);
    FILE_LOCAL::AfterResize(mStatus, before, keepScroll);
    if (mStatusScroll != nullptr) {
        mStatusScroll->SetSize(UIPoint(mStatusScroll->GetSize().x, size.y));
    }
}

// The top moves by dy and the height loses dy, so the bottom edge stays put. A top of 104 and a
// height of 96 with a dy of 76 become 180 and 20, and both end at 200.
void ChatPanes::ResizeChat(int32_t dx, int32_t dy, bool keepScroll) {
    const FILE_LOCAL::ScrollBefore before = FILE_LOCAL::Before(mChat);
    const int32_t oldHeight = before.height;
    mChat->SetSize(UIPoint(mChat->GetSize().x - dx, oldHeight - dy));
    mChat->SetLocation(UIPoint(mChat->GetLocation().x + dx, mChat->GetLocation().y + dy));
    FILE_LOCAL::AfterResize(mChat, before, keepScroll);
    if (mChatScroll != nullptr) {
        mChatScroll->SetSize(UIPoint(mChatScroll->GetSize().x, oldHeight - dy));
        mChatScroll->SetLocation(
            UIPoint(mChatScroll->GetLocation().x, mChatScroll->GetLocation().y + dy));
    }
}

bool ChatPanes::MoveDivider(int32_t x, int32_t y, bool keepScroll) {
    if (mStatus == nullptr || mChat == nullptr || mDivider == nullptr) {
        return false;
    }
    // With the status top at 0, the chat bottom at 200, a divider 4 high and both minimums 20, y
    // may run from 20 to 176.
    const int32_t minY = mStatus->GetLocation().y + mStatusMinHeight;
    const int32_t chatBottom = mChat->GetLocation().y + mChat->GetSize().y;
    const int32_t maxY = chatBottom - mDivider->GetSize().y - mChatMinHeight;
    if (y < minY) {
        y = minY;
    } else if (y > maxY) {
        y = maxY;
    }
    // Taken after the clamp and before SetLocation, so both panes change by exactly the distance
    // the divider really moves.
    const int32_t dx = x - mDivider->GetLocation().x;
    const int32_t dy = y - mDivider->GetLocation().y;
    mDivider->SetLocation(UIPoint(x, y));
    ResizeStatus(dx, dy, keepScroll);
    ResizeChat(dx, dy, keepScroll);
    return true;
}

bool ChatPanes::OnMouse(UIWidget* widget, const UIMessage& message, const UIWidget* input,
                        UIWidget* page) {
    // A press during a drag does not replace the press point, because the drag carries that point
    // along itself.
    if (message.IsButtonDown() && widget != input && !mDragging) {
        mPressPoint = message.location;
        return false;
    }
    if (message.kind == UIMessage::DragStart) {
        mDragging = mDragging || mDivider != nullptr;
        return false;
    }
    if (!mDragging) {
        return false;
    }
    if (message.kind == UIMessage::MouseMove || message.kind == UIMessage::DragOver) {
        if (mStatus == nullptr || mChat == nullptr || mDivider == nullptr) {
            return false;
        }
        const UIPoint divider = mDivider->GetLocation();
        // The divider keeps its distance from the press point: pressed at 105 with the divider at
        // 100, a mouse at 125 asks for 120.
        int32_t y = message.location.y + divider.y - mPressPoint.y;
        const int32_t minY = mStatus->GetLocation().y + mStatusMinHeight;
        const int32_t maxY =
            mChat->GetLocation().y + mChat->GetSize().y - mDivider->GetSize().y - mChatMinHeight;
        // The bounds of MoveDivider are applied here as well, because the distance really moved is
        // needed before the move is made.
        y = y < minY ? minY : std::min(y, maxY);
        const int32_t applied = y - divider.y;
        // The UI's last mouse position is set in world coordinates to where the divider's grab
        // point ends up, even when a bound stops it short. This must come before mPressPoint is
        // advanced, or the distance would count twice.
        if (UIManager* ui = UIManager::GetInstance(); ui != nullptr && page != nullptr) {
            const UIPoint origin = page->GetWorldLocation();
            ui->SetLastMouseCoord(
                UIPoint(mPressPoint.x + origin.x, mPressPoint.y + origin.y + applied));
        }
        // Adding the applied distance, not the mouse's, keeps the grab point at its offset from
        // the divider. If a bound cuts a move of 20 to 10, a press at 105 becomes 115.
        mPressPoint.y += applied;
        return MoveDivider(divider.x, y, false);
    }
    if (message.kind == UIMessage::MouseExit && widget == page) {
        // The page lost the capture: the UI's drag ends with ours.
        if (UIManager* ui = UIManager::GetInstance()) {
            ui->StartDrag(nullptr, nullptr);
        }
        mDragging = false;
    } else if (message.kind == UIMessage::DragDrop || message.kind == UIMessage::DragCancel) {
        mDragging = false;
    }
    return false;
}

// A mark is the bottom edge, not the offset, so it keeps its meaning while the height changes. All
// packs within one resize restore from the same mark, so clamping in one does not carry into the
// next.
void ChatPanes::OnResizeStart() {
    if (mStatus != nullptr) {
        mStatusBottomMark = mStatus->GetScrollLocation().y + mStatus->GetSize().y;
    }
    if (mChat != nullptr) {
        mChatBottomMark = mChat->GetScrollLocation().y + mChat->GetSize().y;
    }
}

void ChatPanes::OnResizeEnd() {
    mStatusBottomMark = -1;
    mChatBottomMark = -1;
}

void ChatPanes::OnPagePacked(int32_t limit) {
    if (mChat == nullptr) {
        return;
    }
    const int32_t top = mChat->GetLocation().y;
    int32_t height = mChat->GetSize().y;
    if (top + height > limit) {
        height = limit - top;
    }
    // With a minimum of 60, a top of 200 and a limit of 240, the chat pane has 40 left and lacks
    // 20. The status pane and the divider give up 20, and the chat pane becomes 60 high from 180,
    // ending at the limit. Without a status pane or divider there is no room to take.
    if (height < mChatMinHeight && mStatus != nullptr && mDivider != nullptr) {
        // The chat pane keeps its minimum; the room comes off the status pane.
        const int32_t up = mChatMinHeight - height;
        const FILE_LOCAL::ScrollBefore status = FILE_LOCAL::Before(mStatus);
        mStatus->SetSize(UIPoint(mStatus->GetSize().x, status.height - up));
        // With a mark set, the scroll is restored further down from the mark instead.
        if (mStatusBottomMark == -1) {
            FILE_LOCAL::KeepBottom(mStatus, status);
        }
        if (mStatusScroll != nullptr) {
            mStatusScroll->SetSize(
                UIPoint(mStatusScroll->GetSize().x, mStatusScroll->GetSize().y - up));
        }
        mDivider->SetLocation(UIPoint(mDivider->GetLocation().x, mDivider->GetLocation().y - up));
        const FILE_LOCAL::ScrollBefore chat = FILE_LOCAL::Before(mChat);
        mChat->SetLocation(UIPoint(mChat->GetLocation().x, top - up));
        mChat->SetSize(UIPoint(mChat->GetSize().x, mChatMinHeight));
        if (mChatBottomMark == -1) {
            FILE_LOCAL::KeepBottom(mChat, chat);
        }
        if (mChatScroll != nullptr) {
            mChatScroll->SetLocation(
                UIPoint(mChatScroll->GetLocation().x, mChatScroll->GetLocation().y - up));
            mChatScroll->SetSize(UIPoint(mChatScroll->GetSize().x, mChatMinHeight));
        }
    }
    // Done on each pack of a resize, even when no room changed hands above.
    if (mStatus != nullptr && mStatusBottomMark != -1) {
        FILE_LOCAL::ScrollBottomTo(mStatus, mStatusBottomMark);
    }
    if (mChatBottomMark != -1) {
        FILE_LOCAL::ScrollBottomTo(mChat, mChatBottomMark);
    }
}

void ChatPanes::AppendLine(UIText* pane, const std::u16string& text, int32_t limit) {
    if (pane == nullptr) {
        return;
    }
    // The break goes before the new text, so none is left hanging after the last line.
    const std::u16string line = pane->GetLocalText().empty() ? text : u"\n" + text;
    // Read before the append, because the follow test asks where the reader was relative to the
    // old end.
    const UIPoint oldExtent = pane->GetScrollExtent();
    const UIPoint oldScroll = pane->GetScrollLocation();
    const int32_t height = pane->GetSize().y;
    pane->AppendLocalText(line);
    const int32_t lines = pane->GetLineCount();
    if (lines > limit) {
        pane->RemoveLeadingLines(lines - limit);
    }
    // In a pane 100 high with an extent of 400, the bottom edge must lie past 350: an offset of
    // 260 follows the new line, 250 does not.
    if (oldScroll.y + height > oldExtent.y - height / 2) {
        const int32_t y = std::max(0, pane->GetScrollExtent().y - height);
        pane->SetScrollLocation(UIPoint(oldScroll.x, y));
    }
}

void ChatPanes::ClearPane(UIText* pane) {
    if (pane != nullptr) {
        pane->SetLocalText(std::u16string());
        pane->SetScrollLocation(UIPoint(0, 0));
    }
}

void ChatPanes::ScrollPage(UIText* pane, int32_t direction) {
    if (pane == nullptr) {
        return;
    }
    const int32_t height = pane->GetSize().y;
    const int32_t limit = std::max(0, pane->GetScrollExtent().y - height);
    // With a height of 100, an extent of 250 and an offset of 100, a page down asks for 200 and
    // stops at 150; a page up gives 0.
    const int32_t y = std::clamp(pane->GetScrollLocation().y + direction * height, 0, limit);
    pane->ScrollToPoint(UIPoint(pane->GetScrollLocation().x, y));
}

bool ChatPanes::IsShown(uint32_t mask, uint32_t chatType) {
    if (chatType == kChatTypeBlackOps) {
        return (mask & (FILE_LOCAL::kCommandBit | FILE_LOCAL::kBroadcastBit)) != 0;
    }
    const int32_t bit = FILE_LOCAL::FilterBit(chatType);
    // The sign test must come first, because a shift by -1 is undefined.
    return bit < 0 || (mask & (1u << bit)) != 0;
}

void ChatPanes::Rebuild(UIText* pane, uint32_t mask, int32_t limit) const {
    if (pane == nullptr) {
        return;
    }
    // Pointers save copying the texts and stay valid because nothing here changes mStored.
    std::vector<const std::u16string*> shown;
    for (const StoredLine& line : mStored) {
        if (IsShown(mask, line.chatType)) {
            shown.push_back(&line.text);
        }
    }
    // With 130 lines let through and a limit of 100, the first one shown is index 30. Lifting the
    // limit to 0 keeps a negative one from turning into a huge size_t.
    const size_t first = shown.size() > static_cast<size_t>(std::max(limit, 0))
                             ? shown.size() - static_cast<size_t>(std::max(limit, 0))
                             : 0;
    std::u16string text;
    for (size_t i = first; i < shown.size(); ++i) {
        if (i > first) {
            text += u'\n';
        }
        text += *shown[i];
    }
    pane->SetLocalText(text);
    // The text was set before this return, so a filter that lets nothing through still empties the
    // pane.
    if (shown.empty()) {
        return;
    }
    // The limit counts laid-out lines: a long line may wrap.
    const int32_t lines = pane->GetLineCount();
    if (lines > limit) {
        pane->RemoveLeadingLines(lines - limit);
    }
    // The first line appended to an empty pane always makes it follow.
    const int32_t y = std::max(0, pane->GetScrollExtent().y - pane->GetSize().y);
    pane->SetScrollLocation(UIPoint(pane->GetScrollLocation().x, y));
}

void ChatPanes::Store(uint32_t chatType, const std::u16string& name, const std::u16string& text) {
    const size_t group = FILE_LOCAL::StoredGroup(chatType);
    // One deque for all groups keeps the order of arrival, which is the order Rebuild shows.
    mStored.push_back({chatType, name, text});
    // The 101st line of a group goes on to the removal below. Groups are counted apart, so a busy
    // one cannot push out the lines of a quiet one.
    if (++mStoredPerGroup[group] <= static_cast<size_t>(kLineLimit)) {
        return;
    }
    // The search always finds a line, since the one just added belongs to the group; erase must
    // not be given end().
    const auto oldest =
        std::find_if(mStored.begin(), mStored.end(), [group](const StoredLine& line) {
            return FILE_LOCAL::StoredGroup(line.chatType) == group;
        });
    mStored.erase(oldest);
    --mStoredPerGroup[group];
}

// Lines and counts must be emptied together: with a count left at 100, the next line stored in
// that group would be removed again at once.
void ChatPanes::ClearStored() {
    mStored.clear();
    mStoredPerGroup.fill(0);
}
