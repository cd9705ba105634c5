// The vehicle's drive: the driver's keys and control actions, the zone
// refusal, cruise speed and throttle caps, the throttle level's steps, the
// incline and mowing cuts, forced controls and the deploy lock, and the
// session's seam that hands a vehicle its actions, deploy states and the
// server's control override.
#include <gtest/gtest.h>

#include <set>

#include "../avatar/AvatarUpstreamSupport.h"
#include "ClientVehicleTestSupport.h"
#include "core/Services.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/objects/vehicles/ground/DriveKeys.h"
#include "knclient/options/RecordingOptionsHost.h"
#include "knclient/options/Settings.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/world/KorvanePathManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"

namespace drivetest {

// Key maps scripted by the test: the actions held now and in the last frame.
class DriveTestKeys : public DriveKeys {
public:
    bool IsActionActive(int32_t action) const override { return now.count(action) != 0; }
    bool WasActionActive(int32_t action) const override { return before.count(action) != 0; }
    std::set<int32_t> now;
    std::set<int32_t> before;
};

std::vector<gametest::ObjectRecord> DriveRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    const gametest::ObjectRecord::second_type driven = {{"type", "vehicle"},
                                                        {"maxhealth", "1000"},
                                                        {"maxforward", "72"},  // km/h: 20 m/s
                                                        {"maxreverse", "18"},  // 5 m/s
                                                        {"mass", "1000"},
                                                        {"secondstofullthrottle", "2"},
                                                        {"mountpoint1_name", "driver"},
                                                        {"mountpoint1_isdriver", "true"},
                                                        {"mountpoint2_name", "passenger"}};
    records.push_back({"rover", driven});
    auto banned = driven;
    banned.push_back({"allowed", "false"});
    records.push_back({"banned_rover", banned});
    auto lander = driven;
    lander.push_back({"deploy1_ischildobject", "true"});
    lander.push_back({"canvehiclebedeployed", "true"});
    records.push_back({"lander", lander});
    auto tracked = driven;
    tracked.push_back({"istreaded", "true"});
    records.push_back({"tracked_rover", tracked});
    auto curved = driven;
    for (const auto& key :
         std::vector<std::pair<std::string, std::string>>{{"throttlevalue1", "0.5"},
                                                          {"secondstothrottle1", "1"},
                                                          {"throttlevalue2", "1.0"},
                                                          {"secondstothrottle2", "0"}}) {
        curved.push_back(key);
    }
    records.push_back({"curved_rover", curved});
    auto feather = driven;
    feather.push_back({"mass", "30"});
    feather.push_back({"avatarmowing_avatarweight_kg", "35"});
    records.push_back({"feather_rover", feather});
    records.push_back({"ball", {{"type", "ball"}, {"max_vehicle_throttle", "0.5"}}});
    records.push_back({"flag", {{"type", "ball"}, {"ball_type", "capture_flag"}}});
    // Top speed on the ground 20 m/s, in flight 180 km/h (50 m/s).
    records.push_back({"gunship",
                       {{"type", "flightvehicle"},
                        {"maxforward", "72"},
                        {"flightmaxspeed", "180"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"}}});
    records.push_back({"carrier_vehicle", {{"type", "vehicle"}}});
    records.push_back({"bay_plant", {{"type", "building"}, {"basetype", "tech_plant"}}});
    records.push_back({"bay_pad", {{"type", "vehicle_creation_pad"}}});
    return records;
}

class ClientVehicleDriveTest : public mapobjtest::MapObjectFixture {
protected:
    ClientVehicleDriveTest() : MapObjectFixture(DriveRecords()) {}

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
    Avatar* SeatDriver(ClientVehicle* vehicle, uint16_t guid, uint32_t slot = 0) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        avatar->SetActive(true);
        EXPECT_TRUE(avatar->SetParent(vehicle->GetGameObject(), slot));
        // The seat learns its occupant as the session's mount does it.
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

    DriveTestKeys keys;
};

// --- control actions and cruise speed ----------------------------------------------

TEST_F(ClientVehicleDriveTest, CruiseActionsSetTenthsOfTheTopSpeedAndStepIt) {
    ClientVehicle* rover = MakeVehicle("rover", 40);
    ASSERT_NE(rover, nullptr);
    const struct {
        int32_t action;
        float cruise;
        bool cruiseMode;
    } rows[] = {{113, 10.0f, true}, {108, 0.0f, true},  {30, 20.0f, true},
                {120, 19.8f, true}, {119, 20.0f, true}, {119, 20.0f, true}};
    for (const auto& row : rows) {
        rover->HandleControlAction(row.action);
        EXPECT_NEAR(rover->GetCruiseSpeed(), row.cruise, 1e-3f) << row.action;
        EXPECT_EQ(rover->GetVehicleFlags().Test(ClientVehicle::kCruiseMode), row.cruiseMode);
    }
    // Under the slowing virus the stored speed is half of what was asked.
    rover->GetGameObject()->SetHacked(1, nullptr, -1.0f, 0, 6);
    rover->HandleControlAction(113);
    EXPECT_NEAR(rover->GetCruiseSpeed(), 5.0f, 1e-3f);
    EXPECT_TRUE(host.centerMessages.empty());
}

TEST_F(ClientVehicleDriveTest, ADeployedVehicleRefusesCruiseActionsAndDriveKeys) {
    ClientVehicle* lander = MakeVehicle("lander", 41);
    ASSERT_NE(lander, nullptr);
    lander->GetVehicle()->SetDeployState(1);
    lander->HandleControlAction(118);
    lander->HandleControlAction(119);
    EXPECT_EQ(Shown("@AMSDeployedCannotMove"), 2);
    EXPECT_EQ(lander->GetCruiseSpeed(), 0.0f);
    EXPECT_FALSE(lander->GetVehicleFlags().Test(ClientVehicle::kCruiseMode));

    keys.now = {0};
    lander->HandleKeyInput(keys);
    lander->UpdateDriveInput();
    EXPECT_EQ(Shown("@AMSDeployedCannotMove"), 3);
    EXPECT_EQ(lander->GetThrottle(), 0.0f);

    // A vehicle without deploy records drives whatever its state says.
    ClientVehicle* rover = MakeVehicle("rover", 42);
    ASSERT_NE(rover, nullptr);
    rover->GetVehicle()->SetDeployState(1);
    rover->HandleControlAction(118);
    EXPECT_NEAR(rover->GetCruiseSpeed(), 20.0f, 1e-3f);
}

TEST_F(ClientVehicleDriveTest, ATypeNotAllowedInTheZoneIsRefusedAtMostEveryOneAndAHalfSeconds) {
    ClientVehicle* rover = MakeVehicle("banned_rover", 43);
    ASSERT_NE(rover, nullptr);
    const std::string key = "@Vehicle_MovementOfThisVehicleTypeNotAllowedOnThisZone";
    rover->HandleControlAction(113);
    EXPECT_EQ(Shown(key), 1);
    clock.Advance(1000);
    rover->HandleControlAction(113);
    EXPECT_EQ(Shown(key), 1) << "1.0 s after the first";
    clock.Advance(600);
    rover->HandleControlAction(113);
    EXPECT_EQ(Shown(key), 2) << "1.6 s after the first";
    EXPECT_EQ(rover->GetCruiseSpeed(), 0.0f) << "the input is dropped";
    // Other actions are dropped silently; a drive key is refused and brakes.
    clock.Advance(2000);
    rover->HandleControlAction(107);
    EXPECT_EQ(Shown(key), 2);
    keys.now = {0};
    rover->HandleKeyInput(keys);
    EXPECT_EQ(Shown(key), 3);
    EXPECT_TRUE(rover->IsBraking());
    EXPECT_FALSE(rover->GetVehicleFlags().Test(ClientVehicle::kDriveForward));
}

TEST_F(ClientVehicleDriveTest, AVehicleInsideAnotherTakesOnlyTheLeaveAction) {
    ClientVehicle* rover = MakeVehicle("rover", 64);
    ClientVehicle* carrier = MakeVehicle("carrier_vehicle", 65);
    ASSERT_TRUE(rover != nullptr && carrier != nullptr);
    ASSERT_TRUE(rover->GetGameObject()->SetParent(carrier->GetGameObject(), 40));
    rover->HandleControlAction(113);
    EXPECT_EQ(rover->GetCruiseSpeed(), 0.0f);
    rover->HandleControlAction(33);  // not an aircraft: nothing to ask
    EXPECT_TRUE(host.centerMessages.empty());
    EXPECT_TRUE(host.sent.empty());
    ASSERT_TRUE(rover->GetGameObject()->SetParent(nullptr, 0));
    rover->HandleControlAction(113);
    EXPECT_NEAR(rover->GetCruiseSpeed(), 10.0f, 1e-3f);
}

// --- keys and the frame's drive input ------------------------------------------------

TEST_F(ClientVehicleDriveTest, TheOtherDriveKeyBrakesWhileMovingAndDrivesAtRest) {
    ClientVehicle* rover = MakeVehicle("rover", 44);
    ASSERT_NE(rover, nullptr);
    const struct {
        float speed;
        int32_t key;
        bool forward, reverse, brake;
    } rows[] = {{-1.0f, 0, false, false, true}, {-1.0f, 1, false, true, false},
                {1.0f, 1, false, false, true},  {1.0f, 0, true, false, false},
                {0.4f, 1, false, true, false},  {-0.4f, 0, true, false, false}};
    for (const auto& row : rows) {
        rover->SetForwardSpeed(row.speed);
        keys.now = {row.key};
        rover->HandleKeyInput(keys);
        EXPECT_EQ(rover->GetVehicleFlags().Test(ClientVehicle::kDriveForward), row.forward)
            << row.speed << " key " << row.key;
        EXPECT_EQ(rover->GetVehicleFlags().Test(ClientVehicle::kDriveReverse), row.reverse)
            << row.speed << " key " << row.key;
        EXPECT_EQ(rover->IsBraking(), row.brake) << row.speed << " key " << row.key;
    }
    // The brake key holds the vehicle even at rest.
    rover->SetForwardSpeed(0.0f);
    keys.now = {0, 22};
    rover->HandleKeyInput(keys);
    EXPECT_TRUE(rover->IsBraking());
    EXPECT_FALSE(rover->GetVehicleFlags().Test(ClientVehicle::kDriveForward));
}

// The brake key and the drive input set the shared vehicle's brake flag,
// which the state reports carry.
TEST_F(ClientVehicleDriveTest, TheBrakeIsTheSharedVehiclesFlag) {
    ClientVehicle* rover = MakeVehicle("rover", 49);
    ASSERT_NE(rover, nullptr);
    const Vehicle& shared = *rover->GetVehicle();
    keys.now = {22};
    rover->HandleKeyInput(keys);
    EXPECT_TRUE(shared.IsBraking());
    keys.now = {};
    rover->HandleKeyInput(keys);
    EXPECT_FALSE(shared.IsBraking());
    rover->SetDriveInput(0.0f, 0.0f, true);
    EXPECT_TRUE(shared.IsBraking());
    rover->SetDriveInput(0.0f, 0.0f, false);
    EXPECT_FALSE(shared.IsBraking());
}

TEST_F(ClientVehicleDriveTest, TheReportedStateBitZeroIsOnlyTheSharedBrake) {
    ClientVehicle* rover = MakeVehicle("rover", 49);
    ASSERT_NE(rover, nullptr);
    Vehicle& shared = *rover->GetVehicle();
    rover->SetStateBit(0, true);
    EXPECT_TRUE(shared.IsBraking());
    EXPECT_TRUE(rover->TestStateBit(0));
    // The brake released by drive input reads back at once as bit 0.
    rover->SetDriveInput(0.0f, 0.0f, false);
    EXPECT_FALSE(rover->TestStateBit(0));
    // The other report bits keep to the client word and leave the brake alone.
    rover->SetStateBit(2, true);
    EXPECT_TRUE(rover->TestStateBit(2));
    EXPECT_FALSE(shared.IsBraking());
    shared.SetBraking(true);
    rover->SetStateBit(2, false);
    EXPECT_TRUE(rover->TestStateBit(0));
    EXPECT_FALSE(rover->TestStateBit(2));
}

TEST_F(ClientVehicleDriveTest, TheFrameTurnsKeysIntoSteeringAndThrottleButNotWhenDead) {
    ClientVehicle* rover = MakeVehicle("rover", 45);
    ASSERT_NE(rover, nullptr);
    keys.now = {0, 2};
    rover->HandleKeyInput(keys);
    rover->UpdateDriveInput();
    EXPECT_NEAR(rover->GetThrottle(), 1.0f, 1e-3f);
    EXPECT_NEAR(rover->GetCruiseSpeed(), 20.0f, 1e-3f);
    EXPECT_NEAR(rover->GetSteerInput(), 1.0f, 1e-3f);
    keys.now = {1, 5};
    rover->HandleKeyInput(keys);
    rover->UpdateDriveInput();
    EXPECT_NEAR(rover->GetThrottle(), -1.0f, 1e-3f);
    EXPECT_NEAR(rover->GetCruiseSpeed(), -5.0f, 1e-3f);
    EXPECT_NEAR(rover->GetSteerInput(), -1.0f, 1e-3f);
    // Released keys leave the steering idle (bit 15 was set by the keys).
    keys.now = {};
    rover->HandleKeyInput(keys);
    rover->UpdateDriveInput();
    EXPECT_EQ(rover->GetSteerInput(), 0.0f);
    EXPECT_EQ(rover->GetThrottle(), 0.0f);

    rover->GetGameObject()->SetHealth(0.0f);
    keys.now = {0};
    rover->HandleKeyInput(keys);
    rover->UpdateDriveInput();
    EXPECT_EQ(rover->GetThrottle(), 0.0f);
}

TEST_F(ClientVehicleDriveTest, DriveInputIsClampedAndKeepsThePreviousSteering) {
    ClientVehicle* rover = MakeVehicle("rover", 46);
    ASSERT_NE(rover, nullptr);
    rover->SetDriveInput(3.0f, -7.0f, true);
    EXPECT_EQ(rover->GetSteerInput(), 1.0f);
    EXPECT_EQ(rover->GetThrottle(), -1.0f);
    EXPECT_TRUE(rover->IsBraking());
    rover->SetDriveInput(-0.25f, 0.5f, false);
    EXPECT_EQ(rover->GetSteerInput(), -0.25f);
    EXPECT_EQ(rover->GetThrottle(), 0.5f);
    EXPECT_FALSE(rover->IsBraking());
}

// --- caps ------------------------------------------------------------------------------

TEST_F(ClientVehicleDriveTest, ACarriedBallCapsCruiseAndThrottleWithAMessage) {
    ClientVehicle* rover = MakeVehicle("rover", 47);
    GameObject* ball = Make("ball", 48);
    ASSERT_TRUE(rover != nullptr && ball != nullptr);
    rover->GetVehicle()->SetCarriedObject(ball);
    rover->SetCruiseSpeed(20.0f);
    EXPECT_NEAR(rover->GetCruiseSpeed(), 10.0f, 1e-3f);
    rover->SetCruiseSpeed(-20.0f);
    EXPECT_NEAR(rover->GetCruiseSpeed(), -10.0f, 1e-3f);
    rover->SetThrottle(0.9f);
    EXPECT_NEAR(rover->GetThrottle(), 0.5f, 1e-3f);
    EXPECT_EQ(Shown("@VehicleSpeedIsLimitedDueToBall"), 3);
    // Within the cap nothing is said.
    rover->SetCruiseSpeed(4.0f);
    rover->SetThrottle(0.2f);
    EXPECT_NEAR(rover->GetThrottle(), 0.2f, 1e-3f);
    EXPECT_EQ(Shown("@VehicleSpeedIsLimitedDueToBall"), 3);
    rover->GetVehicle()->SetCarriedObject(nullptr);
}

// A driver holding a capture flag cruises at the game's flag-carrier share
// of the type's top speed (the flight top speed for an aircraft), silently.
TEST_F(ClientVehicleDriveTest, AFlagCarrierCruisesAtTheGamesShareOfTheTopSpeed) {
    objects.AddRecords({{"game_properties", {{"type", "game"}}}});
    GameProperties* properties = manager->GetGameProperties();
    ASSERT_NE(properties, nullptr);
    properties->flagCarrierSpeedFactor = 0.25f;
    const struct {
        const char* type;
        float cap;
    } rows[] = {{"rover", 5.0f}, {"gunship", 12.5f}};
    uint16_t guid = 680;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        ClientVehicle* vehicle = MakeVehicle(row.type, guid++);
        ASSERT_NE(vehicle, nullptr);
        Avatar* driver = SeatDriver(vehicle, guid++);
        GameObject* flag = Make("flag", guid++);
        ASSERT_NE(flag, nullptr);
        driver->PickUpBall(flag);
        ASSERT_EQ(driver->GetCarriedBallType(), 1);
        vehicle->SetCruiseSpeed(40.0f);
        EXPECT_NEAR(vehicle->GetCruiseSpeed(), row.cap, 1e-3f);
        vehicle->SetCruiseSpeed(-40.0f);
        EXPECT_NEAR(vehicle->GetCruiseSpeed(), -row.cap, 1e-3f);
        vehicle->SetCruiseSpeed(1.0f);
        EXPECT_NEAR(vehicle->GetCruiseSpeed(), 1.0f, 1e-3f);
        driver->RemoveChild(flag);
    }
    EXPECT_TRUE(host.centerMessages.empty());
}

TEST_F(ClientVehicleDriveTest, ADriverWithGriefTimeGetsATenthOfTheThrottleSilently) {
    ClientVehicle* rover = MakeVehicle("rover", 49);
    ASSERT_NE(rover, nullptr);
    Avatar* driver = SeatDriver(rover, 50);
    ASSERT_EQ(rover->ControllingObject(), driver);
    EXPECT_FALSE(rover->IsControllerEquipLocked());
    rover->SetThrottle(1.0f);
    EXPECT_EQ(rover->GetThrottle(), 1.0f);
    driver->SetEquipmentLockTime(60.0f);
    EXPECT_TRUE(rover->IsControllerEquipLocked());
    rover->SetThrottle(1.0f);
    EXPECT_NEAR(rover->GetThrottle(), 0.1f, 1e-3f);
    rover->SetThrottle(-1.0f);
    EXPECT_NEAR(rover->GetThrottle(), -0.1f, 1e-3f);
    EXPECT_TRUE(host.centerMessages.empty());
    // A forced throttle is stored as given.
    rover->SetForcedControls(true, 3.0f, false, 0.0f, false, 0, 0);
    rover->SetThrottle(1.0f);
    EXPECT_EQ(rover->GetThrottle(), 1.0f);
}

// --- the throttle level ----------------------------------------------------------------

TEST_F(ClientVehicleDriveTest, TheThrottleLevelStepsAlongTheCurveWithoutPassingTheThrottle) {
    ClientVehicle* rover = MakeVehicle("rover", 51);
    ClientVehicle* curved = MakeVehicle("curved_rover", 52);
    ASSERT_TRUE(rover != nullptr && curved != nullptr);
    rover->SetThrottle(1.0f);
    // Without a curve: dt / secondstofullthrottle (2 s).
    EXPECT_NEAR(rover->GetThrottleStep(0.1f, 0.0f), 0.05f, 1e-3f);
    EXPECT_NEAR(rover->GetThrottleStep(0.1f, 0.98f), 0.02f, 1e-3f) << "stops at the throttle";
    // Letting go: back toward 0 over secondstofullreversethrottle (4 s).
    rover->SetThrottle(0.0f);
    EXPECT_NEAR(rover->GetThrottleStep(0.1f, 0.5f), -0.025f, 1e-3f);
    EXPECT_NEAR(rover->GetThrottleStep(0.1f, 0.01f), -0.01f, 1e-3f);

    curved->SetThrottle(1.0f);
    // The first segment: 0.5 over 1 s.
    EXPECT_NEAR(curved->GetThrottleStep(0.1f, 0.2f), 0.05f, 1e-3f);
    // The second has a time of 0: it takes the time to full throttle (2 s)
    // instead of dividing by zero.
    const float step = curved->GetThrottleStep(0.1f, 0.6f);
    EXPECT_NEAR(step, 0.025f, 1e-3f);
    // Past the last value the last segment goes on.
    EXPECT_NEAR(curved->GetThrottleStep(0.1f, 1.0f), 0.0f, 1e-3f);

    // Under the slowing virus every step is halved.
    rover->SetThrottle(1.0f);
    rover->GetGameObject()->SetHacked(1, nullptr, -1.0f, 0, 6);
    EXPECT_NEAR(rover->GetThrottleStep(0.1f, 0.0f), 0.025f, 1e-3f);
}

TEST_F(ClientVehicleDriveTest, AClimbCutsThePowerOnlyAfterThePenaltyTimeGrows) {
    ClientVehicle* rover = MakeVehicle("rover", 53);
    ASSERT_NE(rover, nullptr);
    ClientVehicleProperties* record = rover->GetVehicleProperties();
    record->secondsTilInclinePenaltyKicksIn = 1.0f;
    GameObject& shared = *rover->GetGameObject();
    // Nose up 30 degrees (pitch -1365), minimum 10, maximum 45 (2048).
    shared.SetOrientation(0, -1365, 0);
    EXPECT_NEAR(rover->GetInclineFactor(0.5f, 1.0f), 1.0f - 0.5f * 1365.0f / 2048.0f, 1e-3f);
    EXPECT_NEAR(rover->GetInclineFactor(0.5f, 1.0f), 1.0f - 1365.0f / 2048.0f, 1e-3f);
    EXPECT_NEAR(rover->GetInclineTime(), 1.0f, 1e-3f) << "capped at the kick-in time";
    // Downhill the time still runs, but the power is whole.
    EXPECT_EQ(rover->GetInclineFactor(0.5f, -1.0f), 1.0f);
    // A pitch past the half turn counts from the other side, and past the
    // maximum it is held at it.
    shared.SetOrientation(0, 16384 - 4000, 0);
    EXPECT_NEAR(rover->GetInclineFactor(0.1f, 1.0f), 0.0f, 1e-3f);
    // Level ground winds the time down.
    shared.SetOrientation(0, 0, 0);
    EXPECT_EQ(rover->GetInclineFactor(0.25f, 1.0f), 1.0f);
    EXPECT_NEAR(rover->GetInclineTime(), 0.75f, 1e-3f);
}

TEST_F(ClientVehicleDriveTest, RunningIntoASoldierCutsTheSpeedOrStopsALightVehicleDead) {
    ClientVehicle* rover = MakeVehicle("rover", 54);
    ClientVehicle* feather = MakeVehicle("feather_rover", 55);
    auto* soldier = static_cast<Avatar*>(Make("avatar", 56, Vector3d(10.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(rover != nullptr && feather != nullptr && soldier != nullptr);
    // Head-on: the heavy vehicle keeps avatarmowing_speedreductionpct (0.6).
    rover->SetSpeedFraction(0.5f);
    rover->OnAvatarMowed(*soldier);
    EXPECT_NEAR(rover->GetSpeedFraction(), 0.3f, 1e-3f);
    feather->SetSpeedFraction(0.5f);
    feather->OnAvatarMowed(*soldier);
    EXPECT_EQ(feather->GetSpeedFraction(), 0.0f);
    // Broadside (85 degrees) the cut is nearly whole; a soldier standing on
    // the vehicle's own position counts as head-on.
    soldier->SetPosition(Vector3d(0.0f, 10.0f, 0.0f));
    rover->SetSpeedFraction(1.0f);
    rover->OnAvatarMowed(*soldier);
    const float headOn = static_cast<float>(rover->GetVehicleProperties()->avatarMowingHeadOnAngle);
    EXPECT_NEAR(rover->GetSpeedFraction(), 0.6f - (headOn - 3868.0f) * 0.6f / (headOn - 4096.0f),
                1e-5f);
    soldier->SetPosition(Vector3d());
    feather->SetSpeedFraction(0.5f);
    feather->OnAvatarMowed(*soldier);
    EXPECT_EQ(feather->GetSpeedFraction(), 0.0f);
}

// --- forced controls and the deploy lock -----------------------------------------------

TEST_F(ClientVehicleDriveTest, ForcedControlsHoldTheDriveUntilTheLastIsCleared) {
    ClientVehicle* rover = MakeVehicle("rover", 57);
    ASSERT_NE(rover, nullptr);
    rover->SetForcedControls(true, 8.0f, true, -0.5f, true, 1, 2);
    EXPECT_EQ(Shown("@Bail_AllowingPlayersToBail"), 1);
    EXPECT_TRUE(rover->GetStateBits().Test(ClientVehicle::kThrottleForced));
    EXPECT_TRUE(rover->GetStateBits().Test(ClientVehicle::kSteerForced));
    EXPECT_TRUE(rover->GetStateBits().Test(ClientVehicle::kGearForced));
    EXPECT_TRUE(rover->GetVehicleFlags().Test(ClientVehicle::kBrakeForced));
    EXPECT_TRUE(rover->GetVehicleFlags().Test(ClientVehicle::kBrakeKindA));
    EXPECT_TRUE(rover->GetVehicleFlags().Test(ClientVehicle::kGearHigh));
    EXPECT_TRUE(rover->GetVehicleFlags().Test(ClientVehicle::kSteerMinusKey));
    EXPECT_EQ(rover->GetCruiseSpeed(), 8.0f);
    EXPECT_EQ(rover->GetSteerInput(), -0.5f);
    // The player's keys leave a forced throttle alone.
    keys.now = {1};
    rover->HandleKeyInput(keys);
    EXPECT_TRUE(rover->GetVehicleFlags().Test(ClientVehicle::kCruiseMode));
    // A negative forced throttle drives in reverse at cruise 0.
    rover->SetForcedControls(true, -2.0f, false, 0.0f, true, 0, 0);
    EXPECT_TRUE(rover->GetVehicleFlags().Test(ClientVehicle::kDriveReverse));
    EXPECT_EQ(rover->GetCruiseSpeed(), 0.0f);
    EXPECT_EQ(Shown("@Bail_AllowingPlayersToBail"), 1);
    EXPECT_EQ(Shown("@Bail_ResumeFullControlOfVehicle"), 0);

    rover->GetStateBits().Set(ClientVehicle::kInputLocked);
    rover->SetForcedControls(false, 0.0f, false, 0.0f, false, 0, 0);
    EXPECT_EQ(Shown("@Bail_ResumeFullControlOfVehicle"), 1);
    EXPECT_FALSE(rover->GetStateBits().Test(ClientVehicle::kInputLocked));
    EXPECT_FALSE(rover->GetVehicleFlags().Test(ClientVehicle::kDriveReverse));
    EXPECT_FALSE(rover->GetVehicleFlags().Test(ClientVehicle::kBrakeKindA));

    // During an automatic drive only the later cruise speed is kept.
    rover->GetAutoDrive().SetAutoDrivePath(3);
    rover->SetForcedControls(true, 6.0f, false, 0.0f, true, 0, 0);
    EXPECT_EQ(rover->GetAutoDrive().GetPendingCruiseSpeed(), 6.0f);
    EXPECT_FALSE(rover->GetStateBits().Test(ClientVehicle::kThrottleForced));
}

TEST_F(ClientVehicleDriveTest, DeployingLocksTheInputAndUndeployingUnlocksAHealthyVehicle) {
    ClientVehicle* lander = MakeVehicle("lander", 58);
    ASSERT_NE(lander, nullptr);
    lander->SetDriveInput(0.5f, 1.0f, true);
    lander->GetVehicleFlags().Set(ClientVehicle::kCruiseMode);
    lander->SetSpeedFraction(0.7f);
    EXPECT_TRUE(lander->SetDeployState(3, true, true));
    EXPECT_EQ(lander->GetVehicle()->GetDeployState(), 3);
    EXPECT_TRUE(lander->GetStateBits().Test(ClientVehicle::kInputLocked));
    EXPECT_EQ(lander->GetSteerInput(), 0.0f);
    EXPECT_EQ(lander->GetThrottle(), 0.0f);
    EXPECT_EQ(lander->GetSpeedFraction(), 0.0f);
    EXPECT_FALSE(lander->IsBraking());
    EXPECT_FALSE(lander->GetVehicleFlags().Test(ClientVehicle::kCruiseMode));
    EXPECT_EQ(Shown("@VehicleDeployed"), 1);
    // Locked: cruise actions are dropped, keys are not read.
    lander->HandleControlAction(113);
    EXPECT_EQ(lander->GetCruiseSpeed(), 0.0f);

    EXPECT_FALSE(lander->SetDeployState(3, false, false)) << "unchanged";
    EXPECT_TRUE(lander->SetDeployState(0, true, true));
    EXPECT_FALSE(lander->GetStateBits().Test(ClientVehicle::kInputLocked));
    EXPECT_EQ(Shown("@VehicleUndeployed"), 1);
}

// --- mouse steering ------------------------------------------------------------------

// With the driver's "mouse steer" option the sideways movement turns the
// steering by the steering over the mouse sensitivity (0.04 a count by
// default); inside the auto-centre region (0.1) the steering goes back to
// the middle on the next drive update.
TEST_F(ClientVehicleDriveTest, TheDriversMouseSteersAWheeledVehicleWithHisOption) {
    RecordingOptionsHost optionsHost;
    Settings settings(optionsHost);
    ASSERT_TRUE(settings.SetBool("mouse steer", true));
    struct Installed {
        KorvaneGame& session;
        Settings* before;
        ~Installed() { session.SetOptions(before); }
    } installed{*game, game->GetOptions()};
    game->SetOptions(&settings);
    ClientVehicle* rover = MakeVehicle("rover", 70);
    ASSERT_NE(rover, nullptr);
    Avatar* driver = SeatDriver(rover, 71);
    Avatar* passenger = SeatDriver(rover, 72, 1);
    const struct {
        int32_t dx;
        float steer;
        bool centred;
    } rows[] = {{-5, 0.2f, false},
                {3, 0.08f, true},
                {-100, 1.0f, false},
                {0, 1.0f, true},
                {60, -1.0f, false}};
    ClientObjectLink link;
    for (const auto& row : rows) {
        ASSERT_TRUE(link.SoldierOf(*driver).SteerSeatByMouse(row.dx, 0));
        EXPECT_NEAR(rover->GetSteerInput(), row.steer, 1e-5f) << row.dx;
        EXPECT_EQ(rover->GetStateBits().Test(ClientVehicle::kSteerIdle), row.centred) << row.dx;
        rover->GetStateBits().Clear(ClientVehicle::kSteerIdle);
    }
    // A passenger's mouse, a held steering key, the option off or a tracked
    // type steer nothing.
    EXPECT_FALSE(rover->HandleAxisInputFromOccupant(10.0f, *Client(passenger)));
    EXPECT_FLOAT_EQ(rover->GetSteerInput(), -1.0f);
    rover->GetVehicleFlags().Set(ClientVehicle::kSteerPlusKey);
    rover->HandleAxisInput(10.0f);
    EXPECT_FLOAT_EQ(rover->GetSteerInput(), -1.0f);
    rover->GetVehicleFlags().Clear(ClientVehicle::kSteerPlusKey);
    ClientVehicle* tracked = MakeVehicle("tracked_rover", 73);
    ASSERT_NE(tracked, nullptr);
    tracked->HandleAxisInput(-5.0f);
    EXPECT_FLOAT_EQ(tracked->GetSteerInput(), 0.0f);
    ASSERT_TRUE(settings.SetBool("mouse steer", false));
    rover->HandleAxisInput(-5.0f);
    EXPECT_FLOAT_EQ(rover->GetSteerInput(), -1.0f);
    // A wreck's steering is not held to its range, and its throttle drops.
    ASSERT_TRUE(settings.SetBool("mouse steer", true));
    rover->SetThrottle(0.5f);
    rover->GetGameObject()->SetHealth(0.0f);
    rover->HandleAxisInput(10.0f);
    EXPECT_NEAR(rover->GetSteerInput(), -1.4f, 1e-5f);
    EXPECT_FLOAT_EQ(rover->GetThrottle(), 0.0f);
}

// --- the session's seam ----------------------------------------------------------------

TEST_F(ClientVehicleDriveTest, TheSeamHandsTheVehicleActionsDeployStatesAndTheOverride) {
    ClientVehicle* rover = MakeVehicle("rover", 59);
    ASSERT_NE(rover, nullptr);
    Avatar* driver = SeatDriver(rover, 60);
    Avatar* passenger = SeatDriver(rover, 61, 1);
    ClientObjectLink link;
    // The driver's cruise action reaches the vehicle; a passenger's does not.
    link.ObjectOf(*passenger).DoObjectAction(113);
    EXPECT_EQ(rover->GetCruiseSpeed(), 0.0f);
    link.ObjectOf(*driver).DoObjectAction(113);
    EXPECT_NEAR(rover->GetCruiseSpeed(), 10.0f, 1e-3f);
    link.ObjectOf(*rover->GetGameObject()).DoObjectAction(118);
    EXPECT_NEAR(rover->GetCruiseSpeed(), 20.0f, 1e-3f);

    link.SetDeployState(*rover->GetGameObject(), 2, true);
    EXPECT_TRUE(rover->GetStateBits().Test(ClientVehicle::kInputLocked));
    link.SetDeployState(*rover->GetGameObject(), 0, false);
    EXPECT_FALSE(rover->GetStateBits().Test(ClientVehicle::kInputLocked));

    ServerVehicleOverrideMsg hold;
    hold.mLockThrottle = 1;
    hold.mReverse = 1;
    hold.mSpeed = 4;
    hold.mInputHoldA = 2;
    link.VehicleOf(*rover->GetGameObject()).ApplyServerOverride(hold);
    EXPECT_TRUE(rover->GetVehicleFlags().Test(ClientVehicle::kDriveReverse));
    EXPECT_TRUE(rover->GetVehicleFlags().Test(ClientVehicle::kBrakeKindB));
    EXPECT_EQ(Shown("@Bail_AllowingPlayersToBail"), 0) << "a reverse hold says nothing";
    ServerVehicleOverrideMsg release;
    ASSERT_TRUE(release.ReleasesControls());
    link.VehicleOf(*rover->GetGameObject()).ApplyServerOverride(release);
    EXPECT_EQ(Shown("@Bail_ResumeFullControlOfVehicle"), 1);
    EXPECT_FALSE(rover->GetStateBits().Test(ClientVehicle::kThrottleForced));
}

// --- the automatic drive -------------------------------------------------------------

TEST_F(ClientVehicleDriveTest, AnAutomaticDriveFollowsItsPathAndGivesUpAfter25sOnTheLastLeg) {
    KorvanePathManager paths;
    ScopedService<KorvanePathManager> installed(&paths);
    auto line = std::make_unique<ObjectPath>();
    for (float x : {0.0f, 10.0f, 20.0f}) {
        line->AddPoint(Vector3d(x, 0.0f, 0.0f));
    }
    paths.AddPath(std::move(line));
    ClientVehicle* rover = MakeVehicle("rover", 62);
    ASSERT_NE(rover, nullptr);
    Avatar* driver = SeatDriver(rover, 63);
    game->SetPlayerObject(driver, 0, 0);
    ASSERT_TRUE(rover->GetAutoDrive().IsPlayerDriving());

    avatartest::UpstreamCapture upstream{host};
    game->SetHost(&upstream.host);
    rover->GetAutoDrive().SetAutoDrivePath(0);
    // Until the player has sat down at the wheel the vehicle waits.
    rover->GetAutoDrive().UpdateAutoDrive(0.5f);
    EXPECT_EQ(Shown("@AutoDrivingOutOfBldg"), 0);
    EXPECT_FLOAT_EQ(rover->GetThrottle(), 0.0f);
    rover->GetStateBits().Set(ClientVehicle::kLocalDriverSeated);
    rover->GetAutoDrive().UpdateAutoDrive(0.5f);
    // A forced throttle meanwhile is only kept as the later cruise speed.
    rover->SetForcedControls(true, 6.0f, false, 0.0f, false, 0, 0);
    EXPECT_FALSE(rover->GetStateBits().Test(ClientVehicle::kThrottleForced));
    EXPECT_EQ(Shown("@AutoDrivingOutOfBldg"), 1);
    EXPECT_TRUE(rover->GetVehicleFlags().Test(ClientVehicle::kDriveForward));
    EXPECT_TRUE(rover->GetStateBits().Test(ClientVehicle::kInputLocked));
    EXPECT_FLOAT_EQ(rover->GetThrottle(), 0.5f);
    rover->GetAutoDrive().UpdateAutoDrive(0.5f);
    EXPECT_FLOAT_EQ(rover->GetThrottle(), 0.65f) << "capped on a straight path";
    // Keys and cruise actions are locked out while it drives itself.
    rover->HandleControlAction(113);
    EXPECT_EQ(rover->GetCruiseSpeed(), 0.0f);

    // Not yet on the last leg: it keeps driving whatever the time.
    for (int i = 0; i < 30; ++i) {
        rover->GetAutoDrive().UpdateAutoDrive(1.0f);
    }
    EXPECT_EQ(rover->GetAutoDrive().GetAutoDrivePath(), 0);
    // At the middle point the last leg begins; 25 s in, it gives up.
    rover->GetGameObject()->SetPosition(Vector3d(10.0f, 0.0f, 0.0f));
    rover->GetAutoDrive().UpdateAutoDrive(1.0f);
    EXPECT_EQ(rover->GetAutoDrive().GetAutoDrivePath(), -1);
    EXPECT_EQ(Shown("@DriverNowHasControl"), 1);
    EXPECT_NEAR(rover->GetGameObject()->GetPosition().x, 20.0f, 1e-4f) << "put at the end";
    EXPECT_TRUE(rover->GetVehicleFlags().Test(ClientVehicle::kCruiseMode));
    EXPECT_FLOAT_EQ(rover->GetCruiseSpeed(), 6.0f) << "the cruise speed kept for later";
    // The server hears where it stands, with no drive path any more.
    const std::vector<std::string> sent = upstream.Sent("VehicleStateMessage");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(" objectGuid=62 "), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(" value1=0 "), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(" position=(20,0,0) "), std::string::npos) << sent[0];
    EXPECT_EQ(Shown("@Bail_ResumeFullControlOfVehicle"), 0) << "not driven out of a bay";
    // The next frame hands the controls back.
    rover->GetAutoDrive().UpdateAutoDrive(0.1f);
    EXPECT_FALSE(rover->GetStateBits().Test(ClientVehicle::kInputLocked));
    EXPECT_FALSE(rover->GetStateBits().Test(ClientVehicle::kAutoDriveActive));
    EXPECT_EQ(upstream.Sent("VehicleStateMessage").size(), 1u);
    game->SetPlayerObject(nullptr, 0, 0);
    game->SetHost(&host);
}

TEST_F(ClientVehicleDriveTest, ThePlayerTakingTheWheelOnABayPadStartsTheDriveOut) {
    KorvanePathManager paths;
    ScopedService<KorvanePathManager> installed(&paths);
    // A far path first, then the bay's own, 5 m from the pad.
    for (float start : {100.0f, 5.0f}) {
        auto line = std::make_unique<ObjectPath>();
        line->AddPoint(Vector3d(start, 0.0f, 0.0f));
        line->AddPoint(Vector3d(start + 20.0f, 0.0f, 0.0f));
        paths.AddPath(std::move(line));
    }
    GameObject* plant = Make("bay_plant", 70);
    GameObject* pad = Make("bay_pad", 71);
    ASSERT_NE(plant, nullptr);
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->SetParent(plant, 0));
    ClientVehicle* fresh = MakeVehicle("rover", 72);
    ClientVehicle* outside = MakeVehicle("rover", 73);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(outside, nullptr);
    ASSERT_TRUE(fresh->GetGameObject()->SetParent(pad, 0));

    // Taking the wheel: the seat's child-added notice reaches the vehicle.
    for (auto [vehicle, guid] :
         {std::pair{fresh, uint16_t{74}}, std::pair{outside, uint16_t{75}}}) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid));
        ASSERT_NE(avatar, nullptr);
        avatar->SetActive(true);
        game->SetPlayerObject(avatar, 0, 0);
        ASSERT_TRUE(avatar->SetParent(vehicle->GetGameObject(), 0));
        vehicle->GetVehicle()->AddChild(avatar, 0);
    }
    EXPECT_EQ(fresh->GetAutoDrive().GetAutoDrivePath(), 1) << "the bay's path, not the far one";
    EXPECT_TRUE(fresh->GetStateBits().Test(ClientVehicle::kAutoDriveStarting));
    EXPECT_TRUE(fresh->GetStateBits().Test(ClientVehicle::kInputLocked));
    EXPECT_EQ(outside->GetAutoDrive().GetAutoDrivePath(), -1) << "no pad, no drive out";
    EXPECT_FALSE(outside->GetStateBits().Test(ClientVehicle::kInputLocked));

    // Out at the path's end the bay's hold on the controls is let go too.
    game->SetPlayerObject(fresh->GetVehicle()->GetDriver(), 0, 0);
    ASSERT_TRUE(fresh->GetAutoDrive().IsPlayerDriving());
    fresh->GetStateBits().Set(ClientVehicle::kLocalDriverSeated);
    // A brake the bay held before the drive began.
    fresh->GetAutoDrive().SetAutoDrivePath(-1);
    fresh->SetForcedControls(false, 0.0f, false, 0.0f, false, 2, 0);
    fresh->GetAutoDrive().SetAutoDrivePath(1);
    ASSERT_TRUE(fresh->GetVehicleFlags().Test(ClientVehicle::kBrakeForced));
    const int resumed = Shown("@Bail_ResumeFullControlOfVehicle");
    // On its only leg, 25 s in, it is put at the end.
    for (int i = 0; i < 26 && fresh->GetAutoDrive().GetAutoDrivePath() >= 0; ++i) {
        fresh->GetAutoDrive().UpdateAutoDrive(1.0f);
    }
    EXPECT_EQ(fresh->GetAutoDrive().GetAutoDrivePath(), -1);
    EXPECT_EQ(Shown("@DriverNowHasControl"), 1);
    EXPECT_FALSE(fresh->GetVehicleFlags().Test(ClientVehicle::kBrakeForced));
    EXPECT_EQ(Shown("@Bail_ResumeFullControlOfVehicle"), resumed + 1);
    game->SetPlayerObject(nullptr, 0, 0);
}

}  // namespace drivetest
