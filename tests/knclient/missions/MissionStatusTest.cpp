// The mission status window on the sample markup: its message panes and their
// fades, its objectives and the pane they choose, the cancel confirmation and
// the close timers, the skip buttons, and the runner reaching it through the
// HUD.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/files/IniFile.h"
#include "knclient/hud/status/MissionStatus.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "knclient/missions/HUDMissionStatusLink.h"
#include "knclient/missions/MissionRunner.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {

using hudtest::HUDFixture;

// The runner as the window sees it.
class FakeControls : public MissionStatusControls {
public:
    bool IsMissionRunning() override { return running; }
    // Gives the two results the window can meet: 0 for a cancelled mission and 5 when none runs.
    // The call is recorded in both cases, and a success clears running, so the window's next
    // question gets the new state.
    int CancelActiveMission() override {
        calls.push_back("cancel");
        if (!running) {
            return 5;
        }
        running = false;
        return 0;
    }
    void SkipForward() override { calls.push_back("forward"); }
    void SkipBack() override { calls.push_back("back"); }

    // Starts as true, so the window treats the drill mission as running until a test clears it or
    // a cancel goes through.
    bool running = true;
    std::vector<std::string> calls;
};

// The code-wide notices of the game (15 shown, 16 hidden).
class CodeRecorder : public GameObjectObserver {
public:
    void NotifyObjectChanged(GameObjectMessage* message) override {
        codes.push_back(message->mCode);
    }
    std::vector<uint32_t> codes;
};

class MissionStatusTest : public HUDFixture {
protected:
    // Leaves the window null when the HUD has none, because gtest's ASSERT macros cannot be used
    // in a constructor. Each test therefore asserts the window before it touches it.
    MissionStatusTest() {
        hudtest::AddStrings(
            "@mission_drill=Drill\n@drill_one=First message\n@drill_two=Second message\n"
            "@drill_goal_a=Reach the tower\n@drill_goal_b=Hold the tower\n");
        objects.Initialize();
        window = hud->GetWindowAs<MissionStatus>(HUDRole::kMissionStatus);
        if (window != nullptr) {
            window->SetControls(&controls);
        }
        // Brings the timed events up to the clock's present time before a test starts a timer;
        // Run() moves both on together from here.
        game->GetTimedEvents()->Update(clock.Now());
        EXPECT_TRUE(objects.AddCodeObserver(&notices, 15));
        EXPECT_TRUE(objects.AddCodeObserver(&notices, 16));
    }
    // The observer and the controls are members of this class and are destroyed before the base
    // fixture's object manager and HUD. Both are detached here while they still exist, so nothing
    // is left pointing at them.
    ~MissionStatusTest() override {
        objects.RemoveCodeObserver(&notices, 15);
        objects.RemoveCodeObserver(&notices, 16);
        if (window != nullptr) {
            window->SetControls(nullptr);
        }
    }

    // The game clock, the session's timed events and the UI's effectors
    // move on together, one UI tick (1/60 s) at a time.
    void Run(uint32_t milliseconds) {
        // Time is counted from the start of the test, not of the call, so a tick cut short by one
        // Run() is finished by the next.
        const uint32_t end = mElapsed + milliseconds;
        while (mElapsed < end) {
            // Tick ends are worked out from the total count, giving 16, 33, 50, 66 ms and so on,
            // so the rounding does not add up. Run(100) from zero makes six ticks. Going on from
            // 400 to 440 ends ticks at 416 and 433, then moves the last 7 ms without one.
            const uint32_t next = std::min(end, static_cast<uint32_t>((mTicks + 1) * 1000 / 60));
            clock.Advance(next - mElapsed);
            mElapsed = next;
            game->GetTimedEvents()->Update(clock.Now());
            // The effectors step at full tick ends alone; a stretch that stops at the caller's end
            // moves just the clock and the timed events.
            if (next == (mTicks + 1) * 1000 / 60) {
                ++mTicks;
                UIManager::GetInstance()->StepEffectors();
            }
        }
    }
    // The cast is not checked at run time, so the type id has to be the one that belongs to T.
    // Paths start at the window's page; without a window or a page the result is null.
    template <class T>
    T* Child(const char* path, int32_t type) {
        UIWidget* page = window != nullptr ? window->GetWidget() : nullptr;
        return page != nullptr ? static_cast<T*>(page->GetObjectFromPathTyped(path, type))
                               : nullptr;
    }
    UIText* Text(const char* path) { return Child<UIText>(path, UITypeId::Text); }
    UIWidget* Widget(const char* path) { return Child<UIWidget>(path, UITypeId::Widget); }
    UIButton* Button(const char* path) { return Child<UIButton>(path, UITypeId::Button); }
    // A widget that cannot be found counts as not shown.
    bool Shown(const char* path) {
        UIWidget* widget = Widget(path);
        return widget != nullptr && widget->IsVisible();
    }
    std::string Property(const char* row, const char* name) {
        UIDataSource* rows = window->GetObjectives();
        auto* data = rows != nullptr ? static_cast<UIData*>(rows->GetChild(row)) : nullptr;
        std::string out;
        if (data == nullptr || !data->GetPropertyNarrow(name, out)) {
            return "<none>";
        }
        return out;
    }
    // SetMission comes first because it empties the message panes; the message after it is what
    // brings the window up.
    void Start() {
        window->SetMission(InternName("drill"));
        window->ShowStatusMessage("@drill_one");
    }

    MissionStatus* window = nullptr;
    FakeControls controls;
    CodeRecorder notices;

private:
    uint32_t mElapsed = 0;
    uint32_t mTicks = 0;
};

TEST_F(MissionStatusTest, TheHUDBindsTheWindowToItsMarkupHiddenWithItsButtonPageHidden) {
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetWidget(), nullptr);
    // The lookup asks for the plain widget type, so this loop proves that the parts are there, not
    // which kind each one is.
    for (const char* path :
         {"CancelButton", "MissionName", "ButtonPage", "ButtonPage.ShowList", "ButtonPage.SkipBack",
          "ButtonPage.SkipForward", "HalfPane.MessageText", "HalfPane.MessageScroll",
          "FullPane.MessageText", "FullPane.MessageScroll", "FullPane.ObjectivesList",
          "FullPane.ObjectivesScroll"}) {
        EXPECT_NE(Widget(path), nullptr) << path;
    }
    EXPECT_NE(window->GetObjectives(), nullptr);
    EXPECT_FALSE(window->IsWidgetVisible());
    EXPECT_FALSE(Shown("ButtonPage"));
}

TEST_F(MissionStatusTest, AMessageWhileHiddenFillsBothPanesAtOnceAndShowsTheWindow) {
    ASSERT_NE(window, nullptr);
    Start();
    EXPECT_TRUE(window->IsWidgetVisible());
    // The title is looked up as "@mission_" followed by the mission's name, here @mission_drill,
    // which reads Drill.
    EXPECT_EQ(Text("MissionName")->GetLocalText(), u"Drill");
    for (const char* pane : {"HalfPane.MessageText", "FullPane.MessageText"}) {
        EXPECT_EQ(Text(pane)->GetLocalText(), u"First message") << pane;
        EXPECT_FLOAT_EQ(Text(pane)->GetOpacity(), 1.0f) << pane;
    }
    EXPECT_FALSE(window->IsMessagePending());
    // The mission runs: no list button, and the game hears of the window.
    EXPECT_FALSE(Shown("ButtonPage.ShowList"));
    // SetMission and the message together give one shown notice, not one each.
    EXPECT_EQ(notices.codes, std::vector<uint32_t>({15}));
    EXPECT_EQ(Button("CancelButton")->GetTooltip(), u"Cancel this mission");
}

TEST_F(MissionStatusTest, TwoMessagesWithinTheDelayFadeInOnlyTheSecond) {
    ASSERT_NE(window, nullptr);
    Start();
    UIText* half = Text("HalfPane.MessageText");
    UIText* full = Text("FullPane.MessageText");
    // The window is already visible, so this message does not appear at once as the first did: it
    // starts the fade out and its timer, even though the text is the same.
    window->ShowStatusMessage("@drill_one");
    Run(100);
    window->ShowStatusMessage("@drill_two");
    // The hidden pane follows at once; the shown one waits for its fade out.
    EXPECT_EQ(full->GetLocalText(), u"Second message");
    EXPECT_EQ(half->GetLocalText(), u"First message");
    EXPECT_TRUE(window->IsMessagePending());
    Run(300);
    // The first message's timer was replaced: nothing faded in yet.
    EXPECT_EQ(half->GetLocalText(), u"First message");
    // The new timer runs from 100 ms, and the change falls between 400 and 440 ms, so the delay is
    // over 300 and at most 340 ms. Counted from the first message it would have ended by 340,
    // before the check at 400.
    Run(40);
    EXPECT_FALSE(window->IsMessagePending());
    EXPECT_EQ(half->GetLocalText(), u"Second message");
    // The new text has just been put in and its fade has barely begun; the further second is more
    // than enough to finish it.
    EXPECT_LT(half->GetOpacity(), 0.5f);
    Run(1000);
    EXPECT_FLOAT_EQ(half->GetOpacity(), 1.0f);
}

TEST_F(MissionStatusTest, ObjectivesChooseThePaneAndKeepTheirRows) {
    ASSERT_NE(window, nullptr);
    Start();
    EXPECT_TRUE(Shown("HalfPane"));
    EXPECT_FALSE(Shown("FullPane"));
    window->AddObjective(InternName("a"), "@drill_goal_a");
    EXPECT_TRUE(Shown("FullPane"));
    EXPECT_FALSE(Shown("HalfPane"));
    // A second row of the same name changes nothing.
    window->AddObjective(InternName("a"), "@drill_goal_b");
    window->AddObjective(InternName("b"), "@drill_goal_b");
    ASSERT_EQ(window->GetObjectives()->GetChildCount(), 2);
    EXPECT_EQ(Property("a", "Internationalize"), "Reach the tower");
    EXPECT_EQ(Property("a", "color"), "#FFFFFF");
    EXPECT_EQ(Property("a", "completed"), "false");
    const int32_t listWidth = Widget("FullPane.ObjectivesList")->GetSize().x;
    // The row's width follows the list's own width, less 36, and is held as text like the other
    // properties.
    EXPECT_EQ(Property("b", "width"), std::to_string(listWidth - 36));
    // The newest row is selected; completing it greys it and clears the
    // selection.
    auto* list = Child<UIListbox>("FullPane.ObjectivesList", UITypeId::Listbox);
    // Indexes count from 0, so 1 is row b, the last one added. Adding a row moves the selection to
    // it.
    EXPECT_EQ(list->GetSelectedItemIndex(), 1);
    window->CompleteObjective(InternName("b"));
    EXPECT_EQ(Property("b", "color"), "#909090");
    EXPECT_EQ(Property("b", "completed"), "true");
    EXPECT_EQ(list->GetSelectedItemIndex(), -1);
    window->SelectObjective(InternName("a"));
    EXPECT_EQ(list->GetSelectedItemIndex(), 0);
    // Removing the last row goes back to the half pane.
    window->RemoveObjective(InternName("a"));
    EXPECT_TRUE(Shown("FullPane"));
    window->RemoveObjective(InternName("b"));
    EXPECT_TRUE(Shown("HalfPane"));
    EXPECT_FALSE(Shown("FullPane"));
    // Unknown names are nothing.
    window->CompleteObjective(InternName("zz"));
    window->RemoveObjective(InternName("zz"));
    // The list is empty at this point, so a is free to be added again; clearing then has a row to
    // remove and a pane to switch back.
    window->AddObjective(InternName("a"), "@drill_goal_a");
    window->ClearObjectives();
    EXPECT_EQ(window->GetObjectives()->GetChildCount(), 0);
    EXPECT_TRUE(Shown("HalfPane"));
}

TEST_F(MissionStatusTest, AConfirmedCancelReportsAndHidesThirtySecondsLater) {
    ASSERT_NE(window, nullptr);
    Start();
    // The button alone cancels nothing while a mission runs. It opens the dialog, and the controls
    // hear of it when the OK button is pressed.
    window->OnButtonPressed(Button("CancelButton"));
    ASSERT_TRUE(window->HasConfirmDialog());
    ASSERT_NE(window->GetDialogOk(), nullptr);
    EXPECT_TRUE(controls.calls.empty());
    window->OnButtonPressed(window->GetDialogOk());
    EXPECT_EQ(controls.calls, std::vector<std::string>({"cancel"}));
    EXPECT_FALSE(window->HasConfirmDialog());
    // The window was visible, so the new text waits for the fade of the old one and is read here
    // as pending.
    EXPECT_EQ(window->GetPendingText(), u"The mission was cancelled.");
    EXPECT_TRUE(window->IsClosePending());
    // The two runs sit on either side of the limit: at 29990 ms the window is still up, at 30010
    // ms it has closed.
    Run(29990);
    EXPECT_TRUE(window->IsWidgetVisible());
    Run(20);
    EXPECT_FALSE(window->IsWidgetVisible());
    EXPECT_EQ(notices.codes, std::vector<uint32_t>({15, 16}));
}

TEST_F(MissionStatusTest, ADeclinedCancelKeepsTheMissionAndAnEndedOneClosesWithoutADialog) {
    ASSERT_NE(window, nullptr);
    Start();
    window->OnButtonPressed(Button("CancelButton"));
    ASSERT_NE(window->GetDialogCancel(), nullptr);
    window->OnButtonPressed(window->GetDialogCancel());
    EXPECT_FALSE(window->HasConfirmDialog());
    EXPECT_TRUE(controls.calls.empty());
    EXPECT_TRUE(window->IsWidgetVisible());
    // The mission ends: the close button, the list button, 60 s to close.
    controls.running = false;
    window->MissionEnded();
    EXPECT_EQ(Button("CancelButton")->GetTooltip(), u"Close this chat window");
    EXPECT_TRUE(Shown("ButtonPage.ShowList"));
    EXPECT_TRUE(Shown("ButtonPage"));
    // The same button now closes the window at once, with no question and without waiting for the
    // close timer.
    window->OnButtonPressed(Button("CancelButton"));
    EXPECT_FALSE(window->HasConfirmDialog());
    EXPECT_FALSE(window->IsWidgetVisible());
}

TEST_F(MissionStatusTest, TheListButtonOpensTheCharacterWindowOnItsMissionsPage) {
    ASSERT_NE(window, nullptr);
    auto* character = hud->GetWindowAs<CharacterInfoOverlay>(HUDRole::kCharacterPane);
    ASSERT_NE(character, nullptr);
    // Left on its first page when it was last open.
    (void)character->SetVisible(true);
    // Makes sure another page is current, so the last check can pass just because the list button
    // changed the page.
    character->SelectTab(CharacterInfoOverlay::kSoldier);
    character->Hide();
    Start();
    controls.running = false;
    window->MissionEnded();
    window->OnButtonPressed(Button("ButtonPage.ShowList"));
    EXPECT_FALSE(window->IsWidgetVisible());
    EXPECT_TRUE(character->IsWidgetVisible());
    EXPECT_EQ(character->GetCurrentTab(), CharacterInfoOverlay::kMissions);
}

TEST_F(MissionStatusTest, AnEndedMissionClosesAfterSixtySecondsAndANewOneCancelsTheTimer) {
    ASSERT_NE(window, nullptr);
    Start();
    // The controls still report a running mission here; the call alone is what starts the close
    // timer.
    window->MissionEnded();
    // 59990 ms is just short of the limit and 60010 ms just past it, which puts the close at sixty
    // seconds.
    Run(59990);
    EXPECT_TRUE(window->IsWidgetVisible());
    Run(20);
    EXPECT_FALSE(window->IsWidgetVisible());
    // A new mission resets the window and the timer of the last one.
    Start();
    window->MissionEnded();
    // Starting over has to drop the pending close, or the old mission's timer would hide the new
    // mission's window.
    window->SetMission(InternName("drill"));
    EXPECT_FALSE(window->IsClosePending());
    EXPECT_TRUE(Text("HalfPane.MessageText")->GetLocalText().empty());
    // Longer than the sixty seconds, so a timer left over from the ended mission would have hidden
    // the window by now.
    Run(61000);
    EXPECT_TRUE(window->IsWidgetVisible());
}

TEST_F(MissionStatusTest, SkipButtonsShowWithTheirStepAndReachTheRunner) {
    ASSERT_NE(window, nullptr);
    Start();
    struct Case {
        bool forward;
        bool back;
    };
    // The last case turns both buttons off and so also checks that the page around them hides
    // again; the list button does not hold it open while the mission runs.
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        window->SetSkipButtons(c.forward, c.back);
        EXPECT_EQ(Shown("ButtonPage.SkipForward"), c.forward);
        EXPECT_EQ(Shown("ButtonPage.SkipBack"), c.back);
        EXPECT_EQ(Shown("ButtonPage"), c.forward || c.back);
    }
    // Both buttons are hidden after the last case. The handler is called directly, so this tests
    // which control call belongs to which button, not whether they can be clicked.
    window->OnButtonPressed(Button("ButtonPage.SkipForward"));
    window->OnButtonPressed(Button("ButtonPage.SkipBack"));
    EXPECT_EQ(controls.calls, std::vector<std::string>({"forward", "back"}));
}

TEST_F(MissionStatusTest, TheLayoutKeepsFullSizeFalse) {
    ASSERT_NE(window, nullptr);
    const std::string path = folder.Path() + "/layout.ini";
    IniFile file(path.c_str());
    // Puts the window on its full pane, the state in which a true full_size would be most likely
    // to be written.
    window->AddObjective(InternName("a"), "@drill_goal_a");
    ASSERT_TRUE(window->SaveWindowSettings("MissionStatus", file));
    // The default is true, so a key that was not written would fail the check as well.
    EXPECT_FALSE(file.ReadBool("MissionStatus", "full_size", true));
}

TEST_F(MissionStatusTest, TheRunnerReachesTheHUDWindowThroughTheLink) {
    ASSERT_NE(window, nullptr);
    // Removes the fake, so that the controls found below can have been set by the link alone.
    window->SetControls(nullptr);
    HUDMissionStatusLink link([this] { return window; });
    // The calls go through the display interface, the type the mission host takes, rather than
    // through the link's own type.
    MissionStatusDisplay& display = link;
    display.SetMission(InternName("drill"));
    display.ShowStatusMessage(InternName("@drill_one"));
    display.AddObjective(InternName("a"), InternName("@drill_goal_a"));
    // Using the link is enough to make it the window's controls; the test does not call
    // SetControls for it.
    EXPECT_EQ(window->GetControls(), &link);
    EXPECT_TRUE(window->IsWidgetVisible());
    EXPECT_EQ(Property("a", "Internationalize"), "Reach the tower");
    // No mission runs: the cancel button closes without asking the runner.
    window->OnButtonPressed(Button("CancelButton"));
    EXPECT_FALSE(window->HasConfirmDialog());
    EXPECT_FALSE(window->IsWidgetVisible());
    // No mission was started in this test, so the real runner answers with the code for nothing to
    // cancel.
    EXPECT_EQ(link.CancelActiveMission(), 5);
    // Without a window every call is nothing.
    HUDMissionStatusLink none([] { return static_cast<MissionStatus*>(nullptr); });
    none.ShowStatusMessage(InternName("@drill_one"));
    none.MissionEnded();
}

}  // namespace
