// Input recordings from outside: every frame of the file is loaded and
// dispatched as a replay, with its data blocks delivered.
#include <cstdio>
#include <cstring>

#include "FuzzTarget.h"
#include "core/GameClock.h"
#include "knclient/input/InputInterface.h"
#include "knclient/input/InputSystem.h"

namespace inputreplayfuzz {

// Plays the input back as a recording: a stream over the bytes feeds an input system, and what
// each loaded frame holds goes to a handler that counts the call and returns true. The clock is
// set before the replay starts, and frames load only once StartReplay has accepted the stream.
class Counter : public InputInterface {
public:
    size_t calls = 0;
    bool OnMouse(const MouseEvent&) override { return Count(); }
    bool OnJoystickValue(const JoystickValueRecord&) override { return Count(); }
    bool OnValue(uint32_t) override { return Count(); }
    bool OnKeyUp(uint32_t, uint32_t) override { return Count(); }
    bool OnKeyDown(uint32_t, uint32_t, uint32_t) override { return Count(); }
    bool OnKeyPress(uint32_t, uint32_t, uint32_t) override { return Count(); }
    bool OnJoystickPoll(Joystick*) override { return Count(); }
    bool OnData(const uint8_t* data, size_t length) override {
        // Reading the first byte touches the delivered memory, so a bad pointer shows up under a
        // memory checker; an empty block is not read.
        calls += length > 0 ? data[0] & 1 : 0;
        return Count();
    }
    bool OnInputMethodNotice1() override { return Count(); }
    bool OnInputMethodNotice2() override { return Count(); }
    bool OnInputMethodNotice3() override { return Count(); }
    bool OnInputMethodNotice4() override { return Count(); }

private:
    bool Count() {
        ++calls;
        return true;
    }
};

}  // namespace inputreplayfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GameClock clock(GameClockCounter{}, 0, false);
    if (size == 0) {
        return 0;
    }
    // The cast is only for fmemopen's parameter type; mode "rb" does not write to the buffer.
    std::FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (stream == nullptr) {
        return 0;
    }
    InputSystem system;
    system.SetClock(&clock);
    if (!system.StartReplay(stream)) {
        return 0;
    }
    inputreplayfuzz::Counter target;
    // The cap ends a replay that would go on loading frames.
    for (int frame = 0; frame < 100000 && system.LoadReplayFrame(); ++frame) {
        system.Dispatch(target);
        system.DeliverData(8, target);
        system.DeliverData(9, target);
    }
    return 0;
}
