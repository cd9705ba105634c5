// The hover vehicle's clock tick looks: the steering wheel turns with the
// turn value, and the effects show what the pads do: brake lights with the
// brake, and while a driver sits in a vehicle that stands free its lights,
// its thrust and the spray of the ground under the pads (dirt, snow, water).
#include <array>
#include <cmath>

#include "core/FileLocal.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/ground/ClientHoverVehicle.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

constexpr float kBlendSeconds = 0.2f;

}  // namespace FILE_LOCAL
}  // namespace

std::array<int32_t, 3> ClientHoverVehicle::GetSteeringWheelTurn() const {
    const ClientVehicleProperties* record = GetVehicleProperties();
    std::array<int32_t, 3> rotation{};
    if (record == nullptr) {
        return rotation;
    }
    // A positive turn takes the left stop's angles, any other the right's.
    const float turn = GetTurnValue();
    const int32_t* full =
        turn > 0.0f ? record->maxSteeringWheelLeft : record->maxSteeringWheelRight;
    for (size_t axis = 0; axis < 3; ++axis) {
        rotation[axis] =
            static_cast<int32_t>(std::lround(std::fabs(turn) * static_cast<float>(full[axis])));
    }
    return rotation;
}

void ClientHoverVehicle::UpdateEngineEffects() {
    using FILE_LOCAL::kBlendSeconds;
    VehicleEffectSet* effects = GetVehicleEffects();
    const Vehicle* vehicle = GetVehicle();
    if (effects == nullptr || vehicle == nullptr) {
        return;
    }
    // Without power, shut down or unseen, the thrust and the cloak's
    // shimmer go whatever else shows.
    const bool dark = !vehicle->IsPowered() || IsDisabled() || IsShownTransparent();
    const bool running =
        GetStateBits().Test(kEngineEffects) && GetGameObject()->GetParent() == nullptr;
    const int32_t surface = mSurfaces.GetStepContactSurface();
    effects->SwitchEffect(VehicleEffectSet::kTail, IsBraking(), kBlendSeconds);
    effects->SwitchEffect(VehicleEffectSet::kHeadlight, running, kBlendSeconds);
    effects->SwitchEffect(VehicleEffectSet::kExhaust, running && !dark, kBlendSeconds);
    effects->SwitchEffect(VehicleEffectSet::kSprayDirt, running && surface == kSurfaceGround,
                          kBlendSeconds);
    effects->SwitchEffect(VehicleEffectSet::kSpraySnow, running && surface == kSurfaceSnow,
                          kBlendSeconds);
    effects->SwitchEffect(VehicleEffectSet::kSprayWater, running && surface == kSurfaceWater,
                          kBlendSeconds);
    if (dark) {
        (void)effects->StopEffect(VehicleEffectSet::kCloak, kBlendSeconds);
    }
}
