#pragma once
#include "knclient/ui/HUDWindow.h"

// The options of one chat window.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDChatOptions : public HUDWindow {
public:
    HUDChatOptions() = default;
};
