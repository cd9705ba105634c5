/*
 * Passes the game session's vehicle notices on to the HUD: each method makes one call on mHud with
 * its arguments in the same order and keeps nothing.
 */
#include "knclient/hud/HUDVehicleHud.h"

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "core/text/TextConversion.h"
#include "knclient/hud/HUD.h"

void HUDVehicleHud::ShowFlyingTooFastToLand(float speed) {
    mHud.ShowFlyingTooFastToLand(speed);
}

void HUDVehicleHud::ShowFlyingAboveFlightCeiling(float ceiling, float altitude) {
    mHud.ShowFlyingAboveFlightCeiling(ceiling, altitude);
}

void HUDVehicleHud::ShowFlyingNowBelowFlightCeiling(float ceiling, float altitude) {
    mHud.ShowFlyingNowBelowFlightCeiling(ceiling, altitude);
}

void HUDVehicleHud::ShowFlyingApproachingFlightCeiling(float ceiling, float altitude) {
    mHud.ShowFlyingApproachingFlightCeiling(ceiling, altitude);
}

// The HUD gets pointers into the two strings, which last only as long as key and vehicleClass do.
void HUDVehicleHud::ShowVehicleNotice(const std::string& key, const std::string& vehicleClass) {
    mHud.ShowTypeNameMessage(key.c_str(), vehicleClass.c_str());
}
