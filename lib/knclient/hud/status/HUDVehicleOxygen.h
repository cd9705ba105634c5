#pragma once
#include "knclient/hud/status/HUDOxygenWindow.h"

// The vehicle's air under water, driven by the vehicle's frame while the
// player sits in it.
class HUDVehicleOxygen : public HUDOxygenWindow {
public:
    HUDVehicleOxygen()
        : HUDOxygenWindow(Names{"VehicleOxygenText", "VehicleOxygenBar", "@VehicleOxygenText"}) {}
};
