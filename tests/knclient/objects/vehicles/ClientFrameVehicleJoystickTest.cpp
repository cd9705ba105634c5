// A controller's axes reach the battle frame its player drives: the stick of
// the headless input devices, polled by the client's joystick, read through
// the user's mapping for the frame's mode, handed on by the family link and
// by the sessions' joystick step.
#include <gtest/gtest.h>

#include "ClientFrameVehicleTestSupport.h"
#include "knclient/game/links/ClientSessions.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/input/InputDeviceSet.h"
#include "knclient/input/InputEvents.h"
#include "knclient/input/Joystick.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/options/MappedJoystickReading.h"
#include "knclient/options/OptionValues.h"
#include "knclient/options/RecordingOptionsHost.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "platform/input/ScriptedInputDevices.h"

namespace frametest {
namespace {

namespace input = platform::input;

// These index the stick's axis arrays in the order of the names in Stick(): 0 is X, 2 is Z and 5
// is RZ.
constexpr int32_t kX = 0;
constexpr int32_t kZ = 2;
constexpr int32_t kRotationZ = 5;  // the stick has none
// Bit numbers in the frame's GetFrameBits(). Each is set while the reading supplies that
// function's axis, even if the axis rests in its dead zone.
constexpr uint32_t kTurnAxisBit = 61;
constexpr uint32_t kStrafeAxisBit = 62;

// A stick with X, Y, Z and the X and Y rotations.
input::JoystickCaps Stick() {
    input::JoystickCaps caps;
    caps.productName = "Stick";
    const char* const names[input::kJoystickAxes] = {"X", "Y", "Z", "RX", "RY", "RZ", "S1", "S2"};
    for (int a = 0; a < input::kJoystickAxes; ++a) {
        // Only indices 0 to 4 are present. RZ and the two sliders keep their names but are absent,
        // which the row mapping kRotationZ depends on.
        caps.axisPresent[a] = a < 5;
        caps.axisNames[a] = names[a];
    }
    caps.buttonCount = 4;
    return caps;
}

// Owns the options, the scripted devices and the object link that the tests lend to the game and
// to the input singletons. Those borrowed pointers have to be taken back before the members are
// destroyed.
class ClientFrameVehicleJoystickTest : public ClientFrameVehicleTest {
protected:
    ClientFrameVehicleJoystickTest() : settings(optionsHost) {
        // Drops a joystick left over from an earlier test, so that the GetInstance() in Deflect
        // comes after this fixture's devices are in place.
        DirectInputJoystick::DestroyInstance();
        devices.AddJoystick(Stick());
        InputDeviceSet::Get().SetDevices(&devices);
    }
    void TearDown() override {
        // A test may have pointed the game at this fixture's link and settings. Both are put back
        // before the base teardown runs, so it does not work through them.
        game->SetClientObjects(&clientObjects);
        game->SetOptions(nullptr);
        // The joystick goes while the device set still points at the scripted devices; only then
        // is that pointer cleared.
        DirectInputJoystick::DestroyInstance();
        InputDeviceSet::Get().SetDevices(nullptr);
        ClientFrameVehicleTest::TearDown();
    }
    // The destructor body runs after TearDown but before the members are destroyed, so the key map
    // manager goes while settings still exists.
    ~ClientFrameVehicleJoystickTest() override { KeyMapManager::DestroyInstance(); }

    // The frame mode's turn and strafe functions (an axis, or 8 for none).
    void Map(int32_t turn, int32_t strafe) {
        // Both functions are written on each call, so a row in a table cannot inherit the axis
        // that the row before it used for the other function.
        settings.SetJoystickMapping(turn, 0, JoystickReading::kModeFrame,
                                    JoystickReading::kFunctionTurn);
        settings.SetJoystickMapping(strafe, 0, JoystickReading::kModeFrame,
                                    JoystickReading::kFunctionStrafe);
    }
    // Deflects the stick's axes (-10000..10000) and polls it.
    DirectInputJoystick& Deflect(int32_t x, int32_t z) {
        // Only the raw device state changes here. The joystick reports it after the Poll below, so
        // a test that skipped the poll would read the former deflection.
        devices.GetJoystick(0).state.axes[kX] = x;
        devices.GetJoystick(0).state.axes[kZ] = z;
        DirectInputJoystick& stick = *DirectInputJoystick::GetInstance();
        EXPECT_TRUE(stick.Poll(0));
        return stick;
    }
    // A frame on the scripted physics with a soldier in its driver's seat.
    ScriptedFrame* MakeDrivenFrame(uint16_t guid, Avatar*& driver) {
        // Takes two guids, the given one for the frame and the next one for the driver, so callers
        // must leave a gap of two between frames. The driver pointer is written even when the
        // result is null.
        ScriptedFrame* frame = MakeDriven("strider", guid);
        driver = static_cast<Avatar*>(Make("avatar", static_cast<uint16_t>(guid + 1)));
        if (frame == nullptr || driver == nullptr) {
            return nullptr;
        }
        driver->SetActive(true);
        // Seat 0 has to be the driver's seat for the steering tests to mean anything, so the
        // helper checks that at once.
        frame->GetVehicle()->AddChild(driver, 0);
        EXPECT_TRUE(frame->GetVehicle()->IsChildInDriverSeat(driver));
        return frame;
    }

    RecordingOptionsHost optionsHost;
    Settings settings;
    input::ScriptedInputDevices devices;
    ClientObjectLink link;
};

TEST_F(ClientFrameVehicleJoystickTest, TheMappedAxesTurnAndStrafeTheDrivenFrame) {
    // Turn and strafe have opposite signs. X at 10000 sets the minus steering flag and -5000 the
    // plus flag, while a strafe axis at 7000 sets left and -6000 sets right. A deflection of 200
    // keeps the axis active but sets no direction flag.
    const struct {
        const char* what;
        int32_t turnAxis, strafeAxis;
        int32_t x, z;
        bool turnActive, plus, minus;
        bool strafeActive, left, right;
    } rows[] = {
        {"full right turn", kX, kZ, 10000, 0, true, false, true, true, false, false},
        {"half left turn", kX, kZ, -5000, 0, true, true, false, true, false, false},
        {"inside the dead zone", kX, kZ, 200, 200, true, false, false, true, false, false},
        {"strafe right", kX, kZ, 0, -6000, true, false, false, true, false, true},
        {"strafe left on X", kJoystickAxisNone, kX, 7000, 0, false, false, false, true, true,
         false},
        {"an axis the stick lacks", kRotationZ, kJoystickAxisNone, 9000, 9000, false, false, false,
         false, false, false},
    };
    // A new frame and driver are made for each row, so flags set by one row cannot satisfy the
    // checks of the next.
    uint16_t guid = 100;
    for (const auto& row : rows) {
        Avatar* driver = nullptr;
        ScriptedFrame* frame = MakeDrivenFrame(guid, driver);
        guid = static_cast<uint16_t>(guid + 2);
        ASSERT_NE(frame, nullptr) << row.what;
        Map(row.turnAxis, row.strafeAxis);
        const DirectInputJoystick& stick = Deflect(row.x, row.z);
        const MappedJoystickReading reading(settings, stick, 0);
        // The result is true for every row, including the dead zone and the absent axis. It tells
        // that the soldier drives the frame, not that the stick moved anything.
        EXPECT_TRUE(link.SoldierOf(*driver).SteerSeatByJoystick(reading)) << row.what;

        EXPECT_EQ(frame->GetFrameBits().Test(kTurnAxisBit), row.turnActive) << row.what;
        EXPECT_EQ(frame->GetVehicleFlags().Test(ClientVehicle::kSteerPlusKey), row.plus)
            << row.what;
        EXPECT_EQ(frame->GetVehicleFlags().Test(ClientVehicle::kSteerMinusKey), row.minus)
            << row.what;
        if (row.plus || row.minus) {
            // The steering runs the other way round from the stick.
            EXPECT_FLOAT_EQ(frame->GetTurnValue(), -stick.GetAxisValue(0, row.turnAxis))
                << row.what;
        }
        EXPECT_EQ(frame->GetFrameBits().Test(kStrafeAxisBit), row.strafeActive) << row.what;
        EXPECT_EQ(frame->GetVehicleFlags().Test(ClientFrameVehicle::kStrafeLeftKey), row.left)
            << row.what;
        EXPECT_EQ(frame->GetVehicleFlags().Test(ClientFrameVehicle::kStrafeRightKey), row.right)
            << row.what;
        // Strafing keeps the stick's own sign, unlike the turn value above. The value is compared
        // only when a direction is expected; the other rows check flags alone.
        if (row.left || row.right) {
            EXPECT_FLOAT_EQ(frame->GetDrive().GetStrafeDirection(),
                            stick.GetAxisValue(0, row.strafeAxis))
                << row.what;
        }
    }
}

TEST_F(ClientFrameVehicleJoystickTest, OnlyTheDriverSteersTheFrame) {
    Avatar* driver = nullptr;
    ScriptedFrame* frame = MakeDrivenFrame(120, driver);
    ASSERT_NE(frame, nullptr);
    auto* walker = static_cast<Avatar*>(Make("avatar", 130));
    ASSERT_NE(walker, nullptr);
    walker->SetActive(true);
    Map(kX, kZ);
    // X and Z are both fully deflected, so this one reading would set the minus steering flag and
    // the left strafe flag if it reached the frame. The walker and the driver are tried with the
    // same reading, leaving the seat as the only difference.
    const MappedJoystickReading reading(settings, Deflect(10000, 10000), 0);
    EXPECT_FALSE(link.SoldierOf(*walker).SteerSeatByJoystick(reading)) << "on foot";
    // This must come before the driver's turn below, which sets the same flag.
    EXPECT_FALSE(frame->GetVehicleFlags().Test(ClientVehicle::kSteerMinusKey));
    // A reading of a device the options do not know maps nothing.
    const MappedJoystickReading unknown(settings, *DirectInputJoystick::GetInstance(), 4);
    // Starts at a value other than zero, so the check after the failed lookup shows that the
    // output was left untouched and not cleared.
    float value = 1.0f;
    EXPECT_FALSE(unknown.GetFunctionValue(JoystickReading::kModeFrame,
                                          JoystickReading::kFunctionTurn, value));
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_TRUE(link.SoldierOf(*driver).SteerSeatByJoystick(reading));
    EXPECT_TRUE(frame->GetVehicleFlags().Test(ClientVehicle::kSteerMinusKey));
    EXPECT_TRUE(frame->GetVehicleFlags().Test(ClientFrameVehicle::kStrafeLeftKey));
}

// The UI hands each axes record of a poll to the sessions, which read it for
// the player's vehicle.
TEST_F(ClientFrameVehicleJoystickTest, TheSessionsJoystickStepReachesThePlayersFrame) {
    Avatar* driver = nullptr;
    ScriptedFrame* frame = MakeDrivenFrame(140, driver);
    ASSERT_NE(frame, nullptr);
    Map(kX, kZ);
    (void)Deflect(-10000, 0);
    // The step finds the player's soldier through the game's client objects, so the link takes the
    // place of the fixture's usual ones until TearDown.
    game->SetClientObjects(&link);
    game->SetOptions(&settings);
    game->SetPlayerObject(driver, 0, 0);
    ClientSessions::ApplyJoystickToGame(*game, JoystickValueRecord{0, kJoystickAxes, {-100, 0, 0}});
    EXPECT_TRUE(frame->GetVehicleFlags().Test(ClientVehicle::kSteerPlusKey));
    // X at -10000 is full left. With the steering reversed the turn value comes out close to +1.
    EXPECT_GT(frame->GetTurnValue(), 0.9f);
    // Without the options nothing is read.
    game->SetOptions(nullptr);
    (void)Deflect(10000, 0);
    // The stick now points right, which would set the minus flag if it were read. The plus flag
    // from the first step still stands because nothing was applied.
    ClientSessions::ApplyJoystickToGame(*game, JoystickValueRecord{0, kJoystickAxes, {100, 0, 0}});
    EXPECT_TRUE(frame->GetVehicleFlags().Test(ClientVehicle::kSteerPlusKey));
}

// A ground vehicle steers by its mode's turn axis (steering the other way
// round) unless a steering key is held, and takes the throttle axis as its
// cruise speed when the stick moved it.
TEST_F(ClientFrameVehicleJoystickTest, AGroundVehicleSteersAndCruisesByItsMode) {
    using Reading = vehicletest::ScriptedJoystickReading;
    // The turn and throttle columns say whether the reading holds that function at all, which
    // differs from holding it at 0. Without a turn axis the steering goes idle; a wreck or a held
    // key gives zero steer but is not idle.
    const struct {
        const char* what;
        bool turn;
        float turnValue;
        bool wreck, keyHeld;
        bool throttle;
        float throttleValue;
        // Whether the stick moved the throttle since the last reading. A throttle of 0.5 that did
        // not move leaves the cruise speed at 0 and cruise mode off.
        bool moved;
        float steer;
        bool idle;
        float cruise;  // times the top speed forward, the reverse speed backward
        bool cruiseMode;
    } rows[] = {
        {"half right", true, 0.5f, false, false, false, 0.0f, false, -0.5f, false, 0.0f, false},
        {"no turn axis", false, 0.0f, false, false, false, 0.0f, false, 0.0f, true, 0.0f, false},
        {"a wreck", true, 0.7f, true, false, false, 0.0f, false, 0.0f, false, 0.0f, false},
        {"key held", true, 0.7f, false, true, false, 0.0f, false, 0.0f, false, 0.0f, false},
        {"throttle forward", false, 0.0f, false, false, true, 0.5f, true, 0.0f, true, 0.5f, true},
        {"throttle back", false, 0.0f, false, false, true, -0.5f, true, 0.0f, true, -0.5f, true},
        {"throttle still", false, 0.0f, false, false, true, 0.5f, false, 0.0f, true, 0.0f, false},
    };
    uint16_t guid = 150;
    for (const auto& row : rows) {
        GameObject* shared = Make("buggy", guid++);
        ASSERT_NE(shared, nullptr) << row.what;
        shared->SetActive(true);
        shared->SetHealth(row.wreck ? 0.0f : shared->GetMaxHealth());
        auto* buggy = dynamic_cast<ClientVehicle*>(Client(shared));
        ASSERT_NE(buggy, nullptr) << row.what;
        // Sets the flag directly to stand for a held steering key. With it set, the 0.7 turn is
        // ignored and the steer input stays 0.
        buggy->GetVehicleFlags().Set(ClientVehicle::kSteerPlusKey, row.keyHeld);
        Reading reading;
        if (row.turn) {
            reading.Put(JoystickReading::kModeGroundVehicle, JoystickReading::kFunctionTurn,
                        row.turnValue);
        }
        if (row.throttle) {
            reading.Put(JoystickReading::kModeGroundVehicle, JoystickReading::kFunctionThrottle,
                        row.throttleValue, row.moved);
        }
        // The lightning's mode is another row of the mapping: it moves
        // nothing here.
        reading.Put(JoystickReading::kModeLightning, JoystickReading::kFunctionTurn, -1.0f);
        buggy->HandleJoystickInput(reading);

        EXPECT_FLOAT_EQ(buggy->GetSteerInput(), row.steer) << row.what;
        EXPECT_EQ(buggy->GetStateBits().Test(ClientVehicle::kSteerIdle), row.idle) << row.what;
        const VehicleProperties* record = buggy->GetVehicle()->GetVehicleProperties();
        ASSERT_NE(record, nullptr);
        // The limit follows the sign of the throttle: -0.5 expects half of maxReverseSpeed,
        // negated, and 0.5 expects half of maxForwardSpeed. Rows with a cruise of 0 expect 0
        // whichever limit is picked.
        const float limit = row.cruise < 0.0f ? record->maxReverseSpeed : record->maxForwardSpeed;
        EXPECT_FLOAT_EQ(buggy->GetCruiseSpeed(), row.cruise * limit) << row.what;
        EXPECT_EQ(buggy->GetVehicleFlags().Test(ClientVehicle::kCruiseMode), row.cruiseMode)
            << row.what;
    }
}

}  // namespace
}  // namespace frametest
