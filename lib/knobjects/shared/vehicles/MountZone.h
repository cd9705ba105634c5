#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "knobjects/shared/buildings/BuildingAvatarMountZoneProperties.h"
#include "knobjects/shared/vehicles/VehicleCargoMountZoneProperties.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountZoneProperties.h"
#include "knobjects/shared/vehicles/VehicleMountZoneProperties.h"

class ClientVehicleCargoMountZone;
class ClientVehicleEquipmentMountZone;
class ClientVehicleMountZone;
class GameObject;
class Vehicle;
class VehicleAvatarMountPoint;
class VehicleCargoMountPoint;
class VehicleEquipmentMountPoint;

// A place beside a vehicle or building from which its mount points are
// reached.  The zone holds its record (owned by the owner's record), its
// owner and, for vehicle zones, the list of its mount points; it owns none
// of the points.
class MountZone {
public:
    MountZone() = default;
    // Makes the zone's mount point list; false (and no list) when it cannot.
    virtual bool Initialize() = 0;
    virtual ~MountZone();
    virtual void SetOwner(GameObject* owner) { mOwner = owner; }
    MountZone(const MountZone&) = delete;
    MountZone& operator=(const MountZone&) = delete;

    GameObject* GetOwner() const { return mOwner; }
    // The client companion; the client zone points it at itself.
    void* mClientZone = nullptr;
    // The record's flag word (0 for records without one).
    virtual uint32_t GetPropertyFlags() const = 0;
    // The record's zone number.
    virtual int32_t GetId() const = 0;
    // The zone's position relative to its owner.
    virtual const float* GetLocation() const = 0;
    virtual float GetRange() const = 0;
    bool IsFlagged() const { return (GetPropertyFlags() & 1u) != 0; }
    bool RequiresOwnerPermission() const { return (GetPropertyFlags() & 2u) != 0; }

protected:
    GameObject* mOwner = nullptr;
};

// Zone kinds with a list of mount points of one class.
template <class Point, class Record>
class MountPointZone : public MountZone {
public:
    explicit MountPointZone(Record* properties) : mProperties(properties) {}
    ~MountPointZone() override = default;

    bool Initialize() override {
        mMountPoints.reset(new (std::nothrow) std::vector<Point*>());
        return mMountPoints != nullptr;
    }
    Record* GetProperties() const { return mProperties; }
    int32_t GetId() const override { return mProperties != nullptr ? mProperties->number : 0; }
    const float* GetLocation() const override {
        static const float kOrigin[3] = {0.0f, 0.0f, 0.0f};
        return mProperties != nullptr ? mProperties->location : kOrigin;
    }
    float GetRange() const override {
        return mProperties != nullptr ? mProperties->usableRadius : 0.0f;
    }
    // Appends; ignored before Initialize made the list.
    void AddMountPoint(Point* point) {
        if (mMountPoints != nullptr && point != nullptr) {
            mMountPoints->push_back(point);
        }
    }
    void ClearMountPoints() {
        if (mMountPoints != nullptr) {
            mMountPoints->clear();
        }
    }
    const std::vector<Point*>* GetMountPoints() const { return mMountPoints.get(); }
    size_t GetMountPointCount() const { return mMountPoints != nullptr ? mMountPoints->size() : 0; }
    bool HasMountPoints() const { return mMountPoints != nullptr; }
    // The first free point in list order, null when none is.
    Point* FindFreeMountPoint() const {
        if (mMountPoints == nullptr) {
            return nullptr;
        }
        for (Point* point : *mMountPoints) {
            if (IsPointFree(point)) {
                return point;
            }
        }
        return nullptr;
    }

protected:
    static bool IsPointFree(const Point* point);

    Record* mProperties;
    std::unique_ptr<std::vector<Point*>> mMountPoints;
};

template <>
bool MountPointZone<VehicleAvatarMountPoint, VehicleMountZoneProperties>::IsPointFree(
    const VehicleAvatarMountPoint* point);
template <>
bool MountPointZone<VehicleCargoMountPoint, VehicleCargoMountZoneProperties>::IsPointFree(
    const VehicleCargoMountPoint* point);
template <>
bool MountPointZone<VehicleEquipmentMountPoint, VehicleEquipmentMountZoneProperties>::IsPointFree(
    const VehicleEquipmentMountPoint* point);

// The zone through which soldiers reach a vehicle's seats.
class VehicleMountZone
    : public MountPointZone<VehicleAvatarMountPoint, VehicleMountZoneProperties> {
public:
    using MountPointZone::MountPointZone;
    ~VehicleMountZone() override;
    // The client's zone this is (its highlight); null for the plain zone.
    virtual ClientVehicleMountZone* AsClientZone() { return nullptr; }
    uint32_t GetPropertyFlags() const override { return 0; }
    // The other spelling of SetOwner and GetOwner, used by the client's
    // vehicle code.
    void SetVehicle(GameObject* vehicle) { SetOwner(vehicle); }
    GameObject* GetVehicle() const { return mOwner; }
    StringRef GetName() const { return mProperties != nullptr ? mProperties->name : StringRef(); }
    // Whether a seat with this record number belongs to the zone.
    bool HasMountPointId(int32_t id) const;
};

// The zone through which vehicles reach a carrier's cargo mount points.
class VehicleCargoMountZone
    : public MountPointZone<VehicleCargoMountPoint, VehicleCargoMountZoneProperties> {
public:
    using MountPointZone::MountPointZone;
    ~VehicleCargoMountZone() override;
    // The client's zone this is (its highlight); null for the plain zone.
    virtual ClientVehicleCargoMountZone* AsClientZone() { return nullptr; }
    uint32_t GetPropertyFlags() const override { return 0; }
};

// The zone through which a vehicle's equipment mount points are used.
class VehicleEquipmentMountZone
    : public MountPointZone<VehicleEquipmentMountPoint, VehicleEquipmentMountZoneProperties> {
public:
    using MountPointZone::MountPointZone;
    ~VehicleEquipmentMountZone() override;
    // The client's zone this is (its highlight); null for the plain zone.
    virtual ClientVehicleEquipmentMountZone* AsClientZone() { return nullptr; }
    uint32_t GetPropertyFlags() const override {
        return mProperties != nullptr ? mProperties->zoneFlags : 0;
    }
};

// A building's zone beside a mounted device; it keeps no mount point list.
class BuildingAvatarMountZone : public MountZone {
public:
    explicit BuildingAvatarMountZone(BuildingAvatarMountZoneProperties* properties)
        : mProperties(properties) {}
    ~BuildingAvatarMountZone() override;
    bool Initialize() override { return true; }
    BuildingAvatarMountZoneProperties* GetProperties() const { return mProperties; }
    uint32_t GetPropertyFlags() const override { return 0; }
    int32_t GetId() const override { return mProperties != nullptr ? mProperties->number : 0; }
    const float* GetLocation() const override;
    float GetRange() const override { return 0.0f; }

private:
    BuildingAvatarMountZoneProperties* mProperties;
};

// The client's zone behind a vehicle's zone, or null (also for null).
inline ClientVehicleMountZone* ClientZoneOf(VehicleMountZone* zone) {
    return zone != nullptr ? zone->AsClientZone() : nullptr;
}
inline ClientVehicleCargoMountZone* ClientZoneOf(VehicleCargoMountZone* zone) {
    return zone != nullptr ? zone->AsClientZone() : nullptr;
}
inline ClientVehicleEquipmentMountZone* ClientZoneOf(VehicleEquipmentMountZone* zone) {
    return zone != nullptr ? zone->AsClientZone() : nullptr;
}
