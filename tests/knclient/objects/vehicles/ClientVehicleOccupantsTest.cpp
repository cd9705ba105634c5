// Who comes aboard and who leaves: the driver's timers, the chat lines and
// who hears them, the controls a leaving driver takes along, and the
// player's request to get out of a ground vehicle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientVehicleTestSupport.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/MeshSequence.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {

using avatartest::UpstreamCapture;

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
    drawn.push_back({"meshsequence", "tank_mesh"});
    records.push_back({"drawn_car", drawn});
    // Cars that cloak: one with its driver, one by itself.
    auto shade = car;
    shade.push_back({"cloak_isactive", "true"});
    records.push_back({"lone_shade_car", shade});
    shade.push_back({"cloak_useavatarcloaking", "true"});
    records.push_back({"shade_car", shade});
    // A car that is the driver's no more below a tenth of its health, whose
    // chase camera keeps 12 to 25 m away.
    auto frail = car;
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
    return records;
}

// A hud that keeps the chat lines it is asked to print.
class OccupantChatHud : public gametest::RecordingHud {
public:
    void PrintChatLocalized(const std::string& key, const std::vector<std::string>& args) override {
        std::string line = key;
        for (const std::string& arg : args) {
            line += "|" + arg;
        }
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

class ClientVehicleOccupantsTest : public mapobjtest::MapObjectFixture {
protected:
    ClientVehicleOccupantsTest() : MapObjectFixture(OccupantRecords()) {}
    void SetUp() override {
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
    Avatar* MakeSoldier(uint16_t guid, const char16_t* name) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        avatar->SetActive(true);
        avatar->SetName(name);
        return avatar;
    }
    Avatar* MakePlayer(uint16_t guid) {
        Avatar* avatar = MakeSoldier(guid, u"Ana");
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
    void Advance(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        manager->GetTimedEventManager()->Update(clock.Now());
    }
    std::vector<std::string> Dismounts() const { return upstream.Sent("DismountVehicleMsg"); }

    UpstreamCapture upstream{host};
    ClientObjectLink link;
    OccupantChatHud chat;
};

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
        EXPECT_EQ(car->HasPendingEvent(ClientVehicle::kEventTerrainChecks), row.driverTimers)
            << row.name;
        EXPECT_EQ(car->HasPendingEvent(ClientVehicle::kEventUnderTerrain), row.underTerrain)
            << row.name;
        // The terrain checks are armed 2.5 s later.
        Advance(2499);
        EXPECT_EQ(car->GetAuxFlags() & ClientVehicle::kAuxTerrainChecks, 0u) << row.name;
        Advance(1);
        EXPECT_EQ((car->GetAuxFlags() & ClientVehicle::kAuxTerrainChecks) != 0, row.driverTimers)
            << row.name;
        // Collisions count from 3 s on.
        Advance(499);
        EXPECT_EQ(car->GetAuxFlags() & ClientVehicle::kAuxCollisionArmed, 0u) << row.name;
        Advance(1);
        EXPECT_EQ((car->GetAuxFlags() & ClientVehicle::kAuxCollisionArmed) != 0, row.driverTimers)
            << row.name;
        car->GetVehicle()->RemoveChild(soldier);
        EXPECT_FALSE(car->HasPendingEvent(ClientVehicle::kEventUnderTerrain)) << row.name;
    }
}

TEST_F(ClientVehicleOccupantsTest, EnterAndLeaveLinesGoToThePlayerInTheRightForm) {
    ClientVehicle* car = MakeVehicle("car", 40);
    ASSERT_NE(car, nullptr);
    Avatar* player = MakePlayer(41);
    Avatar* other = MakeSoldier(42, u"Bo");
    // A soldier boarding a vehicle the player is not in: nothing.
    car->GetVehicle()->AddChild(other, 1);
    EXPECT_TRUE(chat.lines.empty());
    car->GetVehicle()->AddChild(player, 2);
    car->GetVehicle()->RemoveChild(other);
    car->GetVehicle()->AddChild(other, 0);
    // A dead soldier leaves without a line.
    other->AssignFlag(GameObject::kFlagDestroyed, true);
    car->GetVehicle()->RemoveChild(other);
    car->GetVehicle()->RemoveChild(player);
    EXPECT_EQ(chat.lines, (std::vector<std::string>{
                              "@vehicle_enter_avatar_self|Ana|@passenger",
                              "@vehicle_exit_avatar|Bo|@gunner",
                              "@vehicle_enter_avatar|Bo|@driver",
                              "@vehicle_exit_avatar_self|Ana|@passenger",
                          }));
}

TEST_F(ClientVehicleOccupantsTest, DropPodsAndVehiclesInBuildingsKeepQuiet) {
    Avatar* player = MakePlayer(41);
    ClientVehicle* pod = MakeVehicle("droppod", 40);
    ASSERT_NE(pod, nullptr);
    pod->GetVehicle()->AddChild(player, 0);
    pod->GetVehicle()->RemoveChild(player);
    ClientVehicle* parked = MakeVehicle("car", 50);
    GameObject* garage = Make("garage", 51);
    ASSERT_NE(garage, nullptr);
    ASSERT_TRUE(parked->GetGameObject()->SetParent(garage, 0));
    parked->GetVehicle()->AddChild(player, 0);
    EXPECT_TRUE(chat.lines.empty()) << ::testing::PrintToString(chat.lines);
    parked->GetVehicle()->RemoveChild(player);
}

TEST_F(ClientVehicleOccupantsTest, ALeavingDriverTakesTheControlsAlongAPassengerDoesNot) {
    ClientVehicle* car = MakeVehicle("car", 40);
    ASSERT_NE(car, nullptr);
    Avatar* driver = MakeSoldier(41, u"Bo");
    Avatar* rider = MakeSoldier(42, u"Cy");
    car->GetVehicle()->AddChild(driver, 0);
    car->GetVehicle()->AddChild(rider, 2);
    const uint32_t driving[] = {0, 1, 2, 3, 7, 8, 9, 10, 14};
    for (uint32_t bit : driving) {
        car->GetVehicleFlags().Set(bit);
    }
    car->GetVehicleFlags().Set(ClientVehicle::kForceFieldState19);
    car->SetThrottle(0.5f);
    car->SetSteerInput(0.7f);
    car->SetReportedSpeed(6.0f);
    car->GetVehicle()->RemoveChild(rider);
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
    car->GetStateBits().Set(ClientVehicle::kSteerForced);
    car->GetStateBits().Set(ClientVehicle::kThrottleForced);
    car->SetSteerInput(-0.4f);
    car->SetReportedSpeed(6.0f);
    car->GetVehicle()->RemoveChild(driver);
    EXPECT_FLOAT_EQ(car->GetSteerInput(), -0.4f);
    EXPECT_FLOAT_EQ(car->GetSpeed(), 6.0f);
}

TEST_F(ClientVehicleOccupantsTest,
       ThePlayerAtTheWheelOfAWreckHasNoControlAndTheChaseCameraKeepsItsDistance) {
    CameraManager camera;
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
        car->GetGameObject()->SetHealth(c.health);
        // Another soldier at the wheel changes nothing of the player's.
        Avatar* other = MakeSoldier(guid++, u"Bo");
        car->GetVehicle()->AddChild(other, 0);
        EXPECT_FALSE(car->GetStateBits().Test(ClientVehicle::kCarrierActionsOnly));
        car->GetVehicle()->RemoveChild(other);
        camera.ResetZoom();
        const float zoomBefore = camera.GetZoom();
        ASSERT_LT(zoomBefore, 12.0f);
        Avatar* player = MakePlayer(guid++);
        car->GetVehicle()->AddChild(player, 0);
        ASSERT_EQ(player->GetParent(), car->GetGameObject());
        EXPECT_EQ(car->GetStateBits().Test(ClientVehicle::kCarrierActionsOnly), c.controlLost);
        EXPECT_FLOAT_EQ(camera.GetZoom(), 12.0f) << "pulled out to the nearest distance";
        car->GetVehicle()->RemoveChild(player);
    }
    game->SetCameraManager(nullptr);
}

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
        auto* mesh = engine3d::Validate::Get<engine3d::MeshSequence>(car->GetMeshSequence(0),
                                                                     "ClientVehicleOccupantsTest");
        ASSERT_NE(mesh, nullptr);
        Avatar* soldier = row.player ? MakePlayer(guid++) : MakeSoldier(guid++, u"Bo");
        car->GetVehicle()->AddChild(soldier, 2);
        // What the player's behaviour keeps while he sits in it.
        car->SetFullDetail(true);
        ASSERT_TRUE(mesh->HasFlag(engine3d::MeshSequence::kFullResolution));
        car->GetVehicle()->RemoveChild(soldier);
        EXPECT_EQ(mesh->HasFlag(engine3d::MeshSequence::kFullResolution), row.keepsFullDetail);
    }
}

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
        ASSERT_TRUE(shared.CanCloak());
        shared.AssignFlag(GameObject::kFlagCloaked, row.carCloakedBefore);
        Avatar* soldier = MakeSoldier(guid++, u"Bo");
        soldier->SetExosuit(row.suit, 0);
        ASSERT_EQ(soldier->GetArmorType(), row.suit);
        soldier->AssignFlag(GameObject::kFlagCloaked, row.driverCloaked);
        car->GetVehicle()->AddChild(soldier, row.slot);
        EXPECT_EQ(shared.IsCloaked(), row.carCloaked);
        car->GetVehicle()->RemoveChild(soldier);
    }
}

TEST_F(ClientVehicleOccupantsTest, ASoldierBoardingATranslucentVehicleIsTranslucentToo) {
    uint16_t guid = 950;
    for (const bool translucent : {true, false}) {
        SCOPED_TRACE(translucent ? "translucent" : "solid");
        ClientVehicle* car = MakeVehicle("car", guid++);
        ASSERT_NE(car, nullptr);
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
        const size_t before = Dismounts().size();
        ClientVehicle* car = MakeVehicle(row.type, guid++);
        ASSERT_NE(car, nullptr);
        Avatar* player = MakePlayer(guid++);
        car->GetVehicle()->AddChild(player, row.slot);
        if (row.otherDriver) {
            car->GetVehicle()->AddChild(MakeSoldier(guid++, u"Bo"), 0);
        }
        car->SetReportedSpeed(row.speed);
        (void)car->RequestBail();
        EXPECT_EQ(host.centerMessages, row.centre[0] != 0 ? std::vector<std::string>{row.centre}
                                                          : std::vector<std::string>{})
            << row.name;
        const std::vector<std::string> sent = Dismounts();
        if (row.sent[0] == 0) {
            EXPECT_EQ(sent.size(), before) << row.name;
            continue;
        }
        ASSERT_EQ(sent.size(), before + 1) << row.name;
        EXPECT_NE(sent.back().find(std::string("flag1=") + row.sent), std::string::npos)
            << row.name << ": " << sent.back();
    }
}

TEST_F(ClientVehicleOccupantsTest, AVehicleInABuildingCannotBeBailedFrom) {
    ClientVehicle* car = MakeVehicle("car", 40);
    GameObject* garage = Make("garage", 41);
    ASSERT_TRUE(car->GetGameObject()->SetParent(garage, 0));
    Avatar* player = MakePlayer(42);
    car->GetVehicle()->AddChild(player, 2);
    EXPECT_FALSE(car->RequestBail());
    ASSERT_EQ(host.centerMessages.size(), 1u);
    EXPECT_EQ(host.centerMessages[0].rfind("@CannotBailFromObject", 0), 0u)
        << host.centerMessages[0];
    EXPECT_TRUE(Dismounts().empty());
}

TEST_F(ClientVehicleOccupantsTest, ACreationPadHidesItsVehicleUntilItLetsItGo) {
    ClientVehicle* car = MakeVehicle("car", 40);
    ASSERT_NE(car, nullptr);
    GameObject* pad = Make("bay_pad", 41);
    ASSERT_NE(pad, nullptr);
    car->SetThrottle(0.6f);
    car->SetSteerInput(0.5f);
    ASSERT_TRUE(car->GetGameObject()->SetParent(pad, 0));
    EXPECT_FLOAT_EQ(car->GetAlphaScale(), 0.0f);
    EXPECT_EQ(car->GetCreationPadGuid(), 41);
    EXPECT_FLOAT_EQ(car->GetThrottle(), 0.0f);
    EXPECT_FLOAT_EQ(car->GetSteerInput(), 0.0f);
    ASSERT_TRUE(car->GetGameObject()->SetParent(nullptr, 0));
    EXPECT_FLOAT_EQ(car->GetAlphaScale(), 1.0f);
    // A cloaked vehicle on a pad is left to its cloak.
    ClientVehicle* ghost = MakeVehicle("car", 42);
    ghost->GetGameObject()->AssignFlag(GameObject::kFlagCloaked, true);
    const float before = ghost->GetAlphaScale();
    ASSERT_TRUE(ghost->GetGameObject()->SetParent(pad, 1));
    EXPECT_FLOAT_EQ(ghost->GetAlphaScale(), before);
}

TEST_F(ClientVehicleOccupantsTest, OnlyThePlayersOwnDriverGetsTheGravityBoost) {
    ClientVehicle* car = MakeVehicle("car", 40);
    ASSERT_NE(car, nullptr);
    Avatar* other = MakeSoldier(41, u"Bo");
    auto* otherClient = dynamic_cast<ClientAvatar*>(Client(other));
    ASSERT_NE(otherClient, nullptr);
    car->OnDriverSeated(*otherClient);
    EXPECT_FALSE(car->GetStateBits().Test(23));
    otherClient->GetFlags().Set(ClientObjectFlags::kPlayerObject);
    car->OnDriverSeated(*otherClient);
    EXPECT_TRUE(car->GetStateBits().Test(23));
    EXPECT_TRUE(car->GetStateBits().Test(ClientVehicle::kLocalDriverSeated));
    // The boost ends with the driver's leaving.
    car->GetVehicle()->AddChild(other, 0);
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
        soldier->SetFlag(ClientObjectFlags::kHiddenInContainer, false);
        soldier->SetFlag(ClientObjectFlags::kVisible, true);
    }
    car->GetStateBits().Clear(ClientVehicle::kLocalDriverSeated);
    // The gunner's mount shown at once (this type has no animations).
    EXPECT_FALSE(car->PlayMountAnimation(InternName("gunner"), nullptr, true, 1));
    EXPECT_FALSE(hiddenGunner->TestFlag(ClientObjectFlags::kHiddenInContainer))
        << "not before the frame";
    (void)car->Update(0.0f);
    EXPECT_TRUE(hiddenGunner->TestFlag(ClientObjectFlags::kHiddenInContainer));
    EXPECT_FALSE(hiddenGunner->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_FALSE(shownDriver->TestFlag(ClientObjectFlags::kHiddenInContainer));
    EXPECT_TRUE(shownDriver->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_TRUE(car->GetStateBits().Test(ClientVehicle::kLocalDriverSeated));
    // The look is taken once: a soldier shown again stays shown.
    hiddenGunner->SetFlag(ClientObjectFlags::kVisible, true);
    (void)car->Update(0.0f);
    EXPECT_TRUE(hiddenGunner->TestFlag(ClientObjectFlags::kVisible));
    // An open seat's mount asks for the look as well, and hides nobody.
    ClientVehicle* open = MakeVehicle("car", 50);
    Avatar* rider = MakeSoldier(51, u"Di");
    open->GetVehicle()->AddChild(rider, 1);
    Client(rider)->SetFlag(ClientObjectFlags::kHiddenInContainer, false);
    (void)open->PlayMountAnimation(InternName("gunner"), nullptr, true, 1);
    (void)open->Update(0.0f);
    EXPECT_FALSE(Client(rider)->TestFlag(ClientObjectFlags::kHiddenInContainer));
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
    seen->SetFlag(ClientObjectFlags::kDrawn, false);
    open->Render(ClientRenderContext{});
    EXPECT_TRUE(seen->TestFlag(ClientObjectFlags::kDrawn)) << "drawn with the vehicle";

    ClientVehicle* closed = MakeVehicle("closed_car", 62);
    ASSERT_NE(closed, nullptr);
    Avatar* seated = MakeSoldier(64, u"Gi");
    auto* seatedClient = dynamic_cast<ClientAvatar*>(Client(seated));
    ASSERT_NE(seatedClient, nullptr);
    seatedClient->GetStateBits().Set(ClientAvatar::kBitSeated);
    closed->GetVehicle()->AddChild(seated, 1);
    EXPECT_FALSE(seatedClient->TestFlag(ClientObjectFlags::kVisible));
    EXPECT_TRUE(seatedClient->TestFlag(ClientObjectFlags::kHiddenInContainer));
}

// A vehicle carried in a transport's bay bails through the transport: only
// once it is fully loaded and only while the transport flies; then the
// server hears a cargo dismount that says whether the driver asks.
TEST_F(ClientVehicleOccupantsTest, ACarriedVehicleBailsOnlyFromAFlyingTransport) {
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
        const size_t before = upstream.Sent("DismountVehicleCargoMsg").size();
        GameObject* transport = Make("lodestar", guid++, Vector3d(0, 0, 100));
        ASSERT_NE(transport, nullptr) << row.name;
        transport->SetActive(true);
        auto* lodestar = dynamic_cast<ClientFlightVehicle*>(Client(transport));
        ASSERT_NE(lodestar, nullptr) << row.name;
        ClientVehicle* car = MakeVehicle("car", guid++);
        Avatar* player = MakePlayer(guid++);
        car->GetVehicle()->AddChild(player, row.seat);
        lodestar->GetVehicle()->AddChild(car->GetGameObject(), 1);
        ASSERT_EQ(car->GetGameObject()->GetParent(), transport) << row.name;
        ClientMountPoint* bay = lodestar->GetCargoMountRecord(1);
        ASSERT_NE(bay, nullptr) << row.name;
        bay->state = row.bayState;
        lodestar->SetFlightStatus(row.flight);
        car->SetReportedSpeed(30.0f);
        host.centerMessages.clear();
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
        EXPECT_NE(sent.back().find(std::string("flag2=") + row.sent), std::string::npos)
            << row.name << ": " << sent.back();
        EXPECT_NE(sent.back().find("flag1=1"), std::string::npos) << sent.back();
    }
}

// A new vehicle this client drives off its creation pad opens the bay's
// door: its driver uses the door nearest to the pad.  A vehicle another
// client moves, or one without a driver, leaves the door to others.
TEST_F(ClientVehicleOccupantsTest, DrivenOffItsPadTheDriverUsesTheNearestDoor) {
    GameObject* pad = Make("bay_pad", 40, Vector3d(100, 100, 0));
    GameObject* near = Make("bay_door", 41, Vector3d(110, 100, 0));
    GameObject* far = Make("bay_door", 42, Vector3d(160, 100, 0));
    ASSERT_TRUE(pad != nullptr && near != nullptr && far != nullptr);
    const struct {
        const char* what;
        bool local;
        bool driver;
        bool used;
    } rows[] = {
        {"driven here", true, true, true},
        {"driven elsewhere", false, true, false},
        {"no driver", true, false, false},
    };
    uint16_t guid = 100;
    for (const auto& row : rows) {
        ClientVehicle* car = MakeVehicle("car", guid++);
        ASSERT_NE(car, nullptr) << row.what;
        Avatar* driver = MakeSoldier(guid++, u"Bo");
        if (row.driver) {
            car->GetVehicle()->AddChild(driver, 0);
        }
        if (row.local) {
            car->SetBehavior(std::make_unique<LocalVehicleBehavior>());
        }
        const size_t before = upstream.Sent("UseItemMessage").size();
        ASSERT_TRUE(car->GetGameObject()->SetParent(pad, 0)) << row.what;
        EXPECT_EQ(upstream.Sent("UseItemMessage").size(), before) << "not on the way in";
        ASSERT_TRUE(car->GetGameObject()->SetParent(nullptr, 0)) << row.what;
        const std::vector<std::string> uses = upstream.Sent("UseItemMessage");
        ASSERT_EQ(uses.size(), before + (row.used ? 1u : 0u)) << row.what;
        if (row.used) {
            EXPECT_NE(uses.back().find("userGuid=" + std::to_string(driver->GetGuid())),
                      std::string::npos)
                << uses.back();
            EXPECT_NE(uses.back().find("guid3=41"), std::string::npos) << uses.back();
            EXPECT_NE(uses.back().find("value1=25"), std::string::npos) << uses.back();
        }
        car->SetBehavior(nullptr);
    }
}

}  // namespace
