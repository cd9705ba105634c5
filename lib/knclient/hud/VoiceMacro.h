#pragma once
#include "knclient/ui/HUDWindow.h"

// The voice macro menu: the squad's spoken phrases by key.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class VoiceMacro : public HUDWindow {
public:
    VoiceMacro() = default;
};
