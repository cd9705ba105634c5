/*
 * Declares the messages that carry a player's statistics, soul marks, experience and awards.
 * Callers fill a message through its setters or constructor and read it through getters, while
 * TransferFields moves the private members to or from the wire. In the statistics and award
 * messages a kind or flag decides which members are sent, so their getters mean something only
 * after that kind or flag has been checked. Many members are wider in memory than on the wire,
 * which limits the values they can usefully hold.
 */
#pragma once

// Experience, award, statistics and soul-mark messages.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

// One entry of the player's statistics, or one of two single numbers.
class AvatarStatisticsMessage : public NetMessageOf<127, kValidWhenRead> {
public:
    // Sizes the array and also sets how many pairs TransferFields moves, so changing it changes
    // the wire format.
    static constexpr int kPairCount = 4;
    // Categories at or above this are read and ignored.
    static constexpr uint32_t kCategoryCount = 30;

    uint32_t GetKind() const { return mKind; }
    // Kinds 2 and 3 carry a single number.
    bool IsSingleNumber() const { return (mKind & 7) == 2 || (mKind & 7) == 3; }
    // Carried only when IsSingleNumber is true; otherwise the category, stat id and values are
    // carried instead.
    uint32_t GetNumber() const { return mNumber; }
    uint32_t GetCategory() const { return mCategory; }
    uint32_t GetStatId() const { return mStatId; }
    // Pair 0..3, value 0 or 1 (0 outside).
    uint32_t GetValue(int pair, int which) const;

    // The kind should be 2 or 3, since with others TransferFields sends the entry fields and not
    // this number.
    void SetNumber(uint32_t kind, uint32_t number) {
        Store(std::tie(mKind, mNumber), kind, number);
    }
    void SetEntry(uint32_t kind, uint32_t category, uint32_t statId,
                  const uint32_t (&values)[kPairCount][2]);

    void TransferFields(NetMessageFields& fields) override;

private:
    // Kind 1 carries an entry, so a fresh message isn't a single number.
    uint32_t mKind = 1;
    uint32_t mNumber = 0;
    uint32_t mCategory = 0;
    uint32_t mStatId = 0;
    uint32_t mValues[kPairCount][2] = {};
};

// One soul mark.
struct SoulMark {
    std::string mTime;
    uint32_t mAuthorId = 0;
    std::u16string mAuthorName;
    // TypeText has keys for 1 to 3; other values are kept and sent unchanged.
    uint32_t mType = 0;
    std::u16string mText;
};

// The soul marks of one character; both directions.
class SoulMarkMessage : public NetMessageOf<157, kStartsValid> {
public:
    uint32_t GetCharacterId() const { return mCharacterId; }
    uint32_t GetMarkCount() const { return static_cast<uint32_t>(mMarks.size()); }
    // False past the end.
    bool GetMark(uint32_t index, SoulMark& mark) const;
    // The text key of a mark type, or null for an unknown type.
    static const char* TypeText(uint32_t type);

    void SetCharacterId(uint32_t characterId) {
        mCharacterId = characterId;
        ClearPacked();
    }
    // Appends at the end without looking for duplicates, so GetMark's indexes follow the order of
    // adding.
    void AddMark(const std::string& time, uint32_t authorId, const std::u16string& authorName,
                 uint32_t type, const std::u16string& text);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mCharacterId = 0;
    std::vector<SoulMark> mMarks;
};

class BattleExperienceMessage : public NetMessageOf<180, kValidWhenRead> {
public:
    // These are separate bits that combine: 5 means kShowAdjustment with kRabbitBonus. They fill
    // the 3-bit wire field, so a fourth flag would need a wider one.
    static constexpr uint32_t kShowAdjustment = 1;
    static constexpr uint32_t kDueToSupport = 2;
    static constexpr uint32_t kRabbitBonus = 4;

    uint32_t GetGuid() const { return mGuid; }
    uint32_t GetTotal() const { return mTotal; }
    uint32_t GetFlags() const { return mFlags; }

    void SetExperience(uint32_t guid, uint32_t total, uint32_t flags) {
        Store(std::tie(mGuid, mTotal, mFlags), guid, total, flags);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    // Held in 32 bits but sent in 16, so it must stay below 65536.
    uint32_t mGuid = 0;
    uint32_t mTotal = 0;
    uint32_t mFlags = 0;
};

class ExperienceAddedMessage : public NetMessageOf<184, kValidWhenRead> {
public:
    static constexpr uint32_t kMaxAmount = 0x7FFF;

    uint32_t GetAmount() const { return mAmount; }
    bool IsCommand() const { return mCommand == 1; }
    // The text key shown for the gain.
    const char* GetText() const;

    void SetExperience(uint32_t amount, bool command);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mAmount = 0;
    uint8_t mCommand = 0;
};

// The player's standing in one award.
class AvatarAwardMessage : public NetMessageOf<207, kValidWhenRead> {
public:
    uint32_t GetAwardId() const { return mAwardId; }
    // Check this before IsQualified: a completed award's message carries neither the qualified
    // flag nor the progress.
    bool IsCompleted() const { return mCompleted == 1; }
    uint32_t GetCompletedTime() const { return mCompletedTime; }
    bool IsQualified() const { return mQualified == 1; }
    uint32_t GetQualifiedTime() const { return mQualifiedTime; }
    uint32_t GetProgress() const { return mProgress; }
    uint32_t GetTarget() const { return mTarget; }
    uint32_t GetExtra() const { return mExtra; }

    // Leaves the qualified and progress members alone, as they aren't sent while mCompleted is 1.
    void SetCompleted(uint32_t awardId, uint32_t time, uint32_t extra) {
        Store(std::tie(mAwardId, mCompleted, mCompletedTime, mExtra), awardId, 1, time, extra);
    }
    // mCompleted has to become 0 here, or TransferFields would send the completed time instead.
    void SetQualified(uint32_t awardId, uint32_t time, uint32_t extra) {
        Store(std::tie(mAwardId, mCompleted, mQualified, mQualifiedTime, mExtra), awardId, 0, 1,
              time, extra);
    }
    // Both flags have to be 0, since either one would make TransferFields skip progress and
    // target.
    void SetProgress(uint32_t awardId, uint32_t progress, uint32_t target, uint32_t extra) {
        Store(std::tie(mAwardId, mCompleted, mQualified, mProgress, mTarget, mExtra), awardId, 0, 0,
              progress, target, extra);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mAwardId = 0;
    uint8_t mCompleted = 0;
    uint32_t mCompletedTime = 0;
    uint8_t mQualified = 0;
    uint32_t mQualifiedTime = 0;
    uint32_t mProgress = 0;
    uint32_t mTarget = 0;
    uint32_t mExtra = 0;
};

// Which award a player shows; both directions.
class DisplayedAwardMessage : public NetMessageOf<209, kStartsValid> {
public:
    // Travels as an ordinary 32-bit award id, so receivers must compare against it before looking
    // an award up.
    static constexpr uint32_t kNoAward = 0xFFFFFFFFu;

    DisplayedAwardMessage() = default;
    DisplayedAwardMessage(uint32_t guid, uint32_t awardId, uint32_t slot)
        : mGuid(guid), mAwardId(awardId), mSlot(slot) {}

    uint32_t GetGuid() const { return mGuid; }
    uint32_t GetAwardId() const { return mAwardId; }
    uint32_t GetSlot() const { return mSlot; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mGuid = 0;
    uint32_t mAwardId = kNoAward;
    // Sent in 4 bits, so slots run from 0 to 15.
    uint32_t mSlot = 0;
};
