#pragma once
#include "knclient/ui/HUDWindow.h"

// The soul mark window.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDSoulMark : public HUDWindow {
public:
    HUDSoulMark() = default;
};
