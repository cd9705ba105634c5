#pragma once
#include "knclient/ui/HUDWindow.h"

// The menu of actions on another player.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class PlayerInterfaceMenu : public HUDWindow {
public:
    PlayerInterfaceMenu() = default;
};
