#pragma once
#include <cstdint>
#include <vector>

#include "core/Quaternion.h"
#include "core/Vector3d.h"

class PhysicsVehicleRole;
class PhysicsAvatarRole;

// What a physics instance reads of and tells its owner (a client object).
// The physics library sits below the client objects, so it sees its owners
// only through these narrow roles; every operation has the client object
// base's answer, and the soldier, vehicle and frame classes override what
// their kind changes.  Main thread only.
class PhysicsOwner {
public:
    // The kind of the owner's shared object as the physics tells them apart.
    enum class Kind : int32_t {
        kObject,       // anything else
        kAvatar,       // type id 7
        kBattleFrame,  // type id 32
        kVehicle,      // type id 80
    };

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
};

// What the physics reads of a soldier.
class PhysicsAvatarRole {
public:
    virtual ~PhysicsAvatarRole() = default;
    // The avatar's name for the activation trace.
    virtual const char* GetAvatarName() { return ""; }
};
