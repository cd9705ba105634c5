/*
 * Queues what a test scripts and hands it back through the read calls of the device interface. Key
 * transitions, typed text and mouse motion are used up by reading, while held keys and buttons
 * stay in keyState_ and mouse_ until the script lets them go. GetKeyboardState and GetPointerState
 * look only at that lasting state, so they can be called at any time without disturbing the
 * buffered reads.
 */
#include "platform/input/ScriptedInputDevices.h"

namespace platform::input {

void ScriptedInputDevices::PressKey(uint8_t code) {
    // The text length ties the key to its place among the typed characters: after Type with two
    // units the key carries 2. The count refers to the text waiting at this moment, so it loses
    // its meaning once ReadText has emptied text_.
    keys_.push_back({code, true, text_.size()});
    keyState_[code] = 0x80;
}

void ScriptedInputDevices::ReleaseKey(uint8_t code) {
    keys_.push_back({code, false, text_.size()});
    keyState_[code] = 0;
}

void ScriptedInputDevices::MoveMouse(int32_t x, int32_t y, int32_t wheel) {
    mouse_.x += x;
    mouse_.y += y;
    mouse_.wheel += wheel;
}

void ScriptedInputDevices::SetMouseButton(int32_t index, bool down) {
    mouse_.SetButton(index, down);
}

void ScriptedInputDevices::SetRepeatTiming(uint32_t delayMs, uint32_t intervalMs) {
    hasRepeatTiming_ = true;
    repeatDelay_ = delayMs;
    repeatInterval_ = intervalMs;
}

int32_t ScriptedInputDevices::AddJoystick(const JoystickCaps& caps) {
    Joystick stick;
    stick.caps = caps;
    // Growing the vector may move its elements, so a reference from an earlier GetJoystick must
    // not be used afterwards; the index stays good.
    joysticks_.push_back(stick);
    return static_cast<int32_t>(joysticks_.size()) - 1;
}

ReadResult ScriptedInputDevices::ReadKeyboard(std::vector<KeyData>& events) {
    events.clear();
    // The scripted result counts for one read and takes the queued transitions with it; keyState_
    // keeps what they set.
    if (nextKeyboardResult_ != ReadResult::kOk) {
        const ReadResult result = nextKeyboardResult_;
        nextKeyboardResult_ = ReadResult::kOk;
        keys_.clear();
        return result;
    }
    while (!keys_.empty() && events.size() < kKeyboardBufferSize) {
        events.push_back(keys_.front());
        keys_.pop_front();
    }
    // With 18 transitions queued, the first 16 are handed over and the last 2 dropped; exactly 16
    // still gives kOk.
    if (!keys_.empty()) {
        keys_.clear();
        return ReadResult::kOverflow;
    }
    return ReadResult::kOk;
}

void ScriptedInputDevices::GetKeyboardState(uint8_t state[256]) {
    for (int i = 0; i < 256; ++i) {
        state[i] = keyState_[i];
    }
}

bool ScriptedInputDevices::GetRepeatTiming(uint32_t& delayMs, uint32_t& intervalMs) {
    if (!hasRepeatTiming_) {
        return false;
    }
    delayMs = repeatDelay_;
    intervalMs = repeatInterval_;
    return true;
}

void ScriptedInputDevices::ReadText(std::u16string& units) {
    units = std::move(text_);
    // A moved-from string has no promised content, so it is emptied explicitly.
    text_.clear();
}

bool ScriptedInputDevices::SetUpMouse(bool exclusive) {
    mouseSetUp_ = true;
    mouseExclusive_ = exclusive;
    pointerHeld_ = true;
    return true;
}

void ScriptedInputDevices::PlacePointer(int32_t x, int32_t y) {
    // Stored even while the pointer is held, so GetPointerState shows the new place though
    // ReadMouse reports none.
    SetCursor(x, y);
    // A held exclusive pointer does not move.
    if (!(mouseExclusive_ && pointerHeld_)) {
        mouse_.placed = true;
        mouse_.placedX = x;
        mouse_.placedY = y;
    }
}

ReadResult ScriptedInputDevices::ReadMouse(MouseState& state) {
    // Motion scripted before the set-up stays in mouse_ and comes with the first read that
    // succeeds.
    if (!mouseSetUp_) {
        return ReadResult::kFailed;
    }
    state = mouse_.TakeMotion();
    return ReadResult::kOk;
}

bool ScriptedInputDevices::GetJoystickCaps(int32_t index, JoystickCaps& caps) {
    if (index < 0 || index >= GetJoystickCount()) {
        return false;
    }
    caps = joysticks_[static_cast<size_t>(index)].caps;
    return true;
}

ReadResult ScriptedInputDevices::ReadJoystick(int32_t index, JoystickState& state) {
    if (index < 0 || index >= GetJoystickCount()) {
        return ReadResult::kFailed;
    }
    const Joystick& stick = joysticks_[static_cast<size_t>(index)];
    // An unplugged controller keeps its slot, so the other indices don't shift and its caps can
    // still be read.
    if (stick.unplugged) {
        return ReadResult::kUnplugged;
    }
    state = stick.state;
    return ReadResult::kOk;
}

bool ScriptedInputDevices::AcquireJoystick(int32_t index) {
    return index >= 0 && index < GetJoystickCount() &&
           !joysticks_[static_cast<size_t>(index)].unplugged;
}

}  // namespace platform::input

namespace platform::input {

void ScriptedInputDevices::GetPointerState(PointerState& state) {
    state = PointerState();
    state.x = cursorX_;
    state.y = cursorY_;
    state.left = (mouse_.buttons[0] & 0x80) != 0;
    state.right = (mouse_.buttons[1] & 0x80) != 0;
    state.middle = (mouse_.buttons[2] & 0x80) != 0;
    // The set-1 codes of the modifier keys (right-hand ones 0x80 + left).
    state.leftShift = (keyState_[0x2A] & 0x80) != 0;
    // Right shift has a code of its own; only control and alt follow the 0x80 rule, as in 0x1D +
    // 0x80 = 0x9D.
    state.rightShift = (keyState_[0x36] & 0x80) != 0;
    state.leftControl = (keyState_[0x1D] & 0x80) != 0;
    state.rightControl = (keyState_[0x9D] & 0x80) != 0;
    state.leftAlt = (keyState_[0x38] & 0x80) != 0;
    state.rightAlt = (keyState_[0xB8] & 0x80) != 0;
}

}  // namespace platform::input
