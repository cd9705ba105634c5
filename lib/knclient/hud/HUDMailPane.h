#pragma once
#include "knclient/ui/HUDWindow.h"

// The in-game mail pane.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDMailPane : public HUDWindow {
public:
    HUDMailPane() = default;
};
