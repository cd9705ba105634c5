/*
 * Carries the state of vehicles, projectiles, players and other objects between members and the
 * wire. The two vehicle messages share TransferMotion for their common start and then add their
 * own tails. Control and tenths values are turned into small codes by their setters, so the
 * transfer moves a code as it is. A flag that announces optional fields is transferred before
 * them, and reading resets those fields when they are absent.
 */
#include "knclient/messages/VehicleStateMessage.h"

#include <cmath>

#include "core/FileLocal.h"
#include "knclient/messages/MessageFieldCodecs.h"

namespace {
namespace FILE_LOCAL {

// The guid-to-velocity head both vehicle state messages start with.
void TransferMotion(NetMessageFields& fields, ObjectMotionFields& message) {
    // Works on the shared base type, so a change of order or width here alters both vehicle
    // messages.
    fields.Unsigned("objectGuid", message.mObjectGuid, 16);
    fields.Unsigned("stateValue", message.mStateValue, 3);
    fields.Position("position", message.mPosition[0], message.mPosition[1], message.mPosition[2]);
    fields.Angles10(message.mAngles);
    fields.Velocity("velocity", message.mVelocity[0], message.mVelocity[1], message.mVelocity[2]);
}

}  // namespace FILE_LOCAL
}  // namespace

// ---------------------------------------------------------------- VehicleStateMessage

uint32_t VehicleStateMessage::EncodeControl(float value) {
    // A hair above the floor keeps a decoded value on its own code.
    const double scaled = (static_cast<double>(value) + 1.0) * 15.0 + 1e-5;
    // Maps -1 to 1 onto codes 0 to 30 in steps of 1/15: 0 gives 15, and 0.5 gives 22.50001,
    // floored to 22, which decodes to about 0.467. Float rounding near -1, multiplied by 15, stays
    // under a millionth, so the added 1e-5 covers it.
    return MessageFieldCodecs::TruncateToRange(std::floor(scaled), 30);
}

// The 5-bit field can also deliver 31, one step past the encoder's top code, which reads as about
// 1.067.
float VehicleStateMessage::DecodeControl(uint32_t code) {
    // Worked out in double and stored as a float: code 30 reads as 1.0000001.
    return static_cast<float>(static_cast<double>(code) * 0.06666667 - 1.0);
}

void VehicleStateMessage::SetExtraValue(uint32_t value) {
    mExtraValue = value;
    // Zero counts as absent, which saves the five bits. The flag must be kept in step, because the
    // transfer looks at it and not at the value.
    mExtraPresent = value != 0 ? 1 : 0;
    ClearPacked();
}

void VehicleStateMessage::SetControlValue(float value) {
    mControlCode = EncodeControl(value);
    ClearPacked();
}

void VehicleStateMessage::TransferFields(NetMessageFields& fields) {
    FILE_LOCAL::TransferMotion(fields, *this);
    fields.Flag("extraPresent", mExtraPresent);
    if (mExtraPresent == 1) {
        fields.Unsigned("extraValue", mExtraValue, 5);
    } else if (fields.IsReading()) {
        // An absent value reads as 0, matching what SetExtraValue(0) stores, so a reused message
        // keeps nothing from before.
        mExtraValue = 0;
    }
    fields.Unsigned("value1", mValue1, 7);
    fields.Unsigned("value2", mValue2, 4);
    fields.Unsigned("controlValue", mControlCode, 5);
    fields.Flag("flag1", mFlag1);
    fields.Flag("flag2", mFlag2);
}

// ---------------------------------------------------------------- FrameVehicleStateMessage

void FrameVehicleStateMessage::SetTenths(float value) {
    // The mask wraps rather than clamps: 0.74 becomes 7, 1.5 becomes 15, and 1.6 becomes 16, whose
    // low 4 bits are 0.
    mTenthsCode = static_cast<uint32_t>(MessageFieldCodecs::TruncateFinite(
                      std::round(static_cast<double>(value) * 10.0))) &
                  15u;
    ClearPacked();
}

void FrameVehicleStateMessage::TransferFields(NetMessageFields& fields) {
    FILE_LOCAL::TransferMotion(fields, *this);
    fields.Flag("flag1", mFlag1);
    fields.Unsigned("value1", mValue1, 2);
    fields.Unsigned("value2", mValue2, 2);
    fields.Flag("flag2", mFlag2);
    fields.Flag("flag3", mFlag3);
    fields.Flag("flag4", mFlag4);
    fields.Unsigned("tenthsValue", mTenthsCode, 4);
    fields.Raw32("float1", mFloat1);
    fields.Raw32("float2", mFloat2);
}

// ---------------------------------------------------------------- small state messages

void GenericObjectStateMsg::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("stateWord", mState, 32);
}

void ChildObjectStateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Angle8("angle1", mAngles[0]);
    fields.Angle8("angle2", mAngles[1]);
}

void ProjectileStateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    // The components go as raw 32-bit values here, not through the Velocity codec the vehicle
    // messages use, so the two layouts aren't interchangeable.
    fields.Raw32("velocityX", mVelocity[0]);
    fields.Raw32("velocityY", mVelocity[1]);
    fields.Raw32("velocityZ", mVelocity[2]);
    fields.Angles8(mAngles);
    fields.Unsigned("value1", mValue1, 8);
    fields.Flag("flag", mFlag);
    fields.Unsigned("value2", mValue2, 16);
}

void VehicleSubStateMessage::SetSubFlags(uint32_t mask) {
    // Only adds: bits that are 0 in the mask leave earlier flags standing, and bits from 4 up are
    // ignored. A mask of 5 sets the first and third flags and marks the group present; a mask of 0
    // changes no flag.
    for (int i = 0; i < 4; ++i) {
        if (mask & (1u << i)) {
            mSubFlags[i] = 1;
            mSubFlagsPresent = 1;
        }
    }
    ClearPacked();
}

void VehicleSubStateMessage::TransferFields(NetMessageFields& fields) {
    // The sub-flags arrive only if the group is present, so they are cleared first to keep a
    // reused message from showing old ones.
    if (fields.IsReading()) {
        mSubFlagsPresent = 0;
        for (uint8_t& flag : mSubFlags) {
            flag = 0;
        }
    }
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("value1", mValue1, 16);
    fields.Raw32("float1", mFloats[0]);
    fields.Raw32("float2", mFloats[1]);
    fields.Raw32("float3", mFloats[2]);
    fields.Angles10(mAngles);
    fields.Velocity("velocity", mVelocity[0], mVelocity[1], mVelocity[2]);
    fields.Flag("flag1", mFlag1);
    fields.Flag("subFlagsPresent", mSubFlagsPresent);
    if (mSubFlagsPresent == 1) {
        fields.Flag("subFlag1", mSubFlags[0]);
        fields.Flag("subFlag2", mSubFlags[1]);
        fields.Flag("subFlag3", mSubFlags[2]);
        fields.Flag("subFlag4", mSubFlags[3]);
    }
}

void AvatarGrenadeStateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("grenadeState", mState, 8);
}

void MapObjectStateBlockMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
}

// ---------------------------------------------------------------- PlayerStateMessageUpstream

void PlayerStateMessageUpstream::Reset() {
    // Assigning a default ObjectMotionFields restores the inherited part, guid included. The other
    // members are reset one by one, so a new one needs its own line here.
    static_cast<ObjectMotionFields&>(*this) = ObjectMotionFields{};
    mTimestamp = 0;
    mStateFlags = 0;
    mValue1 = 0;
    mValue2 = 0;
    ClearPacked();
}

void PlayerStateMessageUpstream::SetFlag(int bit, bool on) {
    // Four flags travel, so other bit numbers are ignored; this also keeps the shifts below in
    // range.
    if (bit < 0 || bit > 3) {
        return;
    }
    if (on) {
        mStateFlags |= 1u << bit;
    } else {
        mStateFlags &= ~(1u << bit);
    }
    ClearPacked();
}

void PlayerStateMessageUpstream::TransferFields(NetMessageFields& fields) {
    // TransferMotion doesn't fit here: velocity comes before the angles, the angles use Angles8,
    // and the state value follows the timestamp.
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    fields.Velocity("velocity", mVelocity[0], mVelocity[1], mVelocity[2]);
    fields.Angles8(mAngles);
    // The low 10 bits travel, so the time starts again after 1023: 1030 arrives as 6.
    fields.Unsigned("timeStamp", mTimestamp, 10);
    fields.Unsigned("stateValue", mStateValue, 3);
    static const char* const kFlagNames[4] = {"stateFlag1", "stateFlag2", "stateFlag3",
                                              "stateFlag4"};
    for (int bit = 0; bit < 4; ++bit) {
        // A bit is lifted into a byte of its own, transferred and, when reading, put back without
        // touching the others. Flags of 5 go out as 1, 0, 1, 0.
        uint8_t flag = (mStateFlags >> bit) & 1u;
        fields.Flag(kFlagNames[bit], flag);
        if (fields.IsReading()) {
            mStateFlags = flag ? (mStateFlags | (1u << bit)) : (mStateFlags & ~(1u << bit));
        }
    }
    fields.Unsigned("value1", mValue1, 8);
    fields.Unsigned("value2", mValue2, 16);
}
