// The driven frame's physical legs follow its animated skeleton: each
// configured joint of the physics model gets a motor target every step, a
// hinge angle from two or three bones or, for a relative position and
// orientation joint, a target pose.  The tables tying joints to bones are
// built when the meshes are set up and when the physics instance is made;
// the mesh switch also binds the animations again, makes the stride
// tracker and shows a shield that is on.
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

constexpr float kRelaxedForce = 10000.0f;

Quaternion Conjugate(const Quaternion& q) {
    Quaternion c;
    c.x = -q.x, c.y = -q.y, c.z = -q.z, c.w = q.w;
    return c;
}

// normalize(conj(parent) × child), then × rest when given, normalised.
Quaternion Relative(const Quaternion& parent, const Quaternion& child) {
    Quaternion q = Conjugate(parent);
    q.Multiply(child);
    return q;
}

std::array<int32_t, 3> Angles(const Quaternion& q) {
    std::array<int32_t, 3> a{};
    QuaternionToEuler(q, a.data());
    return a;
}

// The angles turned into a rotation and back (so they are read the way the
// conversions read them).
std::array<int32_t, 3> Reread(const std::array<int32_t, 3>& angles) {
    Quaternion q;
    EulerToQuaternion(angles.data(), q);
    return Angles(q);
}

}  // namespace FILE_LOCAL
}  // namespace

int32_t ClientFrameVehicle::GetLegBoneCount() const {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    if (engine == nullptr || mesh.IsNull()) {
        return -1;
    }
    return std::max(engine->GetSkeletonBoneCount(mesh), 0);
}

int32_t ClientFrameVehicle::FindLegBone(StringRef name) const {
    return BoneOf(name);
}

bool ClientFrameVehicle::GetLegBoneQuat(int32_t bone, Quaternion& out) const {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    return engine != nullptr && !mesh.IsNull() && engine->GetBoneQuat(mesh, bone, out);
}

bool ClientFrameVehicle::GetLegBonePos(int32_t bone, Vector3d& out) const {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(0);
    return engine != nullptr && !mesh.IsNull() && engine->GetBonePos(mesh, bone, out);
}

void ClientFrameVehicle::DrivePhysicsConstraints(float dt) {
    using namespace FILE_LOCAL;
    (void)dt;
    Physics_C* physics = GetPhysics();
    const FrameVehicle* frame = GetFrameVehicle();
    const int32_t boneCount = GetLegBoneCount();
    if (physics == nullptr || boneCount < 0 || frame == nullptr || frame->IsDestroyed() ||
        mFrameProperties == nullptr) {
        return;
    }
    const auto handle = [this](size_t l) -> ModelPart* {
        return l < mLegs.mConstraintHandles.size() ? mLegs.mConstraintHandles[l] : nullptr;
    };
    // Jumping, flying and what follows: every joint goes slack.
    if (mDrive.mFrameState > kStateCrouchUp) {
        for (size_t l = 0; l < mLegs.mConstraintHandles.size(); ++l) {
            physics->DriveHinge(handle(l), 0, kRelaxedForce, false, 1, true);
            physics->EnableHingeMotor(handle(l), true);
        }
        return;
    }
    // A type without joints reads no bones.
    if (mLegs.mConstraintChildBones.empty()) {
        mFrameBits.Clear(kPhysicsBuilt);
        return;
    }
    Quaternion root;
    (void)GetLegBoneQuat(0, root);
    Matrix toRoot;
    Conjugate(root).ToMatrix(toRoot);
    Vector3d rootPosition;
    (void)GetLegBonePos(0, rootPosition);
    // Standing still and strafing hold the hinges straight.
    const bool followAnimation = mDrive.mFrameState != kStateIdle &&
                                 mDrive.mFrameState != kStateStrafeLeft &&
                                 mDrive.mFrameState != kStateStrafeRight;
    const bool firstDrive = mFrameBits.Test(kPhysicsBuilt);
    std::vector<Quaternion> bones(static_cast<size_t>(boneCount));
    for (int32_t b = 0; b < boneCount; ++b) {
        (void)GetLegBoneQuat(b, bones[static_cast<size_t>(b)]);
    }
    const ClientFrameVehicleProperties& record = *mFrameProperties;
    const bool quaternionForm =
        !IsCrouched() || record.TestFrameFlag(ClientFrameVehicleProperties::kPhysicsUseQuatDiffs);
    const auto inSkeleton = [boneCount](int32_t b) { return b >= 0 && b < boneCount; };
    const std::array<int32_t, 3>& orientation = GetGameObject()->GetOrientation();
    const float forceScale = IsAirborne() ? 2.0f : 1.0f;

    for (size_t l = 0; l < mLegs.mConstraintChildBones.size(); ++l) {
        const std::vector<int32_t>& children = mLegs.mConstraintChildBones[l];
        const std::vector<int32_t>& parents = mLegs.mConstraintParentBones[l];
        const int32_t axis =
            l < record.constraintAxisTypes.size() ? record.constraintAxisTypes[l] : -1;
        const int32_t type = record.GetConstraintType(static_cast<uint32_t>(l));
        int32_t x = 0;
        int32_t y = 0;
        if (followAnimation || type == ClientFrameVehicleProperties::kRpro) {
            if (children.size() == 3) {
                Vector3d p[3];
                bool found = true;
                for (size_t k = 0; k < 3; ++k) {
                    found = found && children[k] >= 0 && GetLegBonePos(children[k], p[k]);
                }
                if (found) {
                    const int32_t offset = l < record.constraintDefaultAngles.size()
                                               ? record.constraintDefaultAngles[l]
                                               : 0;
                    (axis != 0 ? y : x) = mLegs.ThreeBoneAngle(p[0], p[1], p[2]) - offset;
                }
            } else if (type == ClientFrameVehicleProperties::kRpro) {
                const bool paired = !children.empty() && inSkeleton(children[0]) &&
                                    inSkeleton(parents[0]) &&
                                    !mLegs.mConstraintRestRotations[l].empty();
                if (paired && record.IsConstraintOrientationSet(static_cast<uint32_t>(l))) {
                    Quaternion q = Relative(bones[static_cast<size_t>(parents[0])],
                                            bones[static_cast<size_t>(children[0])]);
                    q.Multiply(mLegs.mConstraintRestRotations[l][0]);
                    std::array<int32_t, 3> a = Angles(q);
                    a[1] = -a[1];
                    physics->SetPartRPROOrientation(handle(l), a.data(), firstDrive);
                }
                Vector3d child;
                if (paired && record.IsConstraintPositionSet(static_cast<uint32_t>(l)) &&
                    GetLegBonePos(children[0], child)) {
                    Vector3d offset;
                    physics->GetPartRPROPosition(handle(l), offset, 1);
                    const Vector3d d = toRoot.RotateVector(child - rootPosition - offset);
                    physics->SetModelRPRO(handle(l), d, 0, firstDrive);
                }
            } else if (children.size() == 1) {
                const int32_t c = children[0];
                const int32_t p = parents[0];
                if (c >= boneCount) {
                    RaiseFatalError("REF102800");
                }
                if (p >= boneCount) {
                    RaiseFatalError("REF102801");
                }
                // A name the mesh lacks leaves the joint driven toward 0.
                if (c >= 0 && p >= 0) {
                    const Quaternion& rest = mLegs.mConstraintRestRotations[l][0];
                    const Quaternion& qc = bones[static_cast<size_t>(c)];
                    const Quaternion& qp = bones[static_cast<size_t>(p)];
                    if (quaternionForm) {
                        Quaternion q = Relative(qp, qc);
                        q.Multiply(rest);
                        const std::array<int32_t, 3> a = Angles(q);
                        x = a[0];
                        y = a[1];
                    } else {
                        std::array<int32_t, 3> ec = Angles(qc);
                        std::array<int32_t, 3> ep = Angles(qp);
                        ec[2] = ep[2] = 0;
                        const size_t cleared = axis != 0 ? 0 : 1;
                        ec[cleared] = ep[cleared] = 0;
                        ec = Reread(ec);
                        ep = Reread(ep);
                        const std::array<int32_t, 3> er = Angles(rest);
                        x = FrameSteps::Wrap(FrameSteps::Wrap(ec[0] - ep[0]) - er[0]);
                        y = FrameSteps::Wrap(FrameSteps::Wrap(ec[1] - ep[1]) - er[1]);
                    }
                }
            }
        }
        const float force = mLegs.GetMotorPower(static_cast<uint32_t>(l)) * forceScale;
        const int32_t driven = axis != 0 ? -y : -x;
        const bool axisFlag = axis != 0;
        if (firstDrive) {
            Vector3d pivot;
            if (!children.empty() && children[0] >= 0) {
                (void)GetLegBonePos(children[0], pivot);
            }
            physics->SetHingeAngle(handle(l), driven, force, orientation[2], pivot, axisFlag);
        } else {
            physics->DriveHinge(handle(l), driven, force, false, axisFlag ? 1 : 0, false);
        }
        physics->EnableHingeMotor(handle(l), true);
    }
    mFrameBits.Clear(kPhysicsBuilt);
}

void ClientFrameVehicle::SwitchDeployState() {
    ClientVehicle::SwitchDeployState();
    if (VehicleEffectSet* effects = GetVehicleEffects()) {
        (void)effects->StopEffect(VehicleEffectSet::kIdle, VehicleEffectSet::kStopFadeSeconds);
    }
    // New meshes, new bones: the joint tables and the animations bind again;
    // a physics instance already made keeps its joints, found again here.
    mLegs.mConstraintHandles.clear();
    mLegs.BuildConstraintBoneTables();
    if (GetPhysics() != nullptr) {
        mLegs.ResolveConstraintHandles();
    }
    (void)SetUpAnimations();
    // A crouched frame crouches again on its new mesh.
    if (IsCrouched()) {
        CrouchDown();
    }
    // A type that names both foot bones measures its walk from them; the
    // tracker is made once, on the first mesh that has both.
    if (mBipedalTracker == nullptr && mFrameProperties != nullptr) {
        const int32_t left = BoneOf(mFrameProperties->leftFootBoneName);
        const int32_t right = BoneOf(mFrameProperties->rightFootBoneName);
        if (left >= 0 && right >= 0) {
            mBipedalTracker = std::make_unique<StrideTracker>(GetMeshSequence(0), left, right);
            mBipedalTracker->ComputeReach();
        }
    }
    // A shield that is on shows on the new mesh at once.
    const FrameVehicle* frame = GetFrameVehicle();
    if (!mShieldEffectPackage.IsNull() && frame != nullptr &&
        frame->TestFrameFlag(FrameVehicle::kFrameFlag7)) {
        mFrameBits.Set(kShieldActiveShown);
        QueuePackageCommand(mShieldEffectPackage, EffectPackageCommand::kFadeInKey, "active", 0.0f);
    }
}
