// The rabbit window on the sample markup: the score rows, the carrier with
// its sounds, the distance and height arrows, the waypoint to the rabbit,
// the end of a game and a reset, the stats button and the two layouts, and
// the updates reaching it from the game session.
#include <string>
#include <vector>

#include "core/files/IniFile.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/HUDRabbit.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/options/Settings.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// The window's sounds go to the frame queue, so the tests need a world that has one they can read.
class RabbitQueueWorld : public gametest::RecordingWorld {
public:
    DeferredCommandQueue* GetFrameQueue() override { return &queue; }
    DeferredCommandQueue queue;
};

class HUDRabbitTest : public HUDFixture {
protected:
    HUDRabbitTest() {
        objects.Initialize();
        // The two balls differ only in their ball_type, which is what the window must look at to
        // tell the rabbit from a flag.
        objects.AddRecords({gametest::AvatarRecord(),
                            gametest::DrivenJeepRecord(),
                            {"rabbit", {{"type", "ball"}, {"ball_type", "rabbit"}}},
                            {"flag", {{"type", "ball"}, {"ball_type", "capture_flag"}}}});
        hudPage->SetVisible(true);
        hud->SetChatManager(&chat);
        game->SetHud(hud->GetGameHud());
        game->SetWorld(&queueWorld);
        game->SetSquadHandler(&squads);
        game->GetTimedEvents()->Update(clock.Now());
        // The settings are one object shared by the whole test program, so the values found here
        // are kept and put back by the destructor.
        mDropWas = Settings::GetInstance().GetBool("sound rabbit drop");
        mResetWas = Settings::GetInstance().GetBool("sound rabbit reset");
        Settings::GetInstance().SetBool("sound rabbit drop", true);
        Settings::GetInstance().SetBool("sound rabbit reset", true);
        // Options made now take the configuration machine.ini names, and
        // with it a layout file in the working folder: the test's own folder
        // is the one its windows write.
        EXPECT_TRUE(ui->SetLayoutConfiguration(folder.Path(), "user"));
    }
    // The chat manager is a member of this class and is destroyed before the base fixture that
    // holds the HUD, so the HUD has to let go of it first.
    ~HUDRabbitTest() override {
        Settings::GetInstance().SetBool("sound rabbit drop", mDropWas);
        Settings::GetInstance().SetBool("sound rabbit reset", mResetWas);
        if (hud != nullptr) {
            hud->SetChatManager(nullptr);
        }
    }
    HUDRabbit* Window() const { return hud->GetWindowAs<HUDRabbit>(HUDRole::kRabbitStatus); }
    // The name matters: the window takes the player for the carrier only if both the name and the
    // empire of an update match.
    Avatar* Player(int32_t empire, const Vector3d& at = Vector3d()) {
        Avatar* avatar = MakePlayer(10);
        avatar->SetName(u"Me");
        avatar->SetEmpire(empire);
        avatar->SetPosition(at);
        return avatar;
    }
    void Run(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        game->GetTimedEvents()->Update(clock.Now());
    }
    // Updates of a running game, as the game session hands them on.
    void SendScores(uint32_t e0, uint32_t e1, uint32_t e2) {
        RabbitUpdateMessage message;
        // The mask tells which parts of the message count. The low three bits stand for the three
        // scores; the helpers below use 0x10 for the empire, 0x20 for the name and 0x40 for the
        // position.
        message.mMask = 0x7;
        message.mValues[0] = e0;
        message.mValues[1] = e1;
        message.mValues[2] = e2;
        game->Receiver().OnRabbitUpdate(message);
    }
    // Without a name only the empire is sent. Empire 3 stands for no carrier: the rabbit lies on
    // the ground.
    void SendCarrier(uint32_t empire, const std::u16string* name = nullptr) {
        RabbitUpdateMessage message;
        message.mMask = 0x10 | (name != nullptr ? 0x20 : 0);
        message.mEmpire = empire;
        if (name != nullptr) {
            message.mName = *name;
        }
        game->Receiver().OnRabbitUpdate(message);
    }
    void SendAt(float x, float y, float z) {
        RabbitUpdateMessage message;
        message.mMask = 0x40;
        message.mPosition[0] = x;
        message.mPosition[1] = y;
        message.mPosition[2] = z;
        game->Receiver().OnRabbitUpdate(message);
    }
    // Gives the names of all sounds since the test began. The queue is not emptied in between, so
    // each expected list also contains the earlier sounds.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < queueWorld.queue.GetSoundCount(); ++i) {
            const SoundRequest& sound = queueWorld.queue.GetSound(i);
            EXPECT_EQ(sound.kind, SoundRequest::kTwoD);
            out.push_back(sound.name.c_str());
        }
        return out;
    }
    // Arguments follow the key after a caret and end with a tilde, as in the distance and winner
    // texts below.
    static std::u16string Text(const std::string& key) {
        return StringTable::GetInstance().Lookup(key);
    }
    static UIColor ColourOf(const UIText* text) {
        UIColor colour;
        EXPECT_TRUE(text->GetPropertyColor("TextColor", colour));
        return colour;
    }
    // The highlight is plain white; its alpha is not looked at.
    static bool IsHighlight(const UIText* text) {
        const UIColor c = ColourOf(text);
        return c.r == 255 && c.g == 255 && c.b == 255;
    }

    RecordingChatManager chat;
    RabbitQueueWorld queueWorld;
    // Keeps each waypoint request as text: the waypoint's number, x, y, z and the zone, or "clear"
    // and the number.
    gametest::WaypointSquads squads;
    bool mDropWas = true;
    bool mResetWas = true;
};

// After the player's empire, equal scores follow the empire number and not the former rows. The
// second case shows it: from rows 1, 0, 2 with all scores 0 and a player of empire 2, the result
// is 2, 0, 1, not 2, 1, 0.
TEST_F(HUDRabbitTest, TheRowsListTheEmpiresHighestFirstThePlayersEmpireFirstAmongEquals) {
    ASSERT_NE(Window(), nullptr);
    EXPECT_FALSE(Window()->IsWidgetVisible());
    for (size_t row = 0; row < 3; ++row) {
        ASSERT_NE(Window()->GetScoreText(row), nullptr) << "the sample page lacks row " << row;
        EXPECT_EQ(Window()->GetScoreText(row)->GetLocalText(), u"0");
    }
    struct Case {
        int32_t player;
        uint32_t scores[3];
        std::array<uint32_t, 3> rows;
        const char16_t* top;
    };
    // Each case starts from the rows the previous one left.
    const Case cases[] = {{1, {5, 5, 3}, {1, 0, 2}, u"5"},
                          {2, {0, 0, 0}, {2, 0, 1}, u"0"},
                          {0, {1, 2, 3}, {2, 1, 0}, u"3"},
                          {0, {4, 4, 4}, {0, 1, 2}, u"4"}};
    Avatar* avatar = Player(0);
    for (const Case& c : cases) {
        // The empire changes before the scores are sent, so that they are sorted for the new one.
        avatar->SetEmpire(c.player);
        SendScores(c.scores[0], c.scores[1], c.scores[2]);
        EXPECT_EQ(Window()->GetRowEmpires(), c.rows) << c.player;
        EXPECT_EQ(Window()->GetScoreText(0)->GetLocalText(), c.top);
        for (size_t row = 0; row < 3; ++row) {
            // The cast gives both sides the same pointer type; it is the identical style object
            // that is expected, not one that looks alike.
            EXPECT_EQ(Window()->GetScoreIcon(row)->GetStyle(),
                      static_cast<UIBaseObject*>(Window()->GetEmpireLogo(c.rows[row])));
        }
    }
    // The first update of a running game showed the window.
    EXPECT_TRUE(Window()->IsWidgetVisible());
}

TEST_F(HUDRabbitTest, TheCarrierChangingPlaysItsSoundOnceAndTheRowsFollowIt) {
    ASSERT_NE(Window(), nullptr);
    Player(0);
    // Three different scores give each empire a row of its own, so the highlighted row shows which
    // empire carries.
    SendScores(1, 2, 3);
    const std::u16string other = u"Runner";
    SendCarrier(1, &other);
    EXPECT_EQ(Window()->GetCarrierText()->GetLocalText(), u"Runner");
    // Whether the text is enabled tells a carried rabbit from one on the ground.
    EXPECT_TRUE(Window()->GetCarrierText()->IsEnabled());
    EXPECT_TRUE(Window()->GetMiniCarrierIcon()->IsVisible());
    // Empire 1 holds row 1 (3, 2, 1): only that row is highlighted.
    EXPECT_FALSE(IsHighlight(Window()->GetScoreText(0)));
    EXPECT_TRUE(IsHighlight(Window()->GetScoreText(1)));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"rabbit_pickup.wav"}));

    SendCarrier(3);
    // The repeated update changes nothing, so the drop sound must not play a second time.
    SendCarrier(3);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"rabbit_pickup.wav", "rabbit_drop.wav"}));
    EXPECT_EQ(Window()->GetCarrierText()->GetLocalText(), Text("@RabbitOnGround"));
    EXPECT_FALSE(Window()->GetCarrierText()->IsEnabled());
    EXPECT_FALSE(IsHighlight(Window()->GetScoreText(1)));
    EXPECT_FALSE(Window()->GetMiniCarrierIcon()->IsVisible());

    // With the option off the carrier changes silently.
    Settings::GetInstance().SetBool("sound rabbit drop", false);
    // This is a pickup, yet the option named after the drop silences it: one setting covers both
    // sounds.
    SendCarrier(2);
    EXPECT_EQ(Sounds().size(), 2u);
    EXPECT_EQ(Window()->GetCarrierEmpire(), 2u);
}

// The sign of the difference picks the arrow and its size the opacity. A difference of 3 shows no
// arrow, 7.5 shows one at half opacity, and 12 and 20 show it in full; a ramp from 5 to 10 fits
// all six cases.
TEST_F(HUDRabbitTest, TheHeightDifferenceChoosesTheArrowAndItsOpacity) {
    ASSERT_NE(Window(), nullptr);
    ASSERT_NE(Window()->GetArrowUpStyle(), nullptr);
    ASSERT_NE(Window()->GetArrowDownStyle(), nullptr);
    Player(0, Vector3d(10.0f, 20.0f, 100.0f));
    struct Case {
        float dz;
        HUDRabbit::Arrow arrow;
        float opacity;
    };
    const Case cases[] = {
        {3.0f, HUDRabbit::Arrow::kNone, 0.0f},  {-3.0f, HUDRabbit::Arrow::kNone, 0.0f},
        {7.5f, HUDRabbit::Arrow::kUp, 0.5f},    {12.0f, HUDRabbit::Arrow::kUp, 1.0f},
        {-7.5f, HUDRabbit::Arrow::kDown, 0.5f}, {-20.0f, HUDRabbit::Arrow::kDown, 1.0f}};
    for (const Case& c : cases) {
        // The rabbit stays 4 away along y in each case, so only the height changes.
        SendAt(10.0f, 24.0f, 100.0f + c.dz);
        EXPECT_EQ(Window()->GetArrow(), c.arrow) << c.dz;
        EXPECT_FLOAT_EQ(Window()->GetArrowOpacity(), c.opacity) << c.dz;
        // Both layouts are kept up to date, whichever of them is showing.
        for (UIImage* indicator :
             {Window()->GetVerticalIndicator(), Window()->GetMiniVerticalIndicator()}) {
            EXPECT_EQ(indicator->IsVisible(), c.arrow != HUDRabbit::Arrow::kNone) << c.dz;
            // A hidden indicator's opacity and style are left open.
            if (c.arrow != HUDRabbit::Arrow::kNone) {
                EXPECT_FLOAT_EQ(indicator->GetOpacity(), c.opacity);
                EXPECT_EQ(indicator->GetStyle(),
                          static_cast<UIBaseObject*>(c.arrow == HUDRabbit::Arrow::kUp
                                                         ? Window()->GetArrowUpStyle()
                                                         : Window()->GetArrowDownStyle()));
            }
        }
    }
    // 4 along y and 20 down: the distance with one decimal in both texts.
    EXPECT_EQ(Window()->GetDistanceText()->GetLocalText(), Text("@RabbitDistanceFormat^20.4~"));
    EXPECT_EQ(Window()->GetMiniDistanceText()->GetLocalText(),
              Window()->GetDistanceText()->GetLocalText());
    // The distance is the root of 4 * 4 + 20 * 20 = 416, about 20.396, shown as 20.4. The
    // comparison above has the same lookup on both sides, so this one makes sure that the number
    // itself is in the text.
    EXPECT_NE(Window()->GetDistanceText()->GetLocalText().find(u"20.4"), std::u16string::npos);
}

TEST_F(HUDRabbitTest, TheWaypointLeadsToTheRabbitUntilThePlayerCarriesIt) {
    ASSERT_NE(Window(), nullptr);
    Player(1);
    // The expected waypoints end with the zone the game is in, so it is read from the game instead
    // of being written out.
    const std::string zone = std::to_string(game->GetZone());
    SendAt(100.0f, 200.0f, 30.0f);
    EXPECT_EQ(squads.waypoints, (std::vector<std::string>{"55 100 200 30 " + zone}));
    // Another player of the empire carries: the waypoint follows the rabbit.
    const std::u16string other = u"Runner";
    RabbitUpdateMessage carried;
    // Empire, name and position arrive in one message. Only x is filled in, so the waypoint
    // expected below has 0 for y and z.
    carried.mMask = 0x70;
    carried.mEmpire = 1;
    carried.mName = other;
    carried.mPosition[0] = 110.0f;
    game->Receiver().OnRabbitUpdate(carried);
    EXPECT_FALSE(Window()->IsPlayerCarrier());
    EXPECT_EQ(squads.waypoints.back(), "55 110 0 0 " + zone);
    // The player's own name in another empire is not the player.
    const std::u16string me = u"Me";
    // The name fits but the player belongs to empire 1, so this is somebody else.
    SendCarrier(2, &me);
    EXPECT_FALSE(Window()->IsPlayerCarrier());
    SendCarrier(1, &me);
    EXPECT_TRUE(Window()->IsPlayerCarrier());
    EXPECT_EQ(squads.waypoints.back(), "clear 55");
    // Redraws the distance text at once, without running the clock up to the window's own update.
    Window()->UpdateCarrierInfo();
    EXPECT_EQ(Window()->GetDistanceText()->GetLocalText(), Text("@RabbitCarrier"));
    // Dropped: the carrier flag goes and the next position sets it again.
    SendCarrier(3);
    EXPECT_FALSE(Window()->IsPlayerCarrier());
    // The drop itself is not expected to place a waypoint; it comes back with this position.
    SendAt(5.0f, 6.0f, 7.0f);
    EXPECT_EQ(squads.waypoints.back(), "55 5 6 7 " + zone);
}

TEST_F(HUDRabbitTest, TheRabbitInThePlayersVehicleTakesTheWaypointAway) {
    ASSERT_NE(Window(), nullptr);
    Avatar* avatar = Player(0);
    auto* jeep = static_cast<::Vehicle*>(objects.Create("jeep", 30));
    auto* other = static_cast<::Vehicle*>(objects.Create("jeep", 31));
    GameObject* rabbit = objects.Create("rabbit", 40);
    GameObject* flag = objects.Create("flag", 41);
    ASSERT_NE(jeep, nullptr);
    ASSERT_NE(rabbit, nullptr);
    ASSERT_NE(flag, nullptr);
    // The position comes first: it gives the clearing something to remove and is the place the
    // waypoint must return to later.
    SendAt(50.0f, 60.0f, 0.0f);
    const std::string zone = std::to_string(game->GetZone());
    ASSERT_EQ(squads.waypoints.back(), "55 50 60 0 " + zone);

    // Boarding a vehicle that carries the rabbit clears the waypoint.
    jeep->SetCarriedObject(rabbit);
    // The rabbit was put aboard before the player, so the window must look at the cargo when the
    // player boards and not just wait for it to change.
    jeep->AddChild(avatar, 0);
    EXPECT_TRUE(Window()->IsRabbitInPlayerVehicle());
    EXPECT_EQ(squads.waypoints.back(), "clear 55");
    Window()->UpdateCarrierInfo();
    EXPECT_EQ(Window()->GetDistanceText()->GetLocalText(), Text("@RabbitInVehicle"));
    // The vehicle putting it down brings the waypoint back; another ball is
    // not the rabbit.
    jeep->SetCarriedObject(nullptr);
    EXPECT_FALSE(Window()->IsRabbitInPlayerVehicle());
    // No new position has been sent; the waypoint is placed again from the last one known.
    EXPECT_EQ(squads.waypoints.back(), "55 50 60 0 " + zone);
    // The number of requests is compared because the last entry would look the same if the
    // waypoint were placed again.
    const size_t placed = squads.waypoints.size();
    jeep->SetCarriedObject(flag);
    EXPECT_FALSE(Window()->IsRabbitInPlayerVehicle());
    EXPECT_EQ(squads.waypoints.size(), placed);
    // A vehicle that is not the player's is not followed.
    other->SetCarriedObject(rabbit);
    EXPECT_FALSE(Window()->IsRabbitInPlayerVehicle());
    // Leaving the vehicle stops following it.
    jeep->RemoveChild(avatar);
    // The window listens to a vehicle only while the player is in it, so no subscription to the
    // jeep may remain.
    EXPECT_EQ(Subscriptions(*Window(), jeep, GameObject_BallCarrierChanged), 0);
    EXPECT_FALSE(Window()->IsRabbitInPlayerVehicle());
}

// Follows one game's end through its stages: the announcement, the three seconds it is held, the
// request for statistics and the close after 600,000 ms. It then ends a second game without a
// winner and starts a third before the close is due.
TEST_F(HUDRabbitTest, GameOverShowsTheWinnerThenClosesTheWindowTenMinutesLater) {
    ASSERT_NE(Window(), nullptr);
    Player(0);
    SendScores(9, 2, 1);
    ASSERT_TRUE(Window()->IsWidgetVisible());
    EXPECT_TRUE(Window()->HasUpdateEvent());
    RabbitUpdateMessage over;
    // 0x80 ends the game, and with 0x10 set as well the empire in the message is the winner.
    over.mMask = 0x90;
    over.mEmpire = 0;
    game->Receiver().OnRabbitUpdate(over);
    EXPECT_EQ(squads.waypoints.back(), "clear 55");
    // The regular update stops with the game, and the delayed close takes its place.
    EXPECT_FALSE(Window()->HasUpdateEvent());
    EXPECT_TRUE(Window()->HasCloseEvent());
    EXPECT_FALSE(Window()->GetStatusPane()->IsVisible());
    EXPECT_TRUE(Window()->GetButtonPane()->IsVisible());
    EXPECT_TRUE(Window()->GetStatsButton()->IsVisible());
    EXPECT_TRUE(Window()->GetStatsButton()->IsEnabled());
    const std::u16string winner = Text("@RabbitWinner^@TerranRepublic~");
    // The empire's name is itself a key inside the winner text, so this checks that it was
    // replaced too and did not stay a key.
    EXPECT_NE(winner.find(Text("@TerranRepublic")), std::u16string::npos);
    EXPECT_EQ(hud->GetCentreMessageText()->GetLocalText(), winner);
    EXPECT_TRUE(hud->IsCentreMessageHeld());
    Run(3000);
    EXPECT_FALSE(hud->IsCentreMessageHeld()) << "held 3,000 ms, then it fades";

    // The stats button asks the server for the list once and waits for it.
    const int before = host.Count(GenericActionMessage::kOpcode);
    Window()->OnButtonPressed(Window()->GetStatsButton());
    EXPECT_EQ(host.Count(GenericActionMessage::kOpcode), before + 1);
    EXPECT_FALSE(Window()->GetStatsButton()->IsEnabled());

    // The 3,000 ms run above already belong to the ten minutes. This step stops at 599,999 ms with
    // the window still open, and the next millisecond closes it.
    Run(600000 - 3000 - 1);
    EXPECT_TRUE(Window()->IsWidgetVisible());
    Run(1);
    EXPECT_FALSE(Window()->IsWidgetVisible());
    EXPECT_FALSE(Window()->HasCloseEvent());

    // Without a winner the stats button hides and nothing is announced.
    SendScores(1, 1, 1);
    hud->DisplayMessage(u"", 0.0f, 0);
    // The message is used again with its empire still 0, but without 0x10 that is no winner. The
    // centre text was emptied just before, so an announcement could not be confused with the old
    // one.
    over.mMask = 0x80;
    game->Receiver().OnRabbitUpdate(over);
    EXPECT_FALSE(Window()->GetStatsButton()->IsVisible());
    EXPECT_EQ(hud->GetCentreMessageText()->GetLocalText(), u"");
    // A new game before the close keeps the window.
    SendScores(0, 0, 1);
    EXPECT_FALSE(Window()->HasCloseEvent());
    // A close left over from the finished game would fall within this time and hide the window.
    Run(600000);
    EXPECT_TRUE(Window()->IsWidgetVisible());
}

// The centre always shows the default text, while the chat line depends on the reason. 0 and 15
// have no text of their own and fall back to the default in the chat as well.
TEST_F(HUDRabbitTest, AResetShowsTheDefaultTextInTheCentreAndTheReasonInTheChat) {
    ASSERT_NE(Window(), nullptr);
    struct Case {
        uint32_t reason;
        const char* key;
    };
    const Case cases[] = {{1, "@RabbitReset_DroppedInWater"},
                          {2, "@RabbitReset_DroppedInLava"},
                          {9, "@RabbitReset_InWarpgate"},
                          {0, "@RabbitReset_Default"},
                          {15, "@RabbitReset_Default"}};
    for (const Case& c : cases) {
        RabbitUpdateMessage reset;
        // Only the reset bit is set; the reason travels in mValue5.
        reset.mMask = 0x100;
        reset.mValue5 = c.reason;
        game->Receiver().OnRabbitUpdate(reset);
        ASSERT_FALSE(chat.systemLines.empty());
        std::string line;
        (void)ToNarrowString(chat.systemLines.back(), line);
        // The chat is handed the key itself, not its localized text, so the line is compared with
        // the key.
        EXPECT_EQ(line, c.key);
        EXPECT_EQ(hud->GetCentreMessageText()->GetLocalText(), Text("@RabbitReset_Default"));
    }
    // Each reset plays its sound, even though no time passes between them.
    EXPECT_EQ(Sounds().size(), std::size(cases));
    EXPECT_EQ(Sounds().front(), "rabbit_reset.wav");
    // A reset neither shows the window nor starts a game.
    EXPECT_FALSE(Window()->IsWidgetVisible());
}

TEST_F(HUDRabbitTest, TheSizeToggleSwitchesLayoutsAndTheLayoutFileKeepsTheChoice) {
    ASSERT_NE(Window(), nullptr);
    ASSERT_NE(Window()->GetToggleSize(), nullptr);
    UIWidget* page = Window()->GetWidget();
    EXPECT_TRUE(Window()->GetFullPane()->IsVisible());
    EXPECT_FALSE(Window()->GetMiniPane()->IsVisible());
    // Checked stands for the small layout, the opposite of the full_size key in the file.
    Window()->GetToggleSize()->SetChecked(true);
    Window()->OnCheckboxPressed(Window()->GetToggleSize());
    EXPECT_FALSE(Window()->GetFullPane()->IsVisible());
    EXPECT_TRUE(Window()->GetMiniPane()->IsVisible());
    // The window takes the height of the pane it shows, so the small layout leaves no empty space
    // below.
    EXPECT_EQ(page->GetHeight(), Window()->GetMiniPane()->GetHeight());
    // Written at once the first time.
    EXPECT_FALSE(IniFile(folder.Join("user_ui.lst")).ReadBool("RabbitStatus", "full_size", true));

    // Attaching the page again makes the window take its layout from the file, which shows that
    // the choice was kept.
    hud->DetachPage();
    hud->AttachPage(hudPage);
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->GetToggleSize()->IsChecked());
    EXPECT_TRUE(Window()->GetMiniPane()->IsVisible());
    Window()->GetToggleSize()->SetChecked(false);
    Window()->OnCheckboxPressed(Window()->GetToggleSize());
    EXPECT_TRUE(Window()->GetFullPane()->IsVisible());
    EXPECT_EQ(Window()->GetWidget()->GetHeight(), Window()->GetFullPane()->GetHeight());
    // The second change is looked for only after the page is detached, so it need not have been
    // written at once. The default given to ReadBool is the opposite of what is expected, so a
    // missing key fails.
    hud->DetachPage();
    EXPECT_TRUE(IniFile(folder.Join("user_ui.lst")).ReadBool("RabbitStatus", "full_size", false));
}

TEST_F(HUDRabbitTest, HidingDropsTheFollowingAndTheWorldsEndHidesTheWindow) {
    ASSERT_NE(Window(), nullptr);
    Avatar* avatar = Player(0);
    SendAt(1.0f, 2.0f, 3.0f);
    ASSERT_TRUE(Window()->IsWidgetVisible());
    // The window follows the player's parent to notice boarding and leaving a vehicle. One
    // subscription is the right number; a second would handle each change twice.
    EXPECT_EQ(Subscriptions(*Window(), avatar, GameObject_ParentChanged), 1);
    // Showing again adds nothing.
    (void)Window()->SetVisible(true);
    EXPECT_EQ(Subscriptions(*Window(), avatar, GameObject_ParentChanged), 1);
    // The object manager's reset hides it, and hidden it follows nothing.
    NotifyCode(nullptr, Game_ObjectsReset);
    EXPECT_FALSE(Window()->IsWidgetVisible());
    // Hiding gives back the subscription to the player as well as the timed update.
    EXPECT_EQ(Subscriptions(*Window(), avatar, GameObject_ParentChanged), 0);
    EXPECT_FALSE(Window()->HasUpdateEvent());
    SendAt(1.0f, 2.0f, 3.0f);
    // A position alone shows the window again, so the reset does not shut it for good, and there
    // is something to hide in the last step.
    ASSERT_TRUE(Window()->IsWidgetVisible());
    // The world connection's end hides it through the HUD.
    hud->HideRabbitStatus();
    EXPECT_FALSE(Window()->IsWidgetVisible());
}

}  // namespace
}  // namespace hudtest
