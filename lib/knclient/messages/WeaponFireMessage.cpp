/*
 * Builds the weapon messages and gives their fields in wire order. For a shot, the constructor
 * turns the plain values of a Shot into wire codes (kind, range, fraction), and TransferFields
 * later moves those stored codes. One field list serves both reading and writing, so a changed
 * order or width alters both directions at once. Whether a velocity follows depends on the kind
 * field transferred just before it.
 */
#include "knclient/messages/WeaponFireMessage.h"

#include <cmath>

#include "knclient/messages/MessageFieldCodecs.h"

void ReloadMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("weaponGuid", mWeaponGuid, 16);
    fields.Unsigned("value1", mValue1, 32);
    fields.Unsigned("value2", mValue2, 32);
}

// ---------------------------------------------------------------- WeaponFireMessage

WeaponFireMessage::WeaponFireMessage(uint32_t timestamp, const Shot& shot)
    : mTimestamp(timestamp),
      mWeaponGuid(shot.weaponGuid),
      mProjectileGuid(shot.projectileGuid),
      mRangeValue(RangeValue(shot.factor, shot.scale)),
      mKind(KindOf(shot)),
      mFractionCode(EncodeFraction(shot.fraction)) {
    for (int i = 0; i < 3; ++i) {
        mPosition[i] = shot.position[i];
        mAngles[i] = shot.angles[i];
        mVelocity[i] = shot.velocity[i];
    }
}

// Several tests can hold at once, so their order decides: with test2 and test3 both true the
// result is 2. Kind 3 comes first because it is the one for which TransferFields sends the
// velocity.
uint32_t WeaponFireMessage::KindOf(const Shot& shot) {
    if (shot.weaponIsType37 || shot.test1) {
        return 3;
    }
    if (shot.test2) {
        return 2;
    }
    return shot.test3 ? 1 : 0;
}

uint32_t WeaponFireMessage::RangeValue(float factor, float scale) {
    // Multiplying as double keeps float rounding out of the product: 2.5 times 1.5 is 3.75 and
    // gives 4. Halves round away from zero, so 2.5 becomes 3.
    const double product = static_cast<double>(factor) * static_cast<double>(scale);
    return static_cast<uint32_t>(MessageFieldCodecs::TruncateFinite(std::round(product)));
}

uint32_t WeaponFireMessage::EncodeFraction(float value) {
    // An input of 0.5 gives 127.5 + 0.5 = 128, which GetFraction reads back as about 0.502. An
    // input of 1.2 would give 306 and is held at 255.
    return MessageFieldCodecs::TruncateToRange(std::floor(static_cast<double>(value) * 255.0 + 0.5),
                                               255);
}

void WeaponFireMessage::SetFraction(float value) {
    mFractionCode = EncodeFraction(value);
    ClearPacked();
}

void WeaponFireMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("timeStamp", mTimestamp, 10);
    fields.Unsigned("weaponGuid", mWeaponGuid, 16);
    fields.Unsigned("projectileGuid", mProjectileGuid, 16);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    fields.Unsigned("angle1", mAngles[0], 16);
    fields.Unsigned("angle2", mAngles[1], 16);
    fields.Unsigned("angle3", mAngles[2], 16);
    fields.Unsigned("rangeValue", mRangeValue, 16);
    fields.Unsigned("fraction", mFractionCode, 8);
    fields.Unsigned("projectileKind", mKind, 3);
    // The kind travels as 3 bits, so the writer tests what the reader will see.
    if ((mKind & 7u) == kKindWithVelocity) {
        // A stored kind of 11 has 3 in its low bits, so it too is followed by a velocity. For
        // other kinds mVelocity is not touched, so a receiver has to look at the kind before using
        // it.
        fields.Velocity("velocity", mVelocity[0], mVelocity[1], mVelocity[2]);
    }
}

// ---------------------------------------------------------------- one-guid messages

ChangeFireStateMessage::ChangeFireStateMessage(uint16_t weaponGuid, uint32_t firingState)
    : WeaponGuidMessage(weaponGuid) {
    // Only bit 0 counts: state 3 selects opcode 57, state 2 selects 58. IsOwnOpcode accepts both.
    SetOpcode((firingState & 1u) != 0 ? kOpcode : kSecondOpcode, true);
}

void ChangeFireModeMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("weaponGuid", mWeaponGuid, 16);
    fields.Unsigned("fireModeIndex", mFireMode, 3);
}

void ChangeAmmoMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("weaponGuid", mWeaponGuid, 16);
    fields.Unsigned("ammunitionValue", mValue, 32);
}

void TransferWeaponGuidField(NetMessageFields& fields, uint16_t& weaponGuid) {
    fields.Unsigned("weaponGuid", weaponGuid, 16);
}

void WeaponDelayFireMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("timeStamp", mTimestamp, 10);
    fields.Unsigned("weaponGuid", mWeaponGuid, 16);
}

WeaponLazeTargetPositionMessage::WeaponLazeTargetPositionMessage(uint16_t guid,
                                                                 const float first[3],
                                                                 const float second[3])
    : mObjectGuid(guid) {
    for (int i = 0; i < 3; ++i) {
        mFirstPosition[i] = first[i];
        mSecondPosition[i] = second[i];
    }
}

void WeaponLazeTargetPositionMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Position("firstPosition", mFirstPosition[0], mFirstPosition[1], mFirstPosition[2]);
    fields.Position("secondPosition", mSecondPosition[0], mSecondPosition[1], mSecondPosition[2]);
}
