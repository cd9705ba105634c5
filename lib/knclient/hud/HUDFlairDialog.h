#pragma once
#include "knclient/ui/HUDWindow.h"

// The flair dialog.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDFlairDialog : public HUDWindow {
public:
    HUDFlairDialog() = default;
};
