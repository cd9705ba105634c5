#pragma once
#include "knclient/ui/HUDWindow.h"

// The score window of a game mode.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDScores : public HUDWindow {
public:
    HUDScores() = default;
};
