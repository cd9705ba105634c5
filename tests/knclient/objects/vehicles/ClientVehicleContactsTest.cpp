// What a ground vehicle answers the physics kit while it integrates: the
// special fixed models it drives through or stops at (by contact kind, and
// by who moves it), the force dome's shell and core, and the friction of its
// wheels against walls along it and on steep ground; the jolt of a hard
// collision, and how a vehicle leaves a carrier's cargo place.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientVehicleTestSupport.h"
#include "core/Services.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/buildings/ClientForceDome.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/objects/vehicles/behavior/NetworkVehicleBehavior.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/options/RecordingOptionsHost.h"
#include "knclient/options/Settings.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"
#include "support/ObjectTestFixture.h"
#include "support/TempFolder.h"

namespace {

using avatartest::UpstreamCapture;
using Contact = PhysicsVehicleRole::GroundContact;

class ContactPhysics : public vehicletest::RecordingPhysics {
public:
    void WarpToPosition(const Vector3d& position, bool rootOnly) override {
        (void)rootOnly;
        warps.push_back(position);
    }
    void Isolate() override { isolated = true; }
    void LeaveIsolation() override { isolated = false; }
    std::vector<Vector3d> warps;
    bool isolated = false;
};

class ContactVehicle : public ClientVehicle {
public:
    using ClientVehicle::ClientVehicle;
    ~ContactVehicle() override { mPhysics = nullptr; }
    void UsePhysics(Physics_C* physics) { mPhysics = physics; }
};

std::vector<gametest::ObjectRecord> ContactRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"rammer",
                       {{"type", "vehicle"},
                        {"mass", "1000"},
                        {"maxforward", "72"},
                        {"maxhealth", "1000"},
                        {"mountpoint1_name", "Driver"},
                        {"mountpoint1_isdriver", "true"},
                        {"mountpoint2_name", "passenger"}}});
    // Carriers that throw their cargo out: without a physics body their
    // floor is at their centre, whatever their radius; from 3 m over it,
    // and from a height under it.
    records.push_back({"hauler",
                       {{"type", "vehicle"},
                        {"radius", "1"},
                        {"cargo_ejects_passengers", "true"},
                        {"cargo_ejection_height", "3"}}});
    records.push_back({"low_hauler",
                       {{"type", "vehicle"},
                        {"radius", "1"},
                        {"cargo_ejects_passengers", "true"},
                        {"cargo_ejection_height", "-0.5"}}});
    // A transport with one cargo place 2 m ahead of its centre and 1 m down.
    records.push_back({"lifter",
                       {{"type", "flightvehicle"},
                        {"cargomountpoint1_name", "bay"},
                        {"cargomountzone1_cargomountpointindexes", "1"},
                        {"cargomountzone1_location", "2 0 -1"},
                        {"cargomountzone1_usableradius", "3"}}});
    records.push_back({"honker",
                       {{"type", "vehicle"},
                        {"soundkey_horn", "horn.wav 1.0 60"},
                        {"mountpoint1_name", "Driver"},
                        {"mountpoint1_isdriver", "true"}}});
    // An armoured carrier of 72 km/h (20 m/s), and a base.
    records.push_back({"apc",
                       {{"type", "vehicle"},
                        {"maxforward", "72"},
                        {"mountpoint1_name", "Driver"},
                        {"mountpoint1_isdriver", "true"}}});
    // A vehicle with a body to show effects on.
    records.push_back({"dropper",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"mass", "1000"},
                        {"maxhealth", "1000"}}});
    // A base with one barrier 5 m north of its centre, and a yard with none.
    records.push_back({"barrier", {{"type", "barrier"}}});
    records.push_back({"depot",
                       {{"type", "building"},
                        {"basetype", "tech_plant"},
                        {"barrier1", "0 5 0"},
                        {"physicsbarrier1", "vehicle_barrier_top_level"}}});
    records.push_back({"yard", {{"type", "building"}, {"basetype", "tech_plant"}}});
    // A facility's dome, 100 units round its centre.
    records.push_back({"dome_plant", {{"type", "building"}, {"basetype", "tech_plant"}}});
    records.push_back({"sky_dome", {{"type", "forcedome"}, {"radius", "100"}}});
    return records;
}

class ClientVehicleContactsTest : public vehicletest::ClientVehicleFixture {
protected:
    // The objects go before the test's bodies they hold.
    ~ClientVehicleContactsTest() override { DestroyObjects(); }
    ClientVehicleContactsTest() : ClientVehicleFixture(ContactRecords()) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::Vehicle),
            &ClientObjectRegistry::ConstructInPlace<ContactVehicle>);
    }
    void SetUp() override {
        game->SetHost(&upstream.host);
        game->SetClientObjects(&link);
        game->SetStateBit(SessionFace::kBitOffline, false);
    }
    void TearDown() override {
        for (ClientVehicle* vehicle : made) {
            vehicle->SetBehavior(nullptr);
        }
        game->SetHost(&host);
        game->SetClientObjects(&clientObjects);
    }

    ContactVehicle* MakeRammer(uint16_t guid, const Vector3d& at = Vector3d()) {
        auto* vehicle = dynamic_cast<ContactVehicle*>(MakeVehicle("rammer", guid, at));
        EXPECT_NE(vehicle, nullptr);
        if (vehicle != nullptr) {
            vehicle->GetGameObject()->SetHealth(1000.0f);
            vehicle->UsePhysics(&physics);
            made.push_back(vehicle);
        }
        return vehicle;
    }
    // A soldier in the seat, known to the seat as the session's mount makes
    // it; the player's own when `player`.
    Avatar* Board(ClientVehicle* vehicle, uint16_t guid, uint32_t slot, bool player) {
        Avatar* avatar = MakeSoldier(guid);
        if (player) {
            game->SetPlayerObject(avatar, 0, 0);
        }
        EXPECT_TRUE(Seat(avatar, vehicle, slot));
        vehicle->GetVehicle()->AddChild(avatar, slot);
        return avatar;
    }
    int Shown(const std::string& key) const {
        int count = 0;
        for (const std::string& line : host.centerMessages) {
            count += line.rfind(key + "|", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    UpstreamCapture upstream{host};
    ClientObjectLink link;
    ContactPhysics physics;
    std::vector<ClientVehicle*> made;
};

TEST_F(ClientVehicleContactsTest, ThePlayersVehicleKeepsOrPassesEachContactKind) {
    ContactVehicle* vehicle = MakeRammer(40);
    ASSERT_NE(vehicle, nullptr);
    Board(vehicle, 41, 0, true);
    vehicle->SetBehavior(std::make_unique<LocalVehicleBehavior>());
    // true: driven through (the kit drops the contact); false: kept.
    const struct {
        int32_t kind;
        bool passes;
    } rows[] = {
        {1, false},  {12, false}, {14, false}, {15, false}, {16, false},
        {17, false}, {25, false}, {27, false}, {28, false}, {6, true},  // a field it always crosses
        {5, false},                                                     // no gate near
        {9, false},                                                     // no building near
        {18, true},                                                     // no shield generator near
        {26, false},                                                    // no tank traps near
        {10, false},  // forbidden terrain stops it (and is reported once armed)
        {13, false},  // no dome near: nothing wrecked
    };
    for (const auto& row : rows) {
        EXPECT_EQ(vehicle->FilterPhysicsContact(Vector3d(), row.kind, 0.0f), row.passes)
            << row.kind;
        EXPECT_EQ(vehicle->OnStaticContact(Vector3d(), row.kind, 0.0f), row.passes) << row.kind;
    }
    EXPECT_TRUE(vehicle->IsSettleTimerRunning()) << "a gate's field starts the settle timer";
    EXPECT_GT(vehicle->GetGameObject()->GetHealth(), 0.0f);
    // Its own empire's tank traps let it through, another's do not.
    GameObject* traps = Make("tank_traps", 50, Vector3d(3, 0, 0));
    ASSERT_NE(traps, nullptr);
    traps->SetEmpire(vehicle->GetGameObject()->GetEmpire());
    EXPECT_TRUE(vehicle->FilterPhysicsContact(Vector3d(3, 0, 0), 26, 0.0f));
    traps->SetEmpire(vehicle->GetGameObject()->GetEmpire() + 1);
    EXPECT_FALSE(vehicle->FilterPhysicsContact(Vector3d(3, 0, 0), 26, 0.0f));
}

TEST_F(ClientVehicleContactsTest, AVehicleMovedFromElsewherePassesAllButKindTwentyFive) {
    ContactVehicle* other = MakeRammer(60);
    ContactVehicle* automatic = MakeRammer(70);
    ContactVehicle* wreck = MakeRammer(80);
    ASSERT_TRUE(other != nullptr && automatic != nullptr && wreck != nullptr);
    Board(other, 61, 0, false);  // another player drives it
    automatic->GetAutoDrive().SetAutoDrivePath(0);
    wreck->GetGameObject()->SetHealth(0.0f);
    ASSERT_TRUE(wreck->GetGameObject()->IsDestroyed());
    for (ContactVehicle* vehicle : {other, automatic, wreck}) {
        const uint16_t guid = vehicle->GetGameObject()->GetGuid();
        for (int32_t kind : {1, 5, 9, 10, 12, 14, 17, 26, 28, 99}) {
            EXPECT_TRUE(vehicle->FilterPhysicsContact(Vector3d(), kind, 0.0f))
                << guid << " kind " << kind;
        }
        EXPECT_FALSE(vehicle->FilterPhysicsContact(Vector3d(), 25, 0.0f)) << guid;
    }
    EXPECT_TRUE(upstream.Sent("InvalidTerrainMessage").empty());
    EXPECT_EQ(Shown("@CannotCrossBarrierWithoutPermission"), 0);
}

// Held by forced controls while the ground comes from ray traces, the
// player's own vehicle counts as moved from elsewhere: it passes the
// special volumes it would stop at.  Either alone changes nothing.
TEST_F(ClientVehicleContactsTest, ForcedControlsOnRayTracedGroundPassLikeAVehicleMovedElsewhere) {
    const std::unique_ptr<CollisionSystem> ground = CollisionSystem::Create();
    const ScopedService<CollisionSystem> groundService(ground.get());
    ContactVehicle* vehicle = MakeRammer(40);
    ASSERT_NE(vehicle, nullptr);
    Board(vehicle, 41, 0, true);
    vehicle->SetBehavior(std::make_unique<LocalVehicleBehavior>());
    const struct {
        bool rayTraced;
        bool forced;
        bool passes;
    } rows[] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.rayTraced) + " " + std::to_string(row.forced));
        ground->SetGroundFromRayTraces(row.rayTraced);
        vehicle->GetStateBits().Set(ClientVehicle::kThrottleForced, row.forced);
        for (int32_t kind : {1, 9, 10, 12, 26, 28}) {
            EXPECT_EQ(vehicle->FilterPhysicsContact(Vector3d(), kind, 0.0f), row.passes) << kind;
        }
        EXPECT_FALSE(vehicle->FilterPhysicsContact(Vector3d(), 25, 0.0f));
    }
    EXPECT_TRUE(upstream.Sent("InvalidTerrainMessage").empty());
}

TEST_F(ClientVehicleContactsTest, ABarrierRefusesTheDriverOnceInOneAndAHalfSeconds) {
    ContactVehicle* vehicle = MakeRammer(90);
    ASSERT_NE(vehicle, nullptr);
    Board(vehicle, 91, 0, true);
    for (uint32_t step : {0u, 700u, 799u, 1u}) {
        clock.Advance(step);
        EXPECT_FALSE(vehicle->FilterPhysicsContact(Vector3d(), 99, 0.0f));
    }
    // 0 and 1500 ms later, not at 700 or 1499 ms.
    EXPECT_EQ(Shown("@CannotCrossBarrierWithoutPermission"), 2);
}

// A barrier the driver may not cross flashes its effect where the nearest
// building with barriers has its nearest barrier, turned a quarter; a
// nearer building without barriers is not the one met.
TEST_F(ClientVehicleContactsTest, ARefusingBarrierFlashesAtTheNearestBuildingsBarrier) {
    ASSERT_NE(Make("yard", 95, Vector3d(1, 0, 0)), nullptr);
    ASSERT_NE(Make("depot", 96, Vector3d(10, 0, 0)), nullptr);
    manager->BroadcastCode(Game_MapLoaded);
    ContactVehicle* vehicle = MakeRammer(97);
    ASSERT_NE(vehicle, nullptr);
    Board(vehicle, 98, 0, true);
    queue.Reset();
    EXPECT_FALSE(vehicle->FilterPhysicsContact(Vector3d(), 99, 0.0f));
    ASSERT_EQ(queue.GetCreationCount(), 1u);
    const EffectCreateRequest& flash = queue.GetCreation(0);
    EXPECT_STREQ(flash.name.c_str(), "vehicle_barrier");
    EXPECT_FLOAT_EQ(flash.position.x, 10.0f);
    EXPECT_FLOAT_EQ(flash.position.y, 5.0f);
    EXPECT_EQ(flash.orientation[2], 4096);
    // Held back with the message for 1.5 s.
    EXPECT_FALSE(vehicle->FilterPhysicsContact(Vector3d(), 99, 0.0f));
    EXPECT_EQ(queue.GetCreationCount(), 1u);
}

TEST_F(ClientVehicleContactsTest, ForbiddenTerrainIsReportedOnceOnlyWhenTheChecksAreArmed) {
    ContactVehicle* vehicle = MakeRammer(100);
    ASSERT_NE(vehicle, nullptr);
    Board(vehicle, 101, 0, true);
    EXPECT_FALSE(vehicle->FilterPhysicsContact(Vector3d(), 10, 0.0f));
    EXPECT_TRUE(upstream.Sent("InvalidTerrainMessage").empty()) << "before the checks are armed";
    vehicle->StartTimedEvent(ClientVehicle::kEventTerrainChecks, 0.0f);
    Advance(1);
    ASSERT_NE(vehicle->GetAuxFlags() & ClientVehicle::kAuxTerrainChecks, 0u);
    EXPECT_FALSE(vehicle->FilterPhysicsContact(Vector3d(), 10, 0.0f));
    EXPECT_FALSE(vehicle->FilterPhysicsContact(Vector3d(), 10, 0.0f));
    EXPECT_EQ(upstream.Sent("InvalidTerrainMessage").size(), 1u);
    EXPECT_TRUE(vehicle->GetVehicleFlags().Test(ClientVehicle::kInvalidTerrainPending));
}

// The dome's shell (11) pushes the player's vehicle out by its own radius
// while a hostile dome is up, lets it through a friendly one with the
// player's fire held, and passes a vehicle the player does not drive; the
// core (13) wrecks a vehicle this client moves.
TEST_F(ClientVehicleContactsTest, AHostileDomesShellPushesThePlayersVehicleOutAndItsCoreWrecksIt) {
    auto* plant = dynamic_cast<Building*>(Make("dome_plant", 110));
    ASSERT_NE(plant, nullptr);
    plant->SetEmpire(2);
    GameObject* dome = Make("sky_dome", 111, Vector3d(0, 0, 0));
    ASSERT_NE(dome, nullptr);
    ContactVehicle* vehicle = MakeRammer(112, Vector3d(30, 40, 0));
    ASSERT_NE(vehicle, nullptr);
    GameObject& shared = *vehicle->GetGameObject();
    shared.SetEmpire(1);
    Avatar* player = Board(vehicle, 113, 1, true);  // a passenger: not the driver
    player->SetEmpire(1);
    manager->BroadcastCode(Game_MapLoaded);
    auto* domeClient = dynamic_cast<ClientForceDome*>(Client(dome));
    ASSERT_NE(domeClient, nullptr);
    (void)plant->SetForceDomeState(true, true);
    ASSERT_TRUE(domeClient->IsUp());
    ASSERT_TRUE(domeClient->IsHostile());
    EXPECT_TRUE(vehicle->FilterPhysicsContact(Vector3d(), 11, 0.0f));
    EXPECT_TRUE(physics.warps.empty()) << "the player is no driver";
    EXPECT_FALSE(vehicle->FilterPhysicsContact(Vector3d(), 13, 0.0f));
    EXPECT_GT(shared.GetHealth(), 0.0f) << "no local behaviour: not wrecked";

    ContactVehicle* driven = MakeRammer(114, Vector3d(30, 40, 0));
    ASSERT_NE(driven, nullptr);
    driven->GetGameObject()->SetEmpire(1);
    Board(driven, 115, 0, true)->SetEmpire(1);
    const float radius = driven->GetGameObject()->GetRadius();
    ASSERT_GT(radius, 0.0f);
    EXPECT_TRUE(driven->FilterPhysicsContact(Vector3d(), 11, 0.0f));
    ASSERT_EQ(physics.warps.size(), 1u);
    EXPECT_NEAR(physics.warps[0].x, 30.0f + 0.6f * radius, 1e-3f);
    EXPECT_NEAR(physics.warps[0].y, 40.0f + 0.8f * radius, 1e-3f);
    EXPECT_TRUE(driven->HasPendingEvent(ClientVehicle::kEventDomePush));
    // Within the second after a push the lowered-or-pending rule holds: the
    // answer so far stands, with no second push.
    EXPECT_FALSE(driven->FilterPhysicsContact(Vector3d(), 11, 0.0f));
    EXPECT_EQ(physics.warps.size(), 1u);
    // The facility turns to the player's side: through, with his fire held.
    auto* soldier = dynamic_cast<ClientAvatar*>(Client(game->GetPlayerAvatar()));
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->Arms().GetFireLockoutUntil(), 0u);
    clock.Advance(100);
    plant->SetEmpire(1);
    ASSERT_FALSE(domeClient->IsHostile());
    EXPECT_TRUE(driven->FilterPhysicsContact(Vector3d(), 11, 0.0f));
    EXPECT_GT(soldier->Arms().GetFireLockoutUntil(), 0u);
    plant->SetEmpire(2);

    // The core wrecks the vehicle the player drives, once: the wreck then
    // passes through like any other.
    driven->SetBehavior(std::make_unique<LocalVehicleBehavior>());
    EXPECT_FALSE(driven->FilterPhysicsContact(Vector3d(), 13, 0.0f));
    EXPECT_FLOAT_EQ(driven->GetGameObject()->GetHealth(), 0.0f);
    EXPECT_TRUE(driven->GetGameObject()->TestFlag(GameObject::kFlagDestroyedSubState));
    EXPECT_TRUE(driven->FilterPhysicsContact(Vector3d(), 13, 0.0f));
    EXPECT_EQ(upstream.Sent("GenericCollisionMsg").size(), 1u);
}

TEST_F(ClientVehicleContactsTest, WheelsSlideAlongWallsAndGripLittleOnSteepGround) {
    ContactVehicle* vehicle = MakeRammer(120);
    ASSERT_NE(vehicle, nullptr);
    GameObject& shared = *vehicle->GetGameObject();
    const Vector3d side(0, 1, 0);   // a wall along the vehicle (facing +x)
    const Vector3d ahead(1, 0, 0);  // a wall across its way
    const Vector3d ground(0, 0, 1);
    constexpr int kWheel = 1;
    Contact p;
    EXPECT_FALSE(vehicle->GetContactFriction(kWheel, side, p)) << "no behaviour";
    Board(vehicle, 121, 0, true);
    vehicle->SetBehavior(std::make_unique<LocalVehicleBehavior>());
    EXPECT_FALSE(vehicle->GetContactFriction(0, side, p)) << "not a ground part";

    struct Row {
        const char* name;
        Vector3d normal;
        int32_t pitch;
        bool answered;
        float friction, slip;
    };
    const Row rows[] = {
        {"wall along it", side, 0, true, 0.0f, 100.0f},
        {"wall across its way", ahead, 0, false, 0.5f, 0.25f},
        {"level ground", ground, 0, false, 0.5f, 0.25f},
        {"just below the steep pitch", ground, 1592, false, 0.5f, 0.25f},
        {"steep, nose up", ground, 1593, true, 10.0f, 0.25f},
        {"steep, nose down", ground, -1593, true, 10.0f, 0.25f},
        {"wall along it, steep", side, 1600, true, 10.0f, 100.0f},
    };
    for (const Row& row : rows) {
        shared.SetOrientation(0, row.pitch, 0);
        Contact q;
        q.friction = q.friction2 = 0.5f;
        q.slip = q.slip2 = 0.25f;
        EXPECT_EQ(vehicle->GetContactFriction(kWheel, row.normal, q), row.answered) << row.name;
        EXPECT_FLOAT_EQ(q.friction, row.friction) << row.name;
        EXPECT_FLOAT_EQ(q.friction2, row.friction) << row.name;
        EXPECT_FLOAT_EQ(q.slip, row.slip) << row.name;
        EXPECT_FLOAT_EQ(q.slip2, row.slip) << row.name;
    }
    // A vehicle this client only follows grips moderately everywhere.
    shared.SetOrientation(0, 0, 0);
    vehicle->SetBehavior(std::make_unique<NetworkVehicleBehavior>());
    Contact r;
    r.slip = 0.25f;
    EXPECT_TRUE(vehicle->GetContactFriction(kWheel, ground, r));
    EXPECT_FLOAT_EQ(r.friction, 10.0f);
    EXPECT_FLOAT_EQ(r.friction2, 10.0f);
    EXPECT_FLOAT_EQ(r.slip, 0.25f);
    // The kit asks through the ground-contact query with the part's code.
    EXPECT_TRUE(vehicle->GetGroundContactParams(StringRef(), kWheel, ground, r));
    EXPECT_FALSE(vehicle->GetGroundContactParams(StringRef(), 0, ground, r));
}

// A collision's damage (no weapon dealt it) of at least the trigger value
// (50) jolts the player's vehicle for 0.25 s: the eye sways sideways by up
// to 0.25 at 33.33 swings a second, turned with the vehicle.
TEST_F(ClientVehicleContactsTest, ACollisionsDamageJoltsThePlayersViewForAQuarterSecond) {
    ContactVehicle* vehicle = MakeRammer(130);
    ASSERT_NE(vehicle, nullptr);
    GameObject& shared = *vehicle->GetGameObject();
    Vector3d offset(1, 1, 1);
    link.VehicleOf(shared).VehicleHit(0, 80.0f, false);
    EXPECT_FALSE(vehicle->GetImpacts().GetCameraShakeOffset(offset)) << "the player is not aboard";
    EXPECT_EQ(offset.Length(), 0.0f);
    Board(vehicle, 131, 0, true);
    link.VehicleOf(shared).VehicleHit(0, 80.0f, true);
    link.VehicleOf(shared).VehicleHit(0, 49.0f, false);
    EXPECT_EQ(vehicle->GetImpacts().GetShakeTimeLeft(), 0.0f)
        << "a weapon's hit, or below the trigger";
    link.VehicleOf(shared).VehicleHit(0, 50.0f, false);
    EXPECT_FLOAT_EQ(vehicle->GetImpacts().GetShakeTimeLeft(), 0.25f);
    ASSERT_TRUE(vehicle->GetImpacts().GetCameraShakeOffset(offset));
    EXPECT_NEAR(offset.Length(), 0.0f, 1e-6f) << "the sway starts at its middle";
    // A quarter swing later (0.0075 s) it is at its widest, to the side of
    // a vehicle turned a quarter left: along -x.
    shared.SetOrientation(0, 0, 4096);
    (void)vehicle->Update(0.0075f);
    ASSERT_TRUE(vehicle->GetImpacts().GetCameraShakeOffset(offset));
    EXPECT_NEAR(offset.x, -0.25f, 1e-3f);
    EXPECT_NEAR(offset.y, 0.0f, 1e-3f);
    EXPECT_NEAR(offset.z, 0.0f, 1e-6f);
    (void)vehicle->Update(0.25f);
    EXPECT_FALSE(vehicle->GetImpacts().GetCameraShakeOffset(offset));
}

// A carrier that ejects its cargo throws the vehicle up at sqrt(2 g h), h
// the ejection height over its floor; the push waits until the world has
// moved the vehicle out (the detach), and is given once.  A place still
// loading or unloading lets nothing go; a height under the floor throws
// nothing (no square root of a negative).
TEST_F(ClientVehicleContactsTest, ACarrierThatEjectsItsCargoThrowsTheVehicleUpOnceItIsOut) {
    ContactVehicle* carrier = MakeRammer(140);
    ASSERT_NE(carrier, nullptr);
    ClientVehicle* hauler = MakeVehicle("hauler", 141);
    ClientVehicle* lowHauler = MakeVehicle("low_hauler", 142);
    ContactVehicle* cargo = MakeRammer(143, Vector3d(5, 5, 5));
    ASSERT_TRUE(hauler != nullptr && lowHauler != nullptr && cargo != nullptr);
    GameObject& shared = *cargo->GetGameObject();
    shared.SetVelocity(Vector3d(3, 0, 0));
    physics.velocity = Vector3d(3, 0, 0);
    ClientMountPoint place;
    for (int32_t busy : {1, 5}) {
        place.state = busy;
        cargo->GetCargoMount().ReleaseFromCarrier(hauler, &place);
        EXPECT_EQ(cargo->GetCargoMount().GetPendingImpulse().Length(), 0.0f) << busy;
        EXPECT_FALSE(cargo->GetStateBits().Test(ClientVehicle::kCarrierReleased)) << busy;
    }
    cargo->GetCargoMount().ReleaseFromCarrier(hauler, nullptr);
    EXPECT_FALSE(cargo->GetStateBits().Test(ClientVehicle::kCarrierReleased));

    place.state = 3;
    cargo->GetCargoMount().ReleaseFromCarrier(hauler, &place);
    EXPECT_TRUE(cargo->GetStateBits().Test(ClientVehicle::kCarrierReleased));
    EXPECT_EQ(cargo->GetCargoMount().GetPendingImpulse().x, 0.0f);
    EXPECT_FLOAT_EQ(cargo->GetCargoMount().GetPendingImpulse().z, std::sqrt(3.0f * 19.62f));
    EXPECT_EQ(shared.GetVelocity().Length(), 0.0f) << "it leaves the bay at rest";
    EXPECT_EQ(physics.velocity.Length(), 0.0f);
    // The world moves it out: the push becomes its velocity, once.
    link.VehicleOf(shared).VehicleDetached();
    EXPECT_FLOAT_EQ(physics.velocity.z, std::sqrt(3.0f * 19.62f));
    EXPECT_FLOAT_EQ(shared.GetVelocity().z, std::sqrt(3.0f * 19.62f));
    EXPECT_EQ(cargo->GetCargoMount().GetPendingImpulse().Length(), 0.0f);
    physics.velocity = Vector3d();
    link.VehicleOf(shared).VehicleDetached();
    EXPECT_EQ(physics.velocity.Length(), 0.0f);

    cargo->GetCargoMount().ReleaseFromCarrier(lowHauler, &place);
    EXPECT_EQ(cargo->GetCargoMount().GetPendingImpulse().Length(), 0.0f);
    EXPECT_FALSE(std::isnan(cargo->GetCargoMount().GetPendingImpulse().z));
    // A carrier that sets its cargo down: no push, at rest, where it was
    // (the carrier has no cargo zone to set it at).
    shared.SetVelocity(Vector3d(3, 0, 0));
    cargo->GetCargoMount().ReleaseFromCarrier(carrier, &place);
    EXPECT_EQ(cargo->GetCargoMount().GetPendingImpulse().Length(), 0.0f);
    EXPECT_EQ(shared.GetVelocity().Length(), 0.0f);
    EXPECT_FLOAT_EQ(shared.GetPosition().x, 5.0f);
}

// Thrown out of a carrier that stands on the ground, the vehicle is within
// reach of the ground (4 m) at once: its next frame sets it down there and
// the push is spent.  Thrown out of a carrier in the air, it keeps the push
// on its way down.
TEST_F(ClientVehicleContactsTest, ThrownOutOnTheGroundTheCargoIsSetDownAndThePushSpent) {
    engine3d::TriangleSet ground;
    ground.AddQuad({-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0});
    engine3d::Universe& universe = Engine().GetUniverse();
    struct GroundGone {
        engine3d::Universe& universe;
        ~GroundGone() { universe.SetWorld(nullptr, nullptr, nullptr, nullptr, nullptr); }
    } groundGone{universe};
    universe.SetWorld("ground", universe.GetSpherePackFactory(), &ground, nullptr, nullptr);
    ClientVehicle* hauler = MakeVehicle("hauler", 141);
    ASSERT_NE(hauler, nullptr);
    const float push = std::sqrt(3.0f * 19.62f);
    const struct {
        float height;
        bool setDown;
    } rows[] = {{1.5f, true}, {4.0f, true}, {4.5f, false}, {40.0f, false}};
    uint16_t guid = 150;
    for (const auto& row : rows) {
        ContactVehicle* cargo = MakeRammer(guid++, Vector3d(5, 5, row.height));
        ASSERT_NE(cargo, nullptr);
        GameObject& shared = *cargo->GetGameObject();
        ClientMountPoint place;
        place.state = 3;
        physics.velocity = Vector3d();
        cargo->GetCargoMount().ReleaseFromCarrier(hauler, &place);
        link.VehicleOf(shared).VehicleDetached();
        ASSERT_FLOAT_EQ(physics.velocity.z, push) << row.height;
        cargo->GetDropLanding().UpdateDropLanding();
        EXPECT_EQ(cargo->GetStateBits().Test(ClientVehicle::kCarrierReleased), !row.setDown)
            << row.height;
        if (row.setDown) {
            EXPECT_NEAR(shared.GetPosition().z, 0.0f, 1e-3f) << row.height;
            EXPECT_EQ(physics.velocity.Length(), 0.0f) << row.height;
        } else {
            EXPECT_FLOAT_EQ(shared.GetPosition().z, row.height);
            EXPECT_FLOAT_EQ(physics.velocity.z, push) << row.height;
        }
    }
}

// A vehicle another client drives, let go by the bay, has its body put at
// the carrier's nearest cargo place (turned with the carrier); one driven
// here keeps its own.  Linking it again or to nothing else moves nothing.
TEST_F(ClientVehicleContactsTest, AReleasedVehicleDrivenElsewhereIsPutAtTheCargoPlace) {
    const struct {
        const char* name;
        bool remote;
        int32_t yaw;
        bool warped;
        Vector3d place;
    } rows[] = {
        {"driven elsewhere", true, 0, true, Vector3d(102, 50, 19)},
        {"driven elsewhere, carrier turned a quarter", true, 4096, true, Vector3d(100, 52, 19)},
        {"driven here", false, 0, false, Vector3d()},
    };
    uint16_t guid = 160;
    for (const auto& row : rows) {
        auto* carrier = dynamic_cast<ClientFlightVehicle*>(
            MakeVehicle("lifter", guid++, Vector3d(100, 50, 20)));
        ContactVehicle* cargo = MakeRammer(guid++, Vector3d(130, 70, 0));
        ASSERT_TRUE(carrier != nullptr && cargo != nullptr) << row.name;
        carrier->GetGameObject()->SetOrientation(0, 0, row.yaw);
        if (row.remote) {
            cargo->SetBehavior(std::make_unique<NetworkVehicleBehavior>());
        } else {
            cargo->SetBehavior(std::make_unique<LocalVehicleBehavior>());
        }
        physics.warps.clear();
        carrier->SetReleasedCargo(cargo->GetGameObject());
        EXPECT_TRUE(physics.warps.empty()) << row.name;
        carrier->SetReleasedCargo(nullptr);
        ASSERT_EQ(physics.warps.size(), row.warped ? 1u : 0u) << row.name;
        if (row.warped) {
            EXPECT_NEAR(physics.warps[0].x, row.place.x, 1e-3f) << row.name;
            EXPECT_NEAR(physics.warps[0].y, row.place.y, 1e-3f) << row.name;
            EXPECT_NEAR(physics.warps[0].z, row.place.z, 1e-3f) << row.name;
        }
        carrier->SetReleasedCargo(nullptr);
        EXPECT_EQ(physics.warps.size(), row.warped ? 1u : 0u) << row.name << ": nothing left";
    }
}

// Made translucent (a spawn or a warp), a ground vehicle the player drives
// lets go of its keys, throttle and steering and takes no input; any
// vehicle's body stops and leaves the world's collisions.  Solid again it
// takes input and collides again.  The passenger's vehicle keeps its
// driver's controls.
TEST_F(ClientVehicleContactsTest, TranslucentAGroundVehicleStandsStillAndItsPlayerDriverLetsGo) {
    const struct {
        const char* name;
        uint32_t slot;
        bool reset;
    } rows[] = {{"the player drives", 0, true}, {"the player rides along", 1, false}};
    uint16_t guid = 180;
    for (const auto& row : rows) {
        ContactVehicle* vehicle = MakeRammer(guid++, Vector3d(20, 20, 0));
        ASSERT_NE(vehicle, nullptr) << row.name;
        (void)Board(vehicle, guid++, row.slot, true);
        physics.velocity = Vector3d(10, 0, 0);
        physics.isolated = false;
        vehicle->SetThrottle(0.5f);
        vehicle->SetMotionBit(ClientVehicle::kDriveForward, true);
        vehicle->SetSteerInput(0.25f);

        ClientGameObject& drawn = *vehicle;
        drawn.SetTranslucent(true);
        EXPECT_EQ(vehicle->GetStateBits().Test(ClientVehicle::kInputLocked), row.reset) << row.name;
        EXPECT_EQ(vehicle->TestMotionBit(ClientVehicle::kDriveForward), !row.reset) << row.name;
        EXPECT_EQ(vehicle->GetThrottle() == 0.0f, row.reset) << row.name;
        EXPECT_EQ(physics.velocity, Vector3d()) << row.name;
        EXPECT_TRUE(physics.isolated) << row.name;

        drawn.SetTranslucent(false);
        EXPECT_FALSE(vehicle->GetStateBits().Test(ClientVehicle::kInputLocked)) << row.name;
        EXPECT_FALSE(physics.isolated) << row.name;
    }
}

// A building's barrier: a building that keeps no vehicles out lets any
// through; one that does keeps out other empires' vehicles, but an armoured
// carrier faster than 5 m/s rams through, slowed to 40 % of its top speed,
// and once through the barrier passes it.
TEST_F(ClientVehicleContactsTest, AnArmouredCarrierRamsThroughAnEnemyBaseAtUpToFortyPercent) {
    auto* depot = dynamic_cast<Building*>(Make("depot", 150, Vector3d(10, 0, 0)));
    ASSERT_NE(depot, nullptr);
    manager->BroadcastCode(Game_MapLoaded);  // its barriers are made
    depot->SetEmpire(2);
    ContactVehicle* rammer = MakeRammer(151);
    auto* apc = dynamic_cast<ContactVehicle*>(MakeVehicle("apc", 152));
    ASSERT_TRUE(rammer != nullptr && apc != nullptr);
    ASSERT_EQ(apc->GetKind(), kVehicleApc);
    apc->UsePhysics(&physics);
    for (ClientVehicle* vehicle :
         {static_cast<ClientVehicle*>(rammer), static_cast<ClientVehicle*>(apc)}) {
        vehicle->GetGameObject()->SetEmpire(1);
    }
    Board(rammer, 153, 0, true);
    EXPECT_TRUE(rammer->FilterPhysicsContact(Vector3d(), 9, 0.0f)) << "an open base";
    depot->SetBarrierRaised(true);
    EXPECT_FALSE(rammer->FilterPhysicsContact(Vector3d(), 9, 0.0f)) << "another empire's";
    depot->SetEmpire(1);
    EXPECT_TRUE(rammer->FilterPhysicsContact(Vector3d(), 9, 0.0f)) << "its own empire's";
    depot->SetEmpire(3);
    EXPECT_TRUE(rammer->FilterPhysicsContact(Vector3d(), 9, 0.0f)) << "no empire's";
    depot->SetEmpire(2);
    EXPECT_EQ(rammer->GetBarrierContactCount(), 4);

    Board(apc, 154, 0, true);
    struct Row {
        float speed;
        bool passes;
        float after;
    };
    const Row rows[] = {
        {5.0f, false, 5.0f},  // not faster than 5 m/s: stopped
        {7.0f, true, 7.0f},   // through, below 40 % of 20 m/s
        {12.0f, true, 8.0f},  // through, slowed to 8 m/s
    };
    for (const Row& row : rows) {
        apc->GetStateBits().Clear(ClientVehicle::kBarrierPassed);
        physics.velocity = Vector3d(row.speed, 0, 0);
        EXPECT_EQ(apc->FilterPhysicsContact(Vector3d(), 9, 0.0f), row.passes) << row.speed;
        EXPECT_NEAR(physics.velocity.x, row.after, 1e-4f) << row.speed;
    }
    EXPECT_NEAR(apc->GetGameObject()->GetVelocity().x, 8.0f, 1e-4f);
    // Once through, it passes at any speed.
    physics.velocity = Vector3d();
    EXPECT_TRUE(apc->FilterPhysicsContact(Vector3d(), 9, 0.0f));
}

// Passing a barrier lasts while the steps go on meeting barriers: a frame
// whose steps met none forgets it, and the enemy base stops the vehicle again.
TEST_F(ClientVehicleContactsTest, ABarrierPassedIsForgottenOnceTheStepsMeetNoBarrier) {
    auto* depot = dynamic_cast<Building*>(Make("depot", 170, Vector3d(10, 0, 0)));
    ASSERT_NE(depot, nullptr);
    manager->BroadcastCode(Game_MapLoaded);
    depot->SetEmpire(2);
    depot->SetBarrierRaised(true);
    for (bool metBarrier : {true, false}) {
        const auto guid = static_cast<uint16_t>(metBarrier ? 171 : 173);
        ContactVehicle* vehicle = MakeRammer(guid);
        ASSERT_NE(vehicle, nullptr);
        vehicle->GetGameObject()->SetEmpire(1);
        Board(vehicle, static_cast<uint16_t>(guid + 1), 0, true);
        vehicle->GetStateBits().Set(ClientVehicle::kBarrierPassed);
        if (metBarrier) {
            EXPECT_TRUE(vehicle->FilterPhysicsContact(Vector3d(), 9, 0.0f));
        }
        vehicle->UpdateImpactTracking(0.016f);
        EXPECT_EQ(vehicle->GetStateBits().Test(ClientVehicle::kBarrierPassed), metBarrier);
        EXPECT_EQ(vehicle->FilterPhysicsContact(Vector3d(), 9, 0.0f), metBarrier) << metBarrier;
    }
}

// A sound system of our own sound writer's bank, holding the horn's sample
// of one second, serves the client objects while it lives.
struct HornSounds {
    explicit HornSounds(ClientGameObjectManager& objects) : manager(objects) {
        soundwriter::BankWriter bank;
        bank.Add("horn.wav", soundwriter::MakeFill(44100, 0));
        EXPECT_TRUE(bank.Write(folder.Path() + "/3dsounds"));
        sound = std::make_unique<SoundSystem>(std::make_unique<platform::sound::NullAudioDevice>(),
                                              folder.Path());
        EXPECT_TRUE(
            sound->SelectProvider(platform::sound::kFallbackProviderName, "3dsounds", false));
        manager.GetServices().sound = sound.get();
    }
    ~HornSounds() { manager.GetServices().sound = nullptr; }
    ClientGameObjectManager& manager;
    TempFolder folder;
    std::unique_ptr<SoundSystem> sound;
};

// The horn key (control action 107): the player's own driver tells the world
// on each press (object action 54) and sounds the horn unless it still
// sounds; another player's driving sounds nothing here.
TEST_F(ClientVehicleContactsTest, TheDriversHornTellsTheWorldEachPressAndDoesNotRestart) {
    ClientVehicle* honker = MakeVehicle("honker", 160);
    ClientVehicle* other = MakeVehicle("honker", 161);
    ASSERT_TRUE(honker != nullptr && other != nullptr);
    made.push_back(honker);
    made.push_back(other);
    HornSounds sounds(*manager);
    constexpr int32_t kHornKey = 107;
    honker->HandleControlAction(kHornKey);
    EXPECT_EQ(honker->GetHornSound(), 0) << "nobody drives it";
    Board(other, 162, 0, false);
    other->HandleControlAction(kHornKey);
    EXPECT_EQ(other->GetHornSound(), 0) << "another player drives it";
    Board(honker, 163, 0, true);
    honker->HandleControlAction(kHornKey);
    const int32_t first = honker->GetHornSound();
    EXPECT_NE(first, 0);
    EXPECT_FALSE(sounds.sound->IsSoundDone(first));
    honker->HandleControlAction(kHornKey);
    EXPECT_EQ(honker->GetHornSound(), first) << "not restarted while it sounds";
    EXPECT_EQ(upstream.Sent("GenericObjectActionMessage").size(), 2u);
    EXPECT_TRUE(honker->HasPendingEvent(ClientVehicle::kEventHorn));
    // The horn follows the vehicle while it sounds.
    honker->GetGameObject()->SetPosition(Vector3d(40, 0, 0));
    honker->GetEffectsAndSounds().UpdateAttachedEffects(0.016f);
    // The sample's second over, the horn is free again.
    Advance(999);
    EXPECT_EQ(honker->GetHornSound(), first);
    Advance(1);
    EXPECT_FALSE(honker->HasPendingEvent(ClientVehicle::kEventHorn));
    EXPECT_EQ(honker->GetHornSound(), 0);
    honker->HandleControlAction(kHornKey);
    EXPECT_NE(honker->GetHornSound(), 0);
    EXPECT_EQ(upstream.Sent("GenericObjectActionMessage").size(), 3u);
}

// Another client's driver sounds the horn: the world's object action 54
// plays it only for a player who hears horns, and not again while it sounds.
// Actions 24 and 25 start and stop this client's drive of the vehicle.
TEST_F(ClientVehicleContactsTest, TheWorldsHornActionSoundsOnlyForAPlayerWhoHearsHorns) {
    ClientVehicle* honker = MakeVehicle("honker", 170);
    ASSERT_NE(honker, nullptr);
    made.push_back(honker);
    Board(honker, 171, 0, false);
    HornSounds sounds(*manager);
    RecordingOptionsHost optionsHost;
    Settings settings(optionsHost);
    game->SetOptions(&settings);
    constexpr uint32_t kHornAction = 54;
    ASSERT_TRUE(settings.SetBool("sound horns", false));
    EXPECT_TRUE(honker->HandleAction(kHornAction));
    EXPECT_EQ(honker->GetHornSound(), 0) << "horns are not heard";
    ASSERT_TRUE(settings.SetBool("sound horns", true));
    EXPECT_TRUE(honker->HandleAction(kHornAction));
    const int32_t first = honker->GetHornSound();
    EXPECT_NE(first, 0);
    EXPECT_TRUE(honker->HandleAction(kHornAction));
    EXPECT_EQ(honker->GetHornSound(), first) << "once while it sounds";
    EXPECT_TRUE(upstream.Sent("GenericObjectActionMessage").empty()) << "nothing goes back";
    game->SetOptions(nullptr);

    constexpr uint32_t kDriveStart = 24, kDriveStop = 25;
    EXPECT_TRUE(honker->HandleAction(kDriveStart));
    EXPECT_TRUE(game->Mounting().IsDrivenVehicle(honker->GetGameObject()));
    EXPECT_TRUE(honker->HandleAction(kDriveStop));
    EXPECT_FALSE(game->Mounting().IsDrivenVehicle(honker->GetGameObject()));
}

// Level ground at a height under every point; every downward trace from
// above it meets it.
class DropGroundRays : public objtest::ScriptedEngine {
public:
    bool RayTrace(const Vector3d& start, const Vector3d& end, uint32_t, uint32_t,
                  E3D_RayTraceCallback*, RayTraceHit& result) override {
        if (start.z < groundZ || end.z > groundZ) {
            return false;
        }
        result = MakeHit(Vector3d(start.x, start.y, groundZ), Vector3d(0, 0, 1));
        return true;
    }
    float groundZ = 10.0f;
};

// A vehicle let go of by its carrier in the air falls with the bailout idle
// effect on it; once no more than 4 m over the ground it is set down on it
// at rest, the ground taking its weight, and the landing effect shows for a
// second.
TEST_F(ClientVehicleContactsTest, AVehicleDroppedByItsCarrierLandsWithItsEffects) {
    ASSERT_TRUE(
        Engine().ExecuteCommands("ef_begin bailout_vehicle_idle_effect\nef_end\n"
                                 "ef_begin bailout_vehicle_landing_effect\nef_end\n"));
    DropGroundRays ground;
    manager->SetEngine(&ground);
    struct DropEngineGone {
        ClientGameObjectManager* objects;
        ~DropEngineGone() { objects->SetEngine(nullptr); }
    } engineGone{manager};
    ContactVehicle* carrier = MakeRammer(150);
    auto* cargo = dynamic_cast<ContactVehicle*>(MakeVehicle("dropper", 151, Vector3d(5, 5, 30)));
    ASSERT_TRUE(carrier != nullptr && cargo != nullptr);
    cargo->GetGameObject()->SetHealth(1000.0f);
    cargo->UsePhysics(&physics);
    made.push_back(cargo);
    ASSERT_FALSE(cargo->GetMeshSequence(0).IsNull());
    physics.SetMass(1000.0f);
    ClientMountPoint place;
    place.state = 3;
    cargo->GetCargoMount().ReleaseFromCarrier(carrier, &place);
    ASSERT_TRUE(cargo->GetStateBits().Test(ClientVehicle::kCarrierReleased));
    physics.velocity = Vector3d(0, 0, -5);
    // 20 m up: falling.
    (void)cargo->Update(0.1f);
    EXPECT_FALSE(cargo->GetDropLanding().GetBailoutIdleFx().IsNull());
    EXPECT_TRUE(cargo->GetDropLanding().GetBailoutLandingFx().IsNull());
    EXPECT_FLOAT_EQ(cargo->GetGameObject()->GetPosition().z, 30.0f);
    EXPECT_TRUE(physics.forces.empty());
    // Just over 4 m: still falling, the same idle effect.
    const engine3d::E3DHandle idle = cargo->GetDropLanding().GetBailoutIdleFx();
    cargo->GetGameObject()->SetPosition(Vector3d(5, 5, 14.01f));
    (void)cargo->Update(0.1f);
    EXPECT_EQ(cargo->GetDropLanding().GetBailoutIdleFx().record, idle.record);
    EXPECT_TRUE(cargo->GetStateBits().Test(ClientVehicle::kCarrierReleased));
    // 4 m: down on the ground.
    cargo->GetGameObject()->SetPosition(Vector3d(5, 5, 14.0f));
    (void)cargo->Update(0.1f);
    EXPECT_FLOAT_EQ(cargo->GetGameObject()->GetPosition().z, 10.0f);
    EXPECT_TRUE(cargo->GetDropLanding().GetBailoutIdleFx().IsNull());
    EXPECT_FALSE(cargo->GetDropLanding().GetBailoutLandingFx().IsNull());
    EXPECT_FALSE(cargo->GetStateBits().Test(ClientVehicle::kCarrierReleased));
    ASSERT_EQ(physics.forces.size(), 1u);
    EXPECT_FLOAT_EQ(physics.forces[0].z, 1000.0f * 9.81f);
    EXPECT_EQ(physics.velocity.Length(), 0.0f);
    // The landing shows a second; the drop is not looked at again.
    Advance(999);
    EXPECT_FALSE(cargo->GetDropLanding().GetBailoutLandingFx().IsNull());
    Advance(1);
    EXPECT_TRUE(cargo->GetDropLanding().GetBailoutLandingFx().IsNull());
    (void)cargo->Update(0.1f);
    EXPECT_TRUE(cargo->GetDropLanding().GetBailoutIdleFx().IsNull());
    EXPECT_EQ(physics.forces.size(), 1u);
}

// A dropped vehicle wrecked on its way down takes its falling effect with
// the meshes it hung on.
TEST_F(ClientVehicleContactsTest, AVehicleWreckedWhileDroppedEndsItsFallingEffect) {
    ASSERT_TRUE(Engine().ExecuteCommands("ef_begin bailout_vehicle_idle_effect\nef_end\n"));
    DropGroundRays ground;
    manager->SetEngine(&ground);
    struct DropEngineGone {
        ClientGameObjectManager* objects;
        ~DropEngineGone() { objects->SetEngine(nullptr); }
    } engineGone{manager};
    ContactVehicle* carrier = MakeRammer(160);
    auto* cargo = dynamic_cast<ContactVehicle*>(MakeVehicle("dropper", 161, Vector3d(5, 5, 30)));
    ASSERT_TRUE(carrier != nullptr && cargo != nullptr);
    cargo->GetGameObject()->SetHealth(1000.0f);
    cargo->UsePhysics(&physics);
    made.push_back(cargo);
    ClientMountPoint place;
    place.state = 3;
    cargo->GetCargoMount().ReleaseFromCarrier(carrier, &place);
    (void)cargo->Update(0.1f);
    const engine3d::E3DHandle idle = cargo->GetDropLanding().GetBailoutIdleFx();
    ASSERT_FALSE(idle.IsNull());
    cargo->UpdateDestroyedState();
    EXPECT_TRUE(cargo->GetDropLanding().GetBailoutIdleFx().IsNull());
}

}  // namespace
