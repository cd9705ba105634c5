// The alarm clock window on the sample markup: its schedule with and without
// warnings, the time of day in local time, its texts in the message dialog,
// its settings in the layout file and the chat command that opens it.
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "core/files/IniFile.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/HUDAlarm.h"
#include "knclient/hud/windows/HUDDialog.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UISliderbar.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace hudtest {
namespace {

// Drives the window by finding its widgets by name and calling its handlers directly. Game time
// moves only when a test advances the fixture's clock, so the times left can be compared exactly.
class HUDAlarmTest : public HUDFixture {
protected:
    HUDAlarmTest() {
        // Local time is the zone's: these tests run in UTC.
        const char* zone = std::getenv("TZ");
        // The zone is copied because the pointer from getenv may stop being valid once setenv
        // changes the variable. mHadZone is kept beside it, since an empty TZ and an unset TZ
        // would both give an empty string here.
        mOldZone = zone != nullptr ? std::string(zone) : std::string();
        mHadZone = zone != nullptr;
        setenv("TZ", "UTC", 1);
        // The C library takes over a changed TZ for localtime for certain only after tzset, so the
        // call follows the setenv. The destructor repeats the pair for the restored zone.
        tzset();
        game->GetTimedEvents()->Update(clock.Now());
    }
    ~HUDAlarmTest() override {
        if (mHadZone) {
            setenv("TZ", mOldZone.c_str(), 1);
        } else {
            // Setting an empty TZ would not restore the old state: an unset variable means the
            // system's default zone, an empty one does not.
            unsetenv("TZ");
        }
        tzset();
    }

    HUDAlarm* Alarm() const { return hud->GetWindowAs<HUDAlarm>(HUDRole::kAlarm); }
    template <class T>
    T* Widget(const char* name, int32_t type) const {
        // The cast is unchecked, so T has to be the class that the type id stands for. Callers
        // pass the two as a matching pair.
        return static_cast<T*>(Alarm()->GetWidget()->GetObjectFromPathTyped(name, type));
    }
    UISliderbar* Slider(const char* name) const {
        return Widget<UISliderbar>(name, UITypeId::Sliderbar);
    }
    UITextbox* Box(const char* name) const { return Widget<UITextbox>(name, UITypeId::Textbox); }
    void Press(const char* name) {
        Alarm()->OnButtonPressed(Widget<UIButton>(name, UITypeId::Button));
    }
    // The text goes in before the handler runs, because the handler is called by hand and has to
    // find the new text in the box.
    void Type(const char* name, const std::u16string& text) {
        Box(name)->SetLocalText(text);
        Alarm()->OnTextboxChanged(Box(name));
    }
    void SetWarnings(bool on) {
        auto* box = Widget<UICheckbox>("WarningCheck", UITypeId::Checkbox);
        box->SetChecked(on);
        Alarm()->OnCheckboxPressed(box);
    }
    // The duration as the player sets it with the sliders.
    void SetDuration(int32_t hours, int32_t minutes) {
        // No handler is called here, unlike in Type and SetWarnings: the window hears of the
        // change through SetValue itself. A test below relies on this when it expects the mode to
        // have changed straight after SetDuration.
        Slider("HourSlider")->SetValue(hours, true);
        Slider("MinSlider")->SetValue(minutes, true);
    }
    // Moves the game clock on to the local time of day (seconds).
    void RunToTimeOfDay(uint32_t secondsOfDay) {
        const uint32_t wall = GameClock::Get()->wallSeconds % 86400;
        // Adding a day before subtracting keeps the unsigned difference from wrapping when the
        // target is earlier than now. From 09:00 to 08:00 this is (28800 + 86400 - 32400) % 86400
        // = 82800 seconds, or 23 hours. The argument must be below 86400; the largest product,
        // 86399000 ms, then fits in 32 bits.
        Run((secondsOfDay + 86400 - wall) % 86400 * 1000);
        ASSERT_EQ(GameClock::Get()->wallSeconds % 86400, secondsOfDay);
    }
    // The clock moves first, because the update is given the new time and works from it. The whole
    // span is one jump with a single update at its end, not a series of ticks.
    void Run(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        game->GetTimedEvents()->Update(clock.Now());
    }
    // A missing dialog or text gives "(none)", so a comparison fails with a readable message
    // instead of dereferencing null.
    std::u16string DialogText() const {
        HUDDialog* dialog = hud->GetMessageDialog();
        return dialog != nullptr && dialog->GetText() != nullptr ? dialog->GetText()->GetLocalText()
                                                                 : u"(none)";
    }
    static std::u16string Text(const char* key) { return StringTable::GetInstance().Lookup(key); }
    std::string LayoutFile() const { return folder.Join("user_ui.lst"); }

private:
    std::string mOldZone;
    bool mHadZone = false;
};

// The expected delays are the duration less 300 or 900 seconds. For 0:16 that is 960 - 300 = 660
// and 960 - 900 = 60.
struct ScheduleCase {
    int32_t hours;
    int32_t minutes;
    bool warnings;
    uint32_t fiveAfter;     // seconds until the five-minute warning, 0: none
    uint32_t fifteenAfter;  // the same for the fifteen-minute one
};

TEST_F(HUDAlarmTest, TheDurationSchedulesTheAlarmAndOnlyTheWarningsItOutlasts) {
    ASSERT_NE(Alarm(), nullptr);
    ASSERT_NE(Alarm()->GetWidget(), nullptr);
    const ScheduleCase cases[] = {
        {0, 4, true, 0, 0},      // 240 s is not above 300
        {0, 5, true, 0, 0},      // exactly 300 s: no warning at the start
        {0, 10, true, 300, 0},   // the five-minute warning after 300 s
        {0, 16, true, 660, 60},  // both
        {1, 0, false, 0, 0},     // warnings off
        {2, 0, true, 6900, 6300},
    };
    for (const ScheduleCase& c : cases) {
        // The check box is set before Set is pressed, and on every round, because the rows share
        // one window and the state of the last row would otherwise carry over.
        SetWarnings(c.warnings);
        SetDuration(c.hours, c.minutes);
        Press("Set");
        ASSERT_TRUE(Alarm()->IsArmed()) << c.hours << ":" << c.minutes;
        const uint32_t delay = static_cast<uint32_t>((c.hours * 60 + c.minutes) * 60);
        EXPECT_EQ(Alarm()->GetTimeLeft(HUDAlarm::kAlarmEventId), delay * 1000) << c.minutes;
        EXPECT_EQ(Alarm()->IsPending(HUDAlarm::kWarningFiveEventId), c.fiveAfter != 0) << c.minutes;
        // An event that is not pending must report zero time left, so the same comparison serves
        // rows with and without a warning. The clock stands still inside the loop, which is why
        // the match can be exact.
        EXPECT_EQ(Alarm()->GetTimeLeft(HUDAlarm::kWarningFiveEventId), c.fiveAfter * 1000);
        EXPECT_EQ(Alarm()->IsPending(HUDAlarm::kWarningFifteenEventId), c.fifteenAfter != 0);
        EXPECT_EQ(Alarm()->GetTimeLeft(HUDAlarm::kWarningFifteenEventId), c.fifteenAfter * 1000);
        // Clearing is needed between rows, not just tested: Set does nothing while an alarm is
        // armed, so the next row would still see this row's schedule.
        Press("Clear");
        EXPECT_FALSE(Alarm()->IsArmed());
        EXPECT_FALSE(Alarm()->IsPending(HUDAlarm::kAlarmEventId));
        EXPECT_FALSE(Alarm()->IsPending(HUDAlarm::kWarningFiveEventId));
    }
}

// Both the moved sliders and the second Set must be ignored. The first alarm keeps its 10 minutes
// and has run for one second, so 600 - 1 = 599 seconds are left, not the 5400 of the new duration.
TEST_F(HUDAlarmTest, SetWhileArmedChangesNothing) {
    SetDuration(0, 10);
    Press("Set");
    Run(1000);
    SetDuration(1, 30);
    Press("Set");
    EXPECT_EQ(Alarm()->GetMinutes(), 10);
    EXPECT_EQ(Alarm()->GetHours(), 0);
    EXPECT_EQ(Alarm()->GetTimeLeft(HUDAlarm::kAlarmEventId), 599u * 1000);
}

TEST_F(HUDAlarmTest, ATimeOfDayAlreadyPastGoesOffTomorrow) {
    // At 09:00, 08:00 is an hour gone, so the next one is 24 - 1 = 23 hours away.
    RunToTimeOfDay(9 * 3600);
    Type("TimeInput", u"08:00:00");
    EXPECT_TRUE(Alarm()->IsUsingTime());
    // The sliders show what is left (23 hours); the mode stays the time's.
    EXPECT_EQ(Slider("HourSlider")->GetValue(), 23);
    EXPECT_EQ(Slider("MinSlider")->GetValue(), 0);
    Press("Set");
    EXPECT_EQ(Alarm()->GetTimeLeft(HUDAlarm::kAlarmEventId), 23u * 3600 * 1000);
}

TEST_F(HUDAlarmTest, AnUnparsableTimeOfDayKeepsSlidersAndTargetButSwitchesMode) {
    RunToTimeOfDay(9 * 3600);
    Type("TimeInput", u"10:15");
    // This is a copy, so the later comparison is against the 10:15 target and not against whatever
    // the window holds by then.
    const HUDAlarm::TimeOfDay before = Alarm()->GetTarget();
    // Moving the sliders leaves the time of day mode, so the bad text below has a mode to switch
    // back. The 20 minutes also differ from what 10:15 gave (75 minutes from 09:00), which shows
    // that the bad text did not touch the sliders.
    SetDuration(0, 20);
    EXPECT_FALSE(Alarm()->IsUsingTime());
    // "-30:00" would be a delay before now.
    Type("TimeInput", u"-30:00");
    EXPECT_TRUE(Alarm()->IsUsingTime());
    EXPECT_EQ(Slider("MinSlider")->GetValue(), 20);
    EXPECT_EQ(Alarm()->GetTarget().hours, before.hours);
    EXPECT_EQ(Alarm()->GetTarget().minutes, 15);
}

// Seconds may be left out and count as 0, and a single-digit hour is accepted. Spaces, suffixes, a
// trailing colon, extra fields and surplus leading zeros are refused.
TEST_F(HUDAlarmTest, TimesOfDayParseOnlyWithinTheClock) {
    struct Case {
        const char16_t* text;
        bool parses;
        int32_t hours, minutes, seconds;
    } cases[] = {
        {u"7:30", true, 7, 30, 0},  {u"08:00:00", true, 8, 0, 0}, {u"23:59:59", true, 23, 59, 59},
        {u"0:00", true, 0, 0, 0},   {u"-30:00", false, 0, 0, 0},  {u"24:00", false, 0, 0, 0},
        {u"7:60", false, 0, 0, 0},  {u"7:30:60", false, 0, 0, 0}, {u"7", false, 0, 0, 0},
        {u"7:30:", false, 0, 0, 0}, {u"", false, 0, 0, 0},        {u"1:2:3:4", false, 0, 0, 0},
        {u" 7:30", false, 0, 0, 0}, {u"7:30pm", false, 0, 0, 0},  {u"0007:30", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 means a field that the parser fails to write cannot pass for a parsed
        // 0, as in "0:00". For refused texts only the return value is checked.
        HUDAlarm::TimeOfDay out{-1, -1, -1};
        EXPECT_EQ(HUDAlarm::ParseTimeOfDay(c.text, out), c.parses)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        if (c.parses) {
            EXPECT_EQ(out.hours, c.hours);
            EXPECT_EQ(out.minutes, c.minutes);
            EXPECT_EQ(out.seconds, c.seconds);
        }
    }
}

TEST_F(HUDAlarmTest, TheWarningAndTheAlarmShowTheirTextsBeforeTheMessage) {
    Type("TextInput", u"Tea");
    SetDuration(0, 10);
    Press("Set");
    // The alarm is 600 seconds off, so the five-minute warning is due after 300 and the alarm
    // itself after 300 more. The test never ticks the warning box and relies on warnings being on
    // already.
    Run(300 * 1000);
    EXPECT_EQ(DialogText(), Text("@AlarmWarningFive") + u"Tea");
    EXPECT_TRUE(Alarm()->IsArmed());
    Run(300 * 1000);
    EXPECT_EQ(DialogText(), Text("@AlarmExpired") + u"Tea");
    EXPECT_FALSE(Alarm()->IsArmed());
    EXPECT_TRUE(Alarm()->IsExpired());
    // The status keeps the time it went off.
    const std::u16string status = Widget<UIText>("Text", UITypeId::Text)->GetLocalText();
    EXPECT_NE(status.find(u":"), std::u16string::npos);
    EXPECT_NE(status, Text("@AlarmText"));
}

TEST_F(HUDAlarmTest, ACyrillicMessageSurvivesTheLayoutFileAsUtf8) {
    const std::u16string message = u"\u0427\u0430\u0439 \u0433\u043e\u0442\u043e\u0432";
    Type("TextInput", message);
    Type("TimeInput", u"7:30");
    SetDuration(0, 10);
    // The time is typed twice because SetDuration in between leaves the time of day mode. The
    // second entry brings it back, so the file is written with that mode on.
    Type("TimeInput", u"7:30");
    Press("Set");
    Press("Clear");
    ASSERT_TRUE(Alarm()->SaveLayout());
    std::ifstream in(LayoutFile(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // These are the UTF-8 bytes of the first three letters, two bytes each: U+0427 becomes D0 A7.
    // The stream is opened in binary so that the bytes arrive unchanged.
    EXPECT_NE(bytes.find("\xD0\xA7\xD0\xB0\xD0\xB9"), std::string::npos) << bytes;

    // A second window does the loading, so the values checked come from the file and not from what
    // the first window still remembers.
    HUDAlarm loaded(hud->Context());
    ASSERT_TRUE(loaded.LoadWindowSettings("Alarm", IniFile(LayoutFile())));
    EXPECT_EQ(loaded.GetMessage(), message);
    EXPECT_TRUE(loaded.IsUsingTime());
    EXPECT_EQ(loaded.GetTarget().hours, 7);
    EXPECT_EQ(loaded.GetTarget().minutes, 30);
}

TEST_F(HUDAlarmTest, ABadStoredTimeLeavesTheTimeOfDayMode) {
    const IniFile file(LayoutFile());
    ASSERT_TRUE(file.WriteBool("Alarm", "usetime", true));
    // The stored mode asks for a time of day, but hour 25 does not parse, so loading falls back to
    // the duration. The negative hours become 0, and the message, which is not written here, takes
    // its default.
    ASSERT_TRUE(file.WriteString("Alarm", "time", "25:00"));
    ASSERT_TRUE(file.WriteInt("Alarm", "hours", -4));
    HUDAlarm loaded(hud->Context());
    ASSERT_TRUE(loaded.LoadWindowSettings("Alarm", file));
    EXPECT_FALSE(loaded.IsUsingTime());
    EXPECT_EQ(loaded.GetHours(), 0);
    EXPECT_EQ(loaded.GetMessage(), Text("@AlarmDefaultMessage"));
}

TEST_F(HUDAlarmTest, TheAlarmChatCommandShowsTheWindow) {
    ClientChatManager& manager = ClientChatManager::Instance();
    AddStrings("@CMT_ALARM_cmd=/alarm\n");
    // The words are built from the string table, so the command's string has to be added first.
    manager.BuildCommandWords(StringTable::GetInstance(), nullptr);
    manager.SetHud(hud);
    ASSERT_FALSE(Alarm()->IsWidgetVisible());
    manager.ProcessInput(u"/alarm", u"", 2, 0);
    EXPECT_TRUE(Alarm()->IsWidgetVisible()) << manager.GetSystemLines().size();
    // The chat manager is a singleton that outlives this fixture, so it must not keep a pointer to
    // the fixture's hud.
    manager.SetHud(nullptr);
}

}  // namespace
}  // namespace hudtest
