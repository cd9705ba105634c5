/*
 * Adapts the HUD to the session's OutfitHud interface, passing calls on to the one HUD it holds by
 * reference, which must therefore outlive this object.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/game/links/GameHud.h"

class HUD;

// The outfit windows' part of the game session's HUD.
class HUDOutfitHud final : public OutfitHud {
public:
    explicit HUDOutfitHud(HUD& hud) : mHud(hud) {}

    void RefreshSoldierManagement() override;
    void ShowOutfitCreation() override;
    void HideOutfitWindow() override;
    bool IsOutfitWindowShown(OutfitWindow which) override;
    void ShowOutfitInvitation(const std::u16string& name, const std::u16string& outfit) override;
    void HideOutfitInvitation() override;

private:
    HUD& mHud;
};
