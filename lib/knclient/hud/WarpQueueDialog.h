#pragma once
#include "knclient/ui/HUDWindow.h"

class HUD;

// The dialog of the warp queue's place.
class WarpQueueDialog : public HUDWindow {
public:
    explicit WarpQueueDialog(HUD& hud) : mHud(hud) {}
    HUD& GetOwner() const { return mHud; }

private:
    HUD& mHud;
};
