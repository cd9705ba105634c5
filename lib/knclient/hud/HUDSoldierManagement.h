#pragma once
#include "knclient/ui/HUDWindow.h"

// The soldier management launcher.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDSoldierManagement : public HUDWindow {
public:
    HUDSoldierManagement() = default;
};
