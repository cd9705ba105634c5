#pragma once

// Hit, collision and damage messages.  Fields are public members in wire
// order; code that changes a field of a built message calls ClearPacked().
// Optional guids whose presence flag follows their value keep that flag beside
// them and are set through setters.

#include <cstdint>
#include <vector>

#include "knclient/net/NetMessage.h"

// An object's guid and one 32-bit value: the received messages of that body
// share one field list.
void TransferObjectValueFields(NetMessageFields& fields, uint16_t& objectGuid, uint32_t& value);
template <int Opcode>
class ObjectValueMessage : public NetMessageOf<Opcode, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override {
        TransferObjectValueFields(fields, mObjectGuid, mValue);
    }

    uint16_t mObjectGuid = 0;
    uint32_t mValue = 0;
};

// What the client's own shot hit.
class HitMessage : public NetMessageOf<9, kStartsValid> {
public:
    HitMessage() = default;
    HitMessage(uint32_t timestamp, uint16_t targetGuid, uint16_t projectileGuid,
               const float referencePosition[3], const float hitPosition[3], uint8_t flag1,
               uint32_t hitKind, bool positionsWanted, uint8_t flag2, uint16_t extraGuid);

    void SetTargetGuid(uint16_t guid);
    uint16_t GetTargetGuid() const { return mTargetGuid; }
    void SetExtraGuid(uint16_t guid);
    uint16_t GetExtraGuid() const { return mExtraGuid; }
    void SetPositionsWanted(bool wanted);
    // Whether the two positions travel (or travelled, for a read message).
    bool HasPositions() const { return mPositionsPresent == 1; }

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mTimestamp = 0;
    uint16_t mProjectileGuid = 0;
    uint32_t mHitKind = 0;
    float mReferencePosition[3] = {0.0f, 0.0f, 0.0f};
    float mHitPosition[3] = {0.0f, 0.0f, 0.0f};
    uint8_t mFlag1 = 0;
    uint8_t mFlag2 = 0;

private:
    void UpdatePositionsPresent();

    bool mPositionsWanted = false;
    uint8_t mPositionsPresent = 0;
    uint8_t mTargetPresent = 0;
    uint16_t mTargetGuid = 0;
    uint8_t mExtraPresent = 0;
    uint16_t mExtraGuid = 0;
};

// Shooter and target of a hit on an avatar; DismountBuildingMsg shares it.
class HitHint : public NetMessageOf<10, kStartsValid> {
public:
    HitHint() = default;
    HitHint(uint16_t shooterGuid, uint16_t targetGuid)
        : mShooterGuid(shooterGuid), mTargetGuid(targetGuid) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mShooterGuid = 0;
    uint16_t mTargetGuid = 0;
};

class DestroyMessage : public NetMessageOf<12, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mDestroyedGuid = 0;
    uint16_t mSecondGuid = 0;
    uint16_t mThirdGuid = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
};

class GenericCollisionMsg : public NetMessageOf<60, kStartsValid> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint32_t mCollisionKind = 0;
    uint16_t mObject1Guid = 0;
    uint16_t mObject2Guid = 0;
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
    float mObject1Velocity[3] = {0.0f, 0.0f, 0.0f};
    float mObject2Velocity[3] = {0.0f, 0.0f, 0.0f};
    float mObject1Position[3] = {0.0f, 0.0f, 0.0f};
    float mObject2Position[3] = {0.0f, 0.0f, 0.0f};
    float mValues[3] = {0.0f, 0.0f, 0.0f};
};

// New count (61) or signed change (196) of an inventory object's quantity.
class QuantityUpdateMessage : public ObjectValueMessage<61> {};

class ArmorChangedMessage : public NetMessageOf<62, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mAvatarGuid = 0;
    uint32_t mExosuit = 0;
    uint32_t mSubtype = 0;
};

// Repair progress in percent (100: done).
class RepairMessage : public ObjectValueMessage<77> {};

class LashMessage : public NetMessageOf<79, kStartsValid> {
public:
    // After reading every field, a lash without guid 1 or guid 2 is not valid.
    void Read() override;
    void TransferFields(NetMessageFields& fields) override;

    uint32_t mTimestamp = 0;
    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    uint16_t mGuid3 = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mKind = 0;
};

class AIDamage : public NetMessageOf<92, kStartsValid> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    uint32_t mValues[3] = {0, 0, 0};
};

class SplashHitMessage : public NetMessageOf<98, kStartsValid> {
public:
    struct Target {
        uint32_t value = 0;
        float position[3] = {0.0f, 0.0f, 0.0f};
        uint16_t guid = 0;
        uint16_t extraGuid = 0;
    };

    void SetExtraGuid(uint16_t guid);
    uint16_t GetExtraGuid() const { return mExtraGuid; }
    void AddTarget(const Target& target);
    const std::vector<Target>& GetTargets() const { return mTargets; }

    // The entries follow until the message ends; this class's Read stops
    // before them (the server reads them).
    void Write() override;
    void TransferFields(NetMessageFields& fields) override;

    uint32_t mTimestamp = 0;
    uint16_t mProjectileGuid = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mValue1 = 0;
    uint32_t mKind = 0;
    float mVelocity[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mValue2 = 0;

private:
    uint8_t mExtraPresent = 0;
    uint16_t mExtraGuid = 0;
    std::vector<Target> mTargets;
};

// Lasting damage on an object.
class AggravatedDamageMessage : public ObjectValueMessage<106> {};

class QuantityDeltaUpdateMessage : public ObjectValueMessage<196> {
public:
    int32_t GetDelta() const { return static_cast<int32_t>(mValue); }
};
