#pragma once

// Weapon fire and fire-mode messages.  Fields are public members in wire
// order; code that changes a field of a built message calls ClearPacked().

#include <cstdint>

#include "knclient/net/NetMessage.h"

// A weapon's guid and nothing else: the messages of that body share one field
// list.
void TransferWeaponGuidField(NetMessageFields& fields, uint16_t& weaponGuid);
template <int Opcode>
class WeaponGuidMessage : public NetMessageOf<Opcode, kStartsValid> {
public:
    WeaponGuidMessage() = default;
    explicit WeaponGuidMessage(uint16_t weaponGuid) : mWeaponGuid(weaponGuid) {}

    void TransferFields(NetMessageFields& fields) override {
        TransferWeaponGuidField(fields, mWeaponGuid);
    }

    uint16_t mWeaponGuid = 0;
};

class ReloadMessage : public NetMessageOf<13, kStartsValid> {
public:
    ReloadMessage() = default;
    // The client's request: the weapon, then 0 and 0xFFFFFFFF.
    explicit ReloadMessage(uint16_t weaponGuid) : mWeaponGuid(weaponGuid), mValue2(0xFFFFFFFFu) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mWeaponGuid = 0;
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
};

// One shot and the projectile the client made for it.
class WeaponFireMessage : public NetMessageOf<52, kStartsValid> {
public:
    // The projectile kind whose message carries a velocity.
    static constexpr uint32_t kKindWithVelocity = 3;

    WeaponFireMessage() = default;

    // What the sender reads from the weapon and its projectile.
    struct Shot {
        uint16_t weaponGuid = 0;
        uint16_t projectileGuid = 0;
        float position[3] = {0.0f, 0.0f, 0.0f};
        uint32_t angles[3] = {0, 0, 0};
        float factor = 0.0f;
        float scale = 1.0f;
        float fraction = 0.0f;
        float velocity[3] = {0.0f, 0.0f, 0.0f};
        // Weapon of game-object type 37, and the projectile's three tests.
        bool weaponIsType37 = false;
        bool test1 = false;
        bool test2 = false;
        bool test3 = false;
    };
    WeaponFireMessage(uint32_t timestamp, const Shot& shot);

    // Kind 3, 2, 1 or 0: the first of the tests (in that order) that holds.
    static uint32_t KindOf(const Shot& shot);
    // factor * scale rounded to the nearest integer (0 when not finite).
    static uint32_t RangeValue(float factor, float scale);
    // A fraction in [0, 1] travels as floor(x * 255 + 0.5), clamped to 0..255.
    static uint32_t EncodeFraction(float value);

    void SetFraction(float value);
    float GetFraction() const { return static_cast<float>(mFractionCode) * 0.003921569f; }

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mTimestamp = 0;
    uint16_t mWeaponGuid = 0;
    uint16_t mProjectileGuid = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mAngles[3] = {0, 0, 0};
    uint32_t mRangeValue = 0;
    uint32_t mKind = 0;
    float mVelocity[3] = {0.0f, 0.0f, 0.0f};

private:
    uint32_t mFractionCode = 0;
};

// A weapon starts (opcode 57) or stops (58) firing.  RequestDestroyMessage and
// FacilityBenefitShieldChargeRequestMessage share the layout.
class ChangeFireStateMessage : public WeaponGuidMessage<57> {
public:
    static constexpr int kSecondOpcode = 58;

    ChangeFireStateMessage() = default;
    // Opcode 57 when bit 0 of the weapon's firing state is set, else 58.
    ChangeFireStateMessage(uint16_t weaponGuid, uint32_t firingState);

protected:
    bool IsOwnOpcode(int opcode) const override {
        return opcode == kOpcode || opcode == kSecondOpcode;
    }
};

class ChangeFireModeMessage : public NetMessageOf<70, kStartsValid> {
public:
    ChangeFireModeMessage() = default;
    ChangeFireModeMessage(uint16_t weaponGuid, uint32_t fireMode)
        : mWeaponGuid(weaponGuid), mFireMode(fireMode) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mWeaponGuid = 0;
    uint32_t mFireMode = 0;
};

// A guid and a 32-bit value; AggravatedDamageMessage and RepairMessage share it.
class ChangeAmmoMessage : public NetMessageOf<71, kStartsValid> {
public:
    ChangeAmmoMessage() = default;
    ChangeAmmoMessage(uint16_t weaponGuid, uint32_t value)
        : mWeaponGuid(weaponGuid), mValue(value) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mWeaponGuid = 0;
    uint32_t mValue = 0;
};

class WeaponDryFireMessage : public WeaponGuidMessage<82> {
public:
    using WeaponGuidMessage::WeaponGuidMessage;
};

class WeaponJammedMessage : public WeaponGuidMessage<102> {
public:
    using WeaponGuidMessage::WeaponGuidMessage;
};

class WeaponDelayFireMessage : public NetMessageOf<136, kStartsValid> {
public:
    WeaponDelayFireMessage() = default;
    WeaponDelayFireMessage(uint32_t timestamp, uint16_t weaponGuid)
        : mTimestamp(timestamp), mWeaponGuid(weaponGuid) {}

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mTimestamp = 0;
    uint16_t mWeaponGuid = 0;
};

class WeaponLazeTargetPositionMessage : public NetMessageOf<200, kStartsValid> {
public:
    WeaponLazeTargetPositionMessage() = default;
    WeaponLazeTargetPositionMessage(uint16_t guid, const float first[3], const float second[3]);

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    float mFirstPosition[3] = {0.0f, 0.0f, 0.0f};
    float mSecondPosition[3] = {0.0f, 0.0f, 0.0f};
};
