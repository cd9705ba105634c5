#pragma once
#include <array>
#include <cstdint>

#include "core/math/Vector3d.h"
#include "knclient/game/objects/ClientGameObject.h"

class ClientAvatar;
class PlayerStateMessage;

// Moves a soldier another player controls: keeps the last state message,
// predicts the position from it every frame, steers towards the prediction
// at a speed proportional to the error (snapping when it grows too large),
// and eases the body and view angles an eighth of the way each frame.
class NetworkPlayerBehavior : public Behavior {
public:
    static constexpr float kMaxPrediction = 3.0f;

    NetworkPlayerBehavior() = default;

    void Attach(ClientGameObject* owner) override;
    void Snapshot() override;
    bool Update(float dt) override;
    using Behavior::ProcessStatePacket;
    void ProcessStatePacket(const PlayerStateMessage& message) override;
    void Suspend() override { mSuspended = true; }
    void Resume() override { mSuspended = false; }
    bool IsLocal() const override { return false; }
    void SetInitialState(const Vector3d& position, const std::array<int32_t, 3>& orientation,
                         const Vector3d& velocity);

    // One eighth of the way from current to target, both angles wrapped to
    // -8192..8192.
    static int32_t EaseAngle(int32_t current, int32_t target);
    // The seconds the prediction runs ahead: (now - taken) in unsigned 32-bit
    // ms, at most 3 s.
    static float PredictionSeconds(uint32_t now, uint32_t taken);
    // The steering speed for an error: 5 x error, at least 0.5; above
    // 2 x |v| + 25 it is capped and `snap` set.
    static float SteeringSpeed(float error, float packetSpeed, bool& snap);
    // Walking below or at w + 0.2 x (r - w).
    static bool IsWalkingSpeed(float speed, float walk, float run);

    uint32_t GetPacketTime() const { return mPacketTime; }
    const Vector3d& GetPacketPosition() const { return mPacketPosition; }

private:
    ClientAvatar* OwnerAvatar() const;
    void UpdateMovementFlags();

    bool mSuspended = false;
    uint32_t mPacketTime = 0;
    Vector3d mPacketPosition;
    Vector3d mPacketVelocity;
    int32_t mTargetYaw = 0;
    int32_t mTargetViewPitch = 0;
    int32_t mTargetViewYaw = 0;
    Vector3d mPreviousPosition;
};
