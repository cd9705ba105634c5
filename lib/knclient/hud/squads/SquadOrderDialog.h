#pragma once
#include <cstdint>
#include <string>

#include "core/ClockObserver.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class Avatar;
class HUD;
class UIButton;
class UIText;

// The squad or platoon leader's order: who gave it, what it asks, and the
// seconds left to follow it.  Follow and Disregard answer the server; the
// window closes then, when its time runs out, when the player's soldier
// goes away, or when the order is called off.  While it shows, the game
// session's order-blocked state bit tells whether the soldier may follow.
class SquadOrderDialog : public HUDWindow, public ClockObserver, public GameObjectObserver {
public:
    // The order codes the window knows.
    static constexpr uint32_t kSquadRematrix = 2;
    static constexpr uint32_t kSquadRecall = 3;
    static constexpr uint32_t kPlatoonRematrix = 6;
    static constexpr uint32_t kPlatoonRecall = 7;
    // The game session's state bit: the soldier cannot follow the order.
    static constexpr size_t kOrderBlockedBit = GameSquadHost::kOrderBlockedStateBit;
    static constexpr int32_t kClockCategory = 6;

    explicit SquadOrderDialog(HUD& hud) : mHud(hud) {}
    ~SquadOrderDialog() override;

    // Binds "CommanderText", "OrderText", "TimeText", "FollowOrderButton"
    // and "DisregardOrderButton".  True.
    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;

    // The order of the commander (a name from the server, shown as it is)
    // with its code and seconds; `homeBuildingKey` names the home base a
    // rematrix order sends to (empty: none).  With `echo` the order's chat
    // line prints too.  Codes the window does not know show nothing.
    void Show(const std::u16string& commander, uint32_t code, uint32_t seconds, bool echo,
              const std::string& homeBuildingKey);
    // The order is called off: the window closes without an answer.
    void Cancel() { Close(); }

    void OnButtonPressed(UIWidget* button) override;
    void OnHide(UIWidget* widget) override;
    // Once a second: the seconds left, or the window closes when none are.
    void OnClock(GameClock* clock) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    uint32_t GetCode() const { return mCode; }
    UIButton* GetFollowButton() const { return mFollowButton; }
    UIButton* GetDisregardButton() const { return mDisregardButton; }
    UIText* GetCommanderText() const { return mCommanderText; }
    UIText* GetOrderText() const { return mOrderText; }
    UIText* GetTimeText() const { return mTimeText; }

private:
    // Whether the soldier may follow an order now: not while dead and not
    // yet released, seated in a vehicle, carrying a ball or module, charging
    // a module or imprinting.
    static bool CanFollowOrder(const Avatar& avatar);
    // Follow is offered, and the blocked bit cleared, as the soldier can.
    void RefreshFollow();
    void SetBlocked(bool blocked);
    void Watch(Avatar* avatar);
    // Stops the clock, clears the blocked bit and stops watching.
    void Stop();
    void Close();
    void Answer(bool follow);
    void SetTimeText(uint32_t seconds);

    HUD& mHud;
    UIWidget* mPage = nullptr;
    UIText* mCommanderText = nullptr;
    UIText* mOrderText = nullptr;
    UIText* mTimeText = nullptr;
    UIButton* mFollowButton = nullptr;
    UIButton* mDisregardButton = nullptr;
    Avatar* mAvatar = nullptr;
    uint32_t mCode = 0;
    // Game-clock seconds.
    uint32_t mStart = 0;
    uint32_t mEnd = 0;
    uint32_t mLastSecond = 0;
    bool mClockRegistered = false;
    bool mWatchingRevival = false;
};
