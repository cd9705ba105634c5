#pragma once
#include "knclient/ui/HUDWindow.h"

// The progress towards the next awards.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDAwardProgress : public HUDWindow {
public:
    HUDAwardProgress() = default;
};
