#pragma once
#include "core/math/Vector3d.h"

class ClientVehicle;

// A vehicle in water: the air it has left under water and the HUD's water
// gauge, the drive's speed factor by depth (the engine failing once the air
// is used up), the water line of each frame and the wheels' water effects.
// The vehicle owns one and hands it itself at construction; the air itself
// is the vehicle's (its kinds drain it in their own steps).
class VehicleWater {
public:
    explicit VehicleWater(ClientVehicle& vehicle);
    VehicleWater(const VehicleWater&) = delete;
    VehicleWater& operator=(const VehicleWater&) = delete;

    float GetUnderwaterTimeLeft() const;
    // The server's report of the vehicle's air: the time left becomes
    // scale x the type's underwater lifespan (3 s for an unpowered type
    // without one), draining while under water; the gauge follows from now.
    void ResetUnderwaterTimer(float scale, bool underWater);
    // One step of the air while the player sits in this vehicle: draining
    // under water, else refilling over `recovery` seconds; the HUD's water
    // gauge shows the fraction between 0.01 and 0.99.  Inactive, or for
    // another vehicle, the gauge hides (the other vehicle's air still steps
    // and never touches the player's gauge).
    void UpdateUnderwaterGauge(float step, float lifespan, float recovery, bool active);
    // The drive's speed factor at a point: 1 above water; below it falls
    // linearly to `water_maxspeedpercentage` at `water_maxdragdepth`;
    // deeper it is that floor (0 for `water_disableatmaxdepth`), and 0 once
    // the air is used up, which disables the vehicle (once, with the HUD's
    // message).  `underWater` and `depth` (below the surface) come out.
    float GetWaterSpeedFactor(const Vector3d& position, bool& underWater, float& depth);
    // Per frame: the vehicle's flag 27 = the vehicle is at or below the
    // water level (a hover vehicle up to 0.5 m above it).
    void UpdateWaterLine();
    // Per frame: which wheels stand in water and how deep; every wheel wet
    // while moving marks the contacts as water (state bit 27), and the
    // wakes, wheel splash loops and the splash follow.
    void UpdateWheelWaterEffects(float dt);

private:
    ClientVehicle& mVehicle;
    float mSplashTimer = 0.0f;
    // The disabled-by-water message was shown.
    bool mWaterDisableReported = false;
};
