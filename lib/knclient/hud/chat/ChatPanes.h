#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "ui/UITypes.h"

class UIEventCallback;
class UIScrollbar;
class UIText;
class UIWidget;
struct UIMessage;

// What every chat window has in common below its buttons: a status pane
// over a chat pane with a draggable divider between them, the geometry that
// keeps both panes at least their minimum height while the divider moves or
// the window is resized, the line limit with its follow-at-end rule, and the
// copies of the shown lines that a rebuild shows again.  The primary and
// secondary windows and the map window each hold one.
class ChatPanes {
public:
    static constexpr int32_t kLineLimit = 100;
    // A filter shows or hides whole groups of chat types (the eight filter
    // categories, Black Ops, and the types every filter shows), and a
    // rebuild shows at most the newest `kLineLimit` lines it lets through.
    // So of each group only its newest `kLineLimit` lines can ever be shown
    // again: the store keeps exactly those, whatever the filter later is,
    // and its memory stays bounded however long the session.
    static constexpr size_t kStoredGroups = 10;
    static constexpr size_t kMaxStoredMessages = kStoredGroups * kLineLimit;
    static constexpr uint32_t kChatTypeBlackOps = 33;

    struct StoredLine {
        uint32_t chatType;
        std::u16string name;
        std::u16string text;
    };

    explicit ChatPanes(int32_t defaultMinHeight);

    // Finds "OutputStatus", "ScrollOutputStatus", "OutputDivider" (reporting
    // to `callback`), "OutputChat" and "ScrollOutputChat" under the page and
    // reads the panes' "minheight"; a missing one stays null.
    void Find(UIWidget* page, UIEventCallback* callback);
    // The chat pane and its scroll bar in place of the found ones.
    void UseChatPane(UIText* pane, UIScrollbar* scroll);
    // Forgets the status pane, its scroll bar and the divider.
    void ForgetStatus(UIEventCallback* callback);
    void Forget(UIEventCallback* callback);

    UIText* GetStatusPane() const { return mStatus; }
    UIScrollbar* GetStatusScroll() const { return mStatusScroll; }
    UIWidget* GetDivider() const { return mDivider; }
    UIText* GetChatPane() const { return mChat; }
    UIScrollbar* GetChatScroll() const { return mChatScroll; }
    int32_t GetStatusMinHeight() const { return mStatusMinHeight; }
    int32_t GetChatMinHeight() const { return mChatMinHeight; }
    bool IsDragging() const { return mDragging; }

    // Moves the divider to y, kept between the status pane's minimum below
    // its top and the chat pane's minimum above its bottom (the lower bound
    // wins when they cross); the panes take the room.  Unless keepScroll,
    // each pane's bottom line stays in view.  False without both panes and
    // the divider.
    bool MoveDivider(int32_t x, int32_t y, bool keepScroll);
    // The mouse part of a window's messages (press point, divider drag);
    // true when the divider moved.  `input` is the window's text box, whose
    // presses do not count; `page` is the window's page.
    bool OnMouse(UIWidget* widget, const UIMessage& message, const UIWidget* input, UIWidget* page);
    // A user resize keeps each pane's bottom line at its bottom.
    void OnResizeStart();
    void OnResizeEnd();
    // After the page was packed: the chat pane ends at `limit` at most; when
    // that leaves it under its minimum it takes the room from the status
    // pane.  Then a pane marked by a resize puts its bottom line back.
    void OnPagePacked(int32_t limit);

    // Appends one line; surplus lines go from the top, and a reader at the
    // end (within half a pane) follows while one scrolled up stays put.
    static void AppendLine(UIText* pane, const std::u16string& text, int32_t limit);
    static void ClearPane(UIText* pane);
    // One page (the pane's own height) up (-1) or down (1), within the extent.
    static void ScrollPage(UIText* pane, int32_t direction);
    // The filter rule of every window: a set bit of the mask shows its
    // category; Black Ops lines hide only when command and broadcast both
    // do; types outside the categories always show.
    static bool IsShown(uint32_t mask, uint32_t chatType);

    // The chat pane shows again the kept lines the mask lets through, as
    // if each were appended in turn: the newest `limit` of them, the reader
    // at the end.  One layout instead of one per line.
    void Rebuild(UIText* pane, uint32_t mask, int32_t limit) const;

    // Keeps a copy of a shown line; the oldest line of its group goes when
    // the group holds more than `kLineLimit`.
    void Store(uint32_t chatType, const std::u16string& name, const std::u16string& text);
    const std::deque<StoredLine>& GetStored() const { return mStored; }
    void ClearStored();

private:
    void ResizeStatus(int32_t dx, int32_t dy, bool keepScroll);
    void ResizeChat(int32_t dx, int32_t dy, bool keepScroll);

    UIText* mStatus = nullptr;
    UIScrollbar* mStatusScroll = nullptr;
    UIWidget* mDivider = nullptr;
    UIText* mChat = nullptr;
    UIScrollbar* mChatScroll = nullptr;
    int32_t mDefaultMinHeight;
    int32_t mStatusMinHeight;
    int32_t mChatMinHeight;
    // Scroll position of each pane's bottom edge during a resize, else -1.
    int32_t mStatusBottomMark = -1;
    int32_t mChatBottomMark = -1;
    UIPoint mPressPoint;
    bool mDragging = false;
    std::deque<StoredLine> mStored;
    std::array<size_t, kStoredGroups> mStoredPerGroup{};
};
