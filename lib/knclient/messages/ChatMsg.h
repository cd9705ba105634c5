#pragma once

// Chat messages: chat lines, the chat window's filters and relayed lines.
// Fields are public members in wire order; code that changes a field of a
// built message calls ClearPacked() (the setters do).

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

class ChatMsg : public NetMessage {
public:
    static constexpr int kOpcode = 18;
    // The chat type that carries a third text.
    static constexpr uint32_t kTypeWithThirdText = 41;

    ChatMsg() : NetMessage(kOpcode, true) {}

    void SetText(const std::string& text);
    void SetWideText(const std::u16string& text) { Store(std::tie(mWideText, mWide), text, 1); }
    bool IsWide() const { return mWide == 1; }
    // The text as wide units; a narrow text is widened first and the message
    // becomes wide.
    const std::u16string& GetWideText();
    // The text as bytes; a wide text is narrowed first, and a text that has no
    // narrow form becomes "@ERRNoWCharToCharConversion".
    std::string GetNarrowText() const;

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mChatType = 0;
    std::u16string mName;
    std::u16string mThirdText;
    // Game time at which the line was made; set by whoever builds it, never sent.
    uint32_t mTime = 0;

protected:
    ChatMsg(int opcode, bool valid) : NetMessage(opcode, valid) {}

private:
    uint8_t mWide = 0;
    std::u16string mWideText;
    std::vector<uint8_t> mNarrowText;
};

// The chat window's channel and filters; both directions.
class SetChatFilterMessage : public NetMessageOf<99, kStartsValid> {
public:
    static constexpr int kFilterCount = 9;
    // Received channels above this one are taken as the open channel.
    static constexpr uint32_t kMaxChannel = 8;
    static constexpr uint32_t kOpenChannel = 2;

    SetChatFilterMessage() = default;
    SetChatFilterMessage(uint32_t channel, uint8_t flag) : mChannel(channel), mFlag(flag) {}

    uint32_t GetChannel() const { return mChannel; }
    uint8_t GetFlag() const { return mFlag; }
    // Filter bit 0..8 (false outside).
    bool GetFilter(int index) const;
    void SetFilter(int index, bool on);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mChannel = 0;
    uint8_t mFlag = 0;
    uint8_t mFilters[kFilterCount] = {};
};

// A chat line relayed for observation, with one further text.
class SnoopMsg : public ChatMsg {
public:
    static constexpr int kOpcode = 188;

    SnoopMsg() : ChatMsg(kOpcode, false) {}

    const std::u16string& GetExtraText() const { return mExtraText; }
    void SetExtraText(const std::u16string& text) {
        mExtraText = text;
        ClearPacked();
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    std::u16string mExtraText;
};
