#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "knclient/hud/HUDWindowTable.h"

class GameScoreUpdateMessage;
class RabbitUpdateMessage;

// The game modes' windows (scores, rabbit, power outage): a face of the
// HUD, which inherits it, so each is still named on the HUD.  It reaches
// the HUD's windows through the window set it is made with.
class HUDGameModes {
public:
    HUDGameModes(const HUDGameModes&) = delete;
    HUDGameModes& operator=(const HUDGameModes&) = delete;

    // A score list of kind 0 fills and shows the score window; false without
    // one.
    bool ShowScores(const GameScoreUpdateMessage& message);
    // Every rabbit update goes to the rabbit window.
    void UpdateRabbitStatus(const RabbitUpdateMessage& message);
    // The power outage window's variables (1 completed steps, 2 step
    // progress, 3 step goal, 4 type name) of an empire 0..2; false for any
    // other variable or empire, or without the window.
    bool SetPowerOutageVariable(uint32_t variable, uint32_t empire, const std::string& value);

protected:
    explicit HUDGameModes(const HUDWindowSet& windows) : mWindows(windows) {}
    ~HUDGameModes() = default;

private:
    friend class HUD;
    HUDWindowSet mWindows;
};
