#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/game/links/GameHud.h"

class HUD;

// The windows' part of the game session's HUD: its frame, object views, tool windows and the
// game-mode windows.
class HUDWindowHud final : public WindowHud {
public:
    explicit HUDWindowHud(HUD& hud) : mHud(hud) {}

    // The game frame's step of the HUD.
    void Update(float dt) override;
    void ResetWorldWindows() override;
    // A terminal's screen opens as the HUD's object view of the terminal
    // (mode 1); a vehicle, a locker or a corpse beside the own inventory.
    void OpenUseScreen(GameObject& user, GameObject& target) override;
    bool HasOpenObjectView(const GameObject& object) override;
    // The server ended the use: the view closes without telling it back.
    void CloseObjectView(GameObject& object, bool closedByServer) override;
    void ShowTrainingSelect(bool show) override;
    // A purchase's answer: the dispenser's words or the terminal's views.
    void ShowTransactionResult(GameObject& terminal, uint32_t type, bool success,
                               uint32_t error) override;
    // The overhead map covers the game while the UI module is in its mode.
    bool IsFullScreenPageUp() override;

    // A rek opens the virus dialog, a nano dispenser the turret upgrade
    // dialog, on the player's current target.
    bool OpenToolWindow(GameObject& weapon) override;
    bool IsUplinkWindowOpen() override;
    void OpenUplinkWindow() override;
    // A score list fills the score window; false without one.
    bool ShowScores(const GameScoreUpdateMessage& message) override;
    void UpdateRabbitDisplay(const RabbitUpdateMessage& message) override;
    // The power outage window takes the game variables.
    bool HasGameVarWindow() override;
    void SetGameVariable(uint32_t variable, uint32_t index, const std::string& value) override;

private:
    HUD& mHud;
};
