/*
 * Lays out the wire fields of the action, generic action and attribute messages. One
 * TransferFields per message serves both reading and writing, so the order and widths of its calls
 * are the format that both ends must share. The four coded messages take their code width from
 * kCodeCount through ActionCodeWidth, and their constructors test against the same count before
 * storing anything.
 */
#include "knclient/messages/ActionResultMessage.h"

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {
// 62 codes need 6 bits, since 32 < 62 <= 64. Raising a kCodeCount past a power of two widens its
// field and shifts what follows it on the wire.
constexpr int kGenericObjectActionWidth = ActionCodeWidth(GenericObjectActionMessage::kCodeCount);
constexpr int kGenericObjectAction2Width = ActionCodeWidth(GenericObjectAction2Message::kCodeCount);
constexpr int kGenericActionWidth = ActionCodeWidth(GenericActionMessage::kCodeCount);
constexpr int kActionAtPositionWidth =
    ActionCodeWidth(GenericObjectActionAtPositionMessage::kCodeCount);
}  // namespace FILE_LOCAL
}  // namespace

void ActionResultMessage::TransferFields(NetMessageFields& fields) {
    fields.Flag("success", mSuccess);
    // The error code travels only with a failure. The flag must be transferred first, because on a
    // read this test uses the value just received.
    if (mSuccess != 1) {
        fields.Unsigned("errorCode", mErrorCode, 32);
    } else if (fields.IsReading()) {
        // A reused message could still hold the error of an earlier failure, so a successful read
        // clears it.
        mErrorCode = 0;
    }
}

void ActionProgressMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("actionKind", mActionKind, 4);
    fields.Unsigned("progressValue", mProgress, 32);
}

void ActionCancelMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid1", mGuid1, 16);
    fields.Unsigned("guid2", mGuid2, 16);
    fields.Unsigned("actionKind", mActionKind, 4);
}

void ActionCancelAcknowledgeMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid", mGuid, 16);
    fields.Unsigned("actionKind", mActionKind, 4);
}

void SetEmpireMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("empire", mEmpire, 2);
}

void KorvaneAttributeMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("attribute", mAttribute, 8);
    fields.Unsigned("value", mValue, 32);
}

GenericObjectActionMessage::GenericObjectActionMessage(uint16_t objectGuid, uint32_t code) {
    if (code >= kCodeCount) {
        // The members keep their defaults here, and 0 is itself a legal code, so a refusal shows
        // in the opcode and not in mCode.
        SetOpcode(0, false);
        return;
    }
    mObjectGuid = objectGuid;
    mCode = code;
}

void GenericObjectActionMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("actionCode", mCode, FILE_LOCAL::kGenericObjectActionWidth);
}

void ObjectDetectedMessage::AddDetected(uint16_t guid) {
    AppendBounded(mDetected, guid, kMaxDetected);
}

void ObjectDetectedMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid1", mGuid1, 16);
    fields.Unsigned("guid2", mGuid2, 16);
    fields.Unsigned("value", mValue, 8);
    // The list keeps its cap; the rest of the entries are consumed.
    fields.List(
        "count", mDetected, 6, 16,
        [&](uint16_t& guid) { fields.Unsigned("detectedGuid", guid, 16); }, kMaxDetected);
}

GenericObjectAction2Message::GenericObjectAction2Message(uint32_t code, uint16_t guid1,
                                                         uint16_t guid2) {
    if (code >= kCodeCount) {
        SetOpcode(0, false);
        return;
    }
    mCode = code;
    mGuid1 = guid1;
    mGuid2 = guid2;
}

void GenericObjectAction2Message::TransferFields(NetMessageFields& fields) {
    // The code comes before the guids here, while GenericObjectActionMessage puts its guid first.
    fields.Unsigned("actionCode", mCode, FILE_LOCAL::kGenericObjectAction2Width);
    fields.Unsigned("guid1", mGuid1, 16);
    fields.Unsigned("guid2", mGuid2, 16);
}

void KorvaneStringAttributeMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("attribute", mAttribute, 8);
    fields.WideString("text", mText);
}

GenericActionMessage::GenericActionMessage(uint32_t code) {
    if (code >= kCodeCount) {
        SetOpcode(0, false);
        return;
    }
    mCode = code;
}

void GenericActionMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("actionCode", mCode, FILE_LOCAL::kGenericActionWidth);
}

GenericObjectActionAtPositionMessage::GenericObjectActionAtPositionMessage(
    uint16_t objectGuid, uint32_t code, const float position[3]) {
    if (code >= kCodeCount) {
        SetOpcode(0, false);
        return;
    }
    mObjectGuid = objectGuid;
    mCode = code;
    for (int i = 0; i < 3; ++i) {
        mPosition[i] = position[i];
    }
}

void GenericObjectActionAtPositionMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    // A single legal code would need no bits, but the minimum width of 1 keeps this field on the
    // wire.
    fields.Unsigned("actionCode", mCode, FILE_LOCAL::kActionAtPositionWidth);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
}
