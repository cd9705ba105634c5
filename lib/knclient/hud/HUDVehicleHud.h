#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/game/links/GameHud.h"

class HUD;

// The vehicle readouts' part of the game session's HUD: the pilot's notices and the vehicle notices
// in the centre of the screen.
class HUDVehicleHud final : public VehicleHud {
public:
    explicit HUDVehicleHud(HUD& hud) : mHud(hud) {}

    void ShowFlyingTooFastToLand(float speed) override;
    void ShowFlyingAboveFlightCeiling(float ceiling, float altitude) override;
    void ShowFlyingNowBelowFlightCeiling(float ceiling, float altitude) override;
    void ShowFlyingApproachingFlightCeiling(float ceiling, float altitude) override;
    void ShowVehicleNotice(const std::string& key, const std::string& vehicleClass) override;

private:
    HUD& mHud;
};
