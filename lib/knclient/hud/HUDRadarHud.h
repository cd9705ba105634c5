#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/game/links/GameHud.h"

class HUD;

// The radar's part of the game session's HUD.
class HUDRadarHud final : public RadarHud {
public:
    explicit HUDRadarHud(HUD& hud) : mHud(hud) {}

    // The radar's frame; its alert is the music's threat.  False without a
    // radar.
    bool UpdateMapWindow(GameObjectManager* objects, float dt, bool& threat) override;
    void ClearRadarBuilding() override;

    // The server's air-radar actions show or fade its light.
    void SetStatusIcon(bool on) override;

private:
    HUD& mHud;
};
