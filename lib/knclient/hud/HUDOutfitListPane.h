#pragma once
#include "knclient/ui/HUDWindow.h"

// The list of outfits.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDOutfitListPane : public HUDWindow {
public:
    HUDOutfitListPane() = default;
};
