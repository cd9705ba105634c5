/*
 * Runs one alarm that goes off after a duration or at a local time of day, with two optional
 * warnings before it. The settings live in members that the layout file and the controls fill;
 * Start turns them into timed events and UpdateControls writes them back to the widgets. The
 * events call back OnTimedEvent and do not depend on the page, so DetachWidget leaves a running
 * alarm alone. While mArmed is set the inputs are locked, until Stop or the expiry. The minute and
 * hour controls select the duration and the time box the time of day, so the order in which they
 * are updated matters.
 */
#include "knclient/hud/windows/HUDAlarm.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/files/IniFile.h"
#include "core/text/Utf8.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UISliderbar.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kMinutesKey = "minutes";
constexpr const char* kHoursKey = "hours";
constexpr const char* kMessageKey = "message";
constexpr const char* kUseTimeKey = "usetime";
constexpr const char* kOnStartupKey = "onstartup";
constexpr const char* kWarningKey = "warning";
constexpr const char* kTimeKey = "time";
constexpr const char* kHelpTopic = "HUDAlarm";
constexpr int32_t kSecondsPerDay = 86400;
// The longest delay the millisecond timer can carry without wrapping.
constexpr int64_t kLongestDelaySeconds = 0x7FFFFFFF / 1000;
constexpr float kDisabledOpacity = 0.5f;

// The type id must be the one of T, because the static_cast checks nothing itself.
template <class T>
T* Find(UIWidget* in, const char* path, int32_t type) {
    return static_cast<T*>(in->GetObjectFromPathTyped(path, type));
}

uint32_t WallSeconds(const GameClock& clock) {
    return clock.wallSeconds;
}

// The local time of day of a wall-clock second; midnight when it cannot be
// converted.
std::tm LocalTime(uint32_t wallSeconds) {
    const std::time_t time = static_cast<std::time_t>(wallSeconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        local = std::tm{};
    }
    return local;
}

std::u16string ClockText(uint32_t wallSeconds) {
    char16_t buffer[32];
    return FormatClockTime(buffer, static_cast<int64_t>(wallSeconds));
}

std::u16string Decimal(int32_t value) {
    // The digits and sign are ASCII, so widening them one by one gives valid UTF-16.
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// A signed decimal number and nothing else.
bool ParseSigned(const std::u16string& text, int32_t& out) {
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        negative = text[at] == u'-';
        ++at;
    }
    // Rejects an empty text and a lone sign.
    if (at == text.size()) {
        return false;
    }
    int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < u'0' || text[at] > u'9') {
            return false;
        }
        value = value * 10 + (text[at] - u'0');
        // Tested after every digit, so the 64-bit value cannot overflow however long the text is.
        // 2147483647 passes and 2147483648 fails; the same limit holds for the digits behind a
        // minus.
        if (value > 0x7FFFFFFF) {
            return false;
        }
    }
    out = static_cast<int32_t>(negative ? -value : value);
    return true;
}

// Control characters would break the layout file's one line per key.
std::string OneLineUtf8(std::u16string text) {
    for (char16_t& unit : text) {
        if (unit < 0x20 || unit == 0x7F) {
            unit = u' ';
        }
    }
    return WideToUtf8(text);
}

}  // namespace FILE_LOCAL
}  // namespace

// Detaching leaves the alarm running, so the events are cancelled here; otherwise they would call
// back a destroyed object.
HUDAlarm::~HUDAlarm() {
    HUDAlarm::DetachWidget();
    for (const int id : {kAlarmEventId, kWarningFiveEventId, kWarningFifteenEventId}) {
        CancelEvent(id);
    }
}

// --- time of day ---------------------------------------------------------------

HUDAlarm::HUDAlarm(const ClientContext& context) : mContext(context) {}

// Reads hours, minutes and optional seconds separated by colons: "7:05" gives 7, 5, 0, while "12"
// fails for want of minutes. On failure out is left untouched, which lets callers keep their
// earlier target.
bool HUDAlarm::ParseTimeOfDay(const std::u16string& text, TimeOfDay& out) {
    int32_t fields[3] = {0, 0, 0};
    size_t count = 0;
    size_t at = 0;
    while (count < 3) {
        const size_t start = at;
        int32_t value = 0;
        // At most three digits a field, so the value stays below 1000 and cannot overflow; a
        // fourth digit then fails the colon test.
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && at - start < 3) {
            value = value * 10 + (text[at] - u'0');
            ++at;
        }
        if (at == start) {
            return false;
        }
        fields[count++] = value;
        if (at == text.size()) {
            break;
        }
        if (text[at] != u':') {
            return false;
        }
        ++at;
    }
    if (count < 2 || at != text.size()) {
        return false;
    }
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) {
        return false;
    }
    out = TimeOfDay{fields[0], fields[1], fields[2]};
    return true;
}

// Subtracts field by field with borrows, and a negative hour count means the target is tomorrow.
// From 23:50:30 to 00:10:00 the differences are -23, -40 and -30, which become 0 hours, 19 minutes
// and 30 seconds, or 1170 seconds. A target equal to now gives 0, and one a second past gives
// 86399.
int32_t HUDAlarm::SecondsUntil(uint32_t wallSeconds, const TimeOfDay& target) {
    const std::tm now = FILE_LOCAL::LocalTime(wallSeconds);
    int32_t seconds = target.seconds - now.tm_sec;
    int32_t minutes = target.minutes - now.tm_min;
    int32_t hours = target.hours - now.tm_hour;
    if (seconds < 0) {
        seconds += 60;
        --minutes;
    }
    if (minutes < 0) {
        minutes += 60;
        --hours;
    }
    if (hours < 0) {
        hours += 24;
    }
    // The clamp covers values out of the usual range, such as a leap second in tm_sec.
    return std::clamp((hours * 60 + minutes) * 60 + seconds, 0, FILE_LOCAL::kSecondsPerDay - 1);
}

// --- the window ----------------------------------------------------------------

bool HUDAlarm::AttachWidget(UIWidget* widget) {
    // No page is accepted as success and leaves the window without controls.
    if (widget == nullptr) {
        return true;
    }
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    // The widgets are looked up before the layout is loaded, because LoadWindowSettings writes the
    // time into its text box.
    FindWidgets(widget);
    SetKeyboardMode(kKeyboardWhileActive);
    UpdateInputMode();
    SetFlag(kActivateOnHover | kNeedsMouse, true);
    (void)LoadLayout();
    // Fills the controls from the members, so it has to follow LoadLayout.
    UpdateControls();
    // Start refuses while an alarm is armed, so attaching a new page does not restart one that is
    // already running.
    if (mOnStartup) {
        (void)Start();
    }
    return true;
}

void HUDAlarm::DetachWidget() {
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    // Listening ends while the widgets are still attached; the alarm and its events are not
    // touched.
    ForgetWidgets();
    HUDWindow::DetachWidget();
}

void HUDAlarm::FindWidgets(UIWidget* page) {
    using FILE_LOCAL::Find;
    mPage = page;
    mCancelButton = Find<UIButton>(page, "CancelButton", UITypeId::Button);
    mHelpButton = Find<UIButton>(page, "HelpButton", UITypeId::Button);
    mSetButton = Find<UIButton>(page, "Set", UITypeId::Button);
    mClearButton = Find<UIButton>(page, "Clear", UITypeId::Button);
    mStartupCheck = Find<UICheckbox>(page, "StartupCheck", UITypeId::Checkbox);
    mTimeCheck = Find<UICheckbox>(page, "TimeCheck", UITypeId::Checkbox);
    mWarningCheck = Find<UICheckbox>(page, "WarningCheck", UITypeId::Checkbox);
    mMinuteInput = Find<UITextbox>(page, "MinuteInput", UITypeId::Textbox);
    mHourInput = Find<UITextbox>(page, "HourInput", UITypeId::Textbox);
    mTimeInput = Find<UITextbox>(page, "TimeInput", UITypeId::Textbox);
    mTextInput = Find<UITextbox>(page, "TextInput", UITypeId::Textbox);
    mMinSlider = Find<UISliderbar>(page, "MinSlider", UITypeId::Sliderbar);
    mHourSlider = Find<UISliderbar>(page, "HourSlider", UITypeId::Sliderbar);
    mStatusText = Find<UIText>(page, "Text", UITypeId::Text);
    mCurrentTimeText = Find<UIText>(page, "CurrentTime", UITypeId::Text);
    ListenToWidgets(true);
}

void HUDAlarm::ListenToWidgets(bool on) {
    // The same list serves for subscribing and unsubscribing, so the two stay matched. The status
    // and current time texts are missing because they are output only.
    SetWidgetsListening(
        {mCancelButton, mHelpButton, mSetButton, mClearButton, mStartupCheck, mTimeCheck,
         mWarningCheck, mMinuteInput, mHourInput, mTimeInput, mTextInput, mMinSlider, mHourSlider},
        this, on);
}

void HUDAlarm::ForgetWidgets() {
    // Must come before the pointers are cleared, since ListenToWidgets takes the widgets from
    // these members.
    ListenToWidgets(false);
    mPage = nullptr;
    mCancelButton = mHelpButton = mSetButton = mClearButton = nullptr;
    mStartupCheck = mTimeCheck = mWarningCheck = nullptr;
    mMinuteInput = mHourInput = mTimeInput = mTextInput = nullptr;
    mMinSlider = mHourSlider = nullptr;
    mStatusText = mCurrentTimeText = nullptr;
}

bool HUDAlarm::LoadWindowSettings(const char* section, const IniFile& file) {
    // Negative values would schedule a delay before now.
    mMinutes = std::max(0, file.ReadInt(section, FILE_LOCAL::kMinutesKey, 0));
    mHours = std::max(0, file.ReadInt(section, FILE_LOCAL::kHoursKey, 2));
    // UTF-8, so a message outside Latin-1 survives the file.
    mMessage = Utf8ToWide(file.ReadString(section, FILE_LOCAL::kMessageKey, ""));
    if (mMessage.empty()) {
        mMessage = mContext.strings.Lookup("@AlarmDefaultMessage");
    }
    mUseTime = file.ReadBool(section, FILE_LOCAL::kUseTimeKey, false);
    mOnStartup = file.ReadBool(section, FILE_LOCAL::kOnStartupKey, false);
    mWarnings = file.ReadBool(section, FILE_LOCAL::kWarningKey, true);
    const std::u16string time = Utf8ToWide(file.ReadString(section, FILE_LOCAL::kTimeKey, ""));
    TimeOfDay target;
    if (!time.empty() && ParseTimeOfDay(time, target)) {
        mTarget = target;
        mTimeOfDayText = time;
        if (mTimeInput != nullptr) {
            mTimeInput->SetLocalText(time);
        }
    } else {
        // Without a usable time there is nothing to aim at, so the alarm falls back to the
        // duration.
        mUseTime = false;
    }
    return true;
}

bool HUDAlarm::SaveWindowSettings(const char* section, const IniFile& file) {
    (void)file.WriteInt(section, FILE_LOCAL::kMinutesKey, mMinutes);
    (void)file.WriteInt(section, FILE_LOCAL::kHoursKey, mHours);
    (void)file.WriteString(section, FILE_LOCAL::kMessageKey,
                           FILE_LOCAL::OneLineUtf8(mMessage).c_str());
    (void)file.WriteBool(section, FILE_LOCAL::kUseTimeKey, mUseTime);
    (void)file.WriteBool(section, FILE_LOCAL::kOnStartupKey, mOnStartup);
    (void)file.WriteBool(section, FILE_LOCAL::kWarningKey, mWarnings);
    // In duration mode the time key is not written.
    if (mUseTime) {
        (void)file.WriteString(section, FILE_LOCAL::kTimeKey,
                               FILE_LOCAL::OneLineUtf8(mTimeOfDayText).c_str());
    }
    return true;
}

// --- events --------------------------------------------------------------------

void HUDAlarm::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != mPage) {
        return;
    }
    // Puts the stored settings back into the controls, so edits to the message or the sliders that
    // were not confirmed with Set are replaced.
    UpdateControls();
    if (mTextInput != nullptr) {
        mTextInput->SetFocused(true);
    }
}

void HUDAlarm::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mCancelButton) {
        // Closing the window does not stop the alarm; Clear does that.
        Hide();
    } else if (button == mHelpButton) {
        if (HUD* hud = GameHudOf(GetHUD())) {
            hud->ShowHelpTopic(FILE_LOCAL::kHelpTopic);
        }
    } else if (button == mSetButton) {
        // A running alarm keeps its settings; it has to be cleared before a new one can be set.
        if (mArmed) {
            return;
        }
        // Start works from the members, so the controls are copied into them first. The target
        // time is not read here: OnTextboxChanged already stored it when the text was parsed.
        if (mMinSlider != nullptr) {
            mMinutes = mMinSlider->GetValue();
        }
        if (mHourSlider != nullptr) {
            mHours = mHourSlider->GetValue();
        }
        if (mTextInput != nullptr) {
            mMessage = mTextInput->GetLocalText();
        }
        if (mTimeInput != nullptr) {
            mTimeOfDayText = mTimeInput->GetLocalText();
        }
        SetPersistent(true);
        (void)Start();
    } else if (button == mClearButton) {
        Stop();
    }
}

void HUDAlarm::OnCheckboxPressed(UIWidget* checkbox) {
    if (checkbox == nullptr) {
        return;
    }
    const bool checked = static_cast<UICheckbox*>(checkbox)->IsChecked();
    if (checkbox == mTimeCheck) {
        mUseTime = checked;
    } else if (checkbox == mStartupCheck) {
        mOnStartup = checked;
    } else if (checkbox == mWarningCheck) {
        mWarnings = checked;
    } else {
        // A checkbox that is none of the three changes nothing and does not make the window
        // persistent.
        return;
    }
    SetPersistent(true);
}

// Sets the mode and its checkbox together, for changes that do not come from the checkbox itself.
void HUDAlarm::SetTimeCheck(bool checked) {
    mUseTime = checked;
    if (mTimeCheck != nullptr) {
        mTimeCheck->SetChecked(checked);
    }
}

void HUDAlarm::OnSliderbarChanged(UIWidget* slider) {
    if (slider == nullptr) {
        return;
    }
    if (slider == mMinSlider && mMinuteInput != nullptr) {
        mMinuteInput->SetLocalText(FILE_LOCAL::Decimal(mMinSlider->GetValue()));
    } else if (slider == mHourSlider && mHourInput != nullptr) {
        mHourInput->SetLocalText(FILE_LOCAL::Decimal(mHourSlider->GetValue()));
    }
    // Moving a slider means a duration is wanted, so the time-of-day mode goes off. This also
    // happens when code sets a slider with notification, and the callers below have to restore the
    // mode afterwards.
    SetTimeCheck(false);
}

void HUDAlarm::OnTextboxChanged(UIWidget* textbox) {
    if (textbox == nullptr) {
        return;
    }
    if (textbox == mMinuteInput || textbox == mHourInput) {
        SetTimeCheck(false);
        UISliderbar* slider = textbox == mMinuteInput ? mMinSlider : mHourSlider;
        int32_t value = 0;
        // An incomplete number, such as an empty box or a lone minus, leaves the slider where it
        // is.
        if (slider != nullptr &&
            FILE_LOCAL::ParseSigned(static_cast<UITextbox*>(textbox)->GetLocalText(), value)) {
            // Set without notification, since OnSliderbarChanged would rewrite the box while the
            // user types. On a slider from 0 to 59, typing 75 moves it to 59 and leaves the text
            // alone. The inner max keeps the bounds in order, which std::clamp requires.
            slider->SetValue(std::clamp(value, slider->GetLowerLimit(),
                                        std::max(slider->GetLowerLimit(), slider->GetUpperLimit())),
                             false);
        }
    } else if (textbox == mTimeInput) {
        TimeOfDay target;
        // An unparsable time keeps the sliders and the earlier target.
        if (ParseTimeOfDay(mTimeInput->GetLocalText(), target)) {
            mTarget = target;
            const int32_t left = SecondsUntil(FILE_LOCAL::WallSeconds(mContext.clock), target);
            if (mHourSlider != nullptr) {
                // Shows the time left on the sliders, leaving off the odd seconds: 5430 seconds
                // become 1 hour and 30 minutes. The notification brings the number boxes along.
                mHourSlider->SetValue(left / 3600, true);
            }
            if (mMinSlider != nullptr) {
                mMinSlider->SetValue(left / 60 % 60, true);
            }
        }
        // Has to come last, because the slider notifications above have just switched the mode
        // off.
        SetTimeCheck(true);
    }
}

// --- the alarm -----------------------------------------------------------------

TimedEvent*& HUDAlarm::EventOf(int id) {
    // Returns a reference so that CancelEvent can clear the pointer through it. An id that is
    // neither warning stands for the alarm itself.
    switch (id) {
        case kWarningFiveEventId:
            return mWarningFiveEvent;
        case kWarningFifteenEventId:
            return mWarningFifteenEvent;
        default:
            return mAlarmEvent;
    }
}

bool HUDAlarm::IsPending(int id) const {
    TimedEvent* event = const_cast<HUDAlarm*>(this)->EventOf(id);
    // A manager that went away detached its events from this list, so the
    // list, not the pointer, tells whether the event still waits.
    return event != nullptr && std::find(events.begin(), events.end(), event) != events.end();
}

uint32_t HUDAlarm::GetTimeLeft(int id) const {
    // The pending test also guards mEvents, which is not cleared when the manager goes away.
    if (!IsPending(id) || mEvents == nullptr) {
        return 0;
    }
    return mEvents->GetTimeRemaining(const_cast<HUDAlarm*>(this)->EventOf(id));
}

void HUDAlarm::CancelEvent(int id) {
    // A fired event, or one whose manager is gone, is no longer in the list, so just the pointer
    // is dropped.
    if (IsPending(id) && mEvents != nullptr) {
        mEvents->RemoveTimedEvent(EventOf(id), this);
    }
    EventOf(id) = nullptr;
}

// Arms the alarm from the members and schedules its events. Returns false without changing
// anything when an alarm is already armed or the session has no timer manager.
bool HUDAlarm::Start() {
    SessionFace* game = HUDSession();
    TimedEventManager* timed = game != nullptr ? game->GetTimedEvents() : nullptr;
    if (mArmed || timed == nullptr) {
        return false;
    }
    mArmed = true;
    mExpired = false;
    // Remembered so that the events are later queried and cancelled on the manager that took them.
    mEvents = timed;
    // Computed in 64 bits, since a large hour count would overflow 32 bits before the clamp below.
    int64_t delay = (static_cast<int64_t>(mHours) * 60 + mMinutes) * 60;
    if (mUseTime) {
        delay = SecondsUntil(FILE_LOCAL::WallSeconds(mContext.clock), mTarget);
    }
    // Hours from the layout file are not bounded by the slider.
    delay = std::clamp<int64_t>(delay, 0, FILE_LOCAL::kLongestDelaySeconds);
    // Events are timed in milliseconds. The clamp to 2147483 seconds, a little under 25 days, is
    // what makes the product fit; 1000 hours would otherwise be 3600000 seconds.
    const auto after = [](int64_t seconds) { return static_cast<uint32_t>(seconds * 1000); };
    mAlarmEvent = timed->AddTimedEvent(kAlarmEventId, after(delay), 0, 0, 0, this);
    if (mWarnings) {
        // A warning's id is also its lead time in seconds, so changing the id moves the warning.
        // An alarm no further away than the lead gets no such warning.
        if (delay > kWarningFiveEventId) {
            mWarningFiveEvent = timed->AddTimedEvent(
                kWarningFiveEventId, after(delay - kWarningFiveEventId), 0, 0, 0, this);
        }
        if (delay > kWarningFifteenEventId) {
            mWarningFifteenEvent = timed->AddTimedEvent(
                kWarningFifteenEventId, after(delay - kWarningFifteenEventId), 0, 0, 0, this);
        }
    }
    UpdateControls();
    return true;
}

void HUDAlarm::Stop() {
    if (!mArmed) {
        return;
    }
    // mExpired is already false for an armed alarm, so the status text returns to its idle
    // wording.
    mArmed = false;
    for (const int id : {kAlarmEventId, kWarningFiveEventId, kWarningFifteenEventId}) {
        CancelEvent(id);
    }
    UpdateControls();
}

void HUDAlarm::ShowWithMessage(const char* key) {
    HUD* hud = GameHudOf(GetHUD());
    if (hud == nullptr) {
        klog::Info("HUDAlarm", "OnTimedEvent", "No HUD to show the alarm in");
        return;
    }
    hud->ShowDialogText(std::u16string(mContext.strings.Lookup(key)) + mMessage);
}

bool HUDAlarm::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    // Events that arrive when no alarm is armed are ignored.
    if (!mArmed || event == nullptr) {
        return true;
    }
    switch (event->type) {
        case kAlarmEventId:
            // The event has fired, so its pointer is dropped and a later CancelEvent has nothing
            // to remove.
            mAlarmEvent = nullptr;
            // The state is settled before the controls are updated, because UpdateTexts reads it.
            // mExpired stays set until the next Start, so the window goes on telling when the
            // alarm went off.
            mExpired = true;
            mArmed = false;
            mExpiredAt = FILE_LOCAL::WallSeconds(mContext.clock);
            ShowWithMessage("@AlarmExpired");
            UpdateControls();
            break;
        case kWarningFiveEventId:
            mWarningFiveEvent = nullptr;
            ShowWithMessage("@AlarmWarningFive");
            break;
        case kWarningFifteenEventId:
            mWarningFifteenEvent = nullptr;
            ShowWithMessage("@AlarmWarningFifteen");
            break;
        default:
            break;
    }
    return true;
}

// --- the controls --------------------------------------------------------------

void HUDAlarm::UpdateIfVisible() {
    if (mPage != nullptr && mPage->IsVisible()) {
        // Refreshes just the texts; a full UpdateControls would overwrite a message or duration
        // the user is still entering.
        UpdateTexts();
    }
}

void HUDAlarm::UpdateControls() {
    // Writes the members into the controls and locks or unlocks them. While armed the inputs are
    // dimmed and disabled, Set is off and Clear is on; otherwise it is the reverse.
    UpdateTexts();
    const float opacity = mArmed ? FILE_LOCAL::kDisabledOpacity : 1.0f;
    for (UIWidget* input :
         {static_cast<UIWidget*>(mTextInput), static_cast<UIWidget*>(mMinSlider),
          static_cast<UIWidget*>(mHourSlider), static_cast<UIWidget*>(mMinuteInput),
          static_cast<UIWidget*>(mHourInput), static_cast<UIWidget*>(mTimeInput),
          static_cast<UIWidget*>(mTimeCheck), static_cast<UIWidget*>(mStartupCheck),
          static_cast<UIWidget*>(mWarningCheck)}) {
        if (input != nullptr) {
            input->SetOpacity(opacity);
            input->SetEnabled(!mArmed);
        }
    }
    if (mTextInput != nullptr) {
        mTextInput->SetLocalText(mMessage);
    }
    // The sliders' notifications switch to the duration; the mode is kept.
    const bool useTime = mUseTime;
    if (mMinSlider != nullptr) {
        mMinSlider->SetValue(mMinutes, true);
    }
    if (mHourSlider != nullptr) {
        mHourSlider->SetValue(mHours, true);
    }
    // Restored before the checkbox is set from it, or opening the window would silently turn a
    // time-of-day alarm into a duration.
    mUseTime = useTime;
    if (mTimeCheck != nullptr) {
        mTimeCheck->SetChecked(mUseTime);
    }
    if (mStartupCheck != nullptr) {
        mStartupCheck->SetChecked(mOnStartup);
    }
    if (mWarningCheck != nullptr) {
        mWarningCheck->SetChecked(mWarnings);
    }
    if (mSetButton != nullptr) {
        mSetButton->SetEnabled(!mArmed);
    }
    if (mClearButton != nullptr) {
        mClearButton->SetEnabled(mArmed);
    }
}

void HUDAlarm::UpdateTexts() {
    const uint32_t wall = FILE_LOCAL::WallSeconds(mContext.clock);
    if (mStatusText != nullptr) {
        std::u16string text;
        StringTable& strings = mContext.strings;
        // Expired and armed exclude each other: Start clears the first, and the expiry clears the
        // second.
        if (mExpired) {
            const std::u16string at = FILE_LOCAL::ClockText(mExpiredAt);
            FormatText(text, strings.Lookup("@AlarmTextExpired"), at.c_str());
        } else if (mArmed) {
            char16_t left[32];
            FormatText(text, strings.Lookup("@AlarmTextSet"),
                       FormatDuration(left, GetTimeLeft(kAlarmEventId) / 1000, true));
        } else {
            text = strings.Lookup("@AlarmText");
        }
        mStatusText->SetLocalText(text);
    }
    if (mCurrentTimeText != nullptr) {
        mCurrentTimeText->SetLocalText(FILE_LOCAL::ClockText(wall));
    }
    // In duration mode the time box previews when the alarm would go off if set now: at 10:00:00
    // with 2 hours and 30 minutes it shows the clock time 9000 seconds later, 12:30:00. In
    // time-of-day mode the box holds the user's own text and must not be overwritten.
    if (!mArmed && !mUseTime && mTimeInput != nullptr) {
        const int64_t hours = mHourSlider != nullptr ? mHourSlider->GetValue() : mHours;
        const int64_t minutes = mMinSlider != nullptr ? mMinSlider->GetValue() : mMinutes;
        mTimeInput->SetLocalText(
            FILE_LOCAL::ClockText(static_cast<uint32_t>(wall + hours * 3600 + minutes * 60)));
    }
}
