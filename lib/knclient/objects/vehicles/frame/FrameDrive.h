#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "core/math/Vector3d.h"

class ClientFrameVehicle;

// The walk and flight state of a battle frame: the state animation index,
// the walk, strafe and flight speeds with their factors, the flight
// capacitor, the slope and hit slow-downs, the speed samples, the autorun
// timer, the height above the ground, the feet's contact and the body's
// tilt target, and the model's helpers that read and step them.  The frame
// owns one and hands it itself at construction; the overridable model
// steps stay on the frame.
class FrameDrive {
    friend class ClientFrameVehicle;
    friend class FrameAnimation;
    friend class FrameControls;
    friend class FrameSteps;

public:
    explicit FrameDrive(ClientFrameVehicle& frame);
    FrameDrive(const FrameDrive&) = delete;
    FrameDrive& operator=(const FrameDrive&) = delete;

    void SetCapacitorFraction(float fraction);
    void UpdateAutorunTimer(float dt);
    // Rates adjusted for the grief lock and the slowing virus.
    float Adjusted(float rate) const;
    // The frame walks backwards (signed speed sample).
    bool IsMovingBackward() const { return mWalkSpeed < 0.0f; }
    int32_t GetFrameState() const { return mFrameState; }
    int32_t GetPreviousFrameState() const { return mPreviousFrameState; }
    void SetFrameState(int32_t state) {
        mPreviousFrameState = mFrameState;
        mFrameState = state;
    }
    float GetWalkSpeed() const { return mWalkSpeed; }
    void SetWalkSpeed(float speed) { mWalkSpeed = speed; }
    float GetStrafeSpeed() const { return mStrafeSpeed; }
    void SetStrafeSpeed(float speed) { mStrafeSpeed = speed; }
    float GetStrafeDirection() const { return mStrafeDirection; }
    void SetStrafeDirection(float direction) { mStrafeDirection = direction; }
    float GetFlightCapacitor() const { return mFlightCapacitor; }
    void SetFlightCapacitor(float charge) { mFlightCapacitor = charge; }
    float GetIdleTime() const { return mIdleTime; }
    void SetIdleTime(float seconds) { mIdleTime = seconds; }
    float GetSlopeFactor() const { return mSlopeFactor; }
    void SetSlopeFactor(float factor) { mSlopeFactor = factor; }
    float GetSpeedScale() const { return mSpeedScale; }
    float GetAutorunTimer() const { return mAutorunTimer; }
    void SetAutorunTimer(float seconds) { mAutorunTimer = seconds; }
    float GetHitSpeedFactor() const { return mHitSpeedFactor; }
    void SetHitSpeedFactor(float factor) { mHitSpeedFactor = factor; }
    float GetHeightAboveGround() const { return mHeightAboveGround; }
    void SetHeightAboveGround(float height) { mHeightAboveGround = height; }
    float GetAirborneTime() const { return mAirborneTime; }
    uint32_t GetFootContact() const { return mFootContact; }
    // Bit 0 the left foot planted, bit 1 the right.
    void SetFootContact(uint32_t bits) { mFootContact = bits; }
    std::array<int32_t, 3>& TiltTarget() { return mTiltTarget; }
    uint32_t GetTiltTime() const { return mTiltTime; }
    void SetTiltTime(uint32_t ms) { mTiltTime = ms; }
    const Vector3d& GetRemotePhysicsTarget() const { return mRemotePhysicsTarget; }
    void SetRemotePhysicsTarget(const Vector3d& v) { mRemotePhysicsTarget = v; }
    size_t GetSpeedSampleCount() const { return mSpeedSamples.size(); }
    float GetSpeedSampleSum() const { return mSpeedSampleSum; }
    void SetForwardSpeedFactor(float f) { mForwardSpeedFactor = f; }
    void SetTurnSpeedFactor(float f) { mTurnSpeedFactor = f; }
    // The step that last ran in the physics (tests and the debug trace).
    bool WasLastStepJumping() const { return mLastStepJumped; }

private:
    float GriefFactor() const;
    bool IsHackedSlow() const;
    void UpdateGroundSpeedCommon(float dt, bool remote);
    void RechargeCapacitor(float dt);
    void FlightVelocityCommon(float dt, const Vector3d& velocity, Vector3d& change, bool remote);
    void MeasureHeightAboveGround();
    void RampHitSpeed(float dt, float& x, float& y);

    ClientFrameVehicle& mFrame;
    int32_t mFrameState;
    int32_t mPreviousFrameState;
    float mWalkSpeed = 0.0f;
    float mStrafeSpeed = 0.0f;
    float mStrafeDirection = 0.0f;
    uint32_t mFootContact = 0;
    float mForwardSpeedFactor = 1.0f;
    float mBackwardSpeedFactor = 1.0f;
    float mStrafeSpeedFactor = 1.0f;
    float mTurnSpeedFactor = 1.0f;
    float mFlightCapacitor = 1.0f;
    float mHeightAboveGround = 0.0f;
    std::deque<float> mSpeedSamples;
    float mSpeedSampleSum = 0.0f;
    float mIdleTime = 0.0f;
    float mSlopeFactor = 0.0f;
    float mAutorunTimer = 0.0f;
    float mHitSpeedFactor = 1.0f;
    std::array<int32_t, 3> mTiltTarget{};
    Vector3d mRemotePhysicsTarget;
    uint32_t mTiltTime = 0;
    float mSpeedScale = 1.0f;
    float mAirborneTime = 0.0f;
    bool mLastStepJumped = false;
};
