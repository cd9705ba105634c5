/*
 * Lists the wire fields of five small messages and holds the longer setters of the fire hint. Each
 * TransferFields() serves reading and writing alike, so the order and bit widths given there are
 * the wire format, and both ends must agree on them. The setters end in ClearPacked() so that a
 * form packed earlier is not used with old values.
 */
#include "knclient/messages/KeepAliveMessage.h"

void KeepAliveMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("timestamp", mTimestamp, 10);
}

void AvatarJumpMessage::TransferFields(NetMessageFields& fields) {
    fields.Flag("jumping", mJumping);
}

void EmoteMsg::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid", mGuid, 16);
    fields.Unsigned("emote", mEmote, 8);
}

void UnuseItemMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
    fields.Unsigned("objectGuid", mObjectGuid, 16);
}

void FireHintMessage::SetPosition(float x, float y, float z) {
    mPosition[0] = x;
    mPosition[1] = y;
    mPosition[2] = z;
    ClearPacked();
}

void FireHintMessage::SetOrientation(uint32_t first, uint32_t second, uint32_t third) {
    mOrientation[0] = first;
    mOrientation[1] = second;
    mOrientation[2] = third;
    ClearPacked();
}

void FireHintMessage::SetVelocity(float x, float y, float z) {
    mVelocity[0] = x;
    mVelocity[1] = y;
    mVelocity[2] = z;
    ClearPacked();
}

void FireHintMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("weaponGuid", mWeaponGuid, 16);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    fields.Unsigned("orientation1", mOrientation[0], 16);
    fields.Unsigned("orientation2", mOrientation[1], 16);
    fields.Unsigned("orientation3", mOrientation[2], 16);
    // Must come before the velocity, because the reader decides by this value whether one follows.
    // A kind of 11 counts as 3 (11 & 7), so its velocity is written too.
    fields.Unsigned("launchKind", mLaunchKind, 3);
    // The kind travels as 3 bits, so the writer tests what the reader will see.
    if ((mLaunchKind & 7) == kLaunchWithVelocity) {
        fields.Velocity("velocity", mVelocity[0], mVelocity[1], mVelocity[2]);
    }
}
