#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/input/InputDevices.h"

namespace platform::input {

// The headless form: tests press keys, move the mouse, plug in controllers
// and type text, and the client reads them back as from real devices.
class ScriptedInputDevices : public InputDevices {
public:
    struct Joystick {
        JoystickCaps caps;
        JoystickState state;
        bool unplugged = false;
    };

    // Script.
    void PressKey(uint8_t code);
    void ReleaseKey(uint8_t code);
    void Type(const std::u16string& units) { text_ += units; }
    void MoveMouse(int32_t x, int32_t y, int32_t wheel = 0);
    void SetMouseButton(int32_t index, bool down);
    // The desktop put the pointer at (x, y) of the window: reported by the
    // next read while the pointer is free, and the pointer state's position.
    void PlacePointer(int32_t x, int32_t y);
    // The next keyboard read reports this instead of its events.
    void FailNextKeyboardRead(ReadResult result) { nextKeyboardResult_ = result; }
    void SetRepeatTiming(uint32_t delayMs, uint32_t intervalMs);
    int32_t AddJoystick(const JoystickCaps& caps);
    Joystick& GetJoystick(int32_t index) { return joysticks_[static_cast<size_t>(index)]; }
    bool IsMouseExclusive() const { return mouseExclusive_; }
    bool IsPointerHeld() const { return pointerHeld_; }

    // InputDevices.
    bool HasKeyboard() const override { return true; }
    ReadResult ReadKeyboard(std::vector<KeyData>& events) override;
    bool AcquireKeyboard() override { return true; }
    void GetKeyboardState(uint8_t state[256]) override;
    bool GetRepeatTiming(uint32_t& delayMs, uint32_t& intervalMs) override;
    void ReadText(std::u16string& units) override;
    bool SetUpMouse(bool exclusive) override;
    bool HasMouse() const override { return mouseSetUp_; }
    bool AcquireMouse() override { return mouseSetUp_; }
    ReadResult ReadMouse(MouseState& state) override;
    void ReleaseMouse() override { mouseSetUp_ = false; }
    void HoldPointer(bool held, int32_t x, int32_t y) override {
        if (held != pointerHeld_ && !held) {
            SetCursor(x, y);
        }
        pointerHeld_ = held;
    }
    // The held keys and buttons of the script, at the cursor it placed.
    void GetPointerState(PointerState& state) override;
    void SetCursor(int32_t x, int32_t y) {
        cursorX_ = x;
        cursorY_ = y;
    }
    int32_t GetJoystickCount() override { return static_cast<int32_t>(joysticks_.size()); }
    bool GetJoystickCaps(int32_t index, JoystickCaps& caps) override;
    ReadResult ReadJoystick(int32_t index, JoystickState& state) override;
    bool AcquireJoystick(int32_t index) override;

private:
    std::deque<KeyData> keys_;
    int32_t cursorX_ = 0;
    int32_t cursorY_ = 0;
    uint8_t keyState_[256] = {};
    ReadResult nextKeyboardResult_ = ReadResult::kOk;
    bool hasRepeatTiming_ = false;
    uint32_t repeatDelay_ = 0;
    uint32_t repeatInterval_ = 0;
    std::u16string text_;
    MouseState mouse_;
    bool mouseSetUp_ = false;
    bool mouseExclusive_ = false;
    bool pointerHeld_ = true;
    std::vector<Joystick> joysticks_;
};

}  // namespace platform::input
