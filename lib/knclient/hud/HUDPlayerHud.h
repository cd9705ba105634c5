#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/game/links/GameHud.h"

class HUD;

// The player panes' part of the game session's HUD: attributes, awards, oxygen, the item strip and
// the action progress bar.
class HUDPlayerHud final : public PlayerHud {
public:
    explicit HUDPlayerHud(HUD& hud) : mHud(hud) {}

    // Award messages: every one to the award progress window, the grants
    // and removals to the character window.
    using PlayerHud::RefreshAwardPane;
    void UpdateAwardProgress(const AvatarAwardMessage& message) override;
    void RefreshAwardPane(const AvatarAwardMessage& message) override;
    void ShowActionProgressBar(bool on, int32_t type) override;
    void SetActionProgressValue(int32_t percent) override;
    // The progress label shows the key's text.
    void ShowActionText(const std::string& key) override;
    // The active-item overlay's refresh (a vehicle the player entered).
    void RefreshActiveItems() override;
    void CloseActiveItems() override;
    // The player pane and the squad bar (HUDGameHudHostSquads.cpp).
    void RefreshPlayerPanes() override;
    // A character's soul marks open in the soul-mark window.
    void ShowSoulMark(const SoulMarkMessage& message) override;
    // The attached oxygen window of the soldier or the vehicle.
    OxygenDisplay* GetOxygenDisplay(OxygenOwner owner) override;
    void SetGriefTime(int32_t seconds) override;

    // Battle experience for support goes to the session's statistics.
    void AddSupportExperience(uint32_t amount) override;
    // The player's deployable limits and counts (attributes 83..104).
    void SetCombatEngineeringCounter(int32_t index, int32_t value) override;

private:
    HUD& mHud;
};
