#pragma once
#include "knclient/ui/HUDWindow.h"

class HUD;

// The dialog that binds the squad to a home base.
class SquadHomeBaseDialog : public HUDWindow {
public:
    explicit SquadHomeBaseDialog(HUD& hud) : mHud(hud) {}
    HUD& GetOwner() const { return mHud; }

private:
    HUD& mHud;
};
