#pragma once

// Chat, trade, social, shortcut and report messages.  Fields are public
// members in wire order; code that changes a field of a built message calls
// ClearPacked() (the setters do).

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"
#include "knobjects/shared/avatar/ShortcutTable.h"

class ChatMsg : public NetMessage {
public:
    static constexpr int kOpcode = 18;
    // The chat type that carries a third text.
    static constexpr uint32_t kTypeWithThirdText = 41;

    ChatMsg() : NetMessage(kOpcode, true) {}

    void SetText(const std::string& text);
    void SetWideText(const std::u16string& text);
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

class CreateShortcutMessage : public NetMessage {
public:
    static constexpr int kOpcode = 40;
    static constexpr int kText1Capacity = 256;
    static constexpr size_t kLabelKept = 3;
    static constexpr size_t kTextKept = 256;

    CreateShortcutMessage() : NetMessage(kOpcode, true) {}
    explicit CreateShortcutMessage(const Shortcut& shortcut);

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid = 0;
    Shortcut mShortcut;
};

class ChangeShortcutBankMessage : public NetMessage {
public:
    static constexpr int kOpcode = 41;

    ChangeShortcutBankMessage() : NetMessage(kOpcode, true) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid = 0;
    uint32_t mBank = 0;
};

class FavoritesRequest : public NetMessage {
public:
    static constexpr int kOpcode = 94;
    static constexpr uint32_t kActionAdd = 1;
    static constexpr uint32_t kActionDelete = 2;
    static constexpr size_t kNameKept = 36;

    FavoritesRequest() : NetMessage(kOpcode, true) {}

    // Keeps the first 36 characters.
    void SetName(const std::u16string& name);
    const std::u16string& GetName() const { return mName; }

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid = 0;
    uint32_t mList = 0;
    uint32_t mAction = 0;
    uint32_t mIndex = 0;

private:
    std::u16string mName;
};

class AvatarSearchCriteriaMessage : public NetMessage {
public:
    static constexpr int kOpcode = 100;
    static constexpr int kCriteriaSize = 6;

    AvatarSearchCriteriaMessage() : NetMessage(kOpcode, true) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid = 0;
    uint8_t mCriteria[kCriteriaSize] = {0, 0, 0, 0, 0, 0};
};

// Player-to-player trade; the fields after the type depend on it.
class TradeMessage : public NetMessage {
public:
    static constexpr int kOpcode = 121;
    static constexpr uint32_t kRequest = 1;
    static constexpr uint32_t kAccept = 2;
    static constexpr uint32_t kRefuse = 3;
    static constexpr uint32_t kStatus = 9;
    // Types from 10 up carry nothing and read back as 10.
    static constexpr uint32_t kLastType = 10;
    static constexpr uint32_t kStateBusy = 1;
    static constexpr uint32_t kStateNoTrade = 3;

    TradeMessage() : NetMessage(kOpcode, true) {}
    explicit TradeMessage(uint32_t tradeType) : NetMessage(kOpcode, true), mTradeType(tradeType) {}

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mTradeType = 0;
    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    uint16_t mGuid3 = 0;
    uint32_t mValue = 0;
    uint32_t mState = 0;
};

class BugReportMessage : public NetMessage {
public:
    static constexpr int kOpcode = 137;
    static constexpr size_t kSummaryKept = 128;
    static constexpr size_t kDescriptionKept = 2048;

    BugReportMessage() : NetMessage(kOpcode, true) {}

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
    std::vector<uint8_t> mText;
    uint32_t mCategories[3] = {0, 0, 0};
    uint32_t mValue3 = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    std::u16string mSummary;
    std::u16string mDescription;
};

class VoiceHostRequest : public NetMessage {
public:
    static constexpr int kOpcode = 176;

    VoiceHostRequest() : NetMessage(kOpcode, true) {}

    void TransferFields(NetMessageFields& fields) override;

    uint8_t mFlag = 0;
    uint16_t mGuid = 0;
    uint32_t mValue = 0;
    std::vector<uint8_t> mData;
};

// No fields: the opcode alone.
class VoiceHostKill : public NetMessage {
public:
    static constexpr int kOpcode = 177;

    VoiceHostKill() : NetMessage(kOpcode, true) {}
};

class SquadOrderResponse : public NetMessage {
public:
    static constexpr int kOpcode = 222;

    SquadOrderResponse() : NetMessage(kOpcode, true) {}
    SquadOrderResponse(uint32_t order, uint8_t accepted)
        : NetMessage(kOpcode, true), mOrder(order), mAccepted(accepted) {}

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mOrder = 0;
    uint8_t mAccepted = 0;
};
