// The session's seam as the client vehicle answers it: the bodies of the
// vehicles this client sets in motion, the kind code and the equipment
// permission, the seat's weapon and where a mount holds its weapon.  An object without a client
// vehicle keeps the seam's default.
#include "core/GameClock.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/vehicles/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/ClientFrameVehicle.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/DriveKeys.h"
#include "knclient/objects/vehicles/VehicleBehavior.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

ClientVehicle* VehicleOf(GameObject& object) {
    return As<ClientVehicle>(ClientObjectLink::ClientOf(object));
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

void ClientFamilyLink::VehicleHit(GameObject& vehicle, int32_t side, float damage, bool react) {
    if (ClientVehicle* client = VehicleOf(vehicle)) {
        client->ShowHitIndicator(side);
        // Damage no weapon dealt is the world's answer to a collision: a
        // hard one jolts the view of the player aboard.
        if (!react) {
            client->StartCameraShake(damage);
        }
    }
}

void ClientFamilyLink::VehicleDetached(GameObject& vehicle) {
    if (ClientVehicle* client = VehicleOf(vehicle)) {
        client->ApplyPendingImpulse();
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

bool ClientFamilyLink::GetVehicleReadout(GameObject& vehicle, VehicleReadout& out) {
    const ClientVehicle* client = VehicleOf(vehicle);
    if (client == nullptr) {
        return false;
    }
    out.forwardSpeed = client->GetForwardSpeed();
    out.cruising = client->TestMotionBit(ClientVehicle::kCruiseMode);
    if (const auto* flight = As<const ClientFlightVehicle>(client)) {
        out.flightMaxSpeed = flight->GetMaxSpeed();
        out.hasAfterburner = flight->GetFlightFlags().Test(ClientFlightVehicle::kHasAfterburners);
        out.afterburnerFraction = flight->GetAfterburnerFraction();
        // The altimeter's scale runs up to the aircraft's flight ceiling.
        const ClientFlightVehicleProperties* record = flight->GetFlightProperties();
        if (record != nullptr && record->maxHeight > 0.0f) {
            out.altimeterRange = record->maxHeight;
        }
    } else if (const auto* frame = As<const ClientFrameVehicle>(client)) {
        out.frameAverageSpeed = frame->GetAverageSpeed();
        out.flightCapacitorFraction = frame->GetCapacitorFraction();
    }
    return true;
}

bool ClientFamilyLink::IsFrameAirborne(GameObject& vehicle) {
    const auto* frame = As<const ClientFrameVehicle>(ClientObjectLink::ClientOf(vehicle));
    return frame != nullptr && frame->IsAirborne();
}

bool ClientFamilyLink::GetBattleFrameTarget(GameObject& controller, Vector3d& point) {
    GameObject* parent = controller.GetParent();
    const auto* frame = parent != nullptr
                            ? As<const ClientFrameVehicle>(ClientObjectLink::ClientOf(*parent))
                            : nullptr;
    return frame != nullptr && frame->GetArmTarget(controller, point);
}

bool ClientFamilyLink::RefusesEquipmentAccess(GameObject& vehicle, GameObject& avatar) {
    ClientVehicle* client = VehicleOf(vehicle);
    return client != nullptr && !client->MayUseEquipmentZone(&avatar);
}

bool ClientFamilyLink::HidesUseHint(GameObject& vehicle) {
    const ClientVehicle* client = VehicleOf(vehicle);
    return client != nullptr && client->GetStateBits().Test(ClientVehicle::kWreckVisuals);
}

bool ClientFamilyLink::VehicleAcceptsEmpire(GameObject& vehicle, int32_t empire) {
    // Whoever hacked it, a hacked vehicle takes soldiers of any empire.
    (void)empire;
    return VehicleOf(vehicle) != nullptr && vehicle.IsHacked();
}

uint32_t ClientFamilyLink::GetStateAge(GameObject& object) {
    ClientGameObject* client = ClientOf(object);
    const auto* behavior =
        client != nullptr ? As<const VehicleBehavior>(client->GetBehavior()) : nullptr;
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

// --- the drive ------------------------------------------------------------------

void ClientFamilyLink::SetDeployState(GameObject& vehicle, uint32_t state, bool own) {
    const auto value = static_cast<int32_t>(state);
    if (ClientVehicle* client = VehicleOf(vehicle)) {
        (void)client->SetDeployState(value, own, true);
    } else if (auto* shared = As<Vehicle>(&vehicle)) {
        // Without its client half the state is still kept.
        shared->SetDeployState(value);
    }
}

void ClientFamilyLink::ApplyServerOverride(GameObject& vehicle,
                                           const ServerVehicleOverrideMsg& message) {
    ClientVehicle* client = VehicleOf(vehicle);
    if (client == nullptr) {
        return;
    }
    const float speed = static_cast<float>(message.mSpeed) * (message.mReverse != 0 ? -1.0f : 1.0f);
    client->SetForcedControls(message.mLockThrottle == 1, speed, message.mLockDirection == 1,
                              message.GetDirection(), message.mNotify != 0,
                              static_cast<int32_t>(message.mInputHoldA),
                              static_cast<int32_t>(message.mInputHoldB));
}

bool ClientFamilyLink::ComputeBallisticLanding(const Vector3d& start, const Vector3d& velocity,
                                               uint16_t shooterGuid, float fall, float seconds,
                                               Vector3d& landing) {
    return ClientVehicle::ComputeBallisticLanding(velocity, start, landing, shooterGuid, fall,
                                                  seconds);
}
