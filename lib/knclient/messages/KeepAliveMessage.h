/*
 * Declares five messages that keep their values private and hand them to a field list in
 * TransferFields(). Values come in through a constructor, a setter or a read, and a built message
 * is changed through setters because those also call ClearPacked(). Each class passes its opcode
 * and validity rule to NetMessageOf; the fire hint alone uses kValidWhenRead.
 */
#pragma once

// Keep-alive, jump, emote, unuse and fire-hint messages.

#include <cstdint>

#include "knclient/net/NetMessage.h"

// Carries the session's 10-bit timestamp; travels both ways, unreliably.
class KeepAliveMessage : public NetMessageOf<186, kStartsValid> {
public:
    KeepAliveMessage() = default;
    explicit KeepAliveMessage(uint32_t timestamp) : mTimestamp(timestamp) {}

    uint32_t GetTimestamp() const { return mTimestamp; }
    // Without ClearPacked() a message that was already packed would keep the old timestamp. The
    // field is 10 bits wide, so 1023 is the largest value that fits.
    void SetTimestamp(uint32_t timestamp) {
        mTimestamp = timestamp;
        ClearPacked();
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mTimestamp = 0;
};

class AvatarJumpMessage : public NetMessageOf<53, kStartsValid> {
public:
    AvatarJumpMessage() = default;
    explicit AvatarJumpMessage(uint8_t jumping) : mJumping(jumping) {}

    uint8_t GetJumping() const { return mJumping; }

    void TransferFields(NetMessageFields& fields) override;

private:
    // Keep this 0 or 1: a flag travels as "equals 1", so a 2 would arrive as not set.
    uint8_t mJumping = 0;
};

class EmoteMsg : public NetMessageOf<37, kStartsValid> {
public:
    EmoteMsg() = default;
    EmoteMsg(uint16_t guid, uint32_t emote) : mEmote(emote), mGuid(guid) {}

    uint16_t GetGuid() const { return mGuid; }
    uint32_t GetEmote() const { return mEmote; }

    void TransferFields(NetMessageFields& fields) override;

private:
    // Declared before mGuid but sent after it, since TransferFields() alone sets the wire order.
    // The field has 8 bits, so values run from 0 to 255.
    uint32_t mEmote = 0;
    uint16_t mGuid = 0;
};

class UnuseItemMessage : public NetMessageOf<38, kStartsValid> {
public:
    UnuseItemMessage() = default;
    UnuseItemMessage(uint16_t avatarGuid, uint16_t objectGuid)
        : mAvatarGuid(avatarGuid), mObjectGuid(objectGuid) {}

    uint16_t GetAvatarGuid() const { return mAvatarGuid; }
    uint16_t GetObjectGuid() const { return mObjectGuid; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint16_t mAvatarGuid = 0;
    uint16_t mObjectGuid = 0;
};

// A remote weapon fired; the client creates the projectile itself.
class FireHintMessage : public NetMessageOf<161, kValidWhenRead> {
public:
    // The launch kind whose hint carries a velocity.
    static constexpr uint32_t kLaunchWithVelocity = 3;

    uint16_t GetWeaponGuid() const { return mWeaponGuid; }
    float GetPositionX() const { return mPosition[0]; }
    float GetPositionY() const { return mPosition[1]; }
    float GetPositionZ() const { return mPosition[2]; }
    // The index must be 0, 1 or 2, as it goes straight into the array.
    uint32_t GetOrientation(int index) const { return mOrientation[index]; }
    uint32_t GetLaunchKind() const { return mLaunchKind; }
    // The velocity belongs to the hint only when the low three bits of the launch kind equal
    // kLaunchWithVelocity; reading another kind leaves the three values as they were.
    float GetVelocityX() const { return mVelocity[0]; }
    float GetVelocityY() const { return mVelocity[1]; }
    float GetVelocityZ() const { return mVelocity[2]; }

    void SetWeaponGuid(uint16_t guid) {
        mWeaponGuid = guid;
        ClearPacked();
    }
    void SetPosition(float x, float y, float z);
    void SetOrientation(uint32_t first, uint32_t second, uint32_t third);
    void SetLaunchKind(uint32_t kind) {
        mLaunchKind = kind;
        ClearPacked();
    }
    void SetVelocity(float x, float y, float z);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint16_t mWeaponGuid = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    // Kept in 32-bit variables, though each travels in 16 bits.
    uint32_t mOrientation[3] = {0, 0, 0};
    uint32_t mLaunchKind = 0;
    float mVelocity[3] = {0.0f, 0.0f, 0.0f};
};
