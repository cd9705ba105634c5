/*
 * Keeps two copies of the joystick settings for each device and mode, a working one that is edited
 * and a saved one to fall back on. Load fills both from the options, Apply commits the working
 * copy to the saved one and to the options, and Revert copies the saved one back. Records hold
 * response values on the slider scale, so values pass through ToSlider on the way in and ToTable
 * on the way out, both to the options and to the live joystick.
 */
#include "knclient/options/JoystickActionTables.h"

#include <algorithm>
#include <cmath>

#include "knclient/input/Joystick.h"
#include "knclient/options/Settings.h"

namespace {
namespace FILE_LOCAL {

// Action slots of each mode: the joystick function each slot performs.
constexpr int32_t kActionFunctions[kJoystickModeCount][JoystickActionRecord::kSlots] = {
    {5, 6, 7, 8},    // ground vehicle
    {5, 6, 3, 8},    // hover vehicle
    {1, 2, 3, 8},    // flight vehicle
    {7, 6, 5, 8},    // lightning
    {7, 6, 3, -1},   // soldier
    {1, 2, -1, -1},  // guided missile
    {7, 6, -1, -1},  // gunner weapon
    {7, 6, -1, -1},  // bfm
};

// One row per value: slider = 1000 - (high - v) * toSlider and
// v = high - (1000 - slider) * toTable, v clamped to low..high.
struct Conversion {
    // The table value at slider 1000, from which both formulas count down. For sensitivity, table
    // 0.5 gives 1000 - 0.5 * 1010.101 = 494.95, and back 1 - 505.05 * 0.00099 = 0.5.
    float high;
    // Reciprocal of toTable apart from rounding; change the two together or a value drifts with
    // each load and apply.
    float toSlider;
    float toTable;
    // Where slider 0 lands, high - 1000 * toTable: for saturation 1 - 0.49 = 0.51. A changed range
    // has to keep this equation, or part of the slider's travel is lost to the clamp.
    float low;
};
// Indexed directly by JoystickValue, so the rows must stay in the order of that enum.
constexpr Conversion kConversions[kJoystickValueCount] = {
    {1.0f, 1010.101f, 0.00099f, 0.01f},   // sensitivity
    {1.0f, 1010.101f, 0.00099f, 0.01f},   // curvature
    {0.49f, 2040.8163f, 0.00049f, 0.0f},  // dead zone
    {1.0f, 2040.8163f, 0.00049f, 0.51f},  // saturation
    {1.0f, 500.0f, 0.002f, -1.0f},        // centre point
};

// The two markers for a slot without an axis fail this test, which keeps them from being used as
// an axis number.
bool IsAxis(int32_t axis) {
    return axis >= 0 && axis < kJoystickAxisCount;
}

}  // namespace FILE_LOCAL
}  // namespace

int32_t JoystickActionTables::GetActionFunction(int32_t mode, int32_t slot) {
    if (mode < 0 || mode >= kJoystickModeCount || slot < 0 || slot >= kSlots) {
        return -1;
    }
    return FILE_LOCAL::kActionFunctions[mode][slot];
}

// Counts filled slots from the front and stops at the first -1, so a row of the table must keep
// its -1 entries at the end. Soldier {7, 6, 3, -1} gives 3; a mode out of range gives 0.
int32_t JoystickActionTables::GetActionCount(int32_t mode) {
    int32_t count = 0;
    while (count < kSlots && GetActionFunction(mode, count) >= 0) {
        ++count;
    }
    return count;
}

float JoystickActionTables::ToSlider(JoystickValue value, float table) {
    const FILE_LOCAL::Conversion& c = FILE_LOCAL::kConversions[value];
    const float slider = kSliderMax - (c.high - table) * c.toSlider;
    // NaN is sorted out first because std::clamp cannot order it. A sensitivity of 2.0 would come
    // to 2010.1 and is held at 1000.
    return std::isnan(slider) ? 0.0f : std::clamp(slider, 0.0f, kSliderMax);
}

float JoystickActionTables::ToTable(JoystickValue value, float slider) {
    const FILE_LOCAL::Conversion& c = FILE_LOCAL::kConversions[value];
    const float table = c.high - (kSliderMax - slider) * c.toTable;
    // NaN falls back to the bottom of the value's range, which matches slider 0 in the other
    // direction.
    return std::isnan(table) ? c.low : std::clamp(table, c.low, c.high);
}

// Bounds the reported number to the array size, so Apply and Revert stay inside the tables; a
// negative count means no devices.
int32_t JoystickActionTables::AttachedCount(int32_t deviceCount) {
    return std::clamp(deviceCount, 0, kJoystickDeviceCount);
}

JoystickActionRecord& JoystickActionTables::Working(int32_t device, int32_t mode) {
    if (device < 0 || device >= kJoystickDeviceCount || mode < 0 || mode >= kJoystickModeCount) {
        // Cleared on each bad lookup, so that writes made through an earlier returned reference do
        // not show up here. All such lookups share this one record.
        mSpare = JoystickActionRecord();
        return mSpare;
    }
    return mWorking[device][mode];
}

const JoystickActionRecord& JoystickActionTables::Working(int32_t device, int32_t mode) const {
    if (device < 0 || device >= kJoystickDeviceCount || mode < 0 || mode >= kJoystickModeCount) {
        return mSpare;
    }
    return mWorking[device][mode];
}

const JoystickActionRecord& JoystickActionTables::Saved(int32_t device, int32_t mode) const {
    if (device < 0 || device >= kJoystickDeviceCount || mode < 0 || mode >= kJoystickModeCount) {
        return mSpare;
    }
    return mSaved[device][mode];
}

void JoystickActionTables::Load(const Settings& settings) {
    for (int32_t d = 0; d < kJoystickDeviceCount; ++d) {
        for (int32_t m = 0; m < kJoystickModeCount; ++m) {
            JoystickActionRecord& record = mWorking[d][m];
            // Starts from an empty record, so a slot the mode lacks keeps zero values and no
            // invert flag from an earlier load.
            record = JoystickActionRecord();
            for (int32_t k = 0; k < kSlots; ++k) {
                const int32_t function = GetActionFunction(m, k);
                if (function < 0) {
                    record.axis[k] = kJoystickUnassigned;
                    continue;
                }
                // The mapping is looked up by function, but the reverse flag and response values
                // by axis, so the axis has to be known before the reads below.
                const int32_t axis = settings.GetJoystickMapping(d, m, function);
                record.axis[k] = axis;
                record.invert[k] = settings.GetJoystickReverse(d, m, axis) ? 1 : 0;
                float* v = record.values[k];
                v[kJoystickSensitivity] =
                    ToSlider(kJoystickSensitivity, settings.GetJoystickSensitivity(d, m, axis));
                v[kJoystickCurvature] =
                    ToSlider(kJoystickCurvature, settings.GetJoystickCurvature(d, m, axis));
                v[kJoystickDeadZone] =
                    ToSlider(kJoystickDeadZone, settings.GetJoystickDeadZone(d, m, axis));
                v[kJoystickSaturation] =
                    ToSlider(kJoystickSaturation, settings.GetJoystickSaturation(d, m, axis));
                v[kJoystickCenterPoint] =
                    ToSlider(kJoystickCenterPoint, settings.GetJoystickCenterPoint(d, m, axis));
            }
            // Both copies are equal after a load, so a Revert straight afterwards changes nothing.
            mSaved[d][m] = record;
        }
    }
}

void JoystickActionTables::Apply(Settings& settings, int32_t deviceCount) {
    for (int32_t d = 0; d < AttachedCount(deviceCount); ++d) {
        for (int32_t m = 0; m < kJoystickModeCount; ++m) {
            const JoystickActionRecord& record = mWorking[d][m];
            mSaved[d][m] = record;
            for (int32_t k = 0; k < kSlots; ++k) {
                const int32_t axis = record.axis[k];
                // The slot has no function in this mode; going on would write a mapping for
                // function -1.
                if (axis == kJoystickUnassigned) {
                    continue;
                }
                // Also written when the axis is kJoystickAxisNone, so that taking an axis away
                // from a function reaches the options too.
                settings.SetJoystickMapping(axis, d, m, GetActionFunction(m, k));
                // Response values are stored per axis, so without a real axis there is no place
                // for them.
                if (!FILE_LOCAL::IsAxis(axis)) {
                    continue;
                }
                const float* v = record.values[k];
                // If two slots name the same axis, the higher slot writes last and its values
                // stay.
                settings.SetJoystickSensitivity(
                    ToTable(kJoystickSensitivity, v[kJoystickSensitivity]), d, m, axis);
                settings.SetJoystickCurvature(ToTable(kJoystickCurvature, v[kJoystickCurvature]), d,
                                              m, axis);
                settings.SetJoystickDeadZone(ToTable(kJoystickDeadZone, v[kJoystickDeadZone]), d, m,
                                             axis);
                settings.SetJoystickSaturation(ToTable(kJoystickSaturation, v[kJoystickSaturation]),
                                               d, m, axis);
                settings.SetJoystickCenterPoint(
                    ToTable(kJoystickCenterPoint, v[kJoystickCenterPoint]), d, m, axis);
                settings.SetJoystickReverse(record.invert[k] != 0, d, m, axis);
            }
        }
    }
}

// Touches only the working records: neither the options nor the live joystick are changed, and
// devices past the count keep their edits.
void JoystickActionTables::Revert(int32_t deviceCount) {
    for (int32_t d = 0; d < AttachedCount(deviceCount); ++d) {
        for (int32_t m = 0; m < kJoystickModeCount; ++m) {
            mWorking[d][m] = mSaved[d][m];
        }
    }
}

// Takes slider values and converts them for the joystick; no record and no option changes, so
// pushing works independently of Apply.
void JoystickActionTables::PushValues(DirectInputJoystick& joystick, int32_t device,
                                      ResponseSet* set, int32_t axis,
                                      const float values[kJoystickValueCount]) {
    if (!FILE_LOCAL::IsAxis(axis)) {
        return;
    }
    joystick.SetAxisSensitivity(device, set, axis,
                                ToTable(kJoystickSensitivity, values[kJoystickSensitivity]));
    joystick.SetAxisCurvature(device, set, axis,
                              ToTable(kJoystickCurvature, values[kJoystickCurvature]));
    joystick.SetAxisDeadZone(device, set, axis,
                             ToTable(kJoystickDeadZone, values[kJoystickDeadZone]));
    joystick.SetAxisSaturation(device, set, axis,
                               ToTable(kJoystickSaturation, values[kJoystickSaturation]));
    joystick.SetAxisCenterPoint(device, set, axis,
                                ToTable(kJoystickCenterPoint, values[kJoystickCenterPoint]));
}

void JoystickActionTables::PushInvert(DirectInputJoystick& joystick, int32_t device,
                                      ResponseSet* set, int32_t axis, bool inverted) {
    if (FILE_LOCAL::IsAxis(axis)) {
        joystick.SetAxisInverted(device, set, axis, inverted);
    }
}
