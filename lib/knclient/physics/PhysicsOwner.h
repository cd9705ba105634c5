#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Quaternion.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

class Physics_C;
class PhysicsVehicleRole;
class PhysicsAvatarRole;

// What a physics instance reads of and tells its owner (a client object).
// The physics library sits below the client objects, so it sees its owners
// only through these narrow roles; every operation has the client object
// base's answer, and the soldier, vehicle and frame classes override what
// their kind changes.  Main thread only.
class ClientGameObject;

class PhysicsOwner {
public:
    // The client object this is, for a caller that knows the owners are
    // client objects; null for any other owner.
    virtual ClientGameObject* AsClientObject() { return nullptr; }
    // The kind of the owner's shared object as the physics tells them apart.
    enum class Kind : int32_t {
        kObject,         // anything else
        kAvatar,         // type id 7
        kBattleFrame,    // type id 32
        kVehicle,        // type id 80
        kFlightVehicle,  // type id 29 (also answers the vehicle role)
        kShifter,        // type id 67
        kHoverVehicle,   // type id 40 (also answers the vehicle role)
    };
    // Type id 80 and the kinds built on it.
    static bool IsVehicleKind(Kind kind) {
        return kind == Kind::kVehicle || kind == Kind::kFlightVehicle ||
               kind == Kind::kHoverVehicle || kind == Kind::kBattleFrame;
    }

    // The collision-zone region the instance's zone gathers around the owner.
    struct ZoneRegion {
        Vector3d low{-1, -1, -1};
        Vector3d high{1, 1, 1};
        float margin = 0.5f;
        float value = 0.5f;
        bool full = false;
        int32_t mode = 0;
    };

    virtual ~PhysicsOwner() = default;

    virtual Kind GetPhysicsOwnerKind() const { return Kind::kObject; }
    // The shared object's class name, for the physics traces.
    virtual const char* GetPhysicsOwnerClassName() const { return "ClientGameObject"; }
    // The shared object's position and orientation (integer angles); false
    // when there is no shared object.
    virtual bool GetSharedPosition(Vector3d& out) const {
        (void)out;
        return false;
    }
    virtual bool GetSharedOrientation(int32_t out[3]) const {
        (void)out;
        return false;
    }
    // ClientGameObject::GetCollisionZoneRegion; the default is the region of
    // an instance without owner.
    virtual void GetCollisionZoneRegion(ZoneRegion& region) { region = ZoneRegion{}; }

    // Mesh synchronisation.
    virtual void SetPosition(const Vector3d& position) { (void)position; }
    virtual void SetOrientation(const int32_t angles[3]) { (void)angles; }
    virtual bool TakesOrientationFromPhysics() { return true; }
    virtual void SetBonePositions(const std::vector<int32_t>& positionBones,
                                  const std::vector<Vector3d>& positions,
                                  const std::vector<int32_t>& rotationBones,
                                  const std::vector<Quaternion>& rotations) {
        (void)positionBones, (void)positions, (void)rotationBones, (void)rotations;
    }
    // The owner has a behaviour and that behaviour is local.
    virtual bool IsLocallyDriven() { return false; }

    // Notifications.
    virtual void OnPhysicsWake(bool pending, int32_t subStep) { (void)pending, (void)subStep; }
    virtual void OnPhysicsActivated() {}

    // --- The running world -----------------------------------------------------
    // The owner's instance (ClientGameObject::GetPhysics), and its making and
    // release by the client object (the far-release pass destroys through
    // the owner, which forgets its instance).
    virtual Physics_C* GetOwnPhysics() { return nullptr; }
    virtual void CreateOwnPhysics() {}
    virtual void DestroyPhysics() {}
    // The client object at the top of the shared parent chain (itself when
    // it has no parent), and the container it is mounted in (null on foot).
    virtual PhysicsOwner* GetRootOwner() { return this; }
    virtual PhysicsOwner* GetContainerOwner() { return nullptr; }
    // Client-object flag bit 29 (no physics) and bit 18 (behaviour step
    // during physics); the owner's state bits (44, 52, ...).
    virtual bool HasNoPhysicsFlag() { return false; }
    virtual bool StepsDuringPhysics() { return false; }
    virtual bool TestStateBit(int32_t bit) { return (void)bit, false; }
    virtual void SetStateBit(int32_t bit, bool on) { (void)bit, (void)on; }
    // GameObject::GetRadius of the shared object, and the properties'
    // "radius" and "sphere_offset" (not rotated).
    virtual float GetPhysicsRadius() { return 5.0f; }
    virtual float GetPropertiesRadius() { return 0.0f; }
    virtual Vector3d GetSphereOffset() { return Vector3d(); }
    // Whether contacts matter to it (the activation pass looks only at these).
    virtual bool HandlesContacts() { return false; }
    // The step hooks: before and after every kit step, and the behaviour's
    // fixed step when it is local and flag 18 is set.
    virtual void BeforePhysicsStep() {}
    virtual void AfterPhysicsStep() {}
    virtual void PhysicsStep(float seconds) { (void)seconds; }

    // Contacts after each kit step.  The owner's contact sums are cleared
    // before the first contact counted on its instance.
    virtual void ResetCollisionImpulses() {}
    virtual void OnWorldContact(StringRef cookie, int32_t partCode, bool firstOfGroup,
                                const Vector3d& velocity1, const Vector3d& velocity2,
                                const Vector3d& normal, const Vector3d& position, int32_t user) {
        (void)cookie, (void)partCode, (void)firstOfGroup, (void)velocity1, (void)velocity2,
            (void)normal, (void)position, (void)user;
    }
    virtual void OnObjectContact(PhysicsOwner* other, bool firstOfGroup, const Vector3d& velocity,
                                 const Vector3d& normal, const Vector3d& position,
                                 int32_t ownMaterial, int32_t otherMaterial, StringRef ownCookie,
                                 StringRef otherCookie, int32_t ownAggregate,
                                 int32_t otherAggregate) {
        (void)other, (void)firstOfGroup, (void)velocity, (void)normal, (void)position,
            (void)ownMaterial, (void)otherMaterial, (void)ownCookie, (void)otherCookie,
            (void)ownAggregate, (void)otherAggregate;
    }

    // --- What the contact rules read and tell every owner ------------------------------
    // ClientGameObject::IsSettling: the settle timer runs; its instance's
    // contacts with other instances are thrown away meanwhile.
    virtual bool IsSettling() { return false; }
    // A soldier's ground part pressed by something heavy (only soldiers act).
    virtual void OnGroundPartContact() {}
    // The world-contact sums ResetCollisionImpulses clears.
    virtual Vector3d GetCollisionImpulseSum() { return Vector3d(); }
    // The client-object flag word's bits (1: the soldier-vehicle rule applies).
    virtual bool TestClientFlag(int32_t bit) { return (void)bit, false; }
    // The shared object is gone or going.
    virtual bool IsExpired() { return false; }

    // The roles of particular owner kinds; null for other owners.
    virtual PhysicsVehicleRole* AsPhysicsVehicle() { return nullptr; }
    virtual PhysicsAvatarRole* AsPhysicsAvatar() { return nullptr; }
};

// What the physics reads of a vehicle's property records.
class PhysicsVehicleRole {
public:
    virtual ~PhysicsVehicleRole() = default;
    // ClientVehicleProperties::aggregateinertiafactors; false when the vehicle
    // has no client vehicle properties.
    virtual bool GetAggregateInertiaFactors(Vector3d& out) {
        (void)out;
        return false;
    }
    // Bit 7 of the client vehicle properties' flags (water_floatsatmaxdragdepth).
    virtual bool FloatsAtMaxDragDepth() { return false; }
    // VehicleProperties::waterMaxDragDepth ("water_maxdragdepth").
    virtual float GetWaterMaxDragDepth() { return 2.0f; }
    // The running world: the vehicle's own pre- and post-step updates, its
    // settle value (the float that starts at -1; above 0 the far-release
    // pass keeps its physics), whether it wants water in its zone, and its
    // six-float contact accumulators, zeroed before every step.
    virtual void PreStepUpdate() {}
    virtual void PostStepUpdate() {}
    virtual float GetSettleValue() { return -1.0f; }
    virtual bool WantsWater() { return false; }
    virtual void ResetContactAccumulators() {}
    // Suspends the vehicle's own motion (contact rules of a blocked wheel).
    virtual void SuspendPhysics() {}

    // --- The contact rules (every vehicle) ------------------------------------------------
    // A contact with a fixed model of the kind at the position; true throws
    // the contact away.
    virtual bool OnStaticContact(const Vector3d& position, int32_t kind, float penetration) {
        (void)position, (void)kind, (void)penetration;
        return false;
    }
    // The ground contact's friction, secondary friction, slip and softness
    // for the part (cookie, part code); false leaves the contact alone.
    struct GroundContact {
        float friction = 0;
        float friction2 = 0;
        float slip = 0;
        float slip2 = 0;
        float softness = 0;
    };
    virtual bool GetGroundContactParams(StringRef cookie, int32_t partCode, const Vector3d& normal,
                                        GroundContact& params) {
        (void)cookie, (void)partCode, (void)normal, (void)params;
        return false;
    }
    // -1 while the vehicle is in none of its driving states.
    virtual int32_t GetStateIndex() { return -1; }
    // Tilted by at least the angle (16,384 units a turn).
    virtual bool IsTiltedAtLeast(int32_t angle) { return (void)angle, false; }
    virtual void SetTrackContactNormal(bool right, bool rear, const Vector3d& normal) {
        (void)right, (void)rear, (void)normal;
    }
    virtual void SetThrottle(float value) { (void)value; }
    virtual void SetSpeedOverride(float value) { (void)value; }
    // The value SetTargetSpeed stored.
    virtual float GetTargetSpeed() { return 0.0f; }

    // --- Flight vehicles ---------------------------------------------------------------------
    // A landing contact of an aggregate element; its answer is the rule's.
    virtual bool OnLandingContact(bool groundPart, const Vector3d& position) {
        (void)groundPart, (void)position;
        return false;
    }
    // One of the two objects it carries.
    virtual bool Carries(PhysicsOwner* object) { return (void)object, false; }
    virtual int32_t GetVehicleTypeCode() { return 0; }

    // --- Hover vehicles ----------------------------------------------------------------------
    virtual Vector3d GetDesiredVelocity() { return Vector3d(); }
    // The pad drive (mPadDrive) and its push along a contact normal.
    virtual Vector3d GetPadDriveVector() { return Vector3d(); }
    virtual Vector3d GetPadDrive(const Vector3d& normal) { return (void)normal, Vector3d(); }
    virtual void SetThrottleTarget(float value) { (void)value; }

    // --- Battle frames -----------------------------------------------------------------------
    virtual void AddContactPush(const Vector3d& direction) { (void)direction; }
    virtual void NoteLodestarPlatform() {}
    virtual void NotePenetration(float sum) { (void)sum; }
    // The frame flag word (0x20000: standing on a lodestar platform).
    virtual void SetFrameFlag(uint32_t bits) { (void)bits; }
};

// What the physics reads of a soldier.
class PhysicsAvatarRole {
public:
    virtual ~PhysicsAvatarRole() = default;
    // The avatar's name for the activation trace.
    virtual const char* GetAvatarName() { return ""; }
    // The soldier's per-frame contact marks (state bits 77 and 82).
    virtual void ClearContactFlags() {}
    // A push waiting for the next step: the part's name and the force; false
    // when none waits.  The avatar forgets it once taken.
    virtual bool TakePendingPush(StringRef& part, Vector3d& force) {
        (void)part, (void)force;
        return false;
    }

    // --- The contact rules -------------------------------------------------------------------
    virtual bool CollidesWithWorld() { return true; }
    virtual bool CollidesWithVehicles() { return true; }
    virtual bool CollidesWithAvatars() { return true; }
    virtual bool IsMountingVehicle(PhysicsOwner* vehicle) { return (void)vehicle, false; }
    // A deployed vehicle's fixed model touched; true throws the contact away.
    virtual bool OnDeployedVehicleContact(PhysicsOwner* owner) { return (void)owner, false; }
    // Any other fixed model touched; true throws the contact away.
    virtual bool OnAvatarStaticContact(const Vector3d& position, const Vector3d& normal,
                                       int32_t kind, float penetration) {
        (void)position, (void)normal, (void)kind, (void)penetration;
        return false;
    }
    virtual float GetHealth() { return 100.0f; }

    // --- Zip lines ---------------------------------------------------------------------------
    // The soldier's gravity for the step: true when the physics applies it
    // as it stands; false with a vector filled in means a rider whose line
    // carries him (his weight is held and the line moves him).
    virtual bool GetZipLineGravity(Vector3d& out) { return (void)out, false; }
    // A rider's contacts are the line's doing: his motion forgets them.
    virtual void ClearMovementImpulse() {}
};

// The client object behind a physics owner, or null (also for null).
inline ClientGameObject* ClientObjectOf(PhysicsOwner* owner) {
    return owner != nullptr ? owner->AsClientObject() : nullptr;
}
