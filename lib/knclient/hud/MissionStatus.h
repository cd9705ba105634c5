#pragma once
#include "knclient/ui/HUDWindow.h"

// The running mission's status.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class MissionStatus : public HUDWindow {
public:
    MissionStatus() = default;
};
