// A squad leader's order as the world sends it: read back from its bytes,
// through the social router to the session's squad handler, which names the
// commander for the HUD's order window; the window counts down and answers
// the server with the player's choice.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "knclient/game/links/SessionSquadHandler.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/squads/SquadHomeBaseDialog.h"
#include "knclient/hud/squads/SquadOrderDialog.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/support/HUDVehicleSeats.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/session/SocialMessageRouter.h"
#include "knclient/session/SocialReceivers.h"
#include "knclient/squads/ClientSquad.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/StringTable.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

class HUDSquadOrderTest : public HUDFixture {
protected:
    void SetUp() override {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(), gametest::DrivenJeepRecord()});
        ASSERT_TRUE(game->Managers().InstallManager(SessionManagerKind::kSquadHandler,
                                                    std::make_unique<SessionSquadHandler>(*game)));
        player = MakePlayer(7);
        player->SetDatabaseId(1000);
        game->SetHud(hud->GetGameHud());
        hud->SetChatManager(&chat);
        host.worldConnected = true;
        hudPage->SetVisible(true);
        receivers.squads = &messages;
        player->SetHealth(100.0f);
        GameClock::Get()->now = 50000;
        // Bob (42) leads squad 7; the player is its second member.
        Member(42, 0, u"Bob%s");
        Member(1000, 1, u"Me");
        chat.systemLines.clear();
    }
    void TearDown() override {
        hud->SetChatManager(nullptr);
        game->SetHud(&this->GameParts::hud);
        (void)game->Managers().InstallManager(SessionManagerKind::kSquadHandler, nullptr);
    }

    // Each message is written and read back from its bytes, as a received
    // packet is, then handed to the router.
    template <class M>
    void Receive(M& built) {
        built.Write();
        KorvaneBitStream wire(built.GetData(), built.GetSize());
        M received;
        received.ReadFrom(wire);
        ASSERT_TRUE(received.IsValid());
        SocialMessageRouter(receivers).Handle(received);
    }
    void Member(uint32_t id, uint32_t slot, const std::u16string& name) {
        SquadMemberEvent event;
        event.SetEvent(SquadMemberEvent::kAdded, 7, id, slot);
        event.SetDetails(name, 4, 0);
        Receive(event);
    }
    void Order(uint32_t code, uint32_t seconds, bool quiet) {
        SquadOrderMessage order;
        order.SetOrder(code, seconds, quiet ? 1 : 0);
        Receive(order);
    }
    SquadOrderDialog* Dialog() const {
        return hud->GetWindowAs<SquadOrderDialog>(HUDRole::kSquadOrder);
    }
    bool Shown() const { return Dialog()->GetWidget()->IsVisible(); }
    bool Blocked() const { return game->TestStateBit(SquadOrderDialog::kOrderBlockedBit); }
    std::string Answer(uint32_t code, uint8_t follow) const {
        SquadOrderResponse response(code, follow);
        std::string text;
        response.Describe(text);
        return text;
    }
    std::u16string Text(const char* key) const { return StringTable::GetInstance().Lookup(key); }

    Avatar* player = nullptr;
    RecordingChatManager chat;
    SessionSquadMessages messages{*game};
    SocialReceivers receivers;
};

TEST_F(HUDSquadOrderTest, AReceivedRecallShowsTheWindowCountsDownAndFollowAnswers) {
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_NE(Dialog()->GetCommanderText(), nullptr);
    ASSERT_NE(Dialog()->GetFollowButton(), nullptr);
    Order(3, 30, false);
    ASSERT_TRUE(Shown());
    // The leader's name is shown as it came, never read as a format.
    EXPECT_EQ(Dialog()->GetCommanderText()->GetLocalText(), u"Bob%s");
    EXPECT_EQ(Dialog()->GetOrderText()->GetLocalText(), Text("@SquadOrderDialog_Recall"));
    EXPECT_EQ(Dialog()->GetTimeText()->GetLocalText(), u"30");
    EXPECT_TRUE(Dialog()->GetFollowButton()->IsEnabled());
    EXPECT_FALSE(Blocked());
    ASSERT_EQ(chat.systemLines.size(), 1u);
    EXPECT_EQ(chat.systemLines[0], u"Bob%s recalls the squad within 30 seconds.");

    // The count goes down once a second, not within one.
    GameClock& clock = *GameClock::Get();
    clock.now += 999;
    Dialog()->OnClock(&clock);
    EXPECT_EQ(Dialog()->GetTimeText()->GetLocalText(), u"30");
    clock.now += 1;
    Dialog()->OnClock(&clock);
    EXPECT_EQ(Dialog()->GetTimeText()->GetLocalText(), u"29");

    host.sentText.clear();
    Dialog()->GetFollowButton()->Press();
    ASSERT_EQ(host.sentText.size(), 1u);
    EXPECT_EQ(host.sentText[0], Answer(3, 1));
    EXPECT_FALSE(Shown());
}

TEST_F(HUDSquadOrderTest, OnlyTheKnownOrdersOfAKnownCommanderShowAndAQuietOnePrintsNothing) {
    struct Case {
        uint32_t code;
        bool quiet;
        bool shown;
        size_t lines;
        const char16_t* order;
    };
    const Case cases[] = {
        // A rematrix without a home base names none.
        {2, false, true, 1, u"Rematrix at the home base, ."},
        {3, true, true, 0, u"Recall to the sanctuary."},
        // Code 4 sets the timer only.
        {4, false, false, 0, nullptr},
        // A platoon order without a platoon has no commander.
        {7, false, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Dialog()->Cancel();
        chat.systemLines.clear();
        Order(c.code, 20, c.quiet);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(chat.systemLines.size(), c.lines);
        if (c.shown) {
            EXPECT_EQ(Dialog()->GetCode(), c.code);
            const std::u16string expected = c.order;
            EXPECT_EQ(Dialog()->GetOrderText()->GetLocalText(), expected);
        }
    }
}

TEST_F(HUDSquadOrderTest, TheWindowClosesOnDisregardTimeoutCallingOffAndTheSoldiersGoing) {
    GameClock& clock = *GameClock::Get();
    // Disregard answers the order with no.
    Order(3, 10, true);
    host.sentText.clear();
    Dialog()->GetDisregardButton()->Press();
    ASSERT_EQ(host.sentText.size(), 1u);
    EXPECT_EQ(host.sentText[0], Answer(3, 0));
    EXPECT_FALSE(Shown());

    // The time runs out: the window closes unanswered.
    Order(3, 2, true);
    host.sentText.clear();
    clock.now += 2000;
    Dialog()->OnClock(&clock);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(host.sentText.empty());

    // The terminal calls the rematrix off: the window closes.
    Order(2, 10, true);
    ASSERT_TRUE(Shown());
    SquadMainTerminalResponseMessage off(0);
    off.SetOrder(19, 0, 0);
    Receive(off);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(chat.systemLines.back(), Text("@SquadOrder_RematrixCanceled_BaseLost"));

    // The soldier dies: Follow is refused and the game told so; revived,
    // he may follow again.
    Order(3, 10, true);
    player->SetHealth(0.0f);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(Dialog()->GetFollowButton()->IsEnabled());
    EXPECT_TRUE(Blocked());
    player->SetHealth(100.0f);
    EXPECT_TRUE(Dialog()->GetFollowButton()->IsEnabled());
    EXPECT_FALSE(Blocked());
    // The soldier goes away: the window closes and the game is free.
    player->SetHealth(0.0f);
    player->SendMessage(58);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Blocked());
}

TEST_F(HUDSquadOrderTest, OrdersTheSoldierCannotFollowBlockFollowAndTellTheGame) {
    // In a vehicle, carrying something or imprinting: Follow stays refused.
    player->AssignAvatarFlag(Avatar::kImprinting, true);
    Order(3, 10, true);
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(Dialog()->GetFollowButton()->IsEnabled());
    EXPECT_TRUE(Blocked());
    // Seated in a vehicle: blocked too.
    player->AssignAvatarFlag(Avatar::kImprinting, false);
    Dialog()->Cancel();
    Vehicle* jeep = hudtest::MakeActiveVehicle(objects, "jeep", 30);
    ASSERT_NE(jeep, nullptr);
    hudtest::SeatAvatar(jeep, player, "driver");
    Order(3, 10, true);
    EXPECT_FALSE(Dialog()->GetFollowButton()->IsEnabled());
    EXPECT_TRUE(Blocked());
    // Free again, the next order may be followed.
    jeep->RemoveChild(player);
    ASSERT_EQ(player->GetParent(), nullptr);
    Dialog()->Cancel();
    EXPECT_FALSE(Blocked());
    Order(3, 10, true);
    EXPECT_TRUE(Dialog()->GetFollowButton()->IsEnabled());
    EXPECT_FALSE(Blocked());
    Dialog()->Cancel();
}

TEST_F(HUDSquadOrderTest, TheHomeBaseDialogBindsThroughTheTerminalDeclinesOrClosesOnDeath) {
    player->SetSquadId(7);
    HUDGameHudHost& hudHost = hud->GetGameHudHost();
    auto* dialog = hud->GetWindowAs<SquadHomeBaseDialog>(HUDRole::kSquadHomeBase);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetBindButton(), nullptr);
    ASSERT_NE(dialog->GetCancelButton(), nullptr);
    ASSERT_NE(dialog->GetBindSpotText(), nullptr);
    auto shown = [dialog] { return dialog->GetWidget()->IsVisible(); };

    // Bind asks the terminal for the bind at the home base (command 11).
    hudHost.Squads().ShowSquadHomeBaseDialog("", "@NotSet");
    EXPECT_TRUE(hudHost.Squads().IsSquadHomeBaseDialogOpen());
    EXPECT_TRUE(shown());
    EXPECT_EQ(dialog->GetBindSpotText()->GetLocalText(), Text("@NotSet"));
    host.sentText.clear();
    dialog->GetBindButton()->Press();
    SquadMainTerminalMessage bind;
    bind.mCommand = SquadHomeBaseDialog::kBindCommand;
    std::string expected;
    bind.Describe(expected);
    ASSERT_EQ(host.sentText.size(), 1u);
    EXPECT_EQ(host.sentText[0], expected);
    EXPECT_FALSE(hudHost.Squads().IsSquadHomeBaseDialogOpen());
    EXPECT_FALSE(shown());

    // A known bind is named with its zone; Cancel turns the offer down and
    // sends nothing.
    hudHost.Squads().ShowSquadHomeBaseDialog("@Cancel", "@SquadOrderFollow");
    EXPECT_EQ(dialog->GetBindSpotText()->GetLocalText(),
              std::u16string(Text("@SquadOrderFollow")) + u"," + Text("@Cancel"));
    host.sentText.clear();
    auto* me = static_cast<ClientSquadMember*>(
        ClientSquadHandler::GetInstance()->FindSquadMember(player->GetDatabaseId()));
    ASSERT_NE(me, nullptr);
    ASSERT_NE(me->GetClientFlags() & ClientSquadMember::kFlagOfferHomeBase, 0u);
    dialog->GetCancelButton()->Press();
    EXPECT_TRUE(host.sentText.empty());
    EXPECT_EQ(me->GetClientFlags() & ClientSquadMember::kFlagOfferHomeBase, 0u);
    EXPECT_FALSE(shown());

    // The soldier's death closes it.
    hudHost.Squads().ShowSquadHomeBaseDialog("", "@NotSet");
    ASSERT_TRUE(shown());
    player->SetHealth(0.0f);
    EXPECT_FALSE(hudHost.Squads().IsSquadHomeBaseDialogOpen());
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace hudtest
