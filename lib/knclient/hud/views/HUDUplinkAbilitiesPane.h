#pragma once
#include <cstdint>
#include <map>

#include "core/ClockObserver.h"
#include "knclient/hud/windows/HUDDialogController.h"
#include "knclient/ui/ClientContext.h"

class GameObject;
class UIButton;
class UIData;

// The command uplink's dialog: each ability the commanding player has, with
// a button and a list row that shows whether it is ready and how long until
// it is.  A ready ability chosen by button or by its row's digit sends the
// request (the orbital strike opens the map for targeting instead) and
// closes the dialog.  While shown it watches the player's avatar and
// refreshes the timers every 500 ms of the game clock.
class HUDUplinkAbilitiesPane : public HUDDialogController, public ClockObserver {
public:
    static constexpr int32_t kAbilityCount = 6;
    static constexpr int32_t kOrbitalStrike = 3;
    static constexpr uint32_t kRefreshMilliseconds = 500;
    static constexpr int32_t kClockCategory = 20;

    explicit HUDUplinkAbilitiesPane(const ClientContext& context)
        : HUDDialogController("/Dialogs.UplinkAbilityTimer"), mContext(context) {}
    ~HUDUplinkAbilitiesPane() override;

    // The rows and buttons whose "abilityId" names an ability.
    void Bind() override;
    void Unbind() override;
    // Shows the dialog and starts watching and ticking; nothing when shown.
    bool Open() override;
    void Close() override;

    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnButtonPressed(UIWidget* button) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    void OnClock(GameClock* clock) override;

    // True when the ability was triggered (the caller closes the dialog).
    bool TryUseAbility(int32_t ability);
    void UpdateTimers();

    // The ability an "abilityId" names; -1 for any other text.
    static int32_t AbilityOf(const std::u16string& id);
    // The request code the server takes for an ability; -1 for the orbital
    // strike (map targeting) and unknown numbers.
    static int32_t RequestCodeOf(int32_t ability);

    UIData* GetRow(int32_t ability) const;
    UIButton* GetButton(int32_t ability) const;
    UIButton* GetCancelButton() const { return mCancelButton; }
    uint32_t GetNextUpdate() const { return mNextUpdate; }

private:
    const ClientContext& mContext;
    void StopClock();

    UIButton* mCancelButton = nullptr;
    std::map<UIButton*, int32_t> mAbilityButtons;
    std::map<int32_t, UIData*> mAbilityRows;
    uint32_t mNextUpdate = 0;
    bool mClockRegistered = false;
};
