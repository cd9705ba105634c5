#pragma once
#include <cstdint>
#include <span>
#include <string>

class GameObjectMessage;
class HUD;

// The soldier's status bars: armour, health and stamina with their maxima,
// refreshed from the player's notices.  A face of the HUD, which inherits it,
// so each is still named on the HUD.
class HUDStatusRefresh {
public:
    HUDStatusRefresh(const HUDStatusRefresh&) = delete;
    HUDStatusRefresh& operator=(const HUDStatusRefresh&) = delete;

    // Values then maxima of armour, health and stamina, each float truncated.
    void RefreshStatusValues();
    // The player's notices that move the bars, followed by code.
    static std::span<const uint32_t> GetStatusCodes();
    void HandleStatusNotice(const GameObjectMessage& message);
    void UpdateHealthDisplay();
    void UpdateArmorDisplay();
    void UpdateStaminaDisplay();
    void UpdateMaxHealthDisplay();
    void UpdateMaxArmorDisplay();
    void UpdateMaxStaminaDisplay();

protected:
    explicit HUDStatusRefresh(HUD& hud) : mHud(hud) {}
    ~HUDStatusRefresh() = default;

private:
    friend class HUD;
    HUD& mHud;
};
