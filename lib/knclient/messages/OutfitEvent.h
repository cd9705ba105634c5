/*
 * Keeps the decoded form of these messages: each message class ties itself to a number through
 * NetMessageOf and hands its fields to a NetMessageFields in TransferFields. The three request
 * classes start valid and have public fields that callers fill in directly. The other messages
 * keep their fields private and offer getters for the receiver and setters that replace a related
 * group at once. Where a class has several setters, as OutfitEvent does, SetEvent picks the event
 * and the others add its parts.
 */
#pragma once

// Outfit and friends messages: membership answers, the player's outfit record,
// outfit members, the list of outfits, outfit benefits and the friends and
// ignore lists.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

// A friends or ignore list request.
class FriendsRequest : public NetMessageOf<114, kStartsValid> {
public:
    // The ignore list actions are the friends actions plus 4: list is 0 and 4, add 1 and 5, remove
    // 2 and 6. Value 3 has no name here, so code that runs over the range must allow for the gap.
    enum Action : uint32_t {
        kListFriends = 0,
        kAddFriend = 1,
        kRemoveFriend = 2,
        kListIgnored = 4,
        kAddIgnored = 5,
        kRemoveIgnored = 6,
    };

    void TransferFields(NetMessageFields& fields) override;

    // A plain uint32_t rather than the enum, so it can hold a number that Action does not name.
    uint32_t mAction = 0;
    std::u16string mName;
};

// One entry of the friends or ignore list.
struct FriendsEntry {
    std::u16string mName;
    uint8_t mOnline = 0;
};

// The friends and ignore lists.
class FriendsResponse : public NetMessageOf<115, kValidWhenRead> {
public:
    // Entries past this many are read and dropped.
    static constexpr size_t kMaxEntries = 10;

    uint32_t GetAction() const { return mAction; }
    uint32_t GetResult() const { return mResult; }
    // Tests for exactly 1, so any other byte counts as not replacing. A default-built response
    // holds 1 and answers true.
    bool IsReplace() const { return mReplace == 1; }
    uint8_t GetFlag() const { return mFlag; }
    // The count the server sent (may exceed the entries kept).
    uint32_t GetSentCount() const { return mSentCount; }
    // This is the bound for GetEntry, not the sent count. If the server sends 25 entries,
    // GetSentCount() gives 25 and this gives 10.
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(mEntries.size()); }
    // False past the end.
    bool GetEntry(uint32_t index, std::u16string& name, bool& online) const;

    // Covers the four header values only; the entries go in one by one through AddEntry.
    void SetResponse(uint32_t action, uint32_t result, uint8_t replace, uint8_t flag) {
        Store(std::tie(mAction, mResult, mReplace, mFlag), action, result, replace, flag);
    }
    // False once 10 entries are held.
    bool AddEntry(const std::u16string& name, bool online);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mAction = 0;
    uint32_t mResult = 0;
    uint8_t mReplace = 1;
    uint8_t mFlag = 0;
    uint32_t mSentCount = 0;
    std::vector<FriendsEntry> mEntries;
};

// An outfit membership request of the player.
class OutfitMembershipRequest : public NetMessageOf<140, kStartsValid> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint32_t mKind = 2;
    uint32_t mOwnId = 0;
    uint32_t mTargetId = 0;
    uint32_t mTitleIndex = 0;
    std::u16string mTargetName;
    std::u16string mOutfitName;
};

// The answer to an outfit membership request.
class OutfitMembershipResponse : public NetMessageOf<141, kValidWhenRead> {
public:
    uint32_t GetResponseType() const { return mResponseType; }
    // The default 0 lies outside the 1..21 that have a text key, so the result of
    // ErrorText(GetError()) needs a null check before use.
    uint32_t GetError() const { return mError; }
    uint32_t GetReason() const { return mReason; }
    uint32_t GetPlayerId() const { return mPlayerId; }
    uint32_t GetOtherId() const { return mOtherId; }
    // Returned by reference: reading or setting the message again changes what the caller sees, so
    // copy the string to keep it longer.
    const std::u16string& GetName() const { return mName; }
    const std::u16string& GetText() const { return mText; }
    bool IsActor() const { return mIsActor == 1; }
    // The text key of an error value 1..21, or null.
    static const char* ErrorText(uint32_t error);

    void SetResponse(uint32_t type, uint32_t error, uint32_t reason, uint32_t playerId,
                     uint32_t otherId, const std::u16string& name, const std::u16string& text,
                     uint8_t isActor) {
        // std::tie binds references to the members, and the values after it match them by
        // position. Several neighbours share the type uint32_t, so swapping two of them still
        // compiles but fills the wrong fields.
        Store(std::tie(mResponseType, mError, mReason, mPlayerId, mOtherId, mName, mText, mIsActor),
              type, error, reason, playerId, otherId, name, text, isActor);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mResponseType = 1;
    uint32_t mError = 0;
    uint32_t mReason = 0;
    uint32_t mPlayerId = 0;
    uint32_t mOtherId = 0;
    std::u16string mName;
    std::u16string mText;
    uint8_t mIsActor = 1;
};

// A change of the outfit's settings, or the state of the outfit panes.
class OutfitRequest : public NetMessageOf<142, kStartsValid> {
public:
    static constexpr int kTitleCount = 8;

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mKind = 0;
    uint32_t mOwnId = 0;
    std::u16string mMessage;
    // Bit i set: title i is sent.
    uint32_t mTitlesPresent = 0;
    // Filling a title is not enough to send it, as its bit in mTitlesPresent has to be set too. To
    // send titles 0 and 3, fill mTitles[0] and mTitles[3] and set the mask to 1 + 8 = 9.
    std::u16string mTitles[kTitleCount];
    uint32_t mDecal = 0;
    uint8_t mOpen = 0;
};

// The full record of an outfit as sent with events 0 and 2.
struct OutfitRecordFields {
    static constexpr int kRankCount = 8;
    std::u16string mName;
    uint32_t mPoints1 = 0;
    uint32_t mPoints2 = 0;
    uint32_t mValue = 0;
    std::u16string mRankTitles[kRankCount];
    std::u16string mMotd;
    uint32_t mByte = 0;
    uint8_t mFlag = 1;
    uint32_t mNumber1 = 0;
    uint32_t mNumber2 = 0;
    uint32_t mNumber3 = 0;
    uint32_t mNumber4 = 0;
    uint32_t mNumber5 = 0;
};

// The player's outfit record.
class OutfitEvent : public NetMessageOf<143, kValidWhenRead> {
public:
    enum Event : uint32_t {
        kFullRecord = 0,
        kRefresh = 1,
        kFullRecordAgain = 2,
        kLeft = 3,
        kNewId = 4,
        kValue = 5,
    };

    uint32_t GetEvent() const { return mEvent; }
    uint32_t GetOutfitId() const { return mOutfitId; }
    // Ask this before using GetRecord(). The record member exists whatever the event is, so for
    // other events the getter returns what it last held, at first the defaults.
    bool HasFullRecord() const;
    const OutfitRecordFields& GetRecord() const { return mRecord; }
    uint32_t GetNewOutfitId() const { return mNewOutfitId; }

    void SetEvent(uint32_t event, uint32_t outfitId) {
        Store(std::tie(mEvent, mOutfitId), event, outfitId);
    }
    // Copies the whole record and then calls ClearPacked() itself, because the assignment does not
    // go through Store. The event stays as it is, so SetEvent has to choose 0 or 2 for the record
    // to belong to the message.
    void SetRecord(const OutfitRecordFields& record) {
        mRecord = record;
        ClearPacked();
    }
    // Leaves mOutfitId alone, so the message can hold both ids at once.
    void SetNewOutfitId(uint32_t id) {
        mNewOutfitId = id;
        ClearPacked();
    }
    void SetValue(uint32_t value);

    void TransferFields(NetMessageFields& fields) override;

private:
    // The default is kFullRecordAgain, so a new message counts as event 2 until it is set or read.
    uint32_t mEvent = 2;
    uint32_t mOutfitId = 0;
    OutfitRecordFields mRecord;
    uint32_t mNewOutfitId = 0;
};

// One member of an outfit.
class OutfitMemberEvent : public NetMessageOf<144, kValidWhenRead> {
public:
    uint32_t GetEvent() const { return mEvent; }
    uint32_t GetOutfitId() const { return mOutfitId; }
    uint32_t GetCharacterId() const { return mCharacterId; }
    const std::u16string& GetName() const { return mName; }
    uint32_t GetRank() const { return mRank; }
    uint32_t GetPoints() const { return mPoints; }
    uint32_t GetSecondsOffline() const { return mSecondsOffline; }
    // The flag is inverted: 1 means that there is no value. Check it before GetValue(), whose
    // default 0 looks the same as a real 0.
    bool HasNoValue() const { return mHasNoValue == 1; }
    uint32_t GetValue() const { return mValue; }

    void SetEvent(uint32_t event, uint32_t outfitId, uint32_t characterId) {
        Store(std::tie(mEvent, mOutfitId, mCharacterId), event, outfitId, characterId);
    }
    // Leaves the event and the ids alone, so building a member entry takes SetEvent as well, plus
    // SetValue if it has a value.
    void SetMember(const std::u16string& name, uint32_t rank, uint32_t points,
                   uint32_t secondsOffline) {
        Store(std::tie(mName, mRank, mPoints, mSecondsOffline), name, rank, points, secondsOffline);
    }
    // Clears the inverted flag together with storing the value: after SetValue(5), HasNoValue() is
    // false and GetValue() is 5. The other setters do not touch the flag, so a message that is
    // reused for another member keeps it at 0.
    void SetValue(uint32_t value) { Store(std::tie(mHasNoValue, mValue), 0, value); }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mEvent = 0;
    uint32_t mOutfitId = 0;
    uint32_t mCharacterId = 0;
    std::u16string mName;
    uint32_t mRank = 0;
    uint32_t mPoints = 0;
    uint32_t mSecondsOffline = 0;
    uint8_t mHasNoValue = 1;
    uint32_t mValue = 0;
};

// A change of the player's own standing in an outfit.
class OutfitMemberUpdate : public NetMessageOf<145, kValidWhenRead> {
public:
    uint32_t GetOutfitId() const { return mOutfitId; }
    uint32_t GetValue() const { return mValue; }
    uint32_t GetRank() const { return mRank; }
    uint8_t GetFlag() const { return mFlag; }

    // The value comes before the rank here, while OutfitMemberEvent::SetMember takes the rank
    // first. Both are uint32_t, so a mix-up compiles.
    void SetUpdate(uint32_t outfitId, uint32_t value, uint32_t rank, uint8_t flag) {
        Store(std::tie(mOutfitId, mValue, mRank, mFlag), outfitId, value, rank, flag);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mOutfitId = 0;
    uint32_t mValue = 0;
    uint32_t mRank = 0;
    uint8_t mFlag = 0;
};

// An entry of the list of outfits.
class OutfitListEvent : public NetMessageOf<152, kValidWhenRead> {
public:
    enum Event : uint32_t { kEntry = 2, kIdOnly = 3 };

    uint32_t GetEvent() const { return mEvent; }
    uint32_t GetOutfitId() const { return mOutfitId; }
    uint32_t GetValue1() const { return mValue1; }
    uint32_t GetValue2() const { return mValue2; }
    const std::u16string& GetName() const { return mName; }
    const std::u16string& GetText() const { return mText; }

    // Stores all six fields whatever the event is, so a caller building a kIdOnly message still
    // has to pass the values and strings.
    void SetEntry(uint32_t event, uint32_t outfitId, uint32_t value1, uint32_t value2,
                  const std::u16string& name, const std::u16string& text) {
        Store(std::tie(mEvent, mOutfitId, mValue1, mValue2, mName, mText), event, outfitId, value1,
              value2, name, text);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mEvent = 2;
    uint32_t mOutfitId = 0;
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
    std::u16string mName;
    std::u16string mText;
};

// A key with three numbers, to which this class gives no unit or limit. SetBenefit replaces all
// four together, so changing one value means passing the other three again.
class OutfitBenefitMessage : public NetMessageOf<202, kValidWhenRead> {
public:
    uint32_t GetKey() const { return mKey; }
    uint32_t GetValue1() const { return mValue1; }
    uint32_t GetValue2() const { return mValue2; }
    uint32_t GetValue3() const { return mValue3; }

    void SetBenefit(uint32_t key, uint32_t value1, uint32_t value2, uint32_t value3) {
        Store(std::tie(mKey, mValue1, mValue2, mValue3), key, value1, value2, value3);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mKey = 0;
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
    uint32_t mValue3 = 0;
};
