/*
 * Checks the joystick options: the lines that map functions to axes and tune each axis, the tables
 * they fill, and the response profiles a device receives from those tables. A line names a device,
 * a mode and an axis or function in words, and the getters take the same three as indexes, so the
 * tests also pin which word belongs to which index. The settings own the profiles and only lend
 * them to the device, so ApplyJoystickProfiles must run again whenever the device is created anew.
 * The last test uses the real device instead of the recording host.
 */
#include <gtest/gtest.h>

#include "knclient/input/AxisResponse.h"
#include "knclient/input/Joystick.h"
#include "knclient/options/OptionsTestSupport.h"

namespace {

class SettingsJoystickTest : public ::testing::Test {
protected:
    // Discards the parser's result, so a refused line shows only in the stored values or in the
    // log.
    void Run(const std::string& line) { (void)fixture_.keys.parser.ExecuteText(line); }
    OptionsFixture fixture_;
};

TEST_F(SettingsJoystickTest, MappingLinesNameAxesAndWriteBackAsRead) {
    Settings& settings = fixture_.Make();
    Run("setoption \"joystick1 flight vehicle yaw\" \"slider2\"");
    // The indexes are device 1, mode 2 for the flight vehicle and function 1 for yaw. The axis
    // slider2 is number 7.
    EXPECT_EQ(settings.GetJoystickMapping(1, 2, 1), 7);
    Run("setoption \"joystick1 flight vehicle pitch\" \"sideways\"");
    // An axis name that is not known is stored as 8, one past the last axis, and is written back
    // as "none".
    EXPECT_EQ(settings.GetJoystickMapping(1, 2, 2), 8);
    Settings::OptionList options;
    settings.CollectOptions(options);
    // False both when the value differs and when the option is missing, so each check below also
    // demands that the option was collected.
    auto has = [&](const std::string& name, const std::string& value) {
        for (const auto& option : options) {
            if (option.first == name) {
                return option.second == value;
            }
        }
        return false;
    };
    EXPECT_TRUE(has("joystick1 flight vehicle yaw", "slider2"));
    EXPECT_TRUE(has("joystick1 flight vehicle pitch", "none"));
    EXPECT_TRUE(has("joystick0 ground vehicle turn", "x axis"));
    for (const auto& option : options) {
        EXPECT_NE(option.first, "joystick0 ground vehicle yaw");  // never assigned
        // Devices 0 to 2 have options; nothing is written for a fourth one.
        EXPECT_EQ(option.first.rfind("joystick3", 0), std::string::npos);
    }
    // A device outside the table reads as unmapped, 8, and not as an entry of another device.
    EXPECT_EQ(settings.GetJoystickMapping(3, 0, 0), 8);
}

TEST_F(SettingsJoystickTest, TuningLinesClampAndPickTheirTable) {
    Settings& settings = fixture_.Make();
    Run("setoption \"joystick3 x axis dead zone\" \"0.5\"");  // no device 3
    Run("setoption \"joystick0 x axis dead zone\" \"0.25\"");
    EXPECT_FLOAT_EQ(settings.GetJoystickDeadZone(0, 0, 0), 0.25f);
    // Soldier is mode 4 and the y axis is 1. The sensitivity ends at 1.0.
    Run("setoption \"joystick0 soldier y axis sensitivity\" \"1.7\"");
    EXPECT_FLOAT_EQ(settings.GetJoystickSensitivity(0, 4, 1), 1.0f);
    // A center point may be negative, so its lower limit is -1.0 where a dead zone stops at 0.
    Run("setoption \"joystick1 bfm slider1 center point\" \"-1.5\"");
    EXPECT_FLOAT_EQ(settings.GetJoystickCenterPoint(1, 7, 6), -1.0f);
    // This line names no axis: "reverse pilot" stands for one entry, axis 1 of mode 2. The loops
    // visit all 3 * 8 * 8 = 192 entries to show that no other one was set.
    Run("setoption \"joystick2 reverse pilot\" \"true\"");
    for (int32_t d = 0; d < 3; ++d) {
        for (int32_t m = 0; m < 8; ++m) {
            for (int32_t a = 0; a < 8; ++a) {
                EXPECT_EQ(settings.GetJoystickReverse(d, m, a), d == 2 && m == 2 && a == 1);
            }
        }
    }
    // Indexes outside the table give fixed answers, a saturation of 1 for device 5 and a dead zone
    // of 0 for axis 9.
    EXPECT_FLOAT_EQ(settings.GetJoystickSaturation(5, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(settings.GetJoystickDeadZone(0, 0, 9), 0.0f);
    EXPECT_STREQ(Settings::GetJoystickFunctionName(9), "unknown");
    EXPECT_STREQ(Settings::GetJoystickFunctionLabel(4, 1), "@JoystickMappingUnknown");
}

// A tuning value the table cannot take as written is named with its line and
// the value stored in its place.
TEST_F(SettingsJoystickTest, TuningLinesWithValuesOutOfReachAreNamed) {
    struct Case {
        const char* line;
        float expected;
        const char* warning;  // null: none
    };
    // "wide" has no leading number and gives 0, while "0.3x" is read as 0.3 and is still reported,
    // since part of the text was left over.
    const Case cases[] = {
        {"setoption \"joystick0 x axis dead zone\" \"wide\"", 0.0f,
         "the value is no number; 0.000000 is used"},
        {"setoption \"joystick0 x axis dead zone\" \"0.25\"", 0.25f, nullptr},
        {"setoption \"joystick0 x axis dead zone\" \"1.7\"", 1.0f,
         "the value is out of range; 1.000000 is used"},
        {"setoption \"joystick0 x axis dead zone\" \"0.3x\"", 0.3f,
         "the value is no number; 0.300000 is used"},
    };
    Settings& settings = fixture_.Make();
    for (const Case& c : cases) {
        // Each case starts with an empty log, so the single warning demanded below belongs to its
        // own line.
        fixture_.log.Clear();
        Run(c.line);
        EXPECT_FLOAT_EQ(settings.GetJoystickDeadZone(0, 0, 0), c.expected) << c.line;
        const std::vector<std::string> warnings = fixture_.log.Warnings();
        if (c.warning == nullptr) {
            EXPECT_TRUE(warnings.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << c.line;
        EXPECT_NE(warnings[0].find("\"joystick0 x axis dead zone\""), std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    }
    fixture_.log.Clear();
    Run("setoption \"joystick1 bfm slider1 center point\" \"-1.5\"");
    EXPECT_FLOAT_EQ(settings.GetJoystickCenterPoint(1, 7, 6), -1.0f);
    ASSERT_EQ(fixture_.log.Warnings().size(), 1u);
    EXPECT_NE(fixture_.log.Warnings()[0].find("the value is out of range; -1.000000 is used"),
              std::string::npos);
    // A center point within its range and a known axis name are both taken as written, so the two
    // lines together leave the log empty.
    fixture_.log.Clear();
    Run("setoption \"joystick1 bfm slider1 center point\" \"-0.5\"");
    Run("setoption \"joystick1 flight vehicle yaw\" \"slider2\"");
    EXPECT_TRUE(fixture_.log.Warnings().empty());
}

TEST_F(SettingsJoystickTest, ProfilesOutliveTheDeviceAndHoldEveryCurve) {
    Settings& settings = fixture_.Make();
    Run("setoption \"joystick0 flight vehicle z rotation dead zone\" \"0.3\"");
    // The host's mode decides which profiles are handed out; 2 is the flight vehicle, the mode
    // tuned by the line above.
    fixture_.host.mode = 2;
    settings.ApplyJoystickProfiles();
    const ResponseSet* profile = settings.GetJoystickProfile(0, 2);
    ASSERT_NE(profile, nullptr);
    // The pointers are compared, not the values: the device gets the settings' own profile. The z
    // rotation is axis 5 in it.
    EXPECT_EQ(fixture_.host.used[0], profile);
    EXPECT_FLOAT_EQ(profile->axes[5].deadZone, 0.3f);
    // The device is re-created on a focus change: the same profiles return.
    fixture_.host.used.clear();
    settings.ApplyJoystickProfiles();
    EXPECT_EQ(fixture_.host.used[0], profile);
    // Each device gets its own profile for the mode, including one that no line has tuned.
    EXPECT_EQ(fixture_.host.used[2], settings.GetJoystickProfile(2, 2));
    EXPECT_FLOAT_EQ(profile->axes[5].deadZone, 0.3f);
}

}  // namespace

namespace {

// The recording host with the joystick calls going to the real device.
class JoystickHost : public RecordingOptionsHost {
public:
    // GetInstance creates the device when there is none, so handing out a profile is what brings
    // it into being.
    void UseJoystickProfile(int32_t device, ResponseSet* profile) override {
        DirectInputJoystick::GetInstance()->UseResponseSet(device, profile);
    }
    void ForgetJoystickProfile(const ResponseSet* profile) override {
        // PeekInstance does not create a device, so dropping a profile after the device has gone
        // does nothing.
        if (DirectInputJoystick* joystick = DirectInputJoystick::PeekInstance()) {
            joystick->DestroyResponseSet(profile);
        }
    }
};

TEST(SettingsJoystickDevice, ARecreatedDeviceGetsTheStoredCurvesBack) {
    OptionsFixture fixture;
    JoystickHost host;
    // This host is separate from the fixture's, so it has to be given the temporary folder and
    // file paths itself.
    host.folder = fixture.host.folder;
    host.clientSettings.SetFilePaths(fixture.keys.folder.Join("machine.ini"),
                                     fixture.keys.folder.Join("client.ini"));
    DirectInputJoystick::DestroyInstance();
    {
        Settings settings(host);
        // The dead zone is for device 1, mode 0, axis 2. It differs from the device's own 0.1, so
        // the checks can tell the two curves apart.
        settings.SetJoystickDeadZone(0.35f, 1, 0, 2);
        settings.ApplyJoystickProfiles();
        DirectInputJoystick* first = DirectInputJoystick::PeekInstance();
        ASSERT_NE(first, nullptr);
        EXPECT_FLOAT_EQ(first->GetAxisDeadZone(1, nullptr, 2), 0.35f);

        DirectInputJoystick::DestroyInstance();  // a focus change
        // The new device starts with its own curves and gets 0.35 only through this second call.
        settings.ApplyJoystickProfiles();
        DirectInputJoystick* second = DirectInputJoystick::PeekInstance();
        ASSERT_NE(second, nullptr);
        EXPECT_FLOAT_EQ(second->GetAxisDeadZone(1, nullptr, 2), 0.35f);
        // Device 0 was not tuned and still reads 0.1, so the change stayed with device 1.
        EXPECT_FLOAT_EQ(second->GetAxisDeadZone(0, nullptr, 2), 0.1f);
    }
    // The options are gone: the device went back to its own curves.
    ASSERT_NE(DirectInputJoystick::PeekInstance(), nullptr);
    // Destroying the settings made the host drop their profiles from the device. Without that step
    // the device would still point to curves that no longer exist.
    EXPECT_FLOAT_EQ(DirectInputJoystick::PeekInstance()->GetAxisDeadZone(1, nullptr, 2), 0.1f);
    DirectInputJoystick::DestroyInstance();
}

}  // namespace
