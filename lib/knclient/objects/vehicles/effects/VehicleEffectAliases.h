#pragma once
// The other spellings of the vehicle effect helpers that the vehicle,
// aircraft and battle-frame code uses; each is the same class or a thin
// forwarder.
#include "knclient/objects/vehicles/effects/VehicleDamageEffects.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/flight/ShuttleEffectSequencer.h"
#include "knclient/objects/vehicles/flight/ThrusterEffectController.h"
#include "knclient/objects/vehicles/frame/StrideTracker.h"

// The vehicle's "effect controller" and its "damage effect set".
using VehicleEffectController = VehicleEffectSet;
using DamageEffectSet = VehicleDamageEffects;
// The battle frame's jets.
using JetEffectSet = ThrusterEffectController;
// The orbital shuttle's launch and landing effects.
using ShuttleLaunchEffects = ShuttleEffectSequencer;

// The battle frame's stride measure, whose step is called Advance.
class BipedalStrideTracker : public StrideTracker {
public:
    using StrideTracker::StrideTracker;
    float Advance(bool forward, float dt, bool& footDownA, bool& footDownB) {
        return Measure(forward, dt, footDownA, footDownB);
    }
};
