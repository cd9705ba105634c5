#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/game/links/GameHud.h"

class HUD;

// The crosshair's, the name tags' and the damage displays' part of the game session's HUD.
class HUDCombatHud final : public CombatHud {
public:
    explicit HUDCombatHud(HUD& hud) : mHud(hud) {}

    // The crosshair the frame laid out takes the colour; its alternate
    // shape is the deployable's "may deploy".
    void SetCrosshair(const UIColor& color, CrosshairShape shape) override;
    // The target name beside the crosshair in the colour, or hidden.
    void ShowCrosshairLabel(bool shown, const UIColor& color) override;
    UIColor GetEmpireLabelColor(int32_t empire, bool own) override;
    uint32_t GetOwnDeployableColour() override;
    void ShowDamageFlash(float damage) override;
    // A hit from a direction: the damage indicator's arc (a hint with flag
    // 1) and the hit sounds.
    void ShowDamageMarker(uint16_t guid, float damage, int32_t angle, int32_t flag) override;
    // The session's name display draws the tags and takes the mode.
    void DrawNameTags(GameObject& avatar, int32_t mode) override;
    void SetNameDisplayMode(int32_t mode) override;
    // The undirected damage display with amount 0 (no arc).
    void UpdateDamageIndicator() override;
    // The dead state opens the respawn menu with the release times (total,
    // remaining) and closes it otherwise.
    void ShowDeathWindow(bool open, uint32_t valueA, uint32_t delay) override;

    CrosshairShape GetCrosshairShape() const { return mShape; }

private:
    HUD& mHud;
    CrosshairShape mShape = CrosshairShape::kNormal;
};
