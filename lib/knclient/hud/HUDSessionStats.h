#pragma once
#include "knclient/ui/HUDWindow.h"

// The statistics of this session.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDSessionStats : public HUDWindow {
public:
    HUDSessionStats() = default;
};
