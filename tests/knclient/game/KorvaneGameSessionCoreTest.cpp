// The hub's steps over the client objects, the HUD and the world's squads,
// physics and outfits: the player's set-up, the finer use rules, the ball,
// parent and door notices, and the outfit, cavern and message-script events.
#include <map>
#include <utility>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/options/OptionsTestSupport.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "support/NoticeCounter.h"

using gametest::GameFixture;

namespace {

// Records what the game asks of the client side and answers its questions from plain fields. Those
// answers are shared by all objects, apart from the states, which are kept per object. Calls that
// name no avatar are recorded with portSubject from the base recorder.
class CoreClientObjects : public gametest::RecordingClientObjects {
public:
    void TakeLocalControl(GameObject& object) override { taken.push_back(&object); }
    void ReleaseLocalControl(GameObject& object) override { released.push_back(&object); }
    void RebuildKeyMapStack(bool) override {
        // Dereferences portSubject, so the call is valid only while a subject is set.
        GameObject& avatar = *portSubject;
        keyMaps.push_back(&avatar);
    }
    void PlayEnterWorldEffect(GameObject& object) override { enterEffects.push_back(&object); }
    // Records the subject and not the argument. For this call the subject is the vehicle, which is
    // why the driver test expects the jeep in this list.
    void SetVehicleDriver(GameObject&) override { drivers.push_back(portSubject); }
    void DropLocalMotion(GameObject& object) override { localDropped.push_back(&object); }
    void DropNetworkMotion(GameObject& vehicle) override { networkDropped.push_back(&vehicle); }
    bool ItemAcceptsTarget(GameObject&, GameObject&) override { return accepts; }
    bool IsAvatarBusy() override { return busy; }
    void ItemActOn(GameObject&, GameObject& target) override { actedOn.push_back(&target); }
    bool VehicleAcceptsEmpire(int32_t) override { return acceptsEmpire; }
    uint32_t GetObjectState(GameObject& object) override {
        // Looks up without inserting, so an object that no test gave a state reads as 0 and the
        // map stays unchanged.
        auto found = states.find(&object);
        return found != states.end() ? found->second : 0;
    }
    // True when at least one bit of the mask is set. There is one word of flags for all objects,
    // so a flag a test sets for the avatar would also be seen on a target.
    bool TestClientFlags(GameObject&, uint32_t mask) override { return (clientFlags & mask) != 0; }
    void SetClientFlags(GameObject&, uint32_t mask, bool on) override {
        clientFlags = on ? clientFlags | mask : clientFlags & ~mask;
    }
    bool MayReloadNow() const override { return mayReload; }
    // Answers that the reload was accepted, but changes no ammunition, so a weapon stays short
    // until a test sets its rounds.
    bool RequestReload() override {
        GameObject& avatar = *portSubject;
        reloads.push_back(&avatar);
        return true;
    }
    void ReloadSeatWeapons() override {
        GameObject& avatar = *portSubject;
        seatReloads.push_back(&avatar);
    }
    void SettleAfterShift(GameObject& avatar, const Vector3d& velocity) override {
        settled.push_back({&avatar, velocity});
    }

    std::vector<GameObject*> drivers;
    std::vector<GameObject*> taken, released, keyMaps, enterEffects, localDropped, networkDropped,
        actedOn;
    bool accepts = false;
    bool busy = false;
    bool acceptsEmpire = false;
    std::map<const GameObject*, uint32_t> states;
    uint32_t clientFlags = 0;
    std::vector<std::pair<GameObject*, Vector3d>> settled;
    bool mayReload = true;
    std::vector<GameObject*> reloads;
    std::vector<GameObject*> seatReloads;
};

// Counts the steps the game asks of the world, so tests can check how often and in which order
// they run.
class CoreWorld : public gametest::RecordingWorld {
public:
    void RefreshPhysicsInstances() override { ++physicsRefreshes; }
    // The empty answer leaves the game nothing to act on; the count alone is of interest.
    std::vector<OutfitDomain> GetOutfitDomains(int32_t zone) override {
        (void)zone;
        ++outfitChecks;
        return {};
    }
    void CheckDeployables() override { ++deployableChecks; }
    void ScanNearbyObjects() override { ++nearbyScans; }
    void SetNearbyAvatar(GameObject* avatar) override { nearbyAvatar = avatar; }
    void ResetDeployables() override { ++deployableResets; }
    void ResetNearbyObjects() override { ++nearbyResets; }
    void RemoveWaypointMarkers() override { ++waypointResets; }
    void SetPhysicsSession(PhysicsSession* session) override { physicsSession = session; }
    // Looks at the object manager at the moment of the call, because afterwards the order of the
    // two resets could no longer be told. Guid 40 is the object the physics test creates for this.
    void ResetPhysics() override {
        ++physicsResets;
        // What the object manager held is gone by now.
        objectsAtPhysicsReset = manager != nullptr && manager->GetObject(40) != nullptr;
    }

    // Stays null unless a test sets it. Without it, ResetPhysics cannot look for object 40 and
    // records that it was absent.
    GameObjectManager* manager = nullptr;
    PhysicsSession* physicsSession = nullptr;
    int physicsResets = 0;
    // Starts as true, so a test expecting false also fails when the physics reset never runs.
    bool objectsAtPhysicsReset = true;
    int physicsRefreshes = 0;
    int outfitChecks = 0;
    int deployableChecks = 0;
    int nearbyScans = 0;
    GameObject* nearbyAvatar = nullptr;
    int deployableResets = 0;
    int nearbyResets = 0;
    int waypointResets = 0;
};

class CoreHud : public gametest::RecordingHud {
public:
    void ShowUseRefusal(UseRefusal why) override { refusals.push_back(why); }
    bool IsUplinkWindowOpen() override { return uplinkOpen; }
    // Counts the request but leaves uplinkOpen alone; a test that needs the window open sets that
    // field itself.
    void OpenUplinkWindow() override { ++uplinkOpened; }
    void RefreshPlayerPanes() override { ++panesRefreshed; }
    void ShowNoCertification() override { ++noCertification; }

    std::vector<UseRefusal> refusals;
    bool uplinkOpen = false;
    int uplinkOpened = 0;
    int panesRefreshed = 0;
    int noCertification = 0;
};

// Puts its own recorders in place of the fixture's and loads the records the tests build from. The
// tests act through the game and then read core, coreWorld, coreHud and squads. No player exists
// until a test makes one, since the first player object is itself a case under test.
class KorvaneGameSessionCoreTest : public GameFixture {
protected:
    KorvaneGameSessionCoreTest() {
        game->SetClientObjects(&core);
        game->SetWorld(&coreWorld);
        game->SetHud(&coreHud);
        game->SetSquadHandler(&squads);
        objects.Initialize();
        // The jeep gets a second seat that does not drive. The medkit has two fire modes, one for
        // others and one for the avatar itself. The rifle holds 50 rounds. In the gun_car the
        // first mount is a gunner's seat tied to the turret's weapon point.
        objects.AddRecords({
            gametest::AvatarRecord(),
            gametest::DrivenJeepRecord({{"mountpoint2_name", "gunner"}}),
            {"medkit",
             {{"type", "applicator"},
              {"firemode0_ammopershot", "1"},
              {"firemode1_ammopershot", "1"}}},
            {"repair_bank", {{"type", "bank"}}},
            {"trigger", {{"type", "boomer_trigger"}}},
            {"uplink", {{"type", "uplink_device"}}},
            {"tool", {{"type", "weapon"}}},
            {"rifle",
             {{"type", "weapon"},
              {"firemode0_ammo_max", "50"},
              {"firemode0_ammo_types", "clip"},
              {"hasinfinitereserveammo", "true"}}},
            {"clip", {{"type", "ammunition"}}},
            {"gun_car",
             {{"type", "vehicle"},
              {"mountpoint1_name", "gunner"},
              {"mountpoint1_isgunner", "true"},
              {"mountpoint1_weaponmountpointindexes", "1"},
              {"weaponpoint1_name", "turret"}}},
            {"shadowsight_vision", {{"type", "implant"}, {"weapon_OK", "true"}}},
            {"llu", {{"type", "ball"}, {"ball_type", "capture_flag"}}},
        });
    }

    Avatar* MakeAvatar(uint16_t guid, int32_t empire = 0) {
        auto* avatar = static_cast<Avatar*>(objects.Create("avatar", guid));
        // A failed creation is reported without stopping, since a fatal assertion cannot be used
        // in a function that returns a value. The caller then receives null.
        EXPECT_NE(avatar, nullptr);
        if (avatar != nullptr) {
            avatar->SetEmpire(empire);
        }
        return avatar;
    }
    // Makes the avatar the player at once, so all that a change of player sets off has already
    // been recorded when this returns.
    Avatar* MakePlayer(uint16_t guid, int32_t empire = 0) {
        Avatar* avatar = MakeAvatar(guid, empire);
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }

    CoreClientObjects core;
    // Keeps the light it is given, so the game reads back what it last set and can save one light
    // and return to it. It starts at day.
    struct LitWorld : CoreWorld {
        std::string GetLightSetup() override { return light; }
        void SetLightSetup(const std::string& name) override { light = name; }
        std::string light = "day";
    };
    LitWorld coreWorld;
    CoreHud coreHud;
    gametest::WaypointSquads squads;
};

TEST_F(KorvaneGameSessionCoreTest, ThePlayerObjectChangesHandsWithItsLocalControl) {
    Avatar* first = MakeAvatar(10);
    // Gives the body some motion beforehand, so that the zero checked below is the work of taking
    // it over and not merely its starting value.
    first->SetVelocity(Vector3d(3, 0, 0));
    game->SetPlayerObject(first, 0, 0);
    EXPECT_EQ(core.taken, std::vector<GameObject*>{first});
    EXPECT_EQ(core.keyMaps, std::vector<GameObject*>{first});
    EXPECT_EQ(core.enterEffects, std::vector<GameObject*>{first});
    EXPECT_EQ(coreHud.panesRefreshed, 1);
    EXPECT_EQ(coreWorld.nearbyAvatar, first);
    EXPECT_FLOAT_EQ(first->GetVelocity().x, 0.0f);
    // The change of player is also left as a bit in the nearby state; the world reset test relies
    // on this to start from a state that is not 0.
    EXPECT_NE(game->GetNearbyState() & KorvaneGame::kNearbyPlayerChanged, 0);

    // A respawn is no first spawn: no enter-world effect, the old body lets go.
    Avatar* second = MakeAvatar(11);
    game->SetPlayerObject(second, 0, 0);
    // Control of the old body is given up exactly once. The effect count stays at 1 because a
    // player object was already there.
    EXPECT_EQ(core.released, std::vector<GameObject*>{first});
    EXPECT_EQ(core.enterEffects.size(), 1u);
    EXPECT_EQ(core.keyMaps.size(), 2u);

    // A player that is no avatar gets control but no key maps or panes.
    GameObject* crate = objects.Create("crate", 12);
    game->SetPlayerObject(crate, 0, 0);
    EXPECT_EQ(core.taken.back(), crate);
    EXPECT_EQ(core.keyMaps.size(), 2u);
    // Three changes of player give two refreshes: one for each avatar and none for the crate.
    EXPECT_EQ(coreHud.panesRefreshed, 2);
}

TEST_F(KorvaneGameSessionCoreTest, ABodyBornInADriverSeatDrivesItsVehicle) {
    auto* jeep = static_cast<Vehicle*>(objects.Create("jeep", 20));
    Avatar* driver = MakeAvatar(10);
    Avatar* gunner = MakeAvatar(11);
    // Slot 0 is the driver's seat and slot 1 the gunner's. Both are filled before either body
    // becomes the player, so what is tested is the seat found at takeover and not the act of
    // sitting down.
    jeep->AddChild(driver, 0);
    jeep->AddChild(gunner, 1);
    ASSERT_TRUE(jeep->IsChildInDriverSeat(driver));
    ASSERT_FALSE(jeep->IsChildInDriverSeat(gunner));
    // The gunner goes first, while the list is still empty, so a driver recorded wrongly for him
    // could not hide behind the real one.
    game->SetPlayerObject(gunner, 0, 0);
    EXPECT_TRUE(core.drivers.empty());
    game->SetPlayerObject(driver, 0, 0);
    EXPECT_EQ(core.drivers, std::vector<GameObject*>{jeep});
}

TEST_F(KorvaneGameSessionCoreTest, AServerShiftSettlesTheAvatarOnFootOnly) {
    Avatar* avatar = MakePlayer(10);
    PlayerStateShiftMessage shift;
    // The message carries a velocity along x, which should reach the settling step unchanged.
    shift.mHasState = 1;
    shift.mVelocity[0] = 4.0f;
    game->Receiver().OnReceive(shift);
    ASSERT_EQ(core.settled.size(), 1u);
    EXPECT_FLOAT_EQ(core.settled[0].second.x, 4.0f);
    auto* jeep = static_cast<Vehicle*>(objects.Create("jeep", 20));
    jeep->AddChild(avatar, 0);
    // The same message is sent again with the avatar in the jeep. The count staying at 1 shows
    // that a seated avatar is not settled.
    game->Receiver().OnReceive(shift);
    EXPECT_EQ(core.settled.size(), 1u);
}

TEST_F(KorvaneGameSessionCoreTest, FlaggedItemUsesFollowTheItemsClass) {
    Avatar* avatar = MakePlayer(10);
    Avatar* patient = MakeAvatar(11);
    GameObject* wreck = objects.Create("crate", 12);
    // The crate counts as a wreck through this flag alone, which is what makes it a repair target
    // below.
    wreck->AssignFlag(GameObject::kFlagDestroyed, true);
    auto* medkit = static_cast<Weapon*>(objects.Create("medkit", 13));
    auto* bank = static_cast<Weapon*>(objects.Create("repair_bank", 14));
    GameObject* trigger = objects.Create("trigger", 15);
    ASSERT_NE(medkit, nullptr);
    ASSERT_NE(bank, nullptr);
    ASSERT_NE(trigger, nullptr);

    // A trigger works on the avatar itself, target or not.
    game->Actions().UseItem(nullptr, trigger, true);
    ASSERT_EQ(core.uses.size(), 1u);
    EXPECT_EQ(core.uses.back().target, avatar);

    // A medical item in its self mode treats the avatar.
    medkit->SetFireMode(1);
    // Confirms that the record's second mode was accepted; otherwise the next use would test the
    // mode for other targets.
    ASSERT_EQ(medkit->GetFireMode(), 1u);
    game->Actions().UseItem(patient, medkit, true);
    EXPECT_EQ(core.uses.back().target, avatar);
    medkit->SetFireMode(0);

    // A patient that is busy imprinting is refused by the HUD.
    patient->AssignAvatarFlag(Avatar::kImprinting, true);
    // The count is taken first because refused uses leave nothing behind: an unchanged count is
    // the proof that the client was not asked.
    const size_t before = core.uses.size();
    game->Actions().UseItem(patient, medkit, true);
    EXPECT_EQ(core.uses.size(), before);
    ASSERT_EQ(coreHud.refusals.size(), 1u);
    EXPECT_EQ(coreHud.refusals[0], NoticeHud::UseRefusal::kTargetBusy);
    patient->AssignAvatarFlag(Avatar::kImprinting, false);
    // The same patient and item succeed once the flag is cleared, so imprinting was the sole
    // reason for the refusal.
    game->Actions().UseItem(patient, medkit, true);
    EXPECT_EQ(core.uses.back().target, patient);

    // A wreck needs the certification for a medical item, not for a bank.
    game->Actions().UseItem(wreck, medkit, true);
    EXPECT_EQ(coreHud.noCertification, 1);
    // Certified, the medical item still needs a use's worth of rounds.
    ASSERT_NE(avatar->GetCertifications(), nullptr);
    CertificationSet held;
    // The set holds number 35 alone, and that is enough to get past the certification check: the
    // next refusal is about ammunition.
    held.set(35);
    avatar->GetCertifications()->SetSet(held);
    // Empties the medkit, since one shot costs one round in both of its modes.
    medkit->SetAmmoCount(0, -1);
    const size_t beforeWreck = core.uses.size();
    game->Actions().UseItem(wreck, medkit, true);
    EXPECT_EQ(core.uses.size(), beforeWreck);
    EXPECT_EQ(coreHud.refusals.back(), NoticeHud::UseRefusal::kLowAmmunition);
    const size_t beforeBank = core.uses.size();
    // The bank is used on the same wreck while the medkit is empty, so the refusal before it
    // belonged to the medkit and not to the target.
    game->Actions().UseItem(wreck, bank, true);
    EXPECT_EQ(core.uses.size(), beforeBank + 1);
    EXPECT_EQ(core.uses.back().target, wreck);
}

TEST_F(KorvaneGameSessionCoreTest, AnUplinkOpensItsWindowThenFiresOnce) {
    MakePlayer(10);
    GameObject* uplink = objects.Create("uplink", 13);
    ASSERT_NE(uplink, nullptr);
    game->Actions().UseItem(nullptr, uplink, true);
    EXPECT_EQ(coreHud.uplinkOpened, 1);
    // Set by hand, as the recorder does not open the window itself. With it open and no target
    // chosen, another use neither opens it again nor fires.
    coreHud.uplinkOpen = true;
    game->Actions().UseItem(nullptr, uplink, true);
    EXPECT_EQ(coreHud.uplinkOpened, 1);
    // With a target chosen the strike goes out, and only once.
    game->SetStateBit(17);
    game->Actions().UseItem(nullptr, uplink, true);
    // The second use comes with bit 17 still set. Bit 18, set when the strike went out, keeps a
    // second request from being sent.
    game->Actions().UseItem(nullptr, uplink, true);
    EXPECT_EQ(host.Count(UplinkRequest::kOpcode), 1);
    EXPECT_TRUE(game->TestStateBit(18));
    // All these uses are handled by the game itself; none is passed on as an ordinary use by the
    // avatar.
    EXPECT_TRUE(core.uses.empty());
}

TEST_F(KorvaneGameSessionCoreTest, AnItemThatTakesTheTargetItselfActsOnlyForAFreeAvatar) {
    struct Case {
        const char* what;
        bool accepts;
        bool busy;
        uint32_t clientFlags;
        size_t uses;
        size_t actedOn;
    };
    // The bit 0x100000 stands for permission to use things directly. Once the item accepts the
    // target, the avatar's own use is out of the question: the item either acts or nothing
    // happens, as the last two rows show.
    const Case cases[] = {
        {"the item refuses: the avatar uses it", false, false, 0, 1, 0},
        {"accepted, direct use allowed", true, false, 0x100000, 0, 1},
        {"accepted, the avatar is busy", true, true, 0x100000, 0, 0},
        {"accepted, no direct use", true, false, 0, 0, 0},
    };
    Avatar* avatar = MakePlayer(10);
    GameObject* tool = objects.Create("tool", 13);
    GameObject* crate = objects.Create("crate", 14);
    (void)avatar;
    for (const Case& c : cases) {
        core.uses.clear();
        core.actedOn.clear();
        core.accepts = c.accepts;
        core.busy = c.busy;
        // Set anew for each case because the action changes the word: a successful one leaves
        // 0x200 in it.
        core.clientFlags = c.clientFlags;
        game->Actions().UseItem(crate, tool, true);
        EXPECT_EQ(core.uses.size(), c.uses) << c.what;
        EXPECT_EQ(core.actedOn.size(), c.actedOn) << c.what;
        if (c.actedOn != 0) {
            // Acting on the target also marks the avatar with 0x200, which was not among the flags
            // the case started with.
            EXPECT_NE(core.clientFlags & 0x200u, 0u) << c.what;
        }
    }
}

TEST_F(KorvaneGameSessionCoreTest, UseModeFiftyThreeNeedsTheEmpireOrAUsableWreck) {
    MakePlayer(10, 1);
    GameObject* crate = objects.Create("crate", 12);
    // The mode is set directly, without the update of a frame, so DoAction is tested against
    // exactly this code and target.
    game->SetUseMode(53);
    game->SetInspectedObject(crate);
    struct Case {
        const char* what;
        int32_t empire;
        bool wreck;
        uint32_t state;
        bool used;
    };
    // Being a wreck replaces the empire test instead of adding to it: empire 2 passes with state
    // 0x200, while the player's own empire 1 fails with state 0.
    const Case cases[] = {
        {"own empire", 1, false, 0, true},
        {"other empire", 2, false, 0, false},
        {"a wreck of any empire in its usable state", 2, true, 0x200, true},
        {"a wreck of the own empire otherwise", 1, true, 0, false},
    };
    for (const Case& c : cases) {
        core.uses.clear();
        crate->SetEmpire(c.empire);
        crate->AssignFlag(GameObject::kFlagDestroyed, c.wreck);
        // Written for every case, so the 0x200 of the wreck row does not carry over to the next
        // one.
        core.states[crate] = c.state;
        game->Actions().DoAction(KorvaneGameActions::kActionUse);
        EXPECT_EQ(core.uses.size(), c.used ? 1u : 0u) << c.what;
    }
}

TEST_F(KorvaneGameSessionCoreTest, AHintVehicleIsUsedByThoseItLetsIn) {
    MakePlayer(10, 1);
    GameObject* jeep = objects.Create("jeep", 20);
    // The use goes to the hinted vehicle; nothing is inspected in this test.
    game->SetUseHintVehicle(jeep);
    game->SetUseMode(56);
    struct Case {
        const char* what;
        int32_t empire;
        bool acceptsEmpire;
        bool privileged;
        uint32_t clientFlags;
        bool used;
    };
    // Empire 3 counts as none and lets the player in, while empire 2 needs the vehicle's consent.
    // Bit 21 of the client flags forbids vehicles even within the own empire. A privileged vehicle
    // asks for bit 28, though the empires match.
    const Case cases[] = {
        {"own empire", 1, false, false, 0, true},
        {"no empire", 3, false, false, 0, true},
        {"another empire", 2, false, false, 0, false},
        {"another empire that lets the avatar in", 2, true, false, 0, true},
        {"the avatar may use no vehicle", 1, false, false, 1u << 21, false},
        {"privileged, avatar without the right", 1, false, true, 0, false},
        {"privileged, avatar with the right", 1, false, true, 1u << 28, true},
    };
    for (const Case& c : cases) {
        core.uses.clear();
        jeep->SetEmpire(c.empire);
        jeep->AssignFlag(GameObject::kFlagPrivileged, c.privileged);
        core.acceptsEmpire = c.acceptsEmpire;
        core.clientFlags = c.clientFlags;
        game->Actions().DoAction(KorvaneGameActions::kActionUse);
        // Fatal on purpose, because uses[0] is read next and must exist when a use was expected.
        ASSERT_EQ(core.uses.size(), c.used ? 1u : 0u) << c.what;
        if (c.used) {
            EXPECT_EQ(core.uses[0].target, jeep) << c.what;
        }
    }
}

TEST_F(KorvaneGameSessionCoreTest, DoorsRefreshPhysicsAndTheBallSetsTheEmpiresWaypoint) {
    GameObject* door = objects.Create("crate", 30);
    // Opening and closing each change what the physics must take into account, so two notices give
    // two refreshes.
    for (uint32_t code : {uint32_t(Door_Opened), uint32_t(Door_Closed)}) {
        GameObjectMessage message(code, door);
        game->NotifyObjectChanged(&message);
    }
    EXPECT_EQ(coreWorld.physicsRefreshes, 2);

    Avatar* player = MakePlayer(10, 1);
    Avatar* other = MakeAvatar(11, 1);
    // The notices of value 1 leave a single clear 49, the one for the player himself. The one
    // about another avatar and the one about a player of empire 3 add nothing.
    GameObjectBallCarrierStateMessage dropped(player, 1);
    game->NotifyObjectChanged(&dropped);
    GameObjectBallCarrierStateMessage someoneElse(other, 1);
    game->NotifyObjectChanged(&someoneElse);
    GameObjectBallCarrierStateMessage carried(other, 2);
    game->NotifyObjectChanged(&carried);
    Avatar* neutral = MakePlayer(12, 3);
    GameObjectBallCarrierStateMessage neutralDropped(neutral, 1);
    game->NotifyObjectChanged(&neutralDropped);
    // The player picks a ball up (which tells the hub): his empire's
    // waypoint goes where the ball is.
    Avatar* carrier = MakePlayer(13, 0);
    GameObject* ball = objects.Create("llu", 14);
    ASSERT_NE(ball, nullptr);
    // The waypoint takes 300 and 200 from here; the height of 40 does not appear in it.
    ball->SetPosition(Vector3d(300.0f, 200.0f, 40.0f));
    carrier->PickUpBall(ball);
    ASSERT_EQ(carrier->GetCarriedBall(), ball);
    // Value 2 is the carried ball's target (which another player's notice
    // also brings): none known, so the player's target waypoint is cleared.
    EXPECT_EQ(squads.waypoints,
              (std::vector<std::string>{"clear 49", "clear 52", "50 300 200 0 0"}));
}

TEST_F(KorvaneGameSessionCoreTest, ThePlayersNewSeatDecidesWhoMovesTheVehicle) {
    Avatar* avatar = MakePlayer(10);
    auto* jeep = static_cast<Vehicle*>(objects.Create("jeep", 20));
    ASSERT_NE(jeep, nullptr);
    // The state must be in place before the avatar sits down, because the notice of the new parent
    // is handled inside AddChild.
    core.states[jeep] = 1;  // deployed
    jeep->AddChild(avatar, 0);
    ASSERT_TRUE(jeep->IsChildInDriverSeat(avatar));
    // In the driver's seat the player moves the vehicle himself, so the motion fed from the
    // network is dropped. Getting out does the reverse and drops the local motion.
    EXPECT_EQ(core.networkDropped, std::vector<GameObject*>{jeep});
    EXPECT_NE(game->GetNearbyState() & KorvaneGame::kNearbyInDeployedVehicle, 0);
    // Out again: the empty driver seat gives up the local motion.
    avatar->RemoveFromParent();
    EXPECT_EQ(core.localDropped, std::vector<GameObject*>{jeep});
    EXPECT_EQ(game->GetNearbyState() & KorvaneGame::kNearbyInDeployedVehicle, 0);
}

TEST_F(KorvaneGameSessionCoreTest, TheOutfitDomainIsCheckedEveryFiveSeconds) {
    (void)MakePlayer(10);
    for (int i = 0; i < 3; ++i) {
        // Each round moves the clock by exactly one interval, and the update that follows runs the
        // check that has come due. The frame time of 0.01 has no part in it.
        clock.Advance(5000);
        game->Update(0.01f);
    }
    EXPECT_EQ(coreWorld.outfitChecks, 3);
    // Initialising again keeps one chain of checks.
    (void)game->Initialize();
    // A second chain beside the first would have raised the count to 5 here, not 4.
    clock.Advance(5000);
    game->Update(0.01f);
    EXPECT_EQ(coreWorld.outfitChecks, 4);
}

TEST_F(KorvaneGameSessionCoreTest, CavernProgressCountsTheCapturesLeft) {
    Avatar* avatar = MakePlayer(10);
    const uint32_t required = avatar->GetBfmImprintCaptureRequirement();
    // Keeps required - 2 above zero, so the first case still has captures made and the unsigned
    // subtraction cannot wrap.
    ASSERT_GT(required, 2u);
    struct Case {
        uint32_t captures;
        std::string shown;
    };
    // Two left is given as a number in the text, one left has a text of its own, and none left
    // announces that the imprint is ready.
    const Case cases[] = {
        {required - 2, "@CavernCaptureAwarded_Progress^2~|3000"},
        {required - 1, "@CavernCaptureAwarded_OneLeft|3000"},
        {required, "@BFMImprintReady|3000"},
    };
    for (const Case& c : cases) {
        host.centerMessages.clear();
        avatar->SetCavernCaptures(c.captures);
        // The event is queued without a delay. The clock still moves by 1 before the update, so
        // that the event is due when the timed events run.
        game->GetTimedEvents()->AddTimedEvent(KorvaneGame::kEventCavernProgress, 0, 0, 0, 0,
                                              game.get());
        clock.Advance(1);
        game->Update(0.01f);
        EXPECT_EQ(host.centerMessages, std::vector<std::string>{c.shown}) << c.captures;
    }
}

TEST_F(KorvaneGameSessionCoreTest, AMessageScriptRunsItsStepsOnceEach) {
    // Adds a record of sounds to the host, which already keeps the centre messages.
    struct Host : gametest::RecordingHost {
        void PlaySound(const std::string& name) override { sounds.push_back(name); }
        std::vector<std::string> sounds;
    } sounding;
    game->SetHost(&sounding);
    // The last argument is the wait before the first step, and each step's number is the wait
    // before the one after it.
    game->MessageScripts().StartMessageScript(
        {{"@first", "a.wav", 3000}, {"@second", "", 500}, {"@third", "c.wav", 0}}, 100);
    EXPECT_EQ(game->MessageScripts().GetMessageScriptStepsLeft(), 3u);
    // The first three advances each land on the moment a step is due: 100, then 3000 and 500
    // later. The last, of 5000, shows that nothing runs again once the script is through. The 3000
    // of the first step is shown as 2000, a lead of 1000, and 500 less that lead stops at 0.
    for (uint32_t step : {100u, 3000u, 500u, 5000u}) {
        clock.Advance(step);
        game->Update(0.01f);
    }
    // A step shorter than the text's lead shows for no time.
    EXPECT_EQ(sounding.centerMessages,
              (std::vector<std::string>{"@first|2000", "@second|0", "@third|0"}));
    EXPECT_EQ(sounding.sounds, (std::vector<std::string>{"a.wav", "c.wav"}));
    EXPECT_EQ(game->MessageScripts().GetMessageScriptStepsLeft(), 0u);
    // The host used here is a local of the test, so the fixture's host is put back before it goes.
    game->SetHost(&host);
}

TEST_F(KorvaneGameSessionCoreTest, TheFrameScansNearbyObjectsEveryThirdTickAndChecksDeployables) {
    MakePlayer(10);
    // Ticks last a sixtieth of a second, so this makes six whole ticks and a remainder. The extra
    // half keeps rounding in the division from costing a tick. Six ticks give two scans, while the
    // deployables are checked once for the whole update.
    game->Update(6.5f / 60.0f);
    EXPECT_EQ(game->GetTargetingTickCount(), 6u);
    EXPECT_EQ(coreWorld.nearbyScans, 2);
    EXPECT_EQ(coreWorld.deployableChecks, 1);
}

TEST_F(KorvaneGameSessionCoreTest, AWorldResetForgetsTheFacilityAndTheNearbyState) {
    MakePlayer(10);
    GameObject* facility = objects.Create("crate", 40);
    game->SetCurrentFacility(facility);
    // Taking over a player has already set a bit, so the 0 after the reset is a real change.
    ASSERT_NE(game->GetNearbyState(), 0);
    game->ResetWorldState();
    EXPECT_EQ(game->GetCurrentFacility(), nullptr);
    EXPECT_EQ(game->GetNearbyState(), 0);
    EXPECT_EQ(coreWorld.deployableResets, 1);
    EXPECT_EQ(coreWorld.nearbyResets, 1);
    EXPECT_EQ(coreWorld.waypointResets, 1) << "the world's waypoint markers";
}

TEST_F(KorvaneGameSessionCoreTest, ThePhysicsTakesTheSessionAndResetsAfterTheObjects) {
    // Initialize's result speaks of the managers' starts, not of this.
    (void)game->Initialize();
    // The game itself is the physics session. Both sides are compared as base pointers, since the
    // address of a base part may differ from that of the whole object.
    ASSERT_EQ(coreWorld.physicsSession, static_cast<PhysicsSession*>(game.get()));
    EXPECT_EQ(coreWorld.physicsSession->IsDeveloperSwitchOn(),
              game->TestStateBit(KorvaneGame::kBitOffline));
    EXPECT_TRUE(coreWorld.physicsSession->HasObjectManager());
    MakePlayer(10);
    ASSERT_NE(objects.Create("crate", 40), nullptr);
    // Lets the recorder look for crate 40 during the reset; the crate exists at this point, so its
    // absence then is the object manager's doing.
    coreWorld.manager = game->GetObjectManager();
    game->ResetWorldState();
    EXPECT_EQ(coreWorld.physicsResets, 1);
    EXPECT_FALSE(coreWorld.objectsAtPhysicsReset) << "the factory resets after the object manager";
}

TEST_F(KorvaneGameSessionCoreTest, ANewBodyWithItsNightVisionRunningSeesInTheDark) {
    Avatar* first = MakePlayer(10);
    // There must be room for an implant before one can be put in slot 0, and it must be enabled
    // before its activation can begin.
    ASSERT_TRUE(first->SetMaxImplants(1));
    ASSERT_TRUE(first->SetImplant(0, 3));
    ASSERT_TRUE(first->SetImplantEnabled(0, true));
    first->GetImplants()->BeginActivation(0);
    // Activation is begun and finished as two calls, so the implant is running before the body is
    // handed over.
    ASSERT_TRUE(first->GetImplants()->FinishActivation(0));
    // The same avatar is set as the player a second time, now with the implant running. Taking
    // over a body is the moment its running implants are looked at.
    game->SetPlayerObject(first, 0, 0);
    EXPECT_EQ(coreWorld.light, "shadowsight_vision");
    // The light belongs to that body: a body without the implant sees by
    // the saved light again.
    game->SetPlayerObject(MakeAvatar(11), 0, 0);
    EXPECT_EQ(coreWorld.light, "day");
}

using testsupport::NoticeCounter;

TEST_F(KorvaneGameSessionCoreTest, TheFirstSpawnEndsTheSquadSearchUnlessThePlayerAlwaysLooks) {
    OptionsFixture options;
    Settings& settings = options.Make();
    game->SetOptions(&settings);
    struct Case {
        const char* what;
        bool alwaysLooking;
        bool respawn;
        int32_t before;
        int32_t after;
        int notices;
    };
    // A first spawn gives a notice even when the state was 0 and stays 0. A player who always
    // looks keeps his state and hears nothing, and so does one who respawns.
    const Case cases[] = {
        {"first spawn", false, false, 1, 0, 1},
        {"first spawn not looking: told all the same", false, false, 0, 0, 1},
        {"first spawn of a player who always looks", true, false, 1, 1, 0},
        {"respawn", false, true, 1, 1, 0},
    };
    // Counts up for each avatar, since the earlier ones are not destroyed and their guids stay
    // taken.
    uint16_t guid = 30;
    for (const Case& c : cases) {
        ASSERT_TRUE(settings.SetBool("game lfs auto on", c.alwaysLooking)) << c.what;
        // Without a player the next one counts as a first spawn. The respawn case then puts
        // another avatar in between.
        game->SetPlayerObject(nullptr, 0, 0);
        if (c.respawn) {
            game->SetPlayerObject(MakeAvatar(guid++), 0, 0);
        }
        Avatar* avatar = MakeAvatar(guid++);
        // Set before the counter listens, so that a notice from this preparation is not counted
        // with those of the spawn.
        avatar->SetSearchState(c.before, false);
        NoticeCounter heard(*avatar, Avatar_SearchStateChanged);
        game->SetPlayerObject(avatar, 0, 0);
        EXPECT_EQ(avatar->GetSearchState(), c.after) << c.what;
        EXPECT_EQ(heard.count, c.notices) << c.what;
        // The counter ends with this round of the loop while the avatar lives on, so it has to be
        // taken off first.
        avatar->RemoveObserver(&heard, Avatar_SearchStateChanged);
    }
    game->SetPlayerObject(nullptr, 0, 0);
    // The settings belong to the local options fixture, which is gone after this test; the game
    // must not keep the pointer.
    game->SetOptions(nullptr);
}

// The automatic reload reads the user options.
class KorvaneGameAutoReloadTest : public KorvaneGameSessionCoreTest {
protected:
    // Makes the player and arms him with the rifle, so each test starts with a weapon in hand.
    // Arming and holding are separate steps: the rifle is given to the avatar first and then named
    // as the held object.
    KorvaneGameAutoReloadTest() {
        Settings& settings = options.Make();
        game->SetOptions(&settings);
        avatar = MakePlayer(10);
        rifle = gametest::ArmHolder(objects, *avatar, "rifle", 20);
        avatar->SetHeldObject(rifle);
    }
    // The body of the destructor runs before the members are destroyed, so the game lets go of the
    // settings while they still exist.
    ~KorvaneGameAutoReloadTest() override { game->SetOptions(nullptr); }

    OptionsFixture options;
    Avatar* avatar = nullptr;
    Weapon* rifle = nullptr;
};

TEST_F(KorvaneGameAutoReloadTest, AHeldWeaponBelowItsClipReloadsWhenAllowed) {
    ASSERT_NE(rifle, nullptr);
    ASSERT_EQ(avatar->GetHeldObject(), rifle);
    // A rifle that is not yet full makes the later reload a matter of the conditions and not of an
    // unknown capacity.
    ASSERT_LT(rifle->GetAmmoCount(-1), static_cast<int32_t>(rifle->GetMaxAmmo(-1)));
    struct Case {
        const char* what;
        bool option;
        bool mayReload;
        bool busy;
        int32_t rounds;
        size_t reloads;
    };
    // The second row is the one that reloads, with 30 of 50 rounds. Each of the others changes a
    // single condition of it, so each condition is shown to be enough to stop the reload.
    const Case cases[] = {
        {"option off", false, true, false, 30, 0},
        {"option on", true, true, false, 30, 1},
        {"the weapon may not reload now", true, false, false, 30, 0},
        {"the avatar is busy", true, true, true, 30, 0},
        {"a full clip", true, true, false, 50, 0},
    };
    for (const Case& c : cases) {
        core.reloads.clear();
        ASSERT_TRUE(options.settings->SetBool("game auto reload", c.option)) << c.what;
        core.mayReload = c.mayReload;
        avatar->AssignFlag(GameObject::kFlagBusy, c.busy);
        // The rounds are set for each case because the recorder's reload does not fill the weapon.
        rifle->SetAmmoCount(c.rounds, -1);
        game->Update(0.01f);
        EXPECT_EQ(core.reloads.size(), c.reloads) << c.what;
    }
}

// In a gunner's seat the seat's gun reloads by the same rules as a held one:
// once its magazine is short and it may reload, not while it is full.
TEST_F(KorvaneGameAutoReloadTest, ASeatsGunBelowItsClipReloadsWhenAllowed) {
    // The gun and its ammunition are built by hand here, since the weapon must hang on the car and
    // not on the avatar.
    GameObject* car = objects.Create("gun_car", 30);
    auto* gun = static_cast<Weapon*>(objects.Create("rifle", 31));
    GameObject* clip = objects.Create("clip", 32);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(clip, nullptr);
    // The clip goes into the gun before any rounds are set, so the gun has ammunition for the
    // count to apply to.
    gun->AddChild(clip, 0);
    // The seat first, then the weapon mount's slot.
    car->AddChild(gun, 1);
    // Empties the hands so that the held rifle cannot cause a reload. A reload recorded below can
    // then come from the seat's gun alone.
    avatar->SetHeldObject(nullptr);
    // Slot 0 is the gunner's seat and slot 1, filled above, is its weapon mount, which is how the
    // gun is found from where the avatar sits.
    car->AddChild(avatar, 0);
    ASSERT_EQ(avatar->GetParent(), car);
    ASSERT_TRUE(options.settings->SetBool("game auto reload", true));
    // The option stays on throughout, so full magazine and permission are tested apart: 50 rounds
    // do not reload, 30 do, and 30 without permission do not.
    const struct {
        const char* what;
        bool mayReload;
        int32_t rounds;
        size_t reloads;
    } cases[] = {
        {"a full clip", true, 50, 0},
        {"a short clip", true, 30, 1},
        {"the gun may not reload now", false, 30, 0},
    };
    for (const auto& c : cases) {
        core.seatReloads.clear();
        core.mayReload = c.mayReload;
        gun->SetAmmoCount(c.rounds, -1);
        game->Update(0.01f);
        // Asked as the reload key in the seat asks, for the gunner's seat.
        ASSERT_EQ(core.seatReloads.size(), c.reloads) << c.what;
        if (c.reloads > 0) {
            EXPECT_EQ(core.seatReloads.front(), avatar) << c.what;
        }
        // The seat's reload must go through its own call and never through the one for a held
        // weapon.
        EXPECT_TRUE(core.reloads.empty()) << c.what;
    }
}

}  // namespace
