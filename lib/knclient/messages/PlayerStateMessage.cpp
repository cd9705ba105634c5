/*
 * Moves the fields of each message between its members and the wire. One TransferFields serves
 * both directions: the fields object either writes the members or fills them, and IsReading() is
 * asked only where the two differ. The order and widths of the calls are the wire format, so both
 * ends have to agree on them. An optional part depends on a field transferred earlier in the same
 * call, so a read tests the received value. When such a part is absent, its members keep their old
 * contents, except for the flags of PlayerStateMessage.
 */
#include "knclient/messages/PlayerStateMessage.h"

#include "knclient/messages/MessageFieldCodecs.h"

void PlayerStateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    fields.Velocity("velocity", mVelocity[0], mVelocity[1], mVelocity[2]);
    fields.Angle8("heading", mHeading);
    fields.Angle8("viewPitch", mViewPitch);
    fields.Angle8("viewYaw", mViewYaw);
    fields.Unsigned("timestamp", mTimestamp, 10);
    // Writing derives this bit from the members; reading replaces the value computed here with the
    // received one. A flag counts only when it is exactly 1. With just mCloaked at 1 the bit is 0
    // and the four flags follow; with all four at 0 it is 1 and the message ends there.
    uint8_t noFlags =
        (mActionFlag == 1 || mJumping == 1 || mJumpThrust == 1 || mCloaked == 1) ? 0 : 1;
    fields.Flag("noFlags", noFlags);
    if (noFlags == 1) {
        if (fields.IsReading()) {
            // The flags were left out because all were clear, so a message object that is read
            // again must drop its old ones. Otherwise an avatar that was cloaked before would stay
            // cloaked.
            mActionFlag = mJumping = mJumpThrust = mCloaked = 0;
        }
        return;
    }
    fields.Flag("actionFlag", mActionFlag);
    fields.Flag("jumping", mJumping);
    fields.Flag("jumpThrust", mJumpThrust);
    fields.Flag("cloaked", mCloaked);
}

// A fixed layout without optional parts. The last three members are uint32_t but travel in 8, 4
// and 2 bits, which leaves room for 0..255, 0..15 and 0..3.
void CargoMountPointStatusMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("carrierGuid", mCarrierGuid, 16);
    fields.Unsigned("cargoGuid", mCargoGuid, 16);
    fields.Unsigned("mountingGuid", mMountingGuid, 16);
    fields.Unsigned("dismountingGuid", mDismountingGuid, 16);
    fields.Unsigned("mountPoint", mMountPoint, 8);
    fields.Unsigned("status", mStatus, 4);
    fields.Unsigned("orientation", mOrientation, 2);
}

// Keeps the scaled form in the member: 1.5 is stored as 1500, and GetDirection() undoes it. It
// does not set mLockDirection, without which the direction is not sent.
void ServerVehicleOverrideMsg::SetDirection(float direction) {
    mDirectionWire = direction * 1000.0f;
    ClearPacked();
}

void ServerVehicleOverrideMsg::TransferFields(NetMessageFields& fields) {
    fields.Flag("lockThrottle", mLockThrottle);
    fields.Flag("lockDirection", mLockDirection);
    fields.Flag("reverse", mReverse);
    fields.Flag("notify", mNotify);
    fields.Unsigned("inputHoldA", mInputHoldA, 2);
    fields.Unsigned("inputHoldB", mInputHoldB, 2);
    fields.Unsigned("speed", mSpeed, 9);
    // A read without the lock leaves the earlier direction in place, so check mLockDirection
    // before using GetDirection().
    if (mLockDirection == 1) {
        fields.Raw32("direction", mDirectionWire);
    }
}

void TargetingInfoMessage::AddEntry(uint16_t guid, float health, float armor) {
    Entry entry;
    entry.guid = guid;
    // The limit 255 matches the 8 bits used on the wire. A health of 0.5 gives 127.5, is cut to
    // 127 and comes back from GetHealth() as about 0.498.
    entry.health = MessageFieldCodecs::TruncateToRange(static_cast<double>(health) * 255.0, 255);
    entry.armor = MessageFieldCodecs::TruncateToRange(static_cast<double>(armor) * 255.0, 255);
    mEntries.push_back(entry);
    ClearPacked();
}

void TargetingInfoMessage::TransferFields(NetMessageFields& fields) {
    // The count has 8 bits, so of 300 entries the first 255 are written; the vector itself is not
    // shortened.
    uint32_t count = mEntries.size() > 255 ? 255u : static_cast<uint32_t>(mEntries.size());
    // The 32 equals the bits of one entry, 16 + 8 + 8, and has to change along with the fields in
    // the loop.
    fields.Count("count", count, 8, 32);
    if (fields.IsReading()) {
        mEntries.clear();
    }
    for (uint32_t i = 0; i < count; ++i) {
        Entry incoming;
        // Writing refers to the stored entry. Reading needs the local one, since the vector has
        // just been cleared and mEntries[i] would be out of range.
        Entry& entry = fields.IsReading() ? incoming : mEntries[i];
        fields.Unsigned("guid", entry.guid, 16);
        fields.Unsigned("health", entry.health, 8);
        fields.Unsigned("armor", entry.armor, 8);
        if (fields.IsReading()) {
            mEntries.push_back(incoming);
        }
    }
}

void DroppodLaunchResponseMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("response", mResponse, 4);
    fields.Unsigned("requesterGuid", mRequesterGuid, 16);
    fields.Unsigned("zoneId", mZoneId, 16);
    fields.Raw32("x", mX);
    fields.Raw32("y", mY);
    if (mResponse == kQueued) {
        fields.Unsigned("queueValue1", mQueueValue1, 32);
        fields.Unsigned("queueValue2", mQueueValue2, 32);
    }
}

void AvatarVehicleTimerMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
    MessageFieldCodecs::BufferedText(fields, "timerName", mTimerName, kNameCapacity);
    fields.Unsigned("duration", mDuration, 32);
    fields.Flag("isPurchaseTimer", mIsPurchaseTimer);
}

void DelayedPathMountMsg::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
    fields.Unsigned("targetGuid", mTargetGuid, 16);
    fields.Unsigned("pathIndex", mPathIndex, 8);
    fields.Flag("flag", mFlag);
}

OrbitalShuttleTimeMsg::OrbitalShuttleTimeMsg(int entryCount) {
    // Clamped before the cast, because a negative int would become a huge size_t. -1 gives 0
    // entries and 9 gives 7, the most that the 3-bit count can hold.
    const int count = entryCount < 0 ? 0 : (entryCount > kMaxEntries ? kMaxEntries : entryCount);
    mEntries.resize(static_cast<size_t>(count));
}

void OrbitalShuttleTimeMsg::TransferFields(NetMessageFields& fields) {
    // mEntries is public and can grow past the constructor's limit, so the count is capped again
    // here.
    uint32_t count = mEntries.size() > static_cast<size_t>(kMaxEntries)
                         ? static_cast<uint32_t>(kMaxEntries)
                         : static_cast<uint32_t>(mEntries.size());
    // One entry takes 16 + 16 + 6 = 38 bits. The count travels ahead of the other fields, while
    // the entries come after them.
    fields.Count("entryCount", count, 3, 38);
    fields.Unsigned("shuttleState", mShuttleState, 3);
    fields.Unsigned("unusedState", mUnusedState, 3);
    fields.Unsigned("time1", mTime1, 32);
    fields.Unsigned("time2", mTime2, 32);
    fields.Flag("flag", mFlag);
    fields.Unsigned("time3", mTime3, 32);
    if (fields.IsReading()) {
        mEntries.clear();
    }
    for (uint32_t i = 0; i < count; ++i) {
        Entry incoming;
        Entry& entry = fields.IsReading() ? incoming : mEntries[i];
        fields.Unsigned("padGuid", entry.padGuid, 16);
        fields.Unsigned("shuttleGuid", entry.shuttleGuid, 16);
        // The offset is biased on the wire only; the member keeps its value.
        uint32_t code = static_cast<uint32_t>(entry.offset + kOffsetBias) & 63u;
        // Offset 0 goes out as 20 and 43 as 63, but 44 would wrap to 0 and arrive as -20. On
        // reading, the code computed from the blank local entry is replaced by the received one.
        fields.Unsigned("offset", code, 6);
        if (fields.IsReading()) {
            incoming.offset = static_cast<int32_t>(code) - kOffsetBias;
            mEntries.push_back(incoming);
        }
    }
}

// Start position and vector travel as raw 32-bit values, not through Position and Velocity. The
// times stay in milliseconds here; GetTimeSeconds() converts them.
void DroppodFreefallingMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Raw32("startPositionX", mStartPosition[0]);
    fields.Raw32("startPositionY", mStartPosition[1]);
    fields.Raw32("startPositionZ", mStartPosition[2]);
    fields.Raw32("times1", mTimesMs[0]);
    fields.Raw32("times2", mTimesMs[1]);
    fields.Raw32("times3", mTimesMs[2]);
    fields.Raw32("vectorX", mVector[0]);
    fields.Raw32("vectorY", mVector[1]);
    fields.Raw32("vectorZ", mVector[2]);
    fields.Angle8("orientation1X", mOrientation1[0]);
    fields.Angle8("orientation1Y", mOrientation1[1]);
    fields.Angle8("orientation1Z", mOrientation1[2]);
    fields.Angle8("orientation2X", mOrientation2[0]);
    fields.Angle8("orientation2Y", mOrientation2[1]);
    fields.Angle8("orientation2Z", mOrientation2[2]);
}

// 2047 is the largest number that fits the 11 bits of a level. 1.0 gives 1000, while 0.7f lies
// just under 0.7 and is cut to 699. The caller stores the result in the level member itself.
uint32_t OxygenStateMessage::EncodeLevel(float level) {
    return MessageFieldCodecs::TruncateToRange(static_cast<double>(level) * 1000.0, 2047);
}

void OxygenStateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
    fields.Unsigned("avatarLevel", mAvatarLevel, 11);
    fields.Flag("avatarActive", mAvatarActive);
    fields.Flag("hasVehicle", mHasVehicle);
    if (mHasVehicle == 1) {
        fields.Unsigned("vehicleGuid", mVehicleGuid, 16);
        fields.Unsigned("vehicleLevel", mVehicleLevel, 11);
        fields.Flag("vehicleActive", mVehicleActive);
    }
}

void OffshoreVehicleMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
    fields.Unsigned("vehicleGuid", mVehicleGuid, 16);
    fields.Unsigned("offshoreState", mOffshoreState, 2);
}

void PlayerStasisMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Flag("inStasis", mInStasis);
}

void AvatarDeadStateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("state", mState, 3);
    fields.Unsigned("timeA", mTimeA, 32);
    fields.Unsigned("timeB", mTimeB, 32);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    fields.Unsigned("mapValue", mMapValue, 32);
    fields.Flag("restorePlayer", mRestorePlayer);
}

// The state and the lash counter are independent: either, both or neither may be present, each
// behind its own flag.
void PlayerStateShiftMessage::TransferFields(NetMessageFields& fields) {
    fields.Flag("hasState", mHasState);
    if (mHasState == 1) {
        fields.Unsigned("stateCounter", mStateCounter, 3);
        fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
        fields.Angle8("heading", mHeading);
        fields.Velocity("velocity", mVelocity[0], mVelocity[1], mVelocity[2]);
    }
    fields.Flag("hasLashCounter", mHasLashCounter);
    if (mHasLashCounter == 1) {
        fields.Unsigned("lashCounter", mLashCounter, 3);
    }
}

void ZipLineMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
    fields.Flag("flag", mFlag);
    fields.Unsigned("action", mAction, 2);
    // Unsigned arithmetic lets -1 wrap to 0 without signed overflow. Reading 0 gives 0xFFFFFFFF,
    // which turns back into -1.
    uint32_t path = static_cast<uint32_t>(mPathIndex) + 1u;
    fields.Unsigned("pathIndex", path, 32);
    if (fields.IsReading()) {
        mPathIndex = static_cast<int32_t>(path - 1u);
    }
    if (mAvatarGuid != 0) {
        fields.Raw32("positionX", mPosition[0]);
        fields.Raw32("positionY", mPosition[1]);
        fields.Raw32("positionZ", mPosition[2]);
    }
}
