// The vehicle's wheels and drive step on a physics instance that records the
// joint commands: the wheel list and joint flags, the steering limit and its
// steps, the brake, the throttle level's drive speed, a zero top speed, the
// wheels' spin and the locked and idle joints; the treads' scrolling
// textures, in their plainer forms without full-detail vehicles.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "ClientVehicleTestSupport.h"
#include "game_engine/MyThunk.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/Material.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/objects/vehicles/behavior/NetworkVehicleBehavior.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/properties/ClientWheelProperties.h"

namespace {

// Joints by name, their flags scripted and their commands recorded.
class JointPhysics : public vehicletest::RecordingPhysics {
public:
    ModelPart* FindPartByName(StringRef name) override {
        auto& part = parts[std::string(name.c_str())];
        if (part == nullptr) {
            part = std::make_unique<ModelPart>();
        }
        return part.get();
    }
    ModelPart* Part(const char* name) { return FindPartByName(InternName(name)); }
    bool IsSteeringWheel(StringRef, StringRef part) override { return Has(steering, part); }
    bool IsDrivingWheel(StringRef, StringRef part) override { return Has(driving, part); }
    bool IsBrakingWheel(StringRef, StringRef part) override { return Has(braking, part); }
    void SetModelDesiredVelocityAndPower(ModelPart* part, float velocity, float power) override {
        drive[part] = {velocity, power};
    }
    void SetModelSteeringAngle(ModelPart* part, float radians) override { steer[part] = radians; }
    void AddPartForce(ModelPart* part, const Vector3d& force) override {
        partForces.emplace_back(part, force);
    }

    struct Drive {
        float velocity = 0.0f;
        float power = 0.0f;
    };
    std::map<std::string, std::unique_ptr<ModelPart>> parts;
    std::set<std::string> steering, driving, braking;
    std::map<ModelPart*, Drive> drive;
    std::map<ModelPart*, float> steer;
    std::vector<std::pair<ModelPart*, Vector3d>> partForces;

private:
    static bool Has(const std::set<std::string>& names, StringRef part) {
        return names.count(part.c_str()) != 0;
    }
};

// The client vehicle with a physics instance of the test's.
class WheeledVehicle : public ClientVehicle {
public:
    using ClientVehicle::ClientVehicle;
    ~WheeledVehicle() override { mPhysics = nullptr; }
    void UsePhysics(Physics_C* physics) {
        mPhysics = physics;
        OnPhysicsCreated();
    }
    // The body goes (as when the vehicle is put into a bay).
    void DropPhysics() { mPhysics = nullptr; }
    void SetClientVelocity(const Vector3d& v) { mVelocity = v; }
};

// An aircraft on wheels, with the test's physics instance.
class WheeledAircraft : public ClientFlightVehicle {
public:
    using ClientFlightVehicle::ClientFlightVehicle;
    ~WheeledAircraft() override { mPhysics = nullptr; }
    void UsePhysics(Physics_C* physics) {
        mPhysics = physics;
        OnPhysicsCreated();
    }
};

std::vector<gametest::ObjectRecord> WheelRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    records.push_back({"wheeler",
                       {{"type", "vehicle"},
                        {"maxhealth", "1000"},
                        {"maxforward", "72"},  // 20 m/s
                        {"maxreverse", "18"},  // 5 m/s
                        {"maxwheelwhenstopped", "30"},
                        {"maxwheelatfullspeed", "10"},
                        {"secondstomaxwheel", "0.5"},
                        {"secondstofullthrottle", "1"},
                        {"throttletorque", "600"},
                        {"idletorque", "100"},
                        {"braketorque", "1000"},
                        {"mountpoint1_name", "driver"},
                        {"mountpoint1_isdriver", "true"},
                        {"wheel1_constraint", "wheel_fl"},
                        {"wheel1_model", "tyre_fl"},
                        {"wheel1_radius", "0.5"},
                        {"wheel2_constraint", "axle_f_l"},
                        {"wheel2_model", "tyre_rear"},
                        {"wheel2_radius", "0.5"},
                        {"wheel3_constraint", "spare"},
                        {"wheel3_model", "tyre_spare"},
                        {"wheel3_hasphysics", "false"}}});
    // The same with a weight and an extra pull toward the ground.
    gametest::ObjectRecord weighted = records.back();
    weighted.first = "weighted_wheeler";
    weighted.second.push_back({"mass", "2000"});
    weighted.second.push_back({"additionalgravityforcepercentage", "0.5"});
    records.push_back(weighted);
    records.push_back({"wheeled_jet",
                       {{"type", "flightvehicle"},
                        {"maxhealth", "1000"},
                        {"mass", "1000"},
                        {"idletorque", "150"},
                        {"wheel1_constraint", "wheel_fl"},
                        {"wheel1_model", "tyre_fl"},
                        {"wheel1_radius", "0.5"}}});
    // An automated gun that stands on the ground (its class name names its kind).
    records.push_back({"spitfire_turret", {{"type", "vehicle"}, {"maxhealth", "500"}}});
    records.push_back(
        {"floater", {{"type", "vehicle"}, {"maxhealth", "1000"}, {"wantswater", "true"}}});
    // Two treads whose textures scroll, with plainer forms for the low
    // detail option; the left one runs backwards (direction -1).
    records.push_back({"treader",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"maxhealth", "1000"},
                        {"maxforward", "72"},
                        {"istreaded", "true"},
                        {"use_low_res_swap_package", "true"},
                        {"wheel1_tread", "1"},
                        {"wheel1_righttread", "false"},
                        {"wheel1_direction", "-1"},
                        {"wheel1_rollmatlen", "2"},
                        {"wheel1_rollmatname", "tread_left"},
                        {"wheel1_rollmatname_low", "tread_left_low"},
                        {"wheel1_rotatematname", "tread_cog"},
                        {"wheel1_rotatematname_low", "tread_cog_low"},
                        {"wheel1_hasphysics", "false"},
                        {"wheel2_tread", "1"},
                        {"wheel2_righttread", "true"},
                        {"wheel2_rollmatlen", "2"},
                        {"wheel2_rollmatname", "tread_right"},
                        {"wheel2_rollmatname_low", "tread_right_low"},
                        {"wheel2_hasphysics", "false"}}});
    // A light tank whose corner wheels hang from bones of the fixture's
    // mesh (the rear one from Bip01_Spine 1, the front one from its child
    // Bip01_Head 2), and a wheel at no corner on the front wheel's bone.
    records.push_back({"lightning",
                       {{"type", "vehicle"},
                        {"meshsequence", "tank_mesh"},
                        {"maxhealth", "1000"},
                        {"wheel1_constraint", "wheel_fl"},
                        {"wheel1_model", "tyre_fl"},
                        {"wheel1_bonename", "Bip01_Head"},
                        {"wheel2_constraint", "wheel_rr"},
                        {"wheel2_model", "tyre_rr"},
                        {"wheel2_bonename", "Bip01_Spine"},
                        {"wheel3_constraint", "wheel_mid"},
                        {"wheel3_model", "tyre_mid"},
                        {"wheel3_bonename", "Bip01_Head"}}});
    return records;
}

class ClientVehicleWheelsTest : public mapobjtest::MapObjectFixture {
protected:
    // The objects go before the test's bodies they hold.
    ~ClientVehicleWheelsTest() override { DestroyObjects(); }
    ClientVehicleWheelsTest() : MapObjectFixture(WheelRecords()) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::Vehicle),
            &ClientObjectRegistry::ConstructInPlace<WheeledVehicle>);
        physics.steering = {"wheel_fl"};
        physics.driving = {"wheel_fl", "axle_f_l"};
        physics.braking = {"axle_f_l"};
        physics.enabled = true;
    }

    WheeledVehicle* MakeWheeler(uint16_t guid, const char* type = "wheeler") {
        GameObject* shared = Make(type, guid);
        EXPECT_NE(shared, nullptr);
        shared->SetActive(true);
        shared->SetHealth(1000.0f);
        auto* vehicle = dynamic_cast<WheeledVehicle*>(Client(shared));
        EXPECT_NE(vehicle, nullptr);
        if (vehicle != nullptr) {
            vehicle->UsePhysics(&physics);
        }
        return vehicle;
    }
    JointPhysics::Drive DriveOf(const char* joint) { return physics.drive[physics.Part(joint)]; }

    JointPhysics physics;
};

TEST_F(ClientVehicleWheelsTest, WheelsTakeTheirJointsFlagsAndCornerFromTheConstraint) {
    WheeledVehicle* vehicle = MakeWheeler(40);
    ASSERT_NE(vehicle, nullptr);
    const auto& wheels = vehicle->GetWheels();
    ASSERT_EQ(wheels.size(), 3u);
    EXPECT_EQ(wheels[0]->positionCode, ClientWheel::kFrontLeft) << "\"fl\"";
    EXPECT_EQ(wheels[1]->positionCode, ClientWheel::kNoCorner) << "\"_f_l\": only two count";
    EXPECT_EQ(wheels[0]->jointPart, physics.Part("wheel_fl"));
    EXPECT_EQ(wheels[0]->modelPart, physics.Part("tyre_fl"));
    EXPECT_TRUE(wheels[0]->steers && wheels[0]->drives && !wheels[0]->brakes);
    EXPECT_TRUE(!wheels[1]->steers && wheels[1]->drives && wheels[1]->brakes);
    EXPECT_EQ(wheels[2]->jointPart, nullptr) << "a wheel without physics has no joint";
}

TEST_F(ClientVehicleWheelsTest, TheKitsGroundNormalsReachTheCornerWheelsAndTheTiltIsMeasured) {
    WheeledVehicle* vehicle = MakeWheeler(40);
    ASSERT_NE(vehicle, nullptr);
    const auto& wheels = vehicle->GetWheels();
    const Vector3d slope(0.0f, 0.6f, 0.8f);
    // Only a front-left wheel stands on a corner: the others keep level.
    vehicle->SetTrackContactNormal(true, true, Vector3d(1.0f, 0.0f, 0.0f));
    vehicle->SetTrackContactNormal(false, false, slope);
    EXPECT_EQ(wheels[0]->contactNormal, slope);
    EXPECT_EQ(wheels[1]->contactNormal, Vector3d(0.0f, 0.0f, 1.0f));
    // The tilt from the vertical, in angle units (16384 a turn).
    const struct {
        std::array<int32_t, 3> orientation;
        int32_t angle;
        bool tilted;
    } rows[] = {
        {{0, 0, 5000}, 0, true},  // any heading stands upright: tilt 0
        {{0, 0, 5000}, 1, false},    {{2048, 0, 0}, 2047, true},  // rolled 45 degrees
        {{2048, 0, 0}, 2049, false}, {{0, 8192, 0}, 8191, true},  // on its roof
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ClientVehicle::IsTiltedAtLeast(row.orientation, row.angle), row.tilted)
            << row.orientation[0] << " " << row.orientation[1] << " " << row.angle;
    }
    vehicle->GetGameObject()->SetOrientation(0, 0, 0);
    EXPECT_FALSE(vehicle->IsTiltedAtLeast(1)) << "the kit asks the shared orientation";
}

TEST_F(ClientVehicleWheelsTest, ATypeThatWantsWaterFloatsOnlyWhileWholeAndPowered) {
    WheeledVehicle* wheeler = MakeWheeler(40);
    ASSERT_NE(wheeler, nullptr);
    EXPECT_FALSE(wheeler->WantsWater()) << "its type does not want water";
    GameObject* shared = Make("floater", 41);
    ASSERT_NE(shared, nullptr);
    shared->SetActive(true);
    shared->SetHealth(1000.0f);
    auto* floater = dynamic_cast<ClientVehicle*>(Client(shared));
    ASSERT_NE(floater, nullptr);
    EXPECT_TRUE(floater->WantsWater());
    // The ground its physics gathers takes in the water's surface while,
    // and only while, it floats.
    const auto gathersWater = [](ClientVehicle& vehicle) {
        PhysicsOwner::ZoneRegion region;
        vehicle.GetCollisionZoneRegion(region);
        return region.full;
    };
    EXPECT_FALSE(gathersWater(*wheeler));
    EXPECT_TRUE(gathersWater(*floater));
    floater->GetStateBits().Set(ClientVehicle::kDisabledByWater);
    EXPECT_FALSE(floater->FloatsOnWater()) << "drowned";
    EXPECT_FALSE(gathersWater(*floater));
    floater->GetStateBits().Clear(ClientVehicle::kDisabledByWater);
    floater->GetVehicle()->SetPowerState(3);
    EXPECT_FALSE(floater->FloatsOnWater()) << "without power";
    floater->GetVehicle()->SetPowerState(0);
    EXPECT_TRUE(floater->FloatsOnWater());
    shared->SetHealth(0.0f);
    shared->AssignFlag(GameObject::kFlagDestroyed, true);
    EXPECT_FALSE(floater->FloatsOnWater()) << "a wreck sinks";
    EXPECT_FALSE(gathersWater(*floater));
}

TEST_F(ClientVehicleWheelsTest, TheSteeringLimitNarrowsWithSpeedAndStepsTowardTheTarget) {
    WheeledVehicle* vehicle = MakeWheeler(41);
    ASSERT_NE(vehicle, nullptr);
    const float stopped = 30.0f * 3.14159265f / 180.0f;
    const float full = 10.0f * 3.14159265f / 180.0f;
    const struct {
        float speed;
        bool brake;
        float limit;
    } rows[] = {{0.0f, false, stopped},
                {20.0f, false, full},
                {-10.0f, false, (full + stopped) / 2.0f},
                {20.0f, true, stopped}};
    for (const auto& row : rows) {
        vehicle->SetForwardSpeed(row.speed);
        vehicle->SetBraking(row.brake);
        EXPECT_NEAR(vehicle->GetWheelDrive().GetSteeringLimit(), row.limit, 1e-4f) << row.speed;
    }
    vehicle->SetBraking(false);
    vehicle->GetGameObject()->SetHacked(1, nullptr, -1.0f, 0, 6);
    vehicle->SetForwardSpeed(0.0f);
    EXPECT_NEAR(vehicle->GetWheelDrive().GetSteeringLimit(), stopped / 2.0f, 1e-4f)
        << "the slowing virus";

    // Full lock at rest is 1365 units; half a second reaches it, a tenth
    // goes a fifth of the way.
    ClientVehicle* other = MakeWheeler(42);
    ASSERT_NE(other, nullptr);
    other->SetSteerInput(1.0f);
    other->UpdateSteering(0.1f);
    EXPECT_NEAR(other->GetSteeringAngle(), 273, 1);
    for (int i = 0; i < 10; ++i) {
        other->UpdateSteering(0.1f);
    }
    EXPECT_EQ(other->GetSteeringAngle(), 1365) << "never past the target";
    // Half lock is 682.67 units: the angle is truncated toward zero.
    for (const float steer : {0.5f, -0.5f}) {
        other->SetSteerInput(steer);
        for (int i = 0; i < 10; ++i) {
            other->UpdateSteering(0.5f);
        }
        EXPECT_EQ(other->GetSteeringAngle(), steer > 0.0f ? 682 : -682) << steer;
    }
}

TEST_F(ClientVehicleWheelsTest, TheDriveStepHandsTheJointsSpeedAndPowerAndTheBrakeHolds) {
    WheeledVehicle* vehicle = MakeWheeler(43);
    ASSERT_NE(vehicle, nullptr);
    vehicle->SetThrottle(1.0f);
    vehicle->GetWheelDrive().DriveStep(0.25f, true);
    EXPECT_NEAR(vehicle->GetSpeedFraction(), 0.25f, 1e-5f);
    // 0.25 of 20 m/s on a 0.5 m wheel: 10 rad/s, with idle and throttle power.
    EXPECT_NEAR(DriveOf("wheel_fl").velocity, 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(DriveOf("wheel_fl").power, 700.0f);
    EXPECT_NEAR(DriveOf("axle_f_l").velocity, 10.0f, 1e-3f);

    vehicle->SetBraking(true);
    vehicle->GetWheelDrive().DriveStep(0.25f, true);
    EXPECT_EQ(DriveOf("axle_f_l").velocity, 0.0f);
    EXPECT_FLOAT_EQ(DriveOf("axle_f_l").power, 1000.0f + 700.0f) << "brake plus drive power";
    EXPECT_EQ(vehicle->GetSpeedFraction(), 0.0f);

    // Without an active instance nothing is commanded.
    physics.drive.clear();
    physics.enabled = false;
    vehicle->GetWheelDrive().DriveStep(0.25f, true);
    EXPECT_TRUE(physics.drive.empty());
}

// The shared vehicle's engine power scales every joint's speed: a vehicle
// whose power is off drives no wheel, though the joints keep their power.
TEST_F(ClientVehicleWheelsTest, AVehicleWithoutPowerDrivesNoWheel) {
    WheeledVehicle* vehicle = MakeWheeler(47);
    ASSERT_NE(vehicle, nullptr);
    vehicle->GetVehicle()->SetPowered(false);
    vehicle->SetThrottle(1.0f);
    vehicle->GetWheelDrive().DriveStep(0.25f, true);
    EXPECT_NEAR(vehicle->GetSpeedFraction(), 0.25f, 1e-5f);
    EXPECT_EQ(DriveOf("wheel_fl").velocity, 0.0f);
    EXPECT_EQ(DriveOf("axle_f_l").velocity, 0.0f);
    EXPECT_FLOAT_EQ(DriveOf("wheel_fl").power, 700.0f);
    vehicle->GetVehicle()->SetPowered(true);
    vehicle->GetWheelDrive().DriveStep(0.25f, true);
    EXPECT_GT(DriveOf("wheel_fl").velocity, 0.0f);
}

// A landed aircraft's flight step holds its wheels still against the idle
// torque; in flight it leaves them alone.
TEST_F(ClientVehicleWheelsTest, ALandedAircraftHoldsItsWheelsAtTheIdleTorque) {
    ClientObjectRegistry::Instance().Register(
        static_cast<int32_t>(ClientClassId::FlightVehicle),
        &ClientObjectRegistry::ConstructInPlace<WheeledAircraft>);
    physics.SetMass(1000.0f);
    const struct {
        const char* what;
        int32_t status;
        bool held;
    } rows[] = {{"landed", ClientFlightVehicle::kLanded, true},
                {"flying", ClientFlightVehicle::kFlying, false}};
    uint16_t guid = 80;
    for (const auto& row : rows) {
        GameObject* shared = Make("wheeled_jet", guid++);
        ASSERT_NE(shared, nullptr);
        shared->SetActive(true);
        shared->SetHealth(1000.0f);
        auto* jet = dynamic_cast<WheeledAircraft*>(Client(shared));
        ASSERT_NE(jet, nullptr);
        jet->UsePhysics(&physics);
        jet->SetFlightStatus(row.status);
        physics.drive.clear();
        jet->UpdateFlight(1.0f / 60.0f, true);
        ASSERT_EQ(physics.drive.count(physics.Part("wheel_fl")) != 0, row.held) << row.what;
        if (row.held) {
            EXPECT_EQ(DriveOf("wheel_fl").velocity, 0.0f);
            EXPECT_FLOAT_EQ(DriveOf("wheel_fl").power, 150.0f);
        }
    }
}

// An aircraft moved by the network locks its wheels while it carries cargo,
// as any vehicle does while the session reports it.
TEST_F(ClientVehicleWheelsTest, AnAircraftCarryingCargoLocksItsWheels) {
    ClientObjectRegistry::Instance().Register(
        static_cast<int32_t>(ClientClassId::FlightVehicle),
        &ClientObjectRegistry::ConstructInPlace<WheeledAircraft>);
    GameObject* cargo = Make("wheeler", 90);
    ASSERT_NE(cargo, nullptr);
    const struct {
        const char* what;
        bool carrying;
        float power;
    } rows[] = {{"nothing aboard", false, 1000.0f + 150.0f}, {"cargo aboard", true, 10000.0f}};
    uint16_t guid = 91;
    for (const auto& row : rows) {
        GameObject* shared = Make("wheeled_jet", guid++);
        ASSERT_NE(shared, nullptr);
        shared->SetActive(true);
        shared->SetHealth(1000.0f);
        auto* jet = dynamic_cast<WheeledAircraft*>(Client(shared));
        ASSERT_NE(jet, nullptr);
        jet->UsePhysics(&physics);
        jet->SetCargoVehicle(row.carrying ? cargo : nullptr);
        EXPECT_EQ(jet->IsCarryingOrCarried(), row.carrying) << row.what;
        EXPECT_FALSE(jet->IsMovementBlocked()) << row.what;
        physics.drive.clear();
        jet->UpdateWheels(1.0f / 60.0f);
        ASSERT_EQ(physics.drive.count(physics.Part("wheel_fl")), 1u) << row.what;
        EXPECT_EQ(DriveOf("wheel_fl").velocity, 0.0f) << row.what;
        EXPECT_FLOAT_EQ(DriveOf("wheel_fl").power, row.power) << row.what;
        jet->SetCargoVehicle(nullptr);
    }
}

TEST_F(ClientVehicleWheelsTest, ADroppedVehicleFallsLevelKeepingOnlyItsHeading) {
    WheeledVehicle* vehicle = MakeWheeler(47);
    ASSERT_NE(vehicle, nullptr);
    vehicle->GetGameObject()->SetOrientation(600, -300, 5000);
    vehicle->GetWheelDrive().DriveStep(0.1f, true);
    EXPECT_TRUE(physics.orientations.empty()) << "not dropped: its angles are its own";
    vehicle->GetStateBits().Set(ClientVehicle::kCarrierReleased);
    vehicle->GetWheelDrive().DriveStep(0.1f, true);
    EXPECT_EQ(physics.placedAngles, (std::array<int32_t, 3>{0, 0, 5000}));
    ASSERT_EQ(physics.orientations.size(), 1u);
    EXPECT_EQ(physics.orientations[0], (vehicletest::RecordingPhysics::Triple{1.0f, 1.0f, 1.0f}));
}

// The parts the test lists as the instance's own, taken back before the
// instance goes.
struct ListedParts {
    JointPhysics& physics;
    ~ListedParts() {
        physics.Physics_C::parts.clear();
        physics.rootPart = nullptr;
    }
};

// Binding the wheels asks the instance once for its body index: the root
// part's place among its parts, wherever that is.  The joints are found by
// name (null and 0 without a name) and each wheel keeps its joint's place.
// The extra weight of a forced step bears on that body alone, not once on
// every part.
TEST_F(ClientVehicleWheelsTest, TheBodyIndexIsTheRootsPlaceAndTheExtraWeightBearsOnItAlone) {
    ListedParts listed{physics};
    ModelPart* chassis = physics.Part("chassis");
    std::vector<ModelPart*>& instanceParts = physics.Physics_C::parts;
    instanceParts = {physics.Part("wheel_fl"), physics.Part("axle_f_l"), chassis};
    physics.rootPart = chassis;
    WheeledVehicle* vehicle = MakeWheeler(49, "weighted_wheeler");
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->GetPhysicsBodyIndex(), 2);
    EXPECT_EQ(vehicle->FindPhysicsJoint(InternName("axle_f_l")), physics.Part("axle_f_l"));
    EXPECT_EQ(vehicle->FindPhysicsJointIndex(InternName("axle_f_l")), 1);
    EXPECT_EQ(vehicle->FindPhysicsJointIndex(InternName("tyre_spare")), -1) << "not listed";
    EXPECT_EQ(vehicle->FindPhysicsJoint(StringRef::NullName()), nullptr);
    EXPECT_EQ(vehicle->FindPhysicsJointIndex(StringRef::NullName()), 0);
    ASSERT_GE(vehicle->GetWheels().size(), 2u);
    EXPECT_EQ(vehicle->GetWheels()[0]->jointIndex, 0);
    EXPECT_EQ(vehicle->GetWheels()[1]->jointIndex, 1);
    // Asked once: a later root does not move it.
    physics.rootPart = instanceParts[0];
    vehicle->EnsurePhysicsBodyIndex();
    EXPECT_EQ(vehicle->GetPhysicsBodyIndex(), 2);

    constexpr uint32_t kExtraWeight = 23;
    vehicle->GetStateBits().Set(kExtraWeight);
    vehicle->GetWheelDrive().DriveStep(0.1f, true);
    EXPECT_TRUE(physics.forces.empty()) << "the whole model got it";
    ASSERT_EQ(physics.partForces.size(), 1u);
    EXPECT_EQ(physics.partForces[0].first, chassis);
    EXPECT_FLOAT_EQ(physics.partForces[0].second.z, 2000.0f * 0.5f * -9.81f);
    // A passive step adds no weight.
    vehicle->GetWheelDrive().DriveStep(0.1f, false);
    EXPECT_EQ(physics.partForces.size(), 1u);
}

// The remote driver's keys: only a vehicle moved by a behaviour that is not
// local takes them (set, clear, test); with the local behaviour or none they
// change nothing and the test answers false.
TEST_F(ClientVehicleWheelsTest, OnlyAVehicleMovedFromAfarTakesTheRemoteDriversKeys) {
    WheeledVehicle* vehicle = MakeWheeler(50);
    ASSERT_NE(vehicle, nullptr);
    constexpr uint32_t kForward = ClientVehicle::kDriveForward;
    struct {
        const char* name;
        std::unique_ptr<Behavior> behavior;
        bool takes;
    } rows[] = {{"network", std::make_unique<NetworkVehicleBehavior>(), true},
                {"local", std::make_unique<LocalVehicleBehavior>(), false},
                {"none", nullptr, false}};
    for (auto& row : rows) {
        vehicle->SetBehavior(nullptr);
        vehicle->GetVehicleFlags().Clear(kForward);
        vehicle->SetBehavior(std::move(row.behavior));
        vehicle->SetRemoteFlag(kForward);
        EXPECT_EQ(vehicle->TestMotionBit(kForward), row.takes) << row.name;
        EXPECT_EQ(vehicle->TestRemoteFlag(kForward), row.takes) << row.name;
        vehicle->SetMotionBit(kForward, true);
        EXPECT_EQ(vehicle->TestMotionBit(kForward), row.takes) << row.name;
        // Set by the vehicle's own keys: the test still answers only from afar.
        vehicle->GetVehicleFlags().Set(kForward);
        EXPECT_EQ(vehicle->TestRemoteFlag(kForward), row.takes) << row.name;
        vehicle->ClearRemoteFlag(kForward);
        EXPECT_EQ(vehicle->TestMotionBit(kForward), !row.takes) << row.name;
    }
}

TEST_F(ClientVehicleWheelsTest, ASpitfireIsHeldWhereTheWorldPutItWithOnlyItsHeightFree) {
    GameObject* shared = Make("spitfire_turret", 48);
    ASSERT_NE(shared, nullptr);
    shared->SetActive(true);
    shared->SetHealth(500.0f);
    auto* gun = dynamic_cast<WheeledVehicle*>(Client(shared));
    ASSERT_NE(gun, nullptr);
    gun->UsePhysics(&physics);
    shared->SetPosition(Vector3d(10.0f, 20.0f, 30.0f));
    gun->UpdateWheels(0.1f);
    EXPECT_EQ(physics.target, Vector3d(10.0f, 20.0f, 30.0f));
    ASSERT_EQ(physics.positions.size(), 1u);
    EXPECT_EQ(physics.positions[0], (vehicletest::RecordingPhysics::Triple{1.0f, 1.0f, 2.0f}));
    ASSERT_EQ(physics.orientations.size(), 1u);
    EXPECT_EQ(physics.orientations[0], (vehicletest::RecordingPhysics::Triple{1.0f, 1.0f, 1.0f}));
    // Other vehicles roll free.
    physics.positions.clear();
    WheeledVehicle* wheeler = MakeWheeler(49);
    ASSERT_NE(wheeler, nullptr);
    wheeler->UpdateWheels(0.1f);
    EXPECT_TRUE(physics.positions.empty());
}

TEST_F(ClientVehicleWheelsTest, ATopSpeedOfZeroDrivesAndSteersNothing) {
    WheeledVehicle* vehicle = MakeWheeler(44);
    ASSERT_NE(vehicle, nullptr);
    auto* record = vehicle->GetVehicle()->GetVehicleProperties();
    record->maxForwardSpeed = 0.0f;
    record->maxReverseSpeed = 0.0f;
    vehicle->SetThrottle(1.0f);
    vehicle->SetSteerInput(1.0f);
    vehicle->GetWheelDrive().DriveStep(0.5f, true);
    EXPECT_EQ(vehicle->GetWheelDrive().GetSteeringLimit(), 0.0f);
    EXPECT_EQ(DriveOf("wheel_fl").velocity, 0.0f);
    EXPECT_FALSE(std::isnan(DriveOf("wheel_fl").velocity));
    vehicle->UpdateWheels(0.1f);
    EXPECT_EQ(vehicle->GetSpeedFraction(), 0.0f);
    EXPECT_FALSE(std::isnan(vehicle->GetSpeedFraction()));
}

TEST_F(ClientVehicleWheelsTest, WheelsSpinOneTurnPerCircumferenceAndIdleWithoutADriver) {
    WheeledVehicle* vehicle = MakeWheeler(45);
    ASSERT_NE(vehicle, nullptr);
    // pi m at 0.5 m radius is one turn: pi m/s for a second, in ten steps.
    vehicle->SetClientVelocity(Vector3d(3.14159265f, 0.0f, 0.0f));
    for (int i = 0; i < 10; ++i) {
        vehicle->UpdateWheels(0.1f);
    }
    EXPECT_NEAR(vehicle->GetForwardSpeed(), 3.14159265f, 1e-5f);
    const int32_t spin = vehicle->GetWheels()[0]->spinAngle;
    EXPECT_TRUE(spin <= 10 || spin >= 16374) << spin;
    EXPECT_NEAR(vehicle->GetSpeedFraction(), 3.14159265f / 20.0f, 1e-3f);
    // Nobody drives: the joints hold with brake and idle torque.
    EXPECT_EQ(DriveOf("wheel_fl").velocity, 0.0f);
    EXPECT_FLOAT_EQ(DriveOf("wheel_fl").power, 1100.0f);
}

// The scroll speeds the vehicle's mesh holds for a material: roll (v) or
// rotation; NaN when the material does not scroll.
struct TreadScroll {
    float roll = std::nanf("");
    float turn = std::nanf("");
};
TreadScroll ScrollOf(engine3d::E3DHandle mesh, const char* material) {
    TreadScroll scroll;
    auto* sequence = engine3d::Validate::Get<engine3d::MeshSequence>(mesh, "ScrollOf");
    engine3d::CustomMaterial* record =
        sequence != nullptr ? sequence->GetCustomMaterial(false) : nullptr;
    if (record == nullptr) {
        return scroll;
    }
    const engine3d::CustomUV* uv = record->GetUV();
    for (int32_t i = 0; i < uv->scrollCount; ++i) {
        if (std::string(uv->scrollMaterial[i]->name.c_str()) == material) {
            scroll.roll = uv->vSpeed[i];
        }
    }
    for (int32_t i = 0; i < uv->rotationCount; ++i) {
        if (std::string(uv->rotationMaterial[i]->name.c_str()) == material) {
            scroll.turn = uv->rotationSpeed[i];
        }
    }
    return scroll;
}

TEST_F(ClientVehicleWheelsTest, TreadTexturesScrollWithTheGroundInTheChosenDetail) {
    for (const char* name : {"tread_left", "tread_left_low", "tread_right", "tread_right_low",
                             "tread_cog", "tread_cog_low"}) {
        (void)Engine().GetThunk()->LocateMaterial(InternName(name));
    }
    uint32_t& options = ClientSettings::Get().optionFlags;
    const uint32_t saved = options;
    struct Case {
        bool fullDetail;
        const char* left;
        const char* right;
        const char* cog;
        const char* idle;
    };
    const Case cases[] = {
        {true, "tread_left", "tread_right", "tread_cog", "tread_left_low"},
        {false, "tread_left_low", "tread_right_low", "tread_cog_low", "tread_left"},
    };
    uint16_t guid = 60;
    for (const Case& c : cases) {
        options = c.fullDetail ? (saved | ClientSettings::kOptionDdsVehicles)
                               : (saved & ~ClientSettings::kOptionDdsVehicles);
        GameObject* shared = Make("treader", guid++);
        ASSERT_NE(shared, nullptr);
        shared->SetActive(true);
        auto* treader = dynamic_cast<WheeledVehicle*>(Client(shared));
        ASSERT_NE(treader, nullptr);
        ASSERT_EQ(treader->GetWheels().size(), 2u);
        // 4 m/s over a 2 m texture: 2 repeats a second; steering 0.4 slows
        // the left tread's roll (it runs backwards) and the right one's by
        // 0.2 each.
        treader->SetClientVelocity(Vector3d(4.0f, 0.0f, 0.0f));
        treader->SetSteerInput(0.4f);
        treader->UpdateWheels(0.1f);
        const engine3d::E3DHandle mesh = treader->GetMeshSequence(0);
        EXPECT_FLOAT_EQ(ScrollOf(mesh, c.left).roll, -1.8f) << c.left;
        EXPECT_FLOAT_EQ(ScrollOf(mesh, c.right).roll, 1.8f) << c.right;
        EXPECT_FLOAT_EQ(ScrollOf(mesh, c.cog).turn, -2.0f) << c.cog;
        EXPECT_TRUE(std::isnan(ScrollOf(mesh, c.idle).roll)) << c.idle;
        // Put on a pad (or loaded as cargo) the treads stand still.
        treader->GetWheelDrive().ResetWheelScroll();
        EXPECT_FLOAT_EQ(ScrollOf(mesh, c.left).roll, 0.0f);
        EXPECT_FLOAT_EQ(ScrollOf(mesh, c.cog).turn, 0.0f);
    }
    options = saved;
}

// The light tank leans its corner wheels' bones onto the ground the kit
// reports under each, measured from the vehicle's forward axis (a wheel on
// level ground stays level) and never beyond 910 units; without a body
// the bones come back level once and the normals reset to straight up.
TEST_F(ClientVehicleWheelsTest, ALightTanksCornerWheelsLeanOntoTheirGroundUntilTheBodyGoes) {
    GameObject* shared = Make("lightning", 50);
    ASSERT_NE(shared, nullptr);
    shared->SetActive(true);
    shared->SetHealth(1000.0f);
    auto* tank = dynamic_cast<WheeledVehicle*>(Client(shared));
    ASSERT_NE(tank, nullptr);
    tank->UsePhysics(&physics);
    ASSERT_EQ(tank->GetWheels().size(), 3u);
    ASSERT_EQ(tank->GetWheels()[0]->boneIndex, 2);
    ASSERT_EQ(tank->GetWheels()[1]->boneIndex, 1);
    const engine3d::E3DHandle mesh = tank->GetMeshSequence(0);
    ASSERT_FALSE(mesh.IsNull());
    // The bone's pitch as the mesh holds it (the front bone hangs from the
    // rear one, which stays level).
    auto boneTilt = [&](int32_t bone) {
        int32_t angles[3] = {-1, -1, -1};
        EXPECT_TRUE(Engine().GetBoneRot(mesh, bone, angles));
        EXPECT_EQ(angles[0], 0);
        return angles[1];
    };
    constexpr int32_t kFront = 2, kRear = 1;
    const float ten = 10.0f * 3.14159265f / 180.0f;
    const float thirty = 30.0f * 3.14159265f / 180.0f;
    const struct {
        const char* ground;
        Vector3d normal;
        int32_t tilt;
    } rows[] = {
        {"level", Vector3d(0.0f, 0.0f, 1.0f), 0},
        // 10 degrees are 455 angle units, give or take the rounding.
        {"rising 10 degrees ahead", Vector3d(std::sin(ten), 0.0f, std::cos(ten)), 455},
        {"falling 10 degrees ahead", Vector3d(-std::sin(ten), 0.0f, std::cos(ten)), -455},
        {"30 degrees: held at the limit", Vector3d(std::sin(thirty), 0.0f, std::cos(thirty)), 910},
        {"sideways slopes do not lean it", Vector3d(0.0f, std::sin(thirty), std::cos(thirty)), 0},
    };
    for (const auto& row : rows) {
        tank->SetWheelContactNormal(false, false, row.normal);
        tank->SetWheelContactNormal(true, true, Vector3d(0.0f, 0.0f, 1.0f));
        (void)tank->Update(0.0f);
        EXPECT_NEAR(boneTilt(kFront), row.tilt, 1) << row.ground;
        EXPECT_EQ(boneTilt(kRear), 0) << row.ground << ": the rear wheel stands level";
    }
    // (The wheel at no corner shares the front bone and never moved it.)
    // Turned half round, the same ground leans the other way.
    tank->GetGameObject()->SetOrientation(0, 0, 8192);
    tank->SetWheelContactNormal(false, false, rows[1].normal);
    (void)tank->Update(0.0f);
    EXPECT_NEAR(boneTilt(kFront), -455, 1);

    // Without a body the wheels come back level and forget their ground.
    tank->DropPhysics();
    (void)tank->Update(0.0f);
    EXPECT_EQ(boneTilt(kFront), 0);
    for (const auto& wheel : tank->GetWheels()) {
        if (wheel->positionCode != ClientWheel::kNoCorner) {
            EXPECT_EQ(wheel->contactNormal, Vector3d(0.0f, 0.0f, 1.0f));
        }
    }
    // Back on its body it leans again from the ground it is told of.
    tank->UsePhysics(&physics);
    tank->SetWheelContactNormal(false, false, rows[1].normal);
    (void)tank->Update(0.0f);
    EXPECT_NEAR(boneTilt(kFront), -455, 1);
}

}  // namespace
