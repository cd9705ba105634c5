// Balls, zure modules and zure receptacles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BitStream.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/zure/ZureModule.h"
#include "knobjects/shared/buildings/zure/ZureReceptacle.h"
#include "knobjects/shared/terminals/CaptureTerminal.h"
#include "support/ObjectTestFixture.h"

namespace objtest {

// The client layer's receptacle handler with a scripted answer.
class ScriptedReceptacleCallback : public ReceptacleCallback {
public:
    // The scripted number picks the typed receptacle's answer once its own checks have passed: 0
    // lets the soldier take a module, 1 means too many in the world and 2 too many in transit.
    int32_t CheckUse(GameObject* avatar) override {
        (void)avatar;
        return answer;
    }
    // Only records the user and moves no module, so a test can tell that the action was handed to
    // the callback.
    void Use(GameObject* avatar) override { used.push_back(avatar); }

    int32_t answer = 0;
    std::vector<GameObject*> used;
};

class BallTest : public ObjectModelTest {
protected:
    BallTest() {
        // A record that omits has_target still streams a target, while has_source must be set to
        // stream a source. The records differ on purpose in these keys, in the module word and in
        // the use radius, because the tests below depend on the differences.
        manager.AddRecords({
            {"soldier", {{"type", "avatar"}, {"maxhealth", "100"}}},
            {"recharge_terminal_weapon_module", {{"type", "recharge_terminal"}}},
            {"medical_terminal_healing_module", {{"type", "medical_terminal"}}},
            {"llu", {{"type", "capture_flag"}, {"ball_type", "capture_flag"}}},
            {"tracked_llu",
             {{"type", "ball"},
              {"ball_type", "capture_flag"},
              {"has_source", "true"},
              {"has_target", "true"}}},
            {"plain_ball", {{"type", "ball"}, {"has_target", "false"}}},
            {"unit", {{"type", "monolith_unit"}, {"ball_type", "monolith_unit"}}},
            {"module_bind_point",
             {{"type", "zure_module_class"},
              {"ball_type", "zure_module"},
              {"has_target", "false"},
              {"zure_module", "Bind_Point"},
              {"zure_module_min_timer", "5000"}}},
            {"module_blank",
             {{"type", "zure_module_class"},
              {"ball_type", "zure_module"},
              {"zure_module", "bind point"}}},
            {"module_weapon",
             {{"type", "zure_module_class"},
              {"ball_type", "zure_module"},
              {"zure_module", "weapon"}}},
            {"module_healing",
             {{"type", "zure_module_class"},
              {"ball_type", "zure_module"},
              {"useradius", "3"},
              {"zure_module", "healing"}}},
            {"receptacle", {{"type", "zure_receptacle_class"}, {"useradius", "5"}}},
            {"typed_receptacle",
             {{"type", "zure_receptacle_class"},
              {"useradius", "5"},
              {"zure_receptacle_module_type", "weapon"}}},
            {"jeep", {{"type", "vehicle"}}},
            {"base", {{"type", "building"}, {"basetype", "amp_station"}, {"soi_radius", "100"}}},
            {"capture", {{"type", "capture_terminal"}}},
            {"generator", {{"type", "GS_genbase"}}},
        });
        manager.AddCodeObserver(&watcher, Ball_PickedUp);
        manager.AddCodeObserver(&watcher, Ball_Dropped);
        // The cast is valid only for Ball_Dropped, so the code is checked first; pick-up notices
        // reach this handler too.
        watcher.onNotice = [this](GameObjectMessage* message) {
            if (message->mCode == Ball_Dropped) {
                droppedBy.push_back(static_cast<BallDroppedMessage*>(message)->mCarrier);
            }
        };
    }
    // The watcher is a member of this class and is destroyed before the inherited manager, so it
    // has to be unregistered here or the manager would keep a pointer to a dead observer.
    ~BallTest() override {
        manager.RemoveCodeObserver(&watcher, Ball_PickedUp);
        manager.RemoveCodeObserver(&watcher, Ball_Dropped);
    }

    // Exosuit 0 is the neutral choice: it triggers no heavy armour refusal. Tests that want that
    // refusal switch the soldier to exosuit 2 afterwards.
    Avatar* MakeSoldier(uint16_t guid, int32_t empire) {
        Avatar* soldier = Make<Avatar>("soldier", guid);
        soldier->SetEmpire(empire);
        soldier->SetExosuit(0, 0);
        return soldier;
    }
    // A module that a server stream made visible and active.
    ZureModule* MakeModule(const char* type, uint16_t guid) {
        // Activation is what gives the module its type from the record's word. A module created
        // with plain Make, such as the copy in the round trip test, gets its type from the stream
        // instead.
        auto* module = Make<ZureModule>(type, guid);
        module->SetVisible(true);
        module->SetActive(true);
        return module;
    }
    Building* MakeBase(uint16_t guid, int32_t empire) {
        auto* base = Make<Building>("base", guid);
        base->SetEmpire(empire);
        return base;
    }
    // The terminal takes the owner's empire and joins the building before the capture starts,
    // since the building's state is what the receptacles look at. It occupies child slot 1, so
    // receptacles in these tests use other slots. The assertion leaves only this helper when it
    // fails; the calling test goes on.
    void Capture(Building* base, uint16_t guid, int32_t byEmpire) {
        auto* terminal = Make<CaptureTerminal>("capture", guid);
        terminal->SetEmpire(base->GetEmpire());
        base->AddChild(terminal, 1);
        terminal->SetCapturingEmpire(byEmpire, 60000, 0, false);
        ASSERT_TRUE(base->IsBeingCaptured());
    }

    RecordingObserver watcher;
    // Carriers in the order of the drop notices, kept apart because the watcher's list is compared
    // by code and subject.
    std::vector<GameObject*> droppedBy;
};

TEST_F(BallTest, PickUpAndDropByAnAvatarAreAnnouncedAndAVehicleIsSilent) {
    Avatar* soldier = MakeSoldier(10, 1);
    auto* jeep = manager.Create("jeep", 11);
    auto* flag = Make<Ball>("llu", 12);

    // Loading into a vehicle and unloading from it must both stay silent, so the list is still
    // empty before the soldier's turn.
    jeep->AddChild(flag, 3);
    flag->RemoveFromParent();
    EXPECT_TRUE(watcher.Codes().empty());

    soldier->PickUpBall(flag);
    ASSERT_EQ(watcher.Codes(), (std::vector<uint32_t>{Ball_PickedUp}));
    EXPECT_EQ(watcher.heard[0].subject, flag);
    EXPECT_EQ(Client(flag)->Count(Ball_PickedUp), 1);
    EXPECT_EQ(soldier->GetCarriedBallType(), 1);

    flag->RemoveFromParent();
    EXPECT_EQ(watcher.Codes(), (std::vector<uint32_t>{Ball_PickedUp, Ball_Dropped}));
    EXPECT_EQ(droppedBy, (std::vector<GameObject*>{soldier}));
    EXPECT_EQ(Client(flag)->Count(Ball_Dropped), 1);
    EXPECT_FALSE(soldier->HasCarriedBall());

    // Straight from the avatar into the vehicle: neither notice.
    soldier->PickUpBall(flag);
    watcher.heard.clear();
    // The ball is not detached first. AddChild alone has to take it from the soldier and clear the
    // carried ball, without reporting the move as a drop.
    jeep->AddChild(flag, 3);
    EXPECT_TRUE(watcher.Codes().empty());
    EXPECT_EQ(flag->GetParent(), jeep);
    EXPECT_FALSE(soldier->HasCarriedBall());
}

TEST_F(BallTest, RecordFlagsAnswerTheCarrierRules) {
    auto* flag = Make<Ball>("llu", 12);
    // The llu record sets none of the carrier rules, so the answers below are the defaults for
    // this kind of ball. Types are numbered 1 for capture_flag, 2 for monolith_unit and 3 for
    // zure_module.
    EXPECT_EQ(flag->GetBallType(), 1);
    EXPECT_TRUE(flag->IsAutoPickup());
    EXPECT_FALSE(flag->IsNoDrop());
    EXPECT_TRUE(flag->CanEnterSoi());
    EXPECT_TRUE(flag->CarrierCanEnterBattleTanks());
    EXPECT_TRUE(flag->CarrierCanEnterGround());
    EXPECT_FALSE(flag->CarrierCanEnterAir());
    EXPECT_FALSE(flag->CarrierCanPilotAir());
    EXPECT_EQ(Make<Ball>("unit", 13)->GetBallType(), 2);
    EXPECT_EQ(Make<Ball>("module_weapon", 14)->GetBallType(), 3);
}

TEST_F(BallTest, StateCarriesSourceAndTargetOnlyWhenTheRecordHasThem) {
    auto* source = manager.Create("a", 20);
    auto* target = manager.Create("b", 21);
    auto* tracked = Make<Ball>("tracked_llu", 22);
    tracked->SetBallSource(source);
    tracked->SetBallTarget(target);
    tracked->SetExpiryTime(clock.Now() + 7000);
    auto* plain = Make<Ball>("plain_ball", 23);
    plain->SetExpiryTime(clock.Now() + 100);
    clock.Advance(500);  // the plain ball has expired

    // The state of an ordinary object gives the length of the common part, so the checks below
    // measure only what a ball adds to it.
    BitStream base(64);
    manager.Create("a", 24)->WriteStateToStream(base, false);
    BitStream trackedState(64);
    tracked->WriteStateToStream(trackedState, false);
    BitStream plainState(64);
    plain->WriteStateToStream(plainState, false);
    // Source and target take 16 bits each and the remaining time 32, which makes 64 extra bits.
    // The plain ball has neither link and adds only the 32 bits of time.
    EXPECT_EQ(trackedState.GetWritePosition(), base.GetWritePosition() + 16 + 16 + 32);
    EXPECT_EQ(plainState.GetWritePosition(), base.GetWritePosition() + 32);

    // Skips the common part to reach the time. The ball expired 400 ms ago, and what is written is
    // 0 rather than a negative number, which would read back as a huge unsigned one.
    plainState.SetReadPosition(base.GetWritePosition());
    EXPECT_EQ(plainState.ReadUInt32(32), 0u);

    auto* copy = Make<Ball>("tracked_llu", 25);
    // The stream carries the time left, not the moment of expiry. 7000 - 500 = 6500 was left at
    // writing, and the copy still starts with 6500 although another 1000 ms passed before it was
    // read.
    clock.Advance(1000);
    copy->ReadStateFromStream(trackedState, false, false);
    EXPECT_EQ(copy->GetBallSource(), source);
    EXPECT_EQ(copy->GetBallTarget(), target);
    EXPECT_EQ(copy->GetRemainingTime(), 6500u);

    // Identifiers of 0 leave the links as they were.
    BitStream zeros(64);
    // This ball has no source, target or expiry time, so its stream holds zeros. Unlike the links,
    // the time is overwritten by a zero.
    Make<Ball>("tracked_llu", 26)->WriteStateToStream(zeros, false);
    copy->ReadStateFromStream(zeros, false, false);
    EXPECT_EQ(copy->GetBallSource(), source);
    EXPECT_EQ(copy->GetRemainingTime(), 0u);

    // The copy must not keep a pointer to a destroyed object: its source link becomes null once
    // the destruction has been processed.
    manager.DestroyGameObject(source, true);
    manager.ProcessFrame();
    EXPECT_EQ(copy->GetBallSource(), nullptr);
}

TEST_F(BallTest, ActivationSetsTheModuleTypeFromTheWordWithoutRegardToCase) {
    ZureModule* bindPoint = MakeModule("module_bind_point", 30);
    // The record says "Bind_Point", so the match ignores case. The whole word has to match,
    // though: "bind point" with a space and the shortened "bind_" both give type 0.
    EXPECT_EQ(bindPoint->GetModuleType(), 8);
    // Taking the type from the record during activation is silent. Only a later change through
    // SetModuleType or a stream sends the notice.
    EXPECT_EQ(Client(bindPoint)->Count(GameObject_ModuleCarrierChanged), 0);
    EXPECT_EQ(MakeModule("module_blank", 31)->GetModuleType(), 0);
    EXPECT_EQ(ZureModule::ModuleTypeFromName("FORTIFIER"), 9);
    EXPECT_EQ(ZureModule::ModuleTypeFromName("bind_"), 0);

    // The type is already 8, so this call is silent and the single notice counted below comes from
    // the change to 4.
    bindPoint->SetModuleType(8);
    bindPoint->SetModuleType(4);
    EXPECT_EQ(Client(bindPoint)->Count(GameObject_ModuleCarrierChanged), 1);
}

TEST_F(BallTest, ModuleTimersAndStateRoundTrip) {
    ZureModule* module = MakeModule("module_bind_point", 30);
    module->StartRespawnTimer();
    // The length comes from zure_module_min_timer in the record, 5000 ms.
    EXPECT_EQ(module->GetRespawnRemaining(), 5000);
    EXPECT_EQ(Client(module)->Count(ZureModule_RespawnTimerStarted), 1);
    module->SetFlag4(true);
    // The repeated call changes nothing, so only one state notice is counted.
    module->SetFlag4(true);
    EXPECT_EQ(Client(module)->Count(ZureModule_StateChanged), 1);
    clock.Advance(6000);
    // The respawn timer runs on below zero, 5000 - 6000 = -1000, where a ball's remaining time
    // stops at 0. The sign also has to survive the stream, as the copy's last check shows.
    EXPECT_EQ(module->GetRespawnRemaining(), -1000);

    BitStream state(128);
    module->WriteStateToStream(state, false);
    // The copy is not activated, so its type of 8 can only come from the stream; the change is
    // announced once.
    ZureModule* copy = Make<ZureModule>("module_bind_point", 31);
    copy->ReadStateFromStream(state, false, false);
    EXPECT_EQ(copy->GetModuleType(), 8);
    EXPECT_EQ(Client(copy)->Count(GameObject_ModuleCarrierChanged), 1);
    EXPECT_TRUE(copy->GetFlag4());
    EXPECT_EQ(Client(copy)->Count(ZureModule_StateChanged), 1);
    EXPECT_TRUE(copy->IsSettled());
    EXPECT_EQ(copy->GetRespawnRemaining(), -1000);
}

TEST_F(BallTest, InstallingAModuleTellsTheModuleAndTheBuilding) {
    Building* base = MakeBase(40, 1);
    auto* receptacle = Make<ZureReceptacle>("receptacle", 41);
    base->AddChild(receptacle, 2);
    ZureModule* module = MakeModule("module_weapon", 42);
    // The server's stream gives the module 30 seconds to run.
    BitStream state(128);
    // The qualified call writes the common part alone, and the ball and module fields follow by
    // hand. Their widths and order must match what ReadStateFromStream expects, because the stream
    // has no field marks: one wrong width would shift every value after it.
    module->GameObject::WriteStateToStream(state, false);
    state.WriteUInt32(0, 16);  // target
    state.WriteUInt32(0, 32);  // remaining life
    // The module type, in four bits. The value 5 is the type of a weapon module and the key under
    // which the building lists it later.
    state.WriteUInt32(5, 4);
    state.WriteUInt32(0, 32);
    state.WriteUInt32(1, 1);
    state.WriteUInt32(0, 1);
    state.WriteUInt32(0, 1);
    // The running time of the module in milliseconds, read back below as GetTimerRemaining.
    state.WriteUInt32(30000, 32);
    state.WriteUInt32(0, 32);
    module->ReadStateFromStream(state, false, false);
    EXPECT_EQ(module->GetTimerRemaining(), 30000);
    EXPECT_FALSE(module->IsInstalled());
    EXPECT_TRUE(module->TestModuleFlag(ZureModule::kLooseBit));

    // One AddChild has to reach three parties: the module turns installed and loses its loose bit,
    // the receptacle announces a change, and the building lists the type with its end time.
    receptacle->AddChild(module, ZureReceptacle::kModuleSlot);
    EXPECT_TRUE(module->IsInstalled());
    EXPECT_FALSE(module->TestModuleFlag(ZureModule::kLooseBit));
    EXPECT_EQ(Client(module)->Count(ZureModule_CarrierChanged), 1);
    EXPECT_EQ(Client(receptacle)->Count(ZureReceptacle_ModuleChanged), 1);
    EXPECT_EQ(receptacle->GetModule(), module);
    ASSERT_EQ(base->GetZureModules().count(5), 1u);
    // The building stores a moment and not a duration, so the 30000 ms left are added to the
    // current time.
    EXPECT_EQ(base->GetZureModules().at(5), clock.Now() + 30000);

    receptacle->RemoveChild(module);
    EXPECT_EQ(base->GetZureModules().count(5), 0u);
    // The counts run on from the installation: one notice for the module coming in and one for it
    // leaving.
    EXPECT_EQ(Client(receptacle)->Count(ZureReceptacle_ModuleChanged), 2);
    EXPECT_FALSE(receptacle->HasModule());
    EXPECT_EQ(Client(module)->Count(ZureModule_CarrierChanged), 2);

    // A timer that has run out counts as none left, not as a huge one.
    clock.Advance(40000);
    receptacle->AddChild(module, ZureReceptacle::kModuleSlot);
    // After 40000 ms the timer stands at -10000. Taken as an unsigned 32-bit number that would be
    // 4294957296 ms still to run; it counts as 0 instead, and the entry ends now.
    EXPECT_EQ(base->GetZureModules().at(5), clock.Now());
}

// Use answers at an untyped receptacle.
TEST_F(BallTest, UntypedReceptacleUseAnswers) {
    Building* base = MakeBase(40, 1);
    auto* receptacle = Make<ZureReceptacle>("receptacle", 41);
    receptacle->SetEmpire(1);
    base->AddChild(receptacle, 2);
    Avatar* friendly = MakeSoldier(50, 1);
    Avatar* enemy = MakeSoldier(51, 2);
    auto* jeep = manager.Create("jeep", 52);

    // A vehicle gets no answer at all, while an empty-handed friendly soldier at an empty
    // receptacle gets the information answer.
    EXPECT_EQ(receptacle->GetUseAction(jeep), 0u);
    EXPECT_EQ(receptacle->GetUseAction(friendly), ZureReceptacle::kUseInfo);
    enemy->SetPosition(Vector3d(5.0f, 0.0f, 0.0f));  // exactly at the radius: out
    EXPECT_EQ(receptacle->GetUseAction(enemy), 0u);
    enemy->SetPosition(Vector3d(4.9f, 0.0f, 0.0f));

    // Carrying a module still of type 0, then one of type 5.
    ZureModule* blank = MakeModule("module_blank", 60);
    friendly->PickUpBall(blank);
    EXPECT_EQ(receptacle->GetUseAction(friendly), ZureReceptacle::kUseNothingShown);
    ZureModule* weapon = MakeModule("module_weapon", 61);
    enemy->PickUpBall(weapon);
    EXPECT_EQ(receptacle->GetUseAction(enemy), ZureReceptacle::kUseWrongEmpire);
    blank->RemoveFromParent();
    // The module passes straight from the enemy to the friendly soldier, which also leaves the
    // enemy empty-handed for the checks after the installation.
    friendly->PickUpBall(weapon);
    EXPECT_EQ(receptacle->GetUseAction(friendly), ZureReceptacle::kUsePlace);

    // Installed: information, unless captured.
    receptacle->OnAction(friendly, ZureReceptacle::kUsePlace);
    ASSERT_EQ(receptacle->GetModule(), weapon);
    EXPECT_EQ(receptacle->GetUseAction(friendly), ZureReceptacle::kUseInfo);
    EXPECT_EQ(receptacle->GetUseAction(enemy), ZureReceptacle::kUseInfo);
    // With empire 2 capturing the base of empire 1, the installed module can be moved by both
    // sides: its owner is offered removal, the enemy a steal.
    Capture(base, 45, 2);
    EXPECT_EQ(receptacle->GetUseAction(friendly), ZureReceptacle::kUseRemove);
    EXPECT_EQ(receptacle->GetUseAction(enemy), ZureReceptacle::kUseSteal);
    base->SetForceDomeState(true, true);
    // The raised dome replaces the steal answer for the enemy, although the capture is still
    // running.
    EXPECT_EQ(receptacle->GetUseAction(enemy), 39u);
    enemy->PickUpBall(blank);
    // Carrying a module outranks the dome: the same enemy got 39 a moment ago and now gets the
    // refusal for full hands.
    EXPECT_EQ(receptacle->GetUseAction(enemy), ZureModule::kUseHasModule);
    friendly->SetExosuit(2, 0);
    EXPECT_EQ(receptacle->GetUseAction(friendly), ZureModule::kUseHeavyArmor);
}

// The answers are tested from the weakest to the strongest. The callback's refusal, the exosuit,
// the carried ball and the capture stay in place as the test goes on, so each new answer also
// shows that it outranks the ones still standing before it. Moving a check inside GetUseAction
// would therefore break this test.
TEST_F(BallTest, TypedReceptacleUseAnswers) {
    Building* base = MakeBase(40, 1);
    auto* receptacle = Make<ZureReceptacle>("typed_receptacle", 41);
    receptacle->SetEmpire(1);
    base->AddChild(receptacle, 2);
    ScriptedReceptacleCallback callback;
    Avatar* soldier = MakeSoldier(50, 1);

    // Without its callback the typed receptacle answers as an untyped one.
    EXPECT_EQ(receptacle->GetUseAction(soldier), ZureReceptacle::kUseInfo);
    receptacle->SetReceptacleCallback(&callback);
    // With the callback set, an empty typed receptacle offers nothing, where a moment earlier it
    // gave the information answer.
    EXPECT_EQ(receptacle->GetUseAction(soldier), 0u);
    receptacle->AddChild(MakeModule("module_weapon", 60), 0);
    EXPECT_EQ(receptacle->GetUseAction(soldier), ZureReceptacle::kUseTake);
    callback.answer = 1;
    EXPECT_EQ(receptacle->GetUseAction(soldier), ZureReceptacle::kUseTooManyInWorld);
    callback.answer = 2;
    EXPECT_EQ(receptacle->GetUseAction(soldier), ZureReceptacle::kUseTooManyInTransit);
    soldier->SetExosuit(2, 0);
    EXPECT_EQ(receptacle->GetUseAction(soldier), ZureReceptacle::kUseHeavyArmor);
    soldier->PickUpBall(Make<Ball>("unit", 61));
    EXPECT_EQ(receptacle->GetUseAction(soldier), ZureReceptacle::kUseHasMonolithUnit);
    // A fresh soldier without armour or ball is asked here, so the empire is the only thing wrong
    // on the soldier's side; it also outranks the callback's answer of 2.
    EXPECT_EQ(receptacle->GetUseAction(MakeSoldier(51, 2)), ZureReceptacle::kUseWrongEmpireTyped);
    Capture(base, 45, 2);
    EXPECT_EQ(receptacle->GetUseAction(soldier), ZureReceptacle::kUseBuildingHacked);
    soldier->SetPrivileged(true);
    // A privileged soldier gets this answer in spite of the capture, the heavy exosuit and the
    // carried unit, all of which still apply.
    EXPECT_EQ(receptacle->GetUseAction(soldier), ZureReceptacle::kUsePrivileged);

    // A typed receptacle leaves the taking to its callback, which receives the soldier exactly
    // once.
    receptacle->OnAction(soldier, ZureReceptacle::kUseTake);
    EXPECT_EQ(callback.used, (std::vector<GameObject*>{soldier}));
}

// The same soldier at the same base gets different answers, because the two kinds rank the
// refusals differently: the untyped receptacle puts the armour first, the typed one the capture.
TEST_F(BallTest, HeavyArmourAtACapturedBuilding) {
    Building* base = MakeBase(40, 1);
    auto* untyped = Make<ZureReceptacle>("receptacle", 41);
    auto* typed = Make<ZureReceptacle>("typed_receptacle", 42);
    ScriptedReceptacleCallback callback;
    typed->SetReceptacleCallback(&callback);
    for (ZureReceptacle* receptacle : {untyped, typed}) {
        receptacle->SetEmpire(1);
        // The guid doubles as the child slot, 41 and 42, so the two receptacles cannot collide
        // with each other or with the terminal in slot 1.
        base->AddChild(receptacle, receptacle->GetGuid());
    }
    untyped->AddChild(MakeModule("module_weapon", 60), 0);
    typed->AddChild(MakeModule("module_weapon", 61), 0);
    Capture(base, 45, 2);
    Avatar* heavy = MakeSoldier(50, 1);
    heavy->SetExosuit(2, 0);
    EXPECT_EQ(untyped->GetUseAction(heavy), ZureModule::kUseHeavyArmor);
    EXPECT_EQ(typed->GetUseAction(heavy), ZureReceptacle::kUseBuildingHacked);
}

TEST_F(BallTest, StealingMovesTheModuleIntoTheCarriedSlot) {
    Building* base = MakeBase(40, 1);
    auto* receptacle = Make<ZureReceptacle>("receptacle", 41);
    base->AddChild(receptacle, 2);
    ZureModule* module = MakeModule("module_weapon", 60);
    receptacle->AddChild(module, 0);
    Avatar* thief = MakeSoldier(51, 2);
    // Clears what the setup may have caused, so that the list below holds notices of the steal
    // alone.
    watcher.heard.clear();

    receptacle->OnAction(thief, ZureReceptacle::kUseSteal);
    EXPECT_EQ(thief->GetCarriedModule(), module);
    EXPECT_EQ(thief->GetCarriedModuleType(), 5);
    EXPECT_FALSE(receptacle->HasModule());
    EXPECT_TRUE(module->IsSettled());
    EXPECT_FALSE(module->IsInstalled());
    EXPECT_EQ(base->GetZureModules().count(5), 0u);
    // One notice from the installation in the setup and one from the steal.
    EXPECT_EQ(Client(receptacle)->Count(ZureReceptacle_ModuleChanged), 2);
    EXPECT_EQ(watcher.Codes(), (std::vector<uint32_t>{Ball_PickedUp}));

    // Nothing left to steal; a swap puts the carried module in and hands the
    // installed one over.
    receptacle->OnAction(thief, ZureReceptacle::kUseSteal);
    EXPECT_EQ(thief->GetCarriedModule(), module);
    ZureModule* other = MakeModule("module_bind_point", 61);
    receptacle->AddChild(other, 0);
    // The swap must get both modules across without the log line checked at the end, so earlier
    // lines are cleared first.
    logs.log->lines.clear();
    receptacle->OnAction(thief, ZureReceptacle::kUseReplace);
    EXPECT_EQ(receptacle->GetModule(), module);
    EXPECT_EQ(thief->GetCarriedModule(), other);
    EXPECT_EQ(logs.log->CountContaining("Trying to add object"), 0);
}

// Each condition is added on top of the last, so the order of the answers is tested too: heavy
// armour outranks the carried flag, and a spectator gets no answer whatever else applies.
TEST_F(BallTest, ModuleOnTheGroundUseAnswers) {
    ZureModule* module = MakeModule("module_weapon", 60);
    Avatar* soldier = MakeSoldier(50, 1);
    EXPECT_EQ(module->GetUseAction(soldier), ZureModule::kUsePickup);
    soldier->PickUpBall(Make<Ball>("llu", 61));
    EXPECT_EQ(module->GetUseAction(soldier), ZureModule::kUseHasCaptureFlag);
    soldier->SetExosuit(2, 0);
    EXPECT_EQ(module->GetUseAction(soldier), ZureModule::kUseHeavyArmor);
    soldier->SetSpectator(true);
    EXPECT_EQ(module->GetUseAction(soldier), 0u);
    module->SetVisible(false);
    // A new soldier is needed here. The first one is a spectator and would get 0 even from a
    // visible module.
    EXPECT_EQ(module->GetUseAction(MakeSoldier(52, 1)), 0u);
}

TEST_F(BallTest, ModuleOnTheGroundAnswersOnlyAFreeSoldierWithinReach) {
    ZureModule* module = MakeModule("module_healing", 60);
    Avatar* soldier = MakeSoldier(50, 1);
    // The limit is inclusive for a module, 3.0 still answers and 3.01 does not, whereas a
    // receptacle already refuses at exactly its radius.
    soldier->SetPosition(Vector3d(3.0f, 0.0f, 0.0f));  // exactly at the use radius
    EXPECT_EQ(module->GetUseAction(soldier), ZureModule::kUsePickup);
    soldier->SetPosition(Vector3d(3.01f, 0.0f, 0.0f));
    EXPECT_EQ(module->GetUseAction(soldier), 0u);
    soldier->SetPosition(Vector3d());

    // What the soldier already carries decides the refusal.
    struct Carried {
        const char* type;
        uint32_t expected;
    };
    const Carried carried[] = {
        {"unit", ZureModule::kUseHasMonolithUnit},
        {"plain_ball", ZureModule::kUseHasBall},
        {"module_weapon", ZureModule::kUseHasModule},
    };
    // The balls remain in the manager after being dropped, so every pass needs a guid of its own.
    uint16_t guid = 70;
    for (const Carried& c : carried) {
        Ball* ball = Make<Ball>(c.type, guid++);
        soldier->PickUpBall(ball);
        EXPECT_EQ(module->GetUseAction(soldier), c.expected) << c.type;
        // Frees the soldier's hands, otherwise the next pass would start with the previous ball
        // still carried.
        ball->RemoveFromParent();
    }

    // Nobody but a soldier on foot, and only while the module lies loose.
    auto* jeep = manager.Create("jeep", 52);
    EXPECT_EQ(module->GetUseAction(jeep), 0u);
    Avatar* passenger = MakeSoldier(51, 1);
    jeep->AddChild(passenger, 0);
    EXPECT_EQ(module->GetUseAction(passenger), 0u);
    MakeSoldier(53, 1)->PickUpBall(module);
    // The asking soldier's hands are empty, so the 0 comes from the module having a carrier. Once
    // it is dropped the same soldier is offered the pick-up again, which proves the point.
    EXPECT_EQ(module->GetUseAction(soldier), 0u);
    module->RemoveFromParent();
    EXPECT_EQ(module->GetUseAction(soldier), ZureModule::kUsePickup);
    module->AssignFlag(GameObject::kFlagDestroyed, true);
    EXPECT_EQ(module->GetUseAction(soldier), 0u);
}

TEST_F(BallTest, UnpoweredBaseLetsEnemiesStealButNeedsItsGenerator) {
    Building* base = MakeBase(40, 1);
    auto* receptacle = Make<ZureReceptacle>("receptacle", 41);
    base->AddChild(receptacle, 2);
    receptacle->AddChild(MakeModule("module_weapon", 60), 0);
    Avatar* friendly = MakeSoldier(50, 1);
    Avatar* enemy = MakeSoldier(51, 2);
    // Power state 1 counts only for a base with a generator.
    base->SetPowerState(1);
    EXPECT_EQ(receptacle->GetUseAction(enemy), ZureReceptacle::kUseInfo);
    base->AddChild(manager.Create("generator", 42), 3);
    // Stops the test here if the base did not register its generator, since the steal answer below
    // depends on it.
    ASSERT_NE(base->GetGeneratorBase(), nullptr);
    base->SetPowerState(1);
    EXPECT_EQ(receptacle->GetUseAction(enemy), ZureReceptacle::kUseSteal);
    // Lost power helps only the enemy. During a capture the friendly soldier would be offered
    // removal, but here the answer stays at information.
    EXPECT_EQ(receptacle->GetUseAction(friendly), ZureReceptacle::kUseInfo);
    base->SetPowerState(0);
    EXPECT_EQ(receptacle->GetUseAction(enemy), ZureReceptacle::kUseInfo);
}

TEST_F(BallTest, TypedReceptacleRefusesASoldierCarryingABall) {
    Building* base = MakeBase(40, 1);
    auto* receptacle = Make<ZureReceptacle>("typed_receptacle", 41);
    base->AddChild(receptacle, 2);
    ScriptedReceptacleCallback callback;
    receptacle->SetReceptacleCallback(&callback);
    receptacle->AddChild(MakeModule("module_weapon", 60), 0);
    Avatar* soldier = MakeSoldier(50, 1);
    struct Carried {
        const char* type;
        uint32_t expected;
    };
    // The refusal names the kind of ball carried. A plain ball has no special type and falls
    // through to the general answer.
    const Carried carried[] = {
        {"llu", ZureReceptacle::kUseHasCaptureFlag},
        {"unit", ZureReceptacle::kUseHasMonolithUnit},
        {"module_bind_point", ZureReceptacle::kUseHasModule},
        {"plain_ball", ZureReceptacle::kUseHasBall},
    };
    uint16_t guid = 70;
    for (const Carried& c : carried) {
        Ball* ball = Make<Ball>(c.type, guid++);
        soldier->PickUpBall(ball);
        EXPECT_EQ(receptacle->GetUseAction(soldier), c.expected) << c.type;
        ball->RemoveFromParent();
    }
    // With empty hands and the callback still answering 0, the module can be taken, so the
    // refusals above came from the carried balls alone.
    EXPECT_EQ(receptacle->GetUseAction(soldier), ZureReceptacle::kUseTake);
}

TEST_F(BallTest, ActionsMoveModulesUnsettledAndIgnoreEverythingElse) {
    Building* base = MakeBase(40, 1);
    auto* receptacle = Make<ZureReceptacle>("receptacle", 41);
    base->AddChild(receptacle, 2);
    Avatar* soldier = MakeSoldier(50, 1);
    ZureModule* module = MakeModule("module_weapon", 60);
    soldier->PickUpBall(module);
    // The module is unsettled for as long as it moves.
    std::vector<bool> settledWhenMoved;
    RecordingObserver mover;
    // The settled flag has to be sampled inside the notice. By the time OnAction returns the
    // module is settled again, and a check made afterwards would miss the change.
    mover.onNotice = [&settledWhenMoved, module](GameObjectMessage* message) {
        if (message->mSubject == module) {
            settledWhenMoved.push_back(module->IsSettled());
        }
    };
    manager.AddCodeObserver(&mover, ZureModule_CarrierChanged);

    // Things that do nothing: a code without an action, taking from an
    // untyped receptacle, placing without a carried module, a user that is
    // not a soldier.
    receptacle->OnAction(soldier, ZureReceptacle::kUseInfo);
    receptacle->OnAction(soldier, ZureReceptacle::kUseTake);
    receptacle->OnAction(MakeSoldier(51, 1), ZureReceptacle::kUsePlace);
    receptacle->OnAction(manager.Create("jeep", 52), ZureReceptacle::kUseRemove);
    receptacle->OnAction(soldier, ZureReceptacle::kUseRemove);  // nothing installed
    EXPECT_EQ(soldier->GetCarriedModule(), module);
    EXPECT_FALSE(receptacle->HasModule());
    // No carrier notice at all, so the ignored actions did not even move the module away and back.
    EXPECT_TRUE(settledWhenMoved.empty());

    // Replacing at an empty receptacle places the carried module.
    receptacle->OnAction(soldier, ZureReceptacle::kUseReplace);
    EXPECT_EQ(receptacle->GetModule(), module);
    EXPECT_FALSE(soldier->HasCarriedBall());
    EXPECT_EQ(base->GetZureModules().count(5), 1u);
    // Removing hands it back.
    receptacle->OnAction(soldier, ZureReceptacle::kUseRemove);
    EXPECT_EQ(soldier->GetCarriedModule(), module);
    EXPECT_FALSE(receptacle->HasModule());
    EXPECT_EQ(base->GetZureModules().count(5), 0u);
    EXPECT_TRUE(module->IsSettled());
    // One entry for the placing and one for the removal, both unsettled. Going from soldier to
    // receptacle counts as a single move, not as a drop followed by an installation.
    EXPECT_EQ(settledWhenMoved, (std::vector<bool>{false, false}));
    // The observer is local to this test while the manager lives on in the fixture, so it must be
    // unregistered before it goes out of scope.
    manager.RemoveCodeObserver(&mover, ZureModule_CarrierChanged);
}

}  // namespace objtest
