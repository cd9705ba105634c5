/*
 * Checks how DirectInputJoystick turns raw device state into shaped axis values, change flags,
 * global button numbers and value records. The response curve tests build the stick without a
 * device list and call Shape directly. Most of the others put capabilities and raw state into
 * ScriptedInputDevices, let Poll or MakeValueRecords read them, and then question the stick, so
 * raw state has to be written before that read. OnEvent works the other way round: a record handed
 * in sets the buttons and hats that the same getters report.
 */
#include <gtest/gtest.h>

#include "knclient/input/Joystick.h"
#include "platform/input/ScriptedInputDevices.h"

namespace {

// Describes a stick with eight axes, two sliders, one hat and the given number of buttons. A
// shiftName goes to button 3, so a caller that passes one needs at least four buttons, or the
// write would land outside buttonNames.
platform::input::JoystickCaps Caps(int32_t buttons, const char* shiftName = nullptr) {
    platform::input::JoystickCaps caps;
    caps.productName = "Stick";
    for (int a = 0; a < 8; ++a) {
        caps.axisPresent[a] = true;
    }
    caps.sliderCount = 2;
    caps.buttonCount = buttons;
    caps.hatCount = 1;
    caps.buttonNames.assign(static_cast<size_t>(buttons), "");
    if (shiftName != nullptr) {
        caps.buttonNames[3] = shiftName;
    }
    return caps;
}

TEST(AxisResponse, DefaultCurveHasADeadZoneAKneeAtSTimesAAndSaturation) {
    DirectInputJoystick stick(nullptr);
    struct Case {
        float input;
        float output;
    };
    // Input 0.55 lies halfway between the dead zone's end at 0.1 and saturation at 1.0. Half of
    // the default sensitivity 1/3 is 0.1667, the output at the knee. Negative inputs give the same
    // magnitudes with the sign turned.
    for (const Case& c : {Case{0.1f, 0.0f}, Case{0.55f, 0.1667f}, Case{1.0f, 1.0f},
                          Case{-0.55f, -0.1667f}, Case{0.0f, 0.0f}, Case{-1.0f, -1.0f}}) {
        EXPECT_NEAR(stick.Shape(0, nullptr, 0, c.input), c.output, 1e-4) << c.input;
    }
    // The quadratic part rises between knee and saturation.
    EXPECT_GT(stick.Shape(0, nullptr, 0, 0.8f), 0.1667f);
    EXPECT_LT(stick.Shape(0, nullptr, 0, 0.8f), 1.0f);
}

TEST(AxisResponse, ParametersOutOfRangeLeaveTheCurveAsItWas) {
    DirectInputJoystick stick(nullptr);
    std::vector<std::pair<float, float>> before;
    ASSERT_TRUE(stick.GetResponseCurve(0, nullptr, 1, before));
    const float shaped = stick.Shape(0, nullptr, 1, 0.55f);
    // A dead zone has to stay below the saturation, since the curve needs some input range left to
    // rise in. The value 1.0 is the first one refused, which is why the boundary itself is tried
    // before 1.5.
    stick.SetAxisDeadZone(0, nullptr, 1, 1.0f);  // at the saturation
    EXPECT_FLOAT_EQ(stick.Shape(0, nullptr, 1, 0.55f), shaped);
    stick.SetAxisDeadZone(0, nullptr, 1, 1.5f);  // above it
    stick.SetAxisSensitivity(0, nullptr, 1, 0.0f);
    EXPECT_FLOAT_EQ(stick.Shape(0, nullptr, 1, 0.55f), shaped);
    std::vector<std::pair<float, float>> after;
    // Comparing the whole point list catches a change that the single sample at 0.55 would miss.
    ASSERT_TRUE(stick.GetResponseCurve(0, nullptr, 1, after));
    EXPECT_EQ(after, before);
    // The stored value changed all the same.
    EXPECT_FLOAT_EQ(stick.GetAxisDeadZone(0, nullptr, 1), 1.5f);
    // An axis index past the last axis gives -1 instead of a dead zone.
    EXPECT_FLOAT_EQ(stick.GetAxisDeadZone(0, nullptr, 9), -1.0f);
}

TEST(AxisResponse, CurvePointsAreMirroredAndEndAtPlusMinusOne) {
    DirectInputJoystick stick(nullptr);
    std::vector<std::pair<float, float>> points;
    ASSERT_TRUE(stick.GetResponseCurve(0, nullptr, 0, points));
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), std::make_pair(-1.0f, -1.0f));
    EXPECT_EQ(points.back(), std::make_pair(1.0f, 1.0f));
    for (size_t i = 1; i < points.size(); ++i) {
        // Neighbouring points may share an input value, so the order is checked with "not greater"
        // and not with "less".
        EXPECT_LE(points[i - 1].first, points[i].first);
    }
    // Sliders: a zero band around the centre point.
    ASSERT_TRUE(stick.GetResponseCurve(0, nullptr, 6, points));
    // The two inner points bound the zero band. Its middle, -0.8, therefore shapes to 0, while the
    // end of travel at -1.0 still reaches full output.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_NEAR(points[1].first, -0.9f, 1e-6);
    EXPECT_NEAR(points[2].first, -0.7f, 1e-6);
    EXPECT_NEAR(stick.Shape(0, nullptr, 6, -0.8f), 0.0f, 1e-6);
    EXPECT_NEAR(stick.Shape(0, nullptr, 6, -1.0f), -1.0f, 1e-6);
}

TEST(DirectInputJoystickTest, ReversedYReportsForwardAsPositiveAndPollsRaiseChangeBits) {
    platform::input::ScriptedInputDevices devices;
    const int32_t index = devices.AddJoystick(Caps(4));
    DirectInputJoystick stick(&devices);
    ASSERT_EQ(stick.GetDeviceCount(), 1);
    EXPECT_FALSE(stick.IsAxisInverted(0, nullptr, 1));
    // The inversion has to be set before the poll, because the value and the change bits checked
    // below come from that poll.
    stick.SetAxisInverted(0, nullptr, 1, true);
    EXPECT_TRUE(stick.IsAxisInverted(0, nullptr, 1));
    devices.GetJoystick(index).state.axes[1] = 10000;  // pushed forward
    // Axis 3 is a rotation axis and raises its own change bit, so moving it together with axis 1
    // checks both bits in one poll.
    devices.GetJoystick(index).state.axes[3] = -10000;
    ASSERT_TRUE(stick.Poll(0));
    EXPECT_FLOAT_EQ(stick.GetAxisValue(0, 1), 1.0f);
    EXPECT_TRUE(stick.TestDeviceFlags(0, Joystick::kChangedAxis));
    EXPECT_TRUE(stick.TestDeviceFlags(0, Joystick::kChangedRotation));
    EXPECT_TRUE(stick.IsAxisDeflected(0, 1));
    // Change bits describe the difference from the poll before. The raw state is untouched here,
    // so this poll has to clear the bits the first one set.
    ASSERT_TRUE(stick.Poll(0));
    EXPECT_FALSE(stick.TestDeviceFlags(0, 0xFF));  // nothing moved

    devices.GetJoystick(index).unplugged = true;
    EXPECT_FALSE(stick.Poll(0));
}

TEST(DirectInputJoystickTest, GlobalButtonNumbersCountAShiftedDeviceTwice) {
    platform::input::ScriptedInputDevices devices;
    devices.AddJoystick(Caps(12, "SHIFT"));
    devices.AddJoystick(Caps(6));
    DirectInputJoystick stick(&devices);
    ASSERT_TRUE(stick.HasShiftButton(0));
    EXPECT_FALSE(stick.HasShiftButton(1));
    EXPECT_EQ(stick.GetGlobalButtonIndex(0, 2, false), 2);
    // The shifted numbers of a device follow its plain ones: 12 buttons + button 2 = 14. Both
    // ranges together take 24 numbers, which is where the next device would begin.
    EXPECT_EQ(stick.GetGlobalButtonIndex(0, 2, true), 14);
    EXPECT_EQ(stick.GetGlobalButtonIndex(1, 0, false), -1);  // 24 is not below 20
    // Button numbers start at 0, so 12 is one past the last button of a device with 12.
    EXPECT_EQ(stick.GetGlobalButtonIndex(0, 12, false), -1);
    // Hats have no shifted range. Device 0 takes one number for its single hat, so the first hat
    // of device 1 is number 1.
    EXPECT_EQ(stick.GetGlobalHatIndex(1, 0), 1);
    EXPECT_EQ(stick.GetGlobalHatIndex(1, 1), -1);
}

TEST(DirectInputJoystickTest, ValueRecordsPackRotationAndAxisAndReportHatsButtonsAndSliders) {
    platform::input::ScriptedInputDevices devices;
    const int32_t index = devices.AddJoystick(Caps(4, "Shift"));
    DirectInputJoystick stick(&devices);
    auto& state = devices.GetJoystick(index).state;
    state.axes[0] = 10000;   // X full right: shaped 1.00
    state.axes[3] = -10000;  // X rotation full left: -1.00
    state.axes[6] = 5000;    // slider 0
    state.hats[0] = 9000;
    state.buttons[1] = 0x80;
    state.buttons[3] = 0x80;  // the shift button
    std::deque<JoystickValueRecord> records;
    // No Poll comes first: MakeValueRecords reads the device itself, and the button getters
    // further down answer from that read.
    stick.MakeValueRecords(records);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, kJoystickAxes);
    // One value carries two axes in hundredths. The rotation is multiplied by 65536 and the axis
    // is added, so -1.00 and 1.00 give -6553500 + 100 = -6553400.
    EXPECT_EQ(records[0].values[0], -100 * 65536 + 100);
    EXPECT_EQ(records[1].kind, kJoystickHats);
    EXPECT_EQ(records[1].values[0], 9000);
    EXPECT_EQ(records[2].kind, kJoystickButtons);
    // Each button is the bit of its own number: buttons 1 and 3 give 2 + 8 = 10. The shift button
    // is part of the mask although IsButtonDown hides it.
    EXPECT_EQ(records[2].values[0], 0b1010);
    EXPECT_EQ(records[3].kind, kJoystickSliders);
    EXPECT_EQ(records[3].values[0], 50);  // the slider's input, in hundredths
    EXPECT_TRUE(stick.IsButtonDown(1));
    EXPECT_FALSE(stick.IsButtonDown(3));  // the shift button never reads down
    EXPECT_TRUE(stick.IsShiftHeld());

    // A hat held still keeps reporting; nothing else does.
    records.clear();
    stick.MakeValueRecords(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, kJoystickHats);
}

// The slider record carries the sliders the device has: a second slider's
// slot of a one-slider device reads 0 whatever its axis does.
TEST(DirectInputJoystickTest, TheSliderRecordReadsOnlyTheSlidersTheDeviceHas) {
    platform::input::ScriptedInputDevices devices;
    platform::input::JoystickCaps caps = Caps(4);
    caps.sliderCount = 1;
    const int32_t index = devices.AddJoystick(caps);
    DirectInputJoystick stick(&devices);
    auto& state = devices.GetJoystick(index).state;
    state.axes[6] = 2549;
    // This axis is moved on purpose. With it at rest, a 0 in the second slot would prove nothing
    // about the slider count.
    state.axes[7] = -3000;
    std::deque<JoystickValueRecord> records;
    stick.MakeValueRecords(records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].kind, kJoystickSliders);
    // 2549 of 10000 is 25.49 hundredths, which rounds to 25.
    EXPECT_EQ(records[1].values[0], 25);  // rounded hundredths
    EXPECT_EQ(records[1].values[1], 0);
    EXPECT_FLOAT_EQ(stick.GetSlider(1), 0.0f);
}

TEST(DirectInputJoystickTest, ResponseSetsBelongToTheirOwnerAndDevicesFallBackWhenOneGoes) {
    platform::input::ScriptedInputDevices devices;
    devices.AddJoystick(Caps(4));
    DirectInputJoystick stick(&devices);
    std::unique_ptr<ResponseSet> tables = DirectInputJoystick::CreateResponseSet();
    stick.SetAxisSensitivity(0, tables.get(), 0, 0.5f);
    stick.UseResponseSet(0, tables.get());
    // A null set stands for the one the device uses at present, so this reads 0.5 from the tables
    // just attached.
    EXPECT_FLOAT_EQ(stick.GetAxisSensitivity(0, nullptr, 0), 0.5f);
    // The stick has to let go of the set while it still exists. The unique_ptr keeps ownership and
    // frees the memory in the next step; after that the device must answer from the default
    // sensitivity of 1/3.
    stick.DestroyResponseSet(tables.get());
    tables.reset();
    EXPECT_NEAR(stick.GetAxisSensitivity(0, nullptr, 0), 1.0f / 3.0f, 1e-6);
}

}  // namespace

namespace {

// A replayed record tells the device what the recording held: its buttons
// (the shift button among them) and hats read as recorded; a record of a
// device it does not have, or of another kind, changes nothing.
TEST(DirectInputJoystickTest, AReplayedEventSetsTheDevicesButtonsAndHats) {
    platform::input::ScriptedInputDevices devices;
    devices.AddJoystick(Caps(6, "Shift"));
    DirectInputJoystick stick(&devices);
    ASSERT_FALSE(stick.IsButtonDown(1));
    ASSERT_FALSE(stick.IsShiftHeld());
    // The mask 0b1010 has bits 1 and 3 set, so button 1 reads down, button 2 does not, and button
    // 3 counts as the shift button.
    stick.OnEvent({0, kJoystickButtons, {0b1010, 0, 0}});
    EXPECT_TRUE(stick.IsButtonDown(1));
    EXPECT_FALSE(stick.IsButtonDown(2));
    EXPECT_TRUE(stick.IsShiftHeld());
    stick.OnEvent({0, kJoystickHats, {18000, -1, -1}});
    EXPECT_EQ(stick.GetHat(0), 18000u);
    EXPECT_FALSE(stick.IsHatCentred(0));
    const struct {
        JoystickValueRecord record;
    } ignored[] = {{{1, kJoystickButtons, {0, 0, 0}}},
                   {{-1, kJoystickHats, {0, 0, 0}}},
                   {{0, kJoystickSliders, {0, 0, 0}}},
                   {{0, kJoystickAxes, {0, 0, 0}}}};
    // The ignored records hold zeros because a zero would show: applied by mistake, it would
    // release button 1 or turn the hat from 18000 to 0.
    for (const auto& c : ignored) {
        stick.OnEvent(c.record);
        EXPECT_TRUE(stick.IsButtonDown(1));
        EXPECT_EQ(stick.GetHat(0), 18000u);
    }
    // Released as recorded.
    stick.OnEvent({0, kJoystickButtons, {0, 0, 0}});
    EXPECT_FALSE(stick.IsButtonDown(1));
    EXPECT_FALSE(stick.IsShiftHeld());
}

}  // namespace
