/*
 * Builds the default option record and compares two records for differences that need a restart.
 * The constructor switches on the listed bits and the music tracks, then fills the joystick tables
 * alike for each device. The colours stay zero here; the Settings constructor takes them from the
 * host.
 */
#include "knclient/options/OptionValues.h"

namespace {

// The options that start switched on.
constexpr int32_t kBitsOnByDefault[] = {0,  1,  2,  4,  12, 26, 33, 34, 35, 36, 58, 61, 62, 63,
                                        64, 65, 66, 67, 68, 69, 71, 72, 73, 74, 79, 80, 83};

// The mode and function index joyMapping unchecked, so they must stay below 8 and 9. The row {0,
// 5, 0} puts turn on the x axis in mode 0.
struct MappingDefault {
    int32_t mode;
    int32_t function;
    int32_t axis;
};
// Functions: 1 yaw, 2 pitch, 3 strafe, 4 elevate, 5 turn, 6 viewpoint
// attitude, 7 viewpoint turn, 8 throttle. Axes: 0 x, 1 y, 5 z rotation,
// 6 slider1.
constexpr MappingDefault kMappingDefaults[] = {
    {0, 5, 0}, {0, 6, 1}, {0, 7, 5}, {0, 8, 6},  // ground vehicle
    {1, 3, 5}, {1, 5, 0}, {1, 6, 1}, {1, 8, 6},  // hover vehicle
    {2, 1, 0}, {2, 2, 1}, {2, 3, 5}, {2, 8, 6},  // flight vehicle
    {3, 5, 5}, {3, 6, 1}, {3, 7, 0}, {3, 8, 6},  // lightning
    {4, 3, 5}, {4, 6, 1}, {4, 7, 0},             // soldier
    {5, 1, 0}, {5, 2, 1},                        // guided missile
    {6, 6, 1}, {6, 7, 0},                        // gunner weapon
    {7, 6, 1}, {7, 7, 0},                        // bfm
};

}  // namespace

OptionValues::OptionValues() {
    for (int32_t bit : kBitsOnByDefault) {
        bits.set(static_cast<size_t>(bit));
    }
    for (int32_t bit = kBitFirstMusicTrack; bit <= kBitLastMusicTrack; ++bit) {
        bits.set(static_cast<size_t>(bit));
    }
    for (int32_t d = 0; d < kJoystickDeviceCount; ++d) {
        for (int32_t m = 0; m < kJoystickModeCount; ++m) {
            for (int32_t a = 0; a < kJoystickAxisCount; ++a) {
                // Axes 6 and 7 are the sliders; they get a centre point of -0.8 instead of 0.
                const bool slider = a >= 6;
                joySensitivity[d][m][a] = slider ? 1.0f : 1.0f / 3.0f;
                joyCurvature[d][m][a] = slider ? 1.0f : 0.5f;
                joyDeadZone[d][m][a] = 0.1f;
                joySaturation[d][m][a] = 1.0f;
                joyCenterPoint[d][m][a] = slider ? -0.8f : 0.0f;
                joyReverse[d][m][a] = false;
            }
            for (int32_t f = 0; f < kJoystickFunctionCount; ++f) {
                // Clearing must come before the default rows, or it would wipe them. Functions
                // without a row keep 9, such as throttle in mode 4.
                joyMapping[d][m][f] = kJoystickUnassigned;
            }
            // Each pass writes the rows of all modes. A later pass clears only its own mode and
            // writes the rows again, so the finished table holds them all.
            for (const MappingDefault& row : kMappingDefaults) {
                joyMapping[d][row.mode][row.function] = row.axis;
            }
        }
    }
}

bool OptionValues::DiffersAfterRestart(const OptionValues& other) const {
    if (colorDepthIndex != other.colorDepthIndex || effectsQuality != other.effectsQuality ||
        textureQuality != other.textureQuality || prefetch != other.prefetch) {
        return true;
    }
    for (size_t bit : {3u, 5u, 6u, 11u, 12u}) {
        if (bits.test(bit) != other.bits.test(bit)) {
            return true;
        }
    }
    // Both ends count: bits 13 to 25.
    for (int32_t bit = kBitFirstFullRes; bit <= kBitLastFullRes; ++bit) {
        if (bits.test(static_cast<size_t>(bit)) != other.bits.test(static_cast<size_t>(bit))) {
            return true;
        }
    }
    return false;
}
