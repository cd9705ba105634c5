#pragma once
#include <array>
#include <cstdint>

#include "core/math/Vector3d.h"
#include "knclient/game/objects/ClientGameObject.h"

class ClientProjectileState;
class Projectile;
class ProjectileStateMessage;

// Flies a projectile that another client fired, from the server's reports:
// extrapolates from the last report (or heads for the homing target),
// steers at least at the type's launch speed, snaps when the projectile runs
// too fast for the report, and detonates a homing projectile that reaches
// its target.
class NetworkProjectileBehavior : public Behavior {
public:
    static constexpr float kMaxExtrapolation = 3.0f;
    static constexpr float kSpeedTolerance = 55.0f;
    // A fresh-spawn report taken in the creation millisecond counts from
    // this far ahead.
    static constexpr uint32_t kFreshSpawnLeadMs = 200;

    NetworkProjectileBehavior();

    void Attach(ClientGameObject* owner) override;
    void Snapshot() override;
    bool Update(float dt) override;
    using Behavior::ProcessStatePacket;
    void ProcessStatePacket(const ProjectileStateMessage& message) override;
    void Suspend() override { mSuspended = true; }
    void Resume() override {
        mSuspended = false;
        mFresh = true;
    }
    bool IsLocal() const override { return false; }

    // The orientation (0, pitch, yaw) of a flight along the velocity.
    static std::array<int32_t, 3> OrientationOf(const Vector3d& velocity);
    // One eighth of the way from current to target, in -8192..8192.
    static int32_t EaseAngle(int32_t current, int32_t target);
    // Seconds the prediction runs ahead: the signed difference, never below
    // 0 (a report stamped ahead waits), at most kMaxExtrapolation.
    static float ExtrapolationSeconds(uint32_t now, uint32_t packetTime);

    uint32_t GetAttachTime() const { return mAttachTime; }
    uint32_t GetPacketTime() const { return mPacketTime; }
    const Vector3d& GetPacketPosition() const { return mPacketPosition; }
    const std::array<int32_t, 3>& GetTargetOrientation() const { return mTargetOrientation; }

private:
    Projectile* SharedProjectile() const;
    ClientProjectileState* ClientState() const;
    bool IsInFlight(const Projectile& projectile) const;
    // Where the projectile should be now; the homing target object is given
    // back when it exists.
    Vector3d Predict(const Projectile& projectile, float t, GameObject*& target) const;
    void CheckHomingArrival(Projectile& projectile, GameObject* target) const;

    bool mFresh = true;
    bool mSuspended = false;
    uint32_t mAttachTime = 0;
    uint32_t mPacketTime = 0;
    Vector3d mPacketPosition;
    Vector3d mPacketVelocity;
    std::array<int32_t, 3> mTargetOrientation{};
    Vector3d mPreviousPosition;
    Vector3d mPreviousVelocity;
    std::array<int32_t, 3> mPreviousOrientation{};
};
