#pragma once
#include <array>
#include <cstdint>

#include "knobjects/shared/registry/GameObjectState.h"

struct Quaternion;

// An automated turret or bot aims at its target, charges, fires bursts at a
// fixed rate and starts over.  Timing and accuracy come from the owner's
// autofire properties; the state drives the owner's aim angles, aim origin
// and weapons.
class GameObjectStateAutoTargeting : public GameObjectState {
public:
    enum SubState : int32_t {
        kStart = 0,
        kAiming = 1,
        kCharging = 2,
        kShooting = 3,
        kResting = 4,
    };

    // The target is the object registered under the identifier in the
    // owner's manager, looked up when the state joins its owner.
    explicit GameObjectStateAutoTargeting(uint16_t targetGuid);
    // The owner stops firing.
    ~GameObjectStateAutoTargeting() override;
    // Takes the owner's autofire properties, points its aim along its
    // orientation and notes whether it is a manned turret.
    void OnAdded() override;
    // False (the state ends) without an owner or with a missing or
    // destroyed target.
    bool Update(float seconds) override;

    uint16_t GetTargetGuid() const { return mTargetGuid; }
    const std::array<int32_t, 3>& GetPreviousAim() const { return mPreviousAim; }
    float GetTurnFraction() const { return mTurnFraction; }
    float GetTurnRate() const { return mTurnRate; }
    float GetTurnRateShooting() const { return mTurnRateShooting; }
    float GetAccuracy() const { return mAccuracy; }
    uint32_t GetChargeMs() const { return mChargeMs; }
    uint32_t GetShootingMs() const { return mShootingMs; }
    uint32_t GetPhaseMs() const { return mPhaseMs; }
    uint32_t GetRestMs() const { return mRestMs; }
    uint32_t GetShotIntervalMs() const { return mShotIntervalMs; }
    uint32_t GetShotMs() const { return mShotMs; }
    uint32_t GetOrientationMs() const { return mOrientationMs; }
    bool IsMannedTurret() const { return mIsMannedTurret; }

    // Tuning a client reads for its turret type (rates and accuracy as given,
    // times in milliseconds).
    void SetTurnRate(float rate) { mTurnRate = rate; }
    void SetTurnRateShooting(float rate) { mTurnRateShooting = rate; }
    void SetAccuracy(float accuracy) { mAccuracy = accuracy; }
    void SetChargeMs(uint32_t ms) { mChargeMs = ms; }
    void SetShootingMs(uint32_t ms) { mShootingMs = ms; }
    void SetOrientationMs(uint32_t ms) { mOrientationMs = ms; }
    void SetShotIntervalMs(uint32_t ms) { mShotIntervalMs = ms; }
    void SetRestMs(uint32_t ms) { mRestMs = ms; }

private:
    // Turns the owner towards the target and moves from aiming to charging
    // once the aim is on target long enough.
    void Aim();
    // A property value in whole milliseconds (truncated; none below 0).
    static uint32_t ToWholeMs(float value);
    // The rotation from `from` towards `to` by the fraction, the shorter way.
    static Quaternion Slerp(const Quaternion& from, const Quaternion& to, float fraction);

    uint16_t mTargetGuid;
    std::array<int32_t, 3> mPreviousAim{0, 0, 0};
    float mTurnFraction = 0.0f;
    float mTurnRate = 10000.0f;
    float mTurnRateShooting = 18000.0f;
    float mAccuracy = 0.8f;
    uint32_t mChargeMs = 50;
    uint32_t mShootingMs = 550;
    uint32_t mPhaseMs = 0;
    uint32_t mRestMs = 0;
    uint32_t mShotIntervalMs = 250;
    uint32_t mShotMs = 0;
    uint32_t mOrientationMs = 250;
    bool mIsMannedTurret = false;
};
