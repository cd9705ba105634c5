// A gunner's keys for the weapons of his seat, as the session's family link
// hands them on: the next fire mode of a weapon with two, and the reload of
// a gun that is not full (asked of the server, or filled at once offline);
// a full gun or a busy gunner asks nothing.  Also the attributes of the
// vehicle's state flags, resource count and harvester effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientVehicleTestSupport.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/options/RecordingOptionsHost.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

// Extends the shared vehicle records with the types these tests need. The records point at one
// another by name ("seat_ammo" from the guns, "gun" from the weapon points), so renaming one means
// renaming its users too. "buggy" and "avatar" are not added here.
std::vector<gametest::ObjectRecord> SeatWeaponRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    // Seat 1 is a gunner's seat whose weapon index "1" ties it to weapon point 1. That link lets
    // the gunner's keys find the gun. As children, the seat takes slot 0 and the weapon point slot
    // 1.
    records.push_back({"gun_car",
                       {{"type", "vehicle"},
                        {"mountpoint1_name", "gunner"},
                        {"mountpoint1_isgunner", "true"},
                        {"mountpoint1_weaponmountpointindexes", "1"},
                        {"weaponpoint1_name", "gun"}}});
    records.push_back({"seat_ammo", {{"type", "ammunition"}, {"projectile", "bullet"}}});
    // Two fire modes give the fire mode key something to switch to. A limit of 30 makes 5 loaded
    // rounds count as short, and the reload time of 2 keeps the gunner's weapon action pending
    // long enough for the tests to see it.
    records.push_back({"twin_gun",
                       {{"type", "weapon"},
                        {"hasinfinitereserveammo", "true"},
                        {"firemode0_ammo_types", "seat_ammo"},
                        {"firemode0_ammo_max", "30"},
                        {"firemode0_reloadtime", "2"},
                        {"firemode1_ammo_types", "seat_ammo"},
                        {"firemode1_ammo_max", "30"}}});
    // The mesh sequence must be the "tank_mesh" that the effect commands of the harvester tests
    // describe, or "harvest" and "unload" would have no effect to show. The resource limit of 10
    // is the level at which local harvesting stops.
    records.push_back({"ant",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"canvehiclebedeployed", "true"},
                        {"max_resource_level", "10"}}});
    records.push_back({"depot", {{"type", "building"}}});
    records.push_back({"depot_silo", {{"type", "resource_silo"}, {"radius", "20"}}});
    // A car with a second mount for a gun whose arc its driver sees.
    records.push_back(
        {"mortar_car",
         {{"type", "vehicle"}, {"weaponpoint1_name", "gun"}, {"weaponpoint2_name", "mortar"}}});
    // Apart from its ammunition, what sets this gun against "twin_gun" is the driver-viewed
    // targeting flag, on which the choice of the vehicle's primary weapon turns.
    records.push_back({"lobber",
                       {{"type", "weapon"},
                        {"driver_viewed_ballistic_targeting", "true"},
                        {"firemode0_ammo_types", "seat_ammo"}}});
    return records;
}

// Records what the session sends instead of letting the fixture's usual host take it, and builds a
// car, gun and gunner on request. Tests start with the offline bit clear, so a key press becomes a
// countable message until a test sets that bit.
class ClientVehicleSeatWeaponsTest : public mapobjtest::MapObjectFixture {
protected:
    ClientVehicleSeatWeaponsTest() : MapObjectFixture(SeatWeaponRecords()) {}
    void SetUp() override {
        game->SetHost(&upstream.host);
        game->SetStateBit(SessionFace::kBitOffline, false);
    }
    // The recording host is a member of this class and is destroyed before the base fixture's
    // members. The session must therefore be pointed back at the base's host here, while both
    // still exist.
    void TearDown() override {
        game->SetStateBit(SessionFace::kBitOffline, false);
        game->SetHost(&host);
    }
    // The car with the gun on its mount holding `rounds`, and a gunner.
    ClientVehicle* MakeManned(uint16_t guid, int32_t rounds) {
        // One call uses four consecutive guids: the car, then the gun, the ammunition and the
        // gunner. MakeManned(40, 5) takes 40 to 43, so other objects in the same test must stay
        // clear of that range.
        GameObject* shared = Make("gun_car", guid);
        // An ASSERT macro returns void and cannot be used in a function with a result. The failure
        // is recorded here, and callers must check the returned pointer with an ASSERT of their
        // own.
        EXPECT_NE(shared, nullptr);
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        auto* vehicle = dynamic_cast<ClientVehicle*>(Client(shared));
        gun = static_cast<Weapon*>(Make("twin_gun", static_cast<uint16_t>(guid + 1)));
        GameObject* loaded = Make("seat_ammo", static_cast<uint16_t>(guid + 2));
        loaded->SetQuantity(rounds);
        // The rounds are the quantity of an ammunition object held by the gun, so the quantity set
        // above is what the gun counts as loaded.
        gun->AddChild(loaded, 0);
        vehicle->GetVehicle()->AddChild(gun, 1);
        gunner = static_cast<Avatar*>(Make("avatar", static_cast<uint16_t>(guid + 3)));
        gunner->SetActive(true);
        vehicle->GetVehicle()->AddChild(gunner, 0);
        return vehicle;
    }
    // Counts messages of one name since the test began. The count is not reset between steps, so a
    // later check that repeats the earlier total proves that nothing new was sent.
    size_t Sent(const char* message) const { return upstream.Sent(message).size(); }

    avatartest::UpstreamCapture upstream{host};
    ClientObjectLink link;
    // Both are null until MakeManned runs, and a second call replaces them with the newer car's
    // gun and gunner.
    Weapon* gun = nullptr;
    Avatar* gunner = nullptr;
};

TEST_F(ClientVehicleSeatWeaponsTest, TheGunnersKeysChangeTheFireModeAndReloadTheSeatsGun) {
    ClientVehicle* car = MakeManned(40, 5);
    ASSERT_NE(car, nullptr);
    // These checks pin down the setup: the gun sits on the weapon point that the seat names, and
    // it has a second fire mode. Without them a missing message could come from a broken record as
    // well as from the key handling.
    ASSERT_NE(car->GetVehicle()->GetWeaponMountPoint(1), nullptr);
    ASSERT_EQ(car->GetVehicle()->GetWeaponMountPoint(1)->GetWeapon(), gun);
    ASSERT_EQ(gun->GetFireModeCount(), 2u);
    // Action 67 is the fire mode key and 71, further down, the reload key. The fire mode goes
    // first because a started reload holds the gunner's weapon actions.
    link.ObjectOf(*gunner).DoObjectAction(67);
    EXPECT_EQ(Sent("ChangeFireModeMessage"), 1u) << ::testing::PrintToString(upstream.All());
    // With 5 of 30 rounds the gun qualifies. This is asked before the reload key is pressed, so
    // that a missing request can be told from a gun that was not found.
    EXPECT_EQ(car->GetSeatArms().FindReloadableWeapon(*gunner), gun);
    link.ObjectOf(*gunner).DoObjectAction(71);
    EXPECT_EQ(Sent("ReloadMessage"), 1u) << ::testing::PrintToString(upstream.All());
    // The gun's reload time holds the gunner's weapon actions.
    auto* seated = dynamic_cast<ClientAvatar*>(Client(gunner));
    ASSERT_NE(seated, nullptr);
    EXPECT_NE(seated->Arms().GetWeaponActionEvent(), nullptr);
    // A busy gunner asks nothing.
    gunner->AssignFlag(GameObject::kFlagBusy, true);
    EXPECT_EQ(car->GetSeatArms().FindReloadableWeapon(*gunner), nullptr);
    link.ObjectOf(*gunner).DoObjectAction(67);
    link.ObjectOf(*gunner).DoObjectAction(71);
    // Still the totals from before the busy flag was set: neither key added a message.
    EXPECT_EQ(Sent("ChangeFireModeMessage"), 1u);
    EXPECT_EQ(Sent("ReloadMessage"), 1u);
    gunner->AssignFlag(GameObject::kFlagBusy, false);
    // Offline the gun fills at once; a full gun is not reloaded.
    game->SetStateBit(SessionFace::kBitOffline, true);
    // The same key now takes the local path. The count goes from 5 to the full 30 within the call,
    // the gun stops being reloadable, and the message total stays at the one request made online.
    link.ObjectOf(*gunner).DoObjectAction(71);
    EXPECT_EQ(gun->GetAmmoCount(-1), 30);
    EXPECT_EQ(car->GetSeatArms().FindReloadableWeapon(*gunner), nullptr);
    EXPECT_EQ(Sent("ReloadMessage"), 1u);
}

// With "game auto reload" on, a seated player's short gun is reloaded as his
// reload key would: one request, then none while its reload time holds his
// weapon actions.
TEST_F(ClientVehicleSeatWeaponsTest, TheAutoReloadAsksOnceForTheSeatsShortGun) {
    // The user's options over a host of their own.
    RecordingOptionsHost optionsHost;
    Settings settings(optionsHost);
    ASSERT_TRUE(settings.SetBool("game auto reload", true));
    // The session is handed the address of a local object, and the fixture's own link is swapped
    // for this test's. Both are put back at the end, before the settings and their host go out of
    // scope.
    game->SetOptions(&settings);
    game->SetClientObjects(&link);
    ClientVehicle* car = MakeManned(60, 5);
    ASSERT_NE(car, nullptr);
    // Auto reload looks after the session's own player, so the seated gunner has to be made that
    // player before the frames run.
    game->SetPlayerObject(gunner, 0, 0);
    // Three frames of 0.01 s cover 0.03 s, far less than the gun's reload time of 2. The gun is
    // still short on the second and third frame, so only the pending weapon action keeps them from
    // asking again.
    for (int frame = 0; frame < 3; ++frame) {
        game->Update(0.01f);
    }
    EXPECT_EQ(Sent("ReloadMessage"), 1u) << ::testing::PrintToString(upstream.All());
    auto* seated = dynamic_cast<ClientAvatar*>(Client(gunner));
    ASSERT_NE(seated, nullptr);
    EXPECT_NE(seated->Arms().GetWeaponActionEvent(), nullptr);
    game->SetPlayerObject(nullptr, 0, 0);
    game->SetClientObjects(&clientObjects);
    game->SetOptions(nullptr);
}

// Adding and removing children drives the choice. A flagged gun becomes the primary weapon when it
// is mounted, and the choice is dropped when that same gun leaves, not when some other child does.
// GetPrimaryWeapon answers with the client object, hence the comparisons with Client(lobber).
TEST_F(ClientVehicleSeatWeaponsTest, TheGunWhoseArcTheDriverSeesLeadsTheVehicleWhileMounted) {
    GameObject* shared = Make("mortar_car", 80);
    ASSERT_NE(shared, nullptr);
    shared->SetActive(true);
    auto* car = dynamic_cast<ClientVehicle*>(Client(shared));
    ASSERT_NE(car, nullptr);
    GameObject* plain = Make("twin_gun", 81);
    GameObject* lobber = Make("lobber", 82);
    ASSERT_TRUE(plain && lobber);
    car->GetVehicle()->AddChild(plain, 1);
    EXPECT_EQ(car->GetPrimaryWeapon(), nullptr) << "an ordinary gun leads nothing";
    car->GetVehicle()->AddChild(lobber, 2);
    // Needed before the next line: if the gun had no client object, a missing primary weapon would
    // compare equal to it and the check would pass for nothing.
    ASSERT_NE(Client(lobber), nullptr);
    EXPECT_EQ(car->GetPrimaryWeapon(), Client(lobber));
    car->GetVehicle()->RemoveChild(plain);
    EXPECT_EQ(car->GetPrimaryWeapon(), Client(lobber)) << "another gun leaving changes nothing";
    car->GetVehicle()->RemoveChild(lobber);
    EXPECT_EQ(car->GetPrimaryWeapon(), nullptr);
}

// Calls StopAllWeapons directly, without putting the car into a carrier. Asserting first that the
// gun fires matters, because a gun that never started would pass the last check as well.
TEST_F(ClientVehicleSeatWeaponsTest, LoadedAsCargoTheVehiclesGunsStopFiring) {
    ClientVehicle* car = MakeManned(70, 10);
    ASSERT_NE(car, nullptr);
    gun->StartFiring();
    ASSERT_TRUE(gun->IsFiring());
    car->StopAllWeapons();
    EXPECT_FALSE(gun->IsFiring());
}

TEST_F(ClientVehicleSeatWeaponsTest, StateFlagAndResourceAttributesReachTheSharedVehicle) {
    GameObject* shared = Make("buggy", 40);
    ASSERT_NE(shared, nullptr);
    shared->SetActive(true);
    auto* buggy = dynamic_cast<ClientVehicle*>(Client(shared));
    ASSERT_NE(buggy, nullptr);
    Vehicle& vehicle = *buggy->GetVehicle();
    // Attribute ids do not follow the flag numbers: 16 sets flag 2 and 22 sets flag 1. Each row
    // pairs an id with the code that the shared vehicle must announce for it.
    const struct {
        uint32_t id;
        uint32_t code;
    } rows[] = {{16, Vehicle_Flag2Changed},
                {22, Vehicle_Flag1Changed},
                {45, Vehicle_ResourceStepChanged},
                {61, Vehicle_Flag4Changed}};
    for (const auto& row : rows) {
        // A fresh counter for each row listens for that row's code alone. The first call changes
        // the value and is announced. The second brings the same 3, is still accepted, but must
        // stay silent, which leaves the count at 1.
        avatartest::CodeCounter announced(*shared, row.code);
        EXPECT_TRUE(buggy->SetAttribute(row.id, 3)) << row.id;
        EXPECT_TRUE(buggy->SetAttribute(row.id, 3)) << row.id;
        EXPECT_EQ(announced.count, 1) << row.id << ": announced once per change";
    }
    EXPECT_TRUE(vehicle.TestVehicleFlag(Vehicle::kVehicleFlag1));
    EXPECT_TRUE(vehicle.TestVehicleFlag(Vehicle::kVehicleFlag2));
    EXPECT_TRUE(vehicle.TestVehicleFlag(Vehicle::kVehicleFlag4));
    // The flags take the 3 merely as "on", while the resource step keeps the number itself.
    EXPECT_EQ(vehicle.GetResourceStep(), 3);
}

TEST_F(ClientVehicleSeatWeaponsTest, TheHarvesterShowsItsEffectsUntilItFoldsUp) {
    // Defines an empty effect and binds it to the "harvest" and "unload" names of the ant's mesh
    // sequence. This is done before the ant is made, so its effects can be found.
    ASSERT_TRUE(Engine().ExecuteCommands(
        "ef_begin ant_fx\nef_end\nefp_begin tank_mesh\nefp_effect harvest ant_fx\n"
        "efp_effect unload ant_fx\nefp_end\n"));
    GameObject* ant = Make("ant", 41);
    ASSERT_NE(ant, nullptr);
    ant->SetActive(true);
    auto* harvester = dynamic_cast<ClientVehicle*>(Client(ant));
    ASSERT_NE(harvester, nullptr);
    // Only a non-zero value switches an effect on.
    EXPECT_TRUE(harvester->SetAttribute(49, 0));
    // SetAttribute answered true although nothing was switched on. Its result tells that the
    // attribute was taken, not that an effect is running, and the buggy at the end shows the same.
    EXPECT_FALSE(harvester->GetStateBits().Test(ClientVehicle::kHarvesting));
    EXPECT_TRUE(harvester->SetAttribute(49, 1));
    EXPECT_TRUE(harvester->SetAttribute(52, 1));
    EXPECT_TRUE(harvester->GetStateBits().Test(ClientVehicle::kHarvesting));
    EXPECT_TRUE(harvester->GetStateBits().Test(ClientVehicle::kUnloading));
    // Attribute 49 switched on harvesting and 52 unloading. Deploy state 3 leaves them running,
    // while state 1 ends both without any further attribute from the server.
    harvester->GetVehicle()->SetDeployState(3);
    EXPECT_TRUE(harvester->GetStateBits().Test(ClientVehicle::kHarvesting));
    harvester->GetVehicle()->SetDeployState(1);
    EXPECT_FALSE(harvester->GetStateBits().Test(ClientVehicle::kHarvesting));
    EXPECT_FALSE(harvester->GetStateBits().Test(ClientVehicle::kUnloading));
    // Another kind ignores them.
    auto* buggy = dynamic_cast<ClientVehicle*>(Client(Make("buggy", 42)));
    ASSERT_NE(buggy, nullptr);
    EXPECT_TRUE(buggy->SetAttribute(49, 1));
    EXPECT_FALSE(buggy->GetStateBits().Test(ClientVehicle::kHarvesting));
}

TEST_F(ClientVehicleSeatWeaponsTest, InLocalPlayTheHarvesterFillsUpAndFoldsWhenFull) {
    ASSERT_TRUE(Engine().ExecuteCommands(
        "ef_begin ant_fx\nef_end\nefp_begin tank_mesh\nefp_effect harvest ant_fx\n"
        "efp_effect unload ant_fx\nefp_end\n"));
    game->SetStateBit(SessionFace::kBitOffline, true);
    GameObject* ant = Make("ant", 41);
    ASSERT_NE(ant, nullptr);
    ant->SetActive(true);
    auto* harvester = dynamic_cast<ClientVehicle*>(Client(ant));
    ASSERT_NE(harvester, nullptr);
    Vehicle& vehicle = *harvester->GetVehicle();
    // Deployed with no silo before it, it harvests: 1.5 a frame up to 10.
    vehicle.SetDeployState(3);
    // The choice between harvesting and unloading falls as the state becomes 3, before any frame
    // has run.
    ASSERT_TRUE(harvester->GetStateBits().Test(ClientVehicle::kHarvesting));
    // Six frames at 1.5 each give 9.0, still below the limit of 10. The seventh would reach 10.5,
    // so it is cut to 10.0, and that same frame folds the vehicle up and ends the effect.
    for (int frame = 1; frame < 7; ++frame) {
        (void)harvester->Update(1.0f / 30.0f);
    }
    EXPECT_FLOAT_EQ(vehicle.GetResourceLevel(), 9.0f);
    EXPECT_EQ(vehicle.GetDeployState(), 3);
    (void)harvester->Update(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(vehicle.GetResourceLevel(), 10.0f);
    EXPECT_NE(vehicle.GetDeployState(), 3) << "full, it folds up";
    EXPECT_FALSE(harvester->GetStateBits().Test(ClientVehicle::kHarvesting));

    // Deployed before a silo it unloads; once no silo faces it, it folds up.
    GameObject* depot = Make("depot", 60);
    GameObject* silo = Make("depot_silo", 61);
    ASSERT_NE(depot, nullptr);
    ASSERT_NE(silo, nullptr);
    depot->SetEmpire(3);
    depot->AddChild(silo, 1);
    // The state goes back to 0 so that the next 3 is a real deployment which looks for a silo
    // afresh. The vehicle is moved before it deploys, because the search happens at that moment.
    vehicle.SetDeployState(0);
    ant->SetPosition(Vector3d(10.0f, 0.0f, 0.0f));
    vehicle.SetDeployState(3);
    ASSERT_TRUE(harvester->GetStateBits().Test(ClientVehicle::kUnloading));
    (void)harvester->Update(1.0f / 30.0f);
    EXPECT_EQ(vehicle.GetDeployState(), 3) << "a silo faces it";
    // Moves the still deployed vehicle to the other side. The silo is looked for again on each
    // local frame, so a single update is enough to notice the loss and fold up.
    ant->SetPosition(Vector3d(-10.0f, 0.0f, 0.0f));
    (void)harvester->Update(1.0f / 30.0f);
    EXPECT_NE(vehicle.GetDeployState(), 3);
    EXPECT_FALSE(harvester->GetStateBits().Test(ClientVehicle::kUnloading));

    // With a world session the world moves the load.
    game->SetStateBit(SessionFace::kBitOffline, false);
    vehicle.SetDeployState(0);
    vehicle.SetResourceLevel(0.0f);
    // Only the effect is switched on here. Were the load still worked out locally, the frame could
    // raise it from 0 as before; online the level stays as it was last set.
    ASSERT_TRUE(harvester->SetAttribute(49, 1));
    (void)harvester->Update(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(vehicle.GetResourceLevel(), 0.0f);
}

}  // namespace
