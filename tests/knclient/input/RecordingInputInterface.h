/*
 * Turns input calls into text lines kept in the order they arrive, so a test can compare a whole
 * sequence at once. The handlers share one list through Add, and Take hands the list over and
 * empties it for the next step. Joystick polls are the exception and leave no line.
 */
#pragma once
#include <string>
#include <vector>

#include "knclient/input/InputInterface.h"

// Writes every call it gets as one line, so a test compares what reached
// the UI module with what it expected.
class RecordingInputInterface : public InputInterface {
public:
    std::vector<std::string> calls;

    bool OnMouse(const MouseEvent& e) override {
        return Add("mouse " + std::to_string(e.buttons) + " " + std::to_string(e.x) + " " +
                   std::to_string(e.y) + " " + std::to_string(e.wheel));
    }
    // Only the first three values are written, after the device and the kind.
    bool OnJoystickValue(const JoystickValueRecord& r) override {
        return Add("joystick " + std::to_string(r.device) + " " + std::to_string(r.kind) + " " +
                   std::to_string(r.values[0]) + " " + std::to_string(r.values[1]) + " " +
                   std::to_string(r.values[2]));
    }
    bool OnValue(uint32_t value) override { return Add("value " + std::to_string(value)); }
    bool OnKeyUp(uint32_t code, uint32_t ch) override {
        return Add("up " + std::to_string(code) + " " + std::to_string(ch));
    }
    bool OnKeyDown(uint32_t code, uint32_t ch, uint32_t flag) override {
        return Add("down " + std::to_string(code) + " " + std::to_string(ch) + " " +
                   std::to_string(flag));
    }
    // Characters are written as numbers: code 30, character 97 and repeat 1 give "press 30 97 1".
    bool OnKeyPress(uint32_t code, uint32_t ch, uint32_t repeat) override {
        return Add("press " + std::to_string(code) + " " + std::to_string(ch) + " " +
                   std::to_string(repeat));
    }
    // Answers true without a line and without touching the pointer, so polls never appear between
    // the lines a test compares.
    bool OnJoystickPoll(Joystick*) override { return true; }
    // The length sets the end, so zero bytes inside the data are kept.
    bool OnData(const uint8_t* data, size_t length) override {
        return Add("data " + std::string(reinterpret_cast<const char*>(data), length));
    }
    bool OnInputMethodNotice1() override { return Add("ime 1"); }
    bool OnInputMethodNotice2() override { return Add("ime 2"); }
    bool OnInputMethodNotice3() override { return Add("ime 3"); }
    bool OnInputMethodNotice4() override { return Add("ime 4"); }

    // The calls other than joystick polls, then forgotten.
    std::vector<std::string> Take() {
        // The swap leaves the member list empty, so a second call straight after gives nothing.
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

private:
    bool Add(std::string line) {
        calls.push_back(std::move(line));
        return true;
    }
};
