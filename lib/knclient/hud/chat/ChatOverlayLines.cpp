/*
 * Decides which chat lines reach which pane, and keeps the pane, the title and the filter message
 * in step with the channel and mask. A line passes from AddMessage to AddLine, which picks the
 * pane, applies the filter and stores a copy if asked. Changes of channel or filter update the
 * member first and then rebuild the pane from the stored copies and send the new state through the
 * manager.
 */
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knclient/hud/chat/ChatManagerLink.h"
#include "knclient/hud/chat/ChatOverlay.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/ui/StringTable.h"
#include "ui/widgets/UIText.h"

// The chat window's lines: the filter of each category, the kept copies a
// rebuild shows again, the line limits and the channel.

namespace {
namespace FILE_LOCAL {

// Indexed by the channel number minus 1. UpdateTitle handles channel 1 before it reads the table.
constexpr const char* kChannelTitles[] = {"@ChatChannelOpen",      "@ChatChannelOpen",
                                          "@ChatChannelSquad",     "@ChatChannelOutfit",
                                          "@ChatChannelCommand",   "@ChatChannelPlatoon",
                                          "@ChatChannelBroadcast", "@ChatChannelSquadLeader"};

}  // namespace FILE_LOCAL
}  // namespace

bool ChatOverlay::IsShown(uint32_t chatType) const {
    return ChatPanes::IsShown(mFilterMask, chatType);
}

void ChatOverlay::AddMessage(const ChatMsg& message, bool store) {
    AddLine(message.mChatType, ChatWideText(message), message.mName, store);
}

void ChatOverlay::AddLine(uint32_t chatType, const std::u16string& text, const std::u16string& name,
                          bool store) {
    // System lines skip both the filter and the store, so a rebuild of the chat pane does not
    // involve them. A secondary window drops them.
    if (chatType == kChatTypeSystem) {
        if (IsPrimary()) {
            AppendLine(GetStatusPane(), text);
        }
        return;
    }
    // A line hidden now is not stored either, so switching its category on later does not bring it
    // back.
    if (!IsShown(chatType)) {
        return;
    }
    if (store) {
        // Of each filter group the newest lines a rebuild could show are
        // kept.
        mPanes.Store(chatType, name, text);
    }
    AppendLine(GetChatPane(), text);
}

void ChatOverlay::AppendLine(UIText* pane, const std::u16string& text) {
    ChatPanes::AppendLine(pane, text, kLineLimit);
}

void ChatOverlay::RebuildChatPane() {
    mPanes.Rebuild(GetChatPane(), mFilterMask, kLineLimit);
}

void ChatOverlay::ClearPane(UIText* pane) {
    ChatPanes::ClearPane(pane);
}

void ChatOverlay::ClearMessages() {
    // The stored copies have to go too, or the next rebuild would show the cleared lines again.
    mPanes.ClearStored();
    ClearPane(GetChatPane());
}

void ChatOverlay::SetChannel(uint32_t channel, bool force) {
    // Compared before 0 is turned into the default: a call with 0 while on channel 2 is not equal,
    // so it refreshes everything and stays on 2.
    if (!force && static_cast<int32_t>(channel) == mChannel) {
        return;
    }
    mChannel = channel == 0 ? kDefaultChannel : static_cast<int32_t>(channel);
    // mChannel has to be set by now, since the filter message and the title are built from it.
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
    // Only the primary window's mask and channel are sent; a secondary window's filter works on
    // its own pane alone.
    if (!IsPrimary()) {
        return;
    }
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
    // Channel 5 reads entry 4, the command title. A channel outside 1 to 8, such as 12, falls back
    // to entry 1, which keeps the index inside the table.
    const bool known = mChannel >= 1 && mChannel <= 8;
    mTitle->SetLocalText(
        StringTable::GetInstance().Lookup(FILE_LOCAL::kChannelTitles[known ? mChannel - 1 : 1]));
}
