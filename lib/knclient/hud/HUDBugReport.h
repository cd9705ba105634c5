#pragma once
#include "knclient/ui/HUDWindow.h"

// The bug report form.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDBugReport : public HUDWindow {
public:
    HUDBugReport() = default;
};
