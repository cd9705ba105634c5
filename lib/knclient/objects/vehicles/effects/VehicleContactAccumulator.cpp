#include "knclient/objects/vehicles/effects/VehicleContactAccumulator.h"

void VehicleContactAccumulator::Reset() {
    mStartPosition = Vector3d();
    mStartVelocity = Vector3d();
    mImpulseSum = Vector3d();
    mCount = 0;
    mAge = 0.0f;
    mStarted = false;
}

void VehicleContactAccumulator::Begin(const Vector3d& startVelocity,
                                      const Vector3d& startPosition) {
    mStartVelocity = startVelocity;
    mStartPosition = startPosition;
    mImpulseSum = Vector3d();
    mCount = 0;
    mAge = 0.0f;
    mStarted = true;
}

void VehicleContactAccumulator::AddImpulse(const Vector3d& impulse) {
    // Each component sums as a 32-bit float: a large sum can swallow a
    // small impulse while the count still rises.
    mImpulseSum.x += impulse.x;
    mImpulseSum.y += impulse.y;
    mImpulseSum.z += impulse.z;
    ++mCount;
}
