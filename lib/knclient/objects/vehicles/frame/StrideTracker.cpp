/*
 * Turns the motion of two foot bones, read relative to the root bone, into a signed speed along
 * the facing and a choice of planted foot. ComputeReach works on the skeleton's own bone
 * transforms and leaves a squared reach that Measure later uses; until it succeeds the reach keeps
 * its initial value of 1. Measure reads the current bone positions and compares them with the
 * offsets and strides stored by its previous call, so its result depends on being called once per
 * step.
 */
#include "knclient/objects/vehicles/frame/StrideTracker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/math/Quaternion.h"
#include "game_engine/Engine3d.h"

namespace {

// v turned by the unit quaternion q.
Vector3d Rotate(const Quaternion& q, const Vector3d& v) {
    const Vector3d u{q.x, q.y, q.z};
    const Vector3d t =
        Vector3d{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x} * 2.0f;
    // With t = 2(u × v), the result is v + w·t + u × t, which holds only for a unit q. A quarter
    // turn about z, q = (0, 0, 0.707, 0.707), takes (1, 0, 0) to (1, 0, 0) + (0, 1, 0) + (-1, 0,
    // 0) = (0, 1, 0).
    const Vector3d c{u.y * t.z - u.z * t.y, u.z * t.x - u.x * t.z, u.x * t.y - u.y * t.x};
    return v + t * q.w + c;
}

// The absolute value keeps the root real when the foot is nearer than the reach. Offset (3, 4)
// with a squared reach of 9 gives √16 = 4, negative if the foot lies behind the facing.
float SignedStride(const Vector3d& offset, float reachSquared, const Vector3d& facing) {
    const float s = std::sqrt(std::fabs(offset.x * offset.x + offset.y * offset.y - reachSquared));
    return offset.Dot(facing) < 0.0f ? -s : s;
}

}  // namespace

StrideTracker::StrideTracker(engine3d::E3DHandle meshSequence, int32_t footA, int32_t footB)
    : mMeshSequence(meshSequence), mFootA(footA), mFootB(footB) {}

void StrideTracker::ComputeReach() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr || mMeshSequence.IsNull() || mFootA == -1 || mFootB == -1) {
        return;
    }
    std::vector<int32_t> chain;
    const int32_t limit = std::max(engine->GetSkeletonBoneCount(mMeshSequence), 0);
    // The parent walk ends at the root; the bound keeps a damaged skeleton
    // from walking in circles.
    for (int32_t bone = mFootA; bone >= 0 && int32_t(chain.size()) <= limit;
         bone = engine->GetParentOfBone(mMeshSequence, bone)) {
        chain.push_back(bone);
        if (bone == 0) {
            break;
        }
    }
    Quaternion rotation;
    Vector3d position;
    // The chain was gathered from foot to root, so it is read backwards. Each local offset is
    // turned by its ancestors' rotation only, which is why the bone's own turn is multiplied in
    // after the position.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Vector3d local;
        Quaternion turn;
        if (!engine->GetSkeletonBonePos(mMeshSequence, *it, local) ||
            !engine->GetSkeletonBoneQuat(mMeshSequence, *it, turn)) {
            // A failed read leaves the earlier reach untouched, since the member is written only
            // at the end.
            return;
        }
        position = position + Rotate(rotation, local);
        rotation.Multiply(turn);
    }
    mReachSquared = position.x * position.x + position.y * position.y;
}

float StrideTracker::Measure(bool forward, float dt, bool& footDownA, bool& footDownB) {
    footDownA = footDownB = false;
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr || mMeshSequence.IsNull() || mFootA < 1 || mFootB < 1) {
        return 0.0f;
    }
    const float s = forward ? 1.0f : -1.0f;
    Quaternion rootTurn;
    (void)engine->GetBoneQuat(mMeshSequence, 0, rootTurn);
    // Moving backwards flips the axis, so a positive move below means a foot travelling the way
    // the frame goes.
    const Vector3d facing = Rotate(rootTurn, Vector3d{s, 0.0f, 0.0f});
    Vector3d root, a, b;
    (void)engine->GetBonePos(mMeshSequence, 0, root);
    (void)engine->GetBonePos(mMeshSequence, mFootA, a);
    (void)engine->GetBonePos(mMeshSequence, mFootB, b);
    a = a - root;
    b = b - root;
    a.z = b.z = 0.0f;
    const float moveA = (a - mLastA).Dot(facing);
    const float moveB = (b - mLastB).Dot(facing);
    // The foot sliding back against the root is the one carrying the frame. If both stand still
    // this first branch wins; if both move the same way the planted foot stays as it was and
    // neither flag is set.
    if (moveA >= 0.0f && moveB <= 0.0f) {
        mPlantedA = 0;
        footDownB = true;
    } else if (moveA <= 0.0f && moveB >= 0.0f) {
        mPlantedA = 1;
        footDownA = true;
    }
    const float strideA = SignedStride(a, mReachSquared, facing);
    const float strideB = SignedStride(b, mReachSquared, facing);
    const float change = mPlantedA != 0 ? strideA - mStrideA : strideB - mStrideB;
    mLastA = a;
    mLastB = b;
    mStrideA = strideA;
    mStrideB = strideB;
    // The floor keeps the division finite: a change of 0.05 over 0.02 s gives 2.5, while the same
    // change with dt 0 is divided by 0.001.
    const float step = dt < kTinyStep ? kMinStep : dt;
    return s * std::fabs(change) / step;
}
