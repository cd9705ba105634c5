// Using a vehicle from the ground: the seat, the trunk and the refusals, and
// the mount that waits for the held rifle to go into its holster.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AvatarTestSupport.h"
#include "AvatarUpstreamSupport.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/objects/buildings/ClientForceDome.h"
#include "knclient/world/KorvanePathManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/ObjectPath.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {

using avatartest::kNotLookingForSquad;
using avatartest::UpstreamCapture;

// A rover whose one mount zone (2 east of its middle, reached within 3)
// leads to the driver's seat and a passenger's; its trunk lies 3 south of
// its middle and its use radius is 10.  A rifle that takes 0.3 s to holster.
std::vector<gametest::ObjectRecord> MountRecords() {
    std::vector<gametest::ObjectRecord> records = avatartest::AvatarRecords();
    records.push_back({"rover",
                       {{"type", "vehicle"},
                        {"useradius", "10"},
                        {"inventory_x_dim", "4"},
                        {"inventory_y_dim", "4"},
                        {"trunklocation", "0 -3 0"},
                        {"mountpoint1_name", "driver"},
                        {"mountpoint1_isdriver", "true"},
                        {"mountpoint2_name", "passenger"},
                        {"hasattachedmountzones", "true"},
                        {"mountzone1_name", "side"},
                        {"mountzone1_location", "2 0 0"},
                        {"mountzone1_usableradius", "3"},
                        {"mountzone1_mountpointindexes", "1 2"}}});
    records.push_back({"rifle", {{"type", "weapon"}, {"holstertime", "300"}}});
    // The same rover whose seats are given without their state sent first:
    // its mount request waits for the seat.
    auto quiet = records[records.size() - 2];
    quiet.first = "quietrover";
    quiet.second.push_back({"mountpoint1_needsstatesent", "false"});
    quiet.second.push_back({"mountpoint2_needsstatesent", "false"});
    records.push_back(quiet);
    // The orbital shuttle: one seat behind a door 3 west of its middle.
    records.push_back({"orbital_shuttle",
                       {{"type", "flightvehicle"},
                        {"mountpoint1_name", "seat"},
                        {"hasattachedmountzones", "true"},
                        {"mountzone1_name", "door"},
                        {"mountzone1_location", "-3 0 0"},
                        {"mountzone1_usableradius", "3"},
                        {"mountzone1_mountpointindexes", "1"}}});
    // A facility and the force dome it raises.
    records.push_back({"dome_plant", {{"type", "building"}, {"basetype", "tech_plant"}}});
    records.push_back({"contactdome", {{"type", "forcedome"}, {"meshsequence", "crate_mesh"}}});
    records.push_back({"force_dome_generator", {{"type", "forcedomegenerator"}}});
    return records;
}

class AvatarMountTest : public mapobjtest::MapObjectFixture {
protected:
    AvatarMountTest() : MapObjectFixture(MountRecords()) {
        random.Seed(7);
        AvatarSounds::SetRandom(&random);
    }
    ~AvatarMountTest() override { AvatarSounds::SetRandom(nullptr); }
    void SetUp() override {
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
        // Logged in: requests go to the world server.
        game->SetStateBit(KorvaneGame::kBitOffline, false);
    }
    void TearDown() override {
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }
    // An active soldier of empire 0 in the light exosuit.
    ClientAvatar* MakeSoldier(uint16_t guid, const Vector3d& position) {
        auto* shared = static_cast<Avatar*>(Make("avatar", guid, position));
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        shared->SetSex(1);
        shared->SetEmpire(0);
        shared->SetExosuit(1, 0);
        shared->SetExosuit(0, 0);
        return dynamic_cast<ClientAvatar*>(Client(shared));
    }
    ClientAvatar* MakePlayer(uint16_t guid, const Vector3d& position) {
        ClientAvatar* avatar = MakeSoldier(guid, position);
        if (avatar != nullptr) {
            avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
            game->SetPlayerObject(avatar->GetGameObject(), 0, 0);
        }
        return avatar;
    }
    Vehicle* MakeRover(uint16_t guid) {
        auto* rover = dynamic_cast<Vehicle*>(Make("rover", guid));
        if (rover != nullptr) {
            rover->SetEmpire(0);
        }
        return rover;
    }
    void Advance(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        manager->GetTimedEventManager()->Update(clock.Now());
    }

    CRandom random;
    UpstreamCapture upstream{host};
    ClientObjectLink link;
};

TEST_F(AvatarMountTest, ADrivenRoverIsMountedUpToTwoMetresASecond) {
    struct Case {
        float speed;
        bool mounts;
    };
    const Case cases[] = {{0.0f, true}, {2.0f, true}, {2.01f, false}, {9.0f, false}};
    uint16_t guid = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Vehicle* rover = MakeRover(guid++);
        ASSERT_NE(rover, nullptr);
        ClientAvatar* driver = MakeSoldier(guid++, Vector3d());
        ASSERT_NE(driver, nullptr);
        rover->AddChild(driver->GetGameObject(), 0);
        ASSERT_TRUE(rover->HasDriver());
        Client(rover)->SetSpeed(c.speed);
        ClientAvatar* player = MakePlayer(guid++, Vector3d(2.5f, 0.0f, 0.0f));
        ASSERT_NE(player, nullptr);
        const size_t before = upstream.Sent("MountVehicleMsg").size();
        host.centerMessages.clear();
        // The use key's path: the session's use reaches the avatar through the link.
        link.SoldierOf(*player->GetGameObject()).Use(rover, nullptr, false);
        const std::vector<std::string> sent = upstream.Sent("MountVehicleMsg");
        if (c.mounts) {
            ASSERT_EQ(sent.size(), before + 1) << ::testing::PrintToString(upstream.All());
            // The passenger's seat (slot 1): the driver's is taken.
            EXPECT_NE(sent.back().find(std::to_string(rover->GetGuid())), std::string::npos)
                << sent.back();
            EXPECT_TRUE(host.centerMessages.empty())
                << ::testing::PrintToString(host.centerMessages);
        } else {
            EXPECT_EQ(sent.size(), before);
            EXPECT_EQ(host.centerMessages, (std::vector<std::string>{"@TooFastToMount|2000"}));
        }
    }
}

TEST_F(AvatarMountTest, TheTrunkIsUsedFromNearerThanTwoAndAQuarterMetres) {
    // South of the rover, the trunk (3 south) is nearer than the side zone
    // (out of its reach there): 2.24 from it asks to open it, 2.25 nothing.
    struct Case {
        float distance;
        size_t uses;
    };
    const Case cases[] = {{2.24f, 1u}, {2.25f, 0u}, {0.5f, 1u}};
    uint16_t guid = 640;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Vehicle* rover = MakeRover(guid++);
        ASSERT_NE(rover, nullptr);
        ClientAvatar* player = MakePlayer(guid++, Vector3d(0.0f, -3.0f - c.distance, 0.0f));
        ASSERT_NE(player, nullptr);
        const size_t before = upstream.Sent("UseItemMessage").size();
        host.centerMessages.clear();
        EXPECT_FALSE(player->UseObject(rover));
        const std::vector<std::string> sent = upstream.Sent("UseItemMessage");
        ASSERT_EQ(sent.size(), before + c.uses) << ::testing::PrintToString(upstream.All());
        if (c.uses != 0) {
            EXPECT_NE(sent.back().find(std::to_string(rover->GetGuid())), std::string::npos)
                << sent.back();
        }
        EXPECT_TRUE(upstream.Sent("MountVehicleMsg").empty());
        EXPECT_TRUE(host.centerMessages.empty()) << "a trunk out of reach shows nothing";
    }
}

TEST_F(AvatarMountTest, RefusalsShowTheirMessageAndSendNothing) {
    Vehicle* rover = MakeRover(660);
    ASSERT_NE(rover, nullptr);
    // Beyond the use radius.
    ClientAvatar* far = MakePlayer(661, Vector3d(10.5f, 0.0f, 0.0f));
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(far->UseObject(rover));
    // Within the radius but out of the zone's reach: the trunk is the
    // nearest candidate, and out of its reach it is used silently.
    ClientAvatar* between = MakePlayer(662, Vector3d(-8.0f, 0.0f, 0.0f));
    ASSERT_NE(between, nullptr);
    EXPECT_FALSE(between->UseObject(rover));
    // The heavy exosuit fits neither seat.
    ClientAvatar* heavy = MakePlayer(664, Vector3d(2.5f, 0.0f, 0.0f));
    ASSERT_NE(heavy, nullptr);
    static_cast<Avatar*>(heavy->GetGameObject())->SetExosuit(2, 0);
    EXPECT_FALSE(heavy->UseObject(rover));
    // Busy soldiers: refused aloud unless the last refusal was the use itself.
    ClientAvatar* busy = MakePlayer(663, Vector3d(2.5f, 0.0f, 0.0f));
    ASSERT_NE(busy, nullptr);
    busy->GetGameObject()->AssignFlag(GameObject::kFlagBusy, true);
    EXPECT_FALSE(busy->UseObject(rover));
    busy->Controls().SetLastRefusedAction(33);
    EXPECT_FALSE(busy->UseObject(rover));
    // Not a vehicle: nothing at all.
    EXPECT_FALSE(busy->UseObject(busy->GetGameObject()));
    EXPECT_FALSE(busy->UseObject(nullptr));
    // A wreck is never used.
    rover->SetHealth(0.0f);
    busy->GetGameObject()->AssignFlag(GameObject::kFlagBusy, false);
    EXPECT_FALSE(busy->UseObject(rover));
    EXPECT_EQ(host.centerMessages,
              (std::vector<std::string>{"@TooFarFromObject|2000", "@ArmorTypeCannotMount|2000",
                                        "@Busy|2000"}));
    EXPECT_TRUE(upstream.Sent("MountVehicleMsg").empty());
    EXPECT_TRUE(upstream.Sent("UseItemMessage").empty());
}

TEST_F(AvatarMountTest, ARifleHolderHolstersFirstAndThenMounts) {
    Vehicle* rover = MakeRover(680);
    ASSERT_NE(rover, nullptr);
    ClientAvatar* player = MakePlayer(681, Vector3d(2.5f, 0.0f, 0.0f));
    ASSERT_NE(player, nullptr);
    auto& soldier = *static_cast<Avatar*>(player->GetGameObject());
    GameObject* rifle = Make("rifle", 682);
    ASSERT_NE(rifle, nullptr);
    soldier.AddChild(rifle, 0);
    ASSERT_EQ(rifle->GetParent(), &soldier);
    soldier.SetHeldObject(rifle);
    ASSERT_EQ(soldier.GetHeldObject(), rifle);

    EXPECT_FALSE(player->UseObject(rover));
    EXPECT_TRUE(upstream.Sent("MountVehicleMsg").empty()) << "no mount before the holster";
    EXPECT_TRUE(player->IsUseTarget(rover));
    EXPECT_NE(soldier.GetStates().FindState(GameObjectState::kAutoHolstering), nullptr);
    // The shared avatar puts the rifle away; the mount follows at the end
    // of its holster time.
    soldier.ProcessEvents();
    EXPECT_EQ(soldier.GetHeldObject(), nullptr);
    Advance(299);
    EXPECT_TRUE(upstream.Sent("MountVehicleMsg").empty());
    Advance(1);
    ASSERT_EQ(upstream.Sent("MountVehicleMsg").size(), 1u)
        << ::testing::PrintToString(upstream.All());
    EXPECT_FALSE(player->IsUseTarget(rover));
    EXPECT_EQ(soldier.GetStates().FindState(GameObjectState::kAutoHolstering), nullptr);
    EXPECT_TRUE(host.centerMessages.empty()) << ::testing::PrintToString(host.centerMessages);
}

TEST_F(AvatarMountTest, AWaitingMountEndsWhenTheRoverIsDestroyedOrTheSoldierSeated) {
    Vehicle* rover = MakeRover(690);
    ASSERT_NE(rover, nullptr);
    ClientAvatar* player = MakePlayer(691, Vector3d(2.5f, 0.0f, 0.0f));
    ASSERT_NE(player, nullptr);
    auto& soldier = *static_cast<Avatar*>(player->GetGameObject());
    GameObject* rifle = Make("rifle", 692);
    ASSERT_NE(rifle, nullptr);
    soldier.AddChild(rifle, 0);
    soldier.SetHeldObject(rifle);
    EXPECT_FALSE(player->UseObject(rover));
    ASSERT_TRUE(player->IsUseTarget(rover));
    rover->SetHealth(0.0f);
    soldier.ProcessEvents();
    Advance(300);
    EXPECT_TRUE(upstream.Sent("MountVehicleMsg").empty()) << "a destroyed rover is not mounted";
    EXPECT_EQ(player->Seat().GetUseTarget(), nullptr);

    // A second rover: using it while another waits drops the wait.
    Vehicle* other = MakeRover(693);
    ASSERT_NE(other, nullptr);
    GameObject* pistol = Make("rifle", 694);
    ASSERT_NE(pistol, nullptr);
    soldier.AddChild(pistol, 1);
    soldier.SetHeldObject(pistol);
    EXPECT_FALSE(player->UseObject(other));
    ASSERT_TRUE(player->IsUseTarget(other));
    // The server seats him meanwhile: the wait is over.
    other->AddChild(&soldier, 1);
    ASSERT_EQ(soldier.GetParent(), other);
    EXPECT_EQ(player->Seat().GetUseTarget(), nullptr);
    EXPECT_EQ(soldier.GetStates().FindState(GameObjectState::kAutoHolstering), nullptr);
}

// While the mount waits for the rifle's put-away the server draws it again
// and then hands him another item straight from it: the mount that waited is
// dropped with its holstering, and none goes out when the put-away's time
// ends.
TEST_F(AvatarMountTest, AWaitingMountEndsWhenTheHeldItemIsSwappedDirectly) {
    Vehicle* rover = MakeRover(696);
    ASSERT_NE(rover, nullptr);
    ClientAvatar* player = MakePlayer(697, Vector3d(2.5f, 0.0f, 0.0f));
    ASSERT_NE(player, nullptr);
    auto& soldier = *static_cast<Avatar*>(player->GetGameObject());
    GameObject* rifle = Make("rifle", 698);
    GameObject* spare = Make("rifle", 699);
    ASSERT_TRUE(rifle != nullptr && spare != nullptr);
    soldier.AddChild(rifle, 0);
    soldier.AddChild(spare, 1);
    soldier.SetHeldObject(rifle);
    EXPECT_FALSE(player->UseObject(rover));
    ASSERT_TRUE(player->IsUseTarget(rover));
    ASSERT_EQ(soldier.GetHeldObject(), nullptr) << "the put-away is answered at once here";
    soldier.SetHeldObject(rifle);
    ASSERT_TRUE(player->IsUseTarget(rover)) << "a draw alone keeps the wait";
    soldier.SetHeldObject(spare);
    ASSERT_EQ(soldier.GetHeldObject(), spare);
    EXPECT_EQ(player->Seat().GetUseTarget(), nullptr);
    EXPECT_EQ(soldier.GetStates().FindState(GameObjectState::kAutoHolstering), nullptr);
    Advance(1000);
    EXPECT_TRUE(upstream.Sent("MountVehicleMsg").empty());
}

TEST_F(AvatarMountTest, ADriverCarryingALoadStaysSeated) {
    Vehicle* rover = MakeRover(700);
    ASSERT_NE(rover, nullptr);
    ClientAvatar* player = MakePlayer(701, Vector3d(2.5f, 0.0f, 0.0f));
    ASSERT_NE(player, nullptr);
    rover->AddChild(player->GetGameObject(), 0);
    ASSERT_EQ(player->GetGameObject()->GetParent(), rover);
    GameObject* crate = Make("crate", 702);
    ASSERT_NE(crate, nullptr);
    rover->SetCarriedObject(crate);
    EXPECT_FALSE(player->RequestDismount());
    EXPECT_EQ(host.centerMessages, (std::vector<std::string>{"@OnScoopCannotDismount|2000"}));
    EXPECT_TRUE(upstream.Sent("DismountVehicleMsg").empty());
    rover->SetCarriedObject(nullptr);
    EXPECT_TRUE(player->RequestDismount());
    EXPECT_EQ(upstream.Sent("DismountVehicleMsg").size(), 1u);
}

TEST_F(AvatarMountTest, InLocalModeTheSoldierIsSeatedWithoutAsking) {
    game->SetStateBit(KorvaneGame::kBitOffline, true);
    Vehicle* rover = MakeRover(710);
    ASSERT_NE(rover, nullptr);
    rover->SetEmpire(3);
    ClientAvatar* player = MakePlayer(711, Vector3d(2.5f, 0.0f, 0.0f));
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->UseObject(rover));
    // The rover takes the soldier's empire, and the session seats him.
    EXPECT_EQ(static_cast<int32_t>(rover->GetEmpire()), 0);
    player->GetGameObject()->ProcessEvents();
    EXPECT_EQ(player->GetGameObject()->GetParent(), rover);
    // Leaving asks nobody either.
    EXPECT_TRUE(player->RequestDismount());
    player->GetGameObject()->ProcessEvents();
    EXPECT_EQ(player->GetGameObject()->GetParent(), nullptr);
    // Only the spawn's word that the soldier looks for no squad.
    EXPECT_EQ(upstream.All(), std::vector<std::string>{kNotLookingForSquad})
        << ::testing::PrintToString(upstream.All());
}

TEST_F(AvatarMountTest, AForeignRoverInABuildingIsRefusedByName) {
    Vehicle* rover = MakeRover(720);
    GameObject* tower = Make("tower_a", 721);
    ASSERT_NE(rover, nullptr);
    ASSERT_NE(tower, nullptr);
    tower->AddChild(rover, 0);
    ASSERT_EQ(rover->GetParent(), tower);
    rover->SetEmpire(1);
    ClientAvatar* player = MakePlayer(722, Vector3d(2.5f, 0.0f, 0.0f));
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->UseObject(rover));
    EXPECT_EQ(hud.vehicleNotices, (std::vector<std::string>{"@DifferingVehicleEmpire|rover"}));
    EXPECT_TRUE(upstream.Sent("MountVehicleMsg").empty());
}

TEST_F(AvatarMountTest, ASoldierWhoseMountVehicleGoesAwayStandsAtTheNearestFallbackPoint) {
    // Fallback paths (group 1) and a path of another group nearer still.
    KorvanePathManager& paths = KorvanePathManager::GetInstance();
    paths.DeleteAllPaths();
    const struct {
        int32_t group;
        std::vector<Vector3d> points;
    } layout[] = {{1, {{40, 0, 0}, {9, 4, 0}}}, {2, {{3, 0, 0}}}, {1, {{-20, 0, 0}}}};
    for (const auto& entry : layout) {
        auto path = std::make_unique<ObjectPath>();
        for (const Vector3d& point : entry.points) {
            path->AddPoint(point);
        }
        path->SetIndex(entry.group);
        paths.AddPath(std::move(path));
    }
    auto* rover = dynamic_cast<Vehicle*>(Make("quietrover", 720));
    ASSERT_NE(rover, nullptr);
    rover->SetEmpire(0);
    ClientAvatar* player = MakePlayer(721, Vector3d(2.5f, 0.0f, 0.0f));
    ASSERT_NE(player, nullptr);
    player->GetAvatar()->SetOrientation(0, 0, 5000);
    ASSERT_TRUE(player->UseObject(rover));
    ASSERT_EQ(player->Seat().GetMountRequestVehicle(), rover);

    manager->DestroyGameObject(rover, true);
    manager->ProcessFrame();
    EXPECT_EQ(player->Seat().GetMountRequestVehicle(), nullptr);
    const Vector3d& at = player->GetAvatar()->GetPosition();
    EXPECT_EQ((std::array<float, 3>{at.x, at.y, at.z}), (std::array<float, 3>{9, 4, 0}));
    EXPECT_EQ(player->GetAvatar()->GetOrientation(), (std::array<int32_t, 3>{0, 0, 0}));

    paths.DeleteAllPaths();
}

// While his mount request is out, the physics asks whether a vehicle is the
// one he is mounting: only the vehicle the request names is, and only until
// the request ends.
TEST_F(AvatarMountTest, OnlyTheVehicleOfTheOutstandingMountRequestIsTheOneHeIsMounting) {
    auto* rover = dynamic_cast<Vehicle*>(Make("quietrover", 740));
    auto* other = dynamic_cast<Vehicle*>(Make("quietrover", 741, Vector3d(30, 0, 0)));
    ASSERT_TRUE(rover && other);
    rover->SetEmpire(0);
    ClientAvatar* player = MakePlayer(742, Vector3d(2.5f, 0.0f, 0.0f));
    ASSERT_NE(player, nullptr);
    PhysicsOwner* mounting = Client(rover);
    PhysicsOwner* bystander = Client(other);
    EXPECT_FALSE(player->IsMountingVehicle(mounting)) << "no request yet";

    ASSERT_TRUE(player->UseObject(rover));
    ASSERT_EQ(player->Seat().GetMountRequestVehicle(), rover);
    EXPECT_TRUE(player->IsMountingVehicle(mounting));
    EXPECT_FALSE(player->IsMountingVehicle(bystander));
    EXPECT_FALSE(player->IsMountingVehicle(player));
    EXPECT_FALSE(player->IsMountingVehicle(nullptr));

    manager->DestroyGameObject(rover, true);
    manager->ProcessFrame();
    EXPECT_EQ(player->Seat().GetMountRequestVehicle(), nullptr);
    EXPECT_FALSE(player->IsMountingVehicle(bystander));
}

// The callback geometry the soldier touches: another player's soldier lets
// all but the types 26 to 28 pass; the player's keeps the plain floors and
// walls and passes the settling and shield fields.
TEST_F(AvatarMountTest, CallbackContactsByTypeForThePlayerAndAnotherSoldier) {
    ClientAvatar* player = MakePlayer(700, Vector3d(40.0f, 40.0f, 0.0f));
    ClientAvatar* other = MakeSoldier(701, Vector3d(-40.0f, 40.0f, 0.0f));
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    struct Case {
        int32_t kind;
        bool player, other;
    };
    const Case cases[] = {
        {26, false, false}, {27, false, false}, {28, false, false}, {1, false, true},
        {7, false, true},   {10, false, true},  {17, false, true},  {25, false, true},
        {6, true, true},    {18, true, true},   {3, true, true},    {9, false, true},
        {11, false, true},  {13, false, true},  {2, false, true},   {30, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(player->OnAvatarStaticContact(Vector3d(), Vector3d(0, 0, 1), c.kind, 0.0f),
                  c.player);
        EXPECT_EQ(other->OnAvatarStaticContact(Vector3d(), Vector3d(0, 0, 1), c.kind, 0.0f),
                  c.other);
    }
    // Nothing reached the server and the soldiers stand where they stood.
    // Only the spawn's word that the soldier looks for no squad.
    EXPECT_EQ(upstream.All(), std::vector<std::string>{kNotLookingForSquad})
        << ::testing::PrintToString(upstream.All());
    EXPECT_FLOAT_EQ(other->GetGameObject()->GetPosition().x, -40.0f);
    EXPECT_FALSE(other->GetGameObject()->IsDestroyed());
    // A deployed vehicle's contacts are swallowed only while the soldier
    // was just put at its place.
    EXPECT_FALSE(player->OnDeployedVehicleContact(nullptr));
    player->GetStateBits().Set(ClientAvatar::kBitPlacedAtDeployedVehicle);
    EXPECT_TRUE(player->OnDeployedVehicleContact(nullptr));
    EXPECT_TRUE(player->GetStateBits().Test(ClientAvatar::kBitDeployedContact));
}

TEST_F(AvatarMountTest, TheShuttlesBoardingFieldTouchedTwiceAsksOnce) {
    auto* shuttle = dynamic_cast<Vehicle*>(Make("orbital_shuttle", 710, Vector3d(5, 0, 0)));
    ASSERT_NE(shuttle, nullptr);
    ClientAvatar* player = MakePlayer(711, Vector3d(2.0f, 0.0f, 0.0f));
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->OnAvatarStaticContact(Vector3d(), Vector3d(0, 0, 1), 4, 0.0f));
    EXPECT_TRUE(player->OnAvatarStaticContact(Vector3d(), Vector3d(0, 0, 1), 4, 0.0f));
    const std::vector<std::string> sent = upstream.Sent("MountVehicleMsg");
    ASSERT_EQ(sent.size(), 1u) << ::testing::PrintToString(upstream.All());
    EXPECT_NE(sent[0].find("710"), std::string::npos) << sent[0];
    // After a quarter second the field may ask again.
    Advance(250);
    EXPECT_TRUE(player->OnAvatarStaticContact(Vector3d(), Vector3d(0, 0, 1), 4, 0.0f));
    EXPECT_EQ(upstream.Sent("MountVehicleMsg").size(), 2u);
}

// A dome of another empire is a wall: the contact stays, and a soldier on its
// shell (a ray through his feet meets it) is held a quarter second, unless he
// is a spectator.  His own empire's dome lets him through and keeps his
// weapon quiet a while.
TEST_F(AvatarMountTest, AnEnemyDomeIsAWallAndAFriendlyDomeLetsThroughWithoutFire) {
    objtest::ScriptedEngine rays;
    manager->SetEngine(&rays);
    ClientAvatar* player = MakePlayer(730, Vector3d(20.0f, 0.0f, 0.0f));
    auto* plant = dynamic_cast<Building*>(Make("dome_plant", 731));
    ASSERT_TRUE(player && plant);
    plant->SetEmpire(1);
    auto* dome =
        dynamic_cast<ClientForceDome*>(Client(Make("contactdome", 732, Vector3d(25, 0, 0))));
    ASSERT_NE(dome, nullptr);
    manager->BroadcastCode(Game_MapLoaded);
    ASSERT_TRUE(dome->IsHostile());
    const auto touch = [&] {
        return player->OnAvatarStaticContact(Vector3d(), Vector3d(1, 0, 0), 11, 0.0f);
    };

    EXPECT_FALSE(touch()) << "no hit under him";
    EXPECT_FALSE(player->Condition().IsBusy());
    ASSERT_EQ(rays.immediate.size(), 1u);
    EXPECT_EQ(rays.immediate[0].collisionMask, ClientForceDome::kRayFlags);
    EXPECT_FLOAT_EQ(rays.immediate[0].start.z, 1.0f);
    EXPECT_FLOAT_EQ(rays.immediate[0].end.z, -1.0f);
    rays.ScriptRayTrace(objtest::ScriptedEngine::MakeHit(Vector3d(20, 0, 0), Vector3d(0, 0, 1)));
    EXPECT_FALSE(touch());
    EXPECT_TRUE(player->Condition().IsBusy());
    Advance(250);
    EXPECT_FALSE(player->Condition().IsBusy());
    player->GetAvatar()->AssignAvatarFlag(Avatar::kSpectator, true);
    rays.ScriptRayTrace(objtest::ScriptedEngine::MakeHit(Vector3d(20, 0, 0), Vector3d(0, 0, 1)));
    EXPECT_FALSE(touch());
    EXPECT_FALSE(player->Condition().IsBusy());
    EXPECT_EQ(rays.immediate.size(), 2u) << "a spectator sends no ray";
    EXPECT_EQ(player->GetGameObject()->GetPosition().x, 20.0f) << "nobody is moved";
    EXPECT_EQ(player->Arms().GetFireLockoutUntil(), 0u);

    plant->SetEmpire(0);
    manager->BroadcastCode(Game_MapLoaded);
    ASSERT_FALSE(dome->IsHostile());
    EXPECT_TRUE(touch());
    EXPECT_GT(player->Arms().GetFireLockoutUntil(), 0u);
    EXPECT_EQ(rays.immediate.size(), 2u);
    manager->SetEngine(nullptr);
}

}  // namespace
