// The aircraft's running effects on the clock tick: the idle glow, brake and
// engine lights, the lift jets while the pilot climbs, the thrust band of the
// speed, the afterburner and the contrail.  A cloaked phantasm hides what
// would give it away.
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {

// The thrust bands fade over this long, the afterburner faster.
constexpr float kFlightBandFadeSeconds = 0.5f;
constexpr float kFlightAfterburnerFadeSeconds = 0.2f;

void SwitchFlightEffect(VehicleEffectSet& effects, uint32_t id, bool on, float fade) {
    if (on) {
        effects.StartEffect(id, fade);
    } else {
        (void)effects.StopEffect(id, fade);
    }
}

}  // namespace

int32_t ClientFlightVehicle::ThrustBand(float fraction, bool afterburner) {
    if (fraction < -0.2f) {
        return kBandNone;
    }
    if (fraction < 0.31f) {
        return kBandLow;
    }
    if (fraction < 0.51f) {
        return kBandMiddle;
    }
    return afterburner && fraction > 1.0f ? kBandAfterburner : kBandHigh;
}

void ClientFlightVehicle::UpdateEngineEffects() {
    VehicleEffectSet* effects = GetVehicleEffects();
    const Vehicle* vehicle = GetVehicle();
    if (effects == nullptr || vehicle == nullptr || IsDropPod()) {
        return;
    }
    if (!vehicle->IsPowered() || GetStateBits().Test(kDisabledByWater) || IsShownTransparent()) {
        (void)effects->StopEffect(VehicleEffectSet::kExhaust, VehicleEffectSet::kStopFadeSeconds);
        (void)effects->StopEffect(VehicleEffectSet::kCloak, VehicleEffectSet::kStopFadeSeconds);
        return;
    }
    effects->StartEffect(VehicleEffectSet::kIdle, 0.0f);
    SwitchFlightEffect(*effects, VehicleEffectSet::kTail, IsBraking(), 0.0f);
    if (GetStateBits().Test(kEngineEffects)) {
        effects->StartEffect(VehicleEffectSet::kHeadlight, 0.0f);
    } else {
        (void)effects->StopEffect(VehicleEffectSet::kHeadlight, 0.0f);
        (void)effects->StopEffect(VehicleEffectSet::kExhaust, 0.0f);
    }
    const float top = GetMaxForwardSpeed();
    const float x = top > 0.0f ? GetForwardSpeed() / top : 0.0f;
    const bool elevate = mVehicleFlags.Test(kElevate);
    const bool afterburner =
        mFlightFlags.Test(kAfterburnerRequested) && mFlightFlags.Test(kAfterburnerAvailable);
    const bool flying = IsFlyingStatus(GetFlightStateCode());
    if (flying) {
        SwitchFlightEffect(
            *effects, VehicleEffectSet::kExhaust,
            elevate && !mFlightFlags.Test(kWaterDisabled) && !mFlightFlags.Test(kForcedDescent),
            0.0f);
    }
    const int32_t band = flying ? ThrustBand(x, afterburner) : kBandNone;
    SwitchFlightEffect(*effects, VehicleEffectSet::kThrust1, band == kBandLow,
                       kFlightBandFadeSeconds);
    SwitchFlightEffect(*effects, VehicleEffectSet::kThrust2,
                       band == kBandMiddle || band == kBandAfterburner, kFlightBandFadeSeconds);
    SwitchFlightEffect(*effects, VehicleEffectSet::kThrust3, band == kBandHigh,
                       kFlightBandFadeSeconds);
    SwitchFlightEffect(*effects, VehicleEffectSet::kAfterburner, band == kBandAfterburner,
                       kFlightAfterburnerFadeSeconds);
    const float contrail = mProperties != nullptr ? mProperties->contrailThrottleValue : 0.3f;
    SwitchFlightEffect(*effects, VehicleEffectSet::kContrail, x >= contrail, 0.0f);
    // The lift jets follow the Elevate key; the flag keeps them from being
    // asked again every tick.
    if (!elevate) {
        (void)effects->StopEffect(VehicleEffectSet::kExhaust, 0.0f);
        mFlightFlags.Clear(kElevateEffect);
    } else if (!mFlightFlags.Test(kElevateEffect)) {
        effects->StartEffect(VehicleEffectSet::kExhaust, 0.0f);
        mFlightFlags.Set(kElevateEffect);
    }
    // A cloaked phantasm shows no engine glow; its thrust only under the
    // afterburner.
    if (GetKind() == kVehiclePhantasm && GetGameObject()->IsCloaked()) {
        if (!afterburner) {
            for (uint32_t id : {VehicleEffectSet::kThrust1, VehicleEffectSet::kThrust2,
                                VehicleEffectSet::kThrust3}) {
                (void)effects->StopEffect(id, 0.0f);
            }
        }
        for (uint32_t id :
             {VehicleEffectSet::kIdle, VehicleEffectSet::kWarmup, VehicleEffectSet::kHeadlight}) {
            (void)effects->StopEffect(id, 0.0f);
        }
    }
}
