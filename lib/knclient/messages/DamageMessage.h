#pragma once

// Combat messages.  Fields are public members in wire order; code that
// changes a field of a built message calls ClearPacked().

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

// Damage taken by the local player's object or something attached to it.
class DamageMessage : public NetMessageOf<11, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mDamage = 0;
    uint16_t mAttackerGuid = 0;
    uint8_t mNoDirection = 0;
};

// Progress and results of hacking.
class HackMessage : public NetMessageOf<84, kValidWhenRead> {
public:
    static constexpr uint32_t kStarted = 1;
    static constexpr uint32_t kEnded = 2;
    static constexpr uint32_t kProgress = 3;
    static constexpr uint32_t kEndedOther = 4;
    static constexpr uint32_t kHacked = 6;
    static constexpr uint32_t kCleared = 7;

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mResultValue = 0;
    uint16_t mTargetGuid = 0;
    uint16_t mHackerGuid = 0;
    uint32_t mProgress = 0;
    uint32_t mValue1 = 0;
    uint32_t mAction = 0;
    uint32_t mValue2 = 0;
};

class TriggerEnvironmentalDamageMessage : public NetMessageOf<116, kValidWhenRead> {
public:
    // The effect of a kind ("lava_damage", "water_damage"); null for kind 3.
    static const char* EffectName(uint32_t kind);

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mKind = 0;
    uint16_t mObjectGuid = 0;
    uint32_t mValue = 0;
};

// A line in the chat window describing a hit.
class DamageFeedbackMessage : public NetMessageOf<123, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint32_t mTemplate = 0;
    uint8_t mSourceIsObject = 0;
    uint8_t mSourceIsText = 0;
    uint16_t mSourceGuid = 0;
    std::u16string mSourceName;
    uint32_t mSourceClassId = 0;
    uint8_t mTargetIsObject = 0;
    uint8_t mTargetIsText = 0;
    uint16_t mTargetGuid = 0;
    std::u16string mTargetName;
    uint32_t mTargetClassId = 0;
    uint32_t mTargetEmpire = 3;
    uint32_t mStat = 0;
    uint32_t mAmount = 0;
    uint32_t mAction = 0;
};

class TriggerBotAction : public NetMessageOf<130, kValidWhenRead> {
public:
    TriggerBotAction() = default;
    TriggerBotAction(uint16_t guid, uint32_t action, uint32_t value1, uint32_t value2)
        : mObjectGuid(guid), mAction(action), mValue1(value1), mValue2(value2) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mAction = 0;
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
};

class InvalidTerrainMessage : public NetMessageOf<154, kStartsValid> {
public:
    InvalidTerrainMessage() = default;
    InvalidTerrainMessage(uint16_t avatarGuid, uint16_t vehicleGuid, uint8_t onInvalidTerrain,
                          const float position[3]);

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mAvatarGuid = 0;
    uint16_t mVehicleGuid = 0;
    uint8_t mOnInvalidTerrain = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
};

// Damage from a point; an x of 0 means no direction.
class DamageWithPositionMessage : public NetMessageOf<166, kValidWhenRead> {
public:
    bool HasDirection() const { return mSourcePosition[0] != 0.0f; }

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mDamage = 0;
    float mSourcePosition[3] = {0.0f, 0.0f, 0.0f};
};

// A lash that jumps from a source to several targets.
class ChainLashMessage : public NetMessageOf<197, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint8_t mHasPosition = 0;
    float mSourcePosition[3] = {0.0f, 0.0f, 0.0f};
    uint16_t mSourceGuid = 0;
    uint32_t mClassId = 0;
    std::vector<uint16_t> mTargets;
};

class LongRangeProjectileInfoMessage : public NetMessageOf<199, kStartsValid> {
public:
    LongRangeProjectileInfoMessage() = default;
    LongRangeProjectileInfoMessage(uint16_t guid, const float position[3], const float velocity[3]);

    // Not valid without a guid or with a coordinate or velocity component
    // below 0.
    void Read() override;
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mProjectileGuid = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    float mVelocity[3] = {0.0f, 0.0f, 0.0f};
};

// Earthquakes.
class ActOfGodMessage : public NetMessageOf<206, kValidWhenRead> {
public:
    // The magnitude truncated toward zero; 0 when it is not finite.
    int32_t GetMagnitudeInteger() const;

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mKind = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint16_t mZoneId = 0;
    float mMagnitude = 0.0f;
    uint32_t mDuration = 15000;
};

class ComponentDamageMessage : public NetMessageOf<211, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    int32_t mComponentId = -1;
    uint8_t mDamaged = 0;
    uint32_t mDamageKind = 0;
    float mIntensity = 1.0f;
    uint8_t mFlag = 0;
};
