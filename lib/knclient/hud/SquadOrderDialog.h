#pragma once
#include "knclient/ui/HUDWindow.h"

// The squad leader's order dialog.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class SquadOrderDialog : public HUDWindow {
public:
    SquadOrderDialog() = default;
};
