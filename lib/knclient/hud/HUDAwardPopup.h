#pragma once
#include "knclient/ui/HUDWindow.h"

// The popup of a new award.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDAwardPopup : public HUDWindow {
public:
    HUDAwardPopup() = default;
};
