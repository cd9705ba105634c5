#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "core/TimedEvent.h"
#include "core/text/StringRef.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class UIButton;
class UIScrollbar;
class UIText;

// The HUD's help popup: one help text at a time from a priority queue.
// Object help (priority 1) comes from what the player meets, timed help
// (priority 0) from the help records.  Each text waits for its delay, then
// the popup plays its alert, fades in, stays for its display time and fades
// out.  Everything waits on the exclamation-help option.
class ExclamationHelp : public HUDWindow,
                        public GameObjectObserver,
                        public TimedEventCallbackInterface {
public:
    enum State : int32_t {
        kIdle = 0,
        kWaiting = 1,
        kFadingIn = 2,
        kShowing = 3,
        kFadingOut = 4,
    };
    struct HelpEntry {
        std::u16string text;
        float delay = 3.0f;
        float displayTime = 10.0f;
        int32_t priority = 1;
    };
    // The popup grows with its text up to this height, then scrolls.
    static constexpr int32_t kMaxHeight = 450;
    static constexpr const char* kAlertSound = "help_alert.wav";
    static constexpr const char* kOption = "game exclamationhelp";

    explicit ExclamationHelp(const ClientContext& context);
    ~ExclamationHelp() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    // The avatar changed or the player's object was destroyed: hidden.
    void NotifyObjectChanged(GameObjectMessage* message) override;
    const char* GetName() const override { return "ExclamationHelp"; }

    // Object help of the key (nothing for the null or empty name); with a
    // subject met by the avatar, the avatar records the subject's first-time
    // event.
    void QueueHelp(StringRef helpKey, GameObject* subject, GameObject* avatar, float displayTime,
                   bool atFront);
    void AddTimedHelp(const std::u16string& text, float delay, float displayTime, bool atFront);
    void AddEntry(const std::u16string& text, float delay, float displayTime, int32_t priority,
                  bool atFront);
    // Object help waits at the front.
    bool HasQueuedHelp() const;
    // Once a frame with the frame time.
    void Update(float dt);
    void Dismiss();

    const std::deque<HelpEntry>& GetQueue() const { return mQueue; }
    int32_t GetState() const { return mState; }
    float GetShownTime() const { return mShownTime; }
    float GetTimer() const { return mTimer; }
    UIText* GetText() const { return mText; }
    UIScrollbar* GetScroll() const { return mScroll; }
    UIButton* GetCancelButton() const { return mCancelButton; }

private:
    const ClientContext& mContext;
    void ShowText(const std::u16string& text);
    void Follow(bool on);
    static bool IsOptionOn();

    int32_t mState = kIdle;
    float mTimer = 0.0f;
    float mShownTime = 0.0f;
    bool mDismissed = false;
    UIWidget* mPage = nullptr;
    UIButton* mCancelButton = nullptr;
    UIText* mText = nullptr;
    UIScrollbar* mScroll = nullptr;
    int32_t mTextHeight = 0;
    int32_t mMargin = 0;
    std::deque<HelpEntry> mQueue;
    // What the subscriptions were taken on, so they are given back there.
    GameObject* mFollowedPlayer = nullptr;
    uint16_t mFollowedGuid = 0;
    bool mFollowing = false;
};
