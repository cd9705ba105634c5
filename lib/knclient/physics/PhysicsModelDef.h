#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/text/StringRef.h"

// The records a physics model definition is made of: one model per kind of
// object, each a map of named primitives (shapes with bodies, triangle soups,
// bodies without collision, joints between two primitives).

struct PhysVec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const PhysVec3&) const = default;
};

struct BoxDef {
    PhysVec3 minimum;
    PhysVec3 maximum;
};
struct SphereDef {
    PhysVec3 centre;
    float radius = 0;
    float radiusSquared = 0;
};
struct CylinderDef {
    PhysVec3 centre;
    float height = 0;
    float radius = 0;
    float radiusSquared = 0;
};
// A capsule along z.
struct SphylinderDef {
    PhysVec3 centre;
    float radius = 0;
    float height = 0;
};
struct TriangleDef {
    std::array<PhysVec3, 3> vertices;
};

// Every joint record begins with its two bodies (primitive names).
struct JointBodies {
    StringRef firstBody;
    StringRef secondBody;
};
struct WheelSuspensionDef : JointBodies {
    float chassisHeight = 0.5f;
    float travel = 0.7f;
    float damping = 1.5f;
    float zToS = 1.2f;
    float softness = 0.005f;
};
struct CarWheelConstraintDef : WheelSuspensionDef {
    uint8_t steers = 0;
    uint8_t drives = 0;
    uint8_t brakes = 0;
};
struct RPROConstraintDef : JointBodies {
    PhysVec3 linearStrength;
    PhysVec3 angularStrength;
};
struct BallSocketConstraintDef : JointBodies {
    PhysVec3 positionOffset;
};
struct ConeLimitConstraintDef : JointBodies {
    PhysVec3 firstAxis{0, 0, 1};
    PhysVec3 secondAxis{0, 0, 1};
    float halfAngle = 3.14159f * 0.25f;
    float stiffness = 1000;
    float damping = 0.5f;
};
struct HingeConstraintDef : JointBodies {
    // Whole angle units, 16,384 a turn: (0, 0, 1) is 1/16384 of a turn about z,
    // as the builder has always written it.
    std::array<int32_t, 3> axisAngles{0, 0, 1};
    float upperLimit = 3.14159f * (1.0f / 3.0f);
    float lowerLimit = -(3.14159f * (1.0f / 3.0f));
    float upperStiffness = 10000;
    float lowerStiffness = 10000;
    PhysVec3 positionOffset;
};
struct SkeletalConstraintDef : JointBodies {
    std::array<int32_t, 3> axisAngles{0, 0, 0};
    float hardTwistLimit = 3.14159f * 0.25f;
    float softTwistLimit = 3.14159f * 0.2f;
    float softTwistDamping = 1.0f;
    float softTwistStiffness = 1000;
    float hardConeLimit2 = 3.14159f * 0.25f;
    float hardConeLimit1 = 3.14159f * 0.25f;
    float softConeLimit2 = 3.14159f * 0.2f;
    float softConeLimit1 = 3.14159f * 0.2f;
    float softConeDamping = 1.0f;
    float softConeStiffness = 1000;
    PhysVec3 positionOffset;
};

struct TextureTransformDef {
    StringRef material;
    StringRef axis;
    StringRef texcoord;
    float factor = 0;
};

class PhysicsPrimitiveDef {
public:
    static constexpr uint32_t kCollidesWithObjects = 0x01;
    static constexpr uint32_t kCollidesWithTerrain = 0x02;
    static constexpr uint32_t kFrictionlessWithTerrain = 0x04;
    static constexpr uint32_t kUseSkeletonXfrm = 0x08;
    static constexpr uint32_t kDynamicsOnly = 0x10;
    static constexpr uint32_t kBuiltIntoAggregate = 0x20;
    static constexpr uint32_t kSharesGeometry = 0x80;
    static constexpr uint32_t kInitialFlags = 0x83;
    static constexpr int kTextureTransforms = 3;
    // Bone-write axes x, y, z, u, v, w.
    static constexpr int kBoneAxes = 6;

    PhysicsPrimitiveDef() = default;
    // The copy used when a model is copied or rebuilt: no texture transforms,
    // its own shape and joint records, radius squared recomputed.
    PhysicsPrimitiveDef(const PhysicsPrimitiveDef& other);
    PhysicsPrimitiveDef& operator=(const PhysicsPrimitiveDef&) = delete;

    // Moves the primitive's own shape with it (a box stays centred on it).
    void SetPosition(float x, float y, float z);
    void SetOrientation(float x, float y, float z) { orientation = {x, y, z}; }
    // False (and nothing stored) when the three entries are in use.
    [[nodiscard]] bool AddTextureTransform(StringRef material, StringRef axis, StringRef texcoord,
                                           float factor);
    void SetSharesGeometry(bool on) { SetFlag(kSharesGeometry, on); }
    void SetUseSkeletonXfrm(bool on) { SetFlag(kUseSkeletonXfrm, on); }
    void SetFlag(uint32_t flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
    bool HasFlag(uint32_t flag) const { return (flags & flag) != 0; }

    PhysVec3 position;
    PhysVec3 orientation;  // radians about x, y, z
    PhysVec3 collisionBoneOffset;
    PhysVec3 centerOfMassOffset;
    PhysVec3 lowerOffsetLimit{-100, -100, -100};
    PhysVec3 upperOffsetLimit{100, 100, 100};
    PhysVec3 bodyPosition;
    float mass = 0;
    StringRef cookie;
    StringRef material;
    StringRef name;
    StringRef driverBone;
    std::array<std::vector<StringRef>, kBoneAxes> boneWrite;
    std::array<TextureTransformDef, kTextureTransforms> textureTransforms;
    int32_t textureTransformCount = 0;

    std::unique_ptr<CylinderDef> cylinder;
    std::unique_ptr<SphereDef> sphere;
    std::unique_ptr<SphylinderDef> sphylinder;
    std::unique_ptr<BoxDef> box;

    std::unique_ptr<CarWheelConstraintDef> carWheel;
    std::unique_ptr<RPROConstraintDef> rpro;
    std::unique_ptr<WheelSuspensionDef> prismaticWheel;
    std::unique_ptr<WheelSuspensionDef> springWheel;
    std::unique_ptr<BallSocketConstraintDef> ballSocket;
    std::unique_ptr<ConeLimitConstraintDef> coneLimit;
    std::unique_ptr<HingeConstraintDef> hinge;
    std::unique_ptr<SkeletalConstraintDef> skeletal;

    std::vector<TriangleDef> triangles;
    uint32_t flags = kInitialFlags;
    int32_t aggregateId = 0;

    // The wheel record the suspension setters act on: car wheel, else
    // prismatic wheel, else spring wheel; null without one.
    WheelSuspensionDef* Suspension();
};

class PhysicsModelDef {
public:
    using PrimitiveMap = std::map<StringRef, std::unique_ptr<PhysicsPrimitiveDef>>;

    // Stores the primitive under the name; one of the same name is replaced
    // (and destroyed: nothing reaches it any more).
    void AddPrimitive(StringRef name, std::unique_ptr<PhysicsPrimitiveDef> primitive);
    PhysicsPrimitiveDef* FindPrimitive(StringRef name) const;
    const PrimitiveMap& Primitives() const { return primitives_; }
    void ClearPrimitives() { primitives_.clear(); }

    // Returns the bound radius.
    float GetBounds(PhysVec3& minimum, PhysVec3& maximum) const;
    // Stores the bounds and raises (never lowers) the radius to the largest
    // absolute coordinate.
    void SetBounds(const PhysVec3& minimum, const PhysVec3& maximum);

    void AddEnabledCollisionPair(StringRef first, StringRef second);
    void ClearEnabledCollisionPairs() { enabledPairs_.clear(); }
    const std::vector<StringRef>& EnabledCollisionPairs() const { return enabledPairs_; }

    PhysVec3 defaultConstraintOrient;

private:
    PhysVec3 boundsMin_{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    PhysVec3 boundsMax_{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    float boundRadius_ = 0;
    PrimitiveMap primitives_;
    std::vector<StringRef> enabledPairs_;
};
