#pragma once
#include "knclient/ui/HUDWindow.h"

// The choice of training missions (page "TrainingZone").
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class TrainingSelect : public HUDWindow {
public:
    TrainingSelect() = default;
};
