// Who comes aboard and who leaves: the driver's timers, the chat lines and
// who hears them, the controls a leaving driver takes along, and the
// player's request to get out of a ground vehicle.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientVehicleTestSupport.h"
#include "core/Services.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/MeshSequence.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

using avatartest::UpstreamCapture;

// Builds the type records for tests that seat soldiers, weapons, consoles and whole cars in
// vehicles and watch what the client does about it. The fixture below feeds these records to the
// object manager and swaps in a capturing host, an object link and a chat hud, so a test can read
// what was sent to the server or printed. A typical test makes a vehicle and a soldier, calls
// AddChild or RemoveChild on the shared vehicle, and then checks the client object. Mount point N
// of a record is child slot N - 1, so the car's driver sits in slot 0, its gunner in 1 and its
// passenger in 2.
std::vector<gametest::ObjectRecord> OccupantRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    const gametest::ObjectRecord::second_type car = {{"type", "vehicle"},
                                                     {"maxhealth", "1000"},
                                                     {"mountpoint1_name", "driver"},
                                                     {"mountpoint1_isdriver", "true"},
                                                     {"mountpoint2_name", "gunner"},
                                                     {"mountpoint2_isgunner", "true"},
                                                     {"mountpoint3_name", "passenger"}};
    records.push_back({"car", car});
    // The same car drawn with the fixture's rigid mesh.
    auto drawn = car;
    // Each variant is a copy of the car with keys added at its end, so a test that compares it
    // with "car" sees the effect of those keys alone.
    drawn.push_back({"meshsequence", "tank_mesh"});
    records.push_back({"drawn_car", drawn});
    // Cars that cloak: one with its driver, one by itself.
    auto shade = car;
    shade.push_back({"cloak_isactive", "true"});
    // Pushed before the next key is added, because the list keeps a copy: lone_shade_car has the
    // cloak but not the tie to its driver.
    records.push_back({"lone_shade_car", shade});
    shade.push_back({"cloak_useavatarcloaking", "true"});
    records.push_back({"shade_car", shade});
    // A car that is the driver's no more below a tenth of its health, whose
    // chase camera keeps 12 to 25 m away.
    auto frail = car;
    // With a maxhealth of 1000 the limit is 0.1 * 1000 = 100.
    frail.push_back({"criticalhealthvaluelast_percentage", "0.1"});
    frail.push_back({"mincamdist", "12"});
    frail.push_back({"maxcamdist", "25"});
    records.push_back({"frail_car", frail});
    auto bailer = car;
    bailer.push_back({"driver_can_bail_from_this_ground_vehicle", "true"});
    records.push_back({"bail_car", bailer});
    // Kinds that keep quiet about their occupants.
    records.push_back({"droppod", car});
    records.push_back({"garage", {{"type", "building"}, {"basetype", "tech_plant"}}});
    records.push_back({"bay_pad", {{"type", "vehicle_creation_pad"}}});
    records.push_back({"bay_door", {{"type", "door"}}});
    // A car whose gunner sits enclosed, out of sight.
    auto closed = car;
    // Mount point 2 is the gunner's, which is child slot 1; the other two seats stay open.
    closed.push_back({"mountpoint2_hideavatar", "true"});
    records.push_back({"closed_car", closed});
    // A transport with a pilot's seat and a cargo bay (the bay is child
    // slot 1).
    records.push_back({"lodestar",
                       {{"type", "flightvehicle"},
                        {"maxhealth", "1000"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"},
                        {"cargomountpoint1_name", "bay"}}});
    // A car whose gunner works three mounts: a turret of its own, a
    // raising mount and a turret that turns him with it.
    auto armed = car;
    // The indexes count from 1 and name weaponpoint1 to weaponpoint3. The seat lists its mounts in
    // this order, and the turret test relies on it.
    armed.push_back({"mountpoint2_weaponmountpointindexes", "1 2 3"});
    armed.push_back({"weaponpoint1_isindependentturret", "true"});
    armed.push_back({"weaponpoint2_canelevate", "true"});
    armed.push_back({"weaponpoint2_elevationmin", "0.5"});
    armed.push_back({"weaponpoint3_rotateavatarwithpoint", "true"});
    // A default angle other than zero, so that swinging back to rest can be told from simply being
    // set to zero.
    armed.push_back({"weaponpoint3_defaultorientation", "0 0 45"});
    records.push_back({"turret_car", armed});
    // A car with a gun at the wheel.
    auto gunWheel = car;
    // Gives the driver's seat a weapon mount but no weapon; a test has to add the gun itself.
    gunWheel.push_back({"mountpoint1_weaponmountpointindexes", "1"});
    gunWheel.push_back({"weaponpoint1_name", "wheel_gun"});
    records.push_back({"gun_car", gunWheel});
    // Drawn cars with a console rack: one whose rack hangs the console from
    // the spine, one that names a bone its mesh lacks, one that asks nothing.
    const gametest::ObjectRecord::second_type rack = {{"type", "vehicle"},
                                                      {"meshsequence", "tank_mesh"},
                                                      {"equipmentmountpoint1_name", "rack"},
                                                      {"equipmentmountpoint1_attachbone", "Bip01"}};
    auto hanging = rack;
    hanging.push_back({"equipmentmountpoint1_mustattach", "true"});
    // Copied after mustattach is set but before the spine bone is named, so the only parent bone
    // this rack ever names is the missing one.
    auto boneless = hanging;
    hanging.push_back({"equipmentmountpoint1_parentattachbone", "Bip01_Spine"});
    boneless.push_back({"equipmentmountpoint1_parentattachbone", "no_such_bone"});
    auto loose = rack;
    // Names a good bone but lacks mustattach, which leaves that key as its only difference from
    // rack_car.
    loose.push_back({"equipmentmountpoint1_parentattachbone", "Bip01_Spine"});
    records.push_back({"rack_car", hanging});
    records.push_back({"boneless_rack_car", boneless});
    records.push_back({"loose_rack_car", loose});
    records.push_back(
        {"rack_console", {{"type", "spawn_terminal"}, {"meshsequence", "crate_mesh"}}});
    return records;
}

// Counts what observers hear of a vehicle's mounts turning.
class MountsTurnedHeard : public GameObjectObserver {
public:
    // Counts messages of the one code and ignores who sent them, so a test using it should have a
    // single vehicle turning its mounts.
    void NotifyObjectChanged(GameObjectMessage* message) override {
        if (message->mCode == Vehicle_ClientStateChanged) {
            ++count;
        }
    }
    int count = 0;
};

// A hud that keeps the chat lines it is asked to print.
class OccupantChatHud : public gametest::RecordingHud {
public:
    // Joins the key and its arguments with bars, for example "@vehicle_exit_avatar|Bo|@gunner", so
    // that a whole line can be compared as one string.
    void PrintChatLocalized(const std::string& key, const std::vector<std::string>& args) override {
        std::string line = key;
        for (const std::string& arg : args) {
            line += "|" + arg;
        }
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

// The fixture for all the tests here. It replaces the game's host, object link and hud for the
// length of a test and offers helpers that make vehicles and soldiers ready to be seated.
class ClientVehicleOccupantsTest : public mapobjtest::MapObjectFixture {
protected:
    ClientVehicleOccupantsTest() : MapObjectFixture(OccupantRecords()) {}
    void SetUp() override {
        // The capture is built on the fixture's own host, and centre messages still arrive there:
        // tests read them from host.centerMessages and read sent messages from upstream.
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
        game->SetHud(&chat);
        game->SetStateBit(KorvaneGame::kBitOffline, false);
    }
    void TearDown() override {
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
        game->SetHud(&hud);
    }
    // Makes a shared vehicle, active and with 1000 health, and returns its client side. The result
    // is null when the type cannot be made or its client object is not a vehicle, so callers check
    // it.
    ClientVehicle* MakeVehicle(const std::string& type, uint16_t guid) {
        GameObject* shared = Make(type, guid);
        EXPECT_NE(shared, nullptr) << type;
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        shared->SetHealth(1000.0f);
        return dynamic_cast<ClientVehicle*>(Client(shared));
    }
    // The static_cast relies on the type name "avatar" giving an Avatar. The name passed in is the
    // one that appears in the chat lines.
    Avatar* MakeSoldier(uint16_t guid, const char16_t* name) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        avatar->SetActive(true);
        avatar->SetName(name);
        return avatar;
    }
    // Each call moves the player's role to the new soldier, which lets a loop over rows make a
    // fresh player every time. The name Ana is expected in the chat lines.
    Avatar* MakePlayer(uint16_t guid) {
        Avatar* avatar = MakeSoldier(guid, u"Ana");
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
    // Moves the clock and then runs the timed events at the new time. Both steps are needed, since
    // moving the clock alone would fire nothing.
    void Advance(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        manager->GetTimedEventManager()->Update(clock.Now());
    }
    std::vector<std::string> Dismounts() const { return upstream.Sent("DismountVehicleMsg"); }

    // Takes the base fixture's host, which is already built when the members of this class are.
    UpstreamCapture upstream{host};
    ClientObjectLink link;
    OccupantChatHud chat;
};

// Seats one soldier per row and then steps the clock to just before and exactly at each limit,
// which pins the delays to the millisecond. Any driver arms the first two timers, but just the
// player at the wheel gets the check for being under the terrain.
TEST_F(ClientVehicleOccupantsTest,
       ADriverArmsTheCollisionAndTerrainTimersThePlayerTheUnderTerrainCheck) {
    const struct {
        const char* name;
        bool player;
        uint32_t slot;
        bool driverTimers;
        bool underTerrain;
    } rows[] = {
        {"player drives", true, 0, true, true},
        {"another drives", false, 0, true, false},
        {"player rides", true, 2, false, false},
    };
    uint16_t guid = 100;
    for (const auto& row : rows) {
        ClientVehicle* car = MakeVehicle("car", guid++);
        ASSERT_NE(car, nullptr);
        Avatar* soldier = row.player ? MakePlayer(guid++) : MakeSoldier(guid++, u"Bo");
        car->GetVehicle()->AddChild(soldier, row.slot);
        // The event is pending at once on boarding, although its flag is set later.
        EXPECT_EQ(car->HasPendingEvent(ClientVehicle::kEventTerrainChecks), row.driverTimers)
            << row.name;
        EXPECT_EQ(car->HasPendingEvent(ClientVehicle::kEventUnderTerrain), row.underTerrain)
            << row.name;
        // The terrain checks are armed 2.5 s later.
        Advance(2499);
        // At 2499 ms the event has not yet run, so the flag must still be clear even for a driver.
        EXPECT_EQ(car->GetAuxFlags() & ClientVehicle::kAuxTerrainChecks, 0u) << row.name;
        Advance(1);
        EXPECT_EQ((car->GetAuxFlags() & ClientVehicle::kAuxTerrainChecks) != 0, row.driverTimers)
            << row.name;
        // Collisions count from 3 s on.
        Advance(499);
        // The clock stands at 2500 + 499 = 2999 ms after boarding.
        EXPECT_EQ(car->GetAuxFlags() & ClientVehicle::kAuxCollisionArmed, 0u) << row.name;
        // This last millisecond makes the full 3000.
        Advance(1);
        EXPECT_EQ((car->GetAuxFlags() & ClientVehicle::kAuxCollisionArmed) != 0, row.driverTimers)
            << row.name;
        car->GetVehicle()->RemoveChild(soldier);
        // Leaving cancels the check. It matters for the row where the player drives, as in the
        // others it was never pending.
        EXPECT_FALSE(car->HasPendingEvent(ClientVehicle::kEventUnderTerrain)) << row.name;
    }
}

// Six seat changes give four lines. What decides is whether the player is aboard, whether the
// soldier is the player himself, and whether he is alive when he leaves.
TEST_F(ClientVehicleOccupantsTest, EnterAndLeaveLinesGoToThePlayerInTheRightForm) {
    ClientVehicle* car = MakeVehicle("car", 40);
    ASSERT_NE(car, nullptr);
    Avatar* player = MakePlayer(41);
    Avatar* other = MakeSoldier(42, u"Bo");
    // A soldier boarding a vehicle the player is not in: nothing.
    car->GetVehicle()->AddChild(other, 1);
    EXPECT_TRUE(chat.lines.empty());
    // From here on the player is aboard and hears of the others. His own boarding uses the "_self"
    // form of the key.
    car->GetVehicle()->AddChild(player, 2);
    car->GetVehicle()->RemoveChild(other);
    car->GetVehicle()->AddChild(other, 0);
    // A dead soldier leaves without a line.
    other->AssignFlag(GameObject::kFlagDestroyed, true);
    // The player is still aboard, so it is the destroyed flag alone that keeps this line away.
    car->GetVehicle()->RemoveChild(other);
    // The player leaves last; had he left earlier, the silence about the dead soldier would prove
    // nothing.
    car->GetVehicle()->RemoveChild(player);
    // The last part of each line is the name of the seat from the record, so slot 2 gives
    // @passenger and slot 0 gives @driver.
    EXPECT_EQ(chat.lines, (std::vector<std::string>{
                              "@vehicle_enter_avatar_self|Ana|@passenger",
                              "@vehicle_exit_avatar|Bo|@gunner",
                              "@vehicle_enter_avatar|Bo|@driver",
                              "@vehicle_exit_avatar_self|Ana|@passenger",
                          }));
}

// The drop pod has the same record as the car, so its silence can only come from its type name.
// The parked car is an ordinary one that is silent because of its parent.
TEST_F(ClientVehicleOccupantsTest, DropPodsAndVehiclesInBuildingsKeepQuiet) {
    Avatar* player = MakePlayer(41);
    ClientVehicle* pod = MakeVehicle("droppod", 40);
    ASSERT_NE(pod, nullptr);
    pod->GetVehicle()->AddChild(player, 0);
    pod->GetVehicle()->RemoveChild(player);
    ClientVehicle* parked = MakeVehicle("car", 50);
    GameObject* garage = Make("garage", 51);
    ASSERT_NE(garage, nullptr);
    // The car must be in the garage before the player boards, or his boarding would print a line.
    ASSERT_TRUE(parked->GetGameObject()->SetParent(garage, 0));
    parked->GetVehicle()->AddChild(player, 0);
    // Covers boarding and leaving the pod and boarding the parked car.
    EXPECT_TRUE(chat.lines.empty()) << ::testing::PrintToString(chat.lines);
    parked->GetVehicle()->RemoveChild(player);
}

// Sets controls and flags by hand, then lets the rider and the driver leave in turn. The rider
// goes first, to show that it is the driver's seat that counts and not the act of leaving.
TEST_F(ClientVehicleOccupantsTest, ALeavingDriverTakesTheControlsAlongAPassengerDoesNot) {
    ClientVehicle* car = MakeVehicle("car", 40);
    ASSERT_NE(car, nullptr);
    Avatar* driver = MakeSoldier(41, u"Bo");
    Avatar* rider = MakeSoldier(42, u"Cy");
    car->GetVehicle()->AddChild(driver, 0);
    car->GetVehicle()->AddChild(rider, 2);
    // The flag bits that a leaving driver must clear. Bits left out of this list are not checked,
    // apart from the force field one below.
    const uint32_t driving[] = {0, 1, 2, 3, 7, 8, 9, 10, 14};
    for (uint32_t bit : driving) {
        car->GetVehicleFlags().Set(bit);
    }
    // Set as a counterexample: it must survive, so a leaving driver may not simply wipe the whole
    // flag set.
    car->GetVehicleFlags().Set(ClientVehicle::kForceFieldState19);
    car->SetThrottle(0.5f);
    car->SetSteerInput(0.7f);
    car->SetReportedSpeed(6.0f);
    car->GetVehicle()->RemoveChild(rider);
    // One bit and the throttle stand for the rest here; both must be untouched after the rider has
    // left.
    EXPECT_TRUE(car->GetVehicleFlags().Test(2));
    EXPECT_FLOAT_EQ(car->GetThrottle(), 0.5f);
    car->GetVehicle()->RemoveChild(driver);
    for (uint32_t bit : driving) {
        EXPECT_FALSE(car->GetVehicleFlags().Test(bit)) << bit;
    }
    EXPECT_TRUE(car->GetVehicleFlags().Test(ClientVehicle::kForceFieldState19));
    EXPECT_FLOAT_EQ(car->GetThrottle(), 0.0f);
    EXPECT_FLOAT_EQ(car->GetSteerInput(), 0.0f);
    EXPECT_FLOAT_EQ(car->GetSpeed(), 0.0f);

    // Steering held by game code stays held.
    car->GetVehicle()->AddChild(driver, 0);
    // Set after boarding and before leaving. With the forced bits on, the reset must skip the
    // steering and the speed, so -0.4 and 6.0 are still there afterwards.
    car->GetStateBits().Set(ClientVehicle::kSteerForced);
    car->GetStateBits().Set(ClientVehicle::kThrottleForced);
    car->SetSteerInput(-0.4f);
    car->SetReportedSpeed(6.0f);
    car->GetVehicle()->RemoveChild(driver);
    EXPECT_FLOAT_EQ(car->GetSteerInput(), -0.4f);
    EXPECT_FLOAT_EQ(car->GetSpeed(), 6.0f);
}

// Runs the same steps at 100 and at 101 health. The control bit depends on the health, while the
// camera is pulled out in both cases.
TEST_F(ClientVehicleOccupantsTest,
       ThePlayerAtTheWheelOfAWreckHasNoControlAndTheChaseCameraKeepsItsDistance) {
    CameraManager camera;
    // The camera is local to this test, so the game's pointer is set back to null before the test
    // ends.
    game->SetCameraManager(&camera);
    struct Case {
        const char* what;
        float health;
        bool controlLost;
    };
    // The last tenth of 1000 is 100: at it the car is beyond control.
    const Case cases[] = {{"at the last tenth", 100.0f, true}, {"above it", 101.0f, false}};
    uint16_t guid = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientVehicle* car = MakeVehicle("frail_car", guid++);
        ASSERT_NE(car, nullptr);
        // Lowered before anyone boards, because the test expects the limit to have been looked at
        // once the player is seated.
        car->GetGameObject()->SetHealth(c.health);
        // Another soldier at the wheel changes nothing of the player's.
        Avatar* other = MakeSoldier(guid++, u"Bo");
        car->GetVehicle()->AddChild(other, 0);
        EXPECT_FALSE(car->GetStateBits().Test(ClientVehicle::kCarrierActionsOnly));
        car->GetVehicle()->RemoveChild(other);
        // The zoom is put back for every row, since the row before left it at 12.
        camera.ResetZoom();
        const float zoomBefore = camera.GetZoom();
        // If the zoom already started at 12 or more, the check for pulling out could pass without
        // anything happening.
        ASSERT_LT(zoomBefore, 12.0f);
        Avatar* player = MakePlayer(guid++);
        car->GetVehicle()->AddChild(player, 0);
        ASSERT_EQ(player->GetParent(), car->GetGameObject());
        EXPECT_EQ(car->GetStateBits().Test(ClientVehicle::kCarrierActionsOnly), c.controlLost);
        // Comes from the mincamdist of frail_car.
        EXPECT_FLOAT_EQ(camera.GetZoom(), 12.0f) << "pulled out to the nearest distance";
        car->GetVehicle()->RemoveChild(player);
    }
    game->SetCameraManager(nullptr);
}

// Full detail is held for the player's sake, so his leaving drops it, while another soldier's
// leaving does not touch it.
TEST_F(ClientVehicleOccupantsTest, ThePlayerLeavingTakesTheFullDetailOfTheVehicleAlong) {
    const struct {
        const char* who;
        bool player;
        bool keepsFullDetail;
    } rows[] = {
        {"the player", true, false},
        {"another soldier", false, true},
    };
    uint16_t guid = 800;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.who);
        ClientVehicle* car = MakeVehicle("drawn_car", guid++);
        ASSERT_NE(car, nullptr);
        // The client object holds a handle; Validate turns it into the mesh, whose flag can then
        // be read directly.
        auto* mesh = engine3d::Validate::Get<engine3d::MeshSequence>(car->GetMeshSequence(0),
                                                                     "ClientVehicleOccupantsTest");
        ASSERT_NE(mesh, nullptr);
        Avatar* soldier = row.player ? MakePlayer(guid++) : MakeSoldier(guid++, u"Bo");
        car->GetVehicle()->AddChild(soldier, 2);
        // What the player's behaviour keeps while he sits in it.
        car->SetFullDetail(true);
        // Makes sure the flag was on, as otherwise the player's row would pass without any change.
        ASSERT_TRUE(mesh->HasFlag(engine3d::MeshSequence::kFullResolution));
        car->GetVehicle()->RemoveChild(soldier);
        EXPECT_EQ(mesh->HasFlag(engine3d::MeshSequence::kFullResolution), row.keepsFullDetail);
    }
}

// In a car tied to its driver's cloak, the car ends up cloaked only if the soldier in slot 0 wears
// suit 3 and is cloaked. A car without that tie keeps its own state whoever drives.
TEST_F(ClientVehicleOccupantsTest, ACarThatCloaksWithItsDriverTakesHisCloakAtTheWheel) {
    const struct {
        const char* what;
        const char* type;
        int32_t suit;
        bool driverCloaked, carCloakedBefore;
        uint32_t slot;
        bool carCloaked;
    } rows[] = {
        // A stealth suit at the wheel and the car agree (the soldier took
        // the car's state as he sat down).
        {"a cloaked stealth suit drives", "shade_car", 3, true, true, 0, true},
        {"an uncloaked stealth suit drives", "shade_car", 3, false, false, 0, false},
        {"a cloaked other suit drives", "shade_car", 1, true, true, 0, false},
        {"a cloaked stealth suit rides", "shade_car", 3, true, false, 2, false},
        {"a car that cloaks by itself", "lone_shade_car", 1, false, true, 0, true},
    };
    uint16_t guid = 900;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ClientVehicle* car = MakeVehicle(row.type, guid++);
        ASSERT_NE(car, nullptr);
        GameObject& shared = *car->GetGameObject();
        // Without this a type that cannot cloak at all would pass the rows that expect no cloak.
        ASSERT_TRUE(shared.CanCloak());
        // The state before boarding is part of each row. In the third row the car starts cloaked
        // and must lose it, because suit 1 at the wheel does not count.
        shared.AssignFlag(GameObject::kFlagCloaked, row.carCloakedBefore);
        Avatar* soldier = MakeSoldier(guid++, u"Bo");
        soldier->SetExosuit(row.suit, 0);
        ASSERT_EQ(soldier->GetArmorType(), row.suit);
        // Set after the suit, so that changing the suit cannot disturb it.
        soldier->AssignFlag(GameObject::kFlagCloaked, row.driverCloaked);
        car->GetVehicle()->AddChild(soldier, row.slot);
        EXPECT_EQ(shared.IsCloaked(), row.carCloaked);
        car->GetVehicle()->RemoveChild(soldier);
    }
}

// The soldier takes over the vehicle's state while he boards and gives it up when he leaves. The
// solid row shows that boarding by itself does not make him translucent.
TEST_F(ClientVehicleOccupantsTest, ASoldierBoardingATranslucentVehicleIsTranslucentToo) {
    uint16_t guid = 950;
    for (const bool translucent : {true, false}) {
        SCOPED_TRACE(translucent ? "translucent" : "solid");
        ClientVehicle* car = MakeVehicle("car", guid++);
        ASSERT_NE(car, nullptr);
        // Set before boarding, since the test expects the soldier to pick it up as he gets in.
        car->SetTranslucent(translucent);
        Avatar* soldier = MakeSoldier(guid++, u"Bo");
        ClientGameObject* client = Client(soldier);
        ASSERT_NE(client, nullptr);
        car->GetVehicle()->AddChild(soldier, 2);
        EXPECT_EQ(client->TestFlag(ClientObjectFlags::kTranslucent), translucent);
        car->GetVehicle()->RemoveChild(soldier);
        EXPECT_FALSE(client->TestFlag(ClientObjectFlags::kTranslucent)) << "solid again outside";
    }
}

// At a speed of 2.0 the request is a plain dismount and at 2.5 it is a bail, so the limit itself
// still counts as slow. A driver at speed needs a type that allows bailing, and a rider bails only
// while somebody drives.
TEST_F(ClientVehicleOccupantsTest, BailingFollowsTheSeatTheSpeedAndTheType) {
    const struct {
        const char* name;
        const char* type;
        uint32_t slot;
        bool otherDriver;
        float speed;
        const char* centre;
        const char* sent;  // the dismount's flag1: 0 dismount, 1 bail, "" nothing
    } rows[] = {
        {"driver may not bail", "car", 0, false, 10.0f, "@Bail_DriversCannotBail|2000", ""},
        {"driver at 2.0 dismounts", "bail_car", 0, false, 2.0f, "", "0"},
        {"driver of a bail type", "bail_car", 0, false, 2.5f, "", "1"},
        {"rider at speed bails", "car", 2, true, 10.0f, "", "1"},
        {"rider at 2.0 dismounts", "car", 2, true, 2.0f, "", "0"},
        {"rider without driver", "car", 2, false, 10.0f, "", "0"},
    };
    uint16_t guid = 100;
    for (const auto& row : rows) {
        host.centerMessages.clear();
        // The capture keeps the messages of earlier rows, so each row compares against the count
        // taken here.
        const size_t before = Dismounts().size();
        ClientVehicle* car = MakeVehicle(row.type, guid++);
        ASSERT_NE(car, nullptr);
        Avatar* player = MakePlayer(guid++);
        car->GetVehicle()->AddChild(player, row.slot);
        if (row.otherDriver) {
            // Without a driver the rider gets a plain dismount even at 10.0, as the last row
            // shows.
            car->GetVehicle()->AddChild(MakeSoldier(guid++, u"Bo"), 0);
        }
        car->SetReportedSpeed(row.speed);
        (void)car->RequestBail();
        // An empty text in the row means that no centre message may appear at all.
        EXPECT_EQ(host.centerMessages, row.centre[0] != 0 ? std::vector<std::string>{row.centre}
                                                          : std::vector<std::string>{})
            << row.name;
        const std::vector<std::string> sent = Dismounts();
        // A refused request must send nothing, so there is no message left to look at for this
        // row.
        if (row.sent[0] == 0) {
            EXPECT_EQ(sent.size(), before) << row.name;
            continue;
        }
        ASSERT_EQ(sent.size(), before + 1) << row.name;
        // Searches the text of the newest message; flag1 is 0 for a dismount and 1 for a bail.
        EXPECT_NE(sent.back().find(std::string("flag1=") + row.sent), std::string::npos)
            << row.name << ": " << sent.back();
    }
}

// The building is checked whatever the seat: a passenger, who could otherwise get out, is refused
// as well. He gets a message on screen, and nothing goes to the server.
TEST_F(ClientVehicleOccupantsTest, AVehicleInABuildingCannotBeBailedFrom) {
    ClientVehicle* car = MakeVehicle("car", 40);
    GameObject* garage = Make("garage", 41);
    ASSERT_TRUE(car->GetGameObject()->SetParent(garage, 0));
    Avatar* player = MakePlayer(42);
    car->GetVehicle()->AddChild(player, 2);
    EXPECT_FALSE(car->RequestBail());
    ASSERT_EQ(host.centerMessages.size(), 1u);
    // Finding the text at position 0 makes this a test of the prefix, so what follows the key does
    // not matter here.
    EXPECT_EQ(host.centerMessages[0].rfind("@CannotBailFromObject", 0), 0u)
        << host.centerMessages[0];
    EXPECT_TRUE(Dismounts().empty());
}

// Going onto the pad takes the car out of sight and zeroes its controls, and coming off it brings
// the car back. Nobody is aboard, so none of this depends on a driver.
TEST_F(ClientVehicleOccupantsTest, ACreationPadHidesItsVehicleUntilItLetsItGo) {
    ClientVehicle* car = MakeVehicle("car", 40);
    ASSERT_NE(car, nullptr);
    GameObject* pad = Make("bay_pad", 41);
    ASSERT_NE(pad, nullptr);
    // Both controls start away from zero, so that the zeroing on the pad can be seen.
    car->SetThrottle(0.6f);
    car->SetSteerInput(0.5f);
    ASSERT_TRUE(car->GetGameObject()->SetParent(pad, 0));
    EXPECT_FLOAT_EQ(car->GetAlphaScale(), 0.0f);
    // The car keeps the guid of its pad, 41 here.
    EXPECT_EQ(car->GetCreationPadGuid(), 41);
    EXPECT_FLOAT_EQ(car->GetThrottle(), 0.0f);
    EXPECT_FLOAT_EQ(car->GetSteerInput(), 0.0f);
    ASSERT_TRUE(car->GetGameObject()->SetParent(nullptr, 0));
    EXPECT_FLOAT_EQ(car->GetAlphaScale(), 1.0f);
    // A cloaked vehicle on a pad is left to its cloak.
    ClientVehicle* ghost = MakeVehicle("car", 42);
    ghost->GetGameObject()->AssignFlag(GameObject::kFlagCloaked, true);
    // Remembered because the cloak decides the value; the test asks only that the pad does not
    // change it.
    const float before = ghost->GetAlphaScale();
    ASSERT_TRUE(ghost->GetGameObject()->SetParent(pad, 1));
    EXPECT_FLOAT_EQ(ghost->GetAlphaScale(), before);
}

// Calls OnDriverSeated directly, without seating anybody, so the flag on the soldier is the only
// thing that differs between the two calls.
TEST_F(ClientVehicleOccupantsTest, OnlyThePlayersOwnDriverGetsTheGravityBoost) {
    ClientVehicle* car = MakeVehicle("car", 40);
    ASSERT_NE(car, nullptr);
    Avatar* other = MakeSoldier(41, u"Bo");
    auto* otherClient = dynamic_cast<ClientAvatar*>(Client(other));
    ASSERT_NE(otherClient, nullptr);
    car->OnDriverSeated(*otherClient);
    EXPECT_FALSE(car->GetStateBits().Test(23));
    // The flag is set by hand in place of SetPlayerObject, which keeps the rest of the game's idea
    // of the player out of the test.
    otherClient->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    car->OnDriverSeated(*otherClient);
    EXPECT_TRUE(car->GetStateBits().Test(23));
    EXPECT_TRUE(car->GetStateBits().Test(ClientVehicle::kLocalDriverSeated));
    // The boost ends with the driver's leaving.
    car->GetVehicle()->AddChild(other, 0);
    // The boost was given without boarding, so the soldier is seated first in order to have a real
    // leaving.
    car->GetVehicle()->RemoveChild(other);
    EXPECT_FALSE(car->GetStateBits().Test(23));
}

// A seat change the vehicle shows without its animation asks for a look
// at the seats in the next frame: a soldier in an enclosed seat is taken
// out of sight, one in an open seat is not.
TEST_F(ClientVehicleOccupantsTest, AnEnclosedSeatHidesItsSoldierFromTheNextFrameOn) {
    ClientVehicle* car = MakeVehicle("closed_car", 40);
    ASSERT_NE(car, nullptr);
    Avatar* driver = MakeSoldier(41, u"Bo");
    Avatar* gunner = MakeSoldier(42, u"Cy");
    car->GetVehicle()->AddChild(driver, 0);
    car->GetVehicle()->AddChild(gunner, 1);
    ClientGameObject* shownDriver = Client(driver);
    ClientGameObject* hiddenGunner = Client(gunner);
    ASSERT_NE(shownDriver, nullptr);
    ASSERT_NE(hiddenGunner, nullptr);
    for (ClientGameObject* soldier : {shownDriver, hiddenGunner}) {
        // Both soldiers are put in plain view first, so whatever is hidden later was hidden by the
        // look at the seats.
        soldier->SetFlag(ClientObjectFlags::kHiddenInContainer, false);
        soldier->SetFlag(ClientObjectFlags::kVisible, true);
    }
    // Cleared so that the check after the update can tell that the look has set it again.
    car->GetStateBits().Clear(ClientVehicle::kLocalDriverSeated);
    // The gunner's mount shown at once (this type has no animations).
    EXPECT_FALSE(car->PlayMountAnimation(InternName("gunner"), nullptr, true, 1));
    EXPECT_FALSE(hiddenGunner->TestFlag(ClientObjectFlags::kHiddenInContainer))
        << "not before the frame";
    (void)car->Update(0.0f);
    // The gunner's seat has hideavatar, so he is hidden and marked as hidden in a container; the
    // driver's seat has not, and he keeps both flags as they were.
    EXPECT_TRUE(hiddenGunner->TestFlag(ClientObjectFlags::kHiddenInContainer));
    EXPECT_FALSE(hiddenGunner->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_FALSE(shownDriver->TestFlag(ClientObjectFlags::kHiddenInContainer));
    EXPECT_TRUE(shownDriver->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_TRUE(car->GetStateBits().Test(ClientVehicle::kLocalDriverSeated));
    // The look is taken once: a soldier shown again stays shown.
    hiddenGunner->SetFlag(ClientObjectFlags::kVisible, true);
    (void)car->Update(0.0f);
    // Had the second update looked at the seats again, the gunner would have lost this flag once
    // more.
    EXPECT_TRUE(hiddenGunner->TestFlag(ClientObjectFlags::kVisible));
    // An open seat's mount asks for the look as well, and hides nobody.
    ClientVehicle* open = MakeVehicle("car", 50);
    Avatar* rider = MakeSoldier(51, u"Di");
    // Slot 1 again, the same seat as in the closed car, so the record's hideavatar key is all that
    // differs.
    open->GetVehicle()->AddChild(rider, 1);
    Client(rider)->SetFlag(ClientObjectFlags::kHiddenInContainer, false);
    (void)open->PlayMountAnimation(InternName("gunner"), nullptr, true, 1);
    (void)open->Update(0.0f);
    EXPECT_FALSE(Client(rider)->TestFlag(ClientObjectFlags::kHiddenInContainer));
    // Shows that the look did take place, and that nobody was hidden by it.
    EXPECT_TRUE(open->GetStateBits().Test(ClientVehicle::kLocalDriverSeated));
}

// A soldier in an open seat is shown and drawn with his vehicle; in an
// enclosed seat he is hidden once he sits.
TEST_F(ClientVehicleOccupantsTest, ASeatedSoldierIsShownByHisSeatRecord) {
    ClientVehicle* open = MakeVehicle("car", 60);
    ASSERT_NE(open, nullptr);
    Avatar* rider = MakeSoldier(61, u"Ed");
    open->GetVehicle()->AddChild(rider, 2);
    ClientGameObject* seen = Client(rider);
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_FALSE(seen->TestFlag(ClientObjectFlags::kHiddenInContainer));
    // Cleared by hand, so the flag can only come back through the vehicle's Render.
    seen->SetFlag(ClientObjectFlags::kDrawn, false);
    open->Render(ClientRenderContext{});
    EXPECT_TRUE(seen->TestFlag(ClientObjectFlags::kDrawn)) << "drawn with the vehicle";

    ClientVehicle* closed = MakeVehicle("closed_car", 62);
    ASSERT_NE(closed, nullptr);
    Avatar* seated = MakeSoldier(64, u"Gi");
    auto* seatedClient = dynamic_cast<ClientAvatar*>(Client(seated));
    ASSERT_NE(seatedClient, nullptr);
    // Set before he boards, so that he counts as already sitting and is hidden at once, with no
    // update in between.
    seatedClient->GetStateBits().Set(ClientAvatar::kBitSeated);
    closed->GetVehicle()->AddChild(seated, 1);
    EXPECT_FALSE(seatedClient->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_TRUE(seatedClient->TestFlag(ClientObjectFlags::kHiddenInContainer));
}

// A vehicle carried in a transport's bay bails through the transport: only
// once it is fully loaded and only while the transport flies; then the
// server hears a cargo dismount that says whether the driver asks.
TEST_F(ClientVehicleOccupantsTest, ACarriedVehicleBailsOnlyFromAFlyingTransport) {
    // Bay state 3 is fully loaded and 2 is still loading. The rows change one thing at a time:
    // first the bay, then the transport's flight state, then the seat of the player who asks.
    const struct {
        const char* name;
        int32_t bayState;
        int32_t flight;
        uint32_t seat;
        const char* centre;
        const char* sent;  // the cargo dismount's flag2, "" for none
    } rows[] = {
        {"still loading", 2, ClientFlightVehicle::kFlying, 0,
         "@CargoWaitUntilMountDismountFinishes|2000", ""},
        {"landed", 3, 0, 0, "@CargoCannotBailUnlessFlying|2000", ""},
        {"hovering low (state 4)", 3, 4, 0, "@CargoCannotBailUnlessFlying|2000", ""},
        {"flying, the driver", 3, ClientFlightVehicle::kFlying, 0, "", "0"},
        {"flying (state 5), a rider", 3, ClientFlightVehicle::kFlyingMode5, 2, "", "1"},
        {"state 11 counts as flying", 3, 11, 0, "", "0"},
    };
    uint16_t guid = 100;
    for (const auto& row : rows) {
        // Messages add up over the rows, so each row counts from here.
        const size_t before = upstream.Sent("DismountVehicleCargoMsg").size();
        GameObject* transport = Make("lodestar", guid++, Vector3d(0, 0, 100));
        ASSERT_NE(transport, nullptr) << row.name;
        transport->SetActive(true);
        auto* lodestar = dynamic_cast<ClientFlightVehicle*>(Client(transport));
        ASSERT_NE(lodestar, nullptr) << row.name;
        ClientVehicle* car = MakeVehicle("car", guid++);
        Avatar* player = MakePlayer(guid++);
        // The player boards the car before the car goes into the bay, so he is carried along in
        // his seat.
        car->GetVehicle()->AddChild(player, row.seat);
        lodestar->GetVehicle()->AddChild(car->GetGameObject(), 1);
        ASSERT_EQ(car->GetGameObject()->GetParent(), transport) << row.name;
        ClientMountPoint* bay = lodestar->GetCargoMountRecord(1);
        ASSERT_NE(bay, nullptr) << row.name;
        // The loading state is written straight into the bay's record, so no loading has to be
        // played out.
        bay->state = row.bayState;
        lodestar->SetFlightStatus(row.flight);
        // Well above the speed at which a car on the ground is bailed from, and yet a landed
        // transport still refuses.
        car->SetReportedSpeed(30.0f);
        host.centerMessages.clear();
        // The return value says whether a message went out: true exactly for the rows that expect
        // one.
        EXPECT_EQ(car->RequestBail(), row.sent[0] != 0) << row.name;
        EXPECT_EQ(host.centerMessages, row.centre[0] != 0 ? std::vector<std::string>{row.centre}
                                                          : std::vector<std::string>{})
            << row.name;
        EXPECT_TRUE(Dismounts().empty()) << row.name << ": never a plain dismount";
        const std::vector<std::string> sent = upstream.Sent("DismountVehicleCargoMsg");
        if (row.sent[0] == 0) {
            EXPECT_EQ(sent.size(), before) << row.name;
            continue;
        }
        ASSERT_EQ(sent.size(), before + 1) << row.name;
        // The driver sends flag2=0 and a rider flag2=1, while flag1 is 1 for both.
        EXPECT_NE(sent.back().find(std::string("flag2=") + row.sent), std::string::npos)
            << row.name << ": " << sent.back();
        EXPECT_NE(sent.back().find("flag1=1"), std::string::npos) << sent.back();
    }
}

// A new vehicle this client drives off its creation pad, while the ground
// comes from ray traces, opens the bay's door: its driver uses the door
// nearest to the pad.  A vehicle another client moves, one without a
// driver, or one on the terrain map's ground leaves the door to others.
TEST_F(ClientVehicleOccupantsTest, DrivenOffItsPadTheDriverUsesTheNearestDoor) {
    // From the pad the doors are 110 - 100 = 10 and 160 - 100 = 60 away, so the one with guid 41
    // must be chosen.
    GameObject* pad = Make("bay_pad", 40, Vector3d(100, 100, 0));
    GameObject* near = Make("bay_door", 41, Vector3d(110, 100, 0));
    GameObject* far = Make("bay_door", 42, Vector3d(160, 100, 0));
    ASSERT_TRUE(pad != nullptr && near != nullptr && far != nullptr);
    const std::unique_ptr<CollisionSystem> ground = CollisionSystem::Create();
    // Declared after the collision system it registers, so it goes away first and the service
    // never points at a destroyed object.
    const ScopedService<CollisionSystem> groundService(ground.get());
    // The first row meets all three conditions, and each of the others breaks exactly one of them.
    const struct {
        const char* what;
        bool local;
        bool driver;
        bool rayTraced;
        bool used;
    } rows[] = {
        {"driven here", true, true, true, true},
        {"driven elsewhere", false, true, true, false},
        {"no driver", true, false, true, false},
        {"on the terrain map", true, true, false, false},
    };
    uint16_t guid = 100;
    for (const auto& row : rows) {
        ground->SetGroundFromRayTraces(row.rayTraced);
        ClientVehicle* car = MakeVehicle("car", guid++);
        ASSERT_NE(car, nullptr) << row.what;
        Avatar* driver = MakeSoldier(guid++, u"Bo");
        // The soldier is made in any case, but without a seat he is not the car's driver.
        if (row.driver) {
            car->GetVehicle()->AddChild(driver, 0);
        }
        if (row.local) {
            // This behaviour is what makes the car one that this client moves.
            car->SetBehavior(std::make_unique<LocalVehicleBehavior>());
        }
        const size_t before = upstream.Sent("UseItemMessage").size();
        ASSERT_TRUE(car->GetGameObject()->SetParent(pad, 0)) << row.what;
        // Going onto the pad must not use a door; the use belongs to the moment the pad lets the
        // car go.
        EXPECT_EQ(upstream.Sent("UseItemMessage").size(), before) << "not on the way in";
        ASSERT_TRUE(car->GetGameObject()->SetParent(nullptr, 0)) << row.what;
        const std::vector<std::string> uses = upstream.Sent("UseItemMessage");
        // At most one use per car, even though there are two doors.
        ASSERT_EQ(uses.size(), before + (row.used ? 1u : 0u)) << row.what;
        if (row.used) {
            // The message names the driver as the user, not the car.
            EXPECT_NE(uses.back().find("userGuid=" + std::to_string(driver->GetGuid())),
                      std::string::npos)
                << uses.back();
            EXPECT_NE(uses.back().find("guid3=41"), std::string::npos) << uses.back();
            EXPECT_NE(uses.back().find("value1=25"), std::string::npos) << uses.back();
        }
        // Takes the local behaviour off again, so the cars of finished rows are no longer moved
        // from here.
        car->SetBehavior(nullptr);
    }
}

// A gunner sitting down sets his seat's mounts to aim from the car's
// attitude: the turret of its own takes the heading alone (heard once, and
// not again while it stays), the raising mount is sent down. Getting up
// rests them: the aims go to zero, the gun stops counting its rounds and
// the turret that turns its gunner swings back to its default angles.
TEST_F(ClientVehicleOccupantsTest, TheGunnersMountsAimFromTheCarWhileHeSitsAndRestWhenHeLeaves) {
    MountsTurnedHeard heard;
    ASSERT_TRUE(manager->AddCodeObserver(&heard, Vehicle_ClientStateChanged));
    ClientVehicle* car = MakeVehicle("turret_car", 40);
    ASSERT_NE(car, nullptr);
    Vehicle& vehicle = *car->GetVehicle();
    // The heading is negative on purpose: wrapped into 0 to 16383, -4096 becomes 16384 - 4096 =
    // 12288, which is what the mounts must show.
    vehicle.SetOrientation(100, 200, -4096);
    const std::vector<VehicleWeaponMountPoint*>& mounts =
        vehicle.GetMountPoint(1)->GetWeaponMountPoints();
    ASSERT_EQ(mounts.size(), 3u);
    auto* own = ClientVehicleWeaponMountPoint::Of(mounts[0]);
    auto* raising = ClientVehicleWeaponMountPoint::Of(mounts[1]);
    auto* turning = ClientVehicleWeaponMountPoint::Of(mounts[2]);
    ASSERT_TRUE(own != nullptr && raising != nullptr && turning != nullptr);
    GameObject* cannon = Make("cannon", 41);
    ASSERT_NE(cannon, nullptr);
    // A weapon goes into the child slot of its mount, which the mount itself knows.
    vehicle.AddChild(cannon, static_cast<uint32_t>(mounts[2]->mSlotIndex));
    ASSERT_EQ(mounts[2]->GetWeapon(), cannon);
    // An aim unlike both the car's heading and the default angles, so any change to it can be
    // noticed.
    mounts[2]->SetAimAngles(0, 0, 5000);
    // Drops whatever the steps so far have made the observer hear.
    heard.count = 0;

    Avatar* gunner = MakeSoldier(42, u"Bo");
    vehicle.AddChild(gunner, 1);
    using Angles = std::array<int32_t, 3>;
    for (const ClientVehicleWeaponMountPoint* mount : {own, raising, turning}) {
        // All three mounts get the full attitude of the car as their target, but what each does
        // with it differs, as the next checks show.
        EXPECT_EQ(mount->targetAngles, (Angles{100, 200, 12288}));
    }
    // The turret of its own takes over just the third angle; the car's 100 and 200 are left out.
    EXPECT_EQ(mounts[0]->GetAimAngles(), (Angles{0, 0, 12288}));
    // The value is elevationmin from the record of weapon point 2.
    EXPECT_FLOAT_EQ(raising->elevationTarget, 0.5f);
    EXPECT_EQ(mounts[2]->GetAimAngles(), (Angles{0, 0, 5000})) << "turned by its gunner only";
    // One message for the one mount whose aim has really changed.
    EXPECT_EQ(heard.count, 1);

    auto* gun = static_cast<Weapon*>(cannon);
    // Switched on by hand, so that getting up has something to switch off.
    gun->AssignState(Weapon::kStateCountsAmmo, true);
    vehicle.RemoveChild(gunner);
    for (const ClientVehicleWeaponMountPoint* mount : {own, raising, turning}) {
        EXPECT_EQ(mount->targetAngles, (Angles{0, 0, 0}));
    }
    EXPECT_FALSE(gun->TestState(Weapon::kStateCountsAmmo));
    // Read from the record instead of being written out here; the mask wraps each heading into one
    // turn, as the mount does.
    const int32_t* rest = mounts[2]->GetProperties()->defaultOrientation;
    EXPECT_NE(rest[2], 0);
    EXPECT_EQ(mounts[2]->GetAimAngles(), (Angles{rest[0], rest[1], rest[2] & 16383}));
    // Of the three mounts, only the turning one moves its aim when the gunner gets up, which adds
    // one message to the first.
    EXPECT_EQ(heard.count, 2);

    // Back in the same seat of the same car: the turret of its own already
    // keeps the heading, the turning one asks nothing.
    vehicle.AddChild(gunner, 1);
    EXPECT_EQ(heard.count, 2);
    vehicle.RemoveChild(gunner);
    // The observer lives on the stack, so it must be taken off the manager before the test
    // returns.
    manager->RemoveCodeObserver(&heard, Vehicle_ClientStateChanged);
}

// Whoever gets out, the car takes up its cloak's fade again: a cloaked car
// still seen fades out, an uncloaked one not fully seen fades in.
TEST_F(ClientVehicleOccupantsTest, AnOccupantLeavingLetsTheCarTakeUpItsCloaksFadeAgain) {
    // The alpha after depends on the cloak alone: 0 when cloaked and 255 when not. Two rows
    // already start at that value and must stay there.
    const struct {
        const char* what;
        bool cloaked;
        uint32_t alphaBefore;
        uint32_t alphaAfter;
    } rows[] = {
        {"cloaked and seen", true, 255, 0},
        {"cloaked and gone", true, 0, 0},
        {"uncloaked and half seen", false, 100, 255},
        {"uncloaked and seen", false, 255, 255},
    };
    uint16_t guid = 60;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ClientVehicle* car = MakeVehicle("lone_shade_car", guid++);
        ASSERT_NE(car, nullptr);
        Avatar* rider = MakeSoldier(guid++, u"Bo");
        car->GetVehicle()->AddChild(rider, 2);
        // Set once the rider is aboard, so that his boarding cannot react to it and only his
        // leaving is tested.
        car->GetGameObject()->AssignFlag(GameObject::kFlagCloaked, row.cloaked);
        // Puts the car in the middle of a fade, which the check below confirms before the rider
        // leaves.
        car->SetAlpha(row.alphaBefore, 0, 0, 0, true);
        ASSERT_EQ(car->GetAlpha(), row.alphaBefore);
        car->GetVehicle()->RemoveChild(rider);
        // Read with no update in between, so the new value must be there as soon as he has left.
        EXPECT_EQ(car->GetAlpha(), row.alphaAfter);
    }
}

// Equipment put on a mount that asks for it hangs on the mount's bones;
// a mount whose bone the car lacks, or one that asks nothing, leaves it.
TEST_F(ClientVehicleOccupantsTest, ConsoleOnARackThatAsksForItHangsFromTheRacksBone) {
    const struct {
        const char* type;
        bool hangs;
    } rows[] = {{"rack_car", true}, {"boneless_rack_car", false}, {"loose_rack_car", false}};
    uint16_t guid = 70;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        ClientVehicle* car = MakeVehicle(row.type, guid++);
        ASSERT_NE(car, nullptr);
        GameObject* console = Make("rack_console", guid++);
        ASSERT_NE(console, nullptr);
        Vehicle& vehicle = *car->GetVehicle();
        int32_t slot = -1;
        // Looks for the first equipment mount among the first eight slots, since the record does
        // not say which child slot it gets.
        for (int32_t n = 0; n < 8 && slot < 0; ++n) {
            if (vehicle.GetEquipmentMount(n) != nullptr) {
                slot = n;
            }
        }
        ASSERT_GE(slot, 0);
        vehicle.AddChild(console, static_cast<uint32_t>(slot));
        // The console becomes a child of the car in every row. Whether its mesh hangs on the car's
        // mesh is a separate matter, tested below.
        ASSERT_EQ(console->GetParent(), car->GetGameObject());
        auto* box = engine3d::Validate::Get<engine3d::MeshSequence>(
            Client(console)->GetMeshSequence(0), "ClientVehicleOccupantsTest");
        auto* body = engine3d::Validate::Get<engine3d::MeshSequence>(car->GetMeshSequence(0),
                                                                     "ClientVehicleOccupantsTest");
        ASSERT_TRUE(box != nullptr && body != nullptr);
        // The parent is compared by address, so a console hanging on some other mesh would not
        // pass.
        EXPECT_EQ(box->GetParent() == body, row.hangs);
    }
}

// A landed transport that lets a car go is remembered until both bodies
// are kept apart; a transport destroyed or gone meanwhile is forgotten.
TEST_F(ClientVehicleOccupantsTest, ALandedTransportIsForgottenOnceItIsDestroyedOrGone) {
    const struct {
        const char* what;
        int end;  // 0 none, 1 destroyed, 2 gone
        uint16_t remembered;
    } rows[] = {{"still there", 0, 110}, {"destroyed", 1, 0}, {"gone", 2, 0}};
    uint16_t guid = 110;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Kept apart because guid moves on with each object made; the rows use 110, 120 and 130
        // for their transports.
        const uint16_t transportGuid = guid;
        GameObject* transport = Make("lodestar", guid++, Vector3d(0, 0, 0));
        ASSERT_NE(transport, nullptr);
        transport->SetActive(true);
        transport->SetHealth(1000.0f);
        auto* lodestar = dynamic_cast<ClientFlightVehicle*>(Client(transport));
        ASSERT_NE(lodestar, nullptr);
        // Status 0 means landed, the case in which a transport is remembered.
        lodestar->SetFlightStatus(0);
        ClientVehicle* car = MakeVehicle("car", guid++);
        ASSERT_NE(car, nullptr);
        lodestar->GetVehicle()->AddChild(car->GetGameObject(), 1);
        ASSERT_EQ(car->GetGameObject()->GetParent(), transport);
        lodestar->GetVehicle()->RemoveChild(car->GetGameObject());
        ASSERT_EQ(car->GetGameObject()->GetParent(), nullptr);
        // Holds in every row, so a zero further down means forgotten and not never remembered.
        ASSERT_EQ(car->GetCargoMount().GetRememberedCarrier(), transportGuid);
        if (row.end == 1) {
            transport->SetHealth(0.0f);
        } else if (row.end == 2) {
            manager->DestroyGameObject(transport, false);
            // The removal is looked at after a frame has passed.
            NextFrame();
        }
        // Zero stands for no carrier.
        EXPECT_EQ(car->GetCargoMount().GetRememberedCarrier(), row.end == 0 ? transportGuid : 0);
        guid = static_cast<uint16_t>(transportGuid + 10);
    }
}

// The player driving out of a transport's bay has his chase camera keep the
// car's distances; another driver leaves the player's camera alone.
TEST_F(ClientVehicleOccupantsTest, ThePlayerDrivingOutOfABayKeepsTheCarsCameraDistances) {
    CameraManager camera;
    game->SetCameraManager(&camera);
    uint16_t guid = 200;
    for (const bool player : {true, false}) {
        SCOPED_TRACE(player ? "the player drives" : "another drives");
        GameObject* transport = Make("lodestar", guid++, Vector3d(0, 0, 100));
        ASSERT_NE(transport, nullptr);
        transport->SetActive(true);
        auto* lodestar = dynamic_cast<ClientFlightVehicle*>(Client(transport));
        ASSERT_NE(lodestar, nullptr);
        // This type has a mincamdist of 12, the value the camera must end up at.
        ClientVehicle* car = MakeVehicle("frail_car", guid++);
        ASSERT_NE(car, nullptr);
        Avatar* driver = player ? MakePlayer(guid++) : MakeSoldier(guid++, u"Bo");
        car->GetVehicle()->AddChild(driver, 0);
        lodestar->GetVehicle()->AddChild(car->GetGameObject(), 1);
        ASSERT_EQ(car->GetGameObject()->GetParent(), transport);
        // Boarding has already pulled the player's camera out to 12, so it is put back here;
        // otherwise leaving the bay could not be seen to do anything.
        camera.ResetZoom();
        const float zoomBefore = camera.GetZoom();
        ASSERT_LT(zoomBefore, 12.0f);
        lodestar->GetVehicle()->RemoveChild(car->GetGameObject());
        ASSERT_EQ(car->GetGameObject()->GetParent(), nullptr);
        // For another driver the zoom must be exactly what it was, not merely below 12.
        EXPECT_FLOAT_EQ(camera.GetZoom(), player ? 12.0f : zoomBefore);
        car->GetVehicle()->RemoveChild(driver);
    }
    game->SetCameraManager(nullptr);
}

// A pad letting its new car go hands the car to its driver, and a car driven
// off here is seen from behind unless a gun is mounted at the wheel.
TEST_F(ClientVehicleOccupantsTest, APadLettingACarGoHandsItToItsDriverAndPicksTheView) {
    // Constructing it makes it the instance that the game code finds, as the next check confirms.
    KorvaneUI ui(1, nullptr);
    ASSERT_EQ(KorvaneUI::GetInstance(), &ui);
    GameObject* pad = Make("bay_pad", 300, Vector3d(100, 100, 0));
    ASSERT_NE(pad, nullptr);
    const struct {
        const char* type;
        bool gun;
        bool local;
        bool thirdPerson;
    } rows[] = {
        {"car", false, true, true},
        {"gun_car", true, true, false},
        {"car", false, false, false},
    };
    uint16_t guid = 310;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.type) + (row.local ? " driven here" : " driven elsewhere"));
        ClientVehicle* car = MakeVehicle(row.type, guid++);
        ASSERT_NE(car, nullptr);
        Vehicle& vehicle = *car->GetVehicle();
        // The mount in the record is not enough; the view depends on a gun being in it, so one is
        // put there.
        if (row.gun) {
            const std::vector<VehicleWeaponMountPoint*>& mounts =
                vehicle.GetMountPoint(0)->GetWeaponMountPoints();
            ASSERT_EQ(mounts.size(), 1u);
            GameObject* cannon = Make("cannon", guid++);
            ASSERT_NE(cannon, nullptr);
            vehicle.AddChild(cannon, static_cast<uint32_t>(mounts[0]->mSlotIndex));
            ASSERT_EQ(mounts[0]->GetWeapon(), cannon);
        }
        Avatar* driver = MakeSoldier(guid++, u"Bo");
        vehicle.AddChild(driver, 0);
        if (row.local) {
            car->SetBehavior(std::make_unique<LocalVehicleBehavior>());
        }
        ASSERT_TRUE(car->GetGameObject()->SetParent(pad, 0));
        // Takes the controller away while the car is on the pad, so the driver found there
        // afterwards was set by the pad's letting go.
        car->GetGameObject()->SetController(nullptr);
        // Starts from the opposite of the view the row names, so that for a car driven here a
        // change must happen.
        ui.SetThirdPersonView(!row.thirdPerson);
        ASSERT_TRUE(car->GetGameObject()->SetParent(nullptr, 0));
        // Holds in every row, also for the car that is driven elsewhere.
        EXPECT_EQ(car->GetGameObject()->GetController(), driver);
        // For a car driven elsewhere the view stays at the opposite value set above, untouched.
        EXPECT_EQ(ui.IsThirdPersonRequested(), row.local ? row.thirdPerson : !row.thirdPerson);
        car->SetBehavior(nullptr);
    }
}

// A car a pad lets go is drawn where the car stands, wherever its mesh was
// left while it waited on the pad.
TEST_F(ClientVehicleOccupantsTest, APadLettingACarGoPutsItsMeshWhereTheCarStands) {
    GameObject* pad = Make("bay_pad", 400, Vector3d(100, 100, 0));
    ASSERT_NE(pad, nullptr);
    ClientVehicle* car = MakeVehicle("drawn_car", 401);
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->GetGameObject()->SetParent(pad, 0));
    // Moved while on the pad, so the place to be drawn at is neither the pad's (100, 100, 0) nor
    // the origin.
    car->GetGameObject()->SetPosition(Vector3d(30, 40, 5));
    const engine3d::E3DHandle mesh = car->GetMeshSequence(0);
    ASSERT_FALSE(mesh.IsNull());
    // Pushes the mesh far off, so the drawing can only be right if the release moves it.
    ASSERT_TRUE(Engine().SetPos(mesh, 0, Vector3d(-500, -500, -500)));
    ASSERT_TRUE(car->GetGameObject()->SetParent(nullptr, 0));
    Vector3d at;
    // Reads the place back from bone 0 of the same mesh, with no update or render since the pad
    // let go.
    ASSERT_TRUE(Engine().GetBonePos(mesh, 0, at));
    EXPECT_FLOAT_EQ(at.x, 30.0f);
    EXPECT_FLOAT_EQ(at.y, 40.0f);
    EXPECT_FLOAT_EQ(at.z, 5.0f);
}

}  // namespace
