#pragma once
#include "knclient/ui/HUDWindow.h"

// The form that adds a soul mark.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDAddSoulMark : public HUDWindow {
public:
    HUDAddSoulMark() = default;
};
