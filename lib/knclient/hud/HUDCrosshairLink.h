#pragma once
#include <string>

#include "knclient/hud/HUDFrameDrawer.h"
#include "knclient/hud/status/HUDCrosshair.h"

class HUD;

// The HUD's crosshair cache as the frame drawer asks for it: the crosshair
// it lays out for a weapon becomes the one the game session colours, and
// the view's field of view reaches the zoom text and every crosshair, and
// the visor drawn is the HUD's.
class HUDCrosshairLink final : public HUDCrosshairSource {
public:
    explicit HUDCrosshairLink(HUD& hud) : mHud(hud) {}

    HUDCrosshair* GetCrosshair(const std::string& name) override;
    void HideCrosshairs() override;
    void ShowUnarmedCrosshair(bool shown) override;
    void SetCrosshairFieldOfView(float radians) override;
    GunnerVisor* GetGunnerVisor() override;

private:
    HUD& mHud;
};
