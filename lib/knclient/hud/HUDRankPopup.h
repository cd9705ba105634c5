#pragma once
#include "knclient/ui/HUDWindow.h"

// The popup of a new battle or command rank.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDRankPopup : public HUDWindow {
public:
    HUDRankPopup() = default;
};
