/*
 * Polls the input devices once per frame and turns the result into an ordered list of UI messages.
 * Cursor, held modifiers and button states persist between calls, and MakeMessage stamps them on
 * each message. ReadFrame therefore updates that state before it makes the message that reports
 * the change, and takes keys first, then text, then the mouse.
 */
#include "ui_demo/UIDemoInput.h"

#include <algorithm>

#include "knclient/ui/UIKeyCodes.h"

namespace ui_demo {

namespace pi = platform::input;

UIDemoInput::UIDemoInput(pi::InputDevices& devices, UIPoint screen)
    : mDevices(devices), mScreen(screen), mCursor(screen.x / 2, screen.y / 2) {
    (void)mDevices.AcquireKeyboard();
    (void)mDevices.SetUpMouse(false);
}

UIMessage UIDemoInput::MakeMessage(int32_t kind) const {
    // Copies the flags as they are at this moment, so a key read before Shift in the same frame
    // does not carry the Shift flag.
    UIMessage message = mHeld;
    message.kind = kind;
    message.location = mCursor;
    return message;
}

std::vector<UIMessage> UIDemoInput::ReadFrame() {
    std::vector<UIMessage> out;
    std::vector<pi::KeyData> keys;
    (void)mDevices.ReadKeyboard(keys);
    for (const pi::KeyData& key : keys) {
        // The message's flag of each modifier, in UIModifierKey's order.
        static constexpr uint8_t UIMessage::*kFlags[] = {nullptr,
                                                         &UIMessage::leftShift,
                                                         &UIMessage::rightShift,
                                                         &UIMessage::leftControl,
                                                         &UIMessage::rightControl,
                                                         &UIMessage::leftAlt,
                                                         &UIMessage::rightAlt};
        // Excluding None also keeps the null pointer at index 0 of kFlags from being used.
        if (const auto modifier = UIModifierFromScanCode(key.scanCode);
            modifier != UIModifierKey::None) {
            mHeld.*kFlags[static_cast<size_t>(modifier)] = key.down ? 1 : 0;
            continue;
        }
        // A scan code that maps to 0 yields no message.
        if (const uint16_t code = UIKeyFromScanCode(key.scanCode)) {
            UIMessage message = MakeMessage(key.down ? UIMessage::KeyDown : UIMessage::KeyUp);
            message.key = code;
            message.scanCode = key.scanCode;
            out.push_back(message);
        }
    }
    std::u16string text;
    mDevices.ReadText(text);
    // A character outside the basic plane arrives as two messages, one per surrogate. All carry
    // the flags left after the frame's last key.
    for (const char16_t unit : text) {
        UIMessage message = MakeMessage(UIMessage::Character);
        message.key = unit;
        out.push_back(message);
    }
    pi::MouseState mouse;
    if (mDevices.ReadMouse(mouse) != pi::ReadResult::kOk) {
        // Without a mouse reading, the key and text messages are still delivered, and cursor and
        // buttons stay as they were.
        return out;
    }
    if (mouse.x != 0 || mouse.y != 0) {
        // Motion is relative: on a width of 1024, 1000 plus 50 stops at 1023. The screen must be
        // at least one pixel each way for the clamp's bounds to be valid.
        mCursor.x = std::clamp(mCursor.x + mouse.x, 0, mScreen.x - 1);
        mCursor.y = std::clamp(mCursor.y + mouse.y, 0, mScreen.y - 1);
        out.push_back(MakeMessage(UIMessage::MouseMove));
    }
    // Primary, secondary and middle button, as the device orders them.
    static constexpr int32_t kDown[3] = {UIMessage::LeftButtonDown, UIMessage::RightButtonDown,
                                         UIMessage::MiddleButtonDown};
    static constexpr int32_t kUp[3] = {UIMessage::LeftButtonUp, UIMessage::RightButtonUp,
                                       UIMessage::MiddleButtonUp};
    for (int i = 0; i < 3; ++i) {
        const uint8_t down = (mouse.buttons[i] & 0x80) != 0 ? 1 : 0;
        // Only a change since the last reading makes a message; a button kept down is silent.
        if (down == mButtons[i]) {
            continue;
        }
        mButtons[i] = down;
        (i == 0 ? mHeld.leftButton : i == 1 ? mHeld.rightButton : mHeld.middleButton) = down;
        out.push_back(MakeMessage(down != 0 ? kDown[i] : kUp[i]));
    }
    if (mouse.wheel != 0) {
        UIMessage message = MakeMessage(UIMessage::MouseWheel);
        // Clamped before narrowing: 40000 becomes 32767, where the cast alone would wrap to a
        // negative number.
        message.wheelDelta = static_cast<int16_t>(std::clamp(mouse.wheel, -32768, 32767));
        out.push_back(message);
    }
    return out;
}

}  // namespace ui_demo
