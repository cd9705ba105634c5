// The player's keys and one-shot actions on the client avatar, through the
// session's key-map pass and the family link, and the heavy exosuit's
// autorun.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AvatarTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/input/KeyMap.h"
#include "knclient/input/KeyMapHost.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/options/RecordingOptionsHost.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "support/TempFolder.h"

namespace {

using avatartest::AvatarFixture;

// Plays the player's keys and actions against a client avatar and checks his movement, weapon,
// zoom and autorun. Frame turns a list of held actions into key events, runs the key manager and
// the session's ProcessKeyMap, and the tests then read move flags, state bits and the recorded
// messages. Actions without a bound key go through the family link or the session's action
// handler. The link passes soldier calls on to the real port and records holster draws. The
// autorun tests call the avatar directly and move the clock by hand, as timed events arrive only
// when they are updated.
class SoldierSets : public KeyMapPlayer {
public:
    const std::vector<int32_t>& GetActiveKeyMapSets() const override { return sets; }
    // Only the global set is active, the same one SetUp loads its bindings into.
    std::vector<int32_t> sets{kKeyMapGlobal};
};

// The family link with the holster draw (another part's) recorded; every
// other operation of the soldier's port reaches the soldier himself.
class HolsterRecordingLink : public ClientObjectLink, public SoldierPort {
public:
    // Keeps the real port and hands out this object in its place. The forwarding methods below use
    // that pointer, so SoldierOf has to be called before any of them, and with several soldiers
    // they reach the one asked for last. The qualified call is needed, since a plain one would
    // call this override again without end.
    SoldierPort& SoldierOf(GameObject& object) override {
        soldier = &ClientObjectLink::SoldierOf(object);
        return *this;
    }
    // Reports success without drawing anything, so the caller carries on as after a real draw.
    bool UseHolster(int32_t slot) override {
        holsters.push_back(slot);
        return true;
    }
    void Use(GameObject* target, GameObject* item, bool flag) override {
        soldier->Use(target, item, flag);
    }
    bool RequestDismount() override { return soldier->RequestDismount(); }
    void RequestTrainingZone(int32_t zone) override { soldier->RequestTrainingZone(zone); }
    void LeaveNearestBuilding() override { soldier->LeaveNearestBuilding(); }
    void SetPathMountPose(const Vector3d& start, const std::array<int32_t, 3>& angles) override {
        soldier->SetPathMountPose(start, angles);
    }
    bool ResetZoomForEscape() override { return soldier->ResetZoomForEscape(); }
    bool CanActivateImplant(GameObject& avatar, uint32_t slot, std::string& reason) override {
        return soldier->CanActivateImplant(avatar, slot, reason);
    }
    GameObject* GetLastVehicle() override { return soldier->GetLastVehicle(); }
    void DropPendingMount() override { soldier->DropPendingMount(); }
    void SetZipLine(int32_t line, bool forward) override { soldier->SetZipLine(line, forward); }
    void SetStasis(bool on) override { soldier->SetStasis(on); }
    void ForgetCargoDismount() override { soldier->ForgetCargoDismount(); }
    ClientAvatarAction* GetCurrentAction() override { return soldier->GetCurrentAction(); }
    uint32_t GetTimedActionStart() override { return soldier->GetTimedActionStart(); }
    bool IsAvatarBusy() override { return soldier->IsAvatarBusy(); }
    bool MayContinueAction() override { return soldier->MayContinueAction(); }
    void CancelCurrentAction() override { soldier->CancelCurrentAction(); }
    void CancelAction() override { soldier->CancelAction(); }
    bool IsAvatarHacking() override { return soldier->IsAvatarHacking(); }
    bool IsHackRequestSet() const override { return soldier->IsHackRequestSet(); }
    int32_t GetPendingActionIndex() const override { return soldier->GetPendingActionIndex(); }
    GameObject* SendPendingActionCancel() override { return soldier->SendPendingActionCancel(); }
    void ClearPendingAction() override { soldier->ClearPendingAction(); }
    int32_t GetDeconstructRefusal() override { return soldier->GetDeconstructRefusal(); }
    bool TestAvatarControlBit(uint32_t bit) override { return soldier->TestAvatarControlBit(bit); }
    bool MayImprint() override { return soldier->MayImprint(); }
    bool MayImprintForFreePlay() override { return soldier->MayImprintForFreePlay(); }
    int32_t GetCarriedObjectKind(int32_t& subKind) override {
        return soldier->GetCarriedObjectKind(subKind);
    }
    bool KeepsForceField() override { return soldier->KeepsForceField(); }
    bool ProcessKeyMap(KeyMapManager& keys) override { return soldier->ProcessKeyMap(keys); }
    bool SteerSeatByMouse(int32_t dx, int32_t dy) override {
        return soldier->SteerSeatByMouse(dx, dy);
    }
    bool SteerSeatByJoystick(const JoystickReading& reading) override {
        return soldier->SteerSeatByJoystick(reading);
    }
    void StopAutorun() override { soldier->StopAutorun(); }
    void RestoreStance() override { soldier->RestoreStance(); }
    void RebuildKeyMapStack(bool mapOpen) override { soldier->RebuildKeyMapStack(mapOpen); }
    const KeyMapPlayer* GetKeyMapPlayer() override { return soldier->GetKeyMapPlayer(); }
    // Slots in the order they were asked for, which the holster test compares as a whole.
    std::vector<int32_t> holsters;
    // Not owned, and null until the first SoldierOf call.
    SoldierPort* soldier = nullptr;
};

// Actions by number; each is bound to its own key.
enum : int32_t {
    kForward = 0,
    kBackward = 1,
    kWalkRun = 6,
    kTrigger = 7,
    // Lies beyond action 12, the last one with a key here, so tests send it through
    // DoObjectAction. Passing it to Frame would read past the end of codes.
    kAutorunAction = 30,
};

class AvatarControlsTest : public AvatarFixture {
protected:
    // The records give the deployment and dry-fire tests a rifle that takes ammo_a, up to 30
    // rounds, and the guiding test a player-guided projectile without gravity.
    AvatarControlsTest()
        : AvatarFixture({}, {},
                        {{"guided_rocket",
                          {{"type", "projectile"},
                           {"hasgravity", "false"},
                           {"lifespan", "10"},
                           {"player_guided", "true"}}},
                         {"ammo_a", {{"type", "ammunition"}, {"projectile", "bullet"}}},
                         {"rifle_gun",
                          {{"type", "weapon"},
                           {"animationtype", "rifle"},
                           {"firemode0_ammo_types", "ammo_a"},
                           {"firemode0_ammo_max", "30"}}}}),
          settings(optionsHost) {}
    void SetUp() override {
        // A key of its own for each of actions 0 to 12, bound by a key-map
        // file the way the program loads them.
        static constexpr uint32_t kScanCodes[] = {17, 31, 16, 18, 30, 32, 19,
                                                  33, 34, 35, 46, 36, 37};
        std::string script;
        // Action and key names are asked from the program itself, so the script matches whatever
        // spelling the key-map reader expects. Action 0 gets scan code 17 and action 7, the
        // trigger, gets 33; each pair becomes one km_addbinding line.
        for (int32_t action = 0; action <= 12; ++action) {
            std::string action_name;
            std::string key_name;
            KeyMap::GetActionName(action, action_name);
            KeyMapManager::GetKeyName(kScanCodes[action], key_name);
            codes[action] = kScanCodes[action];
            script += "km_addbinding \"" + key_name + "\" \"" + action_name + "\"\n";
        }
        const std::string path = folder.Write("user_global_keymap.lst", script);
        // The file is registered before Initialize, which has to find the bindings under this
        // name.
        DataBaseManager::GetInstance().AddLooseFile(InternName("user_global_keymap.lst"),
                                                    InternName(folder.Path().c_str()),
                                                    InternName(path.c_str()));
        // A failed ASSERT in SetUp makes the test framework skip the test body, so no test runs
        // with unbound keys.
        ASSERT_TRUE(keys().Initialize(kKeyMapGlobal));
        keys().SetPlayer(&sets);
        game->SetOptions(&settings);
        game->SetClientObjects(&link);
    }
    // Everything SetUp lent out is a member of this fixture, so the game and the key manager let
    // go of it here, while it still exists. Destroying the key manager keeps these bindings from
    // reaching the next test.
    void TearDown() override {
        game->SetClientObjects(&clientObjects);
        keys().SetPlayer(nullptr);
        KeyMapManager::DestroyInstance();
        game->SetOptions(nullptr);
    }
    // Fetched anew on each call instead of being kept, because TearDown destroys the instance.
    static KeyMapManager& keys() { return KeyMapManager::GetInstance(); }
    // Valid for actions 0 to 12; the index is not checked.
    uint32_t Code(int32_t action) const { return codes[action]; }

    // The player's soldier of the exosuit (0 light, 2 heavy).
    ClientAvatar* MakePlayerSoldier(uint16_t guid, int32_t exosuit) {
        // A repeated call within one test makes the newest soldier the player, which is how the
        // table tests get an unused soldier for each row. Null is passed on for the caller to
        // check.
        ClientAvatar* avatar = MakeSoldier(guid, Vector3d(), exosuit);
        if (avatar != nullptr) {
            avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
            game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
        }
        return avatar;
    }
    // One frame of the session's key pass with these actions held.
    bool Frame(std::initializer_list<int32_t> held) {
        // All 13 keys go up before the wanted ones go down, so callers name just what is held now.
        // Both events of a key held in two calls in a row fall before the single Update, and the
        // autorun test relies on that reading as a hold, not a fresh press. To get a fresh press,
        // a test puts a Frame({}) in between.
        for (int32_t action = 0; action <= 12; ++action) {
            keys().OnKeyUp(Code(action));
        }
        for (int32_t action : held) {
            keys().OnKeyDown(Code(action));
        }
        keys().Update();
        // A copy is needed, because the session's pass adds to the same list; the result tells
        // whether this frame brought a message.
        const std::vector<std::string> before = host.centerMessages;
        game->ProcessKeyMap(keys());
        // Closes the key manager's frame after the session has read the keys.
        keys().EndFrame();
        return host.centerMessages != before;
    }
    // Matches the whole recorded text, key and the "|2000" after it: Messages("@Busy") counts
    // entries equal to "@Busy|2000". The list grows over the test unless it is cleared.
    int Messages(const std::string& key) const {
        return static_cast<int>(
            std::count(host.centerMessages.begin(), host.centerMessages.end(), key + "|2000"));
    }

    // Declared before settings, which is constructed from it; members are built in the order of
    // declaration.
    RecordingOptionsHost optionsHost;
    Settings settings;
    TempFolder folder;
    // One scan code for each of the actions 0 to 12, filled in by SetUp.
    uint32_t codes[13] = {};
    SoldierSets sets;
    HolsterRecordingLink link;
};

TEST_F(AvatarControlsTest, HoldingForwardKeepsAutorunOnlyAFreshPressEndsIt) {
    ClientAvatar* avatar = MakePlayerSoldier(300, 0);
    ASSERT_NE(avatar, nullptr);
    Frame({kForward});
    EXPECT_EQ(avatar->Body().GetMoveFlags() & ClientAvatar::kMoveForward,
              ClientAvatar::kMoveForward);
    // Autorun engaged while forward stays held is not cancelled by the hold.
    link.ObjectOf(*avatar->GetGameObject()).DoObjectAction(kAutorunAction);
    ASSERT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitAutorun));
    // Two more frames with the key still down: a check that looked at the key's state rather than
    // at a new press would end the autorun here.
    Frame({kForward});
    Frame({kForward});
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitAutorun));
    // Serves two ends: it shows that autorun moves him without a key, and it releases forward so
    // that the next frame is a fresh press.
    Frame({});
    EXPECT_EQ(avatar->Body().GetMoveFlags() & ClientAvatar::kMoveForward,
              ClientAvatar::kMoveForward)
        << "autorun moves on without the key";
    Frame({kForward});
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitAutorun));
    // Backward cancels at once, held or not.
    link.ObjectOf(*avatar->GetGameObject()).DoObjectAction(kAutorunAction);
    Frame({kBackward});
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitAutorun));
    // The whole value is compared, not one bit, so a forward flag left over from autorun would
    // fail as well.
    EXPECT_EQ(avatar->Body().GetMoveFlags(), static_cast<uint32_t>(ClientAvatar::kMoveBackward));
}

// A crouched soldier stands only with room above him: a ray from 0.8 to 1.6
// over his feet that meets nothing, or an object that is no vehicle.
TEST_F(AvatarControlsTest, ACrouchedSoldierStandsOnlyWithRoomAbove) {
    // The scripted engine answers the rays and records them, so both the verdict and the ray
    // itself can be checked.
    objtest::ScriptedEngine rays;
    manager->SetEngine(&rays);
    ClientAvatar* soldier = MakeSoldier(1400, Vector3d(10.0f, 20.0f, 0.0f));
    ClientAvatar* other = MakeSoldier(1401);
    GameObject* jeep = Make("jeep", 1402);
    ASSERT_TRUE(soldier != nullptr && other != nullptr && jeep != nullptr);
    // A hit blocks him unless its id leads to an existing object that is no vehicle. Soldier 1401
    // therefore leaves room and jeep 1402 does not, while 0, 65535 and the never created 1499 lead
    // to no object and block as well.
    const struct {
        const char* what;
        bool hit;
        uint32_t objectId;
        bool room;
    } rows[] = {
        {"nothing above", false, 0, true},       {"another soldier", true, 1401, true},
        {"a vehicle", true, 1402, false},        {"world geometry", true, 0, false},
        {"no valid object", true, 65535, false}, {"an object that is gone", true, 1499, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared for each row, so that the size check below proves one ray per call.
        rays.immediate.clear();
        if (row.hit) {
            // The hit at 1.2 lies halfway along the ray from 0.8 to 1.6.
            rays.ScriptRayTrace(objtest::ScriptedEngine::MakeHit(Vector3d(10.0f, 20.0f, 1.2f),
                                                                 Vector3d(0, 0, -1), row.objectId));
        }
        EXPECT_EQ(soldier->HasRoomToStand(), row.room);
        ASSERT_EQ(rays.immediate.size(), 1u);
        EXPECT_FLOAT_EQ(rays.immediate[0].start.z, 0.8f);
        EXPECT_FLOAT_EQ(rays.immediate[0].end.z, 1.6f);
        // The ray leaves out the soldier himself, or his own body could count as the obstacle.
        EXPECT_EQ(rays.immediate[0].ignoreId, 1400u);
        // Drops any answer the call did not use, so it cannot be served to the next row.
        rays.answers.clear();
    }
    // The engine is a local variable, so the manager has to let go of it before the test returns.
    manager->SetEngine(nullptr);
}

// He walks exactly when option and key agree: run by default with the key held gives walking, and
// so does walk by default without the key. The other two combinations run.
TEST_F(AvatarControlsTest, TheWalkKeyInvertsTheRunByDefaultOption) {
    const struct {
        bool runByDefault;
        bool keyHeld;
        bool walking;
    } rows[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, true}};
    uint16_t guid = 310;
    for (const auto& row : rows) {
        ClientAvatar* avatar = MakePlayerSoldier(guid++, 0);
        ASSERT_NE(avatar, nullptr);
        // Without this, a soldier unable to run might walk for that reason and the rows would
        // prove nothing about the key.
        ASSERT_TRUE(avatar->GetAvatar()->CanRun());
        (void)settings.SetBool("game always run", row.runByDefault);
        if (row.keyHeld) {
            Frame({kWalkRun});
        } else {
            Frame({});
        }
        EXPECT_EQ(avatar->GetAvatar()->TestAvatarFlag(Avatar::kWalking), row.walking)
            << row.runByDefault << row.keyHeld;
    }
}

TEST_F(AvatarControlsTest, AnAnchoredSoldierStaysAndIsToldOnlyWhenFullyAnchored) {
    const struct {
        uint32_t flag;
        int told;
    } rows[] = {{Avatar::kAnchored, 1}, {Avatar::kAnchoring, 0}};
    uint16_t guid = 320;
    for (const auto& row : rows) {
        // Messages counts the whole list, so the notice from the anchored row must not be left for
        // the anchoring row.
        host.centerMessages.clear();
        ClientAvatar* avatar = MakePlayerSoldier(guid++, 2);
        ASSERT_NE(avatar, nullptr);
        avatar->GetAvatar()->AssignAvatarFlag(row.flag, true);
        Frame({kForward});
        // Both flags stop him entirely; they differ in the notice, which comes once when anchored
        // and not at all while still anchoring.
        EXPECT_EQ(avatar->Body().GetMoveFlags(), 0u) << row.flag;
        EXPECT_FALSE(avatar->GetAvatar()->TestAvatarFlag(Avatar::kMoving));
        EXPECT_EQ(Messages("@ArmorAnchoredCantMove"), row.told) << row.flag;
    }
}

TEST_F(AvatarControlsTest, TheHolsterActionsDrawTheirSlots) {
    ClientAvatar* avatar = MakePlayerSoldier(330, 0);
    ASSERT_NE(avatar, nullptr);
    // These numbers have no key in this fixture, so they go straight to the session's action
    // handler. The slots do not follow the action order: 34 to 38 draw 1, 0, 3, 2 and 4, and the
    // recording link shows the order of the calls.
    for (int32_t action = 34; action <= 38; ++action) {
        game->Actions().DoAction(action);
    }
    EXPECT_EQ(link.holsters, (std::vector<int32_t>{1, 0, 3, 2, 4}));
}

// The session's deploy bits are the soldier's own 9, 55 and 58: while they
// are up his movement keys do not move him, and the base object's flag 9
// (its flash) is never touched; once the session clears them he walks again.
TEST_F(AvatarControlsTest, TheSessionsDeployBitsHoldTheSoldierNotTheBaseFlags) {
    ClientAvatar* avatar = MakePlayerSoldier(335, 0);
    ASSERT_NE(avatar, nullptr);
    GameObject& shared = *avatar->GetGameObject();
    // One bit is set by number through the link and two by name on the soldier. They are then read
    // and cleared by number through the link, so both routes have to reach the same bits.
    link.ObjectOf(shared).SetClientStateBit(9, true);
    avatar->SetClientStateBit(ClientAvatar::kControlHalt, true);
    avatar->SetClientStateBit(ClientAvatar::kControlOrientationHold, true);
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitInteraction));
    EXPECT_TRUE(link.ObjectOf(shared).TestClientStateBit(55));
    EXPECT_FALSE(avatar->TestFlag(ClientObjectFlags::kFlash));
    Frame({kForward});
    EXPECT_EQ(avatar->Body().GetMoveFlags() & ClientAvatar::kMoveForward, 0u)
        << "an interaction in progress holds the soldier";
    // All three are cleared before he is tried again, since the interaction bit alone is meant to
    // hold him.
    for (uint32_t bit : {9u, 55u, 58u}) {
        link.ObjectOf(shared).SetClientStateBit(bit, false);
    }
    EXPECT_FALSE(avatar->TestClientStateBit(ClientAvatar::kControlHalt));
    EXPECT_FALSE(avatar->TestClientStateBit(ClientAvatar::kControlOrientationHold));
    Frame({kForward});
    EXPECT_EQ(avatar->Body().GetMoveFlags() & ClientAvatar::kMoveForward,
              ClientAvatar::kMoveForward);
}

// The session's deployment keeps the soldier busy for its time and holds
// his fire until it is done: while the trigger is held in between, the
// chat's centre notice says so.  Online the server's word ends it, offline
// its own time does.
TEST_F(AvatarControlsTest, ADeploymentNotDoneAnswersTheTriggerUntilItEnds) {
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        // Set on each pass, because both passes share one game object.
        game->SetStateBit(KorvaneGame::kBitOffline, offline);
        hud.incoming.clear();
        // The passes use guids 340 to 342 and 350 to 352, so the second does not collide with
        // objects of the first, which still exist.
        const auto guid = static_cast<uint16_t>(offline ? 350 : 340);
        ClientAvatar* avatar = MakePlayerSoldier(guid, 0);
        ASSERT_NE(avatar, nullptr);
        GameObject& shared = *avatar->GetGameObject();
        auto* rifle = dynamic_cast<Weapon*>(Make("rifle_gun", guid + 1));
        GameObject* rounds = Make("ammo_a", guid + 2);
        ASSERT_NE(rifle, nullptr);
        ASSERT_NE(rounds, nullptr);
        // The rounds go into the rifle and the rifle into slot 2 before it becomes the held
        // object. The final check expects real fire, so the weapon must be loaded.
        rounds->SetQuantity(10);
        rifle->AddChild(rounds, 0);
        shared.AddChild(rifle, 2);
        avatar->GetAvatar()->SetHeldObject(rifle);

        // Sets three things that end separately: the soldier's deploy bit, the shared object's
        // busy flag and the busy time. The steps below take them apart.
        link.ObjectOf(shared).BeginDeployBusy(0.5f);
        EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitDeployBusy));
        EXPECT_TRUE(shared.TestFlag(GameObject::kFlagBusy));
        EXPECT_FLOAT_EQ(avatar->GetBusyTime(), 0.5f);
        if (offline) {
            // Half a second is 500 ms: after 499 the bit must still be up, and one more
            // millisecond ends it. The clock alone does nothing; the timed events have to be
            // updated to notice it.
            clock.Advance(499);
            game->GetTimedEvents()->Update(clock.Now());
            EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitDeployBusy));
            clock.Advance(1);
            game->GetTimedEvents()->Update(clock.Now());
            EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitDeployBusy));
        } else {
            // The busy time over, the deployment still waits for the server.
            avatar->ClearBusyTime();
            Frame({kTrigger});
            Frame({kTrigger});
            // Two frames with the trigger held give two notices, so it repeats for as long as the
            // trigger is down. They arrive in the hud's incoming chat, not among the centre
            // messages that the Messages helper counts.
            EXPECT_EQ(hud.incoming, std::vector<std::string>(2, "225|@BusyDeployingObject"));
            EXPECT_FALSE(rifle->IsFiring());
            // Lets the trigger go, so the pull after the server's answer is a new one.
            Frame({});
            ObjectDeployedMessage done;
            // No object 999 has been made here, yet the message still ends the deployment; the
            // soldier does not depend on finding the deployed object.
            done.mObjectGuid = 999;
            done.mObjectName = "he_mine";
            done.mResult = 2;
            game->Receiver().OnReceive(done);
            EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitDeployBusy));
        }
        // Clears any busy time still left, so that the last pull depends on the deploy bit and not
        // on the time.
        avatar->ClearBusyTime();
        hud.incoming.clear();
        Frame({kTrigger});
        EXPECT_TRUE(rifle->IsFiring());
        EXPECT_TRUE(hud.incoming.empty());
        // Releases the trigger before the next pass brings in a new soldier.
        Frame({});
    }
}

// The trigger gives up a hack under way, whether the server's hacking state
// or only the soldier's own request marks it, and must be let go before it
// fires again.
TEST_F(AvatarControlsTest, TheTriggerGivesUpAHackWhicheverMarksIt) {
    // The server's state and the soldier's own request are separate marks; the rows set either one
    // or both, and the outcome has to be the same.
    const struct {
        const char* name;
        bool sharedState;
        bool request;
    } rows[] = {{"hacking state", true, false}, {"request", false, true}, {"both", true, true}};
    uint16_t guid = 360;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ClientAvatar* avatar = MakePlayerSoldier(guid++, 0);
        ASSERT_NE(avatar, nullptr);
        Avatar& shared = *avatar->GetAvatar();
        // Set in every row, since a hack also counts as an interaction and giving it up has to
        // clear that too.
        avatar->GetStateBits().Set(ClientAvatar::kBitInteraction);
        avatar->GetStateBits().Set(ClientAvatar::kBitHacking, row.request);
        if (row.sharedState) {
            ASSERT_NE(shared.GetStates().AddState(
                          std::make_unique<GameObjectState>(GameObjectState::kHacking, "hacking")),
                      nullptr);
        }
        Frame({kTrigger});
        EXPECT_FALSE(shared.GetStates().Has(GameObjectState::kHacking));
        EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitHacking));
        EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitInteraction));
        // This bit makes him let go first; otherwise the pull that ended the hack would go on to
        // fire the weapon in the next frame.
        EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitFireReleaseNeeded));
        Frame({});
    }
}

// A refused trigger clicks dry besides telling the reason.
TEST_F(AvatarControlsTest, ARefusedTriggerClicksDry) {
    ClientAvatar* avatar = MakePlayerSoldier(370, 0);
    ASSERT_NE(avatar, nullptr);
    GameObject& shared = *avatar->GetGameObject();
    auto* rifle = dynamic_cast<Weapon*>(Make("rifle_gun", 371));
    ASSERT_NE(rifle, nullptr);
    // The rifle gets no rounds here, yet the reason expected below is the lockout's own message.
    shared.AddChild(rifle, 2);
    avatar->GetAvatar()->SetHeldObject(rifle);
    auto* client = dynamic_cast<ClientWeapon*>(ClientGameObject::Of(rifle));
    ASSERT_NE(client, nullptr);
    // The lockout is what refuses the trigger. The dry click shows as a flag on the client half of
    // the rifle, while the shared half must not start firing.
    avatar->SetFireLockout();
    Frame({kTrigger});
    EXPECT_EQ(Messages("@nouse_insideforcedome"), 1);
    EXPECT_TRUE(client->TestWeaponFlag(ClientWeapon::kDryFireLocked));
    EXPECT_FALSE(rifle->IsFiring());
}

TEST_F(AvatarControlsTest, ASeatedSoldierIsToldBusyOnceForARepeatedAction) {
    ClientAvatar* avatar = MakePlayerSoldier(340, 0);
    ASSERT_NE(avatar, nullptr);
    GameObject* jeep = Make("jeep", 341);
    ASSERT_NE(jeep, nullptr);
    // Outside the "use_help" mode, whose readiness wait after getting in
    // holds every action for its two seconds.
    ClientSettings& settings = ClientSettings::Get();
    // The settings are shared by the whole process, so the flag is remembered and put back. It
    // needs to be off just while he gets in, as that is when the readiness wait would begin.
    const bool help = settings.IsFlagSet(ClientAvatar::kUseHelpFlag);
    (void)settings.ClearFlags(ClientAvatar::kUseHelpFlag);
    jeep->AddChild(avatar->GetGameObject(), 0);
    (void)settings.SetFlags(ClientAvatar::kUseHelpFlag, help);
    ASSERT_EQ(avatar->GetGameObject()->GetParent(), jeep);
    // Being busy is what gets every action below refused.
    avatar->GetGameObject()->AssignFlag(GameObject::kFlagBusy, true);
    // The second 104 repeats the action refused last and stays silent. Action 33 differs from it,
    // so it is told again and becomes the remembered one, which makes two messages for three
    // actions.
    for (int i = 0; i < 2; ++i) {
        avatar->Controls().HandleObjectAction(104);
    }
    avatar->Controls().HandleObjectAction(33);
    EXPECT_EQ(Messages("@Busy"), 2) << "104 once, then 33";
    EXPECT_EQ(avatar->Controls().GetLastRefusedAction(), 33);
}

// --- autorun -----------------------------------------------------------------------------

class AvatarAutorunTest : public AvatarFixture {
protected:
    AvatarAutorunTest() : AvatarFixture({}) {}
    ClientAvatar* MakeHeavy(uint16_t guid) {
        // Exosuit 2 is the heavy one, confirmed below because these tests are about its autorun
        // phases. The null result is reported here and still returned, so callers need their own
        // check.
        ClientAvatar* avatar = MakeSoldier(guid, Vector3d(), 2);
        EXPECT_NE(avatar, nullptr);
        if (avatar != nullptr) {
            EXPECT_EQ(avatar->GetAvatar()->GetExosuitType(), ClientAvatar::kHeavyExosuit);
        }
        return avatar;
    }
    // Moves the clock first and then lets the timed events catch up, which is what delivers the
    // end of the start delay.
    void Advance(uint32_t ms) {
        clock.Advance(ms);
        game->GetTimedEvents()->Update(clock.Now());
    }
    int Messages(const std::string& key) const {
        return static_cast<int>(
            std::count(host.centerMessages.begin(), host.centerMessages.end(), key + "|2000"));
    }
};

// Follows the phases in order: start delay, speeding up, slowing down, off. A gentle stop is
// refused during the delay; later it only switches to slowing down, so the autorun flag stays up
// until walking speed is reached.
TEST_F(AvatarAutorunTest, StoppingInTheDelayFailsThenTheRunSlowsAndDisengages) {
    ClientAvatar* avatar = MakeHeavy(350);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    ASSERT_TRUE(avatar->StartAutorun());
    EXPECT_EQ(Messages("@AutorunEngage"), 1);
    EXPECT_TRUE(shared.TestAvatarFlag(Avatar::kAutorun));
    EXPECT_FALSE(avatar->StartAutorun()) << "already on";
    EXPECT_FALSE(avatar->StopAutorun(false)) << "the start delay still runs";
    EXPECT_TRUE(shared.TestAvatarFlag(Avatar::kAutorun));
    // Uses the suit's own delay instead of a fixed number, so the test holds when the suit's data
    // change.
    Advance(shared.GetArmor()->GetAutorunInitDelayMs());
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitAutorunDelay));
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitAutorunAccelerating));
    EXPECT_TRUE(avatar->StopAutorun(false));
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitAutorunAccelerating));
    EXPECT_TRUE(avatar->GetStateBits().Test(ClientAvatar::kBitAutorunDecelerating));
    // No notice yet: it belongs to the end of the slow-down, not to the request.
    EXPECT_EQ(Messages("@AutorunDisengage"), 0);
    // Slowing from the run speed ends at the walk speed, then it is off.
    avatar->Body().SetMoveSpeed(shared.GetRunSpeed());
    float speed = shared.GetRunSpeed();
    // The limit of 1000 steps of 0.1 s, 100 s in all, keeps a ramp that never ends from hanging
    // the test.
    for (int frame = 0; frame < 1000 && shared.TestAvatarFlag(Avatar::kAutorun); ++frame) {
        speed = avatar->UpdateAutorunSpeed(0.1f);
        // The new speed is returned, and the loop stores it in the body so that the next step goes
        // on from there.
        avatar->Body().SetMoveSpeed(speed);
    }
    EXPECT_FLOAT_EQ(speed, shared.GetWalkSpeed());
    EXPECT_FALSE(shared.TestAvatarFlag(Avatar::kAutorun));
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitAutorunDecelerating));
    EXPECT_EQ(Messages("@AutorunDisengage"), 1);
}

TEST_F(AvatarAutorunTest, StoppingAtOnceEndsEveryPhase) {
    ClientAvatar* avatar = MakeHeavy(351);
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(avatar->StartAutorun());
    // With true the stop succeeds even during the delay, where the gentle one is refused, and it
    // skips the slow-down.
    EXPECT_TRUE(avatar->StopAutorun(true));
    EXPECT_FALSE(avatar->GetAvatar()->TestAvatarFlag(Avatar::kAutorun));
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitAutorunDelay));
    // The cancelled delay never arrives.
    Advance(60000);
    EXPECT_FALSE(avatar->GetStateBits().Test(ClientAvatar::kBitAutorunAccelerating));
    EXPECT_EQ(Messages("@AutorunDisengage"), 1);
}

}  // namespace

// --- the ramp against the suit's own values ---------------------------------------------------

namespace {

// A heavy suit walking at 2, running at 6, ramping up over 2000 ms and down
// over 0 ms.
class AvatarAutorunRampTest : public AvatarFixture {
protected:
    AvatarAutorunRampTest()
        : AvatarFixture({}, {{"walk_forward_speed", "2"},
                             {"run_forward_speed", "6"},
                             {"autorun_acceltime_ms", "2000"},
                             {"autorun_deceltime_ms", "0"}}) {}
};

TEST_F(AvatarAutorunRampTest, HalfASecondOfTwoThousandMillisecondsAddsAQuarterOfTheSpan) {
    ClientAvatar* avatar = MakeSoldier(360, Vector3d(), 2);
    ASSERT_NE(avatar, nullptr);
    Avatar& shared = *avatar->GetAvatar();
    // The expected figures are worked out from 2 and 6, so the test stops here if the records did
    // not reach the suit.
    ASSERT_FLOAT_EQ(shared.GetWalkSpeed(), 2.0f);
    ASSERT_FLOAT_EQ(shared.GetRunSpeed(), 6.0f);
    avatar->GetStateBits().Set(ClientAvatar::kBitAutorunAccelerating);
    // Half a second adds (6 - 2) x 0.5 / 2 = 1. The last row would come to 5.5 + 1 = 6.5 and is
    // held at the run speed of 6 instead.
    const struct {
        float from;
        float dt;
        float to;
        bool stillAccelerating;
    } rows[] = {
        {1.0f, 0.5f, 2.0f, true},   // below walking speed: walking speed first
        {2.0f, 0.5f, 3.0f, true},   // (6 - 2) x 0.5 s / 2 s
        {5.5f, 0.5f, 6.0f, false},  // reaching the run speed ends the ramp
    };
    for (const auto& row : rows) {
        // Set again for each row, since reaching the run speed clears it.
        avatar->GetStateBits().Set(ClientAvatar::kBitAutorunAccelerating);
        avatar->Body().SetMoveSpeed(row.from);
        EXPECT_FLOAT_EQ(avatar->UpdateAutorunSpeed(row.dt), row.to) << row.from;
        EXPECT_EQ(avatar->GetStateBits().Test(ClientAvatar::kBitAutorunAccelerating),
                  row.stillAccelerating)
            << row.from;
    }
}

TEST_F(AvatarAutorunRampTest, ASlowDownTimeOfZeroReachesWalkingSpeedAtOnce) {
    ClientAvatar* avatar = MakeSoldier(361, Vector3d(), 2);
    ASSERT_NE(avatar, nullptr);
    // Flag and bit are set by hand to enter the slow-down directly, without a start, a delay or a
    // ramp up.
    avatar->GetAvatar()->SetAutorun(true);
    avatar->GetStateBits().Set(ClientAvatar::kBitAutorunDecelerating);
    avatar->Body().SetMoveSpeed(6.0f);
    // A time of zero gives no rate to slow down by, so a single frame of 16 ms has to go from 6
    // straight to 2.
    EXPECT_FLOAT_EQ(avatar->UpdateAutorunSpeed(0.016f), 2.0f);
    // Reaching walking speed also switches autorun off in that same call.
    EXPECT_FALSE(avatar->GetAvatar()->TestAvatarFlag(Avatar::kAutorun));
}

}  // namespace

namespace {

// Escape's zoom step: a zoomed view goes back to 1.0 and counts as handled;
// with nothing zoomed there is nothing to reset.
TEST_F(AvatarControlsTest, EscapeResetsAZoomedViewOnce) {
    ClientAvatar* avatar = MakePlayerSoldier(20, 0);
    ASSERT_NE(avatar, nullptr);
    // Target and present zoom are both set, so the view really stands at 4 and is not on its way
    // there.
    avatar->Arms().SetTargetZoom(4.0f);
    avatar->Arms().SetZoom(4.0f);
    ASSERT_GT(avatar->Arms().GetZoomFactor(), 1.0f);
    EXPECT_TRUE(link.SoldierOf(*avatar->GetGameObject()).ResetZoomForEscape());
    EXPECT_FLOAT_EQ(avatar->Arms().GetZoomFactor(), 1.0f);
    // If only the present zoom had been reset, this update would move the view back towards the
    // old target of 4.
    avatar->Arms().UpdateZoom();
    EXPECT_FLOAT_EQ(avatar->Arms().GetZoomFactor(), 1.0f);
    // A false result tells the caller that no zoom was there to reset, so Escape can go on to its
    // next step.
    EXPECT_FALSE(link.SoldierOf(*avatar->GetGameObject()).ResetZoomForEscape());
}

TEST_F(AvatarControlsTest, TheTriggerPulledWhileGuidingDetonatesTheShotAndGivesTheViewBack) {
    ClientAvatar* avatar = MakePlayerSoldier(300, 0);
    ASSERT_NE(avatar, nullptr);
    auto* shot = static_cast<Projectile*>(Make("guided_rocket", 301, Vector3d(0, 0, 5)));
    ASSERT_NE(shot, nullptr);
    const Avatar& soldier = *static_cast<Avatar*>(avatar->GetGameObject());
    // Makes the shot the soldier's guided object, which changes what forward and trigger mean
    // until it is gone.
    avatar->Arms().BeginGuiding(*shot);
    // Attached before any key is pressed, so a detonation in the very first frame would be counted
    // too.
    avatartest::CodeCounter detonations(*shot, Projectile_Detonated);
    // Steering the shot he neither walks nor lets go of it with the trigger
    // held from the launch.
    Frame({kForward, kTrigger});
    EXPECT_EQ(avatar->Body().GetMoveFlags() & 0x1u, 0u);
    EXPECT_EQ(soldier.GetGuidedObject(), shot);
    // Letting go must not set the shot off; it only makes the next pull a fresh one.
    Frame({});
    EXPECT_EQ(detonations.count, 0);
    // A fresh pull sets it off where it is.
    Frame({kTrigger});
    EXPECT_EQ(detonations.count, 1);
    // The guided object is cleared along with the detonation, so the soldier no longer refers to a
    // shot that has gone off.
    EXPECT_EQ(soldier.GetGuidedObject(), nullptr);
}

}  // namespace
