// The vehicles family's client classes: ground vehicles, aircraft and battle
// frames.  Each class registers here, e.g.
//   registry.Register(kClientClassId, &ClientObjectRegistry::ConstructInPlace<ClientX>);
// and the client kinds of every vehicle's mount points and zones go into the
// registry's mount rows, so each vehicle built afterwards gets them.
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/objects/vehicles/ground/ClientHoverVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleCargoMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleEquipmentMountPoint.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleMountZones.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {

// Supplies the construction functions for the vehicle family and enters them in the client
// registry. RegisterVehicleObjects ties each class id to an in-place constructor, then fills one
// table with makers for seats, mounts and zones and registers it as a whole. Code that holds only
// the shared base types thus gets client objects through plain function pointers. The seat has a
// maker of its own because it also needs the timed event manager, while the other kinds share one
// template.
std::unique_ptr<VehicleAvatarMountPoint> MakeSeat(VehicleAvatarMountPointProperties* record,
                                                  TimedEventManager* timedEvents) {
    return std::make_unique<ClientVehicleAvatarMountPoint>(record, timedEvents);
}

// Returns the client object as its shared base, so Client must derive from Shared, and Shared
// needs a virtual destructor because the owner deletes through it. Shared, Client and Record are
// all spelled out where the address is taken, which leaves one exact function type to store.
template <class Shared, class Client, class Record>
std::unique_ptr<Shared> Make(Record* record) {
    return std::make_unique<Client>(record);
}

// A rider the hover vehicle sank for is seated, or let out, by his soldier.
void CompleteHoverRider(GameObject* avatar, GameObject* vehicle, int32_t seat, bool mount) {
    auto* client = As<ClientAvatar>(ClientGameObject::Of(avatar));
    // A rider without a client avatar has no seat handling to finish, so the completion is
    // dropped.
    if (client != nullptr) {
        client->Seat().FinishRide(As<Vehicle>(vehicle), seat, mount);
    }
}

}  // namespace

void RegisterVehicleObjects(ClientObjectRegistry& registry) {
    registry.Register(static_cast<int32_t>(ClientClassId::Vehicle),
                      &ClientObjectRegistry::ConstructInPlace<ClientVehicle>);
    registry.Register(static_cast<int32_t>(ClientClassId::HoverVehicle),
                      &ClientObjectRegistry::ConstructInPlace<ClientHoverVehicle>);
    // Set on the class and not on an instance, so this one function serves the hover vehicles as a
    // whole. It is a plain function pointer and can carry no state, which is why the rider,
    // vehicle and seat all come in as arguments.
    ClientHoverVehicle::SetRiderCompletion(&CompleteHoverRider);
    registry.Register(static_cast<int32_t>(ClientClassId::FlightVehicle),
                      &ClientObjectRegistry::ConstructInPlace<ClientFlightVehicle>);
    registry.Register(static_cast<int32_t>(ClientClassId::FrameVehicle),
                      &ClientObjectRegistry::ConstructInPlace<ClientFrameVehicle>);
    ClientObjectRegistry::MountKinds kinds;
    kinds.seat = &MakeSeat;
    kinds.weapon = &Make<VehicleWeaponMountPoint, ClientVehicleWeaponMountPoint,
                         VehicleWeaponMountPointProperties>;
    kinds.cargo = &Make<VehicleCargoMountPoint, ClientVehicleCargoMountPoint,
                        VehicleCargoMountPointProperties>;
    kinds.equipment = &Make<VehicleEquipmentMountPoint, ClientVehicleEquipmentMountPoint,
                            VehicleEquipmentMountPointProperties>;
    kinds.seatZone = &Make<VehicleMountZone, ClientVehicleMountZone, VehicleMountZoneProperties>;
    kinds.cargoZone =
        &Make<VehicleCargoMountZone, ClientVehicleCargoMountZone, VehicleCargoMountZoneProperties>;
    kinds.equipmentZone = &Make<VehicleEquipmentMountZone, ClientVehicleEquipmentMountZone,
                                VehicleEquipmentMountZoneProperties>;
    // Passed on only after all seven makers are filled in. A new kind of mount or zone has to be
    // assigned above this call to be part of the table.
    registry.RegisterMountKinds(kinds);
}
