#pragma once
#include <vector>

#include "platform/input/InputDevices.h"
#include "ui/UIMessage.h"

namespace ui_demo {

// Turns what the input devices read in one frame into UI messages: keys
// (modifiers as flags only), then each UTF-16 unit of typed text as a
// Character, then the mouse, which moves a cursor kept inside the screen.
class UIDemoInput {
public:
    UIDemoInput(platform::input::InputDevices& devices, UIPoint screen);

    // The messages of the frame, in order.
    std::vector<UIMessage> ReadFrame();

private:
    UIMessage MakeMessage(int32_t kind) const;

    platform::input::InputDevices& mDevices;
    UIPoint mScreen;
    UIPoint mCursor;
    // Flags of the modifiers and buttons held, in the message's layout.
    UIMessage mHeld;
    uint8_t mButtons[3] = {};
};

}  // namespace ui_demo
