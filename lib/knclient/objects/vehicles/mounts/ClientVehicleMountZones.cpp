/*
 * Joins each of three shared zone kinds to the highlight part. The owner has to be set on both
 * bases, because the highlight part keeps its own pointer and finds the effect package through it.
 * Effect names come from the client record and are turned into indexes by ResolveEffects; the
 * equipment zone calls that itself in SetOwner, while the other two wait for a call from outside.
 */
#include "knclient/objects/vehicles/mounts/ClientVehicleMountZones.h"

#include "knclient/properties/ClientMountZoneProperties.h"
#include "knclient/properties/ClientVehicleCargoMountZoneProperties.h"

namespace {

// The effect names of a zone record; null names for a shared-only record.
template <class ClientRecord, class Record>
void ResolveFrom(ClientMountZoneHighlight& part, Record* record, bool resetBoth) {
    const auto* client = dynamic_cast<const ClientRecord*>(record);
    // Null names are still passed on, so that the available index is set to -1 rather than left
    // from an earlier resolve.
    part.ResolveEffects(client != nullptr ? client->effect : StringRef::NullName(),
                        client != nullptr ? client->effectNa : StringRef::NullName(), resetBoth);
}

}  // namespace

ClientVehicleMountZone::ClientVehicleMountZone(VehicleMountZoneProperties* properties)
    : VehicleMountZone(properties) {
    mClientZone = this;
}

ClientVehicleMountZone::~ClientVehicleMountZone() = default;

void ClientVehicleMountZone::SetOwner(GameObject* owner) {
    MountZone::SetOwner(owner);
    SetOwnerObject(owner);
}

void ClientVehicleMountZone::ResolveEffects() {
    // True clears both indexes before the package is looked up, so a mesh switch that finds no
    // package leaves no old index in use.
    ResolveFrom<ClientVehicleMountZoneProperties>(*this, GetProperties(), true);
}

ClientVehicleCargoMountZone::ClientVehicleCargoMountZone(
    VehicleCargoMountZoneProperties* properties)
    : VehicleCargoMountZone(properties) {
    mClientZone = this;
}

ClientVehicleCargoMountZone::~ClientVehicleCargoMountZone() = default;

void ClientVehicleCargoMountZone::SetOwner(GameObject* owner) {
    MountZone::SetOwner(owner);
    SetOwnerObject(owner);
}

void ClientVehicleCargoMountZone::ResolveEffects() {
    ResolveFrom<ClientVehicleCargoMountZoneProperties>(*this, GetProperties(), false);
}

ClientVehicleEquipmentMountZone::ClientVehicleEquipmentMountZone(
    VehicleEquipmentMountZoneProperties* properties)
    : VehicleEquipmentMountZone(properties) {
    mClientZone = this;
}

ClientVehicleEquipmentMountZone::~ClientVehicleEquipmentMountZone() = default;

void ClientVehicleEquipmentMountZone::SetOwner(GameObject* owner) {
    MountZone::SetOwner(owner);
    SetOwnerObject(owner);
    // Must follow SetOwnerObject, since the package lookup starts from the owner stored there.
    ResolveEffects();
}

void ClientVehicleEquipmentMountZone::ResolveEffects() {
    ResolveFrom<ClientVehicleEquipmentMountZoneProperties>(*this, GetProperties(), false);
}
