// The hover vehicle on the client-object fixture with a physics instance
// that records what it is told: the class the factory makes for a hover
// type, the throttle ramp along its curve, the pads' strafe drive and the
// contact angles that take it, the water state, the steering update from
// keys, mouse and control actions, the lowering that completes a rider's
// entry, the idle bobbing, the thruster's volume, and a speed cut and
// forced controls reaching the strafe and steering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ground/ClientHoverVehicle.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/options/Settings.h"
#include "knclient/physics/ModelPart.h"
#include "knclient/sound/SoundEmitter.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

// Stands for the keyboard. Actions in the set count as held now, and none counts as held before,
// so a test changes the keys by assigning the set and calling HandleKeyInput again.
class ScriptedKeys : public DriveKeys {
public:
    bool IsActionActive(int32_t action) const override { return now.count(action) != 0; }
    bool WasActionActive(int32_t) const override { return false; }
    std::set<int32_t> now;
};

// Two pads whose sphere radii the vehicle may change.
class PadPhysics : public vehicletest::RecordingPhysics {
public:
    // The vehicle finds its pads by the ground contact flag in the part list. The list points into
    // this object's own array, so the physics must stay where it is while a hover uses it.
    PadPhysics() {
        for (ModelPart& pad : pads) {
            pad.flags = ModelPart::kGroundContact;
            parts.push_back(&pad);
        }
    }
    float GetPartSphereRadius(ModelPart* part) override { return radius[Index(part)]; }
    bool SetPartSphereRadius(ModelPart* part, float value) override {
        radius[Index(part)] = value;
        return true;
    }
    void GetConstraintOrientation(int32_t out[3]) override {
        for (int i = 0; i < 3; ++i) {
            out[i] = constraint[i];
        }
    }
    bool SetConstraintOrientation(const int32_t angles[3]) override {
        for (int i = 0; i < 3; ++i) {
            constraint[i] = angles[i];
        }
        return true;
    }
    // Any part other than the first counts as the second, which is enough for two pads.
    size_t Index(ModelPart* part) const { return part == &pads[0] ? 0 : 1; }

    ModelPart pads[2];
    float radius[2] = {0.5f, 0.5f};
    // Neither of the first two angles starts at 0, so the fixed step's levelling of them can be
    // seen; the third gives the turn a start to add to.
    int32_t constraint[3] = {100, 200, 1000};
};

class TestHover : public ClientHoverVehicle {
public:
    using ClientHoverVehicle::ClientHoverVehicle;
    // The physics belongs to the fixture, so the pointer is cleared before the base destructors
    // run and could act on it.
    ~TestHover() override { mPhysics = nullptr; }
    // Sets the pointer first and then calls the hook, so that OnPhysicsCreated already finds the
    // pads.
    void UsePhysics(Physics_C* physics) {
        mPhysics = physics;
        OnPhysicsCreated();
    }
};

std::vector<gametest::ObjectRecord> HoverRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    // The base type that the variants below copy and extend. Its round numbers let the tests work
    // out speeds, ramps and volumes by hand.
    const gametest::ObjectRecord::second_type hover = {
        {"type", "hovervehicle"},
        {"maxhealth", "1000"},
        {"maxforward", "72"},  // km/h: 20 m/s
        {"maxreverse", "18"},  // 5 m/s
        {"maxwheelwhenstopped", "90"},
        {"maxwheelatfullspeed", "45"},
        {"strafespeed", "36"},  // km/h: 10 m/s
        {"strafefractionatmaxspeed", "0.5"},
        {"secondstomaxstrafe", "0.5"},
        {"secondstozerostrafe", "0.25"},
        {"secondstofullthrottle", "2"},
        {"secondstofullreversethrottle", "1"},
        {"water_maxspeedpercentage", "0.25"},
        {"water_maxspeedpercentage_hover_secondstil", "2"},
        {"hover_animzoffset", "-1.0"},
        {"hover_animzoffsettime", "0.5"},
        {"hover_oscillationheight_m", "0.2"},
        {"hover_oscillationfrequence_dps", "90"},  // 4096 units a second
        {"strafesoundfile", "thruster.wav"},
        {"strafesoundminvolume", "0.2"},
        {"strafesoundmaxvolume", "1.0"},
        {"mountpoint1_name", "driver"},
        {"mountpoint1_isdriver", "true"},
        {"mountpoint2_name", "gunner"}};
    records.push_back({"skimmer", hover});
    // Adds a throttle curve of two parts: up to 0.5 in 1 s, then from 0.5 to 1.0 in 4 s more, 5 s
    // in all.
    auto curved = hover;
    for (const auto& key :
         std::vector<std::pair<std::string, std::string>>{{"throttlevalue1", "0.5"},
                                                          {"secondstothrottle1", "1"},
                                                          {"throttlevalue2", "1.0"},
                                                          {"secondstothrottle2", "4"}}) {
        curved.push_back(key);
    }
    records.push_back({"curved_skimmer", curved});
    auto banned = hover;
    banned.push_back({"allowed", "false"});
    records.push_back({"banned_skimmer", banned});
    auto deploying = hover;
    deploying.push_back({"canvehiclebedeployed", "true"});
    deploying.push_back({"canvehiclebedeployed_fromdriverseat", "true"});
    records.push_back({"deploying_skimmer", deploying});
    // Hover types draw two meshes unless told otherwise.
    auto oneMesh = hover;
    oneMesh.push_back({"hover_requiresmultmeshseq", "false"});
    records.push_back({"single_skimmer", oneMesh});
    // Two meshes named by the type: the fixture's rigid mesh, its gunner
    // seat working a gun hung on the head bone.
    auto armed = hover;
    armed.push_back({"mountpoint2_weaponmountpointindexes", "1"});
    armed.push_back({"weaponpoint1_AttachBones", "Bip01_Head"});
    records.push_back({"tank_mesh", armed});
    // A soldier with a mesh, needed where a test measures how high a seated rider is drawn.
    records.push_back({"meshed_soldier",
                       {{"type", "avatar"}, {"maxhealth", "100"}, {"meshsequence", "crate_mesh"}}});
    return records;
}

constexpr float kStep = 1.0f / 60.0f;

// Where each drawn child's mesh root stood while it was drawn.
std::map<const GameObject*, float> gHoverDrawnHeights;
// The drawn soldier and gun are built by the registry and have no way to reach the fixture, so the
// test leaves its engine here before it draws.
engine3d::Engine3d* gHoverDrawEngine = nullptr;

// Reads the height of bone 0 of the object's first mesh. Without an engine or a bone the check
// fails and the height returned means nothing.
float HoverMeshRootHeight(const ClientGameObject& client) {
    Vector3d root;
    const bool found = gHoverDrawEngine != nullptr &&
                       gHoverDrawEngine->GetBonePos(client.GetMeshSequence(0), 0, root);
    EXPECT_TRUE(found);
    return root.z;
}

class HoverDrawnSoldier : public ClientAvatar {
public:
    using ClientAvatar::ClientAvatar;
    void Render(const ClientRenderContext& context) override {
        // Measured while the vehicle is drawing its children, since any offset it gives them for
        // drawing is gone again afterwards.
        gHoverDrawnHeights[GetGameObject()] = HoverMeshRootHeight(*this);
        ClientAvatar::Render(context);
    }
};

class HoverDrawnGun : public ClientWeapon {
public:
    using ClientWeapon::ClientWeapon;
    void Render(const ClientRenderContext& context) override {
        gHoverDrawnHeights[GetGameObject()] = HoverMeshRootHeight(*this);
        ClientWeapon::Render(context);
    }
};

class ClientHoverVehicleTest : public mapobjtest::MapObjectFixture {
protected:
    // The objects go before the test's bodies they hold.
    ~ClientHoverVehicleTest() override { DestroyObjects(); }
    // Registers the test's subclass for the hover class id, so that Make builds a TestHover, whose
    // physics can be set from outside.
    ClientHoverVehicleTest() : MapObjectFixture(HoverRecords()) {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::HoverVehicle),
            &ClientObjectRegistry::ConstructInPlace<TestHover>);
    }
    // Makes an active hover at its full 1000 health, because a dead one takes no throttle. Returns
    // null, with the failure recorded, if the object or its client side is not what was asked for.
    TestHover* MakeHover(const std::string& type, uint16_t guid) {
        GameObject* shared = Make(type, guid);
        EXPECT_NE(shared, nullptr) << type;
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        shared->SetHealth(1000.0f);
        auto* hover = dynamic_cast<TestHover*>(Client(shared));
        EXPECT_NE(hover, nullptr) << type;
        return hover;
    }
    // Links the avatar from both sides: his parent and slot, and the vehicle's child in seat 0.
    // Tests that take a rider away undo both.
    Avatar* SeatDriver(ClientHoverVehicle* hover, uint16_t guid) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        avatar->SetActive(true);
        EXPECT_TRUE(avatar->SetParent(hover->GetGameObject(), 0));
        hover->GetVehicle()->AddChild(avatar, 0);
        return avatar;
    }
    int Shown(const std::string& key) const {
        int count = 0;
        for (const std::string& line : host.centerMessages) {
            // A message counts only if the key and its separator stand at its very start, so a
            // longer key that begins alike is not counted.
            count += line.rfind(key + "|", 0) == 0 ? 1 : 0;
        }
        return count;
    }
    // Ramps for the seconds toward the target in sixtieths.
    static void Ramp(ClientHoverVehicle& hover, float seconds) {
        // Rounded, not cut off: a quotient a hair under 60 would otherwise lose a step.
        const int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i) {
            hover.RampThrottle(kStep);
        }
    }

    ScriptedKeys keys;
    // Borrowed by the hovers through UsePhysics. It is a member of this class, so the objects have
    // to go in the destructor's body, which runs before members are destroyed.
    PadPhysics physics;
};

TEST_F(ClientHoverVehicleTest, AHoverTypeBecomesAHoverVehicleTheContactsCanAsk) {
    // The program's own registry, not the test's subclass.
    ClientObjectRegistry::Instance().Register(
        static_cast<int32_t>(ClientClassId::HoverVehicle),
        &ClientObjectRegistry::ConstructInPlace<ClientHoverVehicle>);
    GameObject* shared = Make("skimmer", 40);
    ASSERT_NE(shared, nullptr);
    auto* hover = dynamic_cast<ClientHoverVehicle*>(Client(shared));
    ASSERT_NE(hover, nullptr);
    EXPECT_EQ(hover->AsPhysicsVehicle(), static_cast<PhysicsVehicleRole*>(hover));
    EXPECT_EQ(hover->GetPhysicsOwnerKind(), PhysicsOwner::Kind::kHoverVehicle);
    // The forward 20 m/s and the strafe 10 m/s are added, giving 30.
    EXPECT_NEAR(hover->GetMaxSpeed(), 30.0f, 0.001f);
    EXPECT_TRUE(hover->TestHoverFlag(ClientHoverVehicle::kMayRise));
    EXPECT_TRUE(hover->TestHoverFlag(ClientHoverVehicle::kHasThrusterSound));
    EXPECT_TRUE(hover->StepsDuringPhysics()) << "the fixed physics step drives it";
}

TEST_F(ClientHoverVehicleTest, ItsPadsSlideWithoutGripOnlyWhileItRecoversFromAClimb) {
    TestHover* hover = MakeHover("skimmer", 45);
    ASSERT_NE(hover, nullptr);
    PhysicsVehicleRole::GroundContact p;
    p.friction = p.friction2 = 0.5f;
    p.slip = p.slip2 = 0.25f;
    // False means the hover has no say, and the values passed in must come back as they were.
    EXPECT_FALSE(hover->GetContactFriction(1, Vector3d(0, 0, 1), p));
    EXPECT_FLOAT_EQ(p.friction, 0.5f);
    hover->StartHoverEvent(ClientHoverVehicle::kEventRecovery, 0.5f);
    // During recovery it answers true and overwrites all four values: no friction and a large
    // slip, so the pads hold nothing.
    EXPECT_TRUE(hover->GetContactFriction(1, Vector3d(0, 0, 1), p));
    EXPECT_EQ(p.friction, 0.0f);
    EXPECT_EQ(p.friction2, 0.0f);
    EXPECT_EQ(p.slip, 100.0f);
    EXPECT_EQ(p.slip2, 100.0f);
}

TEST_F(ClientHoverVehicleTest, TheThrottleRampsAlongTheCurveOrLinearlyWithoutOne) {
    TestHover* curved = MakeHover("curved_skimmer", 41);
    TestHover* plain = MakeHover("skimmer", 42);
    ASSERT_NE(curved, nullptr);
    ASSERT_NE(plain, nullptr);
    curved->SetThrottleTarget(1.0f);
    plain->SetThrottleTarget(1.0f);
    Ramp(*curved, 1.0f);
    Ramp(*plain, 1.0f);
    EXPECT_NEAR(curved->GetThrottle(), 0.5f, 0.02f) << "the first half takes 1 s";
    EXPECT_NEAR(plain->GetThrottle(), 0.5f, 0.02f) << "an empty curve: dt / 2 s";
    // Two more seconds on the second part, which climbs 0.5 in 4 s, add 0.25 to the 0.5 already
    // there.
    Ramp(*curved, 2.0f);
    EXPECT_NEAR(curved->GetThrottle(), 0.75f, 0.02f) << "the second half takes 4 s";
    Ramp(*curved, 2.0f);
    EXPECT_NEAR(curved->GetThrottle(), 1.0f, 0.02f);
    Ramp(*curved, 1.0f);
    EXPECT_FLOAT_EQ(curved->GetThrottle(), 1.0f) << "never past the target";

    // Coasting down runs at half the reverse rate; the brake at twice it.
    curved->SetThrottleTarget(0.0f);
    // Full reverse takes 1 s, so coasting loses 0.5 a second: half a second takes 1.0 down to
    // 0.75.
    Ramp(*curved, 0.5f);
    EXPECT_NEAR(curved->GetThrottle(), 0.75f, 0.02f);
    curved->SetBraking(true);
    // The brake loses 2.0 a second, so a quarter second takes 0.5 off and leaves 0.25.
    Ramp(*curved, 0.25f);
    EXPECT_NEAR(curved->GetThrottle(), 0.25f, 0.02f);
    // Far longer than is needed to stop, to show that braking ends at 0 and does not run on into
    // reverse.
    Ramp(*curved, 1.0f);
    EXPECT_FLOAT_EQ(curved->GetThrottle(), 0.0f);
}

TEST_F(ClientHoverVehicleTest, StrafeRampsWithoutOvershootAndThePadsTakeItSideOn) {
    TestHover* hover = MakeHover("skimmer", 43);
    ASSERT_NE(hover, nullptr);
    keys.now = {4};
    hover->HandleKeyInput(keys);
    EXPECT_TRUE(hover->GetVehicleFlags().Test(ClientHoverVehicle::kStrafePlus));
    float last = 0.0f;
    // One second of steps is twice the ramp time, so the loop sees both the climb and the hold at
    // 1 without overshoot.
    for (int i = 0; i < 60; ++i) {
        hover->UpdateStrafeDrive(kStep, 0.0f);
        EXPECT_GE(hover->GetStrafe(), last);
        EXPECT_LE(hover->GetStrafe(), 1.0f);
        last = hover->GetStrafe();
    }
    // 36 km/h in metres per second, about 10: the length of the pads' drive at full strafe.
    const float cap = 36.0f * 0.27778f;
    EXPECT_FLOAT_EQ(hover->GetStrafe(), 1.0f) << "0.5 s to full strafe";
    EXPECT_NEAR(hover->GetPadDriveValue().Length(), cap, 1e-3f);
    // At full engine level the strafe keeps the type's fraction of its cap.
    hover->UpdateStrafeDrive(kStep, 1.0f);
    // Level 1 with a fraction of 0.5 halves the drive to about 5 m/s, although the strafe value
    // itself stays at 1.
    EXPECT_NEAR(hover->GetPadDriveValue().Length(), cap * 0.5f, 1e-3f);

    const float degree = 3.14159265f / 180.0f;
    const struct {
        float degrees;
        bool drives;
    } rows[] = {{60.0f, false}, {90.0f, true}, {120.0f, false}, {0.0f, false}};
    // Contact normals in the horizontal plane, measured from the x axis. Only the one square to it
    // takes the strafe; at 30° to either side, or along the axis, the pad must get nothing.
    for (const auto& row : rows) {
        const Vector3d normal(std::cos(row.degrees * degree), std::sin(row.degrees * degree), 0);
        const Vector3d pad = hover->GetPadDrive(normal);
        EXPECT_EQ(pad.Length() > 0.0f, row.drives) << row.degrees;
    }

    // Letting go returns to zero over the shorter time.
    keys.now.clear();
    hover->HandleKeyInput(keys);
    // 15 steps are the 0.25 s of secondstozerostrafe, half the time the strafe took to build up.
    for (int i = 0; i < 15; ++i) {
        hover->UpdateStrafeDrive(kStep, 0.0f);
    }
    EXPECT_NEAR(hover->GetStrafe(), 0.0f, 1e-6f);
}

TEST_F(ClientHoverVehicleTest, DeepWaterFadesTheThrustToItsFloorAndLandClearsIt) {
    TestHover* hover = MakeHover("skimmer", 44);
    ASSERT_NE(hover, nullptr);
    EXPECT_FLOAT_EQ(hover->GetWaterFactor(), 1.0f);
    hover->UpdateWaterState(true, kStep);
    EXPECT_TRUE(hover->TestHoverFlag(ClientHoverVehicle::kOnDeepWater));
    EXPECT_FLOAT_EQ(hover->GetWaterTime(), 0.0f) << "the first wet step starts the clock";
    for (int i = 0; i < 60; ++i) {
        hover->UpdateWaterState(true, kStep);
    }
    // One second is half of the 2 s fade, so half of the 0.75 between full thrust and the 0.25
    // floor is gone: 0.625 is left.
    EXPECT_NEAR(hover->GetWaterFactor(), 1.0f - 0.5f * 0.75f, 1e-3f);
    // Two more seconds would bring the clock to 3; it stops at 2, which keeps the factor from
    // falling below its floor.
    for (int i = 0; i < 120; ++i) {
        hover->UpdateWaterState(true, kStep);
    }
    EXPECT_FLOAT_EQ(hover->GetWaterTime(), 2.0f);
    EXPECT_FLOAT_EQ(hover->GetWaterFactor(), 0.25f) << "the floor";
    // A single step on land restores full thrust at once; there is no fade back.
    hover->UpdateWaterState(false, kStep);
    EXPECT_FALSE(hover->TestHoverFlag(ClientHoverVehicle::kOnDeepWater));
    EXPECT_FLOAT_EQ(hover->GetWaterFactor(), 1.0f);
}

TEST_F(ClientHoverVehicleTest, OutOfAirOnDeepWaterTheHoverIsDisabledOnce) {
    TestHover* hover = MakeHover("skimmer", 47);
    ASSERT_NE(hover, nullptr);
    // Deep water alone, with no air being counted, only slows it.
    hover->UpdateWaterState(true, kStep);
    EXPECT_FALSE(hover->IsDisabled());
    // The server's count starts with no air left: on land nothing happens …
    hover->GetWater().ResetUnderwaterTimer(0.0f, true);
    hover->UpdateWaterState(false, kStep);
    EXPECT_FALSE(hover->IsDisabled());
    // … on deep water the engine fails, told once.
    for (int i = 0; i < 3; ++i) {
        hover->UpdateWaterState(true, kStep);
    }
    EXPECT_TRUE(hover->IsDisabled());
    EXPECT_TRUE(hover->GetStateBits().Test(ClientVehicle::kDisabledByWater));
    EXPECT_EQ(Shown("@VehicleIsDisabledDueToWater"), 1);
    EXPECT_FALSE(hover->DisableForWater()) << "already disabled";
}

TEST_F(ClientHoverVehicleTest, TheFixedStepDrivesThePadsAndTurnsTheConstraint) {
    TestHover* hover = MakeHover("skimmer", 45);
    ASSERT_NE(hover, nullptr);
    hover->UsePhysics(&physics);
    // A half fraction and a full turn value, so both the drive and the turn have numbers to check.
    hover->SetSpeedFraction(0.5f);
    hover->SetTurnValue(1.0f);
    hover->LocalDriveStep(kStep);  // measures: the ramp from 0 stays at 0 …
    const float rate = hover->GetTurnRate();
    EXPECT_NEAR(rate, 4096.0f, 1.0f) << "90 degrees a second at level 0";
    // Set again because the local step replaced the fraction with the ramped throttle, which is
    // still 0 here.
    hover->SetSpeedFraction(0.5f);
    hover->PhysicsStep(kStep);  // … and the fixed step drives.
    EXPECT_NEAR(hover->GetDesiredVelocity().x, 0.5f * 20.0f, 1e-3f);
    EXPECT_NEAR(hover->GetDesiredVelocity().y, 0.0f, 1e-3f);
    ASSERT_FALSE(physics.orientations.empty());
    EXPECT_TRUE((physics.orientations.back() == vehicletest::RecordingPhysics::Triple{0, 0, 0.5f}));
    EXPECT_EQ(physics.constraint[0], 0);
    EXPECT_EQ(physics.constraint[1], 0);
    // Only the heading moves: 4096 units a second over a sixtieth is 68, so 1000 becomes 1068. The
    // 100 and 200 in the other two angles are levelled to 0.
    EXPECT_EQ(physics.constraint[2], 1000 + std::lround(rate * kStep));

    // Reversing uses the reverse top speed.
    hover->SetSpeedFraction(-1.0f);
    // A fraction of -1 gives the reverse top speed of 5 m/s, not the forward 20.
    hover->PhysicsStep(kStep);
    EXPECT_NEAR(hover->GetDesiredVelocity().x, -5.0f, 1e-3f);
}

TEST_F(ClientHoverVehicleTest, KeysMouseAndActionsSteerAndSetTheThrottleTarget) {
    TestHover* hover = MakeHover("skimmer", 46);
    ASSERT_NE(hover, nullptr);
    const struct {
        std::set<int32_t> held;
        float turn;
        float target;
        bool brake;
    } rows[] = {{{0}, 0.0f, 1.0f, false},
                {{1}, 0.0f, -1.0f, false},
                {{0, 2}, 1.0f, 1.0f, false},
                {{3}, -1.0f, 0.0f, false},
                {{0, 22}, 0.0f, 0.0f, true}};
    // Each row replaces the whole set of held keys, so nothing carries over from the row before.
    // In the last one the brake wins over the forward key and the target falls to 0.
    for (const auto& row : rows) {
        keys.now = row.held;
        hover->HandleKeyInput(keys);
        hover->UpdateDriveInput();
        EXPECT_FLOAT_EQ(hover->GetTurnValue(), row.turn) << *row.held.begin();
        EXPECT_FLOAT_EQ(hover->GetThrottleTarget(), row.target) << *row.held.begin();
        EXPECT_EQ(hover->IsBraking(), row.brake) << *row.held.begin();
    }
    // Released first, so that the turn value read below comes from the mouse alone.
    keys.now.clear();
    hover->HandleKeyInput(keys);

    // The mouse: dx × ratio × 360/16384, clamped.
    hover->HandleMouseSteer(-10.0f, 2.0f);
    EXPECT_FLOAT_EQ(hover->GetSteering(), 20.0f * 0.02197265625f);
    hover->UpdateDriveInput();
    EXPECT_FLOAT_EQ(hover->GetTurnValue(), 20.0f * 0.02197265625f);
    hover->HandleMouseSteer(-1000.0f, 1.0f);
    // 1000 × 0.02197 would be about 22, so the clamp to 1 is what shows.
    EXPECT_FLOAT_EQ(hover->GetSteering(), 1.0f);
    hover->HandleControlAction(105);
    EXPECT_FLOAT_EQ(hover->GetSteering(), 0.0f) << "recentred";

    // Action 113: half the top speed as an analog throttle.
    hover->HandleControlAction(113);
    EXPECT_TRUE(hover->GetVehicleFlags().Test(ClientVehicle::kCruiseMode));
    hover->UpdateDriveInput();
    // Cruising at 10 m/s against a forward top of 20 gives a target of 0.5, with no key held.
    EXPECT_FLOAT_EQ(hover->GetThrottleTarget(), 0.5f);
    hover->HandleControlAction(120);
    // This action takes 0.2 m/s off the cruise speed of 10.
    EXPECT_NEAR(hover->GetCruiseSpeed(), 9.8f, 1e-4f);

    // Dead: no throttle at all.
    hover->GetGameObject()->SetHealth(0.0f);
    hover->UpdateDriveInput();
    EXPECT_FLOAT_EQ(hover->GetThrottleTarget(), 0.0f);
    EXPECT_FLOAT_EQ(hover->GetThrottle(), 0.0f);
}

TEST_F(ClientHoverVehicleTest, TheDriversJoystickAndMouseReachTheHover) {
    TestHover* hover = MakeHover("skimmer", 46);
    ASSERT_NE(hover, nullptr);
    Avatar* driver = SeatDriver(hover, 48);
    // The joystick and mouse act through the soldier, so he must sit in the driver's seat before
    // either can reach the hover.
    ASSERT_TRUE(hover->GetVehicle()->IsChildInDriverSeat(driver));
    using Reading = vehicletest::ScriptedJoystickReading;
    Reading reading;
    // The turn arrives with its sign reversed, 0.5 becoming -0.5, while the negative strafe raises
    // the minus flag only.
    reading.Put(Reading::kModeHoverVehicle, Reading::kFunctionTurn, 0.5f);
    reading.Put(Reading::kModeHoverVehicle, Reading::kFunctionStrafe, -0.25f);
    reading.Put(Reading::kModeHoverVehicle, Reading::kFunctionThrottle, -0.5f);
    ClientObjectLink link;
    ASSERT_TRUE(link.SoldierOf(*driver).SteerSeatByJoystick(reading));
    EXPECT_FLOAT_EQ(hover->GetSteering(), -0.5f);
    EXPECT_TRUE(hover->GetVehicleFlags().Test(ClientHoverVehicle::kStrafeMinus));
    EXPECT_FALSE(hover->GetVehicleFlags().Test(ClientHoverVehicle::kStrafePlus));
    EXPECT_TRUE(hover->TestHoverFlag(ClientHoverVehicle::kJoystickStrafe));
    // Backwards: half of maxreverse (5 m/s).
    EXPECT_NEAR(hover->GetCruiseSpeed(), -2.5f, 1e-4f);
    EXPECT_TRUE(hover->GetVehicleFlags().Test(ClientVehicle::kCruiseMode));
    // The stick centred: the strafe keys have it again.
    reading.Put(Reading::kModeHoverVehicle, Reading::kFunctionStrafe, 0.0f, true, false);
    ASSERT_TRUE(link.SoldierOf(*driver).SteerSeatByJoystick(reading));
    // Centring the stick clears both the direction and the mark that the joystick holds the
    // strafe; left behind, that mark would keep the keys out.
    EXPECT_FALSE(hover->GetVehicleFlags().Test(ClientHoverVehicle::kStrafeMinus));
    EXPECT_FALSE(hover->TestHoverFlag(ClientHoverVehicle::kJoystickStrafe));
    // The mouse's sideways movement steers by the ratio of the player's
    // steering and mouse sensitivities (1 without options).
    float ratio = 1.0f;
    const KorvaneGame* current = KorvaneGame::GetCurrent();
    if (const Settings* options = current != nullptr ? current->GetOptions() : nullptr) {
        ratio = options->GetCurrent().steeringSensitivity / options->GetCurrent().mouseSensitivity;
    }
    // The joystick has left the steering turned, so it is centred to let the mouse's share be read
    // alone.
    hover->HandleControlAction(105);
    ASSERT_TRUE(link.SoldierOf(*driver).SteerSeatByMouse(-10, 7));
    // Only the sideways -10 counts; the 7 has no part in the expected value. A large sensitivity
    // ratio is held at 1.
    EXPECT_NEAR(hover->GetSteering(), std::min(10.0f * ratio * 0.02197265625f, 1.0f), 1e-6f);
}

TEST_F(ClientHoverVehicleTest, AZoneThatBansTheTypeRefusesKeysAndActions) {
    TestHover* hover = MakeHover("banned_skimmer", 47);
    ASSERT_NE(hover, nullptr);
    keys.now = {4};
    hover->HandleKeyInput(keys);
    // The strafe key is refused and the hover is braked instead, with the player told once.
    EXPECT_TRUE(hover->IsBraking());
    EXPECT_FALSE(hover->GetVehicleFlags().Test(ClientHoverVehicle::kStrafePlus));
    EXPECT_EQ(Shown("@Vehicle_MovementOfThisVehicleTypeNotAllowedOnThisZone"), 1);
    hover->HandleControlAction(118);
    EXPECT_EQ(hover->GetCruiseSpeed(), 0.0f);
}

TEST_F(ClientHoverVehicleTest, LoweringCompletesAPendingMountExactlyAtTheDepthThenRises) {
    TestHover* hover = MakeHover("skimmer", 48);
    ASSERT_NE(hover, nullptr);
    // Static because a lambda that captures nothing can still use it; clearing it on entry keeps a
    // repeated run from seeing old entries.
    static std::vector<std::pair<GameObject*, bool>> completed;
    completed.clear();
    ClientHoverVehicle::SetRiderCompletion(
        [](GameObject* avatar, GameObject*, int32_t, bool mount) {
            completed.emplace_back(avatar, mount);
        });
    Avatar* rider = SeatDriver(hover, 49);
    ASSERT_TRUE(hover->AddPendingMount(rider, 0, Vector3d(2, 0, 0)));
    // False tells the caller that nothing was queued, so the mount has to be completed there and
    // then.
    EXPECT_FALSE(hover->AddPendingMount(nullptr, 0, Vector3d())) << "the caller completes";
    // Drawn, the waiting rider stands where he gets in (no zone: where he
    // asked from).
    ClientRenderContext context;
    hover->Render(context);
    EXPECT_FLOAT_EQ(rider->GetPosition().x, 2.0f);
    // The depth of 1 m takes 0.5 s, so each 0.1 s lowers the hull by 0.2 m. After four steps it is
    // at -0.8 and the rider must still be waiting.
    for (int i = 0; i < 4; ++i) {
        hover->UpdateLowering(0.1f);
        EXPECT_TRUE(hover->HasPendingMounts()) << i;
    }
    EXPECT_NEAR(hover->GetLoweringOffset(), -0.8f, 1e-5f);
    // Another 0.15 s would reach -1.1; the clamp stops it at -1.0, and arriving there completes
    // the mount within the same call.
    hover->UpdateLowering(0.15f);
    EXPECT_FLOAT_EQ(hover->GetLoweringOffset(), -1.0f) << "clamped to the depth";
    EXPECT_FLOAT_EQ(hover->GetEyeHeightOffset(), -1.0f) << "the riders' eyes sink with it";
    EXPECT_FALSE(hover->HasPendingMounts());
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], std::make_pair(static_cast<GameObject*>(rider), true));
    // Nothing pending: it rises back over the same time.
    hover->UpdateLowering(0.25f);
    // Rising runs at the same 2 m a second, so a quarter second brings it from -1.0 to -0.5.
    EXPECT_NEAR(hover->GetLoweringOffset(), -0.5f, 1e-5f);
    hover->UpdateLowering(1.0f);
    EXPECT_FLOAT_EQ(hover->GetLoweringOffset(), 0.0f);

    // A rider who goes away while pending is forgotten, not completed.
    ASSERT_TRUE(hover->AddPendingDismount(rider, 0));
    // Both links are undone, as they were both made in SeatDriver, before the hover is asked
    // whether it still waits for him.
    rider->SetParent(nullptr, 0);
    hover->GetVehicle()->RemoveChild(rider);
    EXPECT_FALSE(hover->HasPendingMounts());
    // The completion is shared by all hovers, so it is taken back for the tests that follow.
    ClientHoverVehicle::SetRiderCompletion(nullptr);
}

TEST_F(ClientHoverVehicleTest, TheSpecialKeyAsksToDeployOnlyForATypeDeployedFromTheSeat) {
    TestHover* plain = MakeHover("skimmer", 64);
    TestHover* deploying = MakeHover("deploying_skimmer", 65);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(deploying, nullptr);
    // Both vehicles have a driver, so the type's own setting is all that differs between them.
    SeatDriver(plain, 66);
    SeatDriver(deploying, 67);
    host.centerMessages.clear();
    plain->HandleControlAction(106);
    EXPECT_TRUE(host.centerMessages.empty());
    // The request's own checks answer: the ground under it is not known yet.
    deploying->HandleControlAction(106);
    // The message proves that the action reached the deploy request; the request itself is then
    // refused.
    EXPECT_EQ(Shown("@nodeploy_unknownterrain"), 1);
}

TEST_F(ClientHoverVehicleTest, ATwoMeshTypeTurnsToItsSecondMeshWhileRidersBoard) {
    TestHover* single = MakeHover("single_skimmer", 60);
    TestHover* twin = MakeHover("skimmer", 61);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->GetMeshNames().size(), 2u);
    EXPECT_EQ(twin->GetActiveMeshIndex(), 0u);
    // The same steps run on a type with one mesh and a type with two. Only the second has another
    // mesh to turn to.
    for (TestHover* hover : {single, twin}) {
        Avatar* rider = SeatDriver(hover, hover == single ? 62 : 63);
        ASSERT_TRUE(hover->AddPendingMount(rider, 0, Vector3d()));
    }
    EXPECT_EQ(single->GetActiveMeshIndex(), 0u);
    EXPECT_EQ(twin->GetActiveMeshIndex(), 1u) << "pending";
    twin->UpdateLowering(1.0f);
    EXPECT_FALSE(twin->HasPendingMounts());
    // Boarding is over, but the body is still down: the second mesh stays until the offset is back
    // at 0, not just until nobody waits.
    EXPECT_EQ(twin->GetActiveMeshIndex(), 1u) << "still lowered";
    twin->UpdateLowering(1.0f);
    EXPECT_EQ(twin->GetActiveMeshIndex(), 0u) << "risen";
}

TEST_F(ClientHoverVehicleTest, AnIdleDrivenVehicleBobsOnItsPads) {
    TestHover* hover = MakeHover("skimmer", 50);
    ASSERT_NE(hover, nullptr);
    hover->UsePhysics(&physics);
    hover->UpdateBobbing(1.0f);
    // A busy vehicle does not bob, and its phase does not move on either.
    EXPECT_FLOAT_EQ(hover->GetBobPhase(), 0.0f) << "no driver: busy";
    SeatDriver(hover, 51);
    // The offset is taken from the phase before the phase advances, so the first call gives sin(0)
    // and the result shows one call late.
    hover->UpdateBobbing(1.0f);  // sin(0) now, the phase a quarter turn on
    EXPECT_FLOAT_EQ(hover->GetBobOffset(), 0.0f);
    EXPECT_FLOAT_EQ(hover->GetBobPhase(), 4096.0f);
    hover->UpdateBobbing(1.0f);
    EXPECT_FLOAT_EQ(hover->GetBobOffset(), 0.2f);
    // At a quarter turn the sine is 1, so the full 0.2 m goes on top of the pad's own 0.5 m
    // radius. The hover rides higher by growing its pads.
    EXPECT_FLOAT_EQ(physics.radius[0], 0.7f);
    EXPECT_FLOAT_EQ(physics.radius[1], 0.7f);
    // Two more calls take the phase from 8192 through 12288 to 16384, a full turn, which must read
    // as 0.
    for (int i = 0; i < 2; ++i) {
        hover->UpdateBobbing(1.0f);
    }
    EXPECT_FLOAT_EQ(hover->GetBobPhase(), 0.0f) << "wraps at a full turn";
    hover->SetTurnValue(0.5f);  // turning on the spot is busy
    hover->UpdateBobbing(1.0f);
    EXPECT_FLOAT_EQ(hover->GetBobOffset(), 0.0f);
    // Turning busy puts the pads back to their own radius and does not leave them at the last bob.
    EXPECT_FLOAT_EQ(physics.radius[0], 0.5f);
}

TEST_F(ClientHoverVehicleTest, TheThrusterFollowsTheStrafeAndSeatsNameTheirAnimation) {
    TestHover* hover = MakeHover("skimmer", 52);
    ASSERT_NE(hover, nullptr);
    keys.now = {5};
    hover->HandleKeyInput(keys);
    // 15 steps are 0.25 s, half of the ramp to full strafe, so the strafe stands at -0.5.
    for (int i = 0; i < 15; ++i) {
        hover->UpdateStrafeDrive(kStep, 0.0f);
    }
    EXPECT_NEAR(hover->GetStrafe(), -0.5f, 1e-3f);
    // The volume runs from 0.2 to 1.0 with the size of the strafe, whichever side it is on: 0.2 +
    // 0.5 × 0.8 = 0.6.
    EXPECT_NEAR(hover->GetThrusterVolume(), 0.6f, 1e-3f);
    hover->UpdateThrusterSound();
    EXPECT_EQ(hover->GetThrusterSound(), nullptr) << "without a driver it is silent";
    SeatDriver(hover, 53);
    hover->UpdateThrusterSound();
    ASSERT_NE(hover->GetThrusterSound(), nullptr);
    EXPECT_FLOAT_EQ(hover->GetThrusterSound()->GetVolume(), 0.6f);

    // The seat's name is put in lower case, and the index decides the ending: 0 adds none and 2
    // adds \"b\".
    EXPECT_EQ(ClientHoverVehicle::HoverMountAnimationName("Gunner", 2), "gunner_mountb");
    EXPECT_EQ(ClientHoverVehicle::HoverMountAnimationName("driver", 0), "driver_mount");
}

TEST_F(ClientHoverVehicleTest, ASpeedCutAndForcedControlsReachTheStrafeAndSteering) {
    TestHover* hover = MakeHover("skimmer", 54);
    ASSERT_NE(hover, nullptr);
    keys.now = {4};
    hover->HandleKeyInput(keys);
    // A quarter second leaves the strafe partway up its ramp, so a cut has something to halve and
    // nothing sits at a limit.
    for (int i = 0; i < 15; ++i) {
        hover->UpdateStrafeDrive(kStep, 0.0f);
    }
    const float strafe = hover->GetStrafe();
    const float push = hover->GetPadDriveValue().Length();
    ASSERT_GT(strafe, 0.0f);
    // Running into a soldier cuts the strafe and the pads' push with the
    // speed.
    hover->ScaleSpeedLimit(0.5f);
    EXPECT_FLOAT_EQ(hover->GetStrafe(), strafe * 0.5f);
    EXPECT_NEAR(hover->GetPadDriveValue().Length(), push * 0.5f, 1e-5f);

    // Game code takes the turn and strafes to the minus side: the player's
    // steering goes and the strafe runs to full deflection from rest.
    keys.now.clear();
    hover->HandleKeyInput(keys);
    hover->HandleMouseSteer(-10.0f, 1.0f);
    // Makes sure there is steering to lose; otherwise the zero after forcing would prove nothing.
    ASSERT_NE(hover->GetSteering(), 0.0f);
    hover->SetForcedControls(false, 0.0f, true, 0.0f, false, 0, 3);
    // Taking over drops both values at once. The strafe does not run down over its ramp, so the
    // forced one starts from 0.
    EXPECT_EQ(hover->GetSteering(), 0.0f);
    EXPECT_EQ(hover->GetStrafe(), 0.0f);
    EXPECT_TRUE(hover->GetVehicleFlags().Test(ClientHoverVehicle::kStrafeMinus));
    // One second with no key held: the forced side alone has to carry the strafe to -1.
    for (int i = 0; i < 60; ++i) {
        hover->UpdateStrafeDrive(kStep, 0.0f);
    }
    EXPECT_FLOAT_EQ(hover->GetStrafe(), -1.0f);
    // Control given back: strafe, steering and throttle start from rest.
    hover->SetForcedControls(false, 0.0f, false, 0.0f, false, 0, 0);
    EXPECT_EQ(hover->GetStrafe(), 0.0f);
    EXPECT_EQ(hover->GetThrottleTarget(), 0.0f);
    EXPECT_FALSE(hover->GetVehicleFlags().Test(ClientHoverVehicle::kStrafeMinus));
}

TEST_F(ClientHoverVehicleTest,
       ItsSeatsAndGunSinkWithTheLoweredBodyButARiderLeavingStaysUntilTheDepth) {
    // Has to be set before the first draw, since the drawn soldier and gun measure through it.
    gHoverDrawEngine = &Engine();
    ClientObjectRegistry& registry = ClientObjectRegistry::Instance();
    // The measuring classes replace the usual soldier and gun before either is made; objects made
    // earlier would not record anything.
    registry.Register(static_cast<int32_t>(ClientClassId::Avatar),
                      &ClientObjectRegistry::ConstructInPlace<HoverDrawnSoldier>);
    registry.Register(static_cast<int32_t>(ClientClassId::Weapon),
                      &ClientObjectRegistry::ConstructInPlace<HoverDrawnGun>);
    // An empty completion takes nobody out of his seat, so the leaving driver is still there once
    // the body has reached the depth.
    ClientHoverVehicle::SetRiderCompletion([](GameObject*, GameObject*, int32_t, bool) {});
    TestHover* hover = MakeHover("tank_mesh", 80);
    ASSERT_NE(hover, nullptr);
    ASSERT_EQ(hover->GetMeshSequenceCount(), 2u);
    Vehicle& vehicle = *hover->GetVehicle();
    auto* gun = dynamic_cast<Weapon*>(Make("cannon", 81));
    ASSERT_NE(gun, nullptr);
    // The gun's slot follows the two seats.
    ASSERT_NE(vehicle.GetWeaponMountPoint(2), nullptr);
    vehicle.AddChild(gun, 2);
    Avatar* soldiers[2] = {};
    for (int32_t seat = 0; seat < 2; ++seat) {
        soldiers[seat] = static_cast<Avatar*>(Make("meshed_soldier", uint16_t(82 + seat)));
        ASSERT_NE(soldiers[seat], nullptr);
        soldiers[seat]->SetActive(true);
        ASSERT_TRUE(soldiers[seat]->SetParent(hover->GetGameObject(), uint32_t(seat)));
        vehicle.AddChild(soldiers[seat], uint32_t(seat));
        ASSERT_EQ(Client(soldiers[seat])->GetMeshSequenceCount(), 1u);
    }
    Avatar* leaving = soldiers[0];
    Avatar* gunner = soldiers[1];
    // Shown in their slots, as a frame that sees them shows them.
    for (GameObject* child : {static_cast<GameObject*>(gun), static_cast<GameObject*>(leaving),
                              static_cast<GameObject*>(gunner)}) {
        // A child hidden in its container is not drawn, and then no height would be recorded for
        // it.
        Client(child)->SetFlag(ClientGameObject::Flag::kHiddenInContainer, false);
    }
    hover->MarkVisible();
    ClientRenderContext context;
    gHoverDrawnHeights.clear();
    hover->Render(context);
    // A copy of the heights with the body fully up. The later checks compare against it, as gun
    // and soldiers each stand at a height of their own.
    const std::map<const GameObject*, float> risen = gHoverDrawnHeights;
    ASSERT_EQ(risen.size(), 3u) << "the gun and both soldiers are drawn";

    // The driver asks to leave: the body sinks, and with it the gun on its
    // bone and the gunner in his seat, by the same offset; the one leaving
    // stays where he is until the body reaches the depth.
    ASSERT_TRUE(hover->AddPendingDismount(leaving, 0));
    // A quarter second is half of the way down: -0.5 m of the 1 m depth.
    hover->UpdateLowering(0.25f);
    ASSERT_FLOAT_EQ(hover->GetLoweringOffset(), -0.5f);
    const struct {
        const GameObject* child;
        float drop;
    } halfway[] = {{gun, -0.5f}, {gunner, -0.5f}, {leaving, 0.0f}};
    // Emptied before each draw, so that a child left undrawn cannot pass with its old height.
    gHoverDrawnHeights.clear();
    hover->Render(context);
    for (const auto& row : halfway) {
        EXPECT_NEAR(gHoverDrawnHeights[row.child] - risen.at(row.child), row.drop, 1e-4f)
            << row.child->GetGuid();
    }
    // The offset is lent to the gunner for the draw only. If it stayed, he would sink further with
    // every frame drawn.
    EXPECT_NEAR(HoverMeshRootHeight(*Client(gunner)), risen.at(gunner), 1e-4f)
        << "set back once drawn";

    // At the depth the exit completes; a soldier still in the seat then
    // sinks with the body like any other.
    hover->UpdateLowering(0.25f);
    ASSERT_FLOAT_EQ(hover->GetLoweringOffset(), -1.0f);
    // With nobody waiting any more, the exception for the one who leaves is over, so all three are
    // now expected a full metre down.
    ASSERT_FALSE(hover->HasPendingMounts());
    gHoverDrawnHeights.clear();
    hover->Render(context);
    for (const GameObject* child :
         {static_cast<const GameObject*>(gun), static_cast<const GameObject*>(gunner),
          static_cast<const GameObject*>(leaving)}) {
        EXPECT_NEAR(gHoverDrawnHeights[child] - risen.at(child), -1.0f, 1e-4f) << child->GetGuid();
    }

    // Risen again it draws them where they stand.
    hover->UpdateLowering(1.0f);
    gHoverDrawnHeights.clear();
    hover->Render(context);
    for (const auto& [child, height] : risen) {
        EXPECT_NEAR(gHoverDrawnHeights[child], height, 1e-4f) << child->GetGuid();
    }

    // A rider waiting to board is drawn where he gets in while it sinks.
    ASSERT_TRUE(hover->AddPendingMount(gunner, 1, Vector3d(3.0f, 0.0f, 7.0f)));
    hover->UpdateLowering(0.25f);
    gHoverDrawnHeights.clear();
    hover->Render(context);
    // The waiting rider stands at the height he asked from, 7, without the body's offset, while
    // the gun beside him has sunk by half a metre.
    EXPECT_NEAR(gHoverDrawnHeights[gunner], 7.0f, 1e-4f);
    EXPECT_NEAR(gHoverDrawnHeights[gun] - risen.at(gun), -0.5f, 1e-4f);
    ClientHoverVehicle::SetRiderCompletion(nullptr);
}

TEST_F(ClientHoverVehicleTest, DrivenUpAClimbTooSteepItGivesUpItsThrustAndSlidesForHalfASecond) {
    // The negative angle is the climb. Level ground and the same angle the other way must leave
    // the thrust alone, so the sign matters and not just the steepness.
    const struct {
        int32_t angle;  // both the pitch and the climb of its heading
        bool givesUp;
    } rows[] = {{-1200, true}, {0, false}, {1200, false}};
    uint16_t guid = 90;
    for (const auto& row : rows) {
        TestHover* hover = MakeHover("skimmer", guid++);
        ASSERT_NE(hover, nullptr);
        hover->UsePhysics(&physics);
        SeatDriver(hover, guid++);
        // The forward key is held in every row, so the slope is the only difference.
        keys.now = {0};
        hover->HandleKeyInput(keys);
        hover->GetGameObject()->SetOrientation(row.angle, row.angle, 0);
        hover->PhysicsStep(kStep);
        EXPECT_EQ(hover->IsHoverEventPending(ClientHoverVehicle::kEventRecovery), row.givesUp)
            << row.angle;
        if (row.givesUp) {
            EXPECT_EQ(hover->GetDesiredVelocity().Length(), 0.0f) << "no thrust";
            PhysicsVehicleRole::GroundContact p;
            EXPECT_TRUE(hover->GetContactFriction(1, Vector3d(0, 0, 1), p)) << "sliding";
            // Still climbing, the next step does not put the end off.
            clock.Advance(250);
            // The hover still climbs at 250 ms, so this step meets the same condition again.
            // Starting the event anew here would move its end from 500 to 750 ms.
            hover->PhysicsStep(kStep);
            clock.Advance(249);
            // Timed events fire only when the manager is updated. 250 + 249 is 499 ms, so the
            // event must still be pending; the next millisecond ends it.
            manager->GetTimedEventManager()->Update(clock.Now());
            EXPECT_TRUE(hover->IsHoverEventPending(ClientHoverVehicle::kEventRecovery));
            clock.Advance(1);
            manager->GetTimedEventManager()->Update(clock.Now());
            EXPECT_FALSE(hover->IsHoverEventPending(ClientHoverVehicle::kEventRecovery));
        }
    }
}

}  // namespace
