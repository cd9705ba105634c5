/*
 * Stores one movement order and turns it, frame by frame, into a velocity change limited by an
 * acceleration. The order calls overwrite the whole order and pass it through ApplyOrderChecks, so
 * ComputeMotion can count on speeds and distances that are not negative. ComputeMotion is const:
 * it fits the order to the surface, picks a target speed, brakes near a point and clips the change
 * to what the frame allows. Speed scale and acceleration are set apart from the orders and outlast
 * them.
 */
#include "knobjects/shared/avatar/MovementController.h"

#include "core/FileLocal.h"

#include <algorithm>
#include <cmath>

namespace {
namespace FILE_LOCAL {
// Compared with a squared length, so it stands for a vector about 1e-15 long.
constexpr float kVectorFloor = 1e-30f;
constexpr float kNormalFloor = 1e-15f;
constexpr float kArrivalFloor = 1e-8f;
constexpr float kBrakeCapFactor = 1.2f;
constexpr float kSmallestChange = 1e-5f;
constexpr float kStandstill = 0.01f;

float NonNegative(float value) {
    return value < 0.0f ? 0.0f : value;
}
}  // namespace FILE_LOCAL
}  // namespace

void MovementController::SetStill(int32_t mode) {
    mMode = mode;
    mVector = Vector3d();
    mArrivalDistance = 0.0f;
    mMaxSpeed = 0.0f;
    mArrivalSpeed = 0.0f;
}

// With no mode, ComputeMotion returns a zero change, so the present velocity is left alone instead
// of being braked.
void MovementController::Stop() {
    SetStill(kModeNone);
}

// Direction mode with a zero vector gives a desired velocity of 0, which ComputeMotion approaches
// within the acceleration limit.
void MovementController::Hold() {
    SetStill(kModeDirection);
}

void MovementController::MoveInDirection(const Vector3d& direction, float speed) {
    mMode = kModeDirection;
    mVector = direction;
    mArrivalDistance = 0.0f;
    mMaxSpeed = speed;
    // Set equal to the maximum so that a direction order has no slower end speed.
    mArrivalSpeed = speed;
    ApplyOrderChecks();
}

void MovementController::MoveToPoint(const Vector3d& point, float arrivalDistance, float maxSpeed,
                                     float arrivalSpeed) {
    mMode = kModePoint;
    mVector = point;
    mArrivalDistance = arrivalDistance;
    mMaxSpeed = maxSpeed;
    mArrivalSpeed = arrivalSpeed;
    ApplyOrderChecks();
}

void MovementController::ApplyOrderChecks() {
    // A vanishing vector is no order to move (in point mode this includes a
    // target at the world origin).
    if (mVector.Dot(mVector) < FILE_LOCAL::kVectorFloor) {
        mVector = Vector3d();
        mMaxSpeed = 0.0f;
    }
    mArrivalDistance = FILE_LOCAL::NonNegative(mArrivalDistance);
    mMaxSpeed = FILE_LOCAL::NonNegative(mMaxSpeed);
    mArrivalSpeed = FILE_LOCAL::NonNegative(mArrivalSpeed);
    // Comes after the maximum is settled, so a vanishing vector or a negative maximum brings the
    // arrival speed to 0 as well.
    if (mArrivalSpeed > mMaxSpeed) {
        mArrivalSpeed = mMaxSpeed;
    }
}

void MovementController::SetSpeedScale(float scale) {
    mSpeedScale = FILE_LOCAL::NonNegative(scale);
}

void MovementController::SetAcceleration(float acceleration) {
    mAcceleration = FILE_LOCAL::NonNegative(acceleration);
}

void MovementController::SetMinDeceleration(float deceleration) {
    mMinDeceleration = FILE_LOCAL::NonNegative(deceleration);
}

bool MovementController::ComputeMotion(float dt, int32_t support, const Vector3d& gravity,
                                       const Vector3d& surfaceNormal, const Vector3d& velocity,
                                       const Vector3d& position, float arrivalMargin,
                                       Vector3d& outVelocityChange,
                                       Vector3d* outDesiredVelocity) const {
    Vector3d desired;
    bool settled = false;
    // Without contact there is nothing to push against: change and desired velocity are 0 and the
    // order is not settled.
    if (support == kSupportNone || mMode == kModeNone) {
        outVelocityChange = Vector3d();
        if (outDesiredVelocity != nullptr) {
            *outDesiredVelocity = desired;
        }
        return false;
    }

    Vector3d direction = mMode == kModePoint ? mVector - position : mVector;
    Vector3d current = velocity;
    if (support == kSupportSurface) {
        // Move the direction along gravity into the surface's plane and drop
        // the part of the velocity that goes into the surface.
        const float along = gravity.Dot(surfaceNormal);
        // Shifting along gravity keeps the heading across it. With normal (0,0,1), gravity
        // (0,0,-10) and direction (3,0,2), the factor is 2 / -10 and the result (3,0,0). Gravity
        // that is zero or parallel to the surface would divide by 0.
        if (along != 0.0f) {
            direction -= gravity * (surfaceNormal.Dot(direction) / along);
        }
        const float normalSquared = surfaceNormal.Dot(surfaceNormal);
        // Dividing by the squared length lets the normal have any length; a vanishing one leaves
        // the velocity whole.
        if (normalSquared > FILE_LOCAL::kNormalFloor) {
            current = velocity - surfaceNormal * (surfaceNormal.Dot(velocity) / normalSquared);
        }
    }

    // The scale starts at 0, so the desired speed is 0 until SetSpeedScale is called.
    float speed = mMaxSpeed * mSpeedScale;
    float acceleration = mAcceleration;
    // Taken after the projection, so the distance to a point is measured along the surface.
    const float length = direction.Length();
    direction = length != 0.0f ? direction / length : Vector3d();

    if (mMode == kModePoint) {
        const float remaining = length - (mArrivalDistance + arrivalMargin);
        const float arrivalSpeed = mArrivalSpeed * mSpeedScale;
        if (remaining <= FILE_LOCAL::kArrivalFloor) {
            speed = arrivalSpeed;
            settled = true;
        } else if (acceleration > FILE_LOCAL::kArrivalFloor) {
            // Half the difference of the squared speeds, and the distance
            // needed to reach the arrival speed at the ordinary acceleration.
            const float now = current.Length();
            // Equals (arrival² - now²) / 2. Slowing from 6 to 2 gives -4 * 4 = -16, and at
            // acceleration 4 a braking distance of 4.
            const float energy = (arrivalSpeed - now) * (now + (arrivalSpeed - now) * 0.5f);
            const float brakingDistance = -energy / acceleration;
            if (remaining * remaining <= brakingDistance * brakingDistance) {
                speed = arrivalSpeed;
                const float cap =
                    FILE_LOCAL::kBrakeCapFactor * std::max(acceleration, mMinDeceleration);
                // Brakes just hard enough for the distance left, within the cap. In the example,
                // 3.5 left needs 16 / 3.5 = 4.57, under the cap of 4.8; 3.2 left needs 5 and gets
                // 4.8. When now is below the arrival speed the quotient is negative and the
                // ordinary acceleration stays.
                acceleration = std::min(std::max(-energy / remaining, acceleration), cap);
            }
        }
    } else if (speed == 0.0f) {
        settled = true;
    }

    desired = direction * speed;
    Vector3d change = desired - current;
    const float limit = acceleration * dt;
    const float changeLength = change.Length();
    // Shortens the change but keeps its direction: length 5 at acceleration 10 and dt 0.1 is
    // scaled by 1 / 5. A tiny change becomes 0 instead of being divided by its length.
    if (limit < changeLength) {
        change = changeLength > FILE_LOCAL::kSmallestChange ? change * (limit / changeLength)
                                                            : Vector3d();
    }

    // A hold is settled once this frame's resulting speed is within 0.01; `speed` is 0 here. A
    // reached point stays settled whatever the velocity.
    if (mMode == kModeDirection && settled) {
        const Vector3d after = current + change;
        const float tolerance = speed + FILE_LOCAL::kStandstill;
        if (after.Dot(after) > tolerance * tolerance) {
            settled = false;
        }
    }

    outVelocityChange = change;
    if (outDesiredVelocity != nullptr) {
        *outDesiredVelocity = desired;
    }
    return settled;
}
