#pragma once
#include "knclient/ui/HUDWindow.h"

// The training zone's warning dialog (page "OKDialog").
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class TrainingWarning : public HUDWindow {
public:
    TrainingWarning() = default;
};
