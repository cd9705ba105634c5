/*
 * Stores and transfers the statistics, soul-mark, experience and award messages. Several layouts
 * depend on a kind or flag sent early in the message, so TransferFields must handle that member
 * before it branches on it, for reading as well as writing. Setters that assign members directly
 * end with ClearPacked, since a form packed earlier would no longer match. The text lookups return
 * string keys, not text ready to show.
 */
#include "knclient/messages/AvatarAwardMessage.h"

// ---------------------------------------------------------------- AvatarStatisticsMessage

uint32_t AvatarStatisticsMessage::GetValue(int pair, int which) const {
    // Both indexes are signed, so negative ones are tested too. A stored value can also be 0, so
    // the result alone doesn't reveal a bad index.
    if (pair < 0 || pair >= kPairCount || which < 0 || which > 1) {
        return 0;
    }
    return mValues[pair][which];
}

void AvatarStatisticsMessage::SetEntry(uint32_t kind, uint32_t category, uint32_t statId,
                                       const uint32_t (&values)[kPairCount][2]) {
    // The kind should not be 2 or 3 here: TransferFields would then send mNumber and leave this
    // entry out.
    mKind = kind;
    mCategory = category;
    mStatId = statId;
    for (int i = 0; i < kPairCount; ++i) {
        mValues[i][0] = values[i][0];
        mValues[i][1] = values[i][1];
    }
    ClearPacked();
}

void AvatarStatisticsMessage::TransferFields(NetMessageFields& fields) {
    // The kind goes first because it decides what follows. IsSingleNumber masks it to these 3
    // bits, so a stored 10 branches as 2.
    fields.Unsigned("kind", mKind, 3);
    if (IsSingleNumber()) {
        fields.Unsigned("number", mNumber, 32);
        return;
    }
    fields.Unsigned("category", mCategory, 5);
    fields.Unsigned("statId", mStatId, 11);
    for (auto& pair : mValues) {
        fields.Unsigned("values", pair[0], 32);
        fields.Unsigned("values", pair[1], 32);
    }
}

// ---------------------------------------------------------------- SoulMarkMessage

bool SoulMarkMessage::GetMark(uint32_t index, SoulMark& mark) const {
    // On a miss, mark is left untouched, so callers must check the result before using it.
    if (index >= mMarks.size()) {
        return false;
    }
    mark = mMarks[index];
    return true;
}

const char* SoulMarkMessage::TypeText(uint32_t type) {
    switch (type) {
        case 1:
            return "@sm_pn";
        case 2:
            return "@sm_pp";
        case 3:
            return "@sm_pv";
        default:
            return nullptr;
    }
}

void SoulMarkMessage::AddMark(const std::string& time, uint32_t authorId,
                              const std::u16string& authorName, uint32_t type,
                              const std::u16string& text) {
    mMarks.push_back(SoulMark{time, authorId, authorName, type, text});
    ClearPacked();
}

void SoulMarkMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("characterId", mCharacterId, 32);
    // Marks are added as they arrive, never reserved by the sent count.
    fields.List("count", mMarks, 32, 88, [&](SoulMark& mark) {
        fields.Text("time", mark.mTime);
        fields.Unsigned("authorId", mark.mAuthorId, 32);
        fields.WideString("authorName", mark.mAuthorName);
        fields.Unsigned("type", mark.mType, 32);
        fields.WideString("text", mark.mText);
    });
}

// ---------------------------------------------------------------- BattleExperienceMessage

void BattleExperienceMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid", mGuid, 16);
    fields.Unsigned("total", mTotal, 32);
    // The 3 bits are just enough for the flags 1, 2 and 4 together.
    fields.Unsigned("flags", mFlags, 3);
}

// ---------------------------------------------------------------- ExperienceAddedMessage

const char* ExperienceAddedMessage::GetText() const {
    return mCommand == 1 ? "@Award_IncreasedCommandExperience" : "@Award_IncreasedBattleExperience";
}

void ExperienceAddedMessage::SetExperience(uint32_t amount, bool command) {
    mAmount = amount;
    mCommand = command ? 1 : 0;
    ClearPacked();
}

void ExperienceAddedMessage::TransferFields(NetMessageFields& fields) {
    // 15 bits hold at most 32767, which is kMaxAmount.
    fields.Unsigned("amount", mAmount, 15);
    fields.Flag("command", mCommand);
}

// ---------------------------------------------------------------- AvatarAwardMessage

void AvatarAwardMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("awardId", mAwardId, 32);
    fields.Flag("completed", mCompleted);
    // The flags pick one of three layouts: a completed time, a qualified time, or progress with
    // its target. On a read, members of the layouts not taken keep their earlier values, so
    // receivers must test the flags before using them.
    if (mCompleted == 1) {
        fields.Unsigned("completedTime", mCompletedTime, 32);
    } else {
        fields.Flag("qualified", mQualified);
        if (mQualified == 1) {
            fields.Unsigned("qualifiedTime", mQualifiedTime, 32);
        } else {
            fields.Unsigned("progress", mProgress, 32);
            fields.Unsigned("target", mTarget, 32);
        }
    }
    // Sent in all three layouts, after whichever branch was taken.
    fields.Unsigned("extra", mExtra, 8);
}

// ---------------------------------------------------------------- DisplayedAwardMessage

void DisplayedAwardMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid", mGuid, 16);
    fields.Unsigned("awardId", mAwardId, 32);
    fields.Unsigned("slot", mSlot, 4);
}
