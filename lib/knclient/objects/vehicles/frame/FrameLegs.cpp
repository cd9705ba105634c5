// The tables of the frame's leg joints: the bones each joint follows, the
// rest rotation between them, the joints of the physics instance and their
// motor power.
#include "knclient/objects/vehicles/frame/FrameLegs.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/diagnostics/CrashFilter.h"
#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/objects/vehicles/frame/StrideTracker.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"

namespace {
namespace FILE_LOCAL {

constexpr float kDefaultMotorPower = 100000.0f;
// A full turn is 16384 units, so pi radians make 8192.
constexpr double kUnitsPerRadian = 8192.0 / 3.14159265358979323846;

Quaternion Conjugate(const Quaternion& q) {
    Quaternion c;
    // For a unit quaternion the conjugate is the inverse rotation, so no division by the length is
    // done here.
    c.x = -q.x, c.y = -q.y, c.z = -q.z, c.w = q.w;
    return c;
}

// normalize(conj(parent) × child), then × rest when given, normalised.
Quaternion Relative(const Quaternion& parent, const Quaternion& child) {
    Quaternion q = Conjugate(parent);
    q.Multiply(child);
    return q;
}

}  // namespace FILE_LOCAL
}  // namespace

FrameLegs::FrameLegs(ClientFrameVehicle& frame) : mFrame(frame) {}

int32_t FrameLegs::ThreeBoneAngle(const Vector3d& p0, const Vector3d& p1, const Vector3d& p2) {
    const Vector3d u = p0 - p1;
    const Vector3d v = p2 - p1;
    const double lengths = static_cast<double>(u.Length()) * static_cast<double>(v.Length());
    // Written as a negated test so that a NaN length is turned away together with a zero one,
    // before the division below.
    if (!(lengths > 0.0)) {
        return 0;
    }
    const double dot = static_cast<double>(u.x) * v.x + static_cast<double>(u.y) * v.y +
                       static_cast<double>(u.z) * v.z;
    // Rounding can push the quotient a hair past 1 for parallel bones; acos would then give NaN,
    // which has no defined conversion to an integer.
    const double c = std::clamp(dot / lengths, -1.0, 1.0);
    // Bones 60° apart have a cosine of 0.5, which gives 2730.67 units and returns 2730.
    return static_cast<int32_t>(std::acos(c) * FILE_LOCAL::kUnitsPerRadian);
}

float FrameLegs::GetMotorPower(uint32_t index) const {
    if (mFrame.mFrameProperties == nullptr ||
        index >= mFrame.mFrameProperties->constraintMotorPowers.size()) {
        return FILE_LOCAL::kDefaultMotorPower;
    }
    return mFrame.mFrameProperties->constraintMotorPowers[index];
}

void FrameLegs::BuildConstraintBoneTables() {
    const int32_t boneCount = mFrame.GetLegBoneCount();
    if (boneCount < 0) {
        return;
    }
    const size_t n = mFrame.mFrameProperties != nullptr
                         ? mFrame.mFrameProperties->constraintAxisTypes.size()
                         : 0;
    // The three tables are resized together and filled in step below, so one joint number and one
    // pair number address the same pair in each of them.
    mConstraintChildBones.assign(n, {});
    mConstraintParentBones.assign(n, {});
    mConstraintRestRotations.assign(n, {});
    std::vector<StringRef> children;
    std::vector<StringRef> parents;
    for (size_t i = 0; i < n; ++i) {
        (void)mFrame.mFrameProperties->GetConstraintBoneNames(static_cast<uint32_t>(i), children);
        (void)mFrame.mFrameProperties->GetConstraintParentBoneNames(static_cast<uint32_t>(i),
                                                                    parents);
        // Lists of different lengths pair nothing: the joint is driven to 0.
        if (children.size() != parents.size()) {
            // The joint keeps its empty rows, so the joints after it stay at their own numbers.
            continue;
        }
        for (size_t j = 0; j < children.size(); ++j) {
            const int32_t c = mFrame.FindLegBone(children[j]);
            const int32_t p = mFrame.FindLegBone(parents[j]);
            // The index is stored even when it lies outside the skeleton; the range checks below
            // guard just the reads made here.
            mConstraintChildBones[i].push_back(c);
            mConstraintParentBones[i].push_back(p);
            // A bone outside the skeleton is caught when it is driven.
            Quaternion qc, qp;
            if (c >= 0 && c < boneCount) {
                (void)mFrame.GetLegBoneQuat(c, qc);
            }
            if (p >= 0 && p < boneCount) {
                (void)mFrame.GetLegBoneQuat(p, qp);
            }
            // What is kept is the inverse of the rest rotation from parent to child. Combined with
            // the same pair's relative rotation in the rest pose it cancels to no rotation, so
            // what remains in another pose is the departure from rest.
            mConstraintRestRotations[i].push_back(
                FILE_LOCAL::Conjugate(FILE_LOCAL::Relative(qp, qc)));
        }
    }
}

void FrameLegs::ResolveConstraintHandles() {
    // Cleared before the checks, so a frame without physics or properties ends with an empty list
    // and not with handles of an earlier instance.
    mConstraintHandles.clear();
    Physics_C* physics = mFrame.GetPhysics();
    if (physics == nullptr || mFrame.mFrameProperties == nullptr) {
        return;
    }
    const size_t n = mFrame.mFrameProperties->constraintAxisTypes.size();
    for (size_t i = 0; i < n; ++i) {
        StringRef name;
        if (!mFrame.mFrameProperties->GetConstraintName(static_cast<uint32_t>(i), name) ||
            name.IsNull() || name.IsEmpty()) {
            // A nameless joint still takes a slot. Skipping it would shift the handles of the
            // joints after it away from their joint numbers.
            name = InternName("null");
        }
        mConstraintHandles.push_back(physics->FindPartByName(name));
    }
}
