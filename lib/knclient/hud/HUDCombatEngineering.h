#pragma once
#include "knclient/ui/HUDWindow.h"

// The combat engineering pane.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDCombatEngineering : public HUDWindow {
public:
    HUDCombatEngineering() = default;
};
