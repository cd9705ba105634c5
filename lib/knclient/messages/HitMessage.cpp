/*
 * Packs and unpacks messages about hits, collisions, lashes and destroyed objects. Optional parts
 * are announced by presence flags, which the setters derive from the guids so that flag and value
 * agree when the message is written. TransferFields uses those same flags in both directions to
 * decide which fields follow. The lash message adds a check after reading, and the splash message
 * appends its target list after the regular fields on writing.
 */
#include "knclient/messages/HitMessage.h"

// ---------------------------------------------------------------- HitMessage

HitMessage::HitMessage(uint32_t timestamp, uint16_t targetGuid, uint16_t projectileGuid,
                       const float referencePosition[3], const float hitPosition[3], uint8_t flag1,
                       uint32_t hitKind, bool positionsWanted, uint8_t flag2, uint16_t extraGuid)
    : mTimestamp(timestamp),
      mProjectileGuid(projectileGuid),
      mHitKind(hitKind),
      mFlag1(flag1),
      mFlag2(flag2),
      mPositionsWanted(positionsWanted) {
    for (int i = 0; i < 3; ++i) {
        mReferencePosition[i] = referencePosition[i];
        mHitPosition[i] = hitPosition[i];
    }
    // The setters run last because they derive the presence flags, and the one for positions also
    // depends on mPositionsWanted, set in the initializer list. Assigning the guids directly would
    // leave the flags out of step.
    SetTargetGuid(targetGuid);
    SetExtraGuid(extraGuid);
}

// The target guid travels inside the positions block, so a target forces the block even when
// positions are not wanted. Target 57 with wanted false gives 1; target 0 with wanted false gives
// 0, and neither positions nor target are sent.
void HitMessage::UpdatePositionsPresent() {
    mPositionsPresent = (mTargetGuid != 0 || mPositionsWanted) ? 1 : 0;
}

void HitMessage::SetTargetGuid(uint16_t guid) {
    mTargetGuid = guid;
    mTargetPresent = guid != 0 ? 1 : 0;
    UpdatePositionsPresent();
    ClearPacked();
}

void HitMessage::SetExtraGuid(uint16_t guid) {
    mExtraGuid = guid;
    mExtraPresent = guid != 0 ? 1 : 0;
    ClearPacked();
}

// Passing false removes the positions only while there is no target.
void HitMessage::SetPositionsWanted(bool wanted) {
    mPositionsWanted = wanted;
    UpdatePositionsPresent();
    ClearPacked();
}

void HitMessage::TransferFields(NetMessageFields& fields) {
    // Ten bits hold 0 to 1023, so this is a timestamp that wraps and not a full clock value.
    fields.Unsigned("timeStamp", mTimestamp, 10);
    fields.Unsigned("projectileGuid", mProjectileGuid, 16);
    fields.Unsigned("hitKind", mHitKind, 3);
    fields.Flag("positionsPresent", mPositionsPresent);
    if (mPositionsPresent == 1) {
        if (fields.IsReading()) {
            // Records that the positions were received, so a later SetTargetGuid(0) does not drop
            // them from the message.
            mPositionsWanted = true;
        }
        fields.Position("referencePosition", mReferencePosition[0], mReferencePosition[1],
                        mReferencePosition[2]);
        fields.Position("hitPosition", mHitPosition[0], mHitPosition[1], mHitPosition[2]);
        fields.Flag("targetPresent", mTargetPresent);
        if (mTargetPresent == 1) {
            fields.Unsigned("targetGuid", mTargetGuid, 16);
        }
    }
    fields.Flag("flag1", mFlag1);
    fields.Flag("flag2", mFlag2);
    fields.Flag("extraPresent", mExtraPresent);
    if (mExtraPresent == 1) {
        fields.Unsigned("extraGuid", mExtraGuid, 16);
    }
}

// ---------------------------------------------------------------- small messages

void HitHint::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("shooterGuid", mShooterGuid, 16);
    fields.Unsigned("targetGuid", mTargetGuid, 16);
}

void DestroyMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("destroyedObjectGuid", mDestroyedGuid, 16);
    fields.Unsigned("secondObjectGuid", mSecondGuid, 16);
    fields.Unsigned("thirdObjectGuid", mThirdGuid, 16);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
}

void GenericCollisionMsg::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("collisionKind", mCollisionKind, 2);
    fields.Unsigned("object1Guid", mObject1Guid, 16);
    fields.Unsigned("object2Guid", mObject2Guid, 16);
    fields.Unsigned("value1", mValue1, 16);
    fields.Unsigned("value2", mValue2, 16);
    // Both velocities go as raw 32-bit values ahead of both positions, which use the position
    // encoding. Grouping the fields by object would change the wire order.
    fields.Raw32("object1VelocityX", mObject1Velocity[0]);
    fields.Raw32("object1VelocityY", mObject1Velocity[1]);
    fields.Raw32("object1VelocityZ", mObject1Velocity[2]);
    fields.Raw32("object2VelocityX", mObject2Velocity[0]);
    fields.Raw32("object2VelocityY", mObject2Velocity[1]);
    fields.Raw32("object2VelocityZ", mObject2Velocity[2]);
    fields.Position("object1Position", mObject1Position[0], mObject1Position[1],
                    mObject1Position[2]);
    fields.Position("object2Position", mObject2Position[0], mObject2Position[1],
                    mObject2Position[2]);
    fields.Raw32("value3", mValues[0]);
    fields.Raw32("value4", mValues[1]);
    fields.Raw32("value5", mValues[2]);
}

// Works on references, so messages made of a guid and a 32-bit value can share this 48-bit layout
// and have their own members filled on a read.
void TransferObjectValueFields(NetMessageFields& fields, uint16_t& objectGuid, uint32_t& value) {
    fields.Unsigned("objectGuid", objectGuid, 16);
    fields.Unsigned("value", value, 32);
}

void ArmorChangedMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
    fields.Unsigned("exosuit", mExosuit, 3);
    fields.Unsigned("subtype", mSubtype, 3);
}

void LashMessage::Read() {
    NetMessage::Read();
    // The first two guids are required, while guid3 may be 0. The test follows the base read
    // because it needs the received values, and it leaves an already invalid message alone.
    if (IsValid() && (mGuid1 == 0 || mGuid2 == 0)) {
        SetOpcode(GetOpcode(), false);
    }
}

void LashMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("timeStamp", mTimestamp, 10);
    fields.Unsigned("guid1", mGuid1, 16);
    fields.Unsigned("guid2", mGuid2, 16);
    fields.Unsigned("guid3", mGuid3, 16);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    fields.Unsigned("kind", mKind, 3);
}

void AIDamage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid1", mGuid1, 16);
    fields.Unsigned("guid2", mGuid2, 16);
    fields.Unsigned("value1", mValues[0], 32);
    fields.Unsigned("value2", mValues[1], 32);
    fields.Unsigned("value3", mValues[2], 32);
}

// ---------------------------------------------------------------- SplashHitMessage

void SplashHitMessage::SetExtraGuid(uint16_t guid) {
    // Guid and flag change together, since TransferFields looks only at the flag: 0 clears it and
    // the guid is then not sent.
    mExtraGuid = guid;
    mExtraPresent = guid != 0 ? 1 : 0;
    ClearPacked();
}

void SplashHitMessage::AddTarget(const Target& target) {
    mTargets.push_back(target);
    ClearPacked();
}

void SplashHitMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("timeStamp", mTimestamp, 10);
    fields.Unsigned("projectileGuid", mProjectileGuid, 16);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    fields.Unsigned("value1", mValue1, 16);
    fields.Unsigned("kind", mKind, 3);
    fields.Velocity("velocity", mVelocity[0], mVelocity[1], mVelocity[2]);
    fields.Flag("extraPresent", mExtraPresent);
    if (mExtraPresent == 1) {
        fields.Unsigned("extraGuid", mExtraGuid, 16);
    } else if (fields.IsReading()) {
        // Clears the guid of an earlier read, so that a reused message does not report an extra
        // object that was not sent.
        mExtraGuid = 0;
    }
    fields.Unsigned("value2", mValue2, 32);
}

// TransferFields does not touch mTargets, so the targets are added here. The base write has to
// come first: it puts the regular fields into the stream, and the targets follow directly behind
// them.
void SplashHitMessage::Write() {
    NetMessage::Write();
    KorvaneBitStream& stream = GetStream();
    for (const Target& target : mTargets) {
        if (target.value == 0) {
            // A target with value 0 is left out entirely, without a placeholder, so the entries
            // written can be fewer than mTargets holds.
            continue;
        }
        stream.WriteUnsigned(target.guid, 16);
        stream.WritePosition(target.position[0], target.position[1], target.position[2]);
        stream.WriteUnsigned(target.value, 32);
        // The flag is derived from the guid on the spot. An entry without an extra guid ends with
        // this single 0 bit; one with a guid has 16 more bits.
        stream.WriteFlag(target.extraGuid != 0 ? 1 : 0);
        if (target.extraGuid != 0) {
            stream.WriteUnsigned(target.extraGuid, 16);
        }
    }
}
