// The HUD's words: the centre message with its hold and fade, the chat
// lines it prints, the one-key catalogue and the prompts with arguments,
// reached as the game session and the sessions reach them.
#include <algorithm>
#include <bit>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/messages/EmpireBenefitsMessage.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knshare/zones/ZoneZureModuleInfo.h"
#include "samplecontent/SampleContent.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

class HUDMessagesTest : public HUDFixture {
protected:
    HUDMessagesTest() {
        objects.Initialize();
        objects.AddRecords(
            {gametest::AvatarRecord(),
             {"clip", {{"type", "ammunition"}}},
             {"Rifle_LEFT",
              {{"type", "weapon"}, {"firemode0_ammo_max", "10"}, {"firemode1_ammo_max", "10"}}},
             {"advanced_ace",
              {{"type", "weapon"}, {"firemode0_ammo_max", "10"}, {"firemode1_ammo_max", "10"}}}});
        hud->SetChatManager(&chat);
        game->GetTimedEvents()->Update(clock.Now());
    }
    ~HUDMessagesTest() override {
        if (hud != nullptr) {
            hud->SetChatManager(nullptr);
        }
    }

    // The game clock, the game session's timed events and the UI's
    // effectors move on together, one UI tick (1/60 s) at a time.
    void Run(uint32_t milliseconds) {
        const uint32_t end = mElapsed + milliseconds;
        while (mElapsed < end) {
            const uint32_t next = std::min(end, static_cast<uint32_t>((mTicks + 1) * 1000 / 60));
            clock.Advance(next - mElapsed);
            mElapsed = next;
            game->GetTimedEvents()->Update(clock.Now());
            if (next == (mTicks + 1) * 1000 / 60) {
                ++mTicks;
                UIManager::GetInstance()->StepEffectors();
            }
        }
    }
    UIText* Info() const { return hud->GetCentreMessageText(); }
    float Opacity() const { return Info()->GetOpacity(); }
    std::u16string Shown() const { return Info()->GetLocalText(); }
    std::u16string Text(const char* key) const { return StringTable::GetInstance().Lookup(key); }

    RecordingChatManager chat;

private:
    uint32_t mElapsed = 0;
    uint64_t mTicks = 0;
};

TEST_F(HUDMessagesTest, HeldMessageStaysThenFadesAndALaterOneCancelsTheHold) {
    ASSERT_NE(Info(), nullptr);
    hud->DisplayMessage(u"First", 2.0f, 3000);
    Run(2950);
    EXPECT_FLOAT_EQ(Opacity(), 1.0f);
    EXPECT_TRUE(hud->IsCentreMessageHeld());
    Run(1050);  // 4 s: one second into the two-second fade
    EXPECT_NEAR(Opacity(), 0.5f, 0.05f);
    Run(1100);
    EXPECT_FLOAT_EQ(Opacity(), 0.0f);

    // A second message during the hold: only its own hold counts.
    hud->DisplayMessage(u"Old", 2.0f, 3000);
    Run(1000);
    hud->DisplayMessage(u"New", 2.0f, 5000);
    Run(4000);  // past the first message's hold
    EXPECT_EQ(Shown(), u"New");
    EXPECT_FLOAT_EQ(Opacity(), 1.0f);
    Run(1100);
    EXPECT_LT(Opacity(), 1.0f);
    EXPECT_FALSE(hud->IsCentreMessageHeld());
}

// The avatar's award notices print their increase (one point or more) and
// the ball the player picks up puts its record's message in the centre for
// three seconds with a two-second fade; a ball without one says nothing.
TEST_F(HUDMessagesTest, AwardNoticesPrintTheIncreaseAndAPickedUpBallItsMessage) {
    objects.AddRecords({{samplecontent::kCaptureFlagType,
                         samplecontent::CarriedObjectRecordKeys(samplecontent::kCaptureFlagType)},
                        {"plain_ball", {{"type", "ball"}}}});
    ASSERT_TRUE(game->CreateObjectManager());
    ClientGameObjectManager* owned = game->GetOwnedObjectManager();
    ASSERT_NE(owned, nullptr);
    auto* player = dynamic_cast<Avatar*>(owned->CreateGameObject(StringRef("avatar"), 40, 0));
    ASSERT_NE(player, nullptr);
    hud->SetPlayerObject(player);

    player->SetBattleRank(6);
    const int32_t points = player->GetAvailableCertificationPoints();
    ASSERT_GE(points, 3);
    player->SetCommandExperience(100);
    const struct {
        uint32_t code;
        int32_t old;
        const char16_t* line;  // null: nothing printed
    } cases[] = {
        {Avatar_CertificationPointsChanged, points - 3, u"You earned 3 certification points."},
        {Avatar_CertificationPointsChanged, points, nullptr},
        {Avatar_CertificationPointsChanged, points + 2, nullptr},
        {Avatar_CommandExperienceChanged, 40, u"You earned 60 command experience."},
        {Avatar_CommandExperienceChanged, 100, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.old);
        chat.systemLines.clear();
        if (c.code == Avatar_CertificationPointsChanged) {
            AvatarCertificationPointsChangedMessage notice(player, c.old);
            hud->NotifyObjectChanged(&notice);
        } else {
            AvatarCommandExperienceChangedMessage notice(player, static_cast<uint32_t>(c.old));
            hud->NotifyObjectChanged(&notice);
        }
        if (c.line == nullptr) {
            EXPECT_TRUE(chat.systemLines.empty());
        } else {
            ASSERT_EQ(chat.systemLines.size(), 1u);
            EXPECT_EQ(chat.systemLines[0], c.line);
        }
    }

    GameObject* plain = owned->CreateGameObject(StringRef("plain_ball"), 41, 0);
    ASSERT_NE(plain, nullptr);
    player->PickUpBall(plain);
    GameObjectBallCarrierStateMessage carried(player, 1u);
    hud->NotifyObjectChanged(&carried);
    EXPECT_TRUE(Shown().empty());
    player->RemoveChild(plain);
    GameObject* flag = owned->CreateGameObject(StringRef(samplecontent::kCaptureFlagType), 42, 0);
    ASSERT_NE(flag, nullptr);
    player->PickUpBall(flag);
    hud->NotifyObjectChanged(&carried);
    EXPECT_EQ(Shown(), Text("@CaptureFlagPickedUp"));
    EXPECT_FALSE(Shown().empty());
    Run(2950);
    EXPECT_FLOAT_EQ(Opacity(), 1.0f);
    Run(1050);
    EXPECT_NEAR(Opacity(), 0.5f, 0.05f);
}

TEST_F(HUDMessagesTest, WithoutHoldTheFadeStartsAtOnceAndAnEmptyTextHides) {
    hud->DisplayMessage(u"Quick", 0.5f, 0);
    EXPECT_FLOAT_EQ(Opacity(), 1.0f);
    Run(250);
    EXPECT_NEAR(Opacity(), 0.5f, 0.05f);
    Run(300);
    EXPECT_FLOAT_EQ(Opacity(), 0.0f);
    hud->DisplayMessage(u"Held", 2.0f, 3000);
    hud->DisplayMessage(std::u16string(), 2.0f, 0);
    EXPECT_FLOAT_EQ(Opacity(), 0.0f);
    EXPECT_FALSE(hud->IsCentreMessageHeld());
    // A fade of no time cannot divide by zero: the text goes at once.
    hud->DisplayMessage(u"Gone", 0.0f, 0);
    EXPECT_FLOAT_EQ(Opacity(), 0.0f);
}

TEST_F(HUDMessagesTest, TransientMessagesWaitForTheShownOneToFade) {
    hud->ShowTransientMessage("@Busy", 0);
    const std::u16string busy = Text("@Busy");
    // Repeated each frame the text stays at full opacity.
    for (int frame = 0; frame < 120; ++frame) {
        Run(17);
        hud->ShowTransientMessage("@Busy", 0);
        ASSERT_FLOAT_EQ(Opacity(), 1.0f) << frame;
    }
    // A different text waits until the first has faded below 0.2.
    hud->ShowTransientMessage("@NotAllowed", 0);
    EXPECT_EQ(Shown(), busy);
    Run(700);
    hud->ShowTransientMessage("@NotAllowed", 0);
    EXPECT_EQ(Shown(), busy);
    Run(200);  // 0.9 s into the one-second fade
    hud->ShowTransientMessage("@NotAllowed", 0);
    EXPECT_EQ(Shown(), Text("@NotAllowed"));
    EXPECT_FLOAT_EQ(Opacity(), 1.0f);
    // A null key shows nothing.
    hud->ShowTransientMessage(nullptr, 0);
    EXPECT_EQ(Shown(), Text("@NotAllowed"));
}

TEST_F(HUDMessagesTest, KeyPromptsAreGatedByOpenViewsAndNameTheUnboundAction) {
    // No key is bound to the use action in the test: the prompt says so
    // with the action's own name, never its own key.
    hud->ShowLockerInfo();
    std::u16string expected;
    FormatText(expected, Text("@ActionUnmapped").c_str(), Text("@GA_UseItem").c_str());
    EXPECT_EQ(Shown(), expected);
    EXPECT_TRUE(chat.systemLines.empty());

    hud->DisplayMessage(std::u16string(), 0.0f, 0);
    UIPage* page = AddPage("Terminal", UIRect(0, 0, 100, 100));
    GameObject* crate = objects.Create("crate", 40);
    ASSERT_NE(crate, nullptr);
    HUDView* view = hud->OpenView(std::make_unique<TestView>(0, crate, page));
    ASSERT_NE(view, nullptr);
    hud->ShowLockerInfo();
    hud->ShowObjectUsePrompt("@UseTrunk", "avatar");
    EXPECT_EQ(Shown(), u"");
    (void)hud->CloseView(view);
    hud->ShowLockerInfo();
    EXPECT_EQ(Shown(), expected);
}

TEST_F(HUDMessagesTest, CatalogueRowsShowWithTheirShapeAndTiming) {
    // A warp-gate refusal is echoed to chat.
    hud->ShowNoWarp_InvalidType();
    EXPECT_EQ(Shown(), Text("@NoWarp_InvalidType"));
    ASSERT_EQ(chat.systemLines.size(), 1u);
    EXPECT_EQ(chat.systemLines[0], Text("@NoWarp_InvalidType"));
    // The voice spam notice goes to chat only.
    hud->DisplayMessage(std::u16string(), 0.0f, 0);
    hud->ShowVoiceSpam(3, 4);
    EXPECT_EQ(Shown(), u"");
    ASSERT_EQ(chat.systemLines.size(), 2u);
    EXPECT_EQ(chat.systemLines[1], u"Too many voice macros: 3 in 4 seconds.");
    // 61 seconds read as minutes and seconds.
    hud->ShowTimeUntilNextUse(61);
    EXPECT_EQ(Shown(), u"Usable again in 1:01.");
    // An object message names the type's localized text.
    AddStrings("@avatar=Soldier\n");
    hud->DisplayMessage(std::u16string(), 0.0f, 0);
    hud->ShowVehicleMount_CannotMountDueToCaptureFlag("avatar");
    EXPECT_EQ(Shown(), u"Vehicle Mount Cannot Mount Due To Capture Flag (Soldier).");
}

TEST_F(HUDMessagesTest, GeneratorOverloadHoldsEightSecondsThenFadesOverOne) {
    // Reached as the game session reaches it.
    HUDGameHudHost& host = hud->GetGameHudHost();
    host.Notices().ShowGeneratorNotice(true);
    EXPECT_EQ(Shown(), Text("@GeneratorOverload"));
    Run(7900);
    EXPECT_FLOAT_EQ(Opacity(), 1.0f);
    Run(600);
    EXPECT_NEAR(Opacity(), 0.5f, 0.05f);
    Run(600);
    EXPECT_FLOAT_EQ(Opacity(), 0.0f);
}

TEST_F(HUDMessagesTest, CaptureTerminalTimesAndEmpireNames) {
    struct Case {
        int32_t milliseconds;
        const char16_t* shown;  // null: nothing shown
    };
    const Case cases[] = {{1, u"Black Ops captures the facility in 0:01."},
                          {1000, u"Black Ops captures the facility in 0:01."},
                          {1001, u"Black Ops captures the facility in 0:02."},
                          {0, nullptr},
                          {-5, nullptr}};
    for (const Case& c : cases) {
        hud->DisplayMessage(std::u16string(), 0.0f, 0);
        hud->ShowCaptureTerminalTimeRemaining(3, c.milliseconds);
        EXPECT_EQ(Shown(), c.shown != nullptr ? c.shown : u"") << c.milliseconds;
    }
    hud->ShowCaptureTerminalHacked(u"Alpha", nullptr, 3);
    EXPECT_EQ(Shown(), u"Black Ops hacked Alpha.");
    ASSERT_FALSE(chat.systemLines.empty());
    EXPECT_EQ(chat.systemLines.back(), u"Black Ops hacked the capture terminal of Alpha.");
    // It fades over 4 s: half gone after 2 s, gone after 4.
    Run(2000);
    EXPECT_NEAR(Opacity(), 0.5f, 0.05f);
    Run(2100);
    EXPECT_FLOAT_EQ(Opacity(), 0.0f);
    hud->ShowCaptureTerminalUnhacked(u"Alpha", u"Beta", 1);
    EXPECT_EQ(Shown(), u"Obsidian League freed Beta (Alpha).");
    // A building taken by empire 3 is neutralized, not "Black Ops".
    hud->ShowBuildingEmpireChange(u"Ridge", 3);
    EXPECT_EQ(Shown(), u"Ridge is neutral now.");
    hud->GetGameHudHost().Notices().ShowBuildingEmpireChange("Ridge", 0);
    EXPECT_EQ(Shown(), u"Ridge now belongs to Auric Union.");
}

TEST_F(HUDMessagesTest, ChatFormatsAreCheckedAndPrintedAsStoredWhenTheyDoNotFit) {
    AddStrings("@CountText=Count %d\n@NameText=Name %s\n");
    hud->PrintChatFormat("@CountText", 7);
    hud->PrintChatFormat("@CountText", u"seven");
    hud->PrintChatFormat("@CountText", u"seven");
    ASSERT_EQ(chat.systemLines.size(), 3u);
    EXPECT_EQ(chat.systemLines[0], u"Count 7");
    EXPECT_EQ(chat.systemLines[1], u"Count %d");
    EXPECT_EQ(chat.systemLines[2], u"Count %d");
    EXPECT_EQ(logs.log->CountContaining("@CountText"), 1);
    // The short form cuts at 1,024 units, terminator included.
    const std::u16string longName(3000, u'x');
    hud->PrintChatFormatShort("@NameText", longName);
    EXPECT_EQ(chat.systemLines.back().size(), 1023u);
    hud->PrintChatFormat("@NameText", longName);
    EXPECT_EQ(chat.systemLines.back().size(), 2047u);
    // The sessions' number lines come the same way.
    hud->GetSessionReceiver().PrintChatFormat("@CountText", 12);
    EXPECT_EQ(chat.systemLines.back(), u"Count 12");
}

TEST_F(HUDMessagesTest, HprintPrintsItsTextAndExplainsItselfWithoutOne) {
    EXPECT_TRUE(parser.ExecuteText("hprint"));
    EXPECT_TRUE(chat.systemLines.empty());
    EXPECT_TRUE(logs.log->Has("Usage: hprint <text> (time) (color)"));
    EXPECT_TRUE(parser.ExecuteText("hprint hello 5 FF0000"));
    ASSERT_EQ(chat.systemLines.size(), 1u);
    EXPECT_EQ(chat.systemLines[0], u"hello");
}

TEST_F(HUDMessagesTest, FireModeKeysDropTheHandAndAddTheHoldersEmpire) {
    AddStrings(
        "@Rifle_firemode1=single shots\n@advanced_ace_firemode2_OL=league charges\n"
        "@advanced_ace_firemode2=charges\n");
    Avatar* holder = MakeActiveAvatar(10);
    holder->SetEmpire(1);
    Weapon* rifle = gametest::ArmHolder(objects, *holder, "Rifle_LEFT", 11);
    ASSERT_NE(rifle, nullptr);
    hud->ShowWeaponFireMode(rifle);
    ASSERT_EQ(chat.systemLines.size(), 1u);
    EXPECT_EQ(chat.systemLines[0], u"Fire mode: single shots");
    auto* ace = static_cast<Weapon*>(objects.Create("advanced_ace", 20));
    ASSERT_NE(ace, nullptr);
    ace->SetFireMode(1);
    ASSERT_EQ(ace->GetFireMode(), 1u);
    // Without a holder the empire is not added.
    hud->ShowWeaponFireMode(ace);
    EXPECT_EQ(chat.systemLines.back(), u"Fire mode: charges");
    holder->AddChild(ace, 1);
    hud->ShowWeaponFireMode(ace);
    EXPECT_EQ(chat.systemLines.back(), u"Fire mode: league charges");
}

TEST_F(HUDMessagesTest, TheGameSessionsCallsShowThroughTheHud) {
    HUDGameHudHost& host = hud->GetGameHudHost();
    // A zone event notice: centre and chat.
    host.Notices().ShowLocalizedMessage("@NoWarp_WarpgateInactive", true, 2.0f);
    EXPECT_EQ(Shown(), Text("@NoWarp_WarpgateInactive"));
    ASSERT_EQ(chat.systemLines.size(), 1u);
    // A use prompt of the use action: the unbound action's text.
    hud->DisplayMessage(std::u16string(), 0.0f, 0);
    host.Notices().ShowUsePrompt(NoticeHud::PromptKind::kUseAction, "@Monolith_Capture", {});
    std::u16string expected;
    FormatText(expected, Text("@ActionUnmapped").c_str(), Text("@GA_UseItem").c_str());
    EXPECT_EQ(Shown(), expected);
    // Refusals and the certification notice.
    host.Notices().ShowUseRefusal(NoticeHud::UseRefusal::kTargetBusy);
    EXPECT_EQ(Shown(), Text("@Busy"));
    host.Notices().ShowNoCertification();
    EXPECT_EQ(Shown(), Text("@NoCertification"));
    // A localized chat line with the server's texts as arguments.
    host.Chat().PrintChatLocalized("@CaptureTerminalHacked2", {"Auric", "Tower"});
    EXPECT_EQ(chat.systemLines.back(), u"Auric hacked the capture terminal of Tower.");
    // A capture terminal's change: the HUD picks the forms by the names it
    // is given and names the empire itself.
    const struct {
        bool hacked;
        const char* building;
        const char* display;
        std::u16string tail;
    } captures[] = {
        {true, "", "Tower", u" hacked the capture terminal of Tower."},
        {true, "Ithran", "Tower", u" hacked the capture terminal of Tower (Ithran)."},
        {false, "Ithran", "", u" freed the capture terminal of Ithran."},
    };
    for (const auto& row : captures) {
        host.Notices().ShowCaptureTerminalChange(row.hacked, row.building, row.display, 1);
        const std::u16string& line = chat.systemLines.back();
        ASSERT_GE(line.size(), row.tail.size()) << row.building;
        EXPECT_EQ(line.substr(line.size() - row.tail.size()), row.tail) << row.building;
        EXPECT_FALSE(Shown().empty());
    }
    // A vehicle notice with the class's localized name.
    AddStrings("@jeep=Jeep\n");
    host.Vehicle().ShowVehicleNotice("@VehicleIsNowLanding", "jeep");
    EXPECT_EQ(Shown(), u"The Jeep is landing.");
    // Chat messages reach the incoming-message display.
    ChatMsg message;
    message.mChatType = 7;
    message.SetWideText(u"hi");
    host.Chat().DisplayIncomingChat(message);
    hud->GetSessionReceiver().DisplayEmptyChat(33);
    ASSERT_EQ(chat.incoming.size(), 2u);
    EXPECT_EQ(chat.incoming[0].text, u"hi");
    EXPECT_EQ(chat.incoming[1].chatType, 33u);
    EXPECT_TRUE(chat.incoming[1].text.empty());
    // The inspect line is the target name.
    host.Notices().ShowInspectLine("@CaptureTerminalHacked2", {"A", "B"});
    EXPECT_EQ(hud->GetTargetName(), u"A hacked the capture terminal of B.");
    host.Notices().ClearInspectLine();
    EXPECT_TRUE(hud->GetTargetName().empty());
}

TEST_F(HUDMessagesTest, NewIncentivesPrintAChangedMaximumHealthAdjustmentOnce) {
    MakePlayer(29)->SetEmpire(0);
    game->SetHud(hud->GetGameHud());
    // Figures travel as the bits of floats: a little over a tenth more.
    EmpireIncentivesMessage message;
    message.SetFigure(1, 0, std::bit_cast<uint32_t>(0.104f));
    game->Receiver().OnEmpireIncentives(message);
    game->Receiver().OnEmpireIncentives(message);
    ASSERT_EQ(chat.systemLines.size(), 1u);
    EXPECT_EQ(chat.systemLines[0], u"Your maximum health changed by 10.");
    // A reset forgets what was told, so the same value is told again.
    hud->CloseAllWindowsAndReset();
    game->Receiver().OnEmpireIncentives(message);
    EXPECT_EQ(chat.systemLines.size(), 2u);
    // Back to none is a change too.
    game->Receiver().OnEmpireIncentives(EmpireIncentivesMessage());
    ASSERT_EQ(chat.systemLines.size(), 3u);
    EXPECT_EQ(chat.systemLines[2], u"Your maximum health changed by 0.");
    game->SetHud(&this->GameParts::hud);
}

TEST_F(HUDMessagesTest, TheSessionsSubjectPromptsShowAsTheHudsOwnOperations) {
    HUDGameHudHost& host = hud->GetGameHudHost();
    struct Case {
        const char* key;
        std::vector<std::string> args;
        std::function<void()> own;  // the HUD operation that shows the same
    };
    const Case cases[] = {
        {"@CaptureTerminalTimeRemaining",
         {"1", "65000"},
         [&] { hud->ShowCaptureTerminalTimeRemaining(1, 65000); }},
        {"@ReceptacleInfo", {}, [&] { hud->ShowReceptacleInfo(); }},
        {"@UseTrunk", {"jeep"}, [&] { hud->ShowTrunkPrompt("jeep"); }},
        {"@NoTrunk_Permission", {}, [&] { hud->ShowTrunkPrompt(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        hud->DisplayMessage(std::u16string(), 0.0f, 0);
        c.own();
        const std::u16string expected = Shown();
        EXPECT_FALSE(expected.empty());
        hud->DisplayMessage(std::u16string(), 0.0f, 0);
        host.Notices().ShowUsePrompt(NoticeHud::PromptKind::kHud, c.key, c.args);
        EXPECT_EQ(Shown(), expected);
    }
}

TEST_F(HUDMessagesTest, ReceptacleLimitsNameTheEmpireItsModulesAndTheLimits) {
    HUDGameHudHost& host = hud->GetGameHudHost();
    const auto prompt = [&](const char* key) {
        hud->DisplayMessage(std::u16string(), 0.0f, 0);
        host.Notices().ShowUsePrompt(NoticeHud::PromptKind::kHud, key, {});
        return Shown();
    };
    // Without the player's avatar there is no empire to count for.
    EXPECT_TRUE(prompt("@ReceptacleTooManyInWorld").empty());
    Avatar* player = MakePlayer(29);
    ASSERT_NE(player, nullptr);
    player->SetEmpire(1);
    ClientZoneDataManager zones(nullptr);
    ASSERT_TRUE(zones.ZoneDataManager::Initialize(nullptr));
    ASSERT_EQ(ClientZoneDataManager::Instance(), &zones);
    for (const int32_t empire : {1, 1, 1, 2}) {
        ASSERT_TRUE(zones.AddZureModuleInformation(
            1, ZoneZureModuleInfo(1, 3, empire, 0, true, false, 0, 0)));
    }
    zones.moduleLimits[ZoneDataManager::kEmpireModuleLimit] = 3;
    zones.moduleLimits[ZoneDataManager::kZoneModuleLimit] = 2;
    EXPECT_EQ(prompt("@ReceptacleTooManyInWorld"),
              u"Obsidian League holds 3 of the world's 3 modules already.");
    EXPECT_EQ(prompt("@ReceptacleTooManyInTransit"), u"At most 2 modules may be in transit.");
    // Only the player's own empire's modules count.
    player->SetEmpire(2);
    EXPECT_EQ(prompt("@ReceptacleTooManyInWorld"),
              Text(EmpireNameKey(2)) + u" holds 1 of the world's 3 modules already.");
}

TEST_F(DetachedHUDFixture, WithoutTheInfoWidgetChatLinesStillPrint) {
    RecordingChatManager chat;
    hud->SetChatManager(&chat);
    hud->ShowNoWarp_HasCaptureFlag();
    hud->DisplayMessage(u"nowhere", 1.0f, 1000);
    EXPECT_EQ(hud->GetCentreMessageText(), nullptr);
    EXPECT_FALSE(hud->IsCentreMessageHeld());
    ASSERT_EQ(chat.systemLines.size(), 1u);
    EXPECT_EQ(chat.systemLines[0], StringTable::GetInstance().Lookup("@NoWarp_HasCaptureFlag"));
    hud->SetChatManager(nullptr);
}

}  // namespace
}  // namespace hudtest
