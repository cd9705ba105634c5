/*
 * Keeps the joystick tuning tables and function mappings of Settings, indexed by device, mode and
 * axis or function, and turns the tuning into response curves. The tuning setters drop bad
 * indices, store the value in mCurrent and rebuild that axis's curve in mProfiles, so table and
 * curve stay in step. ApplyJoystickProfiles then hands the host one profile per device for the
 * mode it reports. HandleJoystickLine parses "joystickN ..." options into the same tables, and
 * CollectJoystickOptions writes them out again with the same name arrays, so both directions
 * depend on identical spelling.
 */
#include <strings.h>

#include <cmath>

#include "knclient/input/AxisResponse.h"
#include "knclient/options/OptionValueText.h"
#include "knclient/options/OptionsHost.h"
#include "knclient/options/Settings.h"

namespace {

// The position in this array is the mode index used in the tables, and the text is also part of
// the option names read and written below. Reordering shifts the settings to another mode;
// respelling makes existing option lines stop matching. kModeLabels and the rows of
// kFunctionLabels must keep the same order.
const char* const kModeNames[kJoystickModeCount] = {
    "ground vehicle", "hover vehicle",  "flight vehicle", "lightning",
    "soldier",        "guided missile", "gunner weapon",  "bfm"};
// The last entry is a name for "no axis", one past the real axes. InRange rejects that index, so
// it can appear as the value of a mapping but has no tuning of its own.
const char* const kAxisNames[kJoystickAxisCount + 1] = {"x axis",     "y axis",     "z axis",
                                                        "x rotation", "y rotation", "z rotation",
                                                        "slider1",    "slider2",    "none"};
const char* const kFunctionNames[kJoystickFunctionCount] = {
    "none",           "yaw",     "pitch", "strafe", "elevate", "turn", "viewpoint attitude",
    "viewpoint turn", "throttle"};
const char* const kModeLabels[kJoystickModeCount] = {
    "@JoystickModeGroundVehicle", "@JoystickModeHoverVehicle", "@JoystickModeFlightVehicle",
    "@JoystickModeLightning",     "@JoystickModeSoldier",      "@JoystickModeGuidedMissile",
    "@JoystickModeGunnerWeapon",  "@JoystickModeBFM"};
// Labels by mode and function; null where a pair has none.
const char* const kFunctionLabels[kJoystickModeCount][kJoystickFunctionCount] = {
    {nullptr, nullptr, nullptr, nullptr, nullptr, "@JoystickGroundVehicleTurn",
     "@JoystickGroundVehicleViewpointAttitude", "@JoystickGroundVehicleViewpointTurn",
     "@JoystickThrottle"},
    {nullptr, nullptr, nullptr, "@JoystickHoverVehicleStrafe", nullptr, "@JoystickHoverVehicleTurn",
     "@JoystickHoverVehicleViewpointAttitude", nullptr, "@JoystickThrottle"},
    {nullptr, "@JoystickFlightVehicleYaw", "@JoystickFlightVehiclePitch",
     "@JoystickFlightVehicleStrafe", nullptr, nullptr, nullptr, nullptr, "@JoystickThrottle"},
    {nullptr, nullptr, nullptr, nullptr, nullptr, "@JoystickLightningTurn",
     "@JoystickLightningViewpointAttitude", "@JoystickLightningViewpointTurn", "@JoystickThrottle"},
    {nullptr, nullptr, nullptr, "@JoystickSoldierStrafe", nullptr, nullptr,
     "@JoystickSoldierViewpointAttitude", "@JoystickSoldierViewpointTurn", nullptr},
    {nullptr, "@JoystickGuidedMissileYaw", "@JoystickGuidedMissilePitch", nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "@JoystickGunnerWeaponViewpointAttitude",
     "@JoystickGunnerWeaponViewpointTurn", nullptr},
    {nullptr, nullptr, nullptr, "@JoystickFrameVehicleStrafe", nullptr, "@JoystickFrameVehicleTurn",
     "@JoystickFrameVehicleViewpointAttitude", "@JoystickFrameVehicleViewpointTurn", nullptr},
};

bool InRange(int32_t device, int32_t mode, int32_t axis) {
    return device >= 0 && device < kJoystickDeviceCount && mode >= 0 && mode < kJoystickModeCount &&
           axis >= 0 && axis < kJoystickAxisCount;
}

// NaN fails both comparisons in the final expression and would pass through into the curve, so it
// is caught first and becomes the low bound: 0 for most tables, -1 for the center point.
float ClampTable(float value, float low, float high) {
    if (std::isnan(value)) {
        return low;
    }
    return value < low ? low : (value > high ? high : value);
}

// Skips a name at the start of text (any letter case) and the blanks after it.
bool TakeName(std::string_view& text, const char* name) {
    // The length test comes first because a string_view need not end in a null, so the compare
    // must stay within text. Only the prefix is compared. "Flight Vehicle pitch" with "flight
    // vehicle" leaves "pitch"; on a mismatch text is left as it was, which lets callers try one
    // name after another.
    const std::string_view n(name);
    if (text.size() < n.size() || ::strncasecmp(text.data(), name, n.size()) != 0) {
        return false;
    }
    text.remove_prefix(n.size());
    while (!text.empty() && text[0] == ' ') {
        text.remove_prefix(1);
    }
    return true;
}

bool EqualsNoCase(std::string_view a, const char* b) {
    // Equal sizes are required before the bounded compare, so a name that merely starts with b
    // does not match.
    return a.size() == std::string_view(b).size() && ::strncasecmp(a.data(), b, a.size()) == 0;
}

}  // namespace

const char* Settings::GetJoystickModeName(int32_t mode) {
    return mode >= 0 && mode < kJoystickModeCount ? kModeNames[mode] : kModeNames[0];
}
// Unlike the tuning getters this accepts kJoystickAxisCount itself, the slot of the extra "none"
// entry. Any other index out of range yields "x axis", so callers must sort out invalid mappings
// beforehand.
const char* Settings::GetJoystickAxisName(int32_t axis) {
    return axis >= 0 && axis <= kJoystickAxisCount ? kAxisNames[axis] : kAxisNames[0];
}
const char* Settings::GetJoystickFunctionName(int32_t function) {
    return function >= 0 && function < kJoystickFunctionCount ? kFunctionNames[function]
                                                              : "unknown";
}
const char* Settings::GetJoystickModeLabel(int32_t mode) {
    return mode >= 0 && mode < kJoystickModeCount ? kModeLabels[mode] : kModeLabels[0];
}
// The range checks must precede the table lookup in the condition. Pairs with a null entry, such
// as soldier with throttle, get the same fallback label as bad indices, so the result is never
// null.
const char* Settings::GetJoystickFunctionLabel(int32_t mode, int32_t function) {
    if (mode < 0 || mode >= kJoystickModeCount || function < 0 ||
        function >= kJoystickFunctionCount || kFunctionLabels[mode][function] == nullptr) {
        return "@JoystickMappingUnknown";
    }
    return kFunctionLabels[mode][function];
}

float Settings::GetJoystickSensitivity(int32_t d, int32_t m, int32_t a) const {
    return InRange(d, m, a) ? mCurrent.joySensitivity[d][m][a] : 0.0f;
}
float Settings::GetJoystickCurvature(int32_t d, int32_t m, int32_t a) const {
    return InRange(d, m, a) ? mCurrent.joyCurvature[d][m][a] : 0.0f;
}
float Settings::GetJoystickDeadZone(int32_t d, int32_t m, int32_t a) const {
    return InRange(d, m, a) ? mCurrent.joyDeadZone[d][m][a] : 0.0f;
}
// Out of range indices give 1 here, where the other numeric tuning getters give 0.
float Settings::GetJoystickSaturation(int32_t d, int32_t m, int32_t a) const {
    return InRange(d, m, a) ? mCurrent.joySaturation[d][m][a] : 1.0f;
}
float Settings::GetJoystickCenterPoint(int32_t d, int32_t m, int32_t a) const {
    return InRange(d, m, a) ? mCurrent.joyCenterPoint[d][m][a] : 0.0f;
}
bool Settings::GetJoystickReverse(int32_t d, int32_t m, int32_t a) const {
    return InRange(d, m, a) && mCurrent.joyReverse[d][m][a];
}

// Common path for the five numeric tables. A bad index is ignored without notice, and the value is
// clamped before it is stored, so 1.7 for sensitivity is kept as 1.0. Only the center point may be
// negative.
void Settings::SetJoystickValue(Table table, float value, int32_t d, int32_t m, int32_t a) {
    if (!InRange(d, m, a)) {
        return;
    }
    switch (table) {
        case Table::kSensitivity:
            mCurrent.joySensitivity[d][m][a] = ClampTable(value, 0.0f, 1.0f);
            break;
        case Table::kCurvature:
            mCurrent.joyCurvature[d][m][a] = ClampTable(value, 0.0f, 1.0f);
            break;
        case Table::kDeadZone:
            mCurrent.joyDeadZone[d][m][a] = ClampTable(value, 0.0f, 1.0f);
            break;
        case Table::kSaturation:
            mCurrent.joySaturation[d][m][a] = ClampTable(value, 0.0f, 1.0f);
            break;
        case Table::kCenterPoint:
            mCurrent.joyCenterPoint[d][m][a] = ClampTable(value, -1.0f, 1.0f);
            break;
    }
    // The curve is derived from the tables, so it has to be rebuilt after the store; otherwise the
    // profile would go on holding the previous value.
    FillProfileAxis(d, m, a);
}

void Settings::SetJoystickSensitivity(float v, int32_t d, int32_t m, int32_t a) {
    SetJoystickValue(Table::kSensitivity, v, d, m, a);
}
void Settings::SetJoystickCurvature(float v, int32_t d, int32_t m, int32_t a) {
    SetJoystickValue(Table::kCurvature, v, d, m, a);
}
void Settings::SetJoystickDeadZone(float v, int32_t d, int32_t m, int32_t a) {
    SetJoystickValue(Table::kDeadZone, v, d, m, a);
}
void Settings::SetJoystickSaturation(float v, int32_t d, int32_t m, int32_t a) {
    SetJoystickValue(Table::kSaturation, v, d, m, a);
}
void Settings::SetJoystickCenterPoint(float v, int32_t d, int32_t m, int32_t a) {
    SetJoystickValue(Table::kCenterPoint, v, d, m, a);
}
void Settings::SetJoystickReverse(bool v, int32_t d, int32_t m, int32_t a) {
    if (InRange(d, m, a)) {
        mCurrent.joyReverse[d][m][a] = v;
        FillProfileAxis(d, m, a);
    }
}

int32_t Settings::GetJoystickMapping(int32_t d, int32_t m, int32_t f) const {
    if (d < 0 || d >= kJoystickDeviceCount || m < 0 || m >= kJoystickModeCount || f < 0 ||
        f >= kJoystickFunctionCount) {
        return kJoystickAxisNone;
    }
    return mCurrent.joyMapping[d][m][f];
}

// Only the three indices are checked; axis is stored as given, and CollectJoystickOptions deals
// with odd values when writing. No curve is rebuilt because a mapping is not part of the profile.
void Settings::SetJoystickMapping(int32_t axis, int32_t d, int32_t m, int32_t f) {
    if (d >= 0 && d < kJoystickDeviceCount && m >= 0 && m < kJoystickModeCount && f >= 0 &&
        f < kJoystickFunctionCount) {
        mCurrent.joyMapping[d][m][f] = axis;
    }
}

// The pointer is borrowed: mProfiles keeps ownership. Tuning changes refill the same object in
// place, and bad indices give null.
const ResponseSet* Settings::GetJoystickProfile(int32_t d, int32_t m) const {
    return d >= 0 && d < kJoystickDeviceCount && m >= 0 && m < kJoystickModeCount
               ? mProfiles[d][m].get()
               : nullptr;
}

// Every axis of the profile gets its curve, whether or not a device has the
// axis now: a joystick plugged in later uses the same profile.
void Settings::FillProfile(int32_t d, int32_t m) {
    for (int32_t a = 0; a < kJoystickAxisCount; ++a) {
        FillProfileAxis(d, m, a);
    }
}

// Does no checks of its own: the indices must be in range and mProfiles[d][m] must already hold a
// profile, so profiles have to exist before any tuning setter or option line runs.
void Settings::FillProfileAxis(int32_t d, int32_t m, int32_t a) {
    AxisResponse& curve = mProfiles[d][m]->axes[static_cast<size_t>(a)];
    curve.sensitivity = mCurrent.joySensitivity[d][m][a];
    curve.curvature = mCurrent.joyCurvature[d][m][a];
    curve.deadZone = mCurrent.joyDeadZone[d][m][a];
    curve.saturation = mCurrent.joySaturation[d][m][a];
    curve.centrePoint = mCurrent.joyCenterPoint[d][m][a];
    // Reverse flips the axis's base sign instead of forcing -1, so an axis whose base sign is
    // already negative becomes positive when reversed.
    curve.sign =
        mCurrent.joyReverse[d][m][a] ? -AxisResponse::kBaseSign[a] : AxisResponse::kBaseSign[a];
    // Build runs last, once all the fields above hold their new values.
    curve.Build(a);
}

// Every device slot gets its own profile for the one mode the host reports, and a mode out of
// range falls back to mode 0. A mode change reaches the devices only when this is called again.
void Settings::ApplyJoystickProfiles() {
    int32_t mode = mHost.GetJoystickMode();
    if (mode < 0 || mode >= kJoystickModeCount) {
        mode = 0;
    }
    for (int32_t d = 0; d < kJoystickDeviceCount; ++d) {
        mHost.UseJoystickProfile(d, mProfiles[d][mode].get());
    }
}

// Returns true when the line was recognized and stored. What follows the device number is tried in
// a fixed order: the "reverse pilot" shorthand, an optional mode, a function mapping, then an axis
// with a table name or "reverse". The caller supplies the value already converted as flag and
// number, and tuning is filled only for the numeric tables.
bool Settings::HandleJoystickLine(std::string_view name, std::string_view value, bool flag,
                                  float number, JoystickTuning& tuning) {
    // Drops the eight characters of "joystick". The name must be at least that long, since substr
    // throws std::out_of_range when the start lies past the end.
    std::string_view rest = name.substr(8);
    if (rest.empty() || rest[0] < '0' || rest[0] > '9') {
        return false;
    }
    int32_t device = 0;
    while (!rest.empty() && rest[0] >= '0' && rest[0] <= '9') {
        device = device * 10 + (rest[0] - '0');
        rest.remove_prefix(1);
        // Stopping as soon as the number exceeds the device count keeps a long run of digits from
        // overflowing device. A value equal to the count gets through here and is rejected after
        // the loop.
        if (device > kJoystickDeviceCount) {
            return false;
        }
    }
    if (device >= kJoystickDeviceCount || rest.empty()) {
        return false;
    }
    while (!rest.empty() && rest[0] == ' ') {
        rest.remove_prefix(1);
    }
    // Shorthand without mode or axis: it always reverses axis 1, "y axis", in mode 2, "flight
    // vehicle".
    if (EqualsNoCase(rest, "reverse pilot")) {
        SetJoystickReverse(flag, device, 2, 1);
        return true;
    }
    // The mode name is optional. If none matches, rest is unchanged and mode 0 applies, so
    // "joystick0 x axis dead zone" tunes the ground vehicle.
    int32_t mode = 0;
    for (int32_t m = 0; m < kJoystickModeCount; ++m) {
        if (TakeName(rest, kModeNames[m])) {
            mode = m;
            break;
        }
    }
    for (int32_t f = 0; f < kJoystickFunctionCount; ++f) {
        std::string_view probe = rest;
        if (TakeName(probe, kFunctionNames[f])) {
            // A value that names no axis, "none" included, is stored as kJoystickAxisNone and the
            // line still counts as handled. For example "joystick0 flight vehicle pitch" with "y
            // axis" stores 1 at device 0, mode 2, function 2.
            int32_t axis = kJoystickAxisNone;
            for (int32_t a = 0; a < kJoystickAxisCount; ++a) {
                if (EqualsNoCase(value, kAxisNames[a])) {
                    axis = a;
                    break;
                }
            }
            mCurrent.joyMapping[device][mode][f] = axis;
            return true;
        }
    }
    // No function matched, so rest must start with an axis name. TakeName removes it, leaving just
    // the table name for the comparisons below.
    int32_t axis = -1;
    for (int32_t a = 0; a < kJoystickAxisCount; ++a) {
        if (TakeName(rest, kAxisNames[a])) {
            axis = a;
            break;
        }
    }
    if (axis < 0) {
        return false;
    }
    // The position is cast to Table further down, so this order must match the enumerators'
    // values.
    static constexpr const char* kTables[] = {"sensitivity", "curvature", "dead zone", "saturation",
                                              "center point"};
    for (int32_t t = 0; t < 5; ++t) {
        if (EqualsNoCase(rest, kTables[t])) {
            const Table table = static_cast<Table>(t);
            SetJoystickValue(table, number, device, mode, axis);
            // Reports the allowed range and the value read back after clamping, so the caller can
            // compare it with the number in the line: 3 for saturation comes back as stored 1,
            // with low 0 and high 1.
            tuning.tuned = true;
            tuning.low = table == Table::kCenterPoint ? -1.0f : 0.0f;
            tuning.high = 1.0f;
            switch (table) {
                case Table::kSensitivity:
                    tuning.stored = GetJoystickSensitivity(device, mode, axis);
                    break;
                case Table::kCurvature:
                    tuning.stored = GetJoystickCurvature(device, mode, axis);
                    break;
                case Table::kDeadZone:
                    tuning.stored = GetJoystickDeadZone(device, mode, axis);
                    break;
                case Table::kSaturation:
                    tuning.stored = GetJoystickSaturation(device, mode, axis);
                    break;
                case Table::kCenterPoint:
                    tuning.stored = GetJoystickCenterPoint(device, mode, axis);
                    break;
            }
            return true;
        }
    }
    if (EqualsNoCase(rest, "reverse")) {
        SetJoystickReverse(flag, device, mode, axis);
        return true;
    }
    return false;
}

// Writes names in the form HandleJoystickLine reads, always with the mode spelled out, so entries
// do not rely on its default to mode 0.
void Settings::CollectJoystickOptions(OptionList& out) const {
    char name[96];
    for (int32_t d = 0; d < kJoystickDeviceCount; ++d) {
        for (int32_t m = 0; m < kJoystickModeCount; ++m) {
            const char* mode = kModeNames[m];
            for (int32_t a = 0; a < kJoystickAxisCount; ++a) {
                const char* axis = kAxisNames[a];
                auto add = [&](const char* table, std::string value) {
                    std::snprintf(name, sizeof(name), "joystick%d %s %s %s", d, mode, axis, table);
                    out.emplace_back(name, std::move(value));
                };
                // Axes 0 to 5 are the x, y and z axes and rotations; 6 and 7 are the sliders,
                // which write a center point and a dead zone but no sensitivity, curvature or
                // saturation.
                if (a < 6) {
                    add("sensitivity", optiontext::FormatFloat(mCurrent.joySensitivity[d][m][a]));
                    add("curvature", optiontext::FormatFloat(mCurrent.joyCurvature[d][m][a]));
                    add("dead zone", optiontext::FormatFloat(mCurrent.joyDeadZone[d][m][a]));
                    add("saturation", optiontext::FormatFloat(mCurrent.joySaturation[d][m][a]));
                } else {
                    add("dead zone", optiontext::FormatFloat(mCurrent.joyDeadZone[d][m][a]));
                    add("center point", optiontext::FormatFloat(mCurrent.joyCenterPoint[d][m][a]));
                }
                add("reverse", mCurrent.joyReverse[d][m][a] ? "true" : "false");
            }
            for (int32_t f = 0; f < kJoystickFunctionCount; ++f) {
                const int32_t mapping = mCurrent.joyMapping[d][m][f];
                // An unassigned function is left out altogether, which differs from one explicitly
                // mapped to no axis: that one is written.
                if (mapping == kJoystickUnassigned) {
                    continue;
                }
                std::snprintf(name, sizeof(name), "joystick%d %s %s", d, mode, kFunctionNames[f]);
                // Mappings outside 0 to 8 are replaced first, because GetJoystickAxisName would
                // turn a stray 20 into "x axis" and so write a real assignment.
                out.emplace_back(
                    name, GetJoystickAxisName(mapping >= 0 && mapping <= 8 ? mapping
                                                                           : kJoystickAxisNone));
            }
        }
    }
}
