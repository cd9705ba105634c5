/*
 * Carries friends lists and outfit data between members and the wire, for both server answers and
 * client requests. In most of the outfit types a leading event or kind decides which fields
 * follow, so it is transferred first and the branches test the value just read. Those tests mask
 * the selector to its wire width, so a writer with stray high bits picks the same branch as the
 * reader. Fields that a form doesn't carry mostly keep their earlier values.
 */
#include "knclient/messages/OutfitEvent.h"

#include "knclient/messages/SocialFieldHelpers.h"

// ---------------------------------------------------------------- FriendsResponse

bool FriendsResponse::GetEntry(uint32_t index, std::u16string& name, bool& online) const {
    // Past the end, name and online are left as the caller had them.
    if (index >= mEntries.size()) {
        return false;
    }
    name = mEntries[index].mName;
    online = mEntries[index].mOnline == 1;
    return true;
}

// A refused entry leaves both the list and the sent count unchanged.
bool FriendsResponse::AddEntry(const std::u16string& name, bool online) {
    if (!AppendBounded(mEntries, FriendsEntry{name, static_cast<uint8_t>(online ? 1 : 0)},
                       kMaxEntries)) {
        return false;
    }
    mSentCount = static_cast<uint32_t>(mEntries.size());
    return true;
}

void FriendsResponse::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("action", mAction, 3);
    fields.Unsigned("result", mResult, 4);
    fields.Flag("replace", mReplace);
    fields.Flag("flag", mFlag);
    const bool reading = fields.IsReading();
    uint32_t count = static_cast<uint32_t>(mEntries.size());
    // A 4-bit count allows at most 15 entries, each announced as at least 9 bits long.
    fields.Count("count", count, 4, 9);
    if (reading) {
        // Records the count the sender gave, which can exceed the number of entries kept below.
        mSentCount = count;
        mEntries.clear();
    }
    for (uint32_t i = 0; i < count; ++i) {
        FriendsEntry incoming;
        FriendsEntry& entry = reading ? incoming : mEntries[i];
        fields.WideString("name", entry.mName);
        fields.Flag("online", entry.mOnline);
        // Entries beyond the cap are still decoded, only not stored; stopping early would leave
        // the read position in the middle of the list.
        if (reading && mEntries.size() < kMaxEntries) {
            mEntries.push_back(std::move(incoming));
        }
    }
}

// ---------------------------------------------------------------- OutfitMembershipResponse

const char* OutfitMembershipResponse::ErrorText(uint32_t error) {
    // The error number is the index, so the order of the texts matters: error 7 gives
    // "@OutfitErrorAlreadyInOutfit". Error 0 has no text, and of the 5-bit wire range 22 to 31
    // fall outside the table and also give null.
    static const char* const kTexts[] = {
        nullptr,
        "@OutfitError",
        "@OutfitErrorNotInitialized",
        "@OutfitErrorNoPlayer",
        "@OutfitErrorSamePlayer",
        "@OutfitErrorAlreadyInvited",
        "@OutfitErrorAlreadyCreatingOutfit",
        "@OutfitErrorAlreadyInOutfit",
        "@OutfitErrorDifferentEmpires",
        "@OutfitErrorNotInSameOutfit",
        "@OutfitErrorTooManyOutfits",
        "@OutfitErrorTooManyMembers",
        "@OutfitErrorNotOutfitLeader",
        "@OutfitErrorNotOutfitOfficer",
        "@OutfitErrorNotOutfitMember",
        "@OutfitErrorNotInvited",
        "@OutfitErrorNameIsInvalid",
        "@OutfitErrorNameAlreadyTaken",
        "@OutfitErrorNotSquadLeader",
        "@OutfitErrorNotEnoughSquadMembers",
        "@OutfitErrorSquadMembersInOutfit",
        "@OutfitErrorDatabaseError",
    };
    return error < std::size(kTexts) ? kTexts[error] : nullptr;
}

void OutfitMembershipResponse::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("responseType", mResponseType, 3);
    fields.Unsigned("error", mError, 5);
    fields.Unsigned("reason", mReason, 3);
    fields.Unsigned("playerId", mPlayerId, 32);
    fields.Unsigned("otherId", mOtherId, 32);
    fields.WideString("name", mName);
    fields.WideString("text", mText);
    fields.Flag("isActor", mIsActor);
}

// ---------------------------------------------------------------- OutfitEvent

bool OutfitEvent::HasFullRecord() const {
    // Two event values share the full layout. The mask keeps the 3 bits that are sent.
    const uint32_t event = mEvent & 7;
    return event == kFullRecord || event == kFullRecordAgain;
}

void OutfitEvent::SetValue(uint32_t value) {
    mRecord.mValue = value;
    ClearPacked();
}

void OutfitEvent::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("event", mEvent, 3);
    fields.Unsigned("outfitId", mOutfitId, 32);
    // Events matched by none of these branches end after the outfit id.
    if (HasFullRecord()) {
        fields.WideString("name", mRecord.mName);
        fields.Unsigned("points1", mRecord.mPoints1, 32);
        fields.Unsigned("points2", mRecord.mPoints2, 32);
        fields.Unsigned("value", mRecord.mValue, 32);
        // No count is sent for the titles; both ends rely on the same fixed number of them.
        for (std::u16string& title : mRecord.mRankTitles) {
            fields.WideString("rankTitles", title);
        }
        fields.WideString("motd", mRecord.mMotd);
        fields.Unsigned("byte", mRecord.mByte, 8);
        fields.Flag("flag", mRecord.mFlag);
        fields.Unsigned("number1", mRecord.mNumber1, 32);
        fields.Unsigned("number2", mRecord.mNumber2, 32);
        fields.Unsigned("number3", mRecord.mNumber3, 32);
        fields.Unsigned("number4", mRecord.mNumber4, 32);
        fields.Unsigned("number5", mRecord.mNumber5, 32);
    } else if ((mEvent & 7) == kNewId) {
        fields.Unsigned("newOutfitId", mNewOutfitId, 32);
    } else if ((mEvent & 7) == kValue) {
        // Lands in the same member as the value inside a full record, so a reader finds it in one
        // place for either event.
        fields.Unsigned("value", mRecord.mValue, 32);
    }
}

// ---------------------------------------------------------------- OutfitMemberEvent

void OutfitMemberEvent::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("event", mEvent, 2);
    fields.Unsigned("outfitId", mOutfitId, 32);
    fields.Unsigned("characterId", mCharacterId, 32);
    // Only an added or updated member carries its details.
    if ((mEvent & 3) != 0) {
        return;
    }
    fields.WideString("name", mName);
    fields.Unsigned("rank", mRank, 3);
    fields.Unsigned("points", mPoints, 32);
    fields.Unsigned("secondsOffline", mSecondsOffline, 32);
    fields.Flag("hasNoValue", mHasNoValue);
    // A set flag means the value is absent from the wire, so a reader zeroes it to avoid keeping
    // one from an earlier message.
    if (mHasNoValue == 1) {
        if (fields.IsReading()) {
            mValue = 0;
        }
        return;
    }
    fields.Unsigned("value", mValue, 32);
}

// ---------------------------------------------------------------- OutfitMemberUpdate

void OutfitMemberUpdate::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("outfitId", mOutfitId, 32);
    fields.Unsigned("value", mValue, 32);
    fields.Unsigned("rank", mRank, 3);
    fields.Flag("flag", mFlag);
}

// ---------------------------------------------------------------- OutfitListEvent

void OutfitListEvent::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("event", mEvent, 3);
    const uint32_t event = mEvent & 7;
    // Other events consist of the 3 event bits alone, without even an outfit id.
    if (event != kEntry && event != kIdOnly) {
        return;
    }
    fields.Unsigned("outfitId", mOutfitId, 32);
    if (event == kEntry) {
        fields.Unsigned("value1", mValue1, 32);
        fields.Unsigned("value2", mValue2, 32);
        fields.WideString("name", mName);
        fields.WideString("text", mText);
    }
}

// ---------------------------------------------------------------- OutfitBenefitMessage

void OutfitBenefitMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("key", mKey, 32);
    fields.Unsigned("value1", mValue1, 32);
    fields.Unsigned("value2", mValue2, 32);
    fields.Unsigned("value3", mValue3, 32);
}

// ---------------------------------------------------------------- FriendsRequest

void FriendsRequest::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("action", mAction, 3);
    fields.WideString("name", mName);
}

// ---------------------------------------------------------------- OutfitMembershipRequest

void OutfitMembershipRequest::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("kind", mKind, 3);
    fields.Unsigned("ownId", mOwnId, 32);
    const uint32_t kind = mKind & 7;
    // Kinds 0, 1, 3 and 4 carry no target id. Kind 7 is the longest form before the name, with
    // both the id and a title index.
    if (kind == 2 || kind == 5 || kind == 6 || kind == 7) {
        fields.Unsigned("targetId", mTargetId, 32);
    }
    if (kind == 7) {
        fields.Unsigned("titleIndex", mTitleIndex, 3);
    }
    // Sent for every kind, between the optional numbers and the outfit name, which only kinds 0
    // and 1 append.
    fields.WideString("targetName", mTargetName);
    if (kind == 0 || kind == 1) {
        fields.WideString("outfitName", mOutfitName);
    }
}

// ---------------------------------------------------------------- OutfitRequest

void OutfitRequest::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("kind", mKind, 3);
    fields.Unsigned("ownId", mOwnId, 32);
    const uint32_t kind = mKind & 7;
    if (kind == 0) {
        fields.WideString("message", mMessage);
    } else if (kind == 1) {
        uint32_t present = 0;
        for (int i = 0; i < kTitleCount; ++i) {
            // Each title has its own presence bit in front of it. With mTitlesPresent at 5 (binary
            // 101), titles 0 and 2 are marked present and the others cost just their bit.
            uint8_t bit = static_cast<uint8_t>((mTitlesPresent >> i) & 1u);
            if (socialfields::FlaggedWideString(fields, "titlePresent", bit, "title", mTitles[i])) {
                present |= 1u << i;
            }
        }
        // The mask gathered in the loop replaces the member only when reading, so writing leaves
        // the sender's choice as it was.
        if (fields.IsReading()) {
            mTitlesPresent = present;
        }
    } else if (kind == 2) {
        fields.Unsigned("decal", mDecal, 8);
    } else if (kind == 3 || kind == 4) {
        // Kinds 3 and 4 share this one-flag form; kinds 5 to 7 carry nothing after the own id.
        fields.Flag("open", mOpen);
    }
}
