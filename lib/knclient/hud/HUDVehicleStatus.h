#pragma once
#include "knclient/ui/HUDWindow.h"

// The detailed damage display of a driven vehicle.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDVehicleStatus : public HUDWindow {
public:
    HUDVehicleStatus() = default;
};
