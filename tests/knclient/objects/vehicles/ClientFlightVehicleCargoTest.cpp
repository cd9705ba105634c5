// The aircraft's special kinds on the client-object fixture: the drop pod's
// launch, hold, final approach, touchdown and camera ramp; the transport's
// cargo bay states, cargo box and links; the contact kinds an aircraft
// keeps and the spray offset behind its tail.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/buildings/ClientForceDome.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/DropPodSoundState.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleCargoMountPoint.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/properties/ClientVehicleMountPointProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"

namespace cargotest {

using Flight = ClientFlightVehicle;
// One frame at 60 frames a second, the step of both descent tests. Tests that need a longer time
// pass their own, such as the 1.5 of the dismount timer.
constexpr float kStep = 1.0f / 60.0f;

// The physics a pod's descent reads and moves.
class PodPhysics : public vehicletest::RecordingPhysics {
public:
    // The same 500 as the droppod record's mass, so the lift that carries the pod's weight is 500
    // * 9.81 = 4905.
    PodPhysics() { SetMass(500.0f); }
    void WarpToPosition(const Vector3d& position, bool rootOnly) override {
        (void)rootOnly;
        // The warp is written down and nothing moves, so a position read from the game object was
        // set there by the aircraft's code and not by this body.
        warps.push_back(position);
    }
    void WarpToOrientation(const int32_t angles[3], bool rootOnly) override {
        (void)rootOnly;
        // Keeps the angles of the last warp alone; the counter beside it tells one warp from a
        // warp repeated each frame.
        warpedAngles = {angles[0], angles[1], angles[2]};
        ++angleWarps;
    }
    bool IsHeld() override { return held; }
    int32_t Hold(bool hold) override {
        // Remembers the last request, so that IsHeld answers the aircraft's code with what it
        // asked for before.
        held = hold;
        return 1;
    }
    // One entry for each call, repeated pairs included, so the list's size shows whether two
    // bodies were kept apart once or again on a later step.
    void DisableCollisionsWith(Physics_C* other) override { apart.push_back(other); }
    void EnableCollisionsWith(Physics_C* other) override { together.push_back(other); }
    // There is no simulated body behind this class. Code that asks for one gets null and has to
    // work through the overridden calls.
    physkit::Body* GetPrimaryBody() override { return nullptr; }

    std::vector<Vector3d> warps;
    std::array<int32_t, 3> warpedAngles{};
    int angleWarps = 0;
    bool held = false;
    std::vector<Physics_C*> apart;
    std::vector<Physics_C*> together;
};

class TestAircraft : public ClientFlightVehicle {
public:
    using ClientFlightVehicle::ClientFlightVehicle;
    // The body belongs to the test. This destructor runs before the base class's, which therefore
    // finds no physics pointer and cannot let go of an object it does not own.
    ~TestAircraft() override { mPhysics = nullptr; }
    // Swaps the bare pointer without releasing the one before it and without taking ownership; the
    // caller keeps the body alive until the pointer is cleared or the aircraft is gone.
    void UsePhysics(Physics_C* physics) { mPhysics = physics; }
};

// A ground vehicle whose body the test gives it.
class CarriedVehicle : public ClientVehicle {
public:
    using ClientVehicle::ClientVehicle;
    // As with TestAircraft, the pointer is cleared before the base destructor runs, because the
    // body is the test's own.
    ~CarriedVehicle() override { mPhysics = nullptr; }
    void UsePhysics(Physics_C* physics) { mPhysics = physics; }
};

// Adds to the shared vehicle records the types these tests need. The expected numbers further down
// are worked out from the values here, so a changed record changes the results of several tests.
std::vector<gametest::ObjectRecord> CargoRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    // The descent rate of 20 gives the slow final speed of 2, a tenth of it, and the dismount time
    // of 2.0 is what a launched pod's timer starts from at touchdown.
    records.push_back({"droppod",
                       {{"type", "flightvehicle"},
                        {"maxhealth", "500"},
                        {"mass", "500"},
                        {"flightrateofdescent", "20"},
                        {"flightheightforsoftlanding", "50"},
                        {"flightdroppodautodismounttime", "2.0"},
                        {"flightfreefalldropheight", "1000"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"}}});
    // The cargo box is centred 2 below the aircraft and measures 4 by 6 by 2, so it reaches 2 to
    // each side in x, 3 in y, and from -3 to -1 in z. The bay's start angle is the shut door and
    // its end angle the open one.
    records.push_back({"lodestar",
                       {{"type", "flightvehicle"},
                        {"maxhealth", "1000"},
                        {"mass", "2000"},
                        {"flightmaxspeed", "100"},
                        {"flight_cargo_offset", "0 0 -2"},
                        {"flight_cargo_dimensions", "4 6 2"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"},
                        {"cargomountpoint1_name", "bay"},
                        {"cargomountpoint1_startangle", "90"},
                        {"cargomountpoint1_endangle", "0"}}});
    // A facility's dome, 100 units round its centre.
    records.push_back({"dome_plant", {{"type", "building"}, {"basetype", "tech_plant"}}});
    // With radius 100, an aircraft at (30, 40), which is 50 from the centre, is pushed to (60,
    // 80), which is 100 from it.
    records.push_back({"sky_dome", {{"type", "forcedome"}, {"radius", "100"}}});
    records.push_back({"deployable_shield_generator", {{"type", "shield_generator"}}});
    return records;
}

class ClientFlightVehicleCargoTest : public mapobjtest::MapObjectFixture {
protected:
    // The objects go before the test's bodies they hold.
    ~ClientFlightVehicleCargoTest() override { DestroyObjects(); }
    ClientFlightVehicleCargoTest() : MapObjectFixture(CargoRecords()) {
        // Has to come before the first aircraft is made: MakeAircraft casts the client object to
        // TestAircraft, and that cast gives null for an object built as the plain class.
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FlightVehicle),
            &ClientObjectRegistry::ConstructInPlace<TestAircraft>);
    }
    // The final approach test sets this bit to let the drops begin. Clearing it here also covers a
    // test that an ASSERT ended early.
    void TearDown() override { game->SetStateBit(SessionFace::kBitZoneEntered, false); }
    // Makes an active aircraft with full health and hangs the fixture's body on it. A failure is
    // reported and returned as null, so callers assert on the result before using it.
    TestAircraft* MakeAircraft(const std::string& type, uint16_t guid,
                               const Vector3d& at = Vector3d(0, 0, 50)) {
        GameObject* shared = Make(type, guid, at);
        EXPECT_NE(shared, nullptr) << type;
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        shared->SetHealth(shared->GetMaxHealth());
        auto* aircraft = dynamic_cast<TestAircraft*>(Client(shared));
        EXPECT_NE(aircraft, nullptr) << type;
        if (aircraft != nullptr) {
            // Two aircraft in one test share this one body, so what it records is the sum of both.
            aircraft->UsePhysics(&physics);
        }
        return aircraft;
    }
    Avatar* Player(uint16_t guid) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        // Makes the avatar the session's player, which is what sets him apart from the avatars
        // other tests seat straight from Make. He is not yet active; Seat sees to that.
        game->SetPlayerObject(avatar, 0, 0);
        return avatar;
    }
    void Seat(ClientFlightVehicle* aircraft, Avatar* avatar, uint32_t seat) {
        avatar->SetActive(true);
        // Boarding takes two steps: the avatar's own parent link first, then the vehicle's child
        // slot. The seat number must be the same in both.
        EXPECT_TRUE(avatar->SetParent(aircraft->GetGameObject(), seat));
        aircraft->GetVehicle()->AddChild(avatar, seat);
    }
    int Shown(const std::string& key) const {
        int count = 0;
        for (const std::string& line : host.centerMessages) {
            // Matches the key at the very start of the line and together with the separator, so a
            // longer key that begins with the same text is not counted.
            count += line.rfind(key + "|", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    PodPhysics physics;
};

TEST_F(ClientFlightVehicleCargoTest, APodIsHeldAtItsStartUntilTheDropsBegin) {
    TestAircraft* pod = MakeAircraft("droppod", 40);
    ASSERT_NE(pod, nullptr);
    const Vector3d start(100.0f, 200.0f, 1000.0f);
    // The direction (3, 0, -4) has length 5, so it is stored as the unit vector (0.6, 0, -0.8).
    // The zone-entered bit is not set in this test, which is why the frames below find the pod
    // held.
    pod->GetDropPodFlight().LaunchDropPod(Vector3d(3.0f, 0.0f, -4.0f), start, Vector3d(0, 0, 900), Vector3d(),
                       {100, 200, 300});
    EXPECT_EQ(pod->GetFlightStateCode(), Flight::kPodFalling);
    EXPECT_FLOAT_EQ(pod->GetDropPodFlight().GetPodLaunch().direction.x, 0.6f);
    EXPECT_FLOAT_EQ(pod->GetDropPodFlight().GetPodLaunch().direction.z, -0.8f);
    EXPECT_TRUE(pod->GetDropPod()->TestFlag(Flight::kPodLaunched));
    EXPECT_TRUE(pod->GetDropPod()->TestFlag(Flight::kPodApplyStart));
    for (int frame = 0; frame < 3; ++frame) {
        // The pod is moved away before each step, so finding it at the start height of 1000 again
        // shows that the descent puts it back every frame and not just on the first.
        pod->GetGameObject()->SetPosition(Vector3d(0, 0, 10));
        Vector3d velocity(5.0f, 5.0f, 5.0f);
        std::array<int32_t, 3> angles{};
        bool hold = false;
        // While it holds the pod, the call changes its in-out arguments: the velocity of 5 on each
        // axis becomes zero and hold turns true. The lift returned is the pod's weight, 4905.
        const float lift = pod->GetDropPodFlight().DropPodDescent(start, angles, velocity, hold, kStep);
        EXPECT_FLOAT_EQ(lift, 500.0f * 9.81f) << frame;
        EXPECT_TRUE(hold);
        EXPECT_FLOAT_EQ(velocity.Length(), 0.0f);
        EXPECT_FLOAT_EQ(pod->GetGameObject()->GetPosition().z, start.z);
    }
    // Three frames but one warp: the start angles are applied on the first descent step, which
    // also clears kPodApplyStart.
    EXPECT_EQ(physics.angleWarps, 1);
    EXPECT_EQ(physics.warpedAngles, (std::array<int32_t, 3>{100, 200, 300}));
    EXPECT_FALSE(pod->GetDropPod()->TestFlag(Flight::kPodApplyStart));
}

TEST_F(ClientFlightVehicleCargoTest, OnlyAPodLaunchesAndAZeroDirectionStaysZero) {
    TestAircraft* pod = MakeAircraft("droppod", 40);
    TestAircraft* jet = MakeAircraft("lodestar", 41);
    ASSERT_NE(pod, nullptr);
    ASSERT_NE(jet, nullptr);
    // A zero vector has no length to divide by, so the direction has to stay zero and not turn
    // into a value that is not a number.
    pod->GetDropPodFlight().LaunchDropPod(Vector3d(), Vector3d(1, 2, 3), Vector3d(), Vector3d(), {0, 0, 0});
    EXPECT_FLOAT_EQ(pod->GetDropPodFlight().GetPodLaunch().direction.Length(), 0.0f);
    // The same call on a type that is not a pod changes nothing: the aircraft stays landed at
    // height 50 and does not go to the height of 3 given here.
    jet->GetDropPodFlight().LaunchDropPod(Vector3d(0, 0, -1), Vector3d(1, 2, 3), Vector3d(), Vector3d(), {0, 0, 0});
    EXPECT_EQ(jet->GetFlightStateCode(), Flight::kLanded);
    EXPECT_FLOAT_EQ(jet->GetGameObject()->GetPosition().z, 50.0f);
}

TEST_F(ClientFlightVehicleCargoTest, TheLastStretchLevelsThePodAndSlowsItToATenth) {
    TestAircraft* pod = MakeAircraft("droppod", 40);
    ASSERT_NE(pod, nullptr);
    pod->GetDropPodFlight().LaunchDropPod(Vector3d(0, 0, -1), Vector3d(0, 0, 30), Vector3d(), Vector3d(), {0, 0, 0});
    // With this bit set the pod is no longer held at its start, and the step below takes the path
    // of the final approach.
    game->SetStateBit(SessionFace::kBitZoneEntered);
    // Roll and pitch approach 0 by at least 10 units a step; below the
    // soft-landing height the descent is a tenth of the rate.
    std::array<int32_t, 3> angles = {100, 16380, 500};
    Vector3d velocity(0.0f, 0.0f, -50.0f);
    bool hold = false;
    const float lift = pod->GetDropPodFlight().DropPodDescent(Vector3d(0, 0, 15), angles, velocity, hold, kStep);
    // 100 goes down by 10 to 90. 16380 reaches 0 in the same step because angles wrap round: it
    // lies just short of a full turn and takes the short way. The third angle, 500, is left as it
    // was.
    EXPECT_EQ(angles, (std::array<int32_t, 3>{90, 0, 500}));
    // A tenth of the record's rate of 20 is 2 downwards. It replaces the 50 the pod came in with
    // at once, with no gradual braking.
    EXPECT_FLOAT_EQ(velocity.z, -0.1f * 20.0f);
    EXPECT_FLOAT_EQ(lift, 500.0f * 9.81f);
    EXPECT_FALSE(hold);
    EXPECT_TRUE(pod->GetDropPod()->TestFlag(Flight::kPodTouchdown));
    EXPECT_TRUE(pod->GetDropPod()->TestFlag(Flight::kPodFallingBit));
}

TEST_F(ClientFlightVehicleCargoTest, ATouchdownLandsThePodAndALaunchedPodPutsItsPassengerOut) {
    // Both pods are falling when they touch down; they differ in whether LaunchDropPod was called.
    // Only the launched one starts the timer that puts its passenger out.
    const struct {
        bool launched;
        float timer;
    } rows[] = {{false, 0.0f}, {true, 2.0f}};
    uint16_t guid = 40;
    for (const auto& row : rows) {
        TestAircraft* pod = MakeAircraft("droppod", guid++);
        ASSERT_NE(pod, nullptr);
        // Gives the pod that is never launched the same falling state, so that touchdown has
        // something to change in both rows.
        pod->SetFlightStatus(Flight::kPodFalling);
        if (row.launched) {
            pod->GetDropPodFlight().LaunchDropPod(Vector3d(0, 0, -1), Vector3d(0, 0, 30), Vector3d(), Vector3d(),
                               {0, 0, 0});
        }
        // A speed other than zero, so that the zero read afterwards is the touchdown's work.
        pod->SetFlightSpeedValue(12.0f);
        pod->GetDropPodFlight().OnDropPodTouchdown();
        EXPECT_EQ(pod->GetFlightStateCode(), Flight::kLanded);
        EXPECT_FLOAT_EQ(pod->GetFlightSpeedValue(), 0.0f);
        EXPECT_FLOAT_EQ(pod->GetDropPodFlight().GetPodLaunch().dismountTimer, row.timer) << row.launched;
        // Takes 1.5 off the launched pod's 2.0 and leaves 0.5. The other pod's timer is not
        // running and stays at 0 instead of going to -1.5.
        pod->GetDropPodFlight().UpdateDropPodDismount(1.5f);
        EXPECT_FLOAT_EQ(pod->GetDropPodFlight().GetPodLaunch().frameTime, 1.5f);
        EXPECT_FLOAT_EQ(pod->GetDropPodFlight().GetPodLaunch().dismountTimer, row.launched ? 0.5f : 0.0f);
        EXPECT_TRUE(physics.held);
    }
}

TEST_F(ClientFlightVehicleCargoTest, TheCinematicCameraRisesInExactlyTwentySevenFrames) {
    TestAircraft* pod = MakeAircraft("droppod", 40);
    ASSERT_NE(pod, nullptr);
    pod->GetDropPodFlight().LaunchDropPod(Vector3d(0, 0, 1), Vector3d(0, 0, 100), Vector3d(), Vector3d(), {0, 0, 0});
    std::vector<float> heights;
    for (int frame = 0; frame < 30; ++frame) {
        // Each call moves the ramp on by one frame, so asking for the eye twice in a frame would
        // make the camera rise twice as fast.
        heights.push_back(pod->GetDropPodFlight().DropPodRampEye().z);
    }
    // The first call gives the launch height of 100 itself. The next is 1000 / 27, about 37.04,
    // higher; the full rise of 1000 is reached at index 27 and the camera stays there.
    EXPECT_FLOAT_EQ(heights[0], 100.0f);
    EXPECT_NEAR(heights[1], 100.0f + 1000.0f / 27.0f, 1e-3f);
    EXPECT_LT(heights[26], 1100.0f);
    for (int frame = 27; frame < 30; ++frame) {
        EXPECT_FLOAT_EQ(heights[size_t(frame)], 1100.0f) << frame;
    }
}

TEST_F(ClientFlightVehicleCargoTest, ASoldierBoardingAPodStartsItsFall) {
    TestAircraft* pod = MakeAircraft("droppod", 40);
    TestAircraft* lodestar = MakeAircraft("lodestar", 41);
    ASSERT_NE(pod, nullptr);
    ASSERT_NE(lodestar, nullptr);
    // Both aircraft get a soldier in the same seat and neither is launched. Boarding alone sets
    // the pod falling and leaves the transport landed.
    Seat(pod, static_cast<Avatar*>(Make("avatar", 50)), 0);
    Seat(lodestar, static_cast<Avatar*>(Make("avatar", 51)), 0);
    EXPECT_EQ(pod->GetFlightStateCode(), Flight::kPodFalling);
    EXPECT_EQ(lodestar->GetFlightStateCode(), Flight::kLanded);
}

TEST_F(ClientFlightVehicleCargoTest, ThePointsOfTheCargoBoxFaceCountAsInside) {
    TestAircraft* lodestar = MakeAircraft("lodestar", 40, Vector3d(100, 100, 50));
    ASSERT_NE(lodestar, nullptr);
    // The offsets are from the aircraft at (100, 100, 50). A side distance of 2 lies on the face
    // and counts, 2.01 does not; the same goes for -3 and -3.02 below. The aircraft's own origin
    // is outside, since the box's top is 1 beneath it.
    const struct {
        Vector3d offset;
        bool inside;
    } rows[] = {{{2.0f, 0.0f, -2.0f}, true},   {{2.01f, 0.0f, -2.0f}, false},
                {{0.0f, -3.0f, -2.0f}, true},  {{0.0f, 0.0f, -3.0f}, true},
                {{0.0f, 0.0f, -3.02f}, false}, {{0.0f, 0.0f, 0.0f}, false}};
    for (const auto& row : rows) {
        EXPECT_EQ(lodestar->IsPointInCargoBox(Vector3d(100, 100, 50) + row.offset), row.inside)
            << row.offset.x << " " << row.offset.y << " " << row.offset.z;
    }
    // The name ends in a suffix chosen by the empire. The check follows whichever empire the
    // fixture gave the aircraft, so it covers one of the two suffixes in a run.
    EXPECT_EQ(FlightCargoShield::EffectName(lodestar->GetGameObject()->GetEmpire()),
              std::string("lodestar_forcefield_") +
                  (lodestar->GetGameObject()->GetEmpire() == 0 ? "AU" : "NE"));
}

TEST_F(ClientFlightVehicleCargoTest, TheBayOpensClosesAndWaitsForADriverByState) {
    TestAircraft* lodestar = MakeAircraft("lodestar", 40);
    ASSERT_NE(lodestar, nullptr);
    ClientMountPoint* bay = lodestar->GetCargoMountRecord(1);
    ASSERT_NE(bay, nullptr);
    VehicleCargoMountPoint* mount = lodestar->GetVehicle()->GetCargoMount(1);
    const auto* door =
        dynamic_cast<const ClientVehicleCargoMountPointProperties*>(mount->GetProperties());
    ASSERT_NE(door, nullptr);
    const int32_t closed = door->startAngle;
    const int32_t open = door->endAngle;
    // Opening therefore lowers the angle and closing raises it. The table depends on the two being
    // different, or a door that did not move would pass.
    ASSERT_GT(closed, open);
    GameObject* tank = Make("buggy", 60);
    ASSERT_NE(tank, nullptr);
    // The session's link: none, the vehicle coming in, or going out.
    enum Link { kNone, kIncoming, kOutgoing };
    // When stored is false, the update returns without writing back: the angle and previousState
    // keep what the test put there.
    const struct {
        int32_t state;
        int32_t angle;
        Link link;
        int32_t nextState;
        int32_t nextAngle;
        bool stored;
    } rows[] = {
        // Opening without cargo: fully open, stays in 1.
        {1, closed, kNone, 1, open, true},
        // Opening with cargo coming in: fully open goes to 2.
        {1, closed, kIncoming, 2, open, true},
        // Open for loading, the cargo has no driver: not stored.
        {2, open, kIncoming, 2, open, false},
        // Open while cargo goes out: fully open goes to 5.
        {1, open, kOutgoing, 5, open, true},
        // Closing with cargo aboard.
        {3, open, kNone, 3, closed, true},
    };
    for (const auto& row : rows) {
        // Drops the link left by the row before, so that a row with kNone really has no cargo.
        lodestar->ResetCargo();
        if (row.link == kIncoming) {
            lodestar->SetCargoVehicle(tank);
        } else if (row.link == kOutgoing) {
            lodestar->SetReleasedCargo(tank);
        }
        bay->state = row.state;
        // -1 is no state of the table, so finding the row's state here afterwards proves that this
        // update stored it.
        bay->previousState = -1;
        bay->angle = row.angle;
        // A step long enough for the door to finish its whole travel in one call, so each row sees
        // the end of the movement and the state that follows it.
        lodestar->UpdateCargoBay(100.0f);
        EXPECT_EQ(bay->state, row.nextState) << row.state << " " << row.link;
        EXPECT_EQ(bay->angle, row.stored ? row.nextAngle : row.angle) << row.state;
        EXPECT_EQ(bay->previousState, row.stored ? row.state : -1) << row.state;
    }
    // Entering state 0 releases the vehicle going out, then closes.
    lodestar->SetReleasedCargo(tank);
    EXPECT_TRUE(lodestar->GetFlightFlags().Test(Flight::kCarryingCargo));
    bay->state = 0;
    // The previous state differs from the current one, which makes the next update an entry into
    // state 0. The open angle gives the door a way to go.
    bay->previousState = 5;
    bay->angle = open;
    lodestar->UpdateCargoBay(100.0f);
    // The link is let go and the door shut within one update, and kCarryingCargo goes with the
    // link.
    EXPECT_EQ(lodestar->GetReleasedCargo(), nullptr);
    EXPECT_EQ(bay->angle, closed);
    EXPECT_FALSE(lodestar->GetFlightFlags().Test(Flight::kCarryingCargo));
}

TEST_F(ClientFlightVehicleCargoTest, TheFamilyLinkAnswersTheSessionsCargoRows) {
    TestAircraft* lodestar = MakeAircraft("lodestar", 40);
    ASSERT_NE(lodestar, nullptr);
    GameObject* tank = Make("buggy", 60);
    ASSERT_NE(tank, nullptr);
    ClientObjectLink link;
    GameObject& carrier = *lodestar->GetGameObject();
    EXPECT_FALSE(link.VehicleOf(carrier).HasCargoInTransit());
    link.VehicleOf(carrier).SetIncomingCargo(tank);
    EXPECT_EQ(lodestar->GetCargoVehicle(), tank);
    EXPECT_TRUE(link.VehicleOf(carrier).HasCargoInTransit());
    EXPECT_EQ(link.VehicleOf(carrier).GetCarrierMountPoint(1), lodestar->GetCargoMountRecord(1));
    // A number that names no cargo mount is answered with null, so callers have to check the
    // result.
    EXPECT_EQ(link.VehicleOf(carrier).GetCarrierMountPoint(7), nullptr);
    // One link replaces the other: setting the vehicle going out clears the one coming in, even
    // when both are the same vehicle, so the two are not set together.
    link.VehicleOf(carrier).SetOutgoingCargo(tank);
    EXPECT_EQ(lodestar->GetCargoVehicle(), nullptr);
    EXPECT_EQ(lodestar->GetReleasedCargo(), tank);
    // Clears the link that is left, after which nothing counts as in transit.
    link.VehicleOf(carrier).RefreshCargo();
    EXPECT_FALSE(link.VehicleOf(carrier).HasCargoInTransit());
    lodestar->SetFlightStatus(Flight::kFlying);
    EXPECT_EQ(link.VehicleOf(carrier).GetFlightState(), Flight::kFlying);
}

TEST_F(ClientFlightVehicleCargoTest, ContactKindsAreKeptOrThrownAwayAndBarriersWarnOnce) {
    TestAircraft* lodestar = MakeAircraft("lodestar", 40);
    ASSERT_NE(lodestar, nullptr);
    // The two functions answer in opposite senses: FilterPhysicsContact returns true for a contact
    // that is kept, OnStaticContact returns true for one that is thrown away. Kind 9 comes here
    // without an object; with a building it depends on the barrier, as the next test shows.
    const struct {
        int32_t kind;
        bool kept;
    } rows[] = {{1, false}, {6, true},   {12, false}, {17, false}, {19, true},
                {24, true}, {25, false}, {27, false}, {9, false},  {26, false}};
    for (const auto& row : rows) {
        EXPECT_EQ(lodestar->FilterPhysicsContact(row.kind, nullptr), row.kept) << row.kind;
        EXPECT_EQ(lodestar->OnStaticContact(Vector3d(), row.kind, 0.0f), !row.kept) << row.kind;
    }
    Avatar* player = Player(70);
    Seat(lodestar, player, 0);
    // Both contacts are refused but fall at the same clock time, so the player reads one message.
    // After 1500 more on the clock the warning may be shown again.
    EXPECT_FALSE(lodestar->FilterPhysicsContact(99, nullptr));
    EXPECT_FALSE(lodestar->FilterPhysicsContact(99, nullptr));
    EXPECT_EQ(Shown("@CannotCrossBarrierWithoutPermission"), 1);
    clock.Advance(1500);
    EXPECT_FALSE(lodestar->FilterPhysicsContact(99, nullptr));
    EXPECT_EQ(Shown("@CannotCrossBarrierWithoutPermission"), 2);
}

// Another empire's building stops an aircraft only while it keeps vehicles
// out, and every such contact is counted; a shield generator's contact stops
// it only while the shield is raised; gate and field contacts let the body
// settle.
TEST_F(ClientFlightVehicleCargoTest, BarriersAndShieldsStopAnotherEmpiresAircraftOnlyWhenRaised) {
    TestAircraft* lodestar = MakeAircraft("lodestar", 40);
    ASSERT_NE(lodestar, nullptr);
    lodestar->GetGameObject()->SetEmpire(1);
    auto* plant = dynamic_cast<Building*>(Make("dome_plant", 30, Vector3d(10, 0, 0)));
    ASSERT_NE(plant, nullptr);
    // The aircraft belongs to empire 1. It is stopped in one row, a raised barrier of empire 2;
    // its own empire's raised barrier lets it through, and so does one of empire 3.
    const struct {
        bool barrier;
        int32_t empire;
        bool kept;
    } rows[] = {{false, 2, true}, {true, 2, false}, {true, 1, true}, {true, 3, true}};
    for (const auto& row : rows) {
        plant->SetBarrierRaised(row.barrier);
        plant->SetEmpire(row.empire);
        EXPECT_EQ(lodestar->FilterPhysicsContact(9, plant), row.kept)
            << row.barrier << " " << row.empire;
    }
    // The counter goes up for the contacts that were let through as well: four rows, four counts,
    // though a single one stopped the aircraft.
    EXPECT_EQ(lodestar->GetBarrierContactCount(), 4);

    GameObject* shield = Make("deployable_shield_generator", 31, Vector3d(0, 10, 0));
    ASSERT_NE(shield, nullptr);
    shield->SetEmpire(2);
    EXPECT_TRUE(lodestar->FilterPhysicsContact(18, shield)) << "its shield is down";

    // Still off after the building and shield contacts above, so it is the kind 6 contact that
    // starts it.
    EXPECT_FALSE(lodestar->IsSettleTimerRunning());
    EXPECT_TRUE(lodestar->FilterPhysicsContact(6, nullptr));
    EXPECT_TRUE(lodestar->IsSettleTimerRunning());
}

// The force dome's two contact kinds: its shell (11) pushes an aircraft
// that carries the player out to the dome's radius while the dome is up and
// hostile, and lets it through (holding the player's fire) while it is
// friendly; its core (13) wrecks a locally flown aircraft once.
TEST_F(ClientFlightVehicleCargoTest,
       ARaisedHostileDomePushesThePlayersAircraftOutAndItsCoreWrecksIt) {
    auto* plant = dynamic_cast<Building*>(Make("dome_plant", 30));
    ASSERT_NE(plant, nullptr);
    // The plant's side decides whether the dome is hostile: 2 against the player's 1 makes it so,
    // and the later change to 1 makes it friendly.
    plant->SetEmpire(2);
    GameObject* dome = Make("sky_dome", 31, Vector3d(0, 0, 0));
    ASSERT_NE(dome, nullptr);
    TestAircraft* lodestar = MakeAircraft("lodestar", 40, Vector3d(30, 40, 0));
    ASSERT_NE(lodestar, nullptr);
    GameObject& shared = *lodestar->GetGameObject();
    EXPECT_TRUE(lodestar->FilterPhysicsContact(11, nullptr)) << "no player aboard: kept";
    Avatar* player = Player(70);
    player->SetEmpire(1);
    Seat(lodestar, player, 0);
    // Sent once the dome and the plant both exist; the checks below then find the dome tied to its
    // building, without which it would have no side and no raised state to follow.
    manager->BroadcastCode(Game_MapLoaded);
    auto* domeClient = dynamic_cast<ClientForceDome*>(Client(dome));
    ASSERT_NE(domeClient, nullptr);
    ASSERT_EQ(domeClient->GetBuilding(), plant);
    ASSERT_TRUE(domeClient->IsHostile());

    struct Row {
        bool up;
        Vector3d after;
        size_t warps;
    };
    // The rows run in order and build on each other. The clock stands still between them, so the
    // third contact falls within the wait after the second, and warps is the total so far and not
    // the count of one row.
    const Row rows[] = {
        // Lowered: the hostile shell is no wall yet.
        {false, Vector3d(30, 40, 0), 0},
        // Raised: out along the line from the centre to 100 units.
        {true, Vector3d(60, 80, 0), 1},
        // Within the second after a push: no second push.
        {true, Vector3d(60, 80, 0), 1},
    };
    for (const Row& row : rows) {
        (void)plant->SetForceDomeState(row.up, true);
        ASSERT_EQ(domeClient->IsUp(), row.up);
        // The contact is kept in every row, the push included: the aircraft is moved by a warp and
        // not by refusing the contact.
        EXPECT_TRUE(lodestar->FilterPhysicsContact(11, nullptr)) << row.up;
        EXPECT_NEAR(shared.GetPosition().x, row.after.x, 1e-3f) << row.up;
        EXPECT_NEAR(shared.GetPosition().y, row.after.y, 1e-3f) << row.up;
        EXPECT_EQ(physics.warps.size(), row.warps) << row.up;
    }
    EXPECT_TRUE(lodestar->HasPendingEvent(ClientVehicle::kEventDomePush));
    auto* soldier = dynamic_cast<ClientAvatar*>(Client(player));
    ASSERT_NE(soldier, nullptr);
    // A push does not touch the player's fire; the lockout is still 0 and is set by the friendly
    // passage below.
    EXPECT_EQ(soldier->Arms().GetFireLockoutUntil(), 0u);
    // The facility turns to the player's side: through, with his fire held.
    clock.Advance(100);
    plant->SetEmpire(1);
    ASSERT_FALSE(domeClient->IsHostile());
    EXPECT_TRUE(lodestar->FilterPhysicsContact(11, nullptr));
    // Still the one warp from before: a friendly dome lets the aircraft stay where it is.
    EXPECT_EQ(physics.warps.size(), 1u);
    EXPECT_GT(soldier->Arms().GetFireLockoutUntil(), 0u);
    plant->SetEmpire(2);

    // The core: nothing without a local behaviour; with one the aircraft is
    // wrecked, once.
    EXPECT_FALSE(lodestar->FilterPhysicsContact(13, nullptr));
    EXPECT_GT(shared.GetHealth(), 0.0f);
    lodestar->SetBehavior(std::make_unique<LocalVehicleBehavior>());
    EXPECT_FALSE(lodestar->FilterPhysicsContact(13, nullptr));
    EXPECT_FLOAT_EQ(shared.GetHealth(), 0.0f);
    EXPECT_TRUE(shared.TestFlag(GameObject::kFlagDestroyedSubState));
    // Health is put back while the aircraft remains marked as destroyed. A second wrecking would
    // show as a fall from 100 to 0.
    shared.SetHealth(100.0f);
    EXPECT_FALSE(lodestar->FilterPhysicsContact(13, nullptr));
    EXPECT_FLOAT_EQ(shared.GetHealth(), 100.0f) << "a wreck is not wrecked again";
    lodestar->SetBehavior(nullptr);
}

// A vehicle that leaves a landed carrier before it has a body of its own
// remembers the carrier; the first physics step in which both have bodies
// keeps the two apart, once.  An airborne carrier is not remembered.
TEST_F(ClientFlightVehicleCargoTest, ALandedCarrierIsKeptOutOfTheBodyOfTheVehicleItSetDown) {
    // Registered before the buggy is made, so that its client object is a CarriedVehicle and can
    // be given a body by the test.
    ClientObjectRegistry::Instance().Register(
        static_cast<int32_t>(ClientClassId::Vehicle),
        &ClientObjectRegistry::ConstructInPlace<CarriedVehicle>);
    TestAircraft* lodestar = MakeAircraft("lodestar", 90);
    ASSERT_NE(lodestar, nullptr);
    ASSERT_EQ(lodestar->GetFlightStateCode(), 0);
    GameObject* shared = Make("buggy", 91);
    ASSERT_NE(shared, nullptr);
    shared->SetActive(true);
    auto* buggy = dynamic_cast<CarriedVehicle*>(Client(shared));
    ASSERT_NE(buggy, nullptr);
    ASSERT_TRUE(shared->SetParent(lodestar->GetGameObject(), 0));
    // Leaving is what makes the vehicle remember its carrier, by the carrier's guid, 90. A
    // remembered value of 0 means none.
    ASSERT_TRUE(shared->SetParent(nullptr, 0));
    EXPECT_EQ(buggy->GetCargoMount().GetRememberedCarrier(), 90);
    buggy->OnPhysicsStepBegin();
    EXPECT_EQ(buggy->GetCargoMount().GetRememberedCarrier(), 90) << "no body of its own yet";
    PodPhysics body;
    buggy->UsePhysics(&body);
    // The first step has both bodies, keeps them apart and forgets the carrier; the second finds
    // nothing remembered, so the list holds one entry and not two.
    buggy->OnPhysicsStepBegin();
    buggy->OnPhysicsStepBegin();
    ASSERT_EQ(body.apart.size(), 1u);
    EXPECT_EQ(body.apart[0], &physics);
    EXPECT_EQ(buggy->GetCargoMount().GetRememberedCarrier(), 0);
    // The body is a local of this test and the buggy lives on until the fixture is destroyed, so
    // the pointer has to be cleared before the body goes out of scope.
    buggy->UsePhysics(nullptr);

    // Any state other than 0, which is landed, will do here. The same boarding and leaving then
    // leaves nothing remembered.
    lodestar->GetFlightVehicle()->SetFlightStatus(2);
    ASSERT_NE(lodestar->GetFlightStateCode(), 0);
    ASSERT_TRUE(shared->SetParent(lodestar->GetGameObject(), 0));
    ASSERT_TRUE(shared->SetParent(nullptr, 0));
    EXPECT_EQ(buggy->GetCargoMount().GetRememberedCarrier(), 0) << "dropped in flight";
}

TEST_F(ClientFlightVehicleCargoTest, TheSprayOffsetFollowsTheSpeedShare) {
    // The offset peaks at 2.5 where x equals p. Above p it falls evenly to 0 at x = 1: 0.8 gives
    // 0.2 * 2.5 / 0.55, about 0.91, and 1.5 is held at 0. Below p it runs down towards the tail
    // length of 1.0 at x = 0: 0.3 gives 2.5 - 1.5 * 0.15 / 0.45 = 2.0.
    const struct {
        float x, p, offset;
    } rows[] = {
        {0.8f, 0.45f, 0.2f * 2.5f / 0.55f},
        {1.5f, 0.45f, 0.0f},
        {0.3f, 0.45f, 2.5f - 1.5f * 0.15f / 0.45f},
        {0.45f, 0.45f, 2.5f},
        // A share of 0 or 1 would divide by 0: the tail length.
        {0.3f, 0.0f, 1.0f},
        {0.3f, 1.0f, 1.0f},
    };
    for (const auto& row : rows) {
        EXPECT_NEAR(Flight::SprayOffset(row.x, 2.5f, row.p, 1.0f), row.offset, 1e-5f)
            << row.x << " " << row.p;
    }
}

}  // namespace cargotest

namespace cargotest {

// A vehicle aboard is not drawn while the bay's door is shut on it, unless
// the bay shows what it carries.
TEST_F(ClientFlightVehicleCargoTest, CargoBehindTheShutDoorIsNotDrawn) {
    // Differs from the other transport's bay in the last key, so the row that uses it shows the
    // effect of that setting alone.
    objects.AddRecords({{"glass_lodestar",
                         {{"type", "flightvehicle"},
                          {"mountpoint1_name", "pilot"},
                          {"mountpoint1_isdriver", "true"},
                          {"cargomountpoint1_name", "bay"},
                          {"cargomountpoint1_startangle", "90"},
                          {"cargomountpoint1_endangle", "0"},
                          {"cargomountpoint1_renderchildwhenclosed", "true"}}}});
    // Hiding needs three things together: state 3, the door at its shut angle, and a bay that does
    // not show its cargo. Each row after the first takes one of them away.
    const struct {
        const char* carrier;
        int32_t state;
        bool shut;
        bool hidden;
    } rows[] = {
        {"lodestar", 3, true, true},
        // The door still open, or the cargo not yet aboard: drawn.
        {"lodestar", 3, false, false},
        {"lodestar", 2, true, false},
        // A bay that shows its cargo.
        {"glass_lodestar", 3, true, false},
    };
    uint16_t guid = 40;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.carrier) + " state " + std::to_string(row.state) +
                     (row.shut ? " shut" : " open"));
        TestAircraft* carrier = MakeAircraft(row.carrier, guid++);
        ASSERT_NE(carrier, nullptr);
        GameObject* tank = Make("buggy", guid++);
        ASSERT_NE(tank, nullptr);
        auto* cargo = dynamic_cast<ClientVehicle*>(Client(tank));
        ASSERT_NE(cargo, nullptr);
        EXPECT_FALSE(cargo->IsHiddenInCarrier()) << "not aboard";
        // Slot 1 is the bay, after the single pilot's seat in slot 0. Adding the child fills the
        // mount's mCargo, which is checked below.
        carrier->GetVehicle()->AddChild(tank, 1);
        ASSERT_EQ(tank->GetParent(), carrier->GetGameObject());
        VehicleCargoMountPoint* mount = carrier->GetVehicle()->GetCargoMount(1);
        ASSERT_NE(mount, nullptr);
        ASSERT_EQ(mount->mCargo, tank);
        const auto* door =
            dynamic_cast<const ClientVehicleCargoMountPointProperties*>(mount->GetProperties());
        ASSERT_NE(door, nullptr);
        ClientMountPoint* bay = carrier->GetCargoMountRecord(1);
        ASSERT_NE(bay, nullptr);
        // Set after the cargo is added, because loading a vehicle can itself move the bay to
        // another state and would overwrite the row's value.
        bay->state = row.state;
        bay->angle = row.shut ? door->startAngle : door->endAngle;
        EXPECT_EQ(cargo->IsHiddenInCarrier(), row.hidden);
    }
}

}  // namespace cargotest

namespace cargotest {

// The local player aboard is marked while he sits in the aircraft; a
// vehicle coming into the bay is held there by the aircraft (its bay goes
// to state 3) and the pilot is told it is loading.
TEST_F(ClientFlightVehicleCargoTest, ThePilotAboardIsMarkedAndALoadedVehicleIsHeldInTheBay) {
    TestAircraft* lodestar = MakeAircraft("lodestar", 40);
    ASSERT_NE(lodestar, nullptr);
    Avatar* pilot = Player(50);
    ASSERT_NE(pilot, nullptr);
    // The pilot is seated before the cargo comes, since the loading message counted below is meant
    // for the player aboard.
    Seat(lodestar, pilot, 0);
    EXPECT_TRUE(lodestar->GetShuttle().GetShuttleFlags().Test(Flight::kShuttlePlayerAboard));
    ClientMountPoint* bay = lodestar->GetCargoMountRecord(1);
    ASSERT_NE(bay, nullptr);
    // Open for loading. Adding the vehicle moves the bay from 2 to 3 and keeps the 2 as its
    // previous state, with no call to UpdateCargoBay in between.
    bay->state = 2;
    GameObject* tank = Make("buggy", 60);
    ASSERT_NE(tank, nullptr);
    tank->SetActive(true);
    // Slot 1 follows the pilot's seat: the bay's child slot.
    lodestar->GetVehicle()->AddChild(tank, 1);
    ASSERT_EQ(tank->GetParent(), lodestar->GetGameObject());
    // Once in the bay the vehicle is controlled by the aircraft and no longer by a driver of its
    // own.
    EXPECT_EQ(tank->GetController(), lodestar->GetGameObject());
    EXPECT_EQ(bay->state, 3);
    EXPECT_EQ(bay->previousState, 2);
    EXPECT_EQ(Shown("@CargoIsMountingMessage"), 1);
    // The pilot gets out: no longer marked aboard.
    lodestar->GetVehicle()->RemoveChild(pilot);
    ASSERT_EQ(pilot->GetParent(), nullptr);
    EXPECT_FALSE(lodestar->GetShuttle().GetShuttleFlags().Test(Flight::kShuttlePlayerAboard));
    EXPECT_FALSE(lodestar->GetFlightFlags().Test(Flight::kGriefShown));
}

}  // namespace cargotest
