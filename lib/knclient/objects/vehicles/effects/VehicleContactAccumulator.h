#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

class ClientGameObject;

// One collision episode of a client vehicle: the impulses added since it
// began, how many, how long it has run, and both objects' velocities and
// positions at its start.  A plain record: it makes no test and sends
// nothing; the vehicle that owns it judges the sum.  A new record is all
// zero and idle.
struct VehicleContactAccumulator {
    Vector3d mStartPosition;
    // Written by the owner.
    Vector3d mOtherStartPosition;
    // The velocity the vehicle held before its latest velocity change.
    Vector3d mStartVelocity;
    // Written by the owner.
    Vector3d mOtherStartVelocity;
    Vector3d mImpulseSum;
    int32_t mCount = 0;
    // Seconds since the episode began, advanced by the owner.
    float mAge = 0.0f;
    // Not owned; null in the ground-impact record.
    ClientGameObject* mOther = nullptr;
    // Set by the owner at each contact with mOther; nothing here reads it.
    bool mTouched = false;
    bool mStarted = false;

    // Idle again; the other object's fields, mOther and mTouched stay, so
    // the record keeps its partner from one episode to the next.
    void Reset();
    // Starts the episode (afresh on a started record) from the vehicle's
    // previous velocity and position.
    void Begin(const Vector3d& startVelocity, const Vector3d& startPosition);
    void GetCount(int32_t& count) const { count = mCount; }
    // Adds the signed vector (opposite impulses cancel) and counts it; an
    // idle record adds too.
    void AddImpulse(const Vector3d& impulse);
};
