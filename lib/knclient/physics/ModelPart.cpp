/*
 * Builds, recycles and resets the record of one physics part, and stores the rest pose from which
 * joints derive their relative rotation. Construction and pool reuse both go through Construct,
 * which allocates the two transforms before Reset writes identities into them. The rest rotations
 * of both bodies must be set before LinkParentChild combines them.
 */
#include "knclient/physics/ModelPart.h"

#include <cmath>

#include "platform/physkit/PhysKit.h"

namespace {
void SetIdentity(float* m) {
    if (m == nullptr) {
        return;
    }
    for (int i = 0; i < 16; ++i) {
        // Elements 0, 5, 10 and 15 form the diagonal of the 4 by 4 matrix.
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}
Quaternion ConjugateOfRest(const Quaternion& q) {
    Quaternion c;
    // Negating x, y and z inverts a rotation only for a quaternion of unit length.
    c.x = -q.x, c.y = -q.y, c.z = -q.z, c.w = q.w;
    return c;
}
}  // namespace

ModelPart::ModelPart() {
    Construct();
}

ModelPart::~ModelPart() {
    physkit::FreeTransform(relativeTransform);
    physkit::FreeTransform(secondTransform);
}

void ModelPart::Construct() {
    relativeTransform = physkit::AllocateTransform();
    secondTransform = physkit::AllocateTransform();
    name = StringRef::NullName();
    cookie = StringRef::NullName();
    jointRestRotation.SetIdentity();
    jointRestRotationConjugate.SetIdentity();
    restRotation.SetIdentity();
    restRotationConjugate.SetIdentity();
    for (auto& list : boneLists) {
        list.clear();
    }
    members.clear();
    Reset();
}

void ModelPart::PoolReinitialize() {
    // Construct overwrites both pointers, so the old transforms have to be freed first or they
    // would leak.
    physkit::FreeTransform(relativeTransform);
    physkit::FreeTransform(secondTransform);
    relativeTransform = secondTransform = nullptr;
    model = nullptr;
    aggregate = nullptr;
    for (auto& list : boneLists) {
        // Swapping with an empty vector gives the memory back; clear alone would keep the
        // capacity.
        std::vector<int32_t>().swap(list);
    }
    std::vector<ModelPart*>().swap(members);
    Construct();
}

void ModelPart::Reset() {
    // Name, cookie, bone lists and joint rest rotations survive a plain Reset; Construct sets
    // those.
    flags = kResetFlags;
    model = nullptr;
    aggregate = nullptr;
    carWheelJoint = rproJoint = prismaticWheelJoint = springWheelJoint = nullptr;
    ballSocketJoint = hingeJoint = coneJoint = nullptr;
    parent = child = nullptr;
    geometry = nullptr;
    bone = 0;
    driverBone = 0;
    restPosition = {};
    centerOfMassOffset = {};
    bodyPosition = {};
    contactCount = 0;
    highLimit = {kNoLimit, kNoLimit, kNoLimit};
    lowLimit = {-kNoLimit, -kNoLimit, -kNoLimit};
    restRotation.SetIdentity();
    restRotationConjugate.SetIdentity();
    members.clear();
    aggregateIndex = 0;
    suspension = Suspension{};
    SetIdentity(relativeTransform);
    SetIdentity(secondTransform);
}

void ModelPart::SetOffset(const Vector3d& offset) {
    constexpr float kSmallest = 0.00001f;
    // One large enough component suffices: (0, 0, 0.00002) is stored whole. A smaller offset
    // leaves an earlier one in place.
    if (std::fabs(offset.x) < kSmallest && std::fabs(offset.y) < kSmallest &&
        std::fabs(offset.z) < kSmallest) {
        return;
    }
    flags |= kHasRestPosition;
    restPosition = offset;
}

void ModelPart::SetRotationOffset(int32_t a, int32_t b, int32_t c) {
    if (a == 0 && b == 0 && c == 0) {
        return;
    }
    flags |= kHasRestRotation;
    const int32_t angles[3] = {a, b, c};
    EulerToQuaternion(angles, restRotation);
    restRotationConjugate = ConjugateOfRest(restRotation);
}

void ModelPart::LinkParentChild(const ModelPart* first, const ModelPart* second) {
    if (first == nullptr || second == nullptr) {
        return;
    }
    // With first unrotated, the product is simply second's rest rotation.
    Quaternion q = first->restRotationConjugate;
    q.Multiply(second->restRotation);
    jointRestRotation = q;
    jointRestRotationConjugate = ConjugateOfRest(q);
}
