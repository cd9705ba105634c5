/*
 * Transfers squad and tactics messages, using the same code for reading and writing. In the squad
 * action message the action number decides which fields follow the three fixed ones, so both ends
 * must apply the same table in the same order. Fields that an action does not use keep their old
 * contents on a read.
 */
#include "knclient/messages/ReplicationStreamMessage.h"

#include <initializer_list>

#include "core/FileLocal.h"
#include "knclient/messages/SocialFieldHelpers.h"

namespace {
namespace FILE_LOCAL {
bool ActionIn(uint32_t action, std::initializer_list<uint32_t> actions) {
    for (uint32_t candidate : actions) {
        if (candidate == action) {
            return true;
        }
    }
    return false;
}
}  // namespace FILE_LOCAL
}  // namespace

// ---------------------------------------------------------------- SquadDefinitionActionMessage

void SquadDefinitionActionMessage::SetCertifications(uint64_t certifications) {
    // Keeps the low kCertificationBits bits, the width TransferFields sends, so the member matches
    // what arrives.
    mCertifications = certifications & ((1ull << kCertificationBits) - 1);
    ClearPacked();
}

void SquadDefinitionActionMessage::TransferFields(NetMessageFields& fields) {
    using FILE_LOCAL::ActionIn;
    fields.Unsigned("action", mAction, 6);
    fields.Unsigned("definitionId", mDefinitionId, 16);
    fields.Unsigned("index", mIndex, 4);
    // Only 6 bits of the action travel, so the choices below use those bits alone. An mAction of
    // 71 is sent as 7, and the mask makes the writer add text1 just as the reader expects.
    const uint32_t action = mAction & 0x3F;
    if (action == 7) {
        fields.WideString("text1", mText1);
    }
    if (ActionIn(action, {10, 11, 12, 21, 22, 23, 24, 25, 38, 40})) {
        fields.Unsigned("memberPosition", mMemberPosition, 4);
    }
    if (action == 23 || action == 34) {
        fields.WideString("text2", mText2);
    }
    if (action == 25 || action == 34 || action == 36) {
        socialfields::Unsigned64(fields, "certifications", mCertifications, kCertificationBits);
    }
    // At most one of these follows, chosen by the action.
    if (ActionIn(action, {12, 13, 14, 15, 36, 37, 38})) {
        fields.Unsigned("value32", mValue32, 32);
    } else if (action == 19) {
        fields.WideString("text3", mText3);
    } else if (action == 20 || action == 34) {
        fields.Unsigned("value16", mValue16, 16);
    } else if (action == 24) {
        fields.WideString("text4", mText4);
    } else if (ActionIn(action, {28, 29, 30, 31})) {
        fields.Flag("flag", mFlag);
    } else if (action == 33) {
        fields.Unsigned("value3", mValue3, 3);
    }
    // Stands outside the chain because action 34 has already taken the value16 branch. Its full
    // order is text2, certifications, value16, extra3.
    if (action == 34) {
        fields.Unsigned("extra3", mExtra3, 3);
    }
}

// ----------------------------------------------------------------
// SquadDetailDefinitionUpdateMessage

void SquadDetailDefinitionUpdateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("definitionId", mDefinitionId, 16);
}

// ---------------------------------------------------------------- TacticsMessage

void TacticsMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("value", mValue, 16);
}
