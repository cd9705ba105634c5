#pragma once
#include <cstdint>
#include <span>
#include <string>

class GameObject;
class HUD;
class ItemTransactionResultMessage;

// Notices the HUD hands on to other windows: terminal results, mail, the
// black ops switch, outfit benefits and award popups.  A face of the HUD,
// which inherits it, so each is still named on the HUD.
class HUDNotices {
public:
    HUDNotices(const HUDNotices&) = delete;
    HUDNotices& operator=(const HUDNotices&) = delete;

    // A dispenser answers with a sound and a centre message; any other
    // terminal's result goes to the open views of that terminal.
    void ShowTerminalTransactionResult(GameObject& terminal,
                                       const ItemTransactionResultMessage& result);
    // Announced, echoed as a system line, then handed to the mail pane;
    // false without the pane.
    bool ShowMailReceived(const std::u16string& sender, const std::u16string& subject,
                          const std::u16string& text);
    void ShowBlackOpsChange(bool on);
    // A benefit the player's outfit draws from its base: a system line (the
    // user's benefit-text option) and a ping (the ping option); nothing for
    // another outfit or without the player's avatar.
    void ShowOutfitBenefit(const std::u16string& building, const char* zoneKey, uint32_t outfitId,
                           uint32_t first, uint32_t second, uint32_t third);
    void ShowAwardPopup(const std::u16string& text, bool completed);

protected:
    explicit HUDNotices(HUD& hud) : mHud(hud) {}
    ~HUDNotices() = default;

private:
    friend class HUD;
    HUD& mHud;
};
