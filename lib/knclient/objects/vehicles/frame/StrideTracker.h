#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"

// A walking battle frame's measure of its own walk animation: which of its
// two feet is planted and how fast that foot moves along the frame's facing,
// read from the foot bones of its first mesh sequence against the root bone.
class StrideTracker {
public:
    // Time steps below this count as kMinStep.
    static constexpr float kTinyStep = 1.0e-8f, kMinStep = 0.001f;

    StrideTracker(engine3d::E3DHandle meshSequence, int32_t footA, int32_t footB);

    // The squared horizontal reach of foot A from the root in the skeleton's
    // reference pose; needs the sequence and both bones.
    void ComputeReach();
    // The planted foot's speed along the facing (negative when moving
    // backwards); the flags tell which foot came down this step.
    float Measure(bool forward, float dt, bool& footDownA, bool& footDownB);

    float GetReachSquared() const { return mReachSquared; }
    bool IsFootAPlanted() const { return mPlantedA != 0; }
    const Vector3d& GetLastA() const { return mLastA; }
    const Vector3d& GetLastB() const { return mLastB; }
    float GetStrideA() const { return mStrideA; }
    float GetStrideB() const { return mStrideB; }

private:
    engine3d::E3DHandle mMeshSequence;
    int32_t mFootA;
    int32_t mFootB;
    Vector3d mLastA;
    Vector3d mLastB;
    float mStrideA = 1.0f;
    float mStrideB = 1.0f;
    float mReachSquared = 1.0f;
    int32_t mPlantedA = 1;
};
