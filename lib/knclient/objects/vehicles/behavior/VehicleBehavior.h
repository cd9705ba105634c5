#pragma once
#include <array>
#include <cstdint>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "knclient/game/objects/ClientGameObject.h"

class FrameVehicleStateMessage;
class VehicleBehaviorOwner;
class VehicleStateMessage;

// The common base of the local and remote vehicle behaviours: turns each
// vehicle state message into the target pose and the start pose the
// subclasses move between, and drives the vehicle's motion bits, throttle
// and state from it.  The vehicle's client object must also be a
// VehicleBehaviorOwner; messages for any other owner are ignored.
class VehicleBehavior : public Behavior {
public:
    static constexpr BehaviorKind kKind = BehaviorKind::kVehicle;
    bool IsOfKind(BehaviorKind kind) const override {
        return kind == kKind || Behavior::IsOfKind(kind);
    }
    // Frame motion codes, summed into mStepMask.
    enum StepKind : int16_t {
        kStepForward = 1,
        kStepBackward = 2,
        kStepSpecialOne = 4,
        kStepSpecialTwo = 8,
        kStepThrust = 16,
        kStepReverse = 32,
    };
    // A frame's reported position is raised this much.
    static constexpr float kFrameLift = 0.025f;

    void Attach(ClientGameObject* owner) override;
    void Suspend() override {}
    void Resume() override {}
    // A battle frame's message goes on to ProcessFrameVehicleStatePacket.
    using Behavior::ProcessStatePacket;
    void ProcessStatePacket(const VehicleStateMessage& message) override;
    void ProcessStatePacket(const FrameVehicleStateMessage& message) override {
        ProcessFrameVehicleStatePacket(message);
    }
    virtual void ProcessFrameVehicleStatePacket(const FrameVehicleStateMessage& message);
    // Alias used by the vehicle classes.
    void ProcessFrameStatePacket(const FrameVehicleStateMessage& message) {
        ProcessFrameVehicleStatePacket(message);
    }
    // True when every component of the start position lies strictly within
    // 0.00001 of 0.
    virtual bool IsAtOrigin() const;

    // A message's sequence as the vehicle keeps it: values above 7 become 0.
    static uint32_t StoredSequence(uint32_t sequence);

    bool IsActive() const { return mActive; }
    bool IsFirstPacket() const { return mFirstPacket; }
    uint32_t GetPacketTime() const { return mPacketTime; }
    float GetTurnInput() const { return mTurnInput; }
    const Vector3d& GetTargetPosition() const { return mTargetPosition; }
    const Vector3d& GetTargetVelocity() const { return mTargetVelocity; }
    const std::array<int32_t, 3>& GetTargetAngles() const { return mTargetAngles; }
    const Vector3d& GetStartPosition() const { return mStartPosition; }
    const Vector3d& GetStartVelocity() const { return mStartVelocity; }
    float GetSpeed() const { return mSpeed; }
    int16_t GetStepMask() const { return mStepMask; }
    int16_t GetPendingStepMask() const { return mPendingStepMask; }

protected:
    // The pose a message reports.
    struct ReportedPose {
        Vector3d position;
        Vector3d velocity;
        std::array<int32_t, 3> angles{};
    };
    static ReportedPose PoseOf(const float position[3], const uint32_t angles[3],
                               const float velocity[3]);
    // Steps shared by both messages: a new sequence of a local vehicle
    // (true: reset), the held-back test, the first placement and the start
    // and target poses.  False when the vehicle is held back.
    bool CheckSequence(uint32_t sequence);
    bool TakePose(const ReportedPose& pose);
    void PlaceFirst(const ReportedPose& pose);
    // A reset's placement (after the vehicle's ResetMotion): shared object,
    // physics and velocity at the pose.
    void ResetToPose(const ReportedPose& pose);
    // Without a reset, a vehicle that always takes the message velocity
    // starts from it.
    void TakeMessageVelocity();
    void ApplyCloak(bool cloaked);
    // The steps of a battle frame driven elsewhere.
    void ApplyRemoteFrame(const FrameVehicleStateMessage& message);
    void ApplyFrameMotion(const FrameVehicleStateMessage& message);

    // The owner's vehicle side; null when the owner has none.
    VehicleBehaviorOwner* mVehicle = nullptr;
    bool mActive = true;
    bool mFirstPacket = true;
    bool mSuspended = false;
    uint32_t mSnapshotTime = 0;
    uint32_t mPacketTime = 0;
    float mTurnInput = 0.0f;
    Vector3d mTargetPosition;
    Vector3d mTargetVelocity;
    std::array<int32_t, 3> mTargetAngles{};
    Quaternion mTargetRotation;
    Vector3d mStartPosition;
    Vector3d mStartVelocity;
    Quaternion mStartRotation;
    std::array<int32_t, 3> mStartAngles{};
    float mSpeed = 0.0f;
    int16_t mPendingStepMask = 0;
    int16_t mStepMask = 0;
    // Set by CheckSequence for the message being handled.
    bool mReset = false;
};
