// The uplink abilities dialog on the sample markup: its rows and buttons by
// the avatar's abilities and timers, the requests it sends, the orbital
// strike's map targeting, its keys and its refresh on the game clock.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/HUDUplinkAbilitiesPane.h"
#include "knclient/messages/BattleplanMessage.h"
#include "ui/UIData.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIButton.h"

namespace hudtest {
namespace {

// The request codes of the uplink requests sent.
class UplinkHost : public gametest::RecordingHost {
public:
    // Calls the base first, so that its own record still gets each message, and then notes the
    // kind of the uplink requests.
    void SendUpstream(NetMessage& message) override {
        RecordingHost::SendUpstream(message);
        // The opcode is tested before the cast, because static_cast checks nothing at run time.
        if (message.GetOpcode() == UplinkRequest::kOpcode) {
            codes.push_back(static_cast<UplinkRequest&>(message).GetKind());
        }
    }
    std::vector<uint32_t> codes;
};

// Lets a test move the player indoors by a flag instead of building surroundings for him; outdoors
// is the default.
class IndoorClients : public gametest::RecordingClientObjects {
public:
    bool IsOutside(GameObject&) override { return outside; }
    bool outside = true;
};

class HUDUplinkAbilitiesPaneTest : public HUDFixture {
protected:
    HUDUplinkAbilitiesPaneTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        game->SetHost(&uplinkHost);
        game->SetClientObjects(&clients);
        game->SetHud(hud->GetGameHud());
        player = MakePlayer(20);
        // Rank 5 commands the first four abilities.
        player->SetCommandRank(5);
        // The page flow shows the HUD's page once it is attached.
        hudPage->SetVisible(true);
    }
    // The host and the client objects are members of this fixture and are destroyed before the
    // base, so the game must be given the base fixture's own again first.
    ~HUDUplinkAbilitiesPaneTest() override {
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }
    HUDUplinkAbilitiesPane* Pane() const {
        return static_cast<HUDUplinkAbilitiesPane*>(hud->GetDialogController(2));
    }
    // A missing property leaves the text empty, and a missing row also fails the test. The refresh
    // test relies on the empty text to see that nothing was written yet.
    std::u16string Row(int32_t ability, const char* name) const {
        std::u16string value;
        UIData* row = Pane()->GetRow(ability);
        EXPECT_NE(row, nullptr);
        if (row != nullptr) {
            (void)row->GetProperty(name, value);
        }
        return value;
    }
    // One tick of the game clock at its time now.
    void Tick() { Pane()->OnClock(GameClock::Get()); }
    // The typed character travels in key; the kind tells it apart from a KeyDown.
    static UIMessage Character(char16_t c) {
        UIMessage message;
        message.kind = UIMessage::Character;
        message.key = c;
        return message;
    }

    UplinkHost uplinkHost;
    IndoorClients clients;
    Avatar* player = nullptr;
};

TEST_F(HUDUplinkAbilitiesPaneTest, ATimedAbilityShowsItsTimeAndADisabledButton) {
    // 90,000 ms are 90 s, shown as 1:30.
    player->SetUplinkTimer(1, 90'000);
    hud->GetGameHudHost().Windows().OpenUplinkWindow();
    ASSERT_TRUE(hud->GetGameHudHost().Windows().IsUplinkWindowOpen());
    Tick();
    EXPECT_EQ(Row(1, "IsVisible"), u"true");
    EXPECT_EQ(Row(1, "Time"), u"1:30");
    EXPECT_TRUE(Pane()->GetButton(1)->IsVisible());
    EXPECT_FALSE(Pane()->GetButton(1)->IsEnabled());
    EXPECT_EQ(Row(0, "Time"), u"Ready");
    EXPECT_TRUE(Pane()->GetButton(0)->IsEnabled());
    // The recalls need a squad the player leads.
    EXPECT_EQ(Row(4, "IsVisible"), u"false");
    EXPECT_FALSE(Pane()->GetButton(4)->IsVisible());
}

TEST_F(HUDUplinkAbilitiesPaneTest, AReadyAbilitySendsItsRequestAndCloses) {
    // An ability's index isn't its request code: ability 2 sends 3. Sending the index itself would
    // pass the first two cases and fail the third.
    const struct {
        int32_t ability;
        uint32_t code;
    } cases[] = {{0, 0}, {1, 1}, {2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ability);
        // Sending closes the dialog, so each round opens it again and starts with an empty list.
        uplinkHost.codes.clear();
        ASSERT_TRUE(Pane()->Open());
        Pane()->OnButtonPressed(Pane()->GetButton(c.ability));
        EXPECT_EQ(uplinkHost.codes, std::vector<uint32_t>{c.code});
        EXPECT_FALSE(Pane()->IsOpen());
    }
}

TEST_F(HUDUplinkAbilitiesPaneTest, TheOrbitalStrikeSendsNothingAndTargetsOnTheMap) {
    ASSERT_TRUE(Pane()->Open());
    Pane()->OnButtonPressed(Pane()->GetButton(HUDUplinkAbilitiesPane::kOrbitalStrike));
    // No request goes out yet: the press swaps the dialog for the map, where the target is still
    // to be picked.
    EXPECT_TRUE(uplinkHost.codes.empty());
    EXPECT_FALSE(Pane()->IsOpen());
    ASSERT_TRUE(hud->IsOverheadMapOpen());
    // The mode is one bit among the flags, so it is masked out and not compared as a whole.
    EXPECT_NE(hud->GetOverheadMap()->GetModeFlags() & OverheadMapUI::kModeOrbitalStrike, 0u);
}

TEST_F(HUDUplinkAbilitiesPaneTest, DigitsChooseTheirRowsAbilityOnlyOutdoors) {
    ASSERT_TRUE(Pane()->Open());
    // Changed after the opening: the place is asked when the key arrives, not when the dialog
    // opens.
    clients.outside = false;
    // The row of "1" is ready, but indoors: consumed, nothing sent, still open.
    EXPECT_FALSE(Pane()->OnMessage(Pane()->GetDialog(), Character(u'1')));
    EXPECT_TRUE(uplinkHost.codes.empty());
    EXPECT_TRUE(Pane()->IsOpen());
    // No row has "9": passed on.
    EXPECT_TRUE(Pane()->OnMessage(Pane()->GetDialog(), Character(u'9')));
    clients.outside = true;
    // Digits count from 1 and abilities from 0, so "2" picks ability 1, whose request code is 1
    // too.
    EXPECT_FALSE(Pane()->OnMessage(Pane()->GetDialog(), Character(u'2')));
    EXPECT_EQ(uplinkHost.codes, std::vector<uint32_t>{1});
    EXPECT_FALSE(Pane()->IsOpen());
}

TEST_F(HUDUplinkAbilitiesPaneTest, ItRefreshesOnlyWhileShownAndEveryHalfSecond) {
    player->SetUplinkTimer(1, 90'000);
    Tick();
    EXPECT_EQ(Row(1, "Time"), u"");  // hidden: nothing written
    ASSERT_TRUE(Pane()->Open());
    Tick();
    EXPECT_EQ(Row(1, "Time"), u"1:30");
    // 400 ms are short of the half second, so the old text stays; a refresh would find 89.6 s left
    // and write 1:29.
    clock.Advance(400);
    Tick();
    EXPECT_EQ(Row(1, "Time"), u"1:30");
    // Now 1,100 ms have passed since the last refresh, so it is due. 88.9 s are left and the
    // fraction is dropped, which gives 1:28.
    clock.Advance(700);
    Tick();
    EXPECT_EQ(Row(1, "Time"), u"1:28");
}

TEST_F(HUDUplinkAbilitiesPaneTest, ThePlayersChangeOrEndClosesIt) {
    // The notices are raised by hand and the player object lives on, which lets the second round
    // open the dialog again.
    for (const uint32_t code : {Game_PlayerAvatarChanged, GameObject_Destroyed}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(Pane()->Open());
        if (code == Game_PlayerAvatarChanged) {
            NotifyCode(player, code);
        } else {
            Notify(player, code);
        }
        EXPECT_FALSE(Pane()->IsOpen());
        // The subscription must go with the close, and the second round closes only if opening
        // again took it anew.
        EXPECT_EQ(Subscriptions(*Pane(), player, GameObject_Destroyed), 0);
    }
}

}  // namespace
}  // namespace hudtest
