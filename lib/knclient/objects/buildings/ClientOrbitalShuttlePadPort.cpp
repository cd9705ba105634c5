// The session's pad rows as the orbital shuttle pad answers them.
#include "knclient/objects/buildings/ClientOrbitalShuttlePad.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knobjects/shared/registry/GameObject.h"

void ClientOrbitalShuttlePad::SetShuttlePad(float value, int32_t position) {
    SetPadValue(value, position);
    // The pad's value is its shuttle's extra flight time.
    auto* shuttle = As<ClientFlightVehicle>(ClientGameObject::Of(GetDockedShuttle()));
    if (shuttle != nullptr && shuttle->IsOrbitalShuttle()) {
        shuttle->GetShuttle().SetShuttleExtraDuration(value);
    }
}

bool ClientOrbitalShuttlePad::GetPadMount(Vector3d& offset, int32_t& index) {
    index = static_cast<int32_t>(mGameObject->GetChildCount());
    offset = GetMountOffset();
    return true;
}

void ClientOrbitalShuttlePad::DockShuttle(GameObject& shuttle, int32_t index) {
    (void)index;
    DockShuttle(&shuttle);
}
