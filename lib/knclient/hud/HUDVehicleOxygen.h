#pragma once
#include "knclient/ui/HUDWindow.h"

// The vehicle's oxygen under water.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDVehicleOxygen : public HUDWindow {
public:
    HUDVehicleOxygen() = default;
};
