#pragma once
#include <cstdint>
#include <string>

#include "core/TimedEvent.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UITypes.h"

class GameObject;
class UIImage;
class UIImageStyle;
class UIText;

// The countdown of a carried object that runs against a clock: a capture
// flag (with its destination building) or a module (with its name).  The
// window follows the player's avatar by itself: it shows while the avatar
// carries a ball of type 1 to 3 and then ticks every 90 ms, tinting the
// icon as time runs out and marking a flag's last minutes with a sound.
class HUDHeldTimedObject : public GameObjectObserver,
                           public HUDWindow,
                           public TimedEventCallbackInterface {
public:
    static constexpr uint32_t kTickMilliseconds = 90;
    static constexpr const char* kWarningSound = "clock_warn.wav";

    // One tick's result for the time left (expiry minus now, signed).
    struct Countdown {
        std::u16string text;
        UIColor iconTint;
        // The countdown text's own tint and whether it is shown (an overdue
        // module's red text blinks).
        UIColor textTint{255, 255, 255, 255};
        bool textShown = true;
        bool textTinted = false;
        bool warning = false;
        int32_t minutes = 0;
        int32_t seconds = 0;
    };
    // The tints of one carried object: normal, urgent and warning.
    struct Tints {
        UIColor normal{255, 255, 255, 255};
        UIColor urgent{255, 0, 0, 255};
        UIColor warning{255, 255, 0, 255};
    };

    explicit HUDHeldTimedObject(const ClientContext& context);
    ~HUDHeldTimedObject() override;

    // True; a null page binds nothing.
    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void Hide() override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    // One tick; the next is always scheduled.
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "HUDHeldTimedObject"; }

    virtual void ShowHeldObject();
    // What the window shows for a carried flag or module of that expiry,
    // icon and text (the steps ShowHeldObject takes for the avatar's ball).
    void ShowCountdownOf(bool captureFlag, uint32_t expiry, const Tints& tints,
                         const UIImageStyle* icon, const std::u16string& destination);
    // The countdown of one tick at `now` (game-clock milliseconds): the
    // texts and tints drawn; false when the window has no countdown text.
    bool Tick(uint32_t now);

    // The tick's rules: the text, the tints and whether a flag's warning
    // sounds, given the previous tick's minutes and seconds.
    static Countdown Compute(bool captureFlag, uint32_t expiry, uint32_t now, const Tints& tints,
                             int32_t lastMinutes, int32_t lastSeconds);

    GameObject* GetAvatar() const { return mAvatar; }
    UIText* GetCountdownText() const { return mCountdownText; }
    UIText* GetDestinationText() const { return mDestinationText; }
    UIImage* GetFlagIcon() const { return mFlagIcon; }
    bool IsCaptureFlag() const { return mIsCaptureFlag; }
    uint32_t GetExpiryTime() const { return mExpiryTime; }
    bool IsTicking() const { return mTickEvent != nullptr; }

private:
    const ClientContext& mContext;
    void Follow(GameObject* avatar);
    void Unfollow();
    void ScheduleTick();
    void CancelTick();
    void Subscribe(bool on);

    GameObject* mAvatar = nullptr;
    UIWidget* mPage = nullptr;
    UIText* mCountdownText = nullptr;
    UIText* mDestinationText = nullptr;
    UIImage* mFlagIcon = nullptr;
    Tints mTints;
    bool mIsCaptureFlag = false;
    bool mSubscribed = false;
    uint32_t mExpiryTime = 0;
    int32_t mLastMinutes = 0;
    int32_t mLastSeconds = 0;
    TimedEvent* mTickEvent = nullptr;
    TimedEventManager* mEvents = nullptr;
};
