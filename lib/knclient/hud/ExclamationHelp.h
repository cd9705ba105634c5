#pragma once
#include "knclient/ui/HUDWindow.h"

// The popup of queued first-time help.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class ExclamationHelp : public HUDWindow {
public:
    ExclamationHelp() = default;
};
