// The HUD's small timed windows on the sample markup: the award and rank
// popups on the game session's timed events, the grief indicator, the
// respawn menu's countdown and the help popup's queue.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/Services.h"
#include "core/files/DataBaseManager.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/status/HUDAwardPopup.h"
#include "knclient/hud/status/HUDRankPopup.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/ExclamationHelp.h"
#include "knclient/hud/windows/HUDDialog.h"
#include "knclient/hud/windows/HUDGrief.h"
#include "knclient/hud/windows/HUDRespawnMenu.h"
#include "knclient/options/Settings.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "packwriter/PackWriter.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// Drives the HUD's small windows through HUDFixture's sample markup and checks what they show
// after exact steps of time. Each kind of time is moved by hand: Run advances the game clock and
// then the timed events, Tick steps the UI effectors that carry fades, and the respawn menu and
// help popup get their times or deltas straight from the test. The tests usually stop one step
// short of a deadline and then cross it, which pins down the exact moment of a change. The derived
// fixtures add the window under test, and the recording chat manager lets tests count the lines
// the HUD sends.
class HUDPopupsTest : public HUDFixture {
protected:
    HUDPopupsTest() {
        // The game's page shows, as it does in a zone.
        hudPage->SetVisible(true);
        hud->SetChatManager(&chat);
        // Brings the timed events up to the clock's present before a test starts a timer, so that
        // the later Run steps are measured from here.
        game->GetTimedEvents()->Update(clock.Now());
    }
    // The chat recorder is a member of this class and dies before the base fixture's members, so
    // the HUD has to let go of the pointer first.
    ~HUDPopupsTest() override { hud->SetChatManager(nullptr); }
    // The game clock and its timed events move on.
    void Run(uint32_t milliseconds) {
        // The clock must move before the update, since the update is handed the new time. The
        // whole span arrives in one update, so Run(1999) followed by Run(1) tests both sides of a
        // 2000 ms deadline.
        clock.Advance(milliseconds);
        game->GetTimedEvents()->Update(clock.Now());
    }
    // Steps the effectors by count and leaves the game clock alone, so a fade advances only when a
    // test asks for it.
    static void Tick(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            UIManager::GetInstance()->StepEffectors();
        }
    }
    // A missing widget gives "(none)", which fails the comparison with a readable value instead of
    // dereferencing null.
    static std::u16string Shown(const UIText* text) {
        return text != nullptr ? text->GetLocalText() : u"(none)";
    }
    RecordingChatManager chat;
};

// --- award and rank popups ----------------------------------------------------

TEST_F(HUDPopupsTest, AwardsQueuedWithTheMapLoadedShowOneAfterAnother) {
    auto* popup = hud->GetWindowAs<HUDAwardPopup>(HUDRole::kAwardPopup);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetText(), nullptr);
    // With this bit set the first award shows as soon as it is queued; the next test covers the
    // wait when it is clear.
    game->SetStateBit(KorvaneGame::kBitMapLoaded, true);
    popup->QueueAward(u"First", true, 2);
    popup->QueueAward(u"Second", false, 3);
    popup->QueueAward(u"Third", true, 1);
    EXPECT_TRUE(popup->IsVisible());
    EXPECT_EQ(Shown(popup->GetText()), u"First");
    // The award on display has already left the queue, so three queued awards leave two.
    EXPECT_EQ(popup->GetQueue().size(), 2u);
    // The awards last 2, 3 and 1 seconds, so the changes fall at 2000, 5000 and 6000 ms after
    // queuing. Each wait starts when the award before it ends.
    Run(1999);
    EXPECT_EQ(Shown(popup->GetText()), u"First");
    Run(1);
    EXPECT_EQ(Shown(popup->GetText()), u"Second");
    Run(2999);
    EXPECT_EQ(Shown(popup->GetText()), u"Second");
    Run(1);
    EXPECT_EQ(Shown(popup->GetText()), u"Third");
    EXPECT_TRUE(popup->IsVisible());
    Run(1000);
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_FALSE(popup->IsTimerPending());
    // Each was echoed to the chat once, in order.
    ASSERT_EQ(chat.systemLines.size(), 3u);
    EXPECT_EQ(chat.systemLines[0], u"First");
    EXPECT_EQ(chat.systemLines[2], u"Third");
}

TEST_F(HUDPopupsTest, AnAwardQueuedWhileTheMapLoadsWaitsForItAndThenItsOwnSeconds) {
    auto* popup = hud->GetWindowAs<HUDAwardPopup>(HUDRole::kAwardPopup);
    ASSERT_NE(popup, nullptr);
    // The map bit is clear here, so the popup starts its map-wait timer instead of showing the
    // text, and after 5000 ms it is still waiting on that same timer.
    popup->QueueAward(u"Early", false, 3);
    EXPECT_EQ(popup->GetPendingTimer(), HUDAwardPopup::kMapWaitTimer);
    Run(5000);
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(popup->GetPendingTimer(), HUDAwardPopup::kMapWaitTimer);
    game->SetStateBit(KorvaneGame::kBitMapLoaded, true);
    // The loaded map is noticed by the wait timer, not by setting the bit: within 500 ms the popup
    // has moved on to its display timer.
    Run(500);
    EXPECT_EQ(popup->GetPendingTimer(), HUDAwardPopup::kDisplayTimer);
    // The first display timer runs for the award's own 3 seconds before the text appears. The text
    // then stays for another 3 seconds, so this award takes 6 seconds from the end of the map wait
    // to hiding.
    Run(2999);
    EXPECT_FALSE(popup->IsVisible());
    Run(1);
    EXPECT_TRUE(popup->IsVisible());
    EXPECT_EQ(Shown(popup->GetText()), u"Early");
    Run(3000);
    EXPECT_FALSE(popup->IsVisible());
    // The HUD's own awards go the same way: ten seconds each.
    hud->ShowAwardPopup(u"Marksman", true);
    EXPECT_EQ(Shown(popup->GetText()), u"Marksman");
    EXPECT_EQ(popup->GetSeconds(), 10);
}

TEST_F(HUDPopupsTest, ASecondRankReplacesTheFirstAndEmpireThreeKeepsTheLogos) {
    auto* popup = hud->GetWindowAs<HUDRankPopup>(HUDRole::kRankPopup);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetLeftIcon(), nullptr);
    auto* logo = static_cast<UIImageStyle*>(
        hudPage->GetObjectFromPathTyped("/Icons.HUD.Mini_Logo_OL", UITypeId::ImageStyle));
    ASSERT_NE(logo, nullptr);
    popup->ShowRank(u"Rank one", 1, 10);
    EXPECT_TRUE(popup->IsVisible());
    EXPECT_EQ(popup->GetLeftIcon()->GetStyle(), logo);
    EXPECT_EQ(popup->GetRightIcon()->GetStyle(), logo);
    // Half of the first rank's 10 seconds is gone when the second arrives. The popup is still
    // visible 9999 ms later, so the second call restarts the full time rather than inheriting the
    // 5 seconds that were left.
    Run(5000);
    popup->ShowRank(u"Rank two", 3, 10);
    EXPECT_EQ(Shown(popup->GetText()), u"Rank two");
    // The second call passes empire 3, yet the icons keep the style set for empire 1.
    EXPECT_EQ(popup->GetLeftIcon()->GetStyle(), logo);
    Run(9999);
    EXPECT_TRUE(popup->IsVisible());
    Run(1);
    EXPECT_FALSE(popup->IsVisible());
    // The HUD's rank change: the key filled with the new rank.
    hud->ShowRankChange(false, 3, 3);
    EXPECT_FALSE(popup->IsVisible());
    // The last two arguments are the old and the new rank. Equal ranks show nothing, 3 to 4 reads
    // as a rise and 5 to 2 as a fall; the first argument picks command rank over battle rank.
    hud->ShowRankChange(false, 3, 4);
    EXPECT_EQ(Shown(popup->GetText()), u"You have reached battle rank 4.");
    hud->ShowRankChange(true, 5, 2);
    EXPECT_EQ(Shown(popup->GetText()), u"Your command rank fell to 2.");
}

TEST_F(HUDPopupsTest, ThePlayersRankNoticeShowsOnePopupWithTheNewRank) {
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    Avatar* player = MakePlayer(7);
    auto* popup = hud->GetWindowAs<HUDRankPopup>(HUDRole::kRankPopup);
    ASSERT_NE(popup, nullptr);
    // The rank is set before the message is sent, because the message carries only the old rank
    // (3) and the popup text shows the player's current one (5).
    player->SetBattleRank(5);
    ASSERT_EQ(player->GetBattleRank(), 5u);
    // Two ranks at once: one popup, the new rank, for ten seconds.
    AvatarBattleRankChangedMessage rose(player, 3u);
    hud->NotifyObjectChanged(&rose);
    EXPECT_TRUE(popup->IsVisible());
    EXPECT_EQ(Shown(popup->GetText()), u"You have reached battle rank 5.");
    Run(9999);
    EXPECT_TRUE(popup->IsVisible());
    Run(1);
    EXPECT_FALSE(popup->IsVisible());
    // The same rank again, or another soldier's, shows nothing.
    AvatarBattleRankChangedMessage same(player, 5u);
    // The old rank in this message equals the player's current rank of 5, so there is no change to
    // announce.
    hud->NotifyObjectChanged(&same);
    EXPECT_FALSE(popup->IsVisible());
    GameObject* other = objects.Create("avatar", 8);
    AvatarBattleRankChangedMessage others(other, 1u);
    hud->NotifyObjectChanged(&others);
    EXPECT_FALSE(popup->IsVisible());
}

TEST_F(HUDPopupsTest, TwoFriendlyHitsInFiveSecondsPlayTheSoundOnceAndFlashTwice) {
    PackWriter pack;
    pack.AddFile("player_hit_friendly_feedback.wav",
                 soundwriter::BuildWav(soundwriter::MakeTone(22050, 16, 1, 100), 22050, 16, 1));
    ASSERT_TRUE(pack.Write(folder.Join("sounds.pak")));
    ASSERT_TRUE(DataBaseManager::CreateInstance(folder.Path()).OpenPack("sounds"));
    auto madeDevice = std::make_unique<platform::sound::NullAudioDevice>();
    // The raw pointer is taken before the move, as SoundSystem takes over the unique_ptr. It is
    // valid for counting calls as long as the sound system lives.
    platform::sound::NullAudioDevice* device = madeDevice.get();
    SoundSystem sound(std::move(madeDevice), folder.Path());
    // Declared after the sound system so that it is destroyed first, ending the registration while
    // the object still exists.
    ScopedService<SoundSystem> scoped(&sound);
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    Avatar* player = MakePlayer(7);
    player->SetActive(true);
    UIWidget* flash = hud->GetGriefFeedback();
    ASSERT_NE(flash, nullptr);
    ASSERT_FLOAT_EQ(flash->GetOpacity(), 0.0f);

    // Each hit on a friend raises the grief points and flashes.
    const struct {
        // The sound's five seconds count from the last time it played, not from the last hit. The
        // second hit comes 4 seconds after the first sound and is silent; the third comes 6
        // seconds after it and plays, though only 2 seconds after the second hit. The expected
        // opacities follow 0.2 + 0.02 × points: 5 gives 0.3, 8 gives 0.36 and 9 gives 0.38.
        uint32_t after;  // milliseconds since the hit before
        float points;
        float opacity;
        int32_t sounds;
    } hits[] = {{0, 5.0f, 0.3f, 1}, {4000, 8.0f, 0.36f, 1}, {2000, 9.0f, 0.38f, 2}};
    for (const auto& hit : hits) {
        SCOPED_TRACE(hit.points);
        // Only the clock and timed events move here. No effector is stepped, so the opacity read
        // below is the one the hit has just set.
        Run(hit.after);
        player->SetGriefPoints(hit.points);
        EXPECT_NEAR(flash->GetOpacity(), hit.opacity, 1e-5f);
        EXPECT_EQ(device->CountCalls("PlaySample"), hit.sounds);
    }
    DataBaseManager::DestroyInstance();
}

TEST_F(HUDPopupsTest, BothPopupsDrawTheirBackgroundAtTheirOwnOpacityFromTheStart) {
    // Attached with the HUD: the base's default opacity must not stay on the
    // background, hovered or not.
    for (HUDRole role : {HUDRole::kAwardPopup, HUDRole::kRankPopup}) {
        HUDWindow* popup = hud->GetWindow(role);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->GetBackground(), nullptr);
        EXPECT_FLOAT_EQ(popup->GetBackground()->GetOpacity(), 0.6f);
        // Highlighting is the other moment at which the base window could put its own opacity on
        // the background, so the value is checked again afterwards.
        popup->SetHighlighted(true);
        EXPECT_FLOAT_EQ(popup->GetBackground()->GetOpacity(), 0.6f);
    }
}

// --- the grief indicator ---------------------------------------------------------

TEST_F(HUDPopupsTest, GriefPointsAddUpWhileShownAndStartAfreshOnceFaded) {
    HUDGrief* grief = hud->GetGriefIndicator();
    ASSERT_NE(grief, nullptr);
    ASSERT_NE(grief->GetIndicator(), nullptr);
    ASSERT_NE(grief->GetText(), nullptr);
    EXPECT_FLOAT_EQ(grief->GetIndicator()->GetOpacity(), 0.0f);
    grief->AddGriefPoints(5.0f);
    EXPECT_EQ(Shown(grief->GetText()), u"+5");
    EXPECT_FLOAT_EQ(grief->GetIndicator()->GetOpacity(), 1.0f);
    EXPECT_EQ(grief->GetCurrentIcon(), "small_bo_logo");  // empire 3 at first
    grief->AddGriefPoints(3.0f);
    EXPECT_EQ(Shown(grief->GetText()), u"+8");
    // The indicator holds for about three seconds: after 2.9 the five ticks would reveal a fade
    // that had begun too early, and it is still fully opaque.
    hud->UpdateGameFrame(2.9f);
    Tick(5);
    EXPECT_FLOAT_EQ(grief->GetIndicator()->GetOpacity(), 1.0f);
    // The total is now 3.1 seconds, which starts the fade, and 61 effector steps are enough to
    // finish it. Points added after that start a new sum, so the text is "+2" and not "+10".
    hud->UpdateGameFrame(0.2f);
    Tick(61);
    EXPECT_FLOAT_EQ(grief->GetIndicator()->GetOpacity(), 0.0f);
    grief->AddGriefPoints(2.0f);
    EXPECT_EQ(Shown(grief->GetText()), u"+2");
    const struct {
        int32_t empire;
        const char* icon;
    } logos[] = {{0, "small_au_logo"},
                 {1, "small_ol_logo"},
                 {2, "small_zu_logo"},
                 {3, "small_bo_logo"},
                 {7, ""},
                 {-1, ""}};
    // Empires 0 to 3 each have a logo; a number on either side of that range leaves the icon name
    // empty.
    for (const auto& row : logos) {
        grief->SetEmpire(row.empire);
        EXPECT_EQ(grief->GetCurrentIcon(), row.icon) << row.empire;
    }
}

TEST_F(HUDPopupsTest, GriefCrossingALevelWarnsInTheChatAndTheThirdLocksTheEquipment) {
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord()});
    Avatar* player = MakePlayer(7);
    player->SetActive(true);
    ASSERT_NE(player->GetClientObject(), nullptr);
    HUDGrief* grief = hud->GetGriefIndicator();
    ASSERT_NE(grief, nullptr);
    // The levels start at 0, 20, 500, 1000 and 2000 points.
    const struct {
        // The new absolute total, not an amount to add. By the level starts above, 10 is level 0,
        // 25 and 30 are level 1, 600 is level 2, 400 is level 1 again, 0 is level 0 and 1500 is
        // level 3. A line appears only when the level changes, so 25 to 30 is silent.
        float points;
        const char16_t* line;  // the chat line, or none
        bool dialog;
    } steps[] = {
        {10.0f, nullptr, false},
        {25.0f, u"You have hurt your own empire. Keep doing so and you will lose your weapons.",
         false},
        {30.0f, nullptr, false},
        {600.0f, u"Last warning: one more friendly hit may lock your equipment.", false},
        {400.0f, u"Your grief level has fallen to 1.", false},
        // Straight past two levels: only the lock.
        {0.0f, u"Your grief level has fallen to 0.", false},
        {1500.0f, nullptr, true},
    };
    // The rows depend on their order, as each one starts from the grief the row before it left.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.points);
        const size_t lines = chat.systemLines.size();
        // Both values must be read before SetGriefPoints changes them. The indicator is compared
        // by its increase because its sum ignores falls: after the step down to 0 it still holds
        // the 600 points gathered earlier.
        const float before = grief->GetGriefPoints();
        const float old = player->GetGriefPoints();
        player->SetGriefPoints(step.points);
        if (step.line != nullptr) {
            ASSERT_EQ(chat.systemLines.size(), lines + 1);
            EXPECT_EQ(chat.systemLines.back(), step.line);
        } else {
            EXPECT_EQ(chat.systemLines.size(), lines);
        }
        std::string dialog;
        EXPECT_EQ(ui->GetFrontmostDialog(&dialog, {}) != nullptr, step.dialog);
        // Only a rise reaches the indicator.
        EXPECT_FLOAT_EQ(grief->GetGriefPoints() - before,
                        step.points > old ? step.points - old : 0.0f);
    }
    // The lock is the UI module's message dialog, which only hides on OK.
    std::u16string value;
    ASSERT_TRUE(root->GetProperty("Dialogs.DefaultOKDialog.Text.Text", value));
    EXPECT_EQ(value, u"@GriefEquipmentLock");
    ASSERT_TRUE(root->GetProperty("Dialogs.DefaultOKDialog.OK.OnPress", value));
    EXPECT_EQ(value, u"ui_hidedialog");
    // The HUD's own message dialog stays unused, which shows that the lock went through the UI
    // module alone.
    EXPECT_EQ(hud->GetMessageDialog(), nullptr);
}

TEST_F(HUDPopupsTest, AWeaponsLockCountsDownAndItsEndFadesTheIndicator) {
    HUDGrief* grief = hud->GetGriefIndicator();
    ASSERT_NE(grief, nullptr);
    grief->AddGriefPoints(5.0f);
    // 125 seconds is 2 × 60 + 5, shown as 02:05. The lock takes over the indicator: the 5 points
    // gathered before are cleared, and points added while it lasts are ignored.
    hud->GetGameHudHost().Player().SetGriefTime(125);
    EXPECT_EQ(Shown(grief->GetText()), u"02:05");
    EXPECT_EQ(grief->GetCurrentIcon(), "grief_weapons_lock_icon");
    EXPECT_FLOAT_EQ(grief->GetGriefPoints(), 0.0f);
    grief->AddGriefPoints(4.0f);
    EXPECT_FLOAT_EQ(grief->GetGriefPoints(), 0.0f);
    EXPECT_EQ(Shown(grief->GetText()), u"02:05");
    grief->SetWeaponsLock(1);
    EXPECT_EQ(Shown(grief->GetText()), u"00:01");
    // A running lock keeps the display time at its full value, so the indicator does not start to
    // fade between countdown updates.
    EXPECT_FLOAT_EQ(grief->GetDisplayTime(), HUDGrief::kDisplayTime);
    grief->SetWeaponsLock(0);
    EXPECT_EQ(Shown(grief->GetText()), u"");
    EXPECT_EQ(grief->GetCurrentIcon(), "");
    // After the lock ends, one short frame is enough to start the fade; there is no three-second
    // hold as there is after added points.
    hud->UpdateGameFrame(0.02f);
    Tick(61);
    EXPECT_FLOAT_EQ(grief->GetIndicator()->GetOpacity(), 0.0f);
}

// --- the respawn menu -----------------------------------------------------------

class HUDRespawnMenuTest : public HUDPopupsTest {
protected:
    // Fatal assertions can't be used in a constructor, so the lookup is stored here and each test
    // checks the pointer before using it.
    HUDRespawnMenuTest() { menu = hud->GetWindowAs<HUDRespawnMenu>(HUDRole::kRespawnMenu); }
    HUDRespawnMenu* menu = nullptr;
};

TEST_F(HUDRespawnMenuTest, TheCountdownRunsDownTheBarOneFrameBehind) {
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetReleaseProgress(), nullptr);
    ASSERT_NE(menu->GetOkButton(), nullptr);
    // The total is 10000 ms with 5000 ms left, so the bar starts from half and not from full.
    hud->GetGameHudHost().Combat().ShowDeathWindow(true, 10000, 5000);
    ASSERT_TRUE(menu->IsVisible());
    EXPECT_TRUE(menu->HasFlag(HUDWindow::kNeedsMouse));
    // A marker value that the countdown would not produce: if the first update drew the bar, it
    // would read 0.5 instead of 0.9.
    menu->GetReleaseProgress()->SetProgress(0.9f);
    hud->Update(20000);  // the first update only takes the time
    EXPECT_EQ(menu->GetRemainingTime(), 5000);
    EXPECT_FLOAT_EQ(menu->GetReleaseProgress()->GetProgress(), 0.9f);
    // The bar is drawn from the time left before this update's 1000 ms are taken off: 5000 / 10000
    // gives 0.5, and only then does the remainder drop to 4000.
    hud->Update(21000);
    EXPECT_FLOAT_EQ(menu->GetReleaseProgress()->GetProgress(), 0.5f);
    EXPECT_EQ(menu->GetRemainingTime(), 4000);
    EXPECT_TRUE(menu->GetOkButton()->IsVisible());
    // Five seconds pass with only 4000 ms left, so the remainder stops at 0 instead of going
    // negative. The bar still shows the earlier 4000 / 10000, and the next update brings it to 0.
    hud->Update(26000);
    EXPECT_EQ(menu->GetRemainingTime(), 0);
    EXPECT_FALSE(menu->GetOkButton()->IsVisible());
    EXPECT_FLOAT_EQ(menu->GetReleaseProgress()->GetProgress(), 0.4f);
    hud->Update(26016);
    EXPECT_FLOAT_EQ(menu->GetReleaseProgress()->GetProgress(), 0.0f);
    // Alive again: the menu goes.
    hud->GetGameHudHost().Combat().ShowDeathWindow(false, 0, 0);
    EXPECT_FALSE(menu->IsVisible());
}

TEST_F(HUDRespawnMenuTest, AHiddenPageOnlyMovesTheTimeAndAZeroTotalDrawsAnEmptyBar) {
    ASSERT_NE(menu, nullptr);
    // The times are set without showing the menu. The updates then move the last-update time to
    // 2000 but take nothing off the 5000 ms.
    menu->SetTimes(10000, 5000);
    menu->UpdateRelease(1000);
    menu->UpdateRelease(2000);
    EXPECT_EQ(menu->GetRemainingTime(), 5000);
    EXPECT_EQ(menu->GetLastUpdate(), 2000u);
    // Showing the menu also starts its timing afresh. The update at 3000 only takes the time,
    // although the last one was at 2000, so just the 500 ms up to 3500 are deducted and 2500
    // remain. With a total of 0 the bar is set to 0 while the countdown runs on.
    hud->ShowRespawnMenu(0, 3000);
    hud->Update(3000);
    hud->Update(3500);
    EXPECT_FLOAT_EQ(menu->GetReleaseProgress()->GetProgress(), 0.0f);
    EXPECT_EQ(menu->GetRemainingTime(), 2500);
    // Pressing OK empties the time: an empty bar and no button next update.
    hud->ShowRespawnMenu(10000, 8000);
    hud->Update(4000);
    // The first update has only taken the time, so 8000 ms are still left and the drop to 0 comes
    // from the button alone.
    menu->OnButtonPressed(menu->GetOkButton());
    EXPECT_EQ(menu->GetRemainingTime(), 0);
    hud->Update(4100);
    EXPECT_FLOAT_EQ(menu->GetReleaseProgress()->GetProgress(), 0.0f);
    EXPECT_FALSE(menu->GetOkButton()->IsVisible());
}

// --- the help popup ---------------------------------------------------------------

class ExclamationHelpTest : public HUDPopupsTest {
protected:
    // Settings is shared by the whole process, so the old value is saved before the option is
    // switched on and the destructor puts it back for later tests.
    ExclamationHelpTest() : mWasOn(Settings::GetInstance().GetBool(ExclamationHelp::kOption)) {
        Settings::GetInstance().SetExclamationHelp(true);
        help = hud->GetWindowAs<ExclamationHelp>(HUDRole::kExclamationHelp);
        // Object help is queued by key, and the tests expect the text found under that key:
        // "@HelpA" appears in the queue as "Object help A".
        AddStrings("@HelpA=Object help A\n@HelpB=Object help B\n");
    }
    ~ExclamationHelpTest() override { Settings::GetInstance().SetExclamationHelp(mWasOn); }
    // Updates until the state is reached (at most a few hundred steps).
    void UpdateUntil(int32_t state, float dt = 0.05f) {
        // With the default delta, 400 steps cover 20 seconds of popup time, more than the delays
        // and display times used here. A failed assertion below leaves only this helper; the
        // calling test carries on.
        for (int i = 0; i < 400 && help->GetState() != state; ++i) {
            help->Update(dt);
        }
        ASSERT_EQ(help->GetState(), state);
    }
    std::u16string Front() const {
        return help->GetQueue().empty() ? u"(empty)" : help->GetQueue().front().text;
    }
    ExclamationHelp* help = nullptr;

private:
    bool mWasOn;
};

TEST_F(ExclamationHelpTest, ObjectHelpInterruptsAFadingInTimedTextWhichComesBackLater) {
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->GetText(), nullptr);
    // The numbers are the delay before showing and the seconds on display. Timed help does not
    // count as queued help, which is reported only for object help.
    help->AddTimedHelp(u"Timed", 0.0f, 5.0f, false);
    EXPECT_FALSE(help->HasQueuedHelp());
    UpdateUntil(ExclamationHelp::kFadingIn);
    // A small step that keeps the popup in the middle of its fade, the state in which the
    // interruption is to be tested.
    help->Update(0.1f);
    ASSERT_EQ(help->GetState(), ExclamationHelp::kFadingIn);
    help->QueueHelp("@HelpA", nullptr, nullptr, 5.0f, false);
    EXPECT_TRUE(help->HasQueuedHelp());
    ASSERT_EQ(help->GetQueue().size(), 2u);
    EXPECT_EQ(Front(), u"Object help A");
    // The interrupted text is put behind the object help with a delay of 1 second, though it was
    // first added with none.
    EXPECT_FLOAT_EQ(help->GetQueue()[1].delay, 1.0f);
    // Queuing only resets the state; the new text reaches the widget at the next update.
    EXPECT_EQ(help->GetState(), ExclamationHelp::kIdle);
    help->Update(0.01f);
    EXPECT_EQ(Shown(help->GetText()), u"Object help A");
}

TEST_F(ExclamationHelpTest, AnotherWindowDismissesAnUnreadTextWhichComesBackButEscapeDropsIt) {
    ASSERT_NE(help, nullptr);
    help->QueueHelp("@HelpA", nullptr, nullptr, 5.0f, false);
    UpdateUntil(ExclamationHelp::kShowing);
    // Windows closed for another one: the text, hardly seen, waits to come back.
    EXPECT_TRUE(hud->CloseAllWindows(false));
    EXPECT_FALSE(help->IsVisible());
    EXPECT_EQ(help->GetState(), ExclamationHelp::kIdle);
    EXPECT_EQ(Front(), u"Object help A");
    UpdateUntil(ExclamationHelp::kShowing);
    EXPECT_TRUE(help->IsVisible());
    // Closed outright, as the escape key closes windows: gone for good.
    EXPECT_TRUE(hud->CloseAllWindows(true));
    EXPECT_FALSE(help->IsVisible());
    EXPECT_EQ(Front(), u"(empty)");
}

TEST_F(ExclamationHelpTest, ASecondObjectHelpReplacesOneSeenForLongEnough) {
    ASSERT_NE(help, nullptr);
    help->QueueHelp("@HelpA", nullptr, nullptr, 5.0f, false);
    UpdateUntil(ExclamationHelp::kShowing);
    EXPECT_TRUE(help->IsVisible());
    EXPECT_FLOAT_EQ(help->GetWidget()->GetOpacity(), 1.0f);
    // The first text has now been fully shown for 0.7 seconds, which is enough for it to count as
    // seen. The second help therefore takes its place at once, leaving one entry without a delay,
    // where a text that was hardly seen would be kept.
    help->Update(0.7f);
    help->QueueHelp(StringRef("@HelpB"), nullptr, nullptr, 5.0f, false);
    ASSERT_EQ(help->GetQueue().size(), 1u);
    EXPECT_EQ(Front(), u"Object help B");
    EXPECT_FLOAT_EQ(help->GetQueue().front().delay, 0.0f);
    // The state moves by one stage per update: this step goes from idle to waiting, and the next,
    // with no delay to wait for, begins the fade.
    help->Update(0.01f);
    EXPECT_EQ(help->GetState(), ExclamationHelp::kWaiting);
    help->Update(0.01f);
    EXPECT_EQ(help->GetState(), ExclamationHelp::kFadingIn);
    // Null and empty keys queue nothing.
    help->QueueHelp(StringRef(), nullptr, nullptr, 5.0f, false);
    help->QueueHelp(StringRef(""), nullptr, nullptr, 5.0f, false);
    EXPECT_EQ(help->GetQueue().size(), 1u);
    // A shown text runs its time, fades out and hides the popup.
    UpdateUntil(ExclamationHelp::kShowing);
    // Larger steps of half a second carry the popup through its 5 seconds and the fade-out. The
    // entry leaves the queue only by the time it is idle again.
    UpdateUntil(ExclamationHelp::kIdle, 0.5f);
    EXPECT_FALSE(help->IsVisible());
    EXPECT_TRUE(help->GetQueue().empty());
}

TEST_F(ExclamationHelpTest, TimedHelpQueuesBehindItsKindOrAtItsFront) {
    ASSERT_NE(help, nullptr);
    help->AddTimedHelp(u"T1", 3.0f, 5.0f, false);
    help->AddTimedHelp(u"T2", 3.0f, 5.0f, false);
    EXPECT_FALSE(help->HasQueuedHelp());
    help->QueueHelp("@HelpA", nullptr, nullptr, 5.0f, false);
    // The last argument asks for the front, but only among timed texts: T3 passes T1 and T2 and
    // still stays behind the object help. No update runs in this test, so the order comes from
    // queuing alone.
    help->AddTimedHelp(u"T3", 3.0f, 5.0f, true);
    help->AddTimedHelp(u"T4", 3.0f, 5.0f, false);
    std::u16string order;
    for (const ExclamationHelp::HelpEntry& entry : help->GetQueue()) {
        order += entry.text + u" ";
    }
    EXPECT_EQ(order, u"Object help A T3 T1 T2 T4 ");
    EXPECT_TRUE(help->HasQueuedHelp());
    // Object help in the queue is also visible through the host, which reports help as blocked.
    EXPECT_TRUE(hud->GetGameHudHost().Notices().IsHelpBlocked());
}

TEST_F(ExclamationHelpTest, ATallTextKeepsThePageAt450AndShowsTheScrollBar) {
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->GetScroll(), nullptr);
    std::u16string text;
    for (int i = 0; i < 40; ++i) {
        text += u"Line of help\n";
    }
    help->AddTimedHelp(text, 0.0f, 5.0f, false);
    // The page is measured once the text is put up, so the size and the scroll bar can be checked
    // as soon as the fade begins.
    UpdateUntil(ExclamationHelp::kFadingIn);
    EXPECT_EQ(help->GetWidget()->GetHeight(), ExclamationHelp::kMaxHeight);
    EXPECT_GT(help->GetText()->GetScrollExtent().y, help->GetText()->GetHeight());
    EXPECT_TRUE(help->GetScroll()->IsVisible());
    // A short one fits: no scroll bar.
    help->Hide();
    // Queued at the front so that this text is the next one shown, even if the tall one is still
    // waiting.
    help->AddTimedHelp(u"Short", 0.0f, 5.0f, true);
    UpdateUntil(ExclamationHelp::kFadingIn);
    EXPECT_LT(help->GetWidget()->GetHeight(), ExclamationHelp::kMaxHeight);
    EXPECT_FALSE(help->GetScroll()->IsVisible());
}

TEST_F(ExclamationHelpTest, SwitchingTheOptionOffEmptiesTheQueueAtTheNextUpdate) {
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(hud->GetGameHudHost().Notices().QueueExclamationHelp("@HelpA", 5.0f, 0));
    UpdateUntil(ExclamationHelp::kFadingIn);
    help->AddTimedHelp(u"T1", 3.0f, 5.0f, false);
    Settings::GetInstance().SetExclamationHelp(false);
    // The text being shown stays in the queue along with T1, so there are two entries. Changing
    // the option does not touch them; the next update clears both and hides the popup.
    EXPECT_EQ(help->GetQueue().size(), 2u);
    help->Update(0.01f);
    EXPECT_TRUE(help->GetQueue().empty());
    EXPECT_FALSE(help->IsVisible());
    // Off, nothing is queued.
    help->AddTimedHelp(u"T2", 3.0f, 5.0f, false);
    EXPECT_TRUE(help->GetQueue().empty());
}

}  // namespace
}  // namespace hudtest
