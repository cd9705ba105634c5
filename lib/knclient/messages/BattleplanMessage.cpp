/*
 * Stores and transfers battleplan drawings, uplink requests with their answers and markers, and
 * orbital strike waypoints. The layouts vary with a kind, type or flag, which is transferred first
 * and then decides which fields follow. A battleplan is a bounded list of drawing actions, and
 * TransferAction handles one action at a time for it. Drawing coordinates and sizes are quantized
 * to a few bits, so they come back rounded to a grid.
 */
#include "knclient/messages/BattleplanMessage.h"

#include "knclient/messages/SocialFieldHelpers.h"

// ---------------------------------------------------------------- UplinkPositionEvent

void UplinkPositionEvent::SetMarker(float x, float y, float z, uint32_t iconType, float value1,
                                    float value2, uint32_t value3, uint32_t value4, uint8_t flag) {
    // The kind and marker id are not set here. The kind decides how much of this is sent; the
    // flag, for one, goes out only with kinds 1 and 2.
    mPosition[0] = x;
    mPosition[1] = y;
    mPosition[2] = z;
    mIconType = iconType;
    mValue1 = value1;
    mValue2 = value2;
    mValue3 = value3;
    mValue4 = value4;
    mFlag = flag;
    ClearPacked();
}

void UplinkPositionEvent::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("kind", mKind, 3);
    // Masked to the 3 bits sent. Kinds 0 to 2 carry a whole marker, 3 and 4 only the marker id,
    // and 5 to 7 nothing more.
    const uint32_t kind = mKind & 7;
    if (kind <= 2) {
        fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
        fields.Unsigned("iconType", mIconType, 8);
    }
    if (kind <= 4) {
        fields.Unsigned("markerId", mMarkerId, 16);
    }
    // Same test as the first block, but the two can't be merged: the marker id lies between them
    // on the wire.
    if (kind <= 2) {
        fields.Raw32("value1", mValue1);
        fields.Raw32("value2", mValue2);
        fields.Unsigned("value3", mValue3, 32);
        fields.Unsigned("value4", mValue4, 32);
    }
    if (kind == 1 || kind == 2) {
        fields.Flag("flag", mFlag);
    }
}

// ---------------------------------------------------------------- UplinkRequest

void UplinkRequest::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("kind", mKind, 4);
    // Only a target request has coordinates. The flag after them is sent for each kind, so its
    // place on the wire depends on this branch.
    if ((mKind & 0xF) == kTargetKind) {
        socialfields::MapCoordinate(fields, "x", mX);
        socialfields::MapCoordinate(fields, "y", mY);
    }
    fields.Flag("flag", mFlag);
}

// ---------------------------------------------------------------- UplinkResponse

const char* UplinkResponse::ResultText(uint32_t result) {
    // Codes 1, 4 and anything from 9 up have no text of their own and share the general error key.
    switch (result) {
        case 0:
            return "@UplinkSuccess";
        case 2:
            return "@UplinkErrorRank";
        case 3:
            return "@UplinkErrorNotReady";
        case 5:
            return "@UplinkErrorInside";
        case 6:
            return "@UplinkErrorOutOfRange";
        case 7:
            return "@UplinkErrorBadPosition";
        case 8:
            return "@UplinkErrorUnsupportedZone";
        default:
            return "@UplinkError";
    }
}

void UplinkResponse::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("kind", mKind, 3);
    fields.Unsigned("result", mResult, 4);
}

// ---------------------------------------------------------------- BattleplanMessage

const BattleplanAction* BattleplanMessage::GetAction(uint32_t index) const {
    // The pointer leads into the vector, so it must not be kept across AddAction, ClearActions or
    // another read.
    return index < mActions.size() ? &mActions[index] : nullptr;
}

bool BattleplanMessage::AddAction(const BattleplanAction& action) {
    // Passes on AppendBounded's answer, so callers can notice when the limit stopped an action
    // from being added.
    return AppendBounded(mActions, action, kMaxActions);
}

void BattleplanMessage::ClearActions() {
    mActions.clear();
    ClearPacked();
}

void BattleplanMessage::TransferAction(NetMessageFields& fields, BattleplanAction& action) {
    fields.Unsigned("type", action.mType, 4);
    // The type picks the fields that follow, so a reader must have it first. A new type needs its
    // case here on both ends, or the rest of the list is misread.
    switch (action.mType & 0xF) {
        case BattleplanAction::kPen:
            // Larger sizes give smaller codes: 16 is code 0, 0.5 code 31.
            fields.Quantized("size", action.mSize, 16.0f, 0.0f, 5);
            fields.Unsigned("style", action.mStyle, 3);
            break;
        case BattleplanAction::kPoint:
            // The range of 16384 over 2^11 codes gives steps of 8 units: -4096 is code 0 and 0 is
            // code 512.
            fields.Quantized("x", action.mX, -4096.0f, 12288.0f, 11);
            fields.Quantized("y", action.mY, -4096.0f, 12288.0f, 11);
            break;
        case BattleplanAction::kCircle:
            fields.Quantized("x", action.mX, -4096.0f, 12288.0f, 11);
            fields.Quantized("y", action.mY, -4096.0f, 12288.0f, 11);
            // Reversed like the pen size: 1024 is code 0 and each further code takes off 0.5.
            fields.Quantized("radius", action.mRadius, 1024.0f, 0.0f, 11);
            break;
        case BattleplanAction::kLabel:
            fields.Quantized("x", action.mX, -4096.0f, 12288.0f, 11);
            fields.Quantized("y", action.mY, -4096.0f, 12288.0f, 11);
            fields.Unsigned("style", action.mStyle, 3);
            // Six bits allow indexes 0 to 63; kDeleteLabel carries the same index without the rest
            // of the label.
            fields.Unsigned("labelIndex", action.mLabelIndex, 6);
            fields.WideString("text", action.mText);
            break;
        case BattleplanAction::kDeleteLabel:
            fields.Unsigned("labelIndex", action.mLabelIndex, 6);
            break;
        // A type without a case has no fields beyond its 4 type bits, and the list goes on with
        // the next action.
        default:
            break;
    }
}

void BattleplanMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("planId", mPlanId, 32);
    fields.WideString("name", mName);
    fields.Unsigned("drawingId", mDrawingId, 16);
    // The message holds 32 actions: further received ones are read and dropped.
    fields.List(
        "count", mActions, 8, 4, [&](BattleplanAction& action) { TransferAction(fields, action); },
        kMaxActions);
}

// ---------------------------------------------------------------- OrbitalStrikeWaypointMessage

void OrbitalStrikeWaypointMessage::SetWaypoint(uint32_t guid, bool has, float x, float y) {
    mGuid = guid;
    mHasWaypoint = has ? 1 : 0;
    // Stored even when has is false, though TransferFields then leaves both coordinates out.
    mX = x;
    mY = y;
    ClearPacked();
}

void OrbitalStrikeWaypointMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid", mGuid, 16);
    fields.Flag("hasWaypoint", mHasWaypoint);
    // On a read without a waypoint, mX and mY keep their earlier values, so check mHasWaypoint
    // before using them.
    if (mHasWaypoint == 1) {
        socialfields::MapCoordinate(fields, "x", mX);
        socialfields::MapCoordinate(fields, "y", mY);
    }
}
