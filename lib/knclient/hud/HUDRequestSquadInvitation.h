#pragma once
#include "knclient/ui/HUDWindow.h"

// A request to join the player's squad.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDRequestSquadInvitation : public HUDWindow {
public:
    HUDRequestSquadInvitation() = default;
};
