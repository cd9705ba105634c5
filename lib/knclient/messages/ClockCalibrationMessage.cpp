/*
 * Packs and unpacks the session upkeep messages and holds the small checks and lookups their users
 * need. Each TransferFields walks its fields in wire order for both directions. Where a field
 * decides what follows, as the sync kind, the point count and the remove flag do, it is
 * transferred before the fields that depend on it. Methods that change a message end with
 * ClearPacked(), so that a form packed earlier is not reused.
 */
#include "knclient/messages/ClockCalibrationMessage.h"

#include <cmath>

#include "knclient/messages/SocialFieldHelpers.h"

// ---------------------------------------------------------------- LinkDeadAwarenessMsg

const char* LinkDeadAwarenessMsg::EventText(uint32_t event, bool aircraft) {
    // The aircraft argument matters for event 1 only. The event field is 4 bits wide, so a
    // received message can hold 9..15; those give null, and the caller has to test for it.
    switch (event) {
        case 0:
            return "@DriverMayBeLinkDead";
        case 1:
            return aircraft ? "@DriverIsLinkDead_Aircraft" : "@DriverIsLinkDead";
        case 2:
            return "@DriverMayBeLinkDead_HasParent";
        case 3:
            return "@DriverIsLinkDead_HasParent";
        case 4:
            return "@DriverParentMayBeLinkDead";
        case 5:
            return "@DriverParentIsLinkDead";
        case 6:
            return "@DriverParentBackInControl";
        case 7:
            return "@VehicleIsNowLanding";
        case 8:
            return "@VehicleBadPositionBailingOccupants";
        default:
            return nullptr;
    }
}

void LinkDeadAwarenessMsg::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("playerGuid", mPlayerGuid, 16);
    fields.Unsigned("vehicleGuid", mVehicleGuid, 16);
    fields.Unsigned("event", mEvent, 4);
}

// ---------------------------------------------------------------- SyncMessage

void SyncMessage::AddRecord(const SyncObjectRecord& record) {
    mRecords.push_back(record);
    ClearPacked();
}

void SyncMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("kind", mKind, 32);
    // Kinds 1 and 5 carry one value and kind 2 carries the records. Any other kind, the report (3)
    // among them, is complete after the kind itself.
    if (mKind == kBegin || mKind == kDataChecksum) {
        fields.Unsigned("value", mValue, 32);
    }
    if (mKind != kRecords) {
        return;
    }
    // Entries are added as they arrive: a count larger than the packet ends
    // in an underflow, never in a large reservation.
    fields.List("recordCount", mRecords, 32, 184, [&](SyncObjectRecord& record) {
        // Handles one record in either direction. The coordinates go as raw 32-bit values and not
        // through Position, which the debug drawing uses for its points.
        fields.Text("name", record.mName);
        fields.Unsigned("mapGuid", record.mMapGuid, 32);
        fields.Unsigned("guid", record.mGuid, 16);
        fields.Unsigned("typeId", record.mTypeId, 32);
        fields.Raw32("x", record.mPosition[0]);
        fields.Raw32("y", record.mPosition[1]);
        fields.Raw32("z", record.mPosition[2]);
    });
}

// ---------------------------------------------------------------- DebugDrawMessage

const float* DebugDrawMessage::GetPoint(int index) const {
    // With a count of 2, indexes 0 and 1 give a pointer to three floats inside this message, while
    // -1 and 2 give null.
    if (index < 0 || static_cast<uint32_t>(index) >= mPointCount) {
        return nullptr;
    }
    return mPoints[index];
}

void DebugDrawMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("kind", mKind, 3);
    fields.Unsigned("object", mObject, 32);
    fields.Raw32("value1", mValue1);
    fields.Raw32("value2", mValue2);
    fields.Count("count", mPointCount, 2, 56);
    // The second bound keeps the loop inside mPoints whatever the count holds.
    for (uint32_t i = 0; i < mPointCount && i < kMaxPoints; ++i) {
        fields.Position("point", mPoints[i][0], mPoints[i][1], mPoints[i][2]);
    }
}

// ---------------------------------------------------------------- ClockCalibrationMessage

bool ClockCalibrationMessage::IsUsableTimeScale() const {
    // NaN and the infinities fail the first test, zero and negative rates the second.
    // TransferFields stores a received rate unchecked, so ask here before using it.
    return std::isfinite(mTimeScale) && mTimeScale > 0.0;
}

void ClockCalibrationMessage::TransferFields(NetMessageFields& fields) {
    socialfields::RawDouble(fields, "timeScale", mTimeScale);
}

// ---------------------------------------------------------------- CharacterKnowledgeMessage

void CharacterKnowledgeMessage::SetRemove(uint32_t characterId) {
    mCharacterId = characterId;
    mRemove = 1;
    // A removal sends only the id and the flag. The certifications and knowledge values keep what
    // they held, so read them only when IsRemove() is false.
    mName.clear();
    ClearPacked();
}

void CharacterKnowledgeMessage::SetKnowledge(uint32_t characterId, const std::u16string& name,
                                             uint64_t certifications, uint32_t a, uint32_t b,
                                             uint32_t c) {
    mCharacterId = characterId;
    mRemove = 0;
    mName = name;
    // Keeps bits 0..45, the width that is sent: bit 45 survives, bit 46 is dropped. The 64-bit
    // constant is needed because the shift by 46 would not fit a 32-bit one.
    mCertifications = certifications & ((1ull << kCertificationBits) - 1);
    mKnowledgeA = a;
    mKnowledgeB = b;
    mKnowledgeC = c;
    ClearPacked();
}

void CharacterKnowledgeMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("characterId", mCharacterId, 32);
    fields.Flag("remove", mRemove);
    // The reader stops at the same point, so a field added below is never part of a removal.
    if (mRemove == 1) {
        return;
    }
    fields.WideString("name", mName);
    socialfields::Unsigned64(fields, "certifications", mCertifications, kCertificationBits);
    fields.Unsigned("knowledgeA", mKnowledgeA, 6);
    fields.Unsigned("knowledgeB", mKnowledgeB, 3);
    fields.Unsigned("knowledgeC", mKnowledgeC, 16);
}

// ---------------------------------------------------------------- MailMessage

void MailMessage::TransferFields(NetMessageFields& fields) {
    // Nothing but their order tells the three texts apart on the wire.
    fields.Text("from", mFrom);
    fields.Text("subject", mSubject);
    fields.Text("text", mText);
}
