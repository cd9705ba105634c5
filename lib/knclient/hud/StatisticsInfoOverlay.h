#pragma once
#include "knclient/ui/HUDWindow.h"

// The player's statistics pane.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class StatisticsInfoOverlay : public HUDWindow {
public:
    StatisticsInfoOverlay() = default;
};
