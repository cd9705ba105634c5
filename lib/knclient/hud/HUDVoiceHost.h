#pragma once
#include "knclient/ui/HUDWindow.h"

// The squad's voice host window.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDVoiceHost : public HUDWindow {
public:
    HUDVoiceHost() = default;
};
