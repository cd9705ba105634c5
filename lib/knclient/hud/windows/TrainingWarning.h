#pragma once
#include <cstdint>

#include "core/TimedEvent.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"

class UIButton;
class UIText;

// The training zone's warning to a player who hits his own empire's
// targets (page "OKDialog").  Each showing makes the player wait a second
// longer before OK appears; OK then blinks red and white and ends white.
class TrainingWarning : public HUDWindow, public TimedEventCallbackInterface {
public:
    static constexpr int kDelayEvent = 0;
    static constexpr int kBlinkEvent = 1;
    static constexpr uint32_t kFirstDelay = 1000;
    static constexpr uint32_t kDelayStep = 1000;
    static constexpr uint32_t kBlinkInterval = 350;
    static constexpr uint32_t kBlinkCount = 40;
    static constexpr const char* kTextKey = "@TrainingGriefWarning";

    explicit TrainingWarning(const ClientContext& context);
    ~TrainingWarning() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    // The text shown, a string-table key.
    void SetText(const char* key);

    uint32_t GetDelay() const { return mDelay; }
    uint32_t GetBlinks() const { return mBlinks; }
    bool IsOkShown() const { return mOkShown; }
    bool IsDelayPending() const { return IsPending(mDelayTimer); }
    bool IsBlinkPending() const { return IsPending(mBlinkTimer); }
    UIButton* GetOkButton() const { return mOkButton; }

private:
    const ClientContext& mContext;
    bool IsPending(const TimedEvent* event) const;
    void CancelTimers();

    UIButton* mOkButton = nullptr;
    UIText* mText = nullptr;
    TimedEvent* mDelayTimer = nullptr;
    TimedEvent* mBlinkTimer = nullptr;
    bool mOkShown = false;
    uint32_t mBlinks = 0;
    uint32_t mDelay = kFirstDelay;
};
