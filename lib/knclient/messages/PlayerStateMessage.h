#pragma once

// Player and vehicle state messages from the world server (and the zip line,
// which travels both ways).  Fields are public members in wire order; code
// that changes a field of a built message calls ClearPacked().

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

// One remote avatar's motion state.
class PlayerStateMessage : public NetMessageOf<8, kValidWhenRead> {
public:
    // The no-flags bit travels as 1 exactly when all four flags are clear.
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    float mVelocity[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mHeading = 0;
    uint32_t mViewPitch = 0;
    uint32_t mViewYaw = 0;
    uint32_t mTimestamp = 0;
    uint8_t mActionFlag = 0;
    uint8_t mJumping = 0;
    uint8_t mJumpThrust = 0;
    uint8_t mCloaked = 0;
};

class CargoMountPointStatusMessage : public NetMessageOf<66, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mCarrierGuid = 0;
    uint16_t mCargoGuid = 0;
    uint16_t mMountingGuid = 0;
    uint16_t mDismountingGuid = 0;
    uint32_t mMountPoint = 0;
    uint32_t mStatus = 0;
    uint32_t mOrientation = 0;
};

class ServerVehicleOverrideMsg : public NetMessageOf<78, kValidWhenRead> {
public:
    // The direction travels as a raw float multiplied by 1000.
    void SetDirection(float direction);
    float GetDirection() const { return mDirectionWire * 0.001f; }
    // Whether the message holds none of the four controls.
    bool ReleasesControls() const {
        return mLockThrottle != 1 && mLockDirection != 1 && mInputHoldA == 0 && mInputHoldB == 0;
    }

    void TransferFields(NetMessageFields& fields) override;

    uint8_t mLockThrottle = 0;
    uint8_t mLockDirection = 0;
    uint8_t mReverse = 0;
    uint8_t mNotify = 1;
    uint32_t mInputHoldA = 0;
    uint32_t mInputHoldB = 0;
    uint32_t mSpeed = 0;

private:
    float mDirectionWire = 0.0f;
};

// Health bars of targeted objects.
class TargetingInfoMessage : public NetMessageOf<80, kValidWhenRead> {
public:
    struct Entry {
        uint16_t guid = 0;
        uint32_t health = 0;  // fraction * 255
        uint32_t armor = 0;   // fraction * 255
        float GetHealth() const { return static_cast<float>(health) / 255.0f; }
        float GetArmor() const { return static_cast<float>(armor) / 255.0f; }
    };

    // Fractions travel as fraction * 255, truncated (not finite: 0).
    void AddEntry(uint16_t guid, float health, float armor);

    void TransferFields(NetMessageFields& fields) override;

    std::vector<Entry> mEntries;
};

class DroppodLaunchResponseMessage : public NetMessageOf<85, kValidWhenRead> {
public:
    // The response that carries the two queue values.
    static constexpr uint32_t kQueued = 9;

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mResponse = 0;
    uint16_t mRequesterGuid = 0;
    uint16_t mZoneId = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    uint32_t mQueueValue1 = 0;
    uint32_t mQueueValue2 = 0;
};

class AvatarVehicleTimerMessage : public NetMessageOf<87, kValidWhenRead> {
public:
    static constexpr int kNameCapacity = 256;

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mAvatarGuid = 0;
    std::string mTimerName = "null";
    uint32_t mDuration = 0;
    uint8_t mIsPurchaseTimer = 0;
};

class DelayedPathMountMsg : public NetMessageOf<90, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mAvatarGuid = 0;
    uint16_t mTargetGuid = 0;
    uint32_t mPathIndex = 0;
    uint8_t mFlag = 0;
};

class OrbitalShuttleTimeMsg : public NetMessageOf<91, kValidWhenRead> {
public:
    static constexpr int kMaxEntries = 7;
    // Entry offsets of -20..43 travel as offset + 20 in 6 bits.
    static constexpr int32_t kOffsetBias = 20;

    struct Entry {
        uint16_t padGuid = 0;
        uint16_t shuttleGuid = 0;
        int32_t offset = 0;
    };

    OrbitalShuttleTimeMsg() = default;
    explicit OrbitalShuttleTimeMsg(int entryCount);

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mShuttleState = 0;
    uint32_t mUnusedState = 0;
    uint32_t mTime1 = 0;
    uint32_t mTime2 = 0;
    uint8_t mFlag = 1;
    uint32_t mTime3 = 0;
    std::vector<Entry> mEntries;
};

class DroppodFreefallingMessage : public NetMessageOf<104, kValidWhenRead> {
public:
    // The times travel in milliseconds and are used in seconds.
    float GetTimeSeconds(int index) const { return mTimesMs[index] * 0.001f; }

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    float mStartPosition[3] = {0.0f, 0.0f, 0.0f};
    float mTimesMs[3] = {0.0f, 0.0f, 0.0f};
    float mVector[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mOrientation1[3] = {0, 0, 0};
    uint32_t mOrientation2[3] = {0, 0, 0};
};

class OxygenStateMessage : public NetMessageOf<120, kValidWhenRead> {
public:
    // Levels travel in thousandths (0..2.047), truncated.
    static uint32_t EncodeLevel(float level);
    float GetAvatarLevel() const { return static_cast<float>(mAvatarLevel) * 0.001f; }
    float GetVehicleLevel() const { return static_cast<float>(mVehicleLevel) * 0.001f; }

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mAvatarGuid = 0;
    uint32_t mAvatarLevel = 1000;
    uint8_t mAvatarActive = 0;
    uint8_t mHasVehicle = 0;
    uint16_t mVehicleGuid = 0;
    uint32_t mVehicleLevel = 1000;
    uint8_t mVehicleActive = 0;
};

class OffshoreVehicleMessage : public NetMessageOf<133, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mAvatarGuid = 0;
    uint16_t mVehicleGuid = 0;
    uint32_t mOffshoreState = 0;
};

class PlayerStasisMessage : public NetMessageOf<138, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint8_t mInStasis = 0;
};

class AvatarDeadStateMessage : public NetMessageOf<173, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint32_t mState = 0;
    uint32_t mTimeA = 0;
    uint32_t mTimeB = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mMapValue = 3;
    uint8_t mRestorePlayer = 1;
};

// A correction of the local player's own state.
class PlayerStateShiftMessage : public NetMessageOf<190, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint8_t mHasState = 0;
    uint32_t mStateCounter = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mHeading = 0;
    float mVelocity[3] = {0.0f, 0.0f, 0.0f};
    uint8_t mHasLashCounter = 0;
    uint32_t mLashCounter = 0;
};

class ZipLineMessage : public NetMessageOf<191, kStartsValid> {
public:
    // The rider's position travels only with a rider guid.
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mAvatarGuid = 0;
    uint8_t mFlag = 1;
    uint32_t mAction = 0;
    // Travels as index + 1, so -1 is sent as 0.
    int32_t mPathIndex = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
};
