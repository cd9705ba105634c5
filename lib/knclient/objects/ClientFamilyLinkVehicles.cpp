// The session's seam where the client vehicle answers for another object:
// a seat's weapon and battle-frame target, a behaviour's state age, the
// deploy state, the ballistic trace.  An object without a client vehicle
// keeps the seam's default.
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

ClientVehicle* ClientVehicleOf(GameObject& object) {
    return As<ClientVehicle>(ClientObjectLink::ClientOf(object));
}

}  // namespace

bool ClientFamilyLink::GetBattleFrameTarget(GameObject& controller, Vector3d& point) {
    GameObject* parent = controller.GetParent();
    const auto* frame = parent != nullptr
                            ? As<const ClientFrameVehicle>(ClientObjectLink::ClientOf(*parent))
                            : nullptr;
    return frame != nullptr && frame->GetArmTarget(controller, point);
}

void ClientFamilyLink::SetDeployState(GameObject& vehicle, uint32_t state, bool own) {
    const auto value = static_cast<int32_t>(state);
    if (ClientVehicle* client = ClientVehicleOf(vehicle)) {
        (void)client->SetDeployState(value, own, true);
    } else if (auto* shared = As<Vehicle>(&vehicle)) {
        // Without its client half the state is still kept.
        shared->SetDeployState(value);
    }
}

bool ClientFamilyLink::ComputeBallisticLanding(const Vector3d& start, const Vector3d& velocity,
                                               uint16_t shooterGuid, float fall, float seconds,
                                               Vector3d& landing) {
    return ClientVehicle::ComputeBallisticLanding(velocity, start, landing, shooterGuid, fall,
                                                  seconds);
}
