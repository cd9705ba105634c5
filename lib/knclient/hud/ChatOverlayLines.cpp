/*
 * Takes chat lines in, decides by a bit mask whether the window shows them, and appends them to a
 * text pane with a limited number of lines. System lines take a path of their own to the status
 * pane of the primary window. Shown lines are also copied into a bounded store, and a change of
 * filter or channel empties the pane and runs the store through the filter again. After such a
 * change the primary window sends its channel and mask through the manager.
 */
#include <algorithm>
#include <string>

#include "core/FileLocal.h"
#include "core/Log.h"
#include "knclient/hud/ChatManagerLink.h"
#include "knclient/hud/ChatOverlay.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/ui/StringTable.h"
#include "ui/widgets/UIText.h"

// The chat window's lines: the filter of each category, the kept copies a
// rebuild shows again, the line limits and the channel.

namespace {
namespace FILE_LOCAL {

// The filter bit of a chat type; -1 for types every filter shows.
int32_t FilterBit(uint32_t chatType) {
    // Types 4 to 25 share bit 5 and type 3 has bit 7. A type such as 54 gets -1, so no mask can
    // hide it.
    switch (chatType) {
        case 32:
        case 44:
        case 45:
            return 1;
        case 26:
            return 2;
        case 30:
            return 3;
        case 27:
            return 4;
        case 28:
            return 6;
        case 3:
            return 7;
        case 31:
            return 8;
        default:
            return chatType >= 4 && chatType <= 25 ? 5 : -1;
    }
}

// Indexed by channel minus one, so the order must follow the channel numbers. UpdateTitle handles
// channel 1 before the lookup; the first entry keeps the others aligned.
constexpr const char* kChannelTitles[] = {"@ChatChannelOpen",      "@ChatChannelOpen",
                                          "@ChatChannelSquad",     "@ChatChannelOutfit",
                                          "@ChatChannelCommand",   "@ChatChannelPlatoon",
                                          "@ChatChannelBroadcast", "@ChatChannelSquadLeader"};

}  // namespace FILE_LOCAL
}  // namespace

bool ChatOverlay::IsShown(uint32_t chatType) const {
    // Either of two categories is enough to show this type. FilterBit returns a single bit, so the
    // case is settled before it.
    if (chatType == kChatTypeBlackOps) {
        return (mFilterMask & ((1u << 5) | (1u << 7))) != 0;
    }
    const int32_t bit = FILE_LOCAL::FilterBit(chatType);
    // The sign is tested first because a shift by -1 would be undefined.
    return bit < 0 || (mFilterMask & (1u << bit)) != 0;
}

void ChatOverlay::AddMessage(const ChatMsg& message, bool store) {
    AddLine(message.mChatType, ChatWideText(message), message.mName, store);
}

void ChatOverlay::AddLine(uint32_t chatType, const std::u16string& text, const std::u16string& name,
                          bool store) {
    if (chatType == kChatTypeSystem) {
        if (IsPrimary() && mStatusPane != nullptr) {
            AppendLine(mStatusPane, text);
        }
        return;
    }
    // The filter comes before the store, so a line hidden on arrival is not kept and does not
    // appear when its category is turned on later.
    if (!IsShown(chatType)) {
        return;
    }
    if (store) {
        mStored.push_back({chatType, name, text});
        // The newest lines are kept; a rebuild cannot show more than the
        // pane's limit anyway.
        while (mStored.size() > kMaxStoredMessages) {
            mStored.pop_front();
        }
    }
    if (mChatPane != nullptr) {
        AppendLine(mChatPane, text);
    }
}

void ChatOverlay::AppendLine(UIText* pane, const std::u16string& text) {
    if (pane == nullptr) {
        return;
    }
    // The break goes before the new line rather than after it, so the pane does not end in an
    // empty line.
    const std::u16string line = pane->GetLocalText().empty() ? text : u"\n" + text;
    // Measured before the append: the new text can enlarge the extent, and a reader at the end
    // would then seem to have scrolled up.
    const UIPoint oldExtent = pane->GetScrollExtent();
    const UIPoint oldScroll = pane->GetScrollLocation();
    const int32_t height = pane->GetSize().y;
    pane->AppendLocalText(line);
    const int32_t limit = kLineLimit;
    const int32_t lines = pane->GetLineCount();
    if (lines > limit) {
        pane->RemoveLeadingLines(lines - limit);
    }
    // A reader at (or near) the end follows; one scrolled up stays put.
    if (oldScroll.y + height > oldExtent.y - height / 2) {
        const int32_t y = std::max(0, pane->GetScrollExtent().y - height);
        pane->SetScrollLocation(UIPoint(oldScroll.x, y));
    }
}

void ChatOverlay::RebuildChatPane() {
    if (mChatPane != nullptr) {
        mChatPane->SetLocalText(std::u16string());
    }
    // Passing false for store keeps this loop from adding to the container it walks. AddLine
    // applies the current mask, so stored lines of a hidden category are skipped but stay stored.
    for (const StoredLine& line : mStored) {
        AddLine(line.chatType, line.text, line.name, false);
    }
}

void ChatOverlay::ClearPane(UIText* pane) {
    if (pane != nullptr) {
        pane->SetLocalText(std::u16string());
        pane->SetScrollLocation(UIPoint(0, 0));
    }
}

// The store has to go too, or the next rebuild would bring the lines back. The status pane is left
// alone.
void ChatOverlay::ClearMessages() {
    mStored.clear();
    ClearPane(mChatPane);
}

void ChatOverlay::SetChannel(uint32_t channel, bool force) {
    if (!force && static_cast<int32_t>(channel) == mChannel) {
        return;
    }
    // Channel 0 selects the default. The member is set before the calls below, since the filter
    // message, the title and the map channel read it.
    mChannel = channel == 0 ? kDefaultChannel : static_cast<int32_t>(channel);
    RebuildChatPane();
    SendChatFilter();
    UpdateTitle();
    if (IsPrimary()) {
        mManager.SetMapChannel(mChannel);
    }
}

void ChatOverlay::SetFilterEntry(uint32_t index, bool shown) {
    // A shift out of range would be undefined; the caller's error is
    // reported once and changes nothing.
    if (index >= static_cast<uint32_t>(kFilterCount)) {
        if (!mFilterIndexReported) {
            mFilterIndexReported = true;
            klog::Warning("ChatOverlay", "SetFilterEntry", "Filter index %u is not 0 to 8", index);
        }
        return;
    }
    mFilterMask = shown ? (mFilterMask | (1u << index)) : (mFilterMask & ~(1u << index));
    RebuildChatPane();
    SendChatFilter();
}

void ChatOverlay::SendChatFilter() {
    if (!IsPrimary()) {
        return;
    }
    // Carries the state of each filter bit, not just the changed one, so one message describes the
    // whole mask.
    SetChatFilterMessage message(static_cast<uint32_t>(mChannel), 0);
    for (int32_t bit = 0; bit < kFilterCount; ++bit) {
        message.SetFilter(bit, (mFilterMask & (1u << bit)) != 0);
    }
    mManager.SendMessage(message);
}

void ChatOverlay::UpdateTitle() {
    if (IsPrimary() || mTitle == nullptr) {
        return;
    }
    if (mChannel == 1) {
        mTitle->SetLocalText(mTellTarget);
        return;
    }
    // Channel 3 takes entry 2, the squad title; a channel outside 1 to 8 takes entry 1, the open
    // one.
    const bool known = mChannel >= 1 && mChannel <= 8;
    mTitle->SetLocalText(
        StringTable::GetInstance().Lookup(FILE_LOCAL::kChannelTitles[known ? mChannel - 1 : 1]));
}
