#pragma once
#include <cstddef>
#include <cstdint>

#include "knclient/input/InputEvents.h"

class Joystick;

// Where the frame's input goes: the client UI module and the login screen
// implement it; the input system implements it too, to record.
class InputInterface {
public:
    virtual ~InputInterface() = default;
    virtual bool OnMouse(const MouseEvent& event) = 0;
    virtual bool OnJoystickValue(const JoystickValueRecord& record) = 0;
    virtual bool OnValue(uint32_t value) = 0;
    virtual bool OnKeyUp(uint32_t keyCode, uint32_t character) = 0;
    virtual bool OnKeyDown(uint32_t keyCode, uint32_t character, uint32_t flag) = 0;
    virtual bool OnKeyPress(uint32_t keyCode, uint32_t character, uint32_t repeat) = 0;
    virtual bool OnJoystickPoll(Joystick* joystick) = 0;
    virtual bool OnData(const uint8_t* data, size_t length) = 0;
    virtual bool OnInputMethodNotice1() = 0;
    virtual bool OnInputMethodNotice2() = 0;
    virtual bool OnInputMethodNotice3() = 0;
    virtual bool OnInputMethodNotice4() = 0;
};
