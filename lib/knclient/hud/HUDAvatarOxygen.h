#pragma once
#include "knclient/ui/HUDWindow.h"

// The soldier's oxygen under water.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDAvatarOxygen : public HUDWindow {
public:
    HUDAvatarOxygen() = default;
};
