#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

// Turns a movement order (move in a direction, move to a point, stand still)
// into a bounded change of velocity for one frame.  It keeps no reference to
// any object: the caller passes position, velocity and contact each frame and
// applies the returned change itself.
class MovementController {
public:
    enum Mode : int32_t { kModeNone = 0, kModeDirection = 1, kModePoint = 2 };
    // Contact kinds of ComputeMotion.
    enum Support : int32_t { kSupportNone = 0, kSupportSurface = 1, kSupportFree = 2 };

    MovementController() = default;
    MovementController(const MovementController&) = default;
    MovementController& operator=(const MovementController&) = default;
    virtual ~MovementController() = default;

    // No order: every motion value becomes 0; scale, acceleration and minimum
    // deceleration are kept.
    virtual void Stop();
    // Brake to a standstill at the acceleration limit.
    virtual void Hold();
    // `direction` is not normalised here.
    virtual void MoveInDirection(const Vector3d& direction, float speed);
    virtual void MoveToPoint(const Vector3d& point, float arrivalDistance, float maxSpeed,
                             float arrivalSpeed);

    // Negative values are stored as 0.
    void SetSpeedScale(float scale);
    void SetAcceleration(float acceleration);
    void SetMinDeceleration(float deceleration);

    // Computes this frame's change of velocity (and, when `outDesiredVelocity`
    // is given, the velocity aimed at).  Answers whether the order is settled:
    // the point is reached, or a holding object has stopped.
    bool ComputeMotion(float dt, int32_t support, const Vector3d& gravity,
                       const Vector3d& surfaceNormal, const Vector3d& velocity,
                       const Vector3d& position, float arrivalMargin, Vector3d& outVelocityChange,
                       Vector3d* outDesiredVelocity) const;

    int32_t GetMode() const { return mMode; }
    const Vector3d& GetVector() const { return mVector; }
    float GetArrivalDistance() const { return mArrivalDistance; }
    float GetMaxSpeed() const { return mMaxSpeed; }
    float GetArrivalSpeed() const { return mArrivalSpeed; }
    float GetSpeedScale() const { return mSpeedScale; }
    float GetAcceleration() const { return mAcceleration; }
    float GetMinDeceleration() const { return mMinDeceleration; }

private:
    void ApplyOrderChecks();
    // An order without motion: the mode set, every motion value 0.
    void SetStill(int32_t mode);

    int32_t mMode = kModeNone;
    Vector3d mVector;
    float mArrivalDistance = 0.0f;
    float mMaxSpeed = 0.0f;
    float mArrivalSpeed = 0.0f;
    float mSpeedScale = 0.0f;
    float mAcceleration = 1.0f;
    float mMinDeceleration = 0.0f;
};
