// What health, power and state reports do to a client vehicle: its damage
// stage and the damage effects that flicker with it, control taken from the
// local driver and given back, the power warnings, the control virus and
// the hit indicator the session lights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/messages/DamageMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectState.h"

namespace {

// Adds two types to the shared vehicle records. The first three critical values are plain health
// figures, while the last is a fraction of the maximum: 0.1 of 1000 puts the final stage at 100.
// Mount 1 is the driver's seat, which the tests address as child slot 0, and mount 2 the
// passenger's, slot 1.
std::vector<gametest::ObjectRecord> DamageRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"armored",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"maxhealth", "1000"},
                        {"criticalhealthvalue1", "600"},
                        {"criticalhealthvalue2", "400"},
                        {"criticalhealthvalue3", "200"},
                        {"criticalhealthvaluelast_percentage", "0.1"},
                        {"mountpoint1_name", "driver"},
                        {"mountpoint1_isdriver", "true"},
                        {"mountpoint2_name", "passenger"}}});
    // The same with a force field that shows its hits.
    auto shielded = records.back().second;
    // The record was copied by value, so adding this key leaves "armored" without a force field
    // effect.
    shielded.push_back({"force_field_damage_effect", "ff_test_fx"});
    records.push_back({"shield_armored", shielded});
    return records;
}

// Fixture that gives the damage effects something to run on, routes the game's client object calls
// through a real link, and reads the resulting levels back as bit masks the tests can compare in
// one step.
class ClientVehicleDamageTest : public mapobjtest::MapObjectFixture {
protected:
    ClientVehicleDamageTest() : MapObjectFixture(DamageRecords()) {
        // Every damage effect of the set, each running until put out.
        std::string lines = "ef_begin fx_loop\nef_end\nefp_begin tank_mesh\n";
        // Thirteen names: variants a to d for groups 1 to 3, and a single one for group 4. They
        // all point at the same empty effect, since the tests look at which slots are lit and not
        // at what is drawn.
        for (const char* name :
             {"damage1a", "damage1b", "damage1c", "damage1d", "damage2a", "damage2b", "damage2c",
              "damage2d", "damage3a", "damage3b", "damage3c", "damage3d", "damage4a"}) {
            lines += std::string("efp_effect ") + name + " fx_loop\n";
        }
        lines += "efp_end\n";
        // Fatal assertions need a function returning void, so a constructor has to make do with
        // EXPECT.
        EXPECT_TRUE(Engine().ExecuteCommands(lines.c_str()));
        // The name has to agree with the records' meshsequence value and with the efp_begin line
        // above.
        Package("tank_mesh");
        game->SetClientObjects(&link);
    }
    // The link is a member of this class and dies before the base fixture does, so the game must
    // be pointed back at the base's own object first or it would keep a dangling pointer during
    // the rest of the teardown.
    ~ClientVehicleDamageTest() override { game->SetClientObjects(&clientObjects); }

    // Starts a vehicle at its full 1000 health, above every critical value, so each test begins at
    // stage 0. Failures are reported with EXPECT because the function returns a value. A null
    // return is possible, which is why most callers assert on the result before using it.
    ClientVehicle* MakeArmored(uint16_t guid) {
        GameObject* shared = Make("armored", guid);
        EXPECT_NE(shared, nullptr);
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        shared->SetHealth(1000.0f);
        auto* client = dynamic_cast<ClientVehicle*>(Client(shared));
        EXPECT_NE(client, nullptr);
        EXPECT_NE(client != nullptr ? client->GetDamageEffects() : nullptr, nullptr);
        return client;
    }
    // Makes the avatar the game's own player. Seating it in a vehicle is then what separates the
    // local player's ride from anybody else's.
    Avatar* MakePlayer(uint16_t guid) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        avatar->SetActive(true);
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
    // The flickering levels of 1, 2 and 4 as a mask.
    static int32_t Flickering(const ClientVehicle& vehicle) {
        int32_t mask = 0;
        // The ids are powers of two, so an id serves as its own bit: levels 1 and 2 flickering
        // give 3. Level 8 is left out because it burns steadily and is read by SteadyLit.
        for (int32_t id : {1, 2, 4}) {
            const VehicleDamageEffectLevel* level = vehicle.GetDamageEffects()->GetLevel(id);
            if (level != nullptr && level->IsFlickering()) {
                mask |= id;
            }
        }
        return mask;
    }
    // Reads the only slot the tests use on level 8. The vehicle must have its damage effects,
    // which MakeArmored checks.
    static bool SteadyLit(const ClientVehicle& vehicle) {
        return vehicle.GetDamageEffects()->GetLevel(8)->GetSlot(0).lit;
    }
    // The sides (bit per variant) lit on a level.
    static int32_t LitSides(const ClientVehicle& vehicle, int32_t id) {
        const VehicleDamageEffectLevel* level = vehicle.GetDamageEffects()->GetLevel(id);
        int32_t mask = 0;
        for (int32_t i = 0; i < level->GetCount(); ++i) {
            // Slot i becomes bit i, so slots 0 and 2 lit give 1 + 4 = 5.
            mask |= level->GetSlot(i).lit ? 1 << i : 0;
        }
        return mask;
    }

    // The chat lines about the vehicle's power.
    std::vector<std::string> PowerLines() const {
        std::vector<std::string> out;
        for (const std::string& line : hud.localized) {
            // Searching backwards from position 0 can match only at the start of the line, which
            // makes this a prefix test.
            if (line.rfind("@VehiclePower", 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }

    // Handed to the game by address in the constructor and withdrawn in the destructor.
    ClientObjectLink link;
};

// The critical values are inclusive: health 600 is already stage 1 and 100 already stage 4. Levels
// add up as the stages rise, so a drop straight to 150 lights 1, 2 and 4 together, and a repair
// puts out only those above the new stage. After 150 then 450, the health lies between 400 and
// 600, leaving stage 1 and level 1.
TEST_F(ClientVehicleDamageTest, DamageAndRepairMoveTheStagesAndTheirEffects) {
    // Critical values 600, 400, 200; the last percentage is 100 of 1000.
    const struct {
        const char* name;
        // Applied one after another to the same vehicle. Only the result of the last is checked,
        // so earlier values set up the stage to be left.
        std::vector<float> healths;
        int32_t state;
        int32_t flickering;
        bool steady;
    } rows[] = {
        {"a scratch", {650}, 0, 0, false},
        {"below the first", {600}, 1, 1, false},
        {"below the second", {500, 350}, 2, 1 | 2, false},
        {"straight below the third", {150}, 3, 1 | 2 | 4, false},
        {"to the last percentage", {100}, 4, 1 | 2 | 4, true},
        {"repaired out of critical", {50, 150}, 3, 1 | 2 | 4, false},
        {"repaired but still critical", {50, 90}, 4, 1 | 2 | 4, true},
        {"repaired past the second", {150, 450}, 1, 1, false},
        {"repaired whole", {50, 900}, 0, 0, false},
        {"more damage in a stage", {350, 300}, 2, 1 | 2, false},
    };
    uint16_t guid = 100;
    for (const auto& row : rows) {
        // A new vehicle with its own guid for each row keeps one row's lit levels out of the next.
        ClientVehicle* vehicle = MakeArmored(guid++);
        ASSERT_NE(vehicle, nullptr);
        for (float health : row.healths) {
            vehicle->GetGameObject()->SetHealth(health);
        }
        EXPECT_EQ(vehicle->GetDamageState(), row.state) << row.name;
        EXPECT_EQ(Flickering(*vehicle), row.flickering) << row.name;
        EXPECT_EQ(SteadyLit(*vehicle), row.steady) << row.name;
    }
}

// Covers the round trip of control: lost on reaching stage 4, still lost after a repair that ends
// at exactly 100, and returned once the health is above it.
TEST_F(ClientVehicleDamageTest, TheLastStageTakesTheVehicleFromTheLocalDriverUntilRepaired) {
    ClientVehicle* vehicle = MakeArmored(40);
    ASSERT_NE(vehicle, nullptr);
    Avatar* player = MakePlayer(41);
    vehicle->GetVehicle()->AddChild(player, 0);
    // Seating the player is followed by this call to put the vehicle under local control, the
    // state the next line requires.
    vehicle->DropNetworkBehavior();
    ASSERT_TRUE(vehicle->IsControlledLocally());
    // Throttle and speed are set to something other than zero so that the zeros below prove they
    // were reset.
    vehicle->SetThrottle(0.6f);
    vehicle->SetSpeedFraction(0.5f);
    vehicle->GetGameObject()->SetHealth(80.0f);
    EXPECT_FALSE(vehicle->IsControlledLocally());
    // Bit 24 is expected set as long as control is withheld and clear again when it is returned.
    EXPECT_TRUE(vehicle->GetStateBits().Test(24));
    EXPECT_FLOAT_EQ(vehicle->GetThrottle(), 0.0f);
    EXPECT_FLOAT_EQ(vehicle->GetSpeedFraction(), 0.0f);
    // The server's state reports went on counting meanwhile.
    vehicle->SetSequence(7);
    // A repair that stays at the last percentage changes nothing.
    vehicle->GetGameObject()->SetHealth(100.0f);
    EXPECT_FALSE(vehicle->IsControlledLocally());
    EXPECT_EQ(vehicle->GetSequence(), 7u);
    // 300 lies between 200 and 400, hence stage 2, well clear of the last one.
    vehicle->GetGameObject()->SetHealth(300.0f);
    EXPECT_EQ(vehicle->GetDamageState(), 2);
    EXPECT_TRUE(vehicle->IsControlledLocally());
    EXPECT_FALSE(vehicle->GetStateBits().Test(24));
    EXPECT_EQ(vehicle->GetSequence(), 0u) << "the driver's count starts again";

    // Another's vehicle keeps its behaviour.
    ClientVehicle* other = MakeArmored(42);
    // Nobody sits in this vehicle, so stage 4 must not take its control away. The kept sequence
    // number at the end shows that the repair gave nothing back either, as a return of control
    // would have restarted it at 0.
    other->DropNetworkBehavior();
    other->GetGameObject()->SetHealth(80.0f);
    EXPECT_EQ(other->GetDamageState(), 4);
    EXPECT_TRUE(other->IsControlledLocally());
    other->SetSequence(7);
    other->GetGameObject()->SetHealth(300.0f);
    EXPECT_EQ(other->GetSequence(), 7u);
}

// Uses one vehicle for both seats. The chat lines pile up over the whole test, so the exact
// comparison near the end also proves that nothing was printed during the passenger's part.
TEST_F(ClientVehicleDamageTest, PowerWarningsGoToThePlayerAtTheWheelOnly) {
    ClientVehicle* vehicle = MakeArmored(40);
    ASSERT_NE(vehicle, nullptr);
    Avatar* player = MakePlayer(41);
    vehicle->GetVehicle()->AddChild(player, 1);
    vehicle->DropNetworkBehavior();
    // A passenger hears nothing.
    vehicle->GetVehicle()->SetPowerState(3);
    EXPECT_TRUE(PowerLines().empty());
    EXPECT_TRUE(vehicle->IsControlledLocally());
    // Returns the power to normal before the player changes seats, so that the first level of the
    // loop below is a real change.
    vehicle->GetVehicle()->SetPowerState(0);
    vehicle->GetVehicle()->RemoveChild(player);
    vehicle->GetVehicle()->AddChild(player, 0);
    vehicle->DropNetworkBehavior();
    // Each level differs from the one before it, starting from 0. Level 3 comes last because it
    // takes the control away.
    for (int32_t level : {1, 2, 0, 3}) {
        vehicle->GetVehicle()->SetPowerState(level);
    }
    EXPECT_EQ(PowerLines(),
              (std::vector<std::string>{"@VehiclePowerReducing", "@VehiclePowerCritical",
                                        "@VehiclePowerNormal", "@VehiclePowerIsLost"}));
    // Lost power has the same result as the last damage stage: control gone and bit 24 set.
    EXPECT_FALSE(vehicle->IsControlledLocally());
    EXPECT_TRUE(vehicle->GetStateBits().Test(24));
}

// The last argument of SetHacked picks the kind of hack. Kind 3 must change nothing, while kind 6
// turns a cruise speed of 10 into 5 until the state is removed. The player rides as a passenger
// and still gets the message.
TEST_F(ClientVehicleDamageTest, TheControlVirusHalvesTheCruiseSpeedAndTheWarningSounds) {
    ClientVehicle* vehicle = MakeArmored(40);
    ASSERT_NE(vehicle, nullptr);
    Avatar* player = MakePlayer(41);
    vehicle->GetVehicle()->AddChild(player, 1);
    vehicle->SetCruiseSpeed(10.0f);
    GameObject& shared = *vehicle->GetGameObject();
    // Another hack leaves the speed alone.
    shared.SetHacked(1, nullptr, -1.0f, 0, 3);
    EXPECT_FLOAT_EQ(vehicle->GetCruiseSpeed(), 10.0f);
    // The first hack is removed so that the second starts from an unhacked vehicle.
    shared.GetStates().RemoveState(GameObjectState::kHacked);
    EXPECT_TRUE(host.centerMessages.empty());
    shared.SetHacked(1, nullptr, -1.0f, 0, 6);
    EXPECT_FLOAT_EQ(vehicle->GetCruiseSpeed(), 5.0f);
    ASSERT_EQ(host.centerMessages.size(), 1u);
    // Only the key up to the separator is compared; the arguments after it are left open.
    EXPECT_EQ(host.centerMessages[0].rfind("@ControlsScrambled|", 0), 0u);
    shared.GetStates().RemoveState(GameObjectState::kHacked);
    EXPECT_FLOAT_EQ(vehicle->GetCruiseSpeed(), 10.0f);

    // Targeted: the warning at the vehicle.
    GameObject* crate = Make("crate", 50);
    ASSERT_NE(crate, nullptr);
    // Empties the queue so that the count of one below can only be the targeting sound.
    queue.Reset();
    ASSERT_NE(shared.StartAutoTargeting(50), nullptr);
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    EXPECT_EQ(std::string(queue.GetSound(0).name.c_str()), "is_targeted.wav");
}

// The scrambled controls' effect goes with the vehicle each frame, turned
// with it.
TEST_F(ClientVehicleDamageTest, TheScrambledControlsEffectFollowsTheVehicle) {
    ASSERT_TRUE(Engine().ExecuteCommands("ef_begin emit_trek_jammer\nef_end\n"));
    ClientVehicle* vehicle = MakeArmored(40);
    ASSERT_NE(vehicle, nullptr);
    GameObject& shared = *vehicle->GetGameObject();
    shared.SetHacked(1, nullptr, -1.0f, 0, 6);
    const engine3d::E3DHandle jammer = vehicle->GetJammerEffect();
    ASSERT_FALSE(jammer.IsNull());
    shared.SetPosition(Vector3d(30, 40, 5));
    // Runs just the step that moves attached effects, not a whole vehicle update, after the shared
    // object has been moved.
    vehicle->GetEffectsAndSounds().UpdateAttachedEffects(0.016f);
    Vector3d at;
    ASSERT_TRUE(Engine().GetEffectPosition(jammer, at));
    EXPECT_EQ(at, Vector3d(30, 40, 5));
    shared.GetStates().RemoveState(GameObjectState::kHacked);
    EXPECT_TRUE(vehicle->GetJammerEffect().IsNull());
}

// Side n is bit n of the hit sides, and the sides collect over several hits. The level that lights
// follows the damage stage: level 1 at full health, level 4 at 150.
TEST_F(ClientVehicleDamageTest, AHitLightsTheIndicatorsOfTheStageOnItsSide) {
    ClientVehicle* vehicle = MakeArmored(40);
    ASSERT_NE(vehicle, nullptr);
    GameObject& shared = *vehicle->GetGameObject();
    link.VehicleOf(shared).VehicleHit(2, 10.0f, true);
    EXPECT_EQ(vehicle->GetHitSides(), 1u << 2);
    EXPECT_EQ(LitSides(*vehicle, 1), 1 << 2);
    EXPECT_EQ(LitSides(*vehicle, 2), 0);
    shared.SetHealth(150.0f);
    link.VehicleOf(shared).VehicleHit(0, 10.0f, true);
    EXPECT_EQ(LitSides(*vehicle, 4), 1 << 0);
    // Stage 3 alone leaves the steady level dark, as the stage table above expects, so here it was
    // a hit that lit it.
    EXPECT_TRUE(SteadyLit(*vehicle));
    // A side out of range lights nothing.
    link.VehicleOf(shared).VehicleHit(4, 10.0f, true);
    // Sides 2 and 0 remain from the earlier hits, 4 + 1 = 5, and side 4 adds no bit.
    EXPECT_EQ(vehicle->GetHitSides(), (1u << 2) | 1u);

    // The session's damage report of the player's vehicle lights one side.
    ClientVehicle* ride = MakeArmored(60);
    Avatar* player = MakePlayer(61);
    ride->GetVehicle()->AddChild(player, 1);
    DamageMessage damage;
    damage.mObjectGuid = 60;
    damage.mDamage = 5;
    // The report carries no direction, so the test cannot name the side in advance and asks only
    // for exactly one.
    damage.mNoDirection = 1;
    game->Receiver().OnReceive(damage);
    const uint32_t sides = ride->GetHitSides();
    // A number with a single bit set has nothing in common with itself minus one: 4 & 3 is 0,
    // whereas 5 & 4 is 4. Zero is excluded separately.
    EXPECT_TRUE(sides != 0 && (sides & (sides - 1)) == 0) << sides;
    EXPECT_EQ(static_cast<uint32_t>(LitSides(*ride, 1)), sides);
}

// A blow to a vehicle the player does not sit in lights its side only
// while the vehicle is in view, whatever its visible flag says.
TEST_F(ClientVehicleDamageTest, ABlowLightsAVehicleNobodyHereSitsInOnlyWhileInView) {
    const struct {
        bool visible;
        bool inView;
        bool lit;
    } rows[] = {{true, false, false}, {false, true, true}, {true, true, true}};
    uint16_t guid = 70;
    for (const auto& row : rows) {
        // Hit sides stay set once lit, so every row needs an untouched vehicle.
        ClientVehicle* vehicle = MakeArmored(guid++);
        ASSERT_NE(vehicle, nullptr);
        vehicle->SetFlag(ClientObjectFlags::kVisible, row.visible);
        vehicle->SetFlag(ClientObjectFlags::kDrawn, row.inView);
        vehicle->ShowHitDirection(true);
        EXPECT_EQ(vehicle->GetHitSides() != 0, row.lit) << row.visible << row.inView;
    }
}

// Follows one effect through its life: none without the field, shown for a time that depends on
// the damage, reused by the next hit, and ended with the vehicle.
TEST_F(ClientVehicleDamageTest, AForceFieldShowsAHitForItsTimeAndTheWreckEndsIt) {
    ASSERT_TRUE(Engine().ExecuteCommands("ef_begin ff_test_fx\nef_end\n"));
    // Built by hand because MakeArmored makes the type that has no force field effect.
    GameObject* shared = Make("shield_armored", 40);
    ASSERT_NE(shared, nullptr);
    shared->SetActive(true);
    shared->SetHealth(1000.0f);
    auto* vehicle = dynamic_cast<ClientVehicle*>(Client(shared));
    ASSERT_NE(vehicle, nullptr);
    // Without the field a hit shows nothing.
    shared->SetHealth(990.0f);
    EXPECT_TRUE(vehicle->GetForceFieldEffect().IsNull());
    EXPECT_FALSE(vehicle->HasPendingEvent(ClientVehicle::kEventForceField));
    vehicle->GetVehicleFlags().Set(ClientVehicle::kForceFieldState19);
    // 100 hit points: the type's maximum, shown 5 s.
    shared->SetHealth(890.0f);
    const engine3d::E3DHandle effect = vehicle->GetForceFieldEffect();
    EXPECT_TRUE(effect.IsLive());
    EXPECT_TRUE(vehicle->GetVehicleFlags().Test(ClientVehicle::kForceFieldState20));
    // One millisecond short of the 5 s, to pin the end of the showing to the exact tick.
    clock.Advance(4999);
    manager->GetTimedEventManager()->Update(clock.Now());
    EXPECT_TRUE(vehicle->GetVehicleFlags().Test(ClientVehicle::kForceFieldState20));
    clock.Advance(1);
    manager->GetTimedEventManager()->Update(clock.Now());
    EXPECT_FALSE(vehicle->GetVehicleFlags().Test(ClientVehicle::kForceFieldState20));
    // A second hit keeps the same effect; the wreck ends it and its timer.
    shared->SetHealth(880.0f);
    // The same record shows that the end of the showing clears the flag but keeps the effect for
    // later hits.
    EXPECT_EQ(vehicle->GetForceFieldEffect().record, effect.record);
    EXPECT_TRUE(vehicle->HasPendingEvent(ClientVehicle::kEventForceField));
    shared->SetHealth(0.0f);
    EXPECT_TRUE(vehicle->GetForceFieldEffect().IsNull());
    // The timer has to go with the effect, or it would still fire for one that no longer exists.
    EXPECT_FALSE(vehicle->HasPendingEvent(ClientVehicle::kEventForceField));
}

// The time grows in a straight line from 0.5 s at the lower bound to 5 s at the upper. For 55
// points between 10 and 100: 45 / 90 is one half, and 0.5 + 0.5 x 4.5 = 2.75. Equal bounds leave
// no span to divide by, so they need an answer of their own.
TEST(ForceFieldEffectTimeTest, HitPointsGiveTheTimeOnTheLineBetweenTheBounds) {
    const struct {
        float hitPoints, minHp, maxHp, expected;
    } rows[] = {
        {0.5f, 10.0f, 100.0f, 0.5f},    // below 1 counts as the minimum
        {10.0f, 10.0f, 100.0f, 0.5f},   // the minimum
        {55.0f, 10.0f, 100.0f, 2.75f},  // halfway
        {100.0f, 10.0f, 100.0f, 5.0f},  // the maximum
        {500.0f, 10.0f, 100.0f, 5.0f},  // beyond it
        {30.0f, 50.0f, 50.0f, 0.5f},    // equal bounds: the minimum time
    };
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(
            ClientVehicle::ForceFieldEffectTime(row.hitPoints, 0.5f, 5.0f, row.minHp, row.maxHp),
            row.expected)
            << row.hitPoints << " " << row.minHp << " " << row.maxHp;
    }
}

}  // namespace
