#include "knclient/messages/ChatMsg.h"

#include "core/TextConversion.h"

// ---------------------------------------------------------------- ChatMsg

void ChatMsg::SetText(const std::string& text) {
    mNarrowText.assign(text.begin(), text.end());
    mWide = 0;
    ClearPacked();
}

void ChatMsg::SetWideText(const std::u16string& text) {
    mWideText = text;
    mWide = 1;
    ClearPacked();
}

const std::u16string& ChatMsg::GetWideText() {
    if (mWide != 1) {
        mWideText.clear();
        for (uint8_t byte : mNarrowText) {
            mWideText.push_back(static_cast<char16_t>(byte));
        }
        mWide = 1;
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

// ---------------------------------------------------------------- shortcuts

CreateShortcutMessage::CreateShortcutMessage(const Shortcut& shortcut)
    : NetMessage(kOpcode, true), mShortcut(shortcut) {}

void CreateShortcutMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid", mGuid, 16);
    uint32_t position = mShortcut.position;
    fields.Unsigned("slot", position, 16);
    if (fields.IsReading()) {
        mShortcut.position = static_cast<uint16_t>(position);
        mShortcut.kind = -1;
    }
    uint8_t present = mShortcut.kind != -1 ? 1 : 0;
    fields.Flag("present", present);
    if (present != 1) {
        return;
    }
    uint32_t type = static_cast<uint32_t>(mShortcut.kind);
    fields.Unsigned("type", type, 2);
    if (fields.IsReading()) {
        mShortcut.kind = static_cast<int32_t>(type);
    }
    // The first text travels from a fixed buffer of 256 bytes.
    char text1[kText1Capacity] = {};
    mShortcut.name.copy(text1, kText1Capacity - 1);
    fields.CharString("text1", text1, kText1Capacity);
    fields.WideString("text2", mShortcut.label);
    fields.WideString("text3", mShortcut.text);
    if (fields.IsReading()) {
        mShortcut.name = text1;
        if (mShortcut.label.size() > kLabelKept) {
            mShortcut.label.resize(kLabelKept);
        }
        if (mShortcut.text.size() > kTextKept) {
            mShortcut.text.resize(kTextKept);
        }
    }
}

void ChangeShortcutBankMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid", mGuid, 16);
    fields.Unsigned("bank", mBank, 4);
}

// ---------------------------------------------------------------- favourites and search

void FavoritesRequest::SetName(const std::u16string& name) {
    mName = name.substr(0, kNameKept);
    ClearPacked();
}

void FavoritesRequest::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid", mGuid, 16);
    fields.Unsigned("list", mList, 2);
    fields.Unsigned("action", mAction, 2);
    fields.Unsigned("index", mIndex, 4);
    if (mAction == kActionAdd) {
        fields.WideString("name", mName);
    }
}

void AvatarSearchCriteriaMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid", mGuid, 16);
    static const char* const kNames[kCriteriaSize] = {"criteria1", "criteria2", "criteria3",
                                                      "criteria4", "criteria5", "criteria6"};
    for (int i = 0; i < kCriteriaSize; ++i) {
        fields.Unsigned(kNames[i], mCriteria[i], 8);
    }
}

// ---------------------------------------------------------------- trade

void TradeMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("tradeType", mTradeType, 4);
    if (fields.IsReading() && mTradeType >= kLastType) {
        mTradeType = kLastType;
        return;
    }
    switch (mTradeType & 15u) {
        case 1:
        case 2:
        case 3:
            fields.Unsigned("guid1", mGuid1, 16);
            fields.Unsigned("guid2", mGuid2, 16);
            fields.Unsigned("guid3", mGuid3, 16);
            break;
        case 4:
        case 5:
        case 7:
            fields.Unsigned("guid2", mGuid2, 16);
            fields.Unsigned("value", mValue, 16);
            break;
        case 6:
        case 8:
            fields.Unsigned("guid2", mGuid2, 16);
            break;
        case 9:
            fields.Unsigned("state", mState, 4);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- reports and voice

void BugReportMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("value1", mValue1, 32);
    fields.Unsigned("value2", mValue2, 32);
    fields.ByteVector("text", mText);
    fields.Unsigned("category1", mCategories[0], 4);
    fields.Unsigned("category2", mCategories[1], 4);
    fields.Unsigned("category3", mCategories[2], 4);
    fields.Unsigned("value3", mValue3, 8);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    fields.WideString("summary", mSummary);
    fields.WideString("description", mDescription);
    if (fields.IsReading()) {
        if (mSummary.size() > kSummaryKept) {
            mSummary.resize(kSummaryKept);
        }
        if (mDescription.size() > kDescriptionKept) {
            mDescription.resize(kDescriptionKept);
        }
    }
}

void VoiceHostRequest::TransferFields(NetMessageFields& fields) {
    fields.Flag("flag", mFlag);
    fields.Unsigned("guid", mGuid, 16);
    fields.Unsigned("value", mValue, 8);
    fields.ByteVector("data", mData);
}

void SquadOrderResponse::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("order", mOrder, 8);
    fields.Flag("accepted", mAccepted);
}
