/*
 * Gives the instance tests an owner they can steer and a short way from phys_ text to a built
 * instance. A test sets the owner's public fields, hands it to the instance, and later reads from
 * other fields what the instance reported. The fixture adds Models, which builds the factory from
 * text, and Make, which creates an instance from that factory, so Models has to come first. The
 * helpers after them look up parts, bodies and trace messages.
 */
#pragma once
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "knclient/physics/ModelPart.h"
#include "knclient/physics/PhysicsFactoryFixture.h"
#include "knclient/physics/PhysicsOwner.h"
#include "knclient/physics/PhysicsPools.h"
#include "knclient/physics/Physics_C.h"

// An owner that answers as told and records what the instance tells it.
class RecordingOwner : public PhysicsOwner, public PhysicsVehicleRole, public PhysicsAvatarRole {
public:
    explicit RecordingOwner(Kind k = Kind::kObject) : kind(k) {}

    Kind GetPhysicsOwnerKind() const override { return kind; }
    const char* GetPhysicsOwnerClassName() const override { return "TestObject"; }
    // Writes the position even when it answers false, so a caller has to go by the return value
    // and not by what is in out.
    bool GetSharedPosition(Vector3d& out) const override {
        out = sharedPosition;
        return hasShared;
    }
    bool GetSharedOrientation(int32_t out[3]) const override {
        for (int i = 0; i < 3; ++i) {
            out[i] = sharedAngles[i];
        }
        return hasShared;
    }
    void GetCollisionZoneRegion(ZoneRegion& region) override { region = zoneRegion; }
    void SetPosition(const Vector3d& p) override {
        position = p;
        ++positionCalls;
    }
    void SetOrientation(const int32_t a[3]) override {
        for (int i = 0; i < 3; ++i) {
            angles[i] = a[i];
        }
        ++orientationCalls;
    }
    bool TakesOrientationFromPhysics() override { return takesOrientation; }
    // Keeps the last call and counts all of them. Entry i of each bone list belongs to entry i of
    // the positions or rotations beside it.
    void SetBonePositions(const std::vector<int32_t>& pb, const std::vector<Vector3d>& p,
                          const std::vector<int32_t>& rb,
                          const std::vector<Quaternion>& r) override {
        ++boneCalls;
        positionBones = pb;
        positions = p;
        rotationBones = rb;
        rotations = r;
    }
    bool IsLocallyDriven() override { return local; }
    // Every call is kept in order, so a test can check the arguments of one wake as well as how
    // many there were.
    void OnPhysicsWake(bool pending, int32_t subStep) override {
        wakes.emplace_back(pending, subStep);
    }
    void OnPhysicsActivated() override { ++activations; }
    // The role follows the kind given at construction: the object has both roles as bases but
    // answers null for one that does not fit its kind, as owners of that kind would.
    PhysicsVehicleRole* AsPhysicsVehicle() override { return IsVehicleKind(kind) ? this : nullptr; }
    PhysicsAvatarRole* AsPhysicsAvatar() override { return kind == Kind::kAvatar ? this : nullptr; }
    bool GetAggregateInertiaFactors(Vector3d& out) override {
        out = factors;
        return hasFactors;
    }
    bool FloatsAtMaxDragDepth() override { return floats; }
    float GetWaterMaxDragDepth() override { return dragDepth; }
    const char* GetAvatarName() override { return "Tester"; }
    bool GetZipLineGravity(Vector3d& out) override {
        out = zipGravity;
        return zipGravityApplies;
    }
    void ClearMovementImpulse() override { ++impulseClears; }

    Kind kind;
    // False by default, so a fresh owner has no place to offer until a test sets this together
    // with sharedPosition.
    bool hasShared = false;
    Vector3d sharedPosition;
    int32_t sharedAngles[3] = {0, 0, 0};
    ZoneRegion zoneRegion;
    bool takesOrientation = true;
    bool local = false;
    bool floats = false;
    float dragDepth = 2.0f;
    bool hasFactors = false;
    Vector3d factors;
    // The zip-line gravity answer and how often the motion's impulse was
    // cleared.
    Vector3d zipGravity;
    bool zipGravityApplies = false;
    int impulseClears = 0;

    Vector3d position;
    int positionCalls = 0;
    int32_t angles[3] = {0, 0, 0};
    int orientationCalls = 0;
    int boneCalls = 0;
    std::vector<int32_t> positionBones;
    std::vector<Vector3d> positions;
    std::vector<int32_t> rotationBones;
    std::vector<Quaternion> rotations;
    std::vector<std::pair<bool, int32_t>> wakes;
    int activations = 0;
};

// A factory over one physics.lst of phys_ text, and instances of its models.
class PhysicsInstanceFixture : public PhysicsFactoryFixture {
protected:
    PhysicsFactory_C& Models(const std::string& text, bool trace = true) {
        // Read before the build, so a test can compare the part records in use later with the
        // number from before its factory existed.
        partsBefore = PhysicsPools::Instance().Parts().UsedCount();
        return Build({{"physics.lst", text}}, trace);
    }
    // Returns the instance even when it is null, after noting the failure, so a test that goes on
    // using it would crash there.
    Physics_C* Make(const char* model) {
        Physics_C* instance = PhysicsFactory_C::Instance()->CreatePhysics({}, InternName(model));
        EXPECT_NE(instance, nullptr) << model;
        return instance;
    }
    ModelPart* Part(Physics_C* instance, const char* name) {
        return instance->FindPartByName(InternName(name));
    }
    physkit::Body* Body(Physics_C* instance, const char* name) {
        return instance->GetPartBody(Part(instance, name));
    }
    // Turns a kit vector into the engine's type, so that it can be compared with a Vector3d by ==.
    static Vector3d V(const physkit::Vec3& v) { return {v.x, v.y, v.z}; }
    // Compares whole messages, so leading and trailing newlines must be part of the text asked
    // for.
    bool Traced(const std::string& text) const {
        for (const std::string& t : traces) {
            if (t == text) {
                return true;
            }
        }
        return false;
    }
    size_t PartsInUse() const { return PhysicsPools::Instance().Parts().UsedCount(); }
    // Owners outlive the factory, which releases its instances in TearDown.
    RecordingOwner& Owner(PhysicsOwner::Kind kind = PhysicsOwner::Kind::kObject) {
        // A deque does not move its elements when it grows at the end, so the references handed
        // out earlier stay valid when a test asks for a second owner.
        return owners.emplace_back(kind);
    }

    size_t partsBefore = 0;
    std::deque<RecordingOwner> owners;
};
