#pragma once
#include <cstdint>
#include <span>
#include <string>

class Avatar;
class GameObjectMessage;
class HUD;

// The respawn menu, the rank popup, the award and grief notices and the
// weapons lock: a face of the HUD, which inherits it, so each is still named
// on the HUD.
class HUDIndicators {
public:
    HUDIndicators(const HUDIndicators&) = delete;
    HUDIndicators& operator=(const HUDIndicators&) = delete;

    // Closes the menus and object views, gives the respawn menu the dead
    // state's release times (ms) and shows it over the radar and chat.
    void ShowRespawnMenu(int32_t total, int32_t remaining);
    void HideRespawnMenu();
    // A rank change of the player's avatar (old and new rank) in the rank
    // popup with the player's empire; nothing when the rank stayed.
    void ShowRankChange(bool command, uint32_t oldRank, uint32_t newRank);
    // The avatar's awards and its carried ball: certification points and
    // command experience gained are printed with their increase; the ball
    // the player picked up names its centre message.
    void HandleAwardNotice(GameObjectMessage& message);
    void ShowCarriedBallMessage(Avatar& avatar);
    // The avatar's grief points moved from `old`: a rise is a friendly hit,
    // and crossing a grief level warns in the chat (the third locks the
    // equipment in a dialog).
    void ShowGriefPointsChange(float old);
    // A friendly hit worth `amount` grief points: the grief flash, the
    // indicator with the avatar's empire, and a sound at most every 5 s.
    void ShowFriendlyHitFeedback(float amount);
    // The avatar's remaining weapons lock, rounded to seconds.
    void ShowWeaponsLock(float seconds);
    // The player's notices these answer (ranks, grief points, weapons
    // lock), followed by code; true when the notice was one of them.
    static std::span<const uint32_t> GetIndicatorCodes();
    bool HandleIndicatorNotice(GameObjectMessage& message);
    // A hit the player took: the damage flash while the user's damage
    // indicator option is on, then the grunt or hit sound; with a direction
    // the damage indicator also shows the hit's arc (source, angle, hint).
    void ShowDamage(float amount);
    void ShowDamageFromDirection(uint16_t source, float amount, int32_t angle, bool hint);

protected:
    explicit HUDIndicators(HUD& hud) : mHud(hud) {}
    ~HUDIndicators() = default;

private:
    friend class HUD;
    HUD& mHud;
    // Game-clock seconds of the last friendly-hit sound.
    uint32_t mLastFriendlyHitSound = 0;
    bool mFriendlyHitSoundPlayed = false;
};
