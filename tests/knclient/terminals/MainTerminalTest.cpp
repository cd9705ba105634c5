// The main terminal's squad command panels over the sample markup, reading
// a recording stand-in of the squad handler.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "knclient/game/links/MainTerminalSquads.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/terminals/MainTerminalUI.h"
#include "knclient/terminals/TerminalScreens.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace mainterminaltest {

// The squad handler as a test sets it; what the screen sets is kept.
class RecordingSquads : public MainTerminalSquads {
public:
    uint32_t GetPlayerCharacterId() const override { return 77; }
    bool HasPlatoon() const override { return platoon; }
    bool IsPlatoonLeader(uint32_t characterId) const override {
        // Leadership is tied to the id given above, so a screen asking about any other character
        // gets false.
        return leader && characterId == 77;
    }
    bool IsUploading() const override { return uploading; }
    void SetUploading(bool on) override { uploading = on; }
    // Reading takes the flag: the first call after it is set returns true and the next one false.
    bool TakeHomeBasesChanged() override { return std::exchange(homeBasesChanged, false); }
    uint32_t GetNextSquadCommandTime() const override { return nextSquad; }
    uint32_t GetNextPlatoonCommandTime() const override { return nextPlatoon; }
    bool GetSquadHomeBase(SquadHomeBase& base) const override {
        // The base is filled in even when the result is false, so the caller has to go by the
        // return value.
        base = squadBase;
        return squad;
    }
    bool GetPlatoonSquadHomeBase(int32_t position, SquadHomeBase& base) const override {
        base = squadBase;
        // Only the platoon's first position has a base, and it is the same one as the squad's.
        return platoon && position == 0;
    }
    // Every call is kept, so a request made twice would show as two entries.
    void SetTerminalToReopen(uint16_t guid) override { reopen.push_back(guid); }

    bool platoon = false;
    bool leader = false;
    bool squad = true;
    bool uploading = false;
    bool homeBasesChanged = false;
    // These times are compared with the game clock's now. It starts at 10000 here, so 0 lies in
    // the past and holds no command back.
    uint32_t nextSquad = 0;
    uint32_t nextPlatoon = 0;
    SquadHomeBase squadBase;
    std::vector<uint16_t> reopen;
};

class MainTerminalTest : public hudtest::HUDFixture {
protected:
    MainTerminalTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(), {"main_term", {{"type", "main_terminal"}}}});
        player = MakePlayer(10);
        terminal = objects.Create("main_term", 40);
        // The handler is shared by all main terminal screens through a static pointer, so it is
        // set before the first one opens and taken back when the fixture ends.
        MainTerminalUI::SetSquads(&squads);
        InstallTerminalScreens(*hud);
        GameClock::Get()->now = 10000;
    }
    ~MainTerminalTest() override {
        // Screens must be gone before the handler is withdrawn, since they read it through the
        // shared pointer.
        hud->CloseAllObjectViews();
        hud->PurgeClosedViews();
        MainTerminalUI::SetSquads(nullptr);
    }
    MainTerminalUI* Open() {
        HUDGameHudHost hudHost(*hud);
        hudHost.Windows().OpenUseScreen(*player, *terminal);
        // The use screen opens the view; this second request gets the pointer to it, or null if
        // the HUD kept none.
        return dynamic_cast<MainTerminalUI*>(hud->OpenObjectView(terminal, HUDView::kModeTerminal));
    }
    // Advances the clock first and then passes it to the screen in open. A test has to store its
    // screen there, or only the time moves on.
    void Tick(uint32_t milliseconds) {
        GameClock* clock = GameClock::Get();
        clock->now += milliseconds;
        if (MainTerminalUI* screen = open) {
            screen->OnClock(clock);
        }
    }
    static int32_t Count(const std::vector<UIButton*>& buttons) {
        int32_t found = 0;
        for (UIButton* button : buttons) {
            // The list can hold null for a button the page does not have, so its size alone would
            // not do.
            found += button != nullptr ? 1 : 0;
        }
        return found;
    }

    RecordingSquads squads;
    Avatar* player = nullptr;
    GameObject* terminal = nullptr;
    MainTerminalUI* open = nullptr;
};

TEST_F(MainTerminalTest, ASquadLeaderGetsTheSquadPageAPlatoonLeaderThePlatoonPage) {
    struct Case {
        bool leader;
        int32_t buttons;
        size_t lines;
        const char* page;
    };
    for (const Case& c :
         {Case{false, 4, 1u, "MainTerminal_Squad"}, Case{true, 7, 3u, "MainTerminal_Platoon"}}) {
        SCOPED_TRACE(c.page);
        // Set before opening, because the screen picks its page from the leadership it finds then.
        squads.platoon = c.leader;
        squads.leader = c.leader;
        MainTerminalUI* screen = Open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->IsPlatoonMode(), c.leader);
        EXPECT_EQ(screen->GetPage()->GetName(), c.page);
        EXPECT_EQ(Count(screen->GetCommandButtons()), c.buttons);
        EXPECT_EQ(screen->GetHomeBaseTexts().size(), c.lines);
        // No squad base has been set in this test, which the first line has to say in words.
        EXPECT_EQ(screen->GetHomeBaseTexts()[0]->GetText(), u"Home base: not set");
        hud->CloseAllObjectViews();
        hud->PurgeClosedViews();
    }
}

TEST_F(MainTerminalTest, WhileTheNextCommandIsHeldBackOnlyTheSquadPaneButtonWorks) {
    squads.platoon = true;
    squads.leader = true;
    squads.squadBase = {40, 4};
    open = Open();
    ASSERT_NE(open, nullptr);
    // The extra 1 makes up for the Tick(1) that refreshes the text: afterwards exactly 2500 ms are
    // left, shown as 2.50.
    squads.nextSquad = GameClock::Get()->now + 1 + 2500;
    Tick(1);
    EXPECT_EQ(open->GetTimerText()->GetText(),
              StringTable::GetInstance().GetString("@MainTerminal_TimeTilNextCommand^ 2.50~"));
    // Checked against the literal text as well, so a string table that failed to fill in the value
    // could not pass by agreeing with itself.
    EXPECT_EQ(open->GetTimerText()->GetText(), u"Next command in  2.50 s");
    for (size_t i = 0; i < open->GetCommandButtons().size(); ++i) {
        // Button 4, at index 3, opens the squad pane and sends no command, so the delay does not
        // apply to it.
        EXPECT_EQ(open->GetCommandButtons()[i]->IsEnabled(), i + 1 == 4) << "button " << i + 1;
    }
    // Once it passes every command is offered again.
    Tick(2500);
    EXPECT_EQ(open->GetTimerText()->GetText(), u"");
    EXPECT_TRUE(open->GetCommandButtons()[2]->IsEnabled());
}

TEST_F(MainTerminalTest, ACommandUploadsAndKeepsTheScreenTheSquadPaneClosesIt) {
    open = Open();
    ASSERT_NE(open, nullptr);
    open->OnButtonPressed(open->GetCommandButtons()[2]);
    EXPECT_TRUE(squads.uploading);
    EXPECT_TRUE(hud->IsViewOpen(open));
    // The text and the buttons are refreshed by the clock, not by the press itself.
    Tick(1);
    EXPECT_EQ(open->GetTimerText()->GetText(), u"Uploading the command...");
    EXPECT_FALSE(open->GetCommandButtons()[0]->IsEnabled());
    // The squad pane's button still works during the upload and, unlike a command, closes the
    // screen.
    open->OnButtonPressed(open->GetCommandButtons()[3]);
    EXPECT_FALSE(hud->IsViewOpen(open));
}

TEST_F(MainTerminalTest, WalkingSevenMetresAwayClosesItAtTheNextDistanceCheck) {
    open = Open();
    ASSERT_NE(open, nullptr);
    // Lets a distance check run at the start, so the following ticks are measured from a known
    // time.
    Tick(250);
    player->SetPosition(Vector3d(6.9f, 0.0f, 0.0f));
    Tick(250);
    EXPECT_TRUE(hud->IsViewOpen(open));
    // Exactly 7.0 is already too far, while 6.9 was not. The last check was at the previous tick,
    // so after 100 ms none is due, and 100 + 150 = 250 brings the next one.
    player->SetPosition(Vector3d(7.0f, 0.0f, 0.0f));
    Tick(100);
    EXPECT_TRUE(hud->IsViewOpen(open)) << "checked at most every 250 ms";
    Tick(150);
    EXPECT_FALSE(hud->IsViewOpen(open));
}

TEST_F(MainTerminalTest, BecomingPlatoonLeaderClosesOnceAndAsksForTheOtherPage) {
    open = Open();
    ASSERT_NE(open, nullptr);
    // The handler must show the new state before the message goes out, since the screen compares
    // it with the page it has open.
    squads.platoon = true;
    squads.leader = true;
    Notify(player, Avatar_PlatoonChanged);
    EXPECT_FALSE(hud->IsViewOpen(open));
    // The closed screen has not been purged yet; a second message must not make it ask again, so
    // guid 40 is expected just once.
    Notify(player, Avatar_PlatoonPositionChanged);
    EXPECT_EQ(squads.reopen, std::vector<uint16_t>{40});
}

TEST_F(MainTerminalTest, WithoutItsPageTheScreenIsNotKept) {
    auto* page =
        static_cast<UIPage*>(hudPage->GetObjectFromPathTyped("MainTerminal_Squad", UITypeId::Page));
    ASSERT_NE(page, nullptr);
    // Holds a reference of its own, so the page outlives its removal from the HUD page and can be
    // put back at the end.
    UIRef<UIPage> kept(page);
    ASSERT_TRUE(hudPage->RemoveChild(page));
    EXPECT_EQ(Open(), nullptr);
    // A screen that cannot bind its page must not stay behind in the HUD as an open view.
    EXPECT_EQ(hud->GetOpenViewCount(), 0u);
    ASSERT_TRUE(hudPage->AddChild(page));
}

}  // namespace mainterminaltest
