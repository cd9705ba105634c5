// The session's seam as the client vehicle answers it: the bodies of the
// vehicles this client sets in motion, the kind code and the equipment
// permission, the seat's weapon and where a mount holds its weapon.  An object without a client
// vehicle keeps the seam's default.
#include "core/GameClock.h"
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleBehavior.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

ClientVehicle* VehicleOf(GameObject& object) {
    return dynamic_cast<ClientVehicle*>(ClientObjectLink::ClientOf(object));
}

}  // namespace

bool ClientFamilyLink::WakeVehicleBody(GameObject& vehicle) {
    ClientVehicle* client = VehicleOf(vehicle);
    return client != nullptr && client->WakeVehicleBody();
}

float ClientFamilyLink::GetVehicleMass(GameObject& vehicle) {
    ClientVehicle* client = VehicleOf(vehicle);
    return client != nullptr ? client->GetVehicleMass() : 0.0f;
}

void ClientFamilyLink::ApplyVehicleForce(GameObject& vehicle, const Vector3d& force) {
    if (ClientVehicle* client = VehicleOf(vehicle)) {
        client->ApplyVehicleForce(force);
    }
}

bool ClientFamilyLink::IsVehicleBodyAtRest(GameObject& vehicle) {
    ClientVehicle* client = VehicleOf(vehicle);
    return client != nullptr && client->IsVehicleBodyAtRest();
}

void ClientFamilyLink::FreezeVehicleBody(GameObject& vehicle) {
    if (ClientVehicle* client = VehicleOf(vehicle)) {
        client->FreezeVehicleBody();
    }
}

uint32_t ClientFamilyLink::TakeContactMask(GameObject& vehicle) {
    ClientVehicle* client = VehicleOf(vehicle);
    return client != nullptr ? client->TakeContactMask() : 0;
}

int32_t ClientFamilyLink::GetVehicleKind(GameObject& vehicle) {
    ClientVehicle* client = VehicleOf(vehicle);
    return client != nullptr ? client->GetKind() : ClientObjectLink::GetVehicleKind(vehicle);
}

bool ClientFamilyLink::RefusesEquipmentAccess(GameObject& vehicle, GameObject& avatar) {
    ClientVehicle* client = VehicleOf(vehicle);
    return client != nullptr && !client->MayUseEquipmentZone(&avatar);
}

uint32_t ClientFamilyLink::GetStateAge(GameObject& object) {
    ClientGameObject* client = ClientOf(object);
    const auto* behavior =
        client != nullptr ? dynamic_cast<const VehicleBehavior*>(client->GetBehavior()) : nullptr;
    if (behavior == nullptr) {
        return ClientObjectLink::GetStateAge(object);
    }
    return GameClock::Instance()->now - behavior->GetPacketTime();
}

ClientMountPoint* ClientFamilyLink::GetMountPointOf(GameObject& vehicle, const GameObject& object) {
    ClientVehicle* client = VehicleOf(vehicle);
    return client != nullptr ? client->GetMountPointOf(object)
                             : ClientObjectLink::GetMountPointOf(vehicle, object);
}

Weapon* ClientFamilyLink::GetSeatWeapon(GameObject& avatar) {
    GameObject* vehicle = avatar.GetParent();
    ClientVehicle* client = vehicle != nullptr ? VehicleOf(*vehicle) : nullptr;
    return client != nullptr ? client->GetSeatWeapon(avatar)
                             : ClientObjectLink::GetSeatWeapon(avatar);
}

bool ClientFamilyLink::GetWeaponMountPosition(GameObject& vehicle, Weapon& weapon,
                                              Vector3d& position) {
    ClientVehicle* client = VehicleOf(vehicle);
    return client != nullptr ? client->GetWeaponMountPosition(weapon, position)
                             : ClientObjectLink::GetWeaponMountPosition(vehicle, weapon, position);
}
