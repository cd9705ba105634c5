#pragma once
#include <cstdint>

// The UI key code of a keyboard scan code (set 1, 0x80 and up for the
// extended keys): letters and digits as their upper-case character, the
// editing and moving keys as 0x1000 plus their virtual-key code, Enter,
// Escape and Space as their character; 0 for every other key, which the UI
// is not sent.  Function and keypad keys are never given the numbers that
// the UI reads as copy, paste, cut and undo (numpad 3, F7, F9 and F11 share
// those virtual-key codes), so pressing one of them never edits text.
uint16_t UIKeyFromScanCode(uint8_t scanCode);

// The modifier keys, which the UI sees only as flags on each message.
enum class UIModifierKey : uint8_t {
    None,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
};
UIModifierKey UIModifierFromScanCode(uint8_t scanCode);
