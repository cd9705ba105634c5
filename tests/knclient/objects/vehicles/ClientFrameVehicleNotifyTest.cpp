// The battle frame's reactions to its shared frame: component damage (the
// flight pack, leg servos and drives, the shield parts), autorun changes,
// the shield level pulse, the server's damage warnings and the wreck's
// repeating small explosions; the flight pack's paint.
#include <algorithm>
#include <string>
#include <vector>

#include "ClientFrameVehicleTestSupport.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/Material.h"
#include "knclient/objects/vehicles/flight/ThrusterEffectController.h"
#include "knclient/objects/vehicles/frame/StrideTracker.h"
#include "knclient/sound/SoundSystem.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"

namespace frametest {

// Base fixture for this file's tests. They break or repair components on the shared frame and then
// read what the client frame put in the queue. Because the checks compare whole command lists, an
// extra or repeated command fails a test just as a missing one does.
class ClientFrameVehicleNotifyTest : public ClientFrameVehicleTest {
protected:
    // The script names the package after tank_mesh, the mesh sequence that the types registered in
    // this file use. Without it GetEffectPackage(0) would have no package to give, and
    // TakeCommands would have nothing to match on.
    ClientFrameVehicleNotifyTest() {
        // The frame mesh's own effect package, so the frame has package 0.
        EXPECT_TRUE(
            Engine().ExecuteCommands("ef_begin fx_loop\nef_end\n"
                                     "efp_begin tank_mesh\n"
                                     "efp_effect glow1 fx_loop\n"
                                     "efp_end\n"));
    }
    // A copy of one queued command, reduced to what the tests compare. The key is copied into its
    // own string, so the copy stays usable after the queue is reset. Times are compared exactly,
    // so an expected fade has to be written with the same literal, such as 0.4f.
    struct Command {
        uint32_t kind;
        std::string key;
        float time;
        bool operator==(const Command& o) const {
            return kind == o.kind && key == o.key && time == o.time;
        }
    };
    // The queued effect-package commands on the frame's package 0, oldest
    // first; the queue is emptied.
    std::vector<Command> TakeCommands(const ClientFrameVehicle& frame) {
        // The commands are collected first and the queue is reset last. The reset drops everything
        // queued, including sounds and commands for other packages, so anything else a test wants
        // from the same step must be read before this call.
        std::vector<Command> out;
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& c = queue.GetCommand(i);
            // Packages are matched by handle record, so commands queued for a flight pack's or
            // shield's own package are skipped.
            if (c.package.record == frame.GetEffectPackage(0).record) {
                // A null key is stored as an empty string, so a command without a key can still be
                // compared.
                out.push_back({c.kind, c.key.IsNull() ? "" : c.key.c_str(), c.time});
            }
        }
        queue.Reset();
        return out;
    }
    static constexpr uint32_t kTrigger = EffectPackageCommand::kTriggerKey;
    static constexpr uint32_t kFadeIn = EffectPackageCommand::kFadeInKey;
    static constexpr uint32_t kFadeOut = EffectPackageCommand::kFadeOutKey;
};

// Breaking and repairing the flight pack trigger the same burst key, but only the broken state
// blocks recharging. The kNoRecharge bit therefore has to be set by the damage and cleared again
// by the repair.
TEST_F(ClientFrameVehicleNotifyTest, TheFlightPackBurstsWhetherDamagedOrRepaired) {
    ScriptedFrame* frame = MakeDriven("strider", 41);
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->GetEffectPackage(0).IsNull());
    FrameVehicle& shared = *frame->GetFrameVehicle();
    // Making the frame may have queued commands of its own; they are dropped so that the first
    // list holds only what the damage caused.
    queue.Reset();
    // The charge starts at 0.8 so that the later reading of 0 can only come from the damage.
    frame->GetDrive().SetFlightCapacitor(0.8f);
    shared.SetComponentDamage(ClientFrameVehicle::kComponentFlightPack, 3, 0.5f, true);
    EXPECT_EQ(TakeCommands(*frame), (std::vector<Command>{{kTrigger, "flightpack_explode", 0.0f}}));
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kNoRecharge));
    EXPECT_EQ(frame->GetDrive().GetFlightCapacitor(), 0.0f) << "a broken pack holds no charge";

    shared.ClearComponentDamage(ClientFrameVehicle::kComponentFlightPack);
    EXPECT_EQ(TakeCommands(*frame), (std::vector<Command>{{kTrigger, "flightpack_explode", 0.0f}}))
        << "the repair bursts it too";
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kNoRecharge));
}

// Broken leg servos do not simply zero the autorun state: 0 and 1 end at 0, while 2 and 3 end at
// 3. A change to this mapping must keep both pairs.
TEST_F(ClientFrameVehicleNotifyTest, BrokenLegServosStopTheAutorun) {
    const struct { int32_t before, after; } rows[] = {{0, 0}, {1, 0}, {2, 3}, {3, 3}};
    uint16_t guid = 50;
    for (const auto& row : rows) {
        // Each row gets a new frame under its own guid, so the servos are whole when the row's
        // damage arrives and the state is not carried over from the row before.
        ScriptedFrame* frame = MakeDriven("strider", guid++);
        ASSERT_NE(frame, nullptr);
        FrameVehicle& shared = *frame->GetFrameVehicle();
        shared.SetAutorunState(row.before);
        shared.SetComponentDamage(ClientFrameVehicle::kComponentLegServos, 3, 0.5f, true);
        EXPECT_EQ(shared.GetAutorunState(), row.after) << row.before;
        // The frame lets go of its physics and behavior before the loop makes the next driven
        // frame.
        frame->UsePhysics(nullptr);
        frame->SetBehavior(nullptr);
    }
}

// Drive damage does two things: it copies the damage's factor into the frame's motion, and, if the
// frame is moving, it resets the frame state to kStateNone so that the walk is chosen afresh. The
// state that was running is kept as the previous one.
TEST_F(ClientFrameVehicleNotifyTest, DriveDamageSetsTheFactorsAndPicksTheWalkAgain) {
    ScriptedFrame* frame = MakeDriven("strider", 42);
    ASSERT_NE(frame, nullptr);
    FrameVehicle& shared = *frame->GetFrameVehicle();
    frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateWalkForward);
    // A cruise of 0.5 counts as moving and the 0.01 used further down counts as standing. The
    // limit lies somewhere between the two, and this test does not pin it closer.
    frame->SetCruise(0.5f);
    shared.SetComponentDamage(ClientFrameVehicle::kComponentForwardDrive, 3, 0.25f, true);
    EXPECT_EQ(frame->GetFrameMotion().forwardFactor, 0.25f);
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateNone);
    EXPECT_EQ(frame->GetDrive().GetPreviousFrameState(), ClientFrameVehicle::kStateWalkForward);
    // Standing, the state is kept.
    frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateIdle);
    frame->SetCruise(0.01f);
    // The turn drive has its own factor: 0.5 arrives in turnFactor, while the 0.25 above went to
    // forwardFactor.
    shared.SetComponentDamage(ClientFrameVehicle::kComponentTurnDrive, 3, 0.5f, true);
    EXPECT_EQ(frame->GetFrameMotion().turnFactor, 0.5f);
    EXPECT_EQ(frame->GetDrive().GetFrameState(), ClientFrameVehicle::kStateIdle);
}

// The shield_offline effect is shown only while the emitter is broken and the generator is whole.
// The steps walk through emitter broken (in), generator broken too (out), generator repaired (in)
// and emitter repaired (out), each giving exactly one 0.4 s fade.
TEST_F(ClientFrameVehicleNotifyTest, TheShieldOfflineEffectFollowsTheEmitterAlone) {
    ScriptedFrame* frame = MakeDriven("strider", 43);
    ASSERT_NE(frame, nullptr);
    FrameVehicle& shared = *frame->GetFrameVehicle();
    queue.Reset();
    shared.SetComponentDamage(ClientFrameVehicle::kComponentShieldEmitter, 3, 0.5f, true);
    EXPECT_EQ(TakeCommands(*frame), (std::vector<Command>{{kFadeIn, "shield_offline", 0.4f}}));
    // Once the generator is broken too, the offline glow goes.
    shared.SetComponentDamage(ClientFrameVehicle::kComponentShieldGenerator, 3, 0.5f, true);
    EXPECT_EQ(TakeCommands(*frame), (std::vector<Command>{{kFadeOut, "shield_offline", 0.4f}}));
    // Repairing the generator brings the effect back because the emitter is still broken; the
    // decision looks at both parts and not just at the one that changed.
    shared.ClearComponentDamage(ClientFrameVehicle::kComponentShieldGenerator);
    EXPECT_EQ(TakeCommands(*frame), (std::vector<Command>{{kFadeIn, "shield_offline", 0.4f}}));
    shared.ClearComponentDamage(ClientFrameVehicle::kComponentShieldEmitter);
    EXPECT_EQ(TakeCommands(*frame), (std::vector<Command>{{kFadeOut, "shield_offline", 0.4f}}));
    // The emitter is already whole here. Clearing it again must queue nothing, so the frame has to
    // remember whether the effect is showing instead of fading on every notification.
    shared.ClearComponentDamage(ClientFrameVehicle::kComponentShieldEmitter);
    EXPECT_TRUE(TakeCommands(*frame).empty()) << "no second fade-out";
}

// The key's index is the number of thresholds the level has reached, and a threshold belongs to
// the step above it. With 100 and 200, level 99 gives index 0 (A), 100 gives index 1 (B) and 200
// gives index 2 (C).
TEST_F(ClientFrameVehicleNotifyTest, TheShieldLevelPicksItsKey) {
    const std::vector<uint32_t> thresholds = {100, 200};
    const std::vector<StringRef> keys = {InternName("A"), InternName("B"), InternName("C")};
    const struct {
        uint32_t level;
        const char* key;
    } rows[] = {{0, "A"}, {50, "A"}, {99, "A"}, {100, "B"}, {150, "B"}, {200, "C"}, {250, "C"}};
    for (const auto& row : rows) {
        EXPECT_STREQ(ClientFrameVehicle::ShieldLevelKey(thresholds, keys, row.level).c_str(),
                     row.key)
            << row.level;
    }
    // Fewer keys than levels take the last; no keys give none.
    EXPECT_STREQ(ClientFrameVehicle::ShieldLevelKey(thresholds, {InternName("A")}, 250).c_str(),
                 "A");
    // With an empty key list the result is a null reference, so a caller has to test for it before
    // using the key.
    EXPECT_TRUE(ClientFrameVehicle::ShieldLevelKey(thresholds, {}, 250).IsNull());
}

// The pulse event restarts itself after each firing. With a minimum of 300 ms and a range of 0 the
// times are exact, so the test can check both the last silent millisecond and the one that fires.
TEST_F(ClientFrameVehicleNotifyTest, TheShieldPulseTriggersTheLevelKeyAndRepeats) {
    objects.AddRecords({{"pulser",
                         {{"type", "framevehicle"},
                          {"meshsequence", "tank_mesh"},
                          {"bfm_shield_levels", "100 200"},
                          {"bfm_shield_active_effect_interval_min", "300"},
                          {"bfm_shield_active_effect_interval_range", "0"}}}});
    ScriptedFrame* frame = MakeDriven("pulser", 44);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetFrameProperties(), nullptr);
    // Two thresholds split the shield level into three steps, so three keys are needed.
    ASSERT_EQ(frame->GetFrameProperties()->shieldLevelEffects.size(), 3u);
    // Level 150 lies between 100 and 200, which selects index 1, the key read into expected below.
    frame->GetFrameVehicle()->SetShield(150);
    (void)frame->StartTimedEvent(ClientFrameVehicle::kEventShieldPulse, 0.3f, 0);
    // The pulse event was started by hand, without switching the shield on. Whatever was queued up
    // to here is dropped, so the first 299 ms can be checked for silence.
    queue.Reset();
    const std::string expected = frame->GetFrameProperties()->shieldLevelEffects[1].c_str();
    // Three rounds show that the chain neither stops nor drifts: the triggers come at 300, 600 and
    // 900 ms after the start.
    for (int pulse = 0; pulse < 3; ++pulse) {
        Advance(299);
        EXPECT_TRUE(TakeCommands(*frame).empty()) << pulse;
        Advance(1);
        EXPECT_EQ(TakeCommands(*frame), (std::vector<Command>{{kTrigger, expected, 0.0f}}))
            << "every 300 ms, with a range of 0 adding nothing: " << pulse;
    }
}

// Actions 47 and 48 put a warning in the chat only if the player's avatar is a child of this
// frame. HandleAction returns true in either case, so its result says that the action was
// recognised, not that a message was shown.
TEST_F(ClientFrameVehicleNotifyTest, TheDamageWarningsReachOnlyThePlayerAboard) {
    ScriptedFrame* frame = MakeDriven("strider", 45);
    ASSERT_NE(frame, nullptr);
    auto* player = static_cast<Avatar*>(Make("avatar", 46));
    ASSERT_NE(player, nullptr);
    player->SetActive(true);
    game->SetPlayerObject(player, 0, 0);
    EXPECT_TRUE(frame->HandleAction(47));
    EXPECT_EQ(CountChat("@FrameVehicleDefective"), 0u) << "the player is not aboard";
    // Boarding is expressed by parenting the avatar to the frame's game object; nothing else
    // changes between the silent call of action 47 and the one that warns.
    ASSERT_TRUE(player->SetParent(frame->GetGameObject(), 0));
    EXPECT_TRUE(frame->HandleAction(47));
    EXPECT_TRUE(frame->HandleAction(48));
    // The count is 1 after two calls of action 47, which confirms that the first one, made before
    // boarding, left no message.
    EXPECT_EQ(CountChat("@FrameVehicleDefective"), 1u);
    EXPECT_EQ(CountChat("@FrameVehicleDestructionImminent"), 1u);
    // 44 and 45 switch the shield.
    EXPECT_TRUE(frame->HandleAction(44));
    EXPECT_TRUE(frame->GetFrameVehicle()->TestFrameFlag(FrameVehicle::kFrameFlag7));
    EXPECT_TRUE(frame->HandleAction(45));
    EXPECT_FALSE(frame->GetFrameVehicle()->TestFrameFlag(FrameVehicle::kFrameFlag7));
    // The avatar is taken off the frame and the game forgets it as the player, so neither link
    // outlives the test.
    player->SetParent(nullptr, 0);
    game->SetPlayerObject(nullptr, 0, 0);
}

// Destruction starts a timed event that schedules itself again at each explosion. It ends only
// when the wreck is cleared through its destroyed sub-state, not after a fixed number of
// explosions.
TEST_F(ClientFrameVehicleNotifyTest, TheWreckExplodesUntilItIsCleared) {
    ScriptedFrame* frame = MakeFrame("strider", 47);
    ASSERT_NE(frame, nullptr);
    GameObject& shared = *frame->GetGameObject();
    // The frame first gets health, so that the drop to 0 below is a real change from alive to
    // destroyed and the event can be shown not to run before it.
    shared.SetHealth(100.0f);
    EXPECT_FALSE(frame->IsTimedEventRunning(ClientFrameVehicle::kEventWreckExplosion));
    shared.SetHealth(0.0f);
    ASSERT_TRUE(shared.IsDestroyed());
    const float interval = frame->GetFrameProperties()->deathSmallExplosionInterval;
    // The property is in seconds and Advance takes milliseconds.
    const auto ms = static_cast<uint32_t>(interval * 1000.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(frame->IsTimedEventRunning(ClientFrameVehicle::kEventWreckExplosion)) << i;
        Advance(ms);
    }
    EXPECT_TRUE(frame->IsTimedEventRunning(ClientFrameVehicle::kEventWreckExplosion))
        << "an explosion schedules the next";
    // Clearing the wreck has to cancel the pending explosion as well as set kWreckCleared;
    // otherwise the event would go on rescheduling itself for a wreck that has been cleared.
    shared.SetDestroyedSubState(true);
    EXPECT_FALSE(frame->IsTimedEventRunning(ClientFrameVehicle::kEventWreckExplosion));
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kWreckCleared));
}

// States 2 and 3 load the drive's autorun timer with fastTransitModeDisableTime, while 0 and 1 set
// it to 0. The rows are ordered so that each state differs from the one before it, which makes
// each call a real change.
TEST_F(ClientFrameVehicleNotifyTest, AnAutorunChangeSetsItsTimer) {
    ScriptedFrame* frame = MakeDriven("strider", 48);
    ASSERT_NE(frame, nullptr);
    FrameVehicle& shared = *frame->GetFrameVehicle();
    const float disable = frame->GetFrameProperties()->fastTransitModeDisableTime;
    const struct {
        int32_t state;
        float timer;
    } rows[] = {{2, disable}, {1, 0.0f}, {3, disable}, {0, 0.0f}};
    for (const auto& row : rows) {
        // The timer is set to -1, a value no row expects, so a result of 0 proves that the change
        // wrote the timer.
        frame->GetDrive().SetAutorunTimer(-1.0f);
        shared.SetAutorunState(row.state);
        EXPECT_EQ(frame->GetDrive().GetAutorunTimer(), row.timer) << row.state;
    }
}

// The shield's switch: its key on package 0 and its sound, the pulses that
// run while it is on (one chain, however often it is switched on), none
// after it is off; a broken emitter switches it off silently.
TEST_F(ClientFrameVehicleNotifyTest, SwitchingTheShieldPlaysItsKeyAndRunsThePulses) {
    // This type gives both switch sounds and a fixed pulse interval of 300 ms: the range of 0 adds
    // nothing, so the pulse times below can be checked to the millisecond.
    objects.AddRecords({{"shielder",
                         {{"type", "framevehicle"},
                          {"meshsequence", "tank_mesh"},
                          {"sound_shield_activate", "shield_on.wav 0.85 50"},
                          {"sound_shield_deactivate", "shield_off.wav 0.85 50"},
                          {"bfm_shield_active_effect_interval_min", "300"},
                          {"bfm_shield_active_effect_interval_range", "0"}}}});
    // The switch sounds are queued only with a listener in range.
    soundwriter::BankWriter bank;
    bank.Add("shield_on.wav", soundwriter::MakeFill(4410, 0));
    ASSERT_TRUE(bank.Write(content.Path() + "/3dsounds"));
    // The sound system is a local on a null audio device, so sounds can be requested without any
    // being played. It is hooked into the manager's services before the frame is made.
    SoundSystem sound(std::make_unique<platform::sound::NullAudioDevice>(), content.Path());
    ASSERT_TRUE(sound.SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
    manager->GetServices().sound = &sound;
    // Takes the local sound system out of the services on every way out of the test, including an
    // ASSERT that returns early. It is declared after sound and so destroyed before it, which
    // means the services never point at a dead sound system.
    struct Unhook {
        ClientGameObjectManager* manager;
        ~Unhook() { manager->GetServices().sound = nullptr; }
    } unhook{manager};
    ScriptedFrame* frame = MakeDriven("shielder", 49);
    ASSERT_NE(frame, nullptr);
    FrameVehicle& shared = *frame->GetFrameVehicle();
    const std::string pulse = frame->GetFrameProperties()->shieldLevelEffects.at(0).c_str();
    // Lists the names of the queued sounds without emptying the queue. TakeCommands resets the
    // queue, so in each step the sounds have to be read first.
    auto sounds = [this] {
        std::vector<std::string> names;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            names.push_back(queue.GetSound(i).name.c_str());
        }
        return names;
    };
    queue.Reset();
    shared.SetFlag7(true);
    EXPECT_EQ(sounds(), std::vector<std::string>{"shield_on.wav"});
    EXPECT_EQ(TakeCommands(*frame), (std::vector<Command>{{kTrigger, "shield_activate", 0.0f}}));
    // Switched off and on again before the first pulse: still one chain.
    shared.SetFlag7(false);
    // Two switch-ons now lie at the same moment with no time passed between them. If the
    // switch-off had left the first pulse pending, two triggers would come together at 300 ms.
    shared.SetFlag7(true);
    // Drops the keys and sounds of these switches, so that the loop sees only pulses.
    queue.Reset();
    for (int n = 0; n < 2; ++n) {
        Advance(299);
        EXPECT_TRUE(TakeCommands(*frame).empty()) << n;
        Advance(1);
        EXPECT_EQ(TakeCommands(*frame), (std::vector<Command>{{kTrigger, pulse, 0.0f}})) << n;
    }
    shared.SetFlag7(false);
    EXPECT_EQ(sounds(), std::vector<std::string>{"shield_off.wav"});
    EXPECT_EQ(TakeCommands(*frame), (std::vector<Command>{{kTrigger, "shield_deactivate", 0.0f}}));
    // A full second covers three intervals of 300 ms, so a pulse left pending would show.
    Advance(1000);
    EXPECT_TRUE(TakeCommands(*frame).empty()) << "no pulse once off";
    // With the emitter broken the switch-off has no key and no sound.
    shared.SetFlag7(true);
    // The emitter breaks while the shield is on. The reset that follows removes what the damage
    // itself queued, leaving only the effect of the switch-off to be checked.
    shared.SetComponentDamage(ClientFrameVehicle::kComponentShieldEmitter, 3, 0.5f, true);
    queue.Reset();
    shared.SetFlag7(false);
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(TakeCommands(*frame).empty());
    // With the game's sounds switched off the key still plays, silently.
    sound.SetSoundOff(true);
    queue.Reset();
    // The emitter is still broken at this point, and the activate key plays all the same: a broken
    // emitter silences the switch-off, not the switch-on.
    shared.SetFlag7(true);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(TakeCommands(*frame), (std::vector<Command>{{kTrigger, "shield_activate", 0.0f}}));
}

}  // namespace frametest

namespace frametest {

// A frame whose flight pack (the crate mesh, on the head bone) carries the
// jets: its own effect package with an idle effect and one upward jet.
class ClientFrameVehicleJetMeshTest : public ClientFrameVehicleNotifyTest {
protected:
    // Registers two types that differ in one key. Both carry the crate mesh as flight pack, but
    // only jetstrider also lists it in child_effect_mesh_seq_names. The package's order matters
    // too: idle comes first and upwardthrust1 second, giving the indices 0 and 1 that the jets
    // test expects.
    ClientFrameVehicleJetMeshTest() {
        EXPECT_TRUE(
            Engine().ExecuteCommands("efp_begin crate_mesh\n"
                                     "efp_effect idle fx_loop\n"
                                     "efp_effect upwardthrust1 fx_loop\n"
                                     "efp_end\n"));
        std::vector<std::pair<std::string, std::string>> keys = {
            {"type", "framevehicle"},
            {"meshsequence", "tank_mesh"},
            {"water_check_necessary", "false"},
            {"flight_pack_mesh_name", "crate_mesh"},
            {"flight_pack_mesh_parent_bone", "Bip01_Head"}};
        // packstrider is registered before the extra key is appended, so it does not get that key.
        objects.AddRecords({{"packstrider", keys}});
        keys.push_back({"child_effect_mesh_seq_names", "crate_mesh"});
        objects.AddRecords({{"jetstrider", keys}});
    }
};

// The jets must sit on the package of the flight pack's mesh, not on the body's. Breaking the pack
// replaces the mesh, so the jet set has to be rebuilt with it; jets left on the old package would
// be attached to a mesh that is no longer the frame's.
TEST_F(ClientFrameVehicleJetMeshTest, AFlightPackNamedAsChildEffectMeshCarriesTheJets) {
    ScriptedFrame* frame = MakeDriven("jetstrider", 45);
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->GetFlightPackMesh().IsNull());
    ASSERT_EQ(frame->GetJets().GetJetEffectCount(), 1u);
    const ThrusterEffectController* jets = frame->GetJets().GetJetEffects(0);
    // The handle is kept by value so that, after the rebuild, it can still be asked whether the
    // old package is live.
    const engine3d::E3DHandle package = jets->GetPackage();
    ASSERT_FALSE(package.IsNull());
    const engine3d::E3DHandle on = Engine().GetEffectPackageMeshSequence(package);
    EXPECT_EQ(on.record, frame->GetFlightPackMesh().record);
    EXPECT_TRUE(jets->IsOn(ThrusterEffectController::kIdleBit));
    EXPECT_EQ(jets->GetIdleIndex(), 0);
    EXPECT_EQ(jets->GetThrustIndex(0), 1);

    // The pack broken: a new pack mesh, a new set on it, the old package
    // given back.
    frame->GetFrameVehicle()->SetComponentDamage(ClientFrameVehicle::kComponentFlightPack, 3, 0.5f,
                                                 true);
    ASSERT_EQ(frame->GetJets().GetJetEffectCount(), 1u);
    // The old package goes back at the frame's flush.
    queue.Flush(Engine());
    EXPECT_FALSE(package.IsLive());
    // The set is fetched again from the frame, since the pointer taken earlier refers to the set
    // from before the rebuild.
    const engine3d::E3DHandle rebuilt = frame->GetJets().GetJetEffects(0)->GetPackage();
    EXPECT_EQ(Engine().GetEffectPackageMeshSequence(rebuilt).record,
              frame->GetFlightPackMesh().record);
}

// Switching the deploy state switches the mesh, and the shield's active effect has to be shown
// again afterwards. That is done with a fade time of 0, because a shield that was already on
// should not appear to switch on a second time.
TEST_F(ClientFrameVehicleJetMeshTest, AMeshSwitchShowsTheShieldAtOnceAndKeepsTheStrideTracker) {
    objects.AddRecords({{"shieldstrider",
                         {{"type", "framevehicle"},
                          {"meshsequence", "tank_mesh"},
                          {"water_check_necessary", "false"},
                          {"shieldgen_mesh", "crate_mesh"},
                          {"shieldgen_parent_bone", "Bip01_Head"},
                          {"left_foot_bone_name", "Bip01_Spine"},
                          {"right_foot_bone_name", "Bip01_Head"}}}});
    ScriptedFrame* frame = MakeDriven("shieldstrider", 49);
    ASSERT_NE(frame, nullptr);
    const engine3d::E3DHandle shield = frame->GetShieldEffectPackage();
    ASSERT_FALSE(shield.IsNull());
    const StrideTracker* tracker = frame->GetStrideTracker();
    ASSERT_NE(tracker, nullptr) << "made by the first mesh switch";
    // Works like TakeCommands but matches the shield's own package, which TakeCommands leaves out.
    // It also empties the queue, so each call reports a single step.
    const auto shieldCommands = [&] {
        std::vector<Command> out;
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& c = queue.GetCommand(i);
            if (c.package.record == shield.record) {
                out.push_back({c.kind, c.key.IsNull() ? "" : c.key.c_str(), c.time});
            }
        }
        queue.Reset();
        return out;
    };
    // Switched off, a mesh switch shows nothing.
    queue.Reset();
    frame->SwitchDeployState();
    EXPECT_TRUE(shieldCommands().empty());
    // Switched on it fades in over 0.4 s; a mesh switch shows it at once.
    EXPECT_TRUE(frame->HandleAction(44));
    EXPECT_EQ(shieldCommands(), (std::vector<Command>{{kFadeIn, "active", 0.4f}}));
    frame->SwitchDeployState();
    // The same key is queued as for the switch-on, but with time 0.0 in place of 0.4.
    EXPECT_EQ(shieldCommands(), (std::vector<Command>{{kFadeIn, "active", 0.0f}}));
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kShieldActiveShown));
    EXPECT_EQ(frame->GetStrideTracker(), tracker) << "the tracker is made once";
}

// Setting the body's alpha must reach the attached flight pack in the same call. The value is
// snapped near both ends: 4 becomes 0 and 252 becomes 255, while 100 passes through unchanged.
TEST_F(ClientFrameVehicleJetMeshTest, TheAttachedMeshesTakeTheBodysAlpha) {
    ScriptedFrame* frame = MakeDriven("packstrider", 48);
    ASSERT_NE(frame, nullptr);
    const engine3d::E3DHandle pack = frame->GetFlightPackMesh();
    ASSERT_FALSE(pack.IsNull());
    // Reads the alpha from the pack's mesh object itself, so it shows what the mesh received and
    // not what the frame stored. The handle must not be null, hence the assertion before it.
    const auto packAlpha = [&] {
        return static_cast<const engine3d::MeshSequence*>(pack.record->object)->GetAlpha();
    };
    // Faint values vanish, nearly opaque ones show whole.
    const struct {
        uint32_t alpha;
        int32_t shown;
    } rows[] = {{100, 100}, {4, 0}, {252, 255}, {255, 255}};
    for (const auto& row : rows) {
        frame->SetAlpha(row.alpha, 0, 0, 0, true);
        EXPECT_EQ(packAlpha(), row.shown) << row.alpha;
    }
}

// Both attachments use the crate mesh, on different bones, and are held as two handles. Each has
// its own draw stamp, so drawing one of them cannot pass for drawing both.
TEST_F(ClientFrameVehicleJetMeshTest, TheShieldGeneratorAndFlightPackAreDrawnWithTheBody) {
    std::vector<std::pair<std::string, std::string>> keys = {
        {"type", "framevehicle"},
        {"meshsequence", "tank_mesh"},
        {"water_check_necessary", "false"},
        {"shieldgen_mesh", "crate_mesh"},
        {"shieldgen_parent_bone", "Bip01_Head"},
        {"flight_pack_mesh_name", "crate_mesh"},
        {"flight_pack_mesh_parent_bone", "Bip01_Spine"}};
    objects.AddRecords({{"fullstrider", keys}});
    const auto stamp = [](engine3d::E3DHandle mesh) {
        return static_cast<const engine3d::MeshSequence*>(mesh.record->object)->GetDrawStamp();
    };
    ScriptedFrame* frame = MakeDriven("fullstrider", 50);
    ASSERT_NE(frame, nullptr);
    const engine3d::E3DHandle shield = frame->GetShieldGeneratorMesh();
    const engine3d::E3DHandle pack = frame->GetFlightPackMesh();
    ASSERT_FALSE(shield.IsNull());
    ASSERT_FALSE(pack.IsNull());
    // A stamp of -1 marks a mesh that has not been drawn yet. Checking it first makes the value of
    // 0 or more after Render meaningful.
    ASSERT_EQ(stamp(shield), -1);
    ASSERT_EQ(stamp(pack), -1);
    ClientRenderContext context;
    frame->Render(context);
    EXPECT_GE(stamp(shield), 0) << "the shield generator is drawn";
    EXPECT_GE(stamp(pack), 0) << "the flight pack is drawn";

    // A cleared wreck has given its attached meshes back: nothing more to
    // draw, and drawing it is harmless.
    ScriptedFrame* wreck = MakeDriven("fullstrider", 51);
    ASSERT_NE(wreck, nullptr);
    GameObject& shared = *wreck->GetGameObject();
    shared.SetHealth(0.0f);
    shared.SetDestroyedSubState(true);
    EXPECT_TRUE(wreck->GetShieldGeneratorMesh().IsNull());
    EXPECT_TRUE(wreck->GetFlightPackMesh().IsNull());
    // No expectation follows: the call has to cope with null handles for both attachments and
    // return.
    wreck->Render(context);
}

// The crate mesh's package with its thrust effect exists for this type too. The jets are missing
// only because packstrider does not list the mesh in child_effect_mesh_seq_names.
TEST_F(ClientFrameVehicleJetMeshTest, APackTheTypeDoesNotNameHasNoJets) {
    ScriptedFrame* frame = MakeDriven("packstrider", 46);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->GetFlightPackMesh().IsNull());
    EXPECT_EQ(frame->GetJets().GetJetEffectCount(), 0u);
}

// Once the wreck is cleared the frame must hold neither pack mesh nor jets, and the jets' package
// must have been handed back. The release goes through the queue, so the package is checked only
// after the flush.
TEST_F(ClientFrameVehicleJetMeshTest, TheFrameDestroyedDropsItsJetsAndTheClearedWreckItsPack) {
    ScriptedFrame* frame = MakeDriven("jetstrider", 47);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetJets().GetJetEffectCount(), 1u);
    const engine3d::E3DHandle package = frame->GetJets().GetJetEffects(0)->GetPackage();
    GameObject& shared = *frame->GetGameObject();
    shared.SetHealth(0.0f);
    ASSERT_TRUE(shared.IsDestroyed());
    shared.SetDestroyedSubState(true);
    ASSERT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kWreckCleared));
    EXPECT_TRUE(frame->GetFlightPackMesh().IsNull());
    EXPECT_EQ(frame->GetJets().GetJetEffectCount(), 0u);
    queue.Flush(Engine());
    EXPECT_FALSE(package.IsLive());
}

// A wreck cleared while the frame's queue is full still gives its flight
// pack back to the engine.
TEST_F(ClientFrameVehicleJetMeshTest, AWreckClearedWhileTheFrameQueueIsFullLetsItsPackGo) {
    ScriptedFrame* frame = MakeDriven("jetstrider", 49);
    ASSERT_NE(frame, nullptr);
    const engine3d::E3DHandle pack = frame->GetFlightPackMesh();
    ASSERT_TRUE(pack.IsLive());
    GameObject& shared = *frame->GetGameObject();
    shared.SetHealth(0.0f);
    ASSERT_TRUE(shared.IsDestroyed());
    queue.Reset();
    // Empty requests are queued until QueueRelease returns false, which is how it reports that
    // there is no room left.
    while (queue.QueueRelease({})) {
    }
    shared.SetDestroyedSubState(true);
    ASSERT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kWreckCleared));
    EXPECT_TRUE(frame->GetFlightPackMesh().IsNull());
    // Everything in the queue is thrown away without a flush. If the pack still dies at the end of
    // the scene, its release cannot have depended on a queue entry.
    queue.Reset();
    (void)Engine().EndScene();
    EXPECT_FALSE(pack.IsLive());
}

// A frame can leave the world while its wreck is still burning. Its flight pack must then be
// released through the queue, and its spark effect must be ended instead of being left running
// with no owner.
TEST_F(ClientFrameVehicleJetMeshTest, AFrameLeavingTheWorldTakesItsFlightPackAndWreckSparks) {
    objects.AddRecords({{"sparkstrider",
                         {{"type", "framevehicle"},
                          {"meshsequence", "tank_mesh"},
                          {"water_check_necessary", "false"},
                          {"flight_pack_mesh_name", "crate_mesh"},
                          {"flight_pack_mesh_parent_bone", "Bip01_Head"},
                          {"death_spark_bone_name", "Bip01_Head"},
                          {"death_spark_effect_name", "fx_loop"}}}});
    ScriptedFrame* frame = MakeFrame("sparkstrider", 53);
    ASSERT_NE(frame, nullptr);
    frame->GetGameObject()->SetHealth(0.0f);
    // Both handles are copied now, because the frame cannot be asked for them once it has been
    // destroyed.
    const engine3d::E3DHandle pack = frame->GetFlightPackMesh();
    const engine3d::E3DHandle sparks = frame->GetWreckEffect();
    ASSERT_TRUE(pack.IsLive());
    ASSERT_TRUE(sparks.IsLive()) << "the wreck burns";
    // The frame is taken out of the fixture's list before the manager destroys it, so the list
    // does not keep a dangling pointer.
    frames.erase(std::remove(frames.begin(), frames.end(), frame), frames.end());
    queue.Reset();
    manager->DestroyGameObject(frame->GetGameObject(), true);
    NextFrame();
    bool packReleased = false;
    // The queue may hold other releases as well, so the loop looks for one mesh sequence request
    // with the pack's record and does not rely on a position or a count.
    for (size_t i = 0; i < queue.GetReleaseCount(); ++i) {
        const ReleaseRequest& release = queue.GetRelease(i);
        packReleased = packReleased || (release.kind == ReleaseRequest::kMeshSequence &&
                                        release.sequence.record == pack.record);
    }
    EXPECT_TRUE(packReleased);
    // The effect may be gone already or still be finishing. Both are accepted; a live effect
    // without the Terminate state would mean that the sparks go on burning.
    const auto* effect = engine3d::Validate::Get<engine3d::Effect>(sparks, "JetMeshTest");
    EXPECT_TRUE(effect == nullptr || effect->HasState(engine3d::EffectState::Terminate));
}

}  // namespace frametest

namespace frametest {

// A frame whose flight pack (the crate mesh) has a paint for each empire and
// the black-ops paint in its package's swap lists.
class ClientFrameVehiclePackPaintTest : public ClientFrameVehicleNotifyTest {
protected:
    // For each paint the script gets a swap list that replaces the material plain by pack_ plus
    // the paint's name, so au gives pack_au. The name of the replacement alone then tells which
    // list was applied.
    ClientFrameVehiclePackPaintTest() {
        std::string lines = "efp_begin crate_mesh\n";
        for (const char* paint : {"au", "ol", "zu", "gen", "blackops"}) {
            lines += std::string("efp_swap_begin ") + paint + "\nefp_swap_material plain pack_" +
                     paint + "\nefp_swap_end\n";
        }
        lines += "efp_end\n";
        EXPECT_TRUE(Engine().ExecuteCommands(lines.c_str()));
        // Points the factory at the engine's own swap lists, where the script above has just put
        // the paints.
        factory->SetSwapPackageSource(&Engine().GetEffectPackageFactory()->GetSwapSource());
        objects.AddRecords({{"paintstrider",
                             {{"type", "framevehicle"},
                              {"meshsequence", "tank_mesh"},
                              {"water_check_necessary", "false"},
                              {"flight_pack_mesh_name", "crate_mesh"},
                              {"flight_pack_mesh_parent_bone", "Bip01_Head"}}}});
    }
    // Gives the factory its usual swap source back. This runs before the base fixture is torn
    // down, so swaps still exists at that point.
    ~ClientFrameVehiclePackPaintTest() override { factory->SetSwapPackageSource(&swaps); }
    // The materials the mesh's swaps put in place of its "plain" material.
    static std::vector<std::string> PlainSwaps(engine3d::E3DHandle handle) {
        std::vector<std::string> names;
        auto* sequence = engine3d::Validate::Get<engine3d::MeshSequence>(handle, "PackPaintTest");
        // A mesh without a custom material record has had no swaps, and the result is then an
        // empty list. The neutral case expects exactly that.
        engine3d::CustomMaterial* record =
            sequence != nullptr ? sequence->GetCustomMaterial(false) : nullptr;
        if (record == nullptr) {
            return names;
        }
        for (const engine3d::MaterialSwap& swap : record->Swaps()) {
            // Either end of a swap can be null, so both are checked before the names are read.
            if (swap.from != nullptr && swap.to != nullptr &&
                std::string(swap.from->name.c_str()) == "plain") {
                names.emplace_back(swap.to->name.c_str());
            }
        }
        return names;
    }
};

// The empire picks the paint, and the privileged flag overrides it, even for a neutral frame. The
// package also has a gen list, but a plain neutral frame must not take it.
TEST_F(ClientFrameVehiclePackPaintTest, TheFlightPackWearsItsEmpiresPaintOrTheBlackOpsPaint) {
    struct Case {
        int32_t empire;
        bool privileged;
        // The full list of expected replacements, so a paint applied twice, or an empire paint
        // left beneath the black-ops one, fails the comparison.
        std::vector<std::string> paint;
    };
    const Case cases[] = {
        {0, false, {"pack_au"}},
        {1, false, {"pack_ol"}},
        {2, false, {"pack_zu"}},
        // A neutral frame's pack keeps its own material.
        {3, false, {}},
        {1, true, {"pack_blackops"}},
        {3, true, {"pack_blackops"}},
    };
    uint16_t guid = 70;
    for (const Case& c : cases) {
        // A new frame for each case keeps the swaps of one case from showing up in the next.
        ScriptedFrame* frame = MakeFrame("paintstrider", guid++);
        ASSERT_NE(frame, nullptr);
        ASSERT_FALSE(frame->GetFlightPackMesh().IsNull());
        GameObject& shared = *frame->GetGameObject();
        shared.SetHealth(1000.0f);
        shared.SetEmpire(c.empire);
        shared.SetPrivileged(c.privileged);
        // Empire and privilege are both set before the refresh, so the paint is chosen from the
        // final values of the two.
        frame->RefreshTextureSet();
        EXPECT_EQ(PlainSwaps(frame->GetFlightPackMesh()), c.paint)
            << c.empire << (c.privileged ? " privileged" : "");
    }
}

// The paint belongs to the mesh, so a new pack mesh would come up in its plain material. The test
// calls no refresh after the damage: the rebuild has to apply the paint by itself.
TEST_F(ClientFrameVehiclePackPaintTest, ARebuiltFlightPackIsPaintedAgain) {
    ScriptedFrame* frame = MakeFrame("paintstrider", 80);
    ASSERT_NE(frame, nullptr);
    GameObject& shared = *frame->GetGameObject();
    shared.SetHealth(1000.0f);
    shared.SetEmpire(2);
    frame->RefreshTextureSet();
    const engine3d::E3DHandle before = frame->GetFlightPackMesh();
    // The pack broken: its mesh is made again and painted at once.
    frame->GetFrameVehicle()->SetComponentDamage(ClientFrameVehicle::kComponentFlightPack, 3, 0.5f,
                                                 true);
    ASSERT_FALSE(frame->GetFlightPackMesh().IsNull());
    // A different record proves that the mesh was really made again; otherwise the paint found
    // below could be left over from the first refresh.
    EXPECT_NE(frame->GetFlightPackMesh().record, before.record);
    EXPECT_EQ(PlainSwaps(frame->GetFlightPackMesh()), std::vector<std::string>{"pack_zu"});
}

}  // namespace frametest

namespace frametest {

// The frame's own end (destroyed or going away) silences its engine; another
// object's end leaves it.
TEST_F(ClientFrameVehicleNotifyTest, ItsOwnEndSilencesTheEngineAnotherObjectsDoesNot) {
    manager->GetServices().sound = &SoundSystem::GetInstance();
    objects.AddRecords({{"loudstrider",
                         {{"type", "framevehicle"},
                          {"meshsequence", "tank_mesh"},
                          {"water_check_necessary", "false"},
                          {"engineidlename", "idle.wav"}}}});
    // The engine may stop only if the message concerns the frame's own object. Both codes are
    // tried with both senders, so reacting to the code alone would fail the first two rows.
    const struct {
        const char* what;
        uint32_t code;
        bool own;
        bool engine;
    } rows[] = {
        {"another object destroyed", GameObject_Destroyed, false, true},
        {"another object going away", GameObject_Deleting, false, true},
        {"destroyed", GameObject_Destroyed, true, false},
        {"going away", GameObject_Deleting, true, false},
    };
    uint16_t guid = 90;
    for (const auto& row : rows) {
        // Each row uses two new frames and so two guids, 90 and 91 for the first row. A frame that
        // has lost its engine sound in one row is not used again.
        ScriptedFrame* frame = MakeFrame("loudstrider", guid++);
        ScriptedFrame* other = MakeFrame("loudstrider", guid++);
        ASSERT_TRUE(frame != nullptr && other != nullptr) << row.what;
        // The engine must be running before the message; otherwise the rows that expect silence
        // would pass without testing anything.
        ASSERT_TRUE(frame->HasEngineSound()) << row.what;
        GameObjectMessage message(row.code,
                                  row.own ? frame->GetGameObject() : other->GetGameObject());
        // The message is handed to the frame directly and neither object is really destroyed, so
        // the result depends only on how Notify compares the sender with its own object.
        frame->Notify(&message);
        EXPECT_EQ(frame->HasEngineSound(), row.engine) << row.what;
    }
    manager->GetServices().sound = nullptr;
}

}  // namespace frametest
