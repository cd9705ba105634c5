// Timed actions, deaths, object actions and the sounds the server places, as
// the hub applies them.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/sound/MusicManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObject.h"

using gametest::GameFixture;

namespace {

// Hands server messages to the hub's receiver, or runs its frame steps, and checks what the hub
// passes on to four recording collaborators: the client objects, the HUD, the world and the host.
// The answers set up in the client objects, such as the current action, the revive mode or the
// vehicle kind, decide which way the hub goes, and the lists beside them keep what it asked for.
// The fixture puts these recorders in place of the base fixture's and hands the base's back before
// its own are destroyed. Objects it makes are kept busy, so events posted to them wait to be read.
class ActionObjects : public gametest::RecordingClientObjects {
public:
    ClientAvatarAction* GetCurrentAction() override { return &action; }
    void CancelAction() override { ++cancels; }
    GameObject* SendPendingActionCancel() override {
        ++pendingCancels;
        return nullptr;
    }
    // Sixty seconds; the hack progress test expects them back as 60000 between the action's start
    // and end.
    float GetHackSeconds() const override { return 60.0f; }
    // The call names no object, so the one it is meant for is read from portSubject. The hub has
    // to set that subject before it asks for the mesh state.
    bool SetMeshState(int32_t state) override {
        meshStates.push_back({portSubject, state});
        return true;
    }
    bool IsReviveMode(GameObject&) override { return reviveMode; }
    // True tells the hub that the client object has dealt with the action itself, and the hub's
    // own handling is then skipped.
    bool HandleAction(GameObject&, uint32_t action) override { return action == claimed; }
    void SetClientStateBit(GameObject&, uint32_t bit, bool on) override {
        stateBits.push_back({bit, on});
    }
    void PlayItemSound(GameObject& item) override { sounds.push_back(&item); }
    void PlayHitReaction(GameObject& target, uint32_t) override { reactions.push_back(&target); }
    void StartDeath(GameObject& object) override { deaths.push_back(&object); }
    void RunTimedOperation(GameObject& object, int32_t which, uint32_t) override {
        operations.push_back({&object, which});
    }
    void SetClientFlags(GameObject& object, uint32_t mask, bool on) override {
        flagChanges.push_back({&object, mask, on});
    }
    // An object a test has not listed counts as having no flags. Asking count first keeps the
    // lookup from adding an entry for it.
    bool TestClientFlags(GameObject& object, uint32_t mask) override {
        return (flagged.count(&object) != 0 ? flagged[&object] : 0u) & mask;
    }
    // Like the mesh state, this has no object among its arguments, so the subject set at the time
    // of the call is noted with it.
    void SetCloakDisplay(bool hidden) override { cloakShown.push_back({portSubject, hidden}); }
    float GetNearRadius() override { return 100.0f; }
    int32_t GetVehicleKind() override { return vehicleKind; }
    GameObject* GetLastVehicle() override { return lastVehicle; }
    bool IsOutside(GameObject&) override { return outside; }

    std::vector<std::pair<GameObject*, int32_t>> operations;
    struct FlagChange {
        GameObject* object;
        uint32_t mask;
        bool on;
    };
    std::vector<FlagChange> flagChanges;
    std::map<GameObject*, uint32_t> flagged;
    std::vector<std::pair<GameObject*, bool>> cloakShown;
    int32_t vehicleKind = 0;
    GameObject* lastVehicle = nullptr;
    bool outside = true;

    // The hub gets a pointer to this from GetCurrentAction and works on it in place, so a cleared
    // or timed action can be read here directly.
    ClientAvatarAction action;
    int cancels = 0;
    int pendingCancels = 0;
    struct MeshState {
        GameObject* terminal;
        int32_t state;
    };
    std::vector<MeshState> meshStates;
    bool reviveMode = false;
    // No object action sent in these tests has the number 1000, so nothing is claimed until a test
    // sets this.
    uint32_t claimed = 1000;
    std::vector<std::pair<uint32_t, bool>> stateBits;
    std::vector<GameObject*> sounds;
    std::vector<GameObject*> reactions;
};

// Notes the HUD calls that the base recorder is not used for here; the bar, its texts and its
// progress values come from the base.
class ActionEventsHud : public gametest::RecordingHud {
public:
    void OnActionResult(bool success) override { results.push_back(success); }
    void ShowGeneratorNotice(bool overloaded) override { generator.push_back(overloaded); }
    void ShowNoCertification() override { ++noCertification; }
    void ShowDamageFlash(float damage) override { flashes.push_back(damage); }
    void ShowWelcomeDialog() override { ++welcomes; }
    int welcomes = 0;
    std::vector<bool> results;
    std::vector<bool> generator;
    int noCertification = 0;
    std::vector<float> flashes;
};

class SoundWorld : public gametest::RecordingWorld {
public:
    bool QueuePositionalSound(const std::string& name, const Vector3d& position, float range,
                              float volume, int32_t last) override {
        // Joins name, x, range, volume in tenths and the last argument with bars: x 10, range 35
        // and volume 0.5 read as |10|35|5|. Fractions are cut off, and y and z are left out.
        sounds.push_back(name + "|" + std::to_string(static_cast<int>(position.x)) + "|" +
                         std::to_string(static_cast<int>(range)) + "|" +
                         std::to_string(static_cast<int>(volume * 10.0f)) + "|" +
                         std::to_string(last));
        return true;
    }
    void ConnectSquadVoice() override { voiceCalls.push_back("connect"); }
    void StopSquadVoice() override { voiceCalls.push_back("stop"); }
    std::vector<std::string> sounds;
    std::vector<std::string> voiceCalls;
};

class CameraHost : public gametest::RecordingHost {
public:
    void SetCameraMode(int32_t mode) override { cameraModes.push_back(mode); }
    void SetWorldConnectionFlag(uint32_t bit, bool on) override { flags.push_back({bit, on}); }
    std::vector<int32_t> cameraModes;
    std::vector<std::pair<uint32_t, bool>> flags;
};

// The recorders are members of this class, while the game and the objects belong to the base and
// outlive them. That is why the destructor has to put the base's collaborators back.
class KorvaneGameActionEventsTest : public GameFixture {
protected:
    KorvaneGameActionEventsTest() {
        objects.Initialize();
        // A type needs its record before Make can create it. The values matter to single tests:
        // revive_time sets the length of the revive window, and maxhealth the scale of the
        // generator repair.
        objects.AddRecords({
            gametest::AvatarRecord(),
            {"rifle", {{"type", "weapon"}}},
            {"medapp", {{"type", "applicator"}, {"revive_time", "8000"}}},
            {"tower", {{"type", "building"}}},
            {"t_capture", {{"type", "capture_terminal"}, {"hackable", "true"}}},
            {"kiosk", {{"type", "order_terminal"}, {"hackable", "true"}}},
            {"genbase", {{"type", "GS_genbase"}, {"maxhealth", "100"}}},
            gametest::JeepRecord(),
            {"lander", {{"type", "flightvehicle"}}},
            {"pad", {{"type", "vehicle_landing_pad"}}},
            {"shieldgen", {{"type", "shield_generator"}}},
        });
        game->SetClientObjects(&actionObjects);
        game->SetHud(&eventsHud);
        game->SetWorld(&soundWorld);
        game->SetHost(&cameraHost);
    }
    ~KorvaneGameActionEventsTest() override {
        // The objects go after this fixture's collaborators.
        game->SetHost(&host);
        game->SetHud(&hud);
        game->SetWorld(&world);
        game->SetClientObjects(&clientObjects);
        // Objects are looked up again by guid because a test may have destroyed some of them; a
        // guid that no longer finds an object is skipped. The others lose the busy flag that Make
        // gave them.
        for (uint16_t guid : held) {
            if (GameObject* object = objects.GetObject(guid)) {
                object->AssignFlag(GameObject::kFlagBusy, false);
            }
        }
    }
    // An ASSERT cannot stand in a function that returns a value, so a failed create is noted as a
    // test failure and null goes back to the caller.
    GameObject* Make(const char* type, uint16_t guid) {
        GameObject* object = objects.Create(type, guid);
        EXPECT_NE(object, nullptr);
        if (object != nullptr) {
            // Events stay queued on a busy object, where the test reads them.
            object->AssignFlag(GameObject::kFlagBusy, true);
            held.push_back(guid);
        }
        return object;
    }
    // The player belongs to empire 1 unless a test says otherwise, and the refusal cases compare a
    // building's empire with that. The empire is set before the hub learns of its player.
    Avatar* MakePlayer(uint16_t guid, int32_t empire = 1) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid));
        avatar->SetEmpire(empire);
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
    // Sends the result the way the server does, through the hub's receiver, so the HUD, the
    // current action and the player's event queue are all reached by one call.
    void Result(bool success, uint32_t type) {
        ActionResultMessage message;
        message.SetResult(success, type);
        game->Receiver().OnReceive(message);
    }
    void Progress(uint32_t type, uint32_t percent) {
        ActionProgressMessage message;
        message.mActionKind = type;
        message.mProgress = percent;
        game->Receiver().OnReceive(message);
    }
    // The hub hears the music, which plays in a sanctuary zone: only there
    // does the variant count.
    void HearSanctuaryMusic(MusicManager& music) {
        music.EnterZone(11);
        GameSoundLinks links;
        links.music = &music;
        // The hub goes on using the test's own music manager after this returns. A test that calls
        // this ends with SetSound(GameSoundLinks()), which takes the link away before the manager
        // goes out of scope.
        game->SetSound(links);
    }
    static bool HasVariant(const MusicManager& music) {
        return (music.GetFlags() & MusicManager::kSanctuaryVariant) != 0;
    }
    void Repair(uint16_t guid, uint32_t percent) {
        RepairMessage message;
        message.mObjectGuid = guid;
        message.mValue = percent;
        game->Receiver().OnReceive(message);
    }

    ActionObjects actionObjects;
    ActionEventsHud eventsHud;
    SoundWorld soundWorld;
    CameraHost cameraHost;
    std::vector<uint16_t> held;
};

TEST_F(KorvaneGameActionEventsTest, FailedActionsShowTheirRefusalByKindAndType) {
    Avatar* player = MakePlayer(10, 1);
    GameObject* tower = Make("tower", 11);
    GameObject* terminal = Make("t_capture", 12);
    // The terminal hangs in the tower and takes its side from there: the cases below change the
    // tower's empire and never the terminal's.
    tower->AddChild(terminal, 0);
    GameObject* rifle = Make("rifle", 13);
    GameObject* medapp = Make("medapp", 14);
    // Kind 1 is a hack and kind 2 a repair or a heal, where the held tool tells which: type 0 says
    // no repair is required with the rifle and no heal with the applicator. For a hack the
    // building's empire decides: type 0 speaks up at one's own building, type 1 at another
    // empire's.
    struct Case {
        int32_t kind;
        int32_t towerEmpire;
        GameObject* heldTool;
        uint32_t type;
        const char* shown;
    };
    const Case cases[] = {
        {1, 1, rifle, 0, "@FacilityUnpowered|2000"},
        // A failed hack of one's own empire's terminal with type 1 shows nothing.
        {1, 1, rifle, 1, nullptr},
        {1, 2, rifle, 1, "@CaptureTerminalInvalidUse|2000"},
        {1, 2, rifle, 0, nullptr},
        {2, 1, rifle, 0, "@NoRepairRequired|2000"},
        {2, 1, medapp, 0, "@NoHealRequired|2000"},
        {2, 1, rifle, 3, "@CannotUpgradeOccupiedTurret|2000"},
        {2, 1, rifle, 2, nullptr},
    };
    for (const Case& c : cases) {
        tower->SetEmpire(c.towerEmpire);
        player->SetHeldObject(c.heldTool);
        // Set up anew for each case, because a result clears it: the target, the active flag and
        // the kind, then two numbers other than zero.
        actionObjects.action = {terminal, true, c.kind, 5, 9};
        cameraHost.centerMessages.clear();
        Result(false, c.type);
        // A case without a text expects an empty list, that is, no message at all and not a blank
        // one.
        EXPECT_EQ(cameraHost.centerMessages, c.shown != nullptr ? std::vector<std::string>{c.shown}
                                                                : std::vector<std::string>{})
            << c.kind << " " << c.type;
        EXPECT_FALSE(actionObjects.action.active);
        EXPECT_EQ(actionObjects.action.target, nullptr);
    }
    // Every result reaches the UI module and posts event 19 with the flag.
    EXPECT_EQ(eventsHud.results.size(), std::size(cases));
    ASSERT_FALSE(player->GetEvents().empty());
    EXPECT_EQ(player->GetEvents().back().kind, KorvaneGame::kEventActionResult);
    EXPECT_EQ(player->GetEvents().back().a, 0);
}

TEST_F(KorvaneGameActionEventsTest, AFinishedHackSwitchesTheCaptureTerminalsMeshState) {
    MakePlayer(10);
    GameObject* tower = Make("tower", 11);
    GameObject* terminal = Make("t_capture", 12);
    tower->AddChild(terminal, 0);
    actionObjects.action = {terminal, true, 1, 5, 9};
    Result(true, 0);
    ASSERT_EQ(actionObjects.meshStates.size(), 1u);
    // Recorded from portSubject, so this also shows that the hub had made the terminal its subject
    // before the call.
    EXPECT_EQ(actionObjects.meshStates[0].terminal, terminal);
    EXPECT_EQ(actionObjects.meshStates[0].state, 9);
    // A success clears the action just as a refusal does, its kind and its end included.
    EXPECT_EQ(actionObjects.action.kind, 0);
    EXPECT_EQ(actionObjects.action.end, 0u);
}

TEST_F(KorvaneGameActionEventsTest, ASuccessForAPlayerThatIsNoAvatarOnlyLogs) {
    GameObject* jeep = Make("jeep", 20);
    // A jeep stands in as the player's object, which takes the hub past the part that needs an
    // avatar.
    game->SetPlayerObject(jeep, 0, 0);
    actionObjects.action = {jeep, true, 2, 5, 9};
    Result(true, 0);
    // The action is left as it was, still active, while the result event is posted to the jeep all
    // the same.
    EXPECT_TRUE(actionObjects.action.active);
    EXPECT_EQ(logs.log->CountContaining("mCurrent wasn't an avatar"), 1);
    EXPECT_EQ(jeep->GetEvents().back().kind, KorvaneGame::kEventActionResult);
    // The event carries the flag as a number: 1 for this success, where the refusals above posted
    // 0.
    EXPECT_EQ(jeep->GetEvents().back().a, 1);
}

TEST_F(KorvaneGameActionEventsTest, ProgressWithoutAnActionShowsItsBarByType) {
    Avatar* player = MakePlayer(10);
    GameObject* medapp = Make("medapp", 14);
    player->SetHeldObject(medapp);
    for (uint32_t type : {10u, 11u, 4u, 14u}) {
        Progress(type, 50);
    }
    // Types 10, 11, 4 and 14 leave the bar alone when there is no current action, even with an
    // applicator in hand. Types 6 and 9 below show it with the percentage that was sent.
    EXPECT_TRUE(eventsHud.bar.empty());
    Progress(6, 40);
    Progress(9, 70);
    EXPECT_EQ(eventsHud.bar, (std::vector<bool>{true, true}));
    EXPECT_EQ(eventsHud.progress, (std::vector<int32_t>{40, 70}));
    // A revive needs the applicator's revive mode.
    Progress(5, 30);
    // The applicator is held but is not in its revive mode, so no window is opened.
    EXPECT_EQ(game->ActionBar().GetReviveWindow(), nullptr);
    actionObjects.reviveMode = true;
    clock.Advance(1000);
    Progress(5, 30);
    ASSERT_NE(game->ActionBar().GetReviveWindow(), nullptr);
    // The window's length is the applicator's revive_time, 8000, and does not depend on the 30
    // that was sent.
    EXPECT_EQ(game->ActionBar().GetReviveWindow()->end - game->ActionBar().GetReviveWindow()->start,
              8000u);
    EXPECT_EQ(eventsHud.texts, std::vector<std::string>{"@ReviveProgress"});
    // The bar starts at 0 and not at the 30 from the message.
    EXPECT_EQ(eventsHud.progress.back(), 0);
    // The server cancels the revive: the bar goes and the window is freed.
    game->Receiver().OnReceive(ActionCancelMessage(10, 14, 5));
    // The cancel names the player, the applicator and type 5, the same type that opened the
    // revive.
    EXPECT_FALSE(eventsHud.bar.back());
    EXPECT_EQ(game->ActionBar().GetReviveWindow(), nullptr);
}

TEST_F(KorvaneGameActionEventsTest, HackProgressTimesTheHackAndGeneratorRepairHealsItsParts) {
    MakePlayer(10);
    GameObject* tower = Make("tower", 11);
    GameObject* terminal = Make("t_capture", 12);
    tower->AddChild(terminal, 0);
    actionObjects.action = {terminal, true, 1, 0, 0};
    clock.Advance(500);
    Progress(1, 25);
    // The length comes from GetHackSeconds, 60 seconds times 1000; the 25 percent goes to the bar
    // alone.
    EXPECT_EQ(actionObjects.action.end - actionObjects.action.start, 60000u);
    EXPECT_EQ(eventsHud.progress, std::vector<int32_t>{25});

    GameObject* base = Make("genbase", 15);
    tower->AddChild(base, 1);
    // The repair below depends on the building knowing its generator base, so that is made sure of
    // first.
    ASSERT_EQ(static_cast<Building*>(tower)->GetGeneratorBase(), base);
    actionObjects.action = {base, true, 2, 0, 0};
    Progress(2, 64);
    // The base's maxhealth is 100, so 64 percent and a health of 64 are the same number.
    EXPECT_EQ(base->GetHealth(), 64.0f);
    EXPECT_EQ(eventsHud.texts, std::vector<std::string>{"@RepairProgress"});
}

TEST_F(KorvaneGameActionEventsTest, CancelsAndTheirAcknowledge) {
    Avatar* player = MakePlayer(10);
    GameObject* rifle = Make("rifle", 13);
    player->AddChild(rifle, 2);
    // Type 4 turns the rifle down for lack of a certification: its slot, 2, is holstered and the
    // HUD shows the notice.
    game->Receiver().OnReceive(ActionCancelMessage(10, 13, 4));
    ASSERT_EQ(actionObjects.holsters.size(), 1u);
    EXPECT_EQ(actionObjects.holsters[0].slot, 2);
    EXPECT_EQ(eventsHud.noCertification, 1);
    // The acknowledge clears only an action that is no longer active.
    actionObjects.action = {rifle, true, 2, 5, 9};
    game->Receiver().OnReceive(ActionCancelAcknowledgeMessage());
    // An action still under way survives the acknowledge untouched; once the active flag is off,
    // the same message wipes kind, target and start.
    EXPECT_EQ(actionObjects.action.kind, 2);
    actionObjects.action.active = false;
    game->Receiver().OnReceive(ActionCancelAcknowledgeMessage());
    EXPECT_EQ(actionObjects.action.kind, 0);
    EXPECT_EQ(actionObjects.action.target, nullptr);
    EXPECT_EQ(actionObjects.action.start, 0u);
}

TEST_F(KorvaneGameActionEventsTest, RepairBarFollowsTheInspectedObjectOrItsLandingPad) {
    Avatar* player = MakePlayer(10);
    GameObject* jeep = Make("jeep", 20);
    GameObject* other = Make("jeep", 21);
    // Nothing inspected: the bar is hidden.
    Repair(20, 50);
    EXPECT_EQ(eventsHud.bar, std::vector<bool>{false});
    game->SetInspectedObject(jeep);
    Repair(20, 50);
    // The state bit, the bar's object and the HUD's bar have to change together; the steps below
    // check them when the bar is shown and again when it is hidden.
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitActionBar));
    EXPECT_EQ(game->ActionBar().GetActionBarObject(), jeep);
    EXPECT_EQ(eventsHud.progress.back(), 50);
    // Another object's repair hides the bar.
    Repair(21, 50);
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitActionBar));
    EXPECT_EQ(game->ActionBar().GetActionBarObject(), nullptr);
    // Done: the no-repair message, and the bar goes.
    Repair(20, 100);
    // The jeep is still inspected, so its finished repair gives the message even though the other
    // jeep's repair had just hidden the bar.
    EXPECT_EQ(cameraHost.centerMessages.back(), "@NoRepairRequired|2000");
    EXPECT_FALSE(eventsHud.bar.back());
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitActionBar));
    // A medic's applicator has healed it: the no-heal message.
    player->SetHeldObject(Make("medapp", 23));
    game->SetInspectedObject(other);
    Repair(21, 100);
    EXPECT_EQ(cameraHost.centerMessages.back(), "@NoHealRequired|2000");
    player->SetHeldObject(nullptr);
    // A landing pad on the repaired object's root stands for it.
    GameObject* pad = Make("pad", 22);
    other->AddChild(pad, 0);
    game->SetInspectedObject(pad);
    Repair(21, 30);
    // The repair names jeep 21, but the bar belongs to the pad, since that is what the player
    // looks at. Later checks compare the bar's object with the inspected one.
    EXPECT_EQ(game->ActionBar().GetActionBarObject(), pad);
    // No object has guid 99, and such a message leaves the bar as it is, where a repair of another
    // known object would hide it.
    Repair(99, 30);
    EXPECT_EQ(game->ActionBar().GetActionBarObject(), pad);
}

TEST_F(KorvaneGameActionEventsTest, ABarShownForTheInspectedObjectOutlastsTheNextFrame) {
    MakePlayer(10);
    GameObject* jeep = Make("jeep", 20);
    GameObject* shield = Make("shieldgen", 21);
    // Each case shows the bar by a different message, held as a function so that the same frames
    // can run after either of them.
    const struct {
        const char* name;
        GameObject* inspected;
        std::function<void()> show;
    } cases[] = {
        {"repair", jeep, [&] { Repair(20, 40); }},
        {"shield upgrade", shield, [&] { Progress(12, 40); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game->SetInspectedObject(c.inspected);
        c.show();
        // Emptied after the bar came up, so that an empty list after the two frames means neither
        // of them touched it.
        eventsHud.bar.clear();
        game->Update(0.0f);
        game->Update(0.0f);
        EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitActionBar));
        EXPECT_EQ(game->ActionBar().GetActionBarObject(), c.inspected);
        EXPECT_TRUE(eventsHud.bar.empty());
        // Once the crosshair leaves it, the next frame hides the bar.
        game->SetInspectedObject(nullptr);
        game->Update(0.0f);
        EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitActionBar));
        EXPECT_EQ(eventsHud.bar, std::vector<bool>{false});
    }
}

TEST_F(KorvaneGameActionEventsTest, TheBarsObjectIsForgottenWhenItGoes) {
    MakePlayer(10);
    GameObject* jeep = Make("jeep", 20);
    GameObject* other = Make("jeep", 21);
    // A bar the client avatar shows for an object nobody else watches.
    game->ActionBar().SetActionProgress(20, true, 6);
    ASSERT_EQ(game->ActionBar().GetActionBarObject(), jeep);
    // Make left the jeep busy. The flag comes off before the destroy, as it does for the remaining
    // objects in the fixture's destructor.
    jeep->AssignFlag(GameObject::kFlagBusy, false);
    objects.DestroyGameObject(jeep, true);
    objects.ProcessFrame();
    // The bar must not go on naming an object that is gone, even though the crosshair was never on
    // it.
    EXPECT_EQ(game->ActionBar().GetActionBarObject(), nullptr);
    // And the repair bar of an object the crosshair has since left.
    game->SetInspectedObject(other);
    Repair(21, 40);
    game->SetInspectedObject(nullptr);
    // No frame has run since the crosshair left, so the bar still names the object. The destroy
    // has to clear it without help from the frame's own check.
    ASSERT_EQ(game->ActionBar().GetActionBarObject(), other);
    other->AssignFlag(GameObject::kFlagBusy, false);
    objects.DestroyGameObject(other, true);
    objects.ProcessFrame();
    EXPECT_EQ(game->ActionBar().GetActionBarObject(), nullptr);
    game->Update(0.0f);
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitActionBar));
}

TEST_F(KorvaneGameActionEventsTest, VehicleTimersSetThePurchaseOrTheUseTimer) {
    Avatar* player = MakePlayer(10);
    // Timers are kept as the wall-clock second at which they end, so a duration of 300 is expected
    // as wall + 300.
    const uint32_t wall = GameClock::Get()->wallSeconds;
    AvatarVehicleTimerMessage purchase;
    purchase.mAvatarGuid = 10;
    purchase.mTimerName = "jeep";
    purchase.mDuration = 300;
    purchase.mIsPurchaseTimer = 1;
    game->Receiver().OnReceive(purchase);
    AvatarVehicleTimerMessage use;
    use.mAvatarGuid = 10;
    use.mTimerName = "lander";
    // mIsPurchaseTimer is not set here, and the message then goes to the use timer.
    use.mDuration = 300;
    game->Receiver().OnReceive(use);
    EXPECT_EQ(player->GetPurchaseTimer(StringRef("jeep")), wall + 300);
    EXPECT_EQ(player->GetUseTimer(StringRef("lander")), wall + 300);
    // Purchase and use timers are kept apart: the lander's use timer leaves its purchase timer at
    // 0.
    EXPECT_EQ(player->GetPurchaseTimer(StringRef("lander")), 0u);
}

TEST_F(KorvaneGameActionEventsTest, GrenadeStateGoesOnlyToAvatars) {
    Avatar* player = MakePlayer(10);
    GameObject* jeep = Make("jeep", 20);
    game->Receiver().OnReceive(AvatarGrenadeStateMessage(10, 1));
    game->Receiver().OnReceive(AvatarGrenadeStateMessage(20, 2));
    game->Receiver().OnReceive(AvatarGrenadeStateMessage(99, 2));
    // Guid 20 is a jeep and 99 finds no object; both messages are passed over, and the player
    // keeps the state 1 sent to it.
    EXPECT_EQ(player->GetStance(), 1);
    EXPECT_NE(jeep, nullptr);
}

TEST_F(KorvaneGameActionEventsTest, TheDeathOfThePlayerCancelsItsActionAndRecordsTheKiller) {
    Avatar* player = MakePlayer(10);
    Avatar* enemy = static_cast<Avatar*>(Make("avatar", 11));
    GameObject* rifle = Make("rifle", 13);
    actionObjects.action = {rifle, true, 2, 5, 9};
    DestroyMessage death;
    // The first guid is the fallen, the second the killer and the third the weapon. The position
    // is where the fallen is put.
    death.mDestroyedGuid = 10;
    death.mSecondGuid = 11;
    death.mThirdGuid = 13;
    death.mPosition[0] = 120.0f;
    game->Receiver().OnReceive(death);
    EXPECT_EQ(player->GetDestroyedBy(), enemy);
    EXPECT_EQ(player->GetDestroyedWith(), rifle);
    EXPECT_EQ(player->GetPosition().x, 120.0f);
    EXPECT_EQ(player->GetEvents().back().kind, KorvaneGame::kEventDestroy);
    EXPECT_EQ(actionObjects.cancels, 1);
    // The fallen player gives up the terminal use he waited on.
    EXPECT_EQ(actionObjects.pendingCancels, 1);
    // Another avatar's death cancels nothing of the player's.
    death.mDestroyedGuid = 11;
    // The roles are swapped, so the player is now the killer. Its action and its pending use must
    // stay untouched by a death it caused.
    death.mSecondGuid = 10;
    game->Receiver().OnReceive(death);
    EXPECT_EQ(enemy->GetDestroyedBy(), player);
    EXPECT_EQ(actionObjects.cancels, 1);
    EXPECT_EQ(actionObjects.pendingCancels, 1);
}

TEST_F(KorvaneGameActionEventsTest,
       AggravatedDamageFlashesOnlyForThePlayersObjectsAndShakesAnyObject) {
    MakePlayer(10);
    GameObject* jeep = Make("jeep", 20);
    AggravatedDamageMessage message;
    message.mObjectGuid = 20;
    message.mValue = 7;
    game->Receiver().OnReceive(message);
    // The jeep is not the player's, so its hit gives no flash, though its reaction is recorded
    // below.
    EXPECT_TRUE(eventsHud.flashes.empty());
    message.mObjectGuid = 10;
    game->Receiver().OnReceive(message);
    EXPECT_EQ(eventsHud.flashes, std::vector<float>{7.0f});
    // Every object hit shows its own reaction.
    ASSERT_EQ(actionObjects.reactions.size(), 2u);
    EXPECT_EQ(actionObjects.reactions[0], jeep);
    EXPECT_NE(actionObjects.reactions[1], jeep);
}

TEST_F(KorvaneGameActionEventsTest, GeneratorAlarmsOnlyForThePlayersFacility) {
    MakePlayer(10);
    GameObject* tower = Make("tower", 11);
    GameObject* base = Make("genbase", 15);
    tower->AddChild(base, 0);
    GameObject* elsewhere = Make("tower", 16);
    // The test has set no current facility yet, and the alarm comes through. Once a facility is
    // set, the alarm is held back unless the generator stands in that one.
    game->Receiver().OnReceive(GenericObjectActionMessage(15, 15));
    EXPECT_EQ(cameraHost.centerMessages,
              std::vector<std::string>{"@GeneratorUnderAttackMessage|2000"});
    EXPECT_EQ(cameraHost.chat, std::vector<std::string>{"@GeneratorUnderAttackMessage"});
    game->SetCurrentFacility(elsewhere);
    game->Receiver().OnReceive(GenericObjectActionMessage(15, 15));
    game->Receiver().OnReceive(GenericObjectActionMessage(15, 16));
    // Still the one line from the first alarm: with the player at the other tower, neither the
    // attack nor the overload is reported.
    EXPECT_EQ(cameraHost.chat.size(), 1u);
    EXPECT_TRUE(eventsHud.generator.empty());
    game->SetCurrentFacility(tower);
    game->Receiver().OnReceive(GenericObjectActionMessage(15, 16));
    game->Receiver().OnReceive(GenericObjectActionMessage(15, 17));
    // Action 16 reports the overload as true and action 17 as false.
    EXPECT_EQ(eventsHud.generator, (std::vector<bool>{true, false}));
    // An action the client object claims goes no further.
    actionObjects.claimed = 15;
    game->Receiver().OnReceive(GenericObjectActionMessage(15, 15));
    // The generator's own tower is current again, so the alarm would have been shown if the client
    // object had not claimed action 15.
    EXPECT_EQ(cameraHost.chat.size(), 1u);
}

TEST_F(KorvaneGameActionEventsTest, OrderTerminalCheckSendsTheThreeEmpires) {
    MakePlayer(10);
    GameObject* tower = Make("tower", 11);
    tower->SetEmpire(2);
    GameObject* kiosk = Make("kiosk", 17);
    tower->AddChild(kiosk, 0);
    game->Receiver().OnReceive(GenericObjectActionMessage(17, 52));
    ASSERT_EQ(cameraHost.sent, std::vector<int>{239});
    // The building's empire is read from the tower the terminal hangs in, not from the terminal.
    EXPECT_NE(cameraHost.sentText[0].find("buildingEmpire=2"), std::string::npos)
        << cameraHost.sentText[0];
    // No capture terminal stands in this tower, and the capturing empire goes out as 3.
    EXPECT_NE(cameraHost.sentText[0].find("captureEmpire=3"), std::string::npos);
    // Not an order terminal: nothing is sent.
    game->Receiver().OnReceive(GenericObjectActionMessage(11, 52));
    EXPECT_EQ(cameraHost.sent.size(), 1u);
}

TEST_F(KorvaneGameActionEventsTest, ObjectActionsTwoPlaySoundsLinkAndRefuseCargo) {
    Avatar* player = MakePlayer(10);
    GameObject* rifle = Make("rifle", 13);
    GameObject* jeep = Make("jeep", 20);
    GameObject* lander = Make("lander", 21);
    // The message holds the action and then two guids. Actions 0 and 1 on the rifle account for
    // the one drop and the one sound checked below.
    game->Receiver().OnReceive(GenericObjectAction2Message(0, 10, 13));
    game->Receiver().OnReceive(GenericObjectAction2Message(1, 10, 13));
    // A vehicle is no inventory object.
    game->Receiver().OnReceive(GenericObjectAction2Message(1, 10, 20));
    EXPECT_EQ(actionObjects.drops, std::vector<GameObject*>{rifle});
    EXPECT_EQ(actionObjects.sounds, std::vector<GameObject*>{rifle});
    game->Receiver().OnReceive(GenericObjectAction2Message(2, 20, 21));
    // Action 2 sets the link on the first object, the jeep, and points it at the second.
    EXPECT_EQ(jeep->GetLinkedObject(), lander);
    game->Receiver().OnReceive(GenericObjectAction2Message(3, 10, 20));
    // The jeep is no reason for a refusal, but the lander is, and its class name is put into the
    // message.
    EXPECT_TRUE(cameraHost.chat.empty());
    game->Receiver().OnReceive(GenericObjectAction2Message(3, 10, 21));
    EXPECT_EQ(cameraHost.chat, std::vector<std::string>{"@InvalidCargoHoldMessage^@lander~"});
    EXPECT_NE(player, nullptr);
}

TEST_F(KorvaneGameActionEventsTest, PendingUseAndNextUseTime) {
    Avatar* player = MakePlayer(10);
    GameObject* jeep = Make("jeep", 20);
    game->Receiver().OnReceive(GenericObjectActionMessage(20, 21));
    ASSERT_EQ(actionObjects.stateBits.size(), 1u);
    // The soldier's own bit of an outstanding use request.
    EXPECT_EQ(actionObjects.stateBits[0], (std::pair<uint32_t, bool>{8, false}));
    const uint32_t wall = GameClock::Get()->wallSeconds;
    // The use timer is an end time filed under the class name, so the wait shown is (wall + 42) -
    // wall = 42 seconds.
    player->SetUseTimer(jeep->GetClassName(), wall + 42);
    game->Receiver().OnReceive(GenericObjectActionMessage(20, 34));
    EXPECT_EQ(cameraHost.centerMessages.back(), "@TimeUntilNextUse^42~|2000");
}

TEST_F(KorvaneGameActionEventsTest, TriggeredSoundsComeFromOurTableOnly) {
    TriggerSoundMessage message;
    message.SetSound(0, 10.0f, 20.0f, 0.0f, 35, 0.5f);
    game->Receiver().OnTriggerSound(message);
    ASSERT_EQ(soundWorld.sounds.size(), 1u);
    // After the name come x 10, range 35 and volume 0.5 as 5. The 66 is not among the values set
    // in the message; the hub adds it.
    EXPECT_EQ(soundWorld.sounds[0], std::string(TriggerSoundMessage::SoundName(0)) + "|10|35|5|66");
    // Valid numbers run from 0 to kSoundCount - 1, so kSoundCount itself, 21 in the log line, is
    // the first to be refused.
    message.SetSound(TriggerSoundMessage::kSoundCount, 10.0f, 20.0f, 0.0f, 35, 0.5f);
    game->Receiver().OnTriggerSound(message);
    EXPECT_EQ(soundWorld.sounds.size(), 1u);
    EXPECT_EQ(logs.log->CountContaining("sound 21 is out of range"), 1);
}

TEST_F(KorvaneGameActionEventsTest, LaterGenericActionsReachTheirPlace) {
    Avatar* player = MakePlayer(10);
    game->Receiver().OnReceive(GenericActionMessage(31));
    // One action 31 does two things: it sets camera mode 3 and starts the death of the player's
    // object.
    EXPECT_EQ(cameraHost.cameraModes, std::vector<int32_t>{3});
    EXPECT_EQ(actionObjects.deaths, std::vector<GameObject*>{player});
    game->Receiver().OnReceive(GenericActionMessage(41));
    game->Receiver().OnReceive(GenericActionMessage(42));
    // Actions 41 and 42 are a pair that sets and clears the same connection bit.
    EXPECT_EQ(cameraHost.flags,
              (std::vector<std::pair<uint32_t, bool>>{{0x20, true}, {0x20, false}}));
}

TEST_F(KorvaneGameActionEventsTest, VoiceSquadWelcomeAndVehicleLinkActions) {
    Avatar* player = MakePlayer(10);
    GameObject* jeep = Make("jeep", 20);
    GameObject* lander = Make("lander", 21);
    game->Receiver().OnReceive(GenericActionMessage(5));
    game->Receiver().OnReceive(GenericActionMessage(6));
    EXPECT_EQ(soundWorld.voiceCalls, (std::vector<std::string>{"connect", "stop"}));
    game->Receiver().OnReceive(GenericActionMessage(14));
    EXPECT_EQ(eventsHud.welcomes, 1);
    // On foot, or in a vehicle without a link: no timed operation.
    game->Receiver().OnReceive(GenericActionMessage(38));
    // The player now sits in the jeep, but the jeep has no linked object yet, so the action still
    // finds nothing to work on.
    jeep->AddChild(player, 0);
    game->Receiver().OnReceive(GenericActionMessage(38));
    EXPECT_TRUE(actionObjects.operations.empty());
    jeep->SetLinkedObject(lander);
    game->Receiver().OnReceive(GenericActionMessage(38));
    game->Receiver().OnReceive(GenericActionMessage(39));
    // The operation runs on the linked lander and not on the jeep the player sits in; action 38
    // asks for operation 0 and action 39 for operation 1.
    EXPECT_EQ(actionObjects.operations,
              (std::vector<std::pair<GameObject*, int32_t>>{{lander, 0}, {lander, 1}}));
}

TEST_F(KorvaneGameActionEventsTest, EndingNightVisionHidesTheMarkedCloakedObjectsAgain) {
    MakePlayer(10);
    GameObject* marked = Make("jeep", 20);
    GameObject* unmarked = Make("jeep", 21);
    GameObject* visible = Make("jeep", 22);
    // All three stand well inside the near radius of 100, so their flags alone make the
    // difference.
    for (GameObject* object : {marked, unmarked, visible}) {
        object->SetPosition(Vector3d(10.0f, 0.0f, 0.0f));
    }
    marked->AssignFlag(GameObject::kFlagCloaked, true);
    unmarked->AssignFlag(GameObject::kFlagCloaked, true);
    // An object is hidden again only if it is cloaked and also bears the mark 0x10. The unmarked
    // one lacks the mark and the visible one is not cloaked, so just one of the three is left.
    actionObjects.flagged[marked] = 0x10;
    actionObjects.flagged[visible] = 0x10;
    game->Lights().BeginNightVision();
    game->Lights().EndNightVision();
    EXPECT_EQ(actionObjects.cloakShown,
              (std::vector<std::pair<GameObject*, bool>>{{marked, true}}));
}

TEST_F(KorvaneGameActionEventsTest, EndingTheBallGunLightClearsThePlayersLightFlag) {
    Avatar* player = MakePlayer(10);
    game->Lights().BeginBallGunLight();
    game->Lights().EndBallGunLight();
    ASSERT_EQ(actionObjects.flagChanges.size(), 1u);
    EXPECT_EQ(actionObjects.flagChanges[0].object, player);
    EXPECT_EQ(actionObjects.flagChanges[0].mask, 0x100u);
    EXPECT_FALSE(actionObjects.flagChanges[0].on);
    // Plain night vision leaves the flag alone.
    game->Lights().BeginNightVision();
    // The ball gun light is not lit here, and ending it in the middle of night vision must change
    // nothing.
    game->Lights().EndBallGunLight();
    game->Lights().EndNightVision();
    EXPECT_EQ(actionObjects.flagChanges.size(), 1u);
}

TEST_F(KorvaneGameActionEventsTest, TheFramesZoneCheckSetsTheVariantAndTheNextZoneDropsIt) {
    MusicManager music;
    HearSanctuaryMusic(music);
    const auto variant = [&]() { return HasVariant(music); };
    Avatar* player = MakePlayer(10);
    GameObject* jeep = Make("jeep", 20);
    jeep->AddChild(player, 0);
    actionObjects.vehicleKind = 12;
    // The variant needs all of this at once: the sanctuary bit, a sanctuary zone in the music, and
    // the player in a vehicle of kind 12.
    game->SetStateBit(KorvaneGame::kBitSanctuary, true);
    // The check runs once more than two seconds have gathered.
    game->Update(1.0f);
    EXPECT_FALSE(variant());
    game->Update(1.5f);
    // 1.0 + 1.5 = 2.5 seconds have gathered, which is past the two seconds the check waits for.
    EXPECT_TRUE(variant());
    // Zoning out: the next zone's entry starts the music afresh, and outside
    // a sanctuary the check never sets the variant again.
    game->Receiver().OnBeginZoning();
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitSanctuary));
    game->MapLoad().EnterZone();
    EXPECT_FALSE(variant());
    game->Update(2.5f);
    // 2.5 seconds would be enough for a check, and the player still sits in the same vehicle; the
    // cleared sanctuary bit is what keeps the variant off.
    EXPECT_FALSE(variant());
    game->SetSound(GameSoundLinks());
}

TEST_F(KorvaneGameActionEventsTest, TheMusicVariantFollowsTheVehicleKindOrTheLastVehicleIndoors) {
    MusicManager music;
    HearSanctuaryMusic(music);
    // Runs the check directly, without the two seconds a frame has to gather first, and returns
    // what it left in the music's flags.
    const auto variant = [&]() {
        game->FrameSteps().UpdateMusicVariant();
        return HasVariant(music);
    };
    // Without an avatar it is off.
    EXPECT_FALSE(variant());
    Avatar* player = MakePlayer(10);
    GameObject* jeep = Make("jeep", 20);
    // On foot and with no last vehicle there is nothing to choose the variant by.
    EXPECT_FALSE(variant());
    jeep->AddChild(player, 0);
    actionObjects.vehicleKind = 12;
    // Kind 12 turns the variant on, and kind 11 just below turns it off again: each check sets the
    // flag afresh and does not only add it.
    EXPECT_TRUE(variant());
    actionObjects.vehicleKind = 11;
    EXPECT_FALSE(variant());
    jeep->RemoveChild(player);
    actionObjects.lastVehicle = jeep;
    // On foot the last vehicle decides, by its flag 0x20. The flag is not enough outside; the
    // variant comes on only when the player is indoors as well.
    actionObjects.flagged[jeep] = 0x20;
    EXPECT_FALSE(variant());
    actionObjects.outside = false;
    EXPECT_TRUE(variant());
    game->SetSound(GameSoundLinks());
}

}  // namespace
