#pragma once
#include <cstdint>
#include <span>
#include <string>

class GameObject;
class HUD;

// The warp queue, the held tools' choice dialogs and the uplink abilities:
// a face of the HUD, which inherits it, so each is still named on the HUD.
class HUDToolWindows {
public:
    HUDToolWindows(const HUDToolWindows&) = delete;
    HUDToolWindows& operator=(const HUDToolWindows&) = delete;

    // The dialog takes the entry and the overhead map waits with it.
    void ShowWarpQueue(const std::u16string& zoneText, int32_t position, int32_t length);
    void HideWarpQueue();
    void SetMapWarpQueueState(bool queued);
    bool IsWarpQueueActive() const;
    // The held tools' choice dialogs on the target of their use.
    void ShowUploadVirusDialog(GameObject* target);
    void ShowUpgradeTurretDialog(GameObject* target);
    // The uplink abilities dialog; open while the hud page shows it.
    void OpenUplinkAbilities();
    bool IsUplinkAbilitiesOpen() const;

protected:
    explicit HUDToolWindows(HUD& hud) : mHud(hud) {}
    ~HUDToolWindows() = default;

private:
    friend class HUD;
    HUD& mHud;
};
