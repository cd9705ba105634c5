#pragma once
#include "knclient/ui/HUDWindow.h"

// The pane that founds an outfit.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDOutfitCreationPane : public HUDWindow {
public:
    HUDOutfitCreationPane() = default;
};
