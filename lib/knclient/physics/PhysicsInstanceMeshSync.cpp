// Copying the simulated poses back onto the owner and its mesh bones.
#include <vector>

#include "knclient/physics/ModelPart.h"
#include "knclient/physics/PhysicsInstanceMath.h"
#include "knclient/physics/PhysicsOwner.h"
#include "knclient/physics/PhysicsTrace.h"
#include "knclient/physics/Physics_C.h"

using namespace physmath;

// Carries the simulated pose back to what is drawn: the primary body's position and, if wanted,
// orientation go to the owner, then the jointed parts' displacements and rotations go to its mesh
// bones. Each displacement is measured from the rest pose in the parent's frame and held within
// the part's inclusive limits by ClampToPartLimits, whose result says whether anything was cut.
// Bone changes are gathered in parallel lists and handed over in one call at the end.
bool Physics_C::ClampToPartLimits(Vector3d& v, const ModelPart* part) {
    if (part == nullptr) {
        return false;
    }
    bool changed = false;
    float* values[3] = {&v.x, &v.y, &v.z};
    const float high[3] = {part->highLimit.x, part->highLimit.y, part->highLimit.z};
    const float low[3] = {part->lowLimit.x, part->lowLimit.y, part->lowLimit.z};
    for (int i = 0; i < 3; ++i) {
        if (*values[i] > high[i]) {
            *values[i] = high[i];
            changed = true;
        } else if (*values[i] < low[i]) {
            *values[i] = low[i];
            changed = true;
        }
    }
    return changed;
}

// The owner gets its pose even when there is no mesh; only the bone work needs one. Without a root
// part, an owner or a primary body nothing is written.
void Physics_C::SyncMeshToPhysics() {
    if (rootPart == nullptr) {
        PhysicsTrace("Physics_C::SyncMeshToPhysics(): Physics model has no mesh.\n");
        return;
    }
    physkit::Body* primary = GetPrimaryBody();
    if (owner == nullptr || primary == nullptr) {
        return;
    }
    // 1. Who drives the owner.
    const bool local = owner->IsLocallyDriven();
    const bool avatar = owner->GetPhysicsOwnerKind() == PhysicsOwner::Kind::kAvatar;
    // 2. The primary body's pose.
    physkit::Transform frame;
    primary->GetTransform(frame);
    const Vector3d position = FromKit(frame.Position());
    lastSyncedPosition = position;
    syncedOnce = true;
    owner->SetPosition(position);
    if (owner->TakesOrientationFromPhysics()) {
        int32_t angles[3];
        AnglesOfQuat(primary->GetQuaternion(), angles);
        owner->SetOrientation(angles);
    }
    // 3. The jointed parts' bones.
    if (mesh.IsNull()) {
        return;
    }
    std::vector<int32_t> positionBones;
    std::vector<Vector3d> positions;
    std::vector<int32_t> rotationBones;
    std::vector<Quaternion> rotations;
    bool ran = false;
    for (ModelPart* joint : parts) {
        // These are the joints held by part records. The instance's root joint is not among them,
        // so it moves no bones.
        const bool isJoint = joint->carWheelJoint != nullptr || joint->rproJoint != nullptr ||
                             joint->prismaticWheelJoint != nullptr ||
                             joint->springWheelJoint != nullptr ||
                             joint->ballSocketJoint != nullptr || joint->hingeJoint != nullptr ||
                             joint->coneJoint != nullptr;
        if (!isJoint || joint->parent == nullptr || joint->child == nullptr) {
            continue;
        }
        ModelPart* child = joint->child;
        physkit::Body* childBody = GetPartBody(child);
        physkit::Body* parentBody = GetPartBody(joint->parent);
        if (childBody == nullptr) {
            continue;
        }
        const std::vector<int32_t>& xList = child->boneLists[0];
        const std::vector<int32_t>& uList = child->boneLists[3];
        const bool carWheel = joint->carWheelJoint != nullptr;
        // A car wheel goes on even without bones, because its travel must still be held within its
        // limits.
        if ((xList.empty() && uList.empty() && !carWheel) || parentBody == nullptr) {
            continue;
        }
        physkit::Transform parentFrame;
        parentBody->GetTransform(parentFrame);
        if (!xList.empty() || carWheel) {
            // The child's place in the parent's frame minus its rest place leaves the travel
            // alone. With an unturned root at (5, 0, 10), a child at (5, 0, 8.75) and a rest
            // position of (0, 0, -1), the local point is (0, 0, -1.25) and the offset (0, 0,
            // -0.25).
            Vector3d offset = InverseTransformPoint(parentFrame, FromKit(childBody->GetPosition()));
            if (joint->parent == rootPart) {
                offset -= child->restPosition;
            } else {
                // Rest positions share one origin, so between two non-root parts their difference
                // is the rest offset: child (2, 0, 0) less parent (1, 0, 0) gives (1, 0, 0).
                offset -= child->restPosition - joint->parent->restPosition;
            }
            const bool clamped = ClampToPartLimits(offset, child);
            for (int32_t bone : xList) {
                if (bone > 0) {
                    positionBones.push_back(bone);
                    positions.push_back(offset);
                }
            }
            ran = ran || !xList.empty();
            if (clamped) {
                childBody->SetPosition(
                    ToKit(TransformPoint(parentFrame, offset + child->restPosition)));
            }
        }
        // Rotations are sent only for a locally driven owner or an avatar. Other owners still get
        // the bone positions above.
        if (!uList.empty() && (local || avatar)) {
            // The parent's inverse times the child's rotation leaves the turn between them: 30 and
            // 50 degrees about one axis give 20. With a rest rotation the result is inverted
            // first, so a rest of 5 about that axis gives -15.
            Quaternion relative = Conjugate(FromKit(parentBody->GetQuaternion()));
            relative.Multiply(FromKit(childBody->GetQuaternion()));
            relative.Normalize();
            if ((child->flags & ModelPart::kHasRestRotation) != 0) {
                relative = Conjugate(relative);
                relative.Multiply(joint->jointRestRotation);
            }
            for (int32_t bone : uList) {
                if (bone > 0) {
                    rotationBones.push_back(bone);
                    rotations.push_back(relative);
                }
            }
            ran = true;
        }
    }
    // 4. One call when a list ran, even if no bone index was above 0.
    if (ran) {
        owner->SetBonePositions(positionBones, positions, rotationBones, rotations);
    }
}
