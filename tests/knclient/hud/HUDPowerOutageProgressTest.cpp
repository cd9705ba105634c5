// The power outage window on the sample markup: the game variables reaching
// it from the game session, one refresh a second after a burst, the
// percentage, bar, pips, icons and done marks of each empire, the window
// hiding when every empire is done, and the two layouts.
#include <string>

#include "core/files/IniFile.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/status/HUDPowerOutageProgress.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIImageFrame.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// Every step of time here comes from the fixture's clock, so the one-second refresh can be checked
// to the millisecond without waiting.
class HUDPowerOutageProgressTest : public HUDFixture {
protected:
    HUDPowerOutageProgressTest() {
        hudPage->SetVisible(true);
        game->SetHud(hud->GetGameHud());
        // Gives the timed events the test clock's time before the first variable arrives, so the
        // delays a test measures with Run start from the same clock.
        game->GetTimedEvents()->Update(clock.Now());
    }
    // Looks the window up by its role on each call instead of keeping a pointer, because the
    // layout test detaches and attaches the page between two uses.
    HUDPowerOutageProgress* Window() const {
        return hud->GetWindowAs<HUDPowerOutageProgress>(HUDRole::kPowerOutageProgress);
    }
    // A game variable of the window's kind, as the server sends it.
    void Variable(uint32_t variable, uint32_t empire, uint32_t value) {
        // The index carries the empire and the mask marks the integer as the value sent. The
        // window's variables are 1 for completed steps, 2 for the progress of the current step and
        // 3 for its goal.
        GameVarUpdate message;
        message.mTarget = 1;
        message.mVariable = variable;
        message.mIndex = empire;
        message.mValueMask = GameVarUpdate::kInt;
        message.mIntValue = value;
        game->Receiver().OnGameVarUpdate(message);
    }
    // The clock moves before the update, which then sees the new time; a whole step is one update,
    // however long it is.
    void Run(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        game->GetTimedEvents()->Update(clock.Now());
    }
    std::u16string Text(int32_t empire) const {
        return Window()->GetFull(empire).text->GetLocalText();
    }
    int32_t PipsShown(int32_t empire) const {
        int32_t shown = 0;
        for (const UIWidget* pip : Window()->GetPips(empire)) {
            shown += pip->IsVisible() ? 1 : 0;
        }
        return shown;
    }
    // Every empire under way at step 0 of 2.
    void StartAll() {
        for (uint32_t empire = 0; empire < 3; ++empire) {
            Variable(3, empire, 2);
        }
        // Lets the full delay pass, so the refresh asked for by the three variables has run when
        // this returns.
        Run(1000);
    }
};

// The variables arrive at 0, 400 and 800 ms, so the refresh is due at 1,800 ms. A delay counted
// from the first one would end at 1,000 ms and fail the checks made at 1,799 ms.
TEST_F(HUDPowerOutageProgressTest, ABurstOfVariablesGivesOneRefreshASecondAfterTheLast) {
    ASSERT_NE(Window(), nullptr);
    ASSERT_EQ(Window()->GetPips(0).size(), 4u) << "the sample page has four pips an empire";
    EXPECT_FALSE(Window()->IsWidgetVisible());
    Variable(3, 0, 8);
    Run(400);
    Variable(2, 0, 3);
    Run(400);
    Variable(1, 1, 2);
    // The values are stored as they arrive; only the drawing waits for the refresh.
    EXPECT_EQ(Window()->GetState(0).stepGoal, 8);
    EXPECT_EQ(Window()->GetState(0).stepProgress, 3);
    EXPECT_EQ(Window()->GetState(1).completedSteps, 2);
    Run(999);
    EXPECT_EQ(Text(0), u"") << "nothing drawn before the last update's second is up";
    EXPECT_FALSE(Window()->IsWidgetVisible());
    Run(1);
    // 3 of 8 is 37.5 percent, and the fraction is cut off.
    EXPECT_EQ(Text(0), u"37%");
    EXPECT_EQ(PipsShown(1), 2);
    EXPECT_TRUE(Window()->IsWidgetVisible());
    EXPECT_FALSE(Window()->HasPendingRefresh());
}

TEST_F(HUDPowerOutageProgressTest, EachEmpireShowsItsShareBarPipsAndDoneMarks) {
    ASSERT_NE(Window(), nullptr);
    ASSERT_NE(Window()->GetBar(0), nullptr);
    const int32_t height = Window()->GetBarHeight(0);
    // Taken before the first case, since the bar's top moves with its height: a 12 high bar starts
    // 20 lower than the full 32 one to end at the same place.
    const int32_t bottom = Window()->GetBarTop(0) + height;
    ASSERT_EQ(height, 32);
    struct Case {
        int32_t completed, progress, goal;
        const char16_t* text;
        int32_t barHeight;
        bool done;
    };
    const Case cases[] = {
        {0, 3, 8, u"37%", 12, false},   // truncated, not rounded: 0.375 of 32
        {1, 5, 0, u"100%", 32, false},  // no goal: the step is full
        {1, 9, 8, u"100%", 32, false},  // beyond the goal
        {2, -4, 8, u"-50%", -16, false}, {3, 1, 3, u"33%", 10, false},
        {4, 0, 8, nullptr, 32, true},  // every pip: done
        {7, 0, 8, nullptr, 32, true},
    };
    for (const Case& c : cases) {
        // Names the failing case by one number: 3 completed with progress 1 reads 301, and 2
        // completed with progress -4 reads 196.
        SCOPED_TRACE(c.completed * 100 + c.progress);
        ASSERT_TRUE(Window()->SetCompletedSteps(0, c.completed));
        ASSERT_TRUE(Window()->SetStepProgress(0, c.progress));
        ASSERT_TRUE(Window()->SetStepGoal(0, c.goal));
        // Draws at once, so this test needs no clock.
        Window()->Refresh();
        // A done case has a null text, so the string may be built from it only in the other
        // branch. The done text is looked up rather than written out, which keeps the test
        // independent of its wording.
        const std::u16string text =
            c.done ? std::u16string(StringTable::GetInstance().Lookup("@PowerOutageProgressDone"))
                   : std::u16string(c.text);
        EXPECT_EQ(Text(0), text);
        EXPECT_EQ(Window()->GetCompact(0).text->GetLocalText(), text);
        UIWidget* bar = Window()->GetBar(0);
        // The case with a negative share leaves the height itself unchecked, but its text, pips
        // and bottom edge are still compared.
        if (c.barHeight >= 0) {
            EXPECT_EQ(bar->GetHeight(), c.barHeight);
        }
        EXPECT_EQ(bar->GetLocation().y + bar->GetHeight(), bottom) << "the bottom edge stays";
        // Seven completed steps still show four pips, the number the sample page has.
        EXPECT_EQ(PipsShown(0), std::min(c.completed, 4));
        EXPECT_EQ(Window()->GetFull(0).done->IsVisible(), c.done);
        EXPECT_EQ(Window()->GetCompact(0).done->IsVisible(), c.done);
        // No type name is set in this test, so the cases still under way promise nothing about the
        // icon.
        if (c.done) {
            EXPECT_FALSE(Window()->GetFull(0).icon->IsVisible());
        }
    }
}

TEST_F(HUDPowerOutageProgressTest, TheStepsIconComesFromTheTypeNameFittedIntoItsBox) {
    ASSERT_NE(Window(), nullptr);
    const HUDPowerOutageProgress::EmpireWidgets& full1 = Window()->GetFull(1);
    const HUDPowerOutageProgress::EmpireWidgets& full0 = Window()->GetFull(0);
    ASSERT_NE(full1.icon, nullptr);
    ASSERT_EQ(full1.iconSize, UIPoint(40, 40));
    // Empire 1 has its own picture of the jeep (64 x 32), empire 0 the
    // shared one (48 x 30); a type without a picture shows no icon.
    Variable(3, 0, 2);
    Variable(3, 1, 2);
    Window()->SetStepTypeName(0, "jeep");
    Window()->SetStepTypeName(1, "jeep");
    Window()->SetStepTypeName(2, "no_such_type");
    // Empire 2 gets a goal as well, so its icon is hidden for the unknown type and not for want of
    // a step.
    Window()->SetStepGoal(2, 2);
    Run(1000);
    const UIPoint at = full1.iconLocation;
    EXPECT_TRUE(full1.icon->IsVisible());
    // 64 x 32 is limited by its width: 40 / 64 gives 40 x 20, and the 20 left over in height is
    // halved, which puts the icon 10 lower. In the same way 48 x 30 becomes 40 x 25.
    EXPECT_EQ(full1.icon->GetSize(), UIPoint(40, 20));
    EXPECT_EQ(full1.icon->GetLocation(), UIPoint(at.x, at.y + 10));
    EXPECT_EQ(full1.icon->GetStyle()->GetName(), "jeep_OL");
    EXPECT_EQ(full0.icon->GetStyle()->GetName(), "jeep");
    EXPECT_EQ(full0.icon->GetSize(), UIPoint(40, 25));
    EXPECT_FALSE(Window()->GetFull(2).icon->IsVisible());
    EXPECT_FALSE(Window()->GetCompact(2).icon->IsVisible());
    EXPECT_EQ(Window()->GetCompact(1).icon->GetSize(), UIPoint(16, 8));
}

// FitStyle is static and works on a loose image, so the cases need no window. A 30 x 90 picture is
// limited by its height: 30 * 40 / 90 gives 13 wide, and half of the remaining 27, cut to 13,
// moves it from 100 to 113. A picture of size 0 x 0 fills the whole box.
TEST_F(HUDPowerOutageProgressTest, AStyleIsFittedKeepingItsAspectAndCentred) {
    struct Case {
        int32_t width, height;
        UIPoint size, location;
        bool shown;
    };
    const Case cases[] = {{64, 32, {40, 20}, {100, 210}, true},
                          {32, 64, {20, 40}, {110, 200}, true},
                          {50, 50, {40, 40}, {100, 200}, true},
                          {30, 90, {13, 40}, {113, 200}, true},
                          {0, 0, {40, 40}, {100, 200}, true}};
    for (const Case& c : cases) {
        UIRef<UIImageStyle> style = MakeUIRef<UIImageStyle>();
        UIRef<UIImageFrame> frame = MakeUIRef<UIImageFrame>();
        // The frame's source rectangle is what gives the style its natural size.
        frame->SetSourceRect(UIRect(0, 0, c.width, c.height));
        ASSERT_TRUE(style->AddChild(frame.Get()));
        UIRef<UIImage> image = MakeUIRef<UIImage>();
        HUDPowerOutageProgress::FitStyle(*image, style.Get(), UIPoint(100, 200), UIPoint(40, 40));
        EXPECT_EQ(image->GetSize(), c.size) << c.width << "x" << c.height;
        EXPECT_EQ(image->GetLocation(), c.location) << c.width << "x" << c.height;
        EXPECT_EQ(image->IsVisible(), c.shown);
    }
    UIRef<UIImage> image = MakeUIRef<UIImage>();
    HUDPowerOutageProgress::FitStyle(*image, nullptr, UIPoint(1, 2), UIPoint(40, 40));
    EXPECT_FALSE(image->IsVisible());
    EXPECT_EQ(image->GetStyle(), nullptr);
}

TEST_F(HUDPowerOutageProgressTest, AllEmpiresDoneHidesTheWindowAndALaterStepShowsIt) {
    ASSERT_NE(Window(), nullptr);
    StartAll();
    // The window has to be seen first, or the hidden state checked below could be the one it
    // started in.
    ASSERT_TRUE(Window()->IsWidgetVisible());
    for (uint32_t empire = 0; empire < 3; ++empire) {
        Variable(1, empire, 4);
    }
    Run(1000);
    EXPECT_FALSE(Window()->IsWidgetVisible());
    // One empire falling back from 4 to 3 steps is enough to bring the window back.
    Variable(1, 2, 3);
    EXPECT_FALSE(Window()->IsWidgetVisible()) << "shown only by the refresh";
    Run(1000);
    EXPECT_TRUE(Window()->IsWidgetVisible());
}

// Empires run from 0 to 2. All three variables are sent for empire 3, yet the log may hold only
// one line about it.
TEST_F(HUDPowerOutageProgressTest, AnUpdateForEmpireThreeIsLoggedOnceAndIgnored) {
    ASSERT_NE(Window(), nullptr);
    for (uint32_t variable = 1; variable <= 3; ++variable) {
        Variable(variable, 3, 5);
    }
    EXPECT_FALSE(Window()->HasPendingRefresh());
    EXPECT_EQ(logs.log->CountContaining("empire 3 is ignored"), 1);
    EXPECT_FALSE(Window()->SetStepTypeName(-1, "jeep"));
    // A value that is no number and a variable outside 1 to 3 are both refused.
    EXPECT_FALSE(hud->SetPowerOutageVariable(1, 0, "many"));
    EXPECT_FALSE(hud->SetPowerOutageVariable(9, 0, "1"));
    // The text is read as an unsigned 32-bit number and kept as a signed one: 4294967294 is 2^32 -
    // 2 and becomes -2.
    EXPECT_TRUE(hud->SetPowerOutageVariable(3, 0, "4294967294"));
    EXPECT_EQ(Window()->GetState(0).stepGoal, -2);
}

TEST_F(HUDPowerOutageProgressTest, TheCompactLayoutComesFromTheLayoutFileAndTheToggleGrowsIt) {
    ASSERT_NE(Window(), nullptr);
    {
        // The inner block ends the file object before the page is attached again and the window
        // takes its layout from the same file.
        IniFile file(folder.Join("user_ui.lst"));
        ASSERT_TRUE(file.WriteBool("PowerOutageProgress", "full_size", false));
    }
    hud->DetachPage();
    hud->AttachPage(hudPage);
    ASSERT_NE(Window()->GetToggleSize(), nullptr);
    // The box means the opposite of the stored key: checked is compact, while full_size is true
    // for the large layout.
    EXPECT_TRUE(Window()->GetToggleSize()->IsChecked());
    EXPECT_TRUE(Window()->GetCompactPage()->IsVisible());
    EXPECT_FALSE(Window()->GetFullPage()->IsVisible());
    EXPECT_EQ(Window()->GetWidget()->GetHeight(), Window()->GetCompactPage()->GetHeight());
    // The state is set first and the handler called by hand, as SetChecked is not relied on to
    // report a press.
    Window()->GetToggleSize()->SetChecked(false);
    Window()->OnCheckboxPressed(Window()->GetToggleSize());
    EXPECT_TRUE(Window()->GetFullPage()->IsVisible());
    EXPECT_FALSE(Window()->GetCompactPage()->IsVisible());
    EXPECT_EQ(Window()->GetWidget()->GetHeight(), Window()->GetFullPage()->GetHeight());
    // The default is false, so a key that was not written fails here.
    EXPECT_TRUE(
        IniFile(folder.Join("user_ui.lst")).ReadBool("PowerOutageProgress", "full_size", false));
}

}  // namespace
}  // namespace hudtest
