#pragma once

// Player, vehicle and object state messages: the frequent state updates of
// moving things.  Fields are public members in wire order; code that changes
// a field of a built message calls ClearPacked() (the setters do).

#include <cstdint>

#include "knclient/net/NetMessage.h"

// Where a moving object is and how it moves: the fields that the state
// messages of vehicles and of the local avatar share, each message sending
// them in its own order and widths.
struct ObjectMotionFields {
    uint16_t mObjectGuid = 0;
    uint32_t mStateValue = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mAngles[3] = {0, 0, 0};
    float mVelocity[3] = {0.0f, 0.0f, 0.0f};
};

class VehicleStateMessage : public NetMessageOf<27, kStartsValid>, public ObjectMotionFields {
public:
    // A control value in [-1, 1] travels as floor((x + 1) * 15), at most 30.
    static uint32_t EncodeControl(float value);
    static float DecodeControl(uint32_t code);

    void SetExtraValue(uint32_t value);
    uint32_t GetExtraValue() const { return mExtraValue; }
    void SetControlValue(float value);
    float GetControlValue() const { return DecodeControl(mControlCode); }
    void SetValue2(uint32_t value) {
        mValue2 = value;
        ClearPacked();
    }
    uint32_t GetValue2() const { return mValue2; }

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mValue1 = 0;
    uint8_t mFlag1 = 0;
    uint8_t mFlag2 = 0;

private:
    uint8_t mExtraPresent = 0;
    uint32_t mExtraValue = 0;
    uint32_t mValue2 = 0;
    uint32_t mControlCode = 0;
};

class FrameVehicleStateMessage : public NetMessageOf<28, kStartsValid>, public ObjectMotionFields {
public:
    // Tenths travel as round(x * 10) in 4 bits and read back as k * 0.1.
    void SetTenths(float value);
    float GetTenths() const { return static_cast<float>(mTenthsCode) * 0.1f; }

    void TransferFields(NetMessageFields& fields) override;

    uint8_t mFlag1 = 0;
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
    uint8_t mFlag2 = 0;
    uint8_t mFlag3 = 0;
    uint8_t mFlag4 = 0;
    float mFloat1 = 0.0f;
    float mFloat2 = 0.0f;

private:
    uint32_t mTenthsCode = 0;
};

// Object guid and a 32-bit state word.  QuantityUpdateMessage and
// QuantityDeltaUpdateMessage share the layout.
class GenericObjectStateMsg : public NetMessageOf<29, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mState = 0;
};

class ChildObjectStateMessage : public NetMessageOf<30, kStartsValid> {
public:
    ChildObjectStateMessage() = default;
    ChildObjectStateMessage(uint16_t guid, uint32_t angle1, uint32_t angle2)
        : mObjectGuid(guid), mAngles{angle1, angle2} {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mAngles[2] = {0, 0};
};

class ProjectileStateMessage : public NetMessageOf<63, kStartsValid> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    float mVelocity[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mAngles[3] = {0, 0, 0};
    uint32_t mValue1 = 0;
    uint8_t mFlag = 0;
    uint32_t mValue2 = 0;
};

class VehicleSubStateMessage : public NetMessageOf<109, kStartsValid> {
public:
    // Each set bit i of the 4-bit mask sets sub-flag i (and marks them present);
    // clear bits change nothing.
    void SetSubFlags(uint32_t mask);

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mValue1 = 0;
    float mFloats[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mAngles[3] = {0, 0, 0};
    float mVelocity[3] = {0.0f, 0.0f, 0.0f};
    uint8_t mFlag1 = 0;
    uint8_t mSubFlagsPresent = 0;
    uint8_t mSubFlags[4] = {0, 0, 0, 0};
};

class AvatarGrenadeStateMessage : public NetMessageOf<169, kStartsValid> {
public:
    AvatarGrenadeStateMessage() = default;
    AvatarGrenadeStateMessage(uint16_t guid, uint32_t state) : mObjectGuid(guid), mState(state) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mState = 0;
};

// Object guid, then the object's auxiliary state block, which the receive
// handler lets the object read from the same stream; the message itself reads
// the guid only.
class MapObjectStateBlockMessage : public NetMessageOf<187, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
};

// The local avatar's state, sent unreliably on the upstream tick.
class PlayerStateMessageUpstream : public NetMessageOf<189, kStartsValid>,
                                   public ObjectMotionFields {
public:
    // Clears every field.
    void Reset();
    // Sets or clears bit `bit` (0..3) of the state-flag word.
    void SetFlag(int bit, bool on);
    void SetFlag3(bool on) { SetFlag(3, on); }
    uint32_t GetStateFlags() const { return mStateFlags; }

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mTimestamp = 0;
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;

private:
    uint32_t mStateFlags = 0;
};
