#pragma once
#include "knclient/ui/HUDWindow.h"

// The player pane: squad, friends, ignore list and player search.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDPlayerPane : public HUDWindow {
public:
    HUDPlayerPane() = default;
};
