#pragma once
#include "knclient/ui/HUDWindow.h"

// The rabbit game's status.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDRabbit : public HUDWindow {
public:
    HUDRabbit() = default;
};
