#pragma once
#include <cstdint>

#include "knclient/options/OptionValues.h"

class DirectInputJoystick;
class Settings;
struct ResponseSet;

// The five response values of an axis, in the order the joystick window
// keeps them.
enum JoystickValue : int32_t {
    kJoystickSensitivity = 0,
    kJoystickCurvature = 1,
    kJoystickDeadZone = 2,
    kJoystickSaturation = 3,
    kJoystickCenterPoint = 4,
    kJoystickValueCount = 5,
};

// What the joystick window edits of one device and mode: for each of the
// mode's action slots the axis that performs it, whether it is inverted,
// and the axis's five response values on the slider scale 0..1000.
struct JoystickActionRecord {
    static constexpr int32_t kSlots = 4;
    uint8_t invert[kSlots] = {};
    // 0..7 an axis, kJoystickAxisNone ("Unassigned"), kJoystickUnassigned
    // (a slot the mode lacks).
    int32_t axis[kSlots] = {};
    float values[kSlots][kJoystickValueCount] = {};
};

// The working and saved copies of every device's and mode's record, and
// their way to and from the options object.
class JoystickActionTables {
public:
    static constexpr int32_t kSlots = JoystickActionRecord::kSlots;
    static constexpr float kSliderMax = 1000.0f;

    // The joystick function slot k of a mode performs; -1 when the mode has
    // no action there.
    static int32_t GetActionFunction(int32_t mode, int32_t slot);
    static int32_t GetActionCount(int32_t mode);
    // Between the options' table scale and the slider scale: the slider
    // value is clamped to 0..1000, the table value to the value's own range.
    static float ToSlider(JoystickValue value, float table);
    static float ToTable(JoystickValue value, float slider);

    // Fills both copies of every device (attached or not) from the options.
    void Load(const Settings& settings);
    // The working records of the attached devices become the saved ones and
    // go into the options' mappings, response values and reverse flags.
    void Apply(Settings& settings, int32_t deviceCount);
    // The saved records of the attached devices replace the working ones.
    void Revert(int32_t deviceCount);

    // Records of a device and mode; out of range gives an empty record that
    // nothing keeps.
    JoystickActionRecord& Working(int32_t device, int32_t mode);
    const JoystickActionRecord& Working(int32_t device, int32_t mode) const;
    const JoystickActionRecord& Saved(int32_t device, int32_t mode) const;

    // Pushes one slot's values and invert flag into a response set, for the
    // slot's axis (nothing for an axis that is none).
    static void PushValues(DirectInputJoystick& joystick, int32_t device, ResponseSet* set,
                           int32_t axis, const float values[kJoystickValueCount]);
    static void PushInvert(DirectInputJoystick& joystick, int32_t device, ResponseSet* set,
                           int32_t axis, bool inverted);

private:
    static int32_t AttachedCount(int32_t deviceCount);

    JoystickActionRecord mWorking[kJoystickDeviceCount][kJoystickModeCount];
    JoystickActionRecord mSaved[kJoystickDeviceCount][kJoystickModeCount];
    JoystickActionRecord mSpare;
};
