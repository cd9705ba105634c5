#pragma once
#include <cstdint>
#include <string>

#include "core/TimedEvent.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"

class UIButton;
class UICheckbox;
class UISliderbar;
class UIText;
class UITextbox;

// The in-game alarm clock: a duration or a time of day and a message; when
// the time comes the HUD's message dialog shows the message, optionally
// after warnings fifteen and five minutes before.  The settings live in the
// window's section of the layout file, and the alarm may start by itself
// when the window is attached.
class HUDAlarm : public HUDWindow, public TimedEventCallbackInterface {
public:
    // The timed events' ids: the alarm and the warnings by their lead.
    static constexpr int kAlarmEventId = 0;
    static constexpr int kWarningFiveEventId = 300;
    static constexpr int kWarningFifteenEventId = 900;

    // A time of day as typed.
    struct TimeOfDay {
        int32_t hours = 0;
        int32_t minutes = 0;
        int32_t seconds = 0;
    };

    explicit HUDAlarm(const ClientContext& context);
    ~HUDAlarm() override;

    // True; with a page, finds the widgets, loads the layout and starts the
    // alarm when it is to start by itself.
    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;

    void OnShow(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;
    void OnSliderbarChanged(UIWidget* slider) override;
    void OnTextboxChanged(UIWidget* textbox) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "HUDAlarm"; }

    // The HUD's per-frame update while the window is visible.
    void UpdateIfVisible();
    void Update(uint32_t now) {
        (void)now;
        UpdateIfVisible();
    }

    // False while armed or without the game session's timed events.
    bool Start();
    void Stop();
    void UpdateControls();
    void UpdateTexts();

    // "H:M:S" or "H:M" with hours 0-23 and minutes and seconds 0-59, digits
    // only; anything else is refused.
    [[nodiscard]] static bool ParseTimeOfDay(const std::u16string& text, TimeOfDay& out);
    // Seconds from the local time of day of `wallSeconds` to the target, in
    // [0, 86400): a time already past today means tomorrow.
    static int32_t SecondsUntil(uint32_t wallSeconds, const TimeOfDay& target);

    bool IsArmed() const { return mArmed; }
    bool IsExpired() const { return mExpired; }
    bool IsUsingTime() const { return mUseTime; }
    int32_t GetHours() const { return mHours; }
    int32_t GetMinutes() const { return mMinutes; }
    const std::u16string& GetMessage() const { return mMessage; }
    const TimeOfDay& GetTarget() const { return mTarget; }
    // Whether the event of the id waits; its milliseconds left (0: none).
    bool IsPending(int id) const;
    uint32_t GetTimeLeft(int id) const;

private:
    const ClientContext& mContext;
    void FindWidgets(UIWidget* page);
    // Every button, box and slider of the page heard (on) or let go.
    void ListenToWidgets(bool on);
    void ForgetWidgets();
    TimedEvent*& EventOf(int id);
    void CancelEvent(int id);
    void ShowWithMessage(const char* key);
    void SetTimeCheck(bool checked);

    UIWidget* mPage = nullptr;
    UIButton* mCancelButton = nullptr;
    UIButton* mHelpButton = nullptr;
    UIButton* mSetButton = nullptr;
    UIButton* mClearButton = nullptr;
    UICheckbox* mStartupCheck = nullptr;
    UICheckbox* mTimeCheck = nullptr;
    UICheckbox* mWarningCheck = nullptr;
    UITextbox* mMinuteInput = nullptr;
    UITextbox* mHourInput = nullptr;
    UITextbox* mTimeInput = nullptr;
    UITextbox* mTextInput = nullptr;
    UISliderbar* mMinSlider = nullptr;
    UISliderbar* mHourSlider = nullptr;
    UIText* mStatusText = nullptr;
    UIText* mCurrentTimeText = nullptr;

    int32_t mMinutes = 0;
    int32_t mHours = 2;
    std::u16string mMessage;
    std::u16string mTimeOfDayText;
    TimeOfDay mTarget;
    bool mUseTime = false;
    bool mOnStartup = false;
    bool mWarnings = true;
    bool mArmed = false;
    bool mExpired = false;
    uint32_t mExpiredAt = 0;
    TimedEvent* mAlarmEvent = nullptr;
    TimedEvent* mWarningFifteenEvent = nullptr;
    TimedEvent* mWarningFiveEvent = nullptr;
    TimedEventManager* mEvents = nullptr;
};
