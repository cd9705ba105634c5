/*
 * Forwards the frame drawer's crosshair requests to the HUD, so that the drawer and the game
 * session work on the same crosshairs.
 */
#include "knclient/hud/HUDCrosshairLink.h"

#include "core/text/StringRef.h"
#include "knclient/hud/HUD.h"

HUDCrosshair* HUDCrosshairLink::GetCrosshair(const std::string& name) {
    HUDCrosshair* crosshair = mHud.GetCrosshair(InternName(name.c_str()));
    // A name that yields no crosshair stores null here, so the previous weapon's crosshair stops
    // being the active one.
    mHud.SetActiveCrosshair(crosshair);
    return crosshair;
}

void HUDCrosshairLink::HideCrosshairs() {
    mHud.HideCrosshairs();
}

void HUDCrosshairLink::ShowUnarmedCrosshair(bool shown) {
    if (shown) {
        mHud.ShowUnarmedCrosshair();
    } else {
        mHud.HideUnarmedCrosshair();
    }
}

void HUDCrosshairLink::SetCrosshairFieldOfView(float radians) {
    mHud.SetFieldOfView(radians);
}

GunnerVisor* HUDCrosshairLink::GetGunnerVisor() {
    return mHud.GetGunnerVisor();
}
