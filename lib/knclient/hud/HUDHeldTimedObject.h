#pragma once
#include "knclient/ui/HUDWindow.h"

// The countdown of a held timed object (the capture flag's status).
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDHeldTimedObject : public HUDWindow {
public:
    HUDHeldTimedObject() = default;
};
