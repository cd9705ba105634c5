/*
 * Keeps a chat text as bytes or as 16-bit units and converts between the two on request. mWide
 * says which form counts: the text setters switch it, the getters consult it, and TransferFields
 * sends it ahead of the text so that a reader knows which form follows. The filter and relay
 * messages are packed here too.
 */
#include "knclient/messages/ChatMsg.h"

#include "core/text/TextConversion.h"

// ---------------------------------------------------------------- ChatMsg

void ChatMsg::SetText(const std::string& text) {
    mNarrowText.assign(text.begin(), text.end());
    mWide = 0;
    ClearPacked();
}

const std::u16string& ChatMsg::GetWideText() {
    if (mWide != 1) {
        mWideText.clear();
        // Bytes are taken as unsigned, so 0xE9 widens to 0x00E9 and not to 0xFFE9.
        for (uint8_t byte : mNarrowText) {
            mWideText.push_back(static_cast<char16_t>(byte));
        }
        mWide = 1;
        // The wide flag and the text field both change on the wire, so a form packed from the
        // narrow text no longer matches.
        ClearPacked();
    }
    return mWideText;
}

std::string ChatMsg::GetNarrowText() const {
    if (mWide == 1) {
        std::string narrow;
        if (!ToNarrowString(mWideText, narrow)) {
            narrow = "@ERRNoWCharToCharConversion";
        }
        return narrow;
    }
    return std::string(mNarrowText.begin(), mNarrowText.end());
}

void ChatMsg::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("chatType", mChatType, 8);
    fields.Flag("wide", mWide);
    fields.WideString("name", mName);
    if (mWide == 1) {
        fields.WideString("text", mWideText);
    } else {
        fields.ByteVector("text", mNarrowText);
    }
    if (mChatType == kTypeWithThirdText) {
        fields.WideString("thirdText", mThirdText);
    }
}

// ---------------------------------------------------------------- reports and voice

bool SetChatFilterMessage::GetFilter(int index) const {
    return index >= 0 && index < kFilterCount && mFilters[index] == 1;
}

void SetChatFilterMessage::SetFilter(int index, bool on) {
    if (index >= 0 && index < kFilterCount) {
        mFilters[index] = on ? 1 : 0;
        ClearPacked();
    }
}

void SetChatFilterMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("channel", mChannel, 7);
    // Seven bits can carry 0..127: a received 8 stays, a received 9 becomes 2. A channel being
    // written goes out unchanged.
    if (fields.IsReading() && mChannel > kMaxChannel) {
        mChannel = kOpenChannel;
    }
    fields.Flag("flag", mFlag);
    for (uint8_t& filter : mFilters) {
        fields.Flag("filters", filter);
    }
}

void SnoopMsg::TransferFields(NetMessageFields& fields) {
    // The chat line's own fields go first, with the third text if the chat type is 41; the extra
    // text closes the message.
    ChatMsg::TransferFields(fields);
    fields.WideString("extraText", mExtraText);
}
