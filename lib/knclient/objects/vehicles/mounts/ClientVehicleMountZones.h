#pragma once
#include "knclient/objects/vehicles/mounts/ClientMountZoneHighlight.h"
#include "knobjects/shared/vehicles/MountZone.h"

// The client kinds of a vehicle's three zone lists, made by the manager's
// zone factories once the vehicles family has registered them.  Each is its
// shared zone with the common highlight part; the companion link of the
// shared zone points at the client zone.

// Where a soldier enters a seat.
class ClientVehicleMountZone : public VehicleMountZone, public ClientMountZoneHighlight {
public:
    ClientVehicleMountZone* AsClientZone() override { return this; }
    explicit ClientVehicleMountZone(VehicleMountZoneProperties* properties);
    ~ClientVehicleMountZone() override;
    // The shared zone's mount point list; true when it was made.
    bool CreatePointList() { return Initialize(); }
    void SetOwner(GameObject* owner) override;
    // Called by the vehicle on each mesh switch.
    void ResolveEffects();
};

// Where a smaller vehicle is loaded into a carrier.
class ClientVehicleCargoMountZone : public VehicleCargoMountZone, public ClientMountZoneHighlight {
public:
    ClientVehicleCargoMountZone* AsClientZone() override { return this; }
    explicit ClientVehicleCargoMountZone(VehicleCargoMountZoneProperties* properties);
    ~ClientVehicleCargoMountZone() override;
    bool CreatePointList() { return Initialize(); }
    void SetOwner(GameObject* owner) override;
    void ResolveEffects();
};

// Where a vehicle's equipment mounts are used; resolves its effects as soon
// as it has an owner.
class ClientVehicleEquipmentMountZone : public VehicleEquipmentMountZone,
                                        public ClientMountZoneHighlight {
public:
    ClientVehicleEquipmentMountZone* AsClientZone() override { return this; }
    explicit ClientVehicleEquipmentMountZone(VehicleEquipmentMountZoneProperties* properties);
    ~ClientVehicleEquipmentMountZone() override;
    bool CreatePointList() { return Initialize(); }
    void SetOwner(GameObject* owner) override;
    void ResolveEffects();
};
