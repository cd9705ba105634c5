#pragma once
#include "knclient/ui/HUDWindow.h"

// The player's outfit pane.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDOutfitPane : public HUDWindow {
public:
    HUDOutfitPane() = default;
};
