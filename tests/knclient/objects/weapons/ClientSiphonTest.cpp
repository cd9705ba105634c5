// The NTU and armor siphons on the weapon fixture: the server's actions, the
// effects that follow the shared siphoning bits, the looping sound's ramps
// (a sound system on the null device with a bank of our writer), and the
// tool shot in a warpgate with the loopback peer hearing the stop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "WeaponTestSupport.h"
#include "game_engine/world/RangeSearchManager.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/WeaponPort.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/objects/weapons/ClientArmorSiphon.h"
#include "knclient/objects/weapons/ClientNTUSiphon.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/buildings/generators/NTUSiphon.h"
#include "knobjects/shared/items/ArmorSiphon.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"
#include "support/WorldLink.h"

namespace {

using weapontest::Gun;

// The records each test builds its objects from. Both armed tools name the same loop at volume
// 0.8, which the ramp test counts on, while quiet_ntu_tool names a sample the bank does not hold.
// A firemode0_ammo_max of 100 is what makes a siphon with 100 NTU full in the target tests.
std::vector<gametest::ObjectRecord> SiphonRecords() {
    return {
        {"ntu", {{"type", "ammunition"}}},
        {"ntu_tool",
         {{"type", "ntu_siphon"},
          {"meshsequence", "crate_mesh"},
          {"firemode0_ammo_types", "ntu"},
          {"firemode0_ammo_max", "100"},
          {"soundkey_siphon", "siphon_loop.wav 0.8 30"}}},
        {"quiet_ntu_tool",
         {{"type", "ntu_siphon"},
          {"meshsequence", "crate_mesh"},
          {"firemode0_ammo_types", "ntu"},
          {"soundkey_siphon", "no_such_sample.wav 0.8 30"}}},
        {"armor_tool",
         {{"type", "armor_siphon"},
          {"meshsequence", "crate_mesh"},
          {"soundkey_siphon", "siphon_loop.wav 0.8 30"}}},
        {"gate", {{"type", "warpgate"}, {"wrp_barrier_radius", "15"}}},
        {"long_ntu_tool",
         {{"type", "ntu_siphon"},
          {"meshsequence", "crate_mesh"},
          {"useradius", "20"},
          {"firemode0_ammo_types", "ntu"},
          {"firemode0_ammo_max", "100"}}},
        {"silo", {{"type", "resource_silo"}, {"radius", "1"}}},
        {"buggy", {{"type", "vehicle"}, {"radius", "2"}}},
    };
}

// Adds effects, a sound system and a fade reader to the weapon fixture. Everything is set up in
// the constructor, so a tool made in a test body finds its effect keys and its sample already
// there.
class ClientSiphonTest : public weapontest::WeaponFixture {
protected:
    ClientSiphonTest() : WeaponFixture(SiphonRecords()) {
        // Both keys play the same effect, so the tests tell siphon from discharge by the key of a
        // queued command and not by the effect it starts.
        EXPECT_TRUE(Engine().ExecuteCommands(
            "ef_begin siphon_fx\nef_end\n"
            "efp_begin crate_mesh\nefp_effect siphon siphon_fx\nefp_effect discharge siphon_fx\n"
            "efp_end\n"));
        // The bank is written to disk before SelectProvider opens the "3dsounds" folder. It holds
        // one sample only, which is why a record naming another one ends up without an emitter.
        soundwriter::BankWriter bank;
        bank.Add("siphon_loop.wav", soundwriter::MakeFill(44100, 0));
        EXPECT_TRUE(bank.Write(content.Path() + "/3dsounds"));
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              content.Path());
        EXPECT_TRUE(
            sound->SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
        // The services get a plain pointer; the fixture keeps ownership.
        manager->GetServices().sound = sound.get();
    }
    // Runs before the members are destroyed, and the manager of the base fixture outlives them.
    // Without the reset the services would still point at a deleted sound system while the base is
    // torn down.
    ~ClientSiphonTest() override { manager->GetServices().sound = nullptr; }

    // Makes the weapon and casts it to the client class the test expects. A wrong class gives null
    // and a recorded failure but does not end the test, so callers follow it with their own
    // ASSERT_NE before using the result.
    template <class T>
    T* MakeTool(const char* type, uint16_t guid, Avatar* holder) {
        auto* client = dynamic_cast<T*>(MakeWeapon(type, guid, holder));
        EXPECT_NE(client, nullptr) << type;
        return client;
    }
    // The "siphon" and "discharge" fades queued since the last call, as
    // "+key" for a fade-in and "-key" for a fade-out.
    std::vector<std::string> TakeFades() {
        std::vector<std::string> out;
        // Queue order is kept, so a test can require that one effect fades out before the other
        // fades in. Commands of other kinds are skipped.
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& c = queue.GetCommand(i);
            if (c.kind == EffectPackageCommand::kFadeInKey) {
                out.push_back("+" + std::string(c.key.c_str()));
            } else if (c.kind == EffectPackageCommand::kFadeOutKey) {
                out.push_back("-" + std::string(c.key.c_str()));
            }
        }
        // Empties the whole queue, skipped commands included, so the next call reports only what
        // was queued after this one.
        queue.Reset();
        return out;
    }

    std::unique_ptr<SoundSystem> sound;
    ClientObjectLink link;
};

TEST_F(ClientSiphonTest, TheServersActionsSetTheSiphonBitsOnlyWhileTheTriggerIsHeld) {
    Avatar* soldier = Soldier(100, true);
    auto* tool = MakeTool<ClientNTUSiphon>("ntu_tool", 101, soldier);
    ASSERT_NE(tool, nullptr);
    Load(*tool, "ntu", 102);
    auto* shared = static_cast<NTUSiphon*>(tool->GetGameObject());
    struct Step {
        bool firing;
        uint32_t action;
        uint32_t state;  // the shared bits after it
    };
    // The state carries over from row to row. The third row starts with draining set and expects
    // discharging alone, so action 42 has to clear the other bit as well as set its own; action 43
    // clears both.
    const Step steps[] = {
        {false, 41, 0},  // not firing: nothing, still answered
        {true, 41, NTUSiphon::kDraining},
        {true, 42, NTUSiphon::kDischarging},  // one bit at a time
        {true, 41, NTUSiphon::kDraining},
        {true, 43, 0},
        {false, 42, 0},
    };
    for (const Step& s : steps) {
        shared->AssignState(Weapon::kStateFiring, s.firing);
        EXPECT_TRUE(tool->HandleAction(s.action)) << s.action;
        // Compares the whole state value, so a bit left over from an earlier row fails here.
        EXPECT_EQ(shared->GetSiphonState(), s.state) << s.action;
    }

    // The armor siphon has a single active state instead of two bits, but follows the same rule:
    // action 41 is answered yet changes nothing until the firing state is set.
    auto* armor = MakeTool<ClientArmorSiphon>("armor_tool", 103, Soldier(104, false));
    ASSERT_NE(armor, nullptr);
    auto* armorShared = static_cast<ArmorSiphon*>(armor->GetGameObject());
    EXPECT_TRUE(armor->HandleAction(41));
    EXPECT_FALSE(armorShared->IsSiphonActive()) << "not firing";
    armorShared->AssignState(Weapon::kStateFiring, true);
    EXPECT_TRUE(armor->HandleAction(41));
    EXPECT_TRUE(armorShared->IsSiphonActive());
    EXPECT_TRUE(armor->HandleAction(43));
    EXPECT_FALSE(armorShared->IsSiphonActive());
}

TEST_F(ClientSiphonTest, AfterEveryStateChangeAtMostOneOfTheTwoEffectsShows) {
    Avatar* soldier = Soldier(110, true);
    auto* tool = MakeTool<ClientNTUSiphon>("ntu_tool", 111, soldier);
    ASSERT_NE(tool, nullptr);
    auto* shared = static_cast<NTUSiphon*>(tool->GetGameObject());
    // Without the firing state the actions below would set no bits and no effect would follow. The
    // call after it throws away fades queued by the setup, so the first row sees only its own.
    shared->AssignState(Weapon::kStateFiring, true);
    (void)TakeFades();
    struct Step {
        uint32_t action;
        std::vector<std::string> fades;
        uint32_t shown;
    };
    const uint32_t siphon = ClientNTUSiphon::kSiphonShown;
    const uint32_t discharge = ClientNTUSiphon::kDischargeShown;
    const Step steps[] = {
        {41, {"+siphon"}, siphon},
        {42, {"-siphon"}, 0},  // draining cleared first (its own notice)...
        {41, {"-discharge", "+siphon"}, siphon},
        {43, {"-siphon"}, 0},
    };
    for (const Step& s : steps) {
        (void)tool->HandleAction(s.action);
        const std::vector<std::string> fades = TakeFades();
        // Fails only when both bits are set together; one or neither passes.
        EXPECT_NE(tool->GetStateBits() & (siphon | discharge), siphon | discharge) << s.action;
        // Action 42 is held only to the check above. The next row covers its result: it expects
        // "-discharge" before "+siphon", so the discharge must have been showing.
        if (s.action != 42) {
            EXPECT_EQ(fades, s.fades) << s.action;
            EXPECT_EQ(tool->GetStateBits() & (siphon | discharge), s.shown) << s.action;
        }
    }
    // ...and the discharge shows once it is set.
    (void)tool->HandleAction(42);
    // Here 42 starts from the stopped state left by the last row, so there is no draining to clear
    // first.
    EXPECT_EQ(tool->GetStateBits() & (siphon | discharge), discharge);
    // Letting go of the trigger clears everything.
    shared->StopFiring();
    // No server action is involved: StopFiring on the shared object clears its siphon bits, and
    // the client's shown bits have to follow.
    EXPECT_EQ(shared->GetSiphonState(), 0u);
    EXPECT_EQ(tool->GetStateBits() & (siphon | discharge), 0u);
}

TEST_F(ClientSiphonTest, TheLoopRisesOverHalfASecondFadesWhenStoppedAndStopsOnRelease) {
    Avatar* soldier = Soldier(120, true);
    auto* tool = MakeTool<ClientNTUSiphon>("ntu_tool", 121, soldier);
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->GetSound().GetEmitter(), nullptr);
    auto* quiet = MakeTool<ClientNTUSiphon>("quiet_ntu_tool", 122, Soldier(123, false));
    ASSERT_NE(quiet, nullptr);
    // The missing sample leaves the emitter null. The update that follows must cope with that.
    EXPECT_EQ(quiet->GetSound().GetEmitter(), nullptr) << "an unknown sample: no emitter";
    quiet->UpdateVoicePositions(0.25f, Vector3d());

    auto* shared = static_cast<NTUSiphon*>(tool->GetGameObject());
    shared->AssignState(Weapon::kStateFiring, true);
    (void)tool->HandleAction(41);
    // Read before any voice update, so the flags must be in place without one.
    EXPECT_EQ(tool->GetSound().GetEmitter()->GetPlayFlags(), SiphonSound::kPlayerFlags);
    // The volume from the tool's soundkey_siphon entry, the top of the ramp.
    const float full = 0.8f;
    tool->UpdateVoicePositions(0.25f, Vector3d());
    // A quarter second of a half-second rise is half the way: 0.8 * 0.25 / 0.5 = 0.4.
    EXPECT_FLOAT_EQ(tool->GetSound().GetVolume(), full / 2);
    tool->UpdateVoicePositions(0.5f, Vector3d());
    // Another 0.5 s would carry the ramp to 1.2, so this holds only if it is capped at 0.8.
    EXPECT_FLOAT_EQ(tool->GetSound().GetVolume(), full) << "never above the entry's volume";
    // Stopped while the trigger is held: it dies away over half a second.
    (void)tool->HandleAction(43);
    tool->UpdateVoicePositions(0.125f, Vector3d());
    // 0.125 s is a quarter of the fade, leaving 0.8 * 0.75 = 0.6.
    EXPECT_FLOAT_EQ(tool->GetSound().GetVolume(), full * 0.75f);
    tool->UpdateVoicePositions(0.5f, Vector3d());
    // The fade had 0.375 s left and gets 0.5 s, so the volume must stop at zero and not go
    // negative.
    EXPECT_FLOAT_EQ(tool->GetSound().GetVolume(), 0.0f);
    // Released: silent at once.
    (void)tool->HandleAction(41);
    tool->UpdateVoicePositions(0.5f, Vector3d());
    EXPECT_FLOAT_EQ(tool->GetSound().GetVolume(), full);
    shared->AssignState(Weapon::kStateFiring, false);
    // The step is kept tiny on purpose of the check: an ordinary fade would still be at about
    // 0.784 after 0.01 s, so zero shows that release skips the ramp.
    tool->UpdateVoicePositions(0.01f, Vector3d());
    EXPECT_FLOAT_EQ(tool->GetSound().GetVolume(), 0.0f);
}

TEST_F(ClientSiphonTest, InAWarpgateAFullSiphonTargetsNothingAndDropsItsTargetWithAction43) {
    peertest::WorldLink world(&host, clock);
    ASSERT_TRUE(world.Connect(*game));
    // Done before the siphon fires, since the test later reads what the session sent to the peer.
    game->SetStateBit(KorvaneGame::kBitOffline, false);
    (void)Make("gate", 130, Vector3d(0, 0, 0));
    Avatar* soldier = Soldier(131, true);
    soldier->AssignFlag(GameObject::kFlag12, true);  // inside the gate
    auto* tool = MakeTool<ClientNTUSiphon>("ntu_tool", 132, soldier);
    ASSERT_NE(tool, nullptr);
    Load(*tool, "ntu", 133);
    auto* shared = static_cast<NTUSiphon*>(tool->GetGameObject());
    // Confirms that 100 comes from the record, so that setting the ammo count to 100 below really
    // means full.
    ASSERT_EQ(shared->GetCapacity(), 100);
    shared->AssignState(Weapon::kStateFiring, true);

    // Room for more: the gate is the target, and the session's tool shot
    // reaches the siphon's own.
    ASSERT_NE(tool->FindTarget(), nullptr);
    EXPECT_EQ(tool->FindTarget()->GetTypeId(), ObjectClassId::Warpgate);
    // Fires through the shared weapon's link instead of calling FireSpecial directly, so the path
    // from the session to the client siphon is covered too. It leaves the target held, which the
    // drop below depends on.
    EXPECT_TRUE(link.WeaponOf(*shared).RunFireAction());
    EXPECT_NE(tool->GetStateBits() & ClientNTUSiphon::kTargetHeld, 0u);
    (void)tool->HandleAction(41);
    // The siphon has to be draining first, or the later check that it stopped would prove nothing.
    ASSERT_TRUE(shared->IsDraining());

    // Full: no target; the held one is dropped once, with one action 43.
    shared->SetAmmoCount(100, -1);
    EXPECT_EQ(tool->FindTarget(), nullptr);
    // The first shot finds no target while one is held, drops it and sends the stop. The second
    // finds nothing held and must send nothing, though both return true.
    EXPECT_TRUE(tool->FireSpecial());
    EXPECT_TRUE(tool->FireSpecial());
    EXPECT_EQ(tool->GetStateBits() & ClientNTUSiphon::kTargetHeld, 0u);
    EXPECT_FALSE(shared->IsDraining());
    const auto stops = world.Received(GenericObjectActionMessage::kOpcode, 1);
    // An assertion that ends the test, because the comparison below reads the first element.
    ASSERT_EQ(stops.size(), 1u);
    GenericObjectActionMessage expected(132, ClientNTUSiphon::kActionStop);
    // Compares the serialised bytes, so the guid 132 of the tool and the stop action must both
    // match.
    EXPECT_EQ(stops[0], testpeer::TestPeer::Serialise(expected));
    // Points the session back at the fixture's host, because world is a local and is gone when the
    // test ends.
    game->SetHost(&host);
}

TEST_F(ClientSiphonTest,
       ASiloIsTargetedFromItsFrontSideOnlyAndANeutralOneIsFilledLikeAFriendlyOne) {
    // The siphon's muzzle and the direction it points, from its drawn mesh.
    EXPECT_TRUE(Engine().SetUniverse("map01", manager->GetSpherePackFactory(), {}, {}, {}));
    Avatar* soldier = Soldier(140, true);
    auto* tool = MakeTool<ClientNTUSiphon>("long_ntu_tool", 141, soldier);
    ASSERT_NE(tool, nullptr);
    Load(*tool, "ntu", 142);
    auto* shared = static_cast<NTUSiphon*>(tool->GetGameObject());
    Vector3d muzzle;
    Vector3d axis;
    ASSERT_TRUE(tool->GetMuzzleTransform(muzzle, axis, 0));
    // A zero axis would put the soldier and the silo both on the muzzle, and the headings below
    // would mean nothing.
    ASSERT_GT(axis.Length(), 0.5f);
    // The soldier stands behind the muzzle; the silo 5 units ahead of it.
    soldier->SetPosition(muzzle - axis * 2.0f);
    const Vector3d at = muzzle + axis * 5.0f;
    // Heading of the silo's front towards the soldier, and away from him.
    const auto towards = static_cast<int32_t>(
        std::lround(std::atan2(-axis.y, -axis.x) * 16384.0 / (2.0 * 3.14159265358979)) & 16383);
    // A full circle is 16384 units, so 8192 is half a turn and the mask wraps the sum. With the
    // axis along +x, towards is 8192 and away is (8192 + 8192) & 16383 = 0.
    const int32_t away = (towards + 8192) & 16383;
    // Past its side, a little behind.
    const int32_t side = (towards + 5000) & 16383;
    struct Case {
        const char* what;
        int32_t empire;
        int32_t heading;
        int32_t ammo;
        bool target;
    };
    // The silo's empire decides the direction: an enemy one is drawn from and needs room in the
    // siphon, a friendly or neutral one is filled and needs something in it. Ammo is the siphon's
    // own load, and 10 of 100 satisfies both, so the heading alone decides those rows.
    const Case cases[] = {
        {"an enemy silo faced, room to draw", 1, towards, 10, true},
        {"an enemy silo faced, full", 1, towards, 100, false},
        {"an enemy silo from behind", 1, away, 10, false},
        {"an enemy silo from just behind its side", 1, side, 10, false},
        {"a friendly silo faced, something to give", 0, towards, 10, true},
        {"a friendly silo faced, empty", 0, towards, 0, false},
        {"a neutral silo faced, something to give", 3, towards, 10, true},
        {"a neutral silo faced, empty", 3, towards, 0, false},
        {"a friendly silo from behind", 0, away, 10, false},
    };
    uint16_t guid = 150;
    for (const Case& c : cases) {
        // A new guid for each case, because the earlier silos are moved away and not removed.
        GameObject* silo = Make("silo", guid++, at);
        ASSERT_NE(silo, nullptr);
        silo->SetEmpire(c.empire);
        silo->SetOrientation(0, 0, c.heading);
        silo->SetActive(true);
        // The search has to be rebuilt before FindTarget can rely on the new silo's place. The
        // update after it carries out the request, and it also picks up the previous silo's move.
        Engine().GetRangeSearch().RequestRebuild();
        (void)Engine().UpdateSearchAndPhysics(0.0f);
        shared->SetAmmoCount(c.ammo, -1);
        // Expects this very silo, so finding one from an earlier case fails as well.
        EXPECT_EQ(tool->FindTarget(), c.target ? silo : nullptr) << c.what;
        // Out of the cone's reach before the next case.
        silo->SetPosition(Vector3d(4000, 4000, 0));
    }
}

TEST_F(ClientSiphonTest, AnArmorSiphonMendsTheVehicleItSeesAndLetsGoOfOneItLost) {
    EXPECT_TRUE(Engine().SetUniverse("map01", manager->GetSpherePackFactory(), {}, {}, {}));
    Avatar* soldier = Soldier(150, true);
    auto* tool = MakeTool<ClientArmorSiphon>("armor_tool", 151, soldier);
    ASSERT_NE(tool, nullptr);
    auto* shared = static_cast<ArmorSiphon*>(tool->GetGameObject());
    Vector3d muzzle;
    Vector3d axis;
    // The soldier and the vehicle are both placed along this axis, so the vehicle lies straight
    // ahead of the muzzle, 8 units from the soldier.
    ASSERT_TRUE(tool->GetMuzzleTransform(muzzle, axis, -1));
    soldier->SetPosition(muzzle - axis * 2.0f);
    GameObject* buggy = Make("buggy", 152, muzzle + axis * 6.0f);
    ASSERT_NE(buggy, nullptr);
    // The hit feedback must later report this same empire, 2.
    buggy->SetEmpire(2);
    buggy->SetActive(true);
    Engine().GetRangeSearch().RequestRebuild();
    (void)Engine().UpdateSearchAndPhysics(0.0f);
    shared->AssignState(Weapon::kStateFiring, true);
    (void)tool->HandleAction(41);
    // The siphon must be active here for the stop at the end to show anything.
    ASSERT_TRUE(shared->IsSiphonActive());

    // Seen: it is mended, and the session shows the feedback of a light hit.
    tool->SetAimTarget(buggy);
    EXPECT_TRUE(tool->FireSpecial());
    EXPECT_NE(tool->GetStateBits() & ClientArmorSiphon::kTargetHeld, 0u);
    // The feedback carries the empire of the vehicle being mended.
    EXPECT_EQ(game->Feedback().GetHitFeedbackEmpire(), 2);
    EXPECT_FLOAT_EQ(game->Feedback().GetHitFeedbackStrength(), 0.45f);
    EXPECT_TRUE(shared->IsSiphonActive());

    // Lost from the crosshair: the siphon stops once.
    tool->SetAimTarget(nullptr);
    // The vehicle has not moved; only the aim target is gone. That alone must release the held
    // target and end the siphoning, without an action 43 from the server.
    EXPECT_TRUE(tool->FireSpecial());
    EXPECT_EQ(tool->GetStateBits() & ClientArmorSiphon::kTargetHeld, 0u);
    EXPECT_FALSE(shared->IsSiphonActive());
}

}  // namespace
