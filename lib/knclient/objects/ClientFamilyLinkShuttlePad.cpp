// The session's shuttle rows as the shuttle pads answer them.  The shuttle's
// times and state belong to the pad it sits on: its parent, or the pad that
// keeps it docked.
#include <vector>

#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/buildings/ClientOrbitalShuttlePad.h"
#include "knclient/objects/vehicles/ClientFlightVehicle.h"
#include "knobjects/shared/registry/GameObjectManager.h"

namespace {
namespace FILE_LOCAL {
ClientOrbitalShuttlePad* PadOf(GameObject& pad) {
    return As<ClientOrbitalShuttlePad>(ClientGameObject::Of(&pad));
}

ClientOrbitalShuttlePad* PadHolding(GameObject& shuttle) {
    if (GameObject* parent = shuttle.GetParent()) {
        if (ClientOrbitalShuttlePad* pad = PadOf(*parent)) {
            return pad;
        }
    }
    GameObjectManager* manager = shuttle.GetManager();
    if (manager == nullptr) {
        return nullptr;
    }
    std::vector<GameObject*> pads;
    manager->GetObjectsOfType(static_cast<uint32_t>(ObjectClassId::OrbitalShuttlePad), pads);
    for (GameObject* object : pads) {
        ClientOrbitalShuttlePad* pad = PadOf(*object);
        if (pad != nullptr && pad->GetDockedShuttle() == &shuttle) {
            return pad;
        }
    }
    return nullptr;
}
ClientFlightVehicle* ShuttleOf(GameObject* shuttle) {
    auto* client = As<ClientFlightVehicle>(ClientGameObject::Of(shuttle));
    return client != nullptr && client->IsOrbitalShuttle() ? client : nullptr;
}
}  // namespace FILE_LOCAL
}  // namespace

void ClientFamilyLink::SetShuttleTimes(GameObject& shuttle, float first, float second) {
    if (ClientOrbitalShuttlePad* pad = FILE_LOCAL::PadHolding(shuttle)) {
        pad->SetTimers(first, second);
    }
}

int32_t ClientFamilyLink::GetShuttleState(GameObject& shuttle) {
    const ClientOrbitalShuttlePad* pad = FILE_LOCAL::PadHolding(shuttle);
    return pad != nullptr ? pad->GetShuttleState() : ClientObjectLink::GetShuttleState(shuttle);
}

void ClientFamilyLink::SetShuttleState(GameObject& shuttle, int32_t state) {
    if (ClientOrbitalShuttlePad* pad = FILE_LOCAL::PadHolding(shuttle)) {
        pad->SetShuttleState(state);
    }
}

void ClientFamilyLink::StartShuttleCountdown(GameObject& shuttle, GameObject& pad, float seconds) {
    // The offset into the cycle is added once to the shuttle's next step.
    if (ClientFlightVehicle* client = FILE_LOCAL::ShuttleOf(&shuttle);
        client != nullptr && seconds > 0.0f) {
        client->SetShuttleAnimTime(seconds);
    }
    if (ClientOrbitalShuttlePad* client = FILE_LOCAL::PadOf(pad)) {
        client->StartCountdown(seconds);
    }
}
