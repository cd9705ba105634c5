#pragma once
#include "knclient/ui/HUDWindow.h"

// The progress of a facility's power outage.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDPowerOutageProgress : public HUDWindow {
public:
    HUDPowerOutageProgress() = default;
};
