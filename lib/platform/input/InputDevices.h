#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::input {

// Outcome of one read from a device.
enum class ReadResult {
    kOk,
    kOverflow,  // more events arrived than the buffer holds; some were lost
    kLost,      // the device was taken away (focus) and must be acquired again
    kUnplugged,
    kFailed,
};

// One buffered keyboard transition; codes are the set-1 scan codes of the
// key names (right-hand keys 0x80 + their left code, e.g. right ctrl 157).
struct KeyData {
    uint8_t scanCode;
    bool down;
    // How many units of the text still to be read came before this key, so
    // a reader can put keys and typed characters back in the order they
    // were made.
    size_t textBefore = 0;
};

// The mouse since the last read: movement in device units and the button
// bytes (bit 0x80 = down) of buttons 1 to 8 in the device's order: primary,
// secondary, middle, then the extra buttons.
struct MouseState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t wheel = 0;
    uint8_t buttons[8] = {};
    // The pointer was put at (placedX, placedY) of the window since the last
    // read (a warp, a tablet, a remote desktop: positions, not movement);
    // only the last position counts.  Reported only while the pointer is
    // free (InputDevices::HoldPointer).
    bool placed = false;
    int32_t placedX = 0;
    int32_t placedY = 0;
    // Bit i: button i went down since the last read.  A click shorter than
    // the time between two reads leaves its button up in `buttons`; this bit
    // still tells of it.
    uint8_t pressed = 0;

    // A button's change as the device reports it.
    void SetButton(int32_t index, bool down) {
        if (index < 0 || index >= 8) {
            return;
        }
        buttons[index] = down ? 0x80 : 0;
        if (down) {
            pressed = static_cast<uint8_t>(pressed | (1u << index));
        }
    }

    // Hands over the motion and presses gathered since the last read and
    // starts the next one from rest; held buttons stay held.
    MouseState TakeMotion() {
        const MouseState read = *this;
        x = 0;
        y = 0;
        wheel = 0;
        placed = false;
        pressed = 0;
        return read;
    }
};

// What the pointer and the modifier keys are doing right now (not what the
// buffered reads report): the cursor in the window's client coordinates,
// the three main buttons and the six modifier keys.
struct PointerState {
    int32_t x = 0;
    int32_t y = 0;
    bool left = false;
    bool right = false;
    bool middle = false;
    bool leftShift = false;
    bool rightShift = false;
    bool leftControl = false;
    bool rightControl = false;
    bool leftAlt = false;
    bool rightAlt = false;
};

// Axis slots of a game controller: X, Y, Z, the three rotations, two sliders.
inline constexpr int kJoystickAxes = 8;
inline constexpr int kJoystickHats = 4;
inline constexpr int kJoystickButtons = 32;
// A hat at rest; pushed hats read hundredths of a degree clockwise from up.
inline constexpr uint32_t kHatCentred = 0xFFFF;

struct JoystickCaps {
    std::string productName;
    bool axisPresent[kJoystickAxes] = {};
    std::string axisNames[kJoystickAxes];
    int32_t buttonCount = 0;
    int32_t hatCount = 0;
    int32_t sliderCount = 0;
    bool forceFeedback = false;
    // Names by button index; a device without names leaves them empty.
    std::vector<std::string> buttonNames;
};

// One controller's state: axes scaled to -10000..10000, hats as above, button
// bytes with bit 0x80 set while down.
struct JoystickState {
    int32_t axes[kJoystickAxes] = {};
    uint32_t hats[kJoystickHats] = {kHatCentred, kHatCentred, kHatCentred, kHatCentred};
    uint8_t buttons[kJoystickButtons] = {};
};

// The keyboard, mouse, game controllers and typed text as the client reads
// them.  The device rules (repeat timing, button mapping, response curves)
// sit above this layer; it only reports what the hardware did.
class InputDevices {
public:
    static constexpr size_t kKeyboardBufferSize = 16;

    virtual ~InputDevices() = default;

    // Keyboard: buffered transitions since the last read (at most
    // kKeyboardBufferSize), the whole key state (bit 0x80 per down key) and
    // the desktop's auto-repeat timing (false: none known).
    virtual bool HasKeyboard() const = 0;
    virtual ReadResult ReadKeyboard(std::vector<KeyData>& events) = 0;
    virtual bool AcquireKeyboard() = 0;
    virtual void GetKeyboardState(uint8_t state[256]) = 0;
    virtual bool GetRepeatTiming(uint32_t& delayMs, uint32_t& intervalMs) = 0;

    // Typed text since the last read, as UTF-16 units.
    virtual void ReadText(std::u16string& units) = 0;

    // Mouse: exclusive means relative motion with the pointer hidden and held.
    virtual bool SetUpMouse(bool exclusive) = 0;
    virtual bool HasMouse() const = 0;
    virtual bool AcquireMouse() = 0;
    virtual ReadResult ReadMouse(MouseState& state) = 0;
    virtual void ReleaseMouse() = 0;
    // While the mouse is exclusive: held keeps the desktop's pointer in place,
    // so that only its movement counts (the game turns with it); free lets
    // the pointer go where the desktop puts it, still hidden, and reports
    // each position it takes besides the movement, so that the program's own
    // cursor can stand where the pointer is (a free pointer reports no
    // movement, only places: its jumps are no turn of the game's view); a
    // pointer let go is put at
    // (x, y) of the window, where that cursor stands, so that both start
    // together.  A mouse set up exclusive starts held.
    virtual void HoldPointer(bool held, int32_t x, int32_t y) {
        (void)held;
        (void)x;
        (void)y;
    }
    // The instantaneous state; all at rest when the layer cannot tell.
    virtual void GetPointerState(PointerState& state) { state = PointerState(); }

    // Game controllers, by index 0..count-1.
    virtual int32_t GetJoystickCount() = 0;
    virtual bool GetJoystickCaps(int32_t index, JoystickCaps& caps) = 0;
    virtual ReadResult ReadJoystick(int32_t index, JoystickState& state) = 0;
    virtual bool AcquireJoystick(int32_t index) = 0;
};

}  // namespace platform::input
