// The wheeled drive on the real physics kit: a four-wheeled buggy of our own
// phys_ text stands on flat ground and the vehicle's own drive step hands
// its wheel joints speeds, torques and steering angles between fixed 1/60 s
// kit steps.  The ground is the engine's world: a flat square at z = 0.  Full throttle rolls it
// forward along its heading, a steered wheel turns it, and the brake brings it to rest.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/Engine3d.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/vehicles/behavior/LocalVehicleBehavior.h"
#include "knclient/physics/PhysicsFactory_C.h"
#include "knclient/physics/PhysicsSession.h"
#include "knclient/physics/Physics_C.h"
#include "packwriter/PackWriter.h"

namespace {

constexpr const char* kModels =
    // Rubber grips the ground (material 0).
    "phys_material_interaction rubber\n"
    "phys_material_friction 1.0\n"
    "phys_model threemanheavybuggy\n"
    "phys_box root 1000 4 2 0.8 0 0 1.0\n"
    "phys_cookie root\n"
    "phys_com_offset 0 0 -0.3\n"
    "phys_end_info\n"
    "phys_sphere wheel_fl 30 0.45 1.5 1.1 0.45\nphys_cookie dirt_front_left\n"
    "phys_material rubber\nphys_end_info\n"
    "phys_sphere wheel_fr 30 0.45 1.5 -1.1 0.45\nphys_cookie dirt_front_right\n"
    "phys_material rubber\nphys_end_info\n"
    "phys_sphere wheel_rl 30 0.45 -1.5 1.1 0.45\nphys_cookie dirt_rear_left\n"
    "phys_material rubber\nphys_end_info\n"
    "phys_sphere wheel_rr 30 0.45 -1.5 -1.1 0.45\nphys_cookie dirt_rear_right\n"
    "phys_material rubber\nphys_end_info\n"
    "phys_carwheel joint_fl root wheel_fl\nphys_carwheel_steers true\n"
    "phys_carwheel_suspension_travel 0.4\n"
    "phys_carwheel joint_fr root wheel_fr\nphys_carwheel_steers true\n"
    "phys_carwheel_suspension_travel 0.4\n"
    "phys_carwheel joint_rl root wheel_rl\nphys_carwheel_drives true\nphys_carwheel_brakes true\n"
    "phys_carwheel_suspension_travel 0.4\n"
    "phys_carwheel joint_rr root wheel_rr\nphys_carwheel_drives true\nphys_carwheel_brakes true\n"
    "phys_carwheel_suspension_travel 0.4\n";

// The session as the physics reads it: the player sits in the buggy (so
// the factory keeps its bodies awake, as it does for the player's vehicle)
// and everything stays active.
class WideSession : public PhysicsSession {
public:
    PhysicsOwner* GetPhysicsPlayer() override { return player; }
    bool HasObjectManager() override { return true; }
    bool IsDeveloperSwitchOn() override { return true; }
    PhysicsOwner* player = nullptr;
};

class RollingVehicle : public ClientVehicle {
public:
    using ClientVehicle::ClientVehicle;
    ~RollingVehicle() override { mPhysics = nullptr; }
    void UsePhysics(Physics_C* physics) {
        mPhysics = physics;
        OnPhysicsCreated();
    }
};

std::vector<gametest::ObjectRecord> RollingRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    gametest::ObjectRecord::second_type buggy = {{"type", "vehicle"},
                                                 {"physics", "threemanheavybuggy"},
                                                 {"maxhealth", "1000"},
                                                 {"mass", "1000"},
                                                 {"maxforward", "36"},  // 10 m/s
                                                 {"maxreverse", "18"},
                                                 {"maxwheelwhenstopped", "30"},
                                                 {"maxwheelatfullspeed", "20"},
                                                 {"secondstomaxwheel", "0.25"},
                                                 {"secondstofullthrottle", "0.5"},
                                                 {"throttletorque", "2000"},
                                                 {"idletorque", "200"},
                                                 {"braketorque", "4000"},
                                                 {"mountpoint1_name", "driver"},
                                                 {"mountpoint1_isdriver", "true"}};
    const char* corners[] = {"fl", "fr", "rl", "rr"};
    for (int i = 0; i < 4; ++i) {
        const std::string n = "wheel" + std::to_string(i + 1) + "_";
        buggy.push_back({n + "constraint", std::string("joint_") + corners[i]});
        buggy.push_back({n + "model", std::string("wheel_") + corners[i]});
        buggy.push_back({n + "radius", "0.45"});
    }
    records.push_back({"threemanheavybuggy", buggy});
    return records;
}

class ClientVehicleRollingTest : public mapobjtest::MapObjectFixture {
protected:
    ClientVehicleRollingTest() : MapObjectFixture(RollingRecords()) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::Vehicle),
            &ClientObjectRegistry::ConstructInPlace<RollingVehicle>);
    }
    void SetUp() override {
        factory = OpenPhysicsModels(kModels);
        ASSERT_NE(factory, nullptr);
        factory->SetGameSession(&session);
        ground.AddQuad({-300, -300, 0}, {300, -300, 0}, {300, 300, 0}, {-300, 300, 0});
        engine3d::test::SequenceFixture::engine->GetUniverse().SetWorld("flat", nullptr, nullptr,
                                                                        &ground, nullptr);
    }
    void TearDown() override {
        session.player = nullptr;
        if (vehicle != nullptr) {
            vehicle->SetBehavior(nullptr);
            vehicle->UsePhysics(nullptr);
        }
        if (car != nullptr) {
            factory->ReleasePhysics(car);
        }
        PhysicsFactory_C::DestroyInstance();
        engine3d::test::SequenceFixture::engine->GetUniverse().SetWorld(nullptr, nullptr, nullptr,
                                                                        nullptr, nullptr);
    }
    // The buggy at the origin, heading along +x, on the slab.
    void MakeBuggy() {
        GameObject* shared = Make("threemanheavybuggy", 40, Vector3d(0, 0, 0));
        ASSERT_NE(shared, nullptr);
        shared->SetActive(true);
        shared->SetHealth(1000.0f);
        vehicle = dynamic_cast<RollingVehicle*>(Client(shared));
        ASSERT_NE(vehicle, nullptr);
        car = factory->CreatePhysics({}, InternName("threemanheavybuggy"));
        ASSERT_NE(car, nullptr);
        car->SetOwner(vehicle);
        car->ActivateModel();
        vehicle->UsePhysics(car);
        vehicle->SetBehavior(std::make_unique<LocalVehicleBehavior>());
        session.player = vehicle;
        ASSERT_EQ(vehicle->GetWheels().size(), 4u);
    }
    // Frames of 1/60 s as the program runs them: the local behaviour frees
    // the root constraint and steers, then the factory's step calls the
    // vehicle's drive step before the kit steps.
    void Drive(float seconds) {
        const int steps = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < steps; ++i) {
            (void)vehicle->GetBehavior()->Update(Physics_C::kTimeStep);
            factory->Process(Physics_C::kTimeStep);
        }
    }
    Vector3d Position() {
        Vector3d at;
        car->GetPosition(at);
        return at;
    }
    Vector3d Velocity() {
        Vector3d v;
        car->GetVelocityVector(v);
        return v;
    }
    int32_t Yaw() {
        int32_t angles[3] = {0, 0, 0};
        car->GetOrientation(angles);
        return angles[2];
    }

    WideSession session;
    PhysicsFactory_C* factory = nullptr;
    engine3d::TriangleSet ground;
    RollingVehicle* vehicle = nullptr;
    Physics_C* car = nullptr;
};

TEST_F(ClientVehicleRollingTest, FullThrottleRollsItForwardAndTheBrakeStopsIt) {
    MakeBuggy();
    ASSERT_FALSE(HasFatalFailure());
    Drive(1.0f);  // settles on its wheels
    const Vector3d start = Position();
    EXPECT_GT(start.z, -1.0f) << "held up by the ground";
    EXPECT_LT(Velocity().Length(), 0.5f);

    vehicle->SetDriveInput(0.0f, 1.0f, false);
    Drive(2.0f);
    const Vector3d rolled = Position();
    EXPECT_GT(rolled.x - start.x, 3.0f) << "forward along its heading";
    EXPECT_LT(std::fabs(rolled.y - start.y), 0.5f) << "straight on";
    EXPECT_NEAR(rolled.z, start.z, 0.2f) << "still on the ground";
    EXPECT_GT(Velocity().x, 2.0f);
    EXPECT_LE(Velocity().x, 10.5f) << "no faster than its top speed";
    EXPECT_GT(vehicle->GetForwardSpeed(), 2.0f) << "the drive step measured it";

    vehicle->SetDriveInput(0.0f, 0.0f, true);
    Drive(3.0f);
    EXPECT_LT(Velocity().Length(), 0.3f) << "at rest";
    const Vector3d stopped = Position();
    Drive(0.5f);
    EXPECT_LT((Position() - stopped).Length(), 0.1f) << "and it stays there";
}

TEST_F(ClientVehicleRollingTest, SteeredWheelsTurnItsHeadingTheSteeredWay) {
    MakeBuggy();
    ASSERT_FALSE(HasFatalFailure());
    Drive(1.0f);
    // Positive steering is the turn-left key's: the heading grows; then the
    // other way brings it back down.
    for (const float steer : {1.0f, -1.0f}) {
        const int32_t heading = Yaw();
        vehicle->SetDriveInput(steer, 0.6f, false);
        Drive(2.0f);
        EXPECT_NE(vehicle->GetSteeringAngle(), 0);
        const int32_t turned = (Yaw() - heading + 24576) % 16384 - 8192;
        EXPECT_GT(static_cast<float>(turned) * steer, 400.0f)
            << steer << ": more than about 9 degrees the steered way, not " << turned;
    }
}

}  // namespace
