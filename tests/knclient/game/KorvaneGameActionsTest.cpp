// Player actions and the commands that act on the avatar and the HUD; the
// crosshair's ray.
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/input/KeyMapTestSupport.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/Vehicle.h"

using gametest::GameFixture;

namespace {

class KorvaneGameActionsTest : public GameFixture {
protected:
    // Records have to be in place before a test calls Create with their names. Two of them carry
    // the property a test turns on: contraband has allowed set to false, and advanced_regen has
    // automatic set to true where targeting leaves it out.
    KorvaneGameActionsTest() {
        objects.Initialize();
        objects.AddRecords({
            gametest::AvatarRecord(),
            gametest::DrivenJeepRecord(),
            {"bullet", {{"type", "projectile"}}},
            {"captureterminal", {{"type", "capture_terminal"}}},
            {"contraband", {{"type", "capture_terminal"}, {"allowed", "false"}}},
            {"advanced_regen", {{"type", "implant"}, {"automatic", "true"}}},
            {"targeting", {{"type", "implant"}}},
            {"receptacle", {{"type", "zure_receptacle_class"}}},
            {"module", {{"type", "zure_module_class"}}},
        });
        objects.SetEngine(&engine3d);
    }
    // engine3d belongs to this class, so it is destroyed before the members of GameFixture.
    // Detaching it here keeps objects from holding a pointer to a dead engine during the rest of
    // the teardown.
    ~KorvaneGameActionsTest() override { objects.SetEngine(nullptr); }

    objtest::ScriptedEngine engine3d;
};

TEST_F(KorvaneGameActionsTest, NameTagsStepThroughThreeModes) {
    std::vector<int32_t> modes;
    // The fourth press is there to show the wrap: the mode goes 1, 2, back to 0, then 1 again.
    for (int i = 0; i < 4; ++i) {
        game->Actions().DoAction(99);
        modes.push_back(hud.nameMode);
    }
    EXPECT_EQ(modes, (std::vector<int32_t>{1, 2, 0, 1}));
}

TEST_F(KorvaneGameActionsTest, SquadMemberKeysAddressOthersWhileTheWindowShows) {
    // With the squad window hidden the key addresses nobody, so chatTo is still empty when the
    // window is turned on below.
    game->Actions().DoAction(122);
    EXPECT_TRUE(hud.chatTo.empty());
    hud.squadVisible = true;
    game->Actions().DoAction(121);  // the player's own place
    game->Actions().DoAction(122);
    game->Actions().DoAction(130);  // a free place
    // Of the three keys pressed with the window showing, only 122 leaves an entry. The player's
    // own place and the free place are skipped without an empty name being recorded.
    EXPECT_EQ(hud.chatTo, std::vector<std::string>{"member1"});
}

TEST_F(KorvaneGameActionsTest, UseModesPickTheirTargets) {
    Avatar* avatar = MakePlayer(10);
    GameObject* terminal = objects.Create("captureterminal", 11);
    GameObject* crate = objects.Create("crate", 12);
    ASSERT_NE(terminal, nullptr);
    ASSERT_TRUE(terminal->IsKindOf(ObjectClassId::CaptureTerminal));
    // The crate is inspected first to prove that mode 32 filters by class: the same action yields
    // no use for it, then one for the terminal.
    game->SetInspectedObject(crate);
    game->SetUseMode(32);  // capture terminals only
    game->Actions().DoAction(KorvaneGameActions::kActionUse);
    EXPECT_TRUE(clientObjects.uses.empty());
    game->SetInspectedObject(terminal);
    game->Actions().DoAction(KorvaneGameActions::kActionUse);
    ASSERT_EQ(clientObjects.uses.size(), 1u);
    EXPECT_EQ(clientObjects.uses[0].target, terminal);
    EXPECT_FALSE(clientObjects.uses[0].flag);
    // Mode 2 accepts the crate that mode 32 turned down, so the refusal came from the mode and not
    // from the object.
    game->SetUseMode(2);
    game->SetInspectedObject(crate);
    game->Actions().DoAction(KorvaneGameActions::kActionUse);
    ASSERT_EQ(clientObjects.uses.size(), 2u);
    EXPECT_EQ(clientObjects.uses[1].target, crate);
    (void)avatar;
}

TEST_F(KorvaneGameActionsTest, DeconstructionOnlineAsksTheServerAndAwaitsTheRespawn) {
    // The connection has to be open before the action, since this test covers the path where the
    // server is asked and the player waits.
    game->Receiver().OnLoginConnectionOpened();
    MakePlayer(13);
    GameObject* pad = objects.Create("crate", 14);
    game->SetDeconstructTarget(pad);
    game->SetUseMode(50);
    game->Actions().DoAction(KorvaneGameActions::kActionUse);
    EXPECT_EQ(host.Count(UseItemMessage::kOpcode), 1);
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitRespawnPending));
    // The new body the server gives brings the first-person view back, once.
    game->SetPlayerObject(objects.Create("avatar", 99), 0, 0);
    // The second body arrives with the pending bit already cleared by the first, so the restore
    // count stays at 1. Without that bit, each change of body would force the view back.
    game->SetPlayerObject(objects.Create("avatar", 98), 0, 0);
    EXPECT_EQ(host.firstPersonRestored, 1);
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitRespawnPending));
}

TEST_F(KorvaneGameActionsTest, BailAsksTheDriverOutAfterItsReport) {
    Avatar* avatar = MakePlayer(15);
    clock.Advance(1);
    // On foot the command asks for no dismount. The player has to be a child of a vehicle first,
    // which AddChild at index 0 arranges below.
    Run("knc_bail");
    EXPECT_TRUE(clientObjects.dismounts.empty());
    auto* jeep = static_cast<Vehicle*>(objects.Create("jeep", 16));
    jeep->AddChild(avatar, 0);
    Run("knc_bail");
    ASSERT_EQ(clientObjects.dismounts.size(), 1u);
    // The count covers both runs of the command, so the run on foot sent no vehicle report either.
    EXPECT_EQ(host.Count(VehicleStateMessage::kOpcode), 1);
}

TEST_F(KorvaneGameActionsTest, DropPodLaunchNeedsAWorldAndTheInterstellarMap) {
    MakePlayer(17);
    hud.interstellar = true;
    Run("knc_launchdroppod");
    EXPECT_EQ(host.Count(DroppodLaunchRequestMessage::kOpcode), 0);  // offline
    game->Receiver().OnLoginConnectionOpened();
    Run("knc_launchdroppod");
    EXPECT_EQ(host.Count(DroppodLaunchRequestMessage::kOpcode), 1);
    Run("knc_dismountdroppod");
    // host.sent holds everything sent during the test, so a total of 1 means that the dismount
    // command added nothing to the single launch request.
    EXPECT_EQ(host.sent.size(), 1u);
}

TEST_F(KorvaneGameActionsTest, ShortcutsUseItemsByClassNameAndSpeakTheirText) {
    // Overrides only the chat call, to keep the text and its type; the rest of the HUD behaves as
    // in RecordingHud.
    struct Hud : gametest::RecordingHud {
        void SendChatLine(const std::u16string& text, int32_t type) override {
            lines.emplace_back(text, type);
        }
        std::vector<std::pair<std::u16string, int32_t>> lines;
    } chatting;
    game->SetHud(&chatting);
    game->Receiver().OnLoginConnectionOpened();
    Avatar* avatar = MakePlayer(30);
    GameObject* terminal = objects.Create("captureterminal", 31);
    avatar->AddChild(terminal, 6);
    Shortcut item;
    item.kind = 0;
    item.name = "captureterminal";
    avatar->SetShortcut(item, 1);
    Shortcut chat;
    chat.kind = 1;
    chat.text = u"hello";
    avatar->SetShortcut(chat, 2);
    Shortcut missing;
    missing.kind = 0;
    missing.name = "nothing";
    avatar->SetShortcut(missing, 3);
    // Slot 1 finds the carried terminal by class name and sends a use, and slot 2 speaks its text.
    // Slot 3 names an item the avatar does not carry and slot 4 was never set; both must pass
    // without a message or a chat line.
    for (int32_t slot : {1, 2, 3, 4}) {
        game->Actions().UseShortcut(slot);
    }
    EXPECT_EQ(host.Count(UseItemMessage::kOpcode), 1);
    ASSERT_EQ(chatting.lines.size(), 1u);
    EXPECT_EQ(chatting.lines[0].first, u"hello");
    EXPECT_EQ(chatting.lines[0].second, 2);
    // An avatar charging a module uses no shortcut.
    avatar->AssignAvatarFlag(Avatar::kChargingModule, true);
    game->Actions().UseShortcut(1);
    EXPECT_EQ(host.Count(UseItemMessage::kOpcode), 1);
    // chatting is local to this test while game outlives it, so the fixture's own HUD goes back
    // before the local one is destroyed.
    game->SetHud(&hud);
}

// A shortcut's item that may not be used says so and asks for nothing; an
// implant shortcut switches an active implant off only when it is not an
// always-on one.
TEST_F(KorvaneGameActionsTest, ShortcutsRefuseAForbiddenItemAndLeaveAnAlwaysOnImplantOn) {
    game->Receiver().OnLoginConnectionOpened();
    Avatar* avatar = MakePlayer(32);
    GameObject* contraband = objects.Create("contraband", 33);
    ASSERT_NE(contraband, nullptr);
    ASSERT_FALSE(contraband->IsAllowed());
    avatar->AddChild(contraband, 6);
    ASSERT_TRUE(avatar->SetMaxImplants(2));
    // Both implants are brought to the active state, in the order set, enable, begin, finish,
    // because only an active implant can show whether its shortcut switches it off. Implant 0 is
    // the automatic one and implant 1 is not.
    for (uint32_t slot : {0u, 1u}) {
        ASSERT_TRUE(avatar->SetImplant(slot, static_cast<int32_t>(slot)));
        ASSERT_TRUE(avatar->SetImplantEnabled(slot, true));
        avatar->GetImplants()->BeginActivation(slot);
        ASSERT_TRUE(avatar->GetImplants()->FinishActivation(slot));
    }
    ASSERT_TRUE(avatar->GetImplants()->IsAutomatic(0));
    ASSERT_FALSE(avatar->GetImplants()->IsAutomatic(1));
    const struct {
        int32_t kind;
        const char* name;
    } shortcuts[] = {{0, "contraband"}, {2, "advanced_regen"}, {2, "targeting"}};
    // Shortcut slots run from 1 to 3 here and are separate from the implant slots 0 and 1:
    // shortcut 2 names the implant in slot 0, and shortcut 3 the one in slot 1.
    uint32_t slot = 1;
    for (const auto& entry : shortcuts) {
        Shortcut shortcut;
        shortcut.kind = entry.kind;
        shortcut.name = entry.name;
        avatar->SetShortcut(shortcut, slot);
        game->Actions().UseShortcut(static_cast<int32_t>(slot++));
    }
    EXPECT_EQ(host.Count(UseItemMessage::kOpcode), 0);
    EXPECT_EQ(host.centerMessages, std::vector<std::string>{"@NotAllowed|2000"});
    // Only the targeting implant of slot 1 is switched off.
    ASSERT_EQ(host.Count(AvatarImplantMessage::kOpcode), 1);
}

// Offline a receptacle carries out the use mode itself: removing (102) or
// stealing (103) hands its module to the player.
TEST_F(KorvaneGameActionsTest, OfflineAReceptacleActsOnTheUseModeItself) {
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    // The counter gives each object its own guid across both rounds: 40 to 42 for mode 102, then
    // 43 to 45 for mode 103.
    uint16_t guid = 40;
    for (int32_t mode : {102, 103}) {
        SCOPED_TRACE(mode);
        Avatar* avatar = MakePlayer(guid++);
        GameObject* receptacle = objects.Create("receptacle", guid++);
        GameObject* module = objects.Create("module", guid++);
        ASSERT_NE(receptacle, nullptr);
        ASSERT_NE(module, nullptr);
        receptacle->AddChild(module, 0);
        ASSERT_EQ(module->GetParent(), receptacle);
        game->SetInspectedObject(receptacle);
        game->SetUseMode(mode);
        game->Actions().DoAction(KorvaneGameActions::kActionUse);
        EXPECT_EQ(module->GetParent(), avatar);
        // The module has changed parent although no use request was recorded, which shows that the
        // move happened locally.
        EXPECT_TRUE(clientObjects.uses.empty());
        game->SetInspectedObject(nullptr);
    }
}

TEST_F(KorvaneGameActionsTest, HideMapClosesAnOpenMapWithForce) {
    // A closed map must get no toggle at all, since the command is meant only to hide. Once the
    // map is open, a single toggle with the value true closes it.
    Run("knc_hidemap");
    EXPECT_TRUE(hud.toggles.empty());
    hud.mapOpen = true;
    Run("knc_hidemap");
    EXPECT_EQ(hud.toggles, std::vector<bool>{true});
    EXPECT_FALSE(hud.mapOpen);
}

TEST_F(KorvaneGameActionsTest, CameraRayInspectsWhatItHitsAndClearsTheOutstandingBit) {
    MakePlayer(18);
    GameObject* crate = objects.Create("crate", 19);
    ASSERT_TRUE(game->Crosshair().QueueCameraRay(Vector3d(0, 0, 0), Vector3d(10, 0, 0)));
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitCameraRay));
    // The hit names guid 19, the crate, and lies at x = 5, halfway along the ray from 0 to 10.
    // That guid becomes the inspected object, and the point becomes the crosshair's hit point.
    RayTraceHit hit = objtest::ScriptedEngine::MakeHit(Vector3d(5, 0, 0), Vector3d(-1, 0, 0), 19);
    ASSERT_TRUE(engine3d.DeliverHit(hit));
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitCameraRay));
    EXPECT_EQ(game->GetInspectedObject(), crate);
    EXPECT_FLOAT_EQ(game->GetCrosshairHitPoint().x, 5.0f);
    // The inspected object going clears the inspection.
    objects.DestroyGameObject(crate, true);
    // The inspection is checked only after a frame has been processed, so the test does not
    // require it to be cleared inside the destroy call.
    objects.ProcessFrame();
    EXPECT_EQ(game->GetInspectedObject(), nullptr);
}

TEST_F(KorvaneGameActionsTest, RayFilterPassesProjectilesAndHiddenEnemies) {
    Avatar* avatar = MakePlayer(20);
    avatar->SetEmpire(1);
    objects.Create("bullet", 21);
    GameObject* friendCloaked = objects.Create("crate", 22);
    GameObject* enemyCloaked = objects.Create("crate", 23);
    friendCloaked->SetEmpire(1);
    enemyCloaked->SetEmpire(2);
    friendCloaked->AssignFlag(GameObject::kFlagCloaked, true);
    enemyCloaked->AssignFlag(GameObject::kFlagCloaked, true);
    struct Case {
        int32_t guid;
        bool stops;
    };
    // True means the ray stops at the hit. Guids 0, -4 and 999 match no object created here and
    // still stop it, as do the player (20) and the cloaked crate of the player's empire 1 (22).
    // The projectile (21) and the cloaked crate of empire 2 (23) let it through.
    const Case cases[] = {{0, true},  {-4, true},  {999, true}, {21, false},
                          {22, true}, {23, false}, {20, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(game->AcceptRayTraceHit(c.guid), c.stops) << c.guid;
    }
}

TEST_F(KorvaneGameActionsTest, DestroyingTheHubCancelsItsRays) {
    ASSERT_TRUE(game->Crosshair().QueueCameraRay(Vector3d(0, 0, 0), Vector3d(10, 0, 0)));
    // The hub is destroyed early, while engine3d is still alive to record the cancel. A ray left
    // pending could deliver its hit to a game that no longer exists.
    game.reset();
    EXPECT_EQ(engine3d.cancelCalls, 1);
    EXPECT_TRUE(engine3d.pending.empty());
}

class KorvaneGameKeyMapTest : public GameFixture {
protected:
    KeyMapFixture keyMaps;
    FakePlayer player;
};

TEST_F(KorvaneGameKeyMapTest, PushToTalkFollowsTheActionsEdges) {
    // The binding file has to exist before InitializeAll, which loads the key maps.
    keyMaps.WriteFile("user_global_keymap.lst", "km_addbinding \"V\" \"@GA_VoiceTransmit\"\n");
    (void)keyMaps.manager().InitializeAll();
    player.sets = {kKeyMapGlobal};
    KeyMapManager& keys = keyMaps.manager();
    keys.SetPlayer(&player);
    const uint32_t kV = 47;
    keys.OnKeyDown(kV);
    // Holding the key for two frames shows that only the change is reported: the first frame gives
    // true and the second adds nothing.
    for (int frame = 0; frame < 2; ++frame) {
        keys.Update();
        game->ProcessKeyMap(keys);
        keys.EndFrame();
    }
    // A released key counts to the end of its frame.
    keys.OnKeyUp(kV);
    // Two frames are needed after the release: the key still counts as down in the first, and the
    // second reports false. Over all four frames, voice therefore holds just true and false.
    for (int frame = 0; frame < 2; ++frame) {
        keys.Update();
        game->ProcessKeyMap(keys);
        keys.EndFrame();
    }
    EXPECT_EQ(world.voice, (std::vector<bool>{true, false}));
    // player is declared after keyMaps and so is destroyed first; clearing the pointer keeps the
    // manager from holding a dead player.
    keys.SetPlayer(nullptr);
}

}  // namespace
