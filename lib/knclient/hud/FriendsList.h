#pragma once
#include "knclient/ui/HUDWindow.h"

// The friends list window.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class FriendsList : public HUDWindow {
public:
    FriendsList() = default;
};
