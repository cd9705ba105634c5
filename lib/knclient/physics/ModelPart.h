#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

namespace physkit {
class Constraint;
class Geometry;
class Model;
}  // namespace physkit

// One body, aggregate or joint of a physics instance, taken from the part
// pool of PhysicsPools.  The kit objects it names are released by the
// instance that built them; the record only forgets them on reset.
class ModelPart {
public:
    static constexpr uint32_t kFrictionlessWithTerrain = 0x01;
    static constexpr uint32_t kGroundContact = 0x02;
    static constexpr uint32_t kRightSide = 0x04;
    static constexpr uint32_t kRear = 0x08;
    static constexpr uint32_t kCollidesWithObjects = 0x10;
    static constexpr uint32_t kCollidesWithTerrain = 0x20;
    static constexpr uint32_t kUseSkeletonXfrm = 0x40;
    static constexpr uint32_t kHasRestRotation = 0x100;
    static constexpr uint32_t kHasRestPosition = 0x200;
    static constexpr uint32_t kFeeler = 0x400;
    static constexpr uint32_t kFrameShield = 0x800;
    static constexpr uint32_t kHead = 0x1000;
    static constexpr uint32_t kRoot = 0x2000;
    static constexpr uint32_t kResetFlags = kCollidesWithObjects | kCollidesWithTerrain;
    static constexpr float kNoLimit = 3.4028235e38f;
    // Bone lists for the axes x, y, z, u, v, w.
    static constexpr int kBoneAxes = 6;

    ModelPart();
    ~ModelPart();
    ModelPart(const ModelPart&) = delete;
    ModelPart& operator=(const ModelPart&) = delete;

    void Reset();
    bool IsAggregate() const { return aggregateIndex != 0; }
    // Rest position: stored with flag 0x200 when a component's absolute value
    // is at least 0.00001; otherwise nothing changes.
    void SetOffset(const Vector3d& offset);
    // Rest rotation of three integer angles (16,384 a turn) with flag 0x100;
    // all three 0: nothing changes.
    void SetRotationOffset(int32_t a, int32_t b, int32_t c);
    // A joint part's rest rotation: first's inverse rotation times second's,
    // normalised, and its inverse beside it.  Either null: nothing.
    void LinkParentChild(const ModelPart* first, const ModelPart* second);

    // The names the vehicle and soldier code use for the same operations.
    void SetRotation(int32_t a, int32_t b, int32_t c) { SetRotationOffset(a, b, c); }
    void SetRelativeRotation(const ModelPart* first, const ModelPart* second) {
        LinkParentChild(first, second);
    }

    float* relativeTransform = nullptr;
    float* secondTransform = nullptr;
    StringRef name;
    StringRef cookie;
    physkit::Model* model = nullptr;
    physkit::Geometry* aggregate = nullptr;
    physkit::Constraint* carWheelJoint = nullptr;
    physkit::Constraint* rproJoint = nullptr;
    physkit::Constraint* prismaticWheelJoint = nullptr;
    physkit::Constraint* springWheelJoint = nullptr;
    physkit::Constraint* ballSocketJoint = nullptr;
    physkit::Constraint* hingeJoint = nullptr;
    physkit::Constraint* coneJoint = nullptr;
    ModelPart* parent = nullptr;
    ModelPart* child = nullptr;
    Quaternion jointRestRotation;
    Quaternion jointRestRotationConjugate;
    physkit::Geometry* geometry = nullptr;
    int32_t bone = 0;
    int32_t driverBone = 0;
    int16_t contactCount = 0;
    std::array<std::vector<int32_t>, kBoneAxes> boneLists;
    Vector3d restPosition;
    Quaternion restRotation;
    Quaternion restRotationConjugate;
    Vector3d centerOfMassOffset;
    Vector3d highLimit{kNoLimit, kNoLimit, kNoLimit};
    Vector3d lowLimit{-kNoLimit, -kNoLimit, -kNoLimit};
    Vector3d bodyPosition;
    uint32_t flags = kResetFlags;
    std::vector<ModelPart*> members;
    int32_t aggregateIndex = 0;

    // A car wheel joint's suspension as the instance set it; the kit keeps
    // only the spring and the two stops around the built position.
    struct Suspension {
        float stiffness = 0;
        float damping = 0;
        float softness = 0;
        float low = 0;
        float high = 0;
        float reference = 0;
    };
    Suspension suspension;

    ModelPart* poolNext = nullptr;
    ModelPart* poolPrev = nullptr;
    bool poolInUse = false;
    // Taken from the pool: new transforms, handles and containers cleared,
    // then Reset.
    void PoolReinitialize();

private:
    void Construct();
};

// The names the vehicle and soldier code know these records by.
using PhysicsPartDescription = ModelPart;
using PhysicsJointDescription = ModelPart;
