#pragma once
#include "knclient/hud/status/HUDOxygenWindow.h"

// The soldier's air under water, driven by the player avatar's frame.
class HUDAvatarOxygen : public HUDOxygenWindow {
public:
    HUDAvatarOxygen()
        : HUDOxygenWindow(Names{"AvatarOxygenText", "AvatarOxygenBar", "@AvatarOxygenText"}) {}
};
