#pragma once
#include <cstdint>
#include <deque>

// One keyboard event: a key (set-1 scan code, 0 for a typed character) or a
// typed character (one UTF-16 unit).
struct KeyEvent {
    uint32_t keyCode = 0;
    uint32_t character = 0;
    uint32_t up = 0;     // 1 for a release
    uint8_t repeat = 0;  // 1 for an auto-repeat
};

// Mouse buttons: 1 primary, 2 secondary, 4 middle, then 8 .. 0x80 for
// buttons 4 to 8; movement in device units since the last poll.  A poll
// that saw the pointer put somewhere (a warp, a tablet) also carries where,
// in the window's coordinates.
// `tapped` holds, by the same bits, the buttons pressed and let go again
// since the last poll: up now, but clicked.
struct MouseEvent {
    uint32_t buttons = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t wheel = 0;
    bool placed = false;
    int32_t placedX = 0;
    int32_t placedY = 0;
    uint32_t tapped = 0;
};

// One change of a game controller, by kind (JoystickValueKind).
struct JoystickValueRecord {
    int32_t device = 0;
    int32_t kind = 0;
    int32_t values[3] = {};
};

enum JoystickValueKind : int32_t {
    kJoystickAxes = 1,      // rotation * 65536 + axis, hundredths, for X, Y and Z
    kJoystickButtons = 4,   // bit set of the buttons down
    kJoystickHats = 8,      // raw values of hats 0 to 2
    kJoystickSliders = 16,  // sliders 0 and 1 in hundredths
};

// The process-wide input queues, filled by the devices and drained once per
// frame, front to back, by the input system.
class InputQueues {
public:
    static InputQueues& Get();

    std::deque<KeyEvent> keys;
    std::deque<MouseEvent> mice;
    std::deque<JoystickValueRecord> joystickValues;
    // Input-method notices 1 (composition changed), 2 (composition ended),
    // 3 (candidates changed), 4 (candidates closed).
    std::deque<uint32_t> inputMethodEvents;

    void Clear();
};
