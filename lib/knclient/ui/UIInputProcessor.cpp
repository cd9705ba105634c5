/*
 * Translates key, mouse and input method events into UIMessage values and appends them to mQueue,
 * which FlushMessages later hands to the UI manager in order. Both mouse paths, OnMouseInput and
 * PollCursor, share the remembered button states, so a change noticed by one is not announced
 * again by the other. Modifier flags are read from the devices when a message is built, not when
 * it is delivered.
 */
#include "knclient/ui/UIInputProcessor.h"

#include <algorithm>

#include "knclient/input/InputDeviceSet.h"
#include "knclient/ui/UIKeyCodes.h"
#include "platform/input/InputDevices.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kWheelStep = 120;
constexpr uint32_t kLeftBit = 0x1;
constexpr uint32_t kRightBit = 0x2;
constexpr uint32_t kMiddleBit = 0x4;

}  // namespace FILE_LOCAL
}  // namespace

UIInputProcessor::UIInputProcessor(platform::input::InputDevices* devices) : mDevices(devices) {}

platform::input::InputDevices* UIInputProcessor::Devices() const {
    // The fallback is looked up on each call and may itself be null, which is why callers test the
    // result.
    return mDevices != nullptr ? mDevices : InputDeviceSet::Get().GetDevices();
}

bool UIInputProcessor::IsPrintable(uint32_t character) {
    return character >= 0x20 && !(character >= 0x7F && character <= 0x9F);
}

bool UIInputProcessor::TranslateKey(uint32_t scanCode, uint32_t character, UIMessage& out) {
    if (scanCode == 0) {
        out.key = static_cast<uint16_t>(character);
        return true;
    }
    // Guards the narrowing below: 0x110 would otherwise become 0x10 and pass for Q.
    if (scanCode > 0xFF) {
        return false;
    }
    const uint16_t key = UIKeyFromScanCode(static_cast<uint8_t>(scanCode));
    if (key == 0) {
        return false;
    }
    out.key = key;
    return true;
}

void UIInputProcessor::FillModifiers(UIMessage& message, bool withButtons) const {
    // Without devices the state keeps the defaults of PointerState, and the flags are filled from
    // those.
    platform::input::PointerState state;
    if (platform::input::InputDevices* devices = Devices()) {
        devices->GetPointerState(state);
    }
    message.leftShift = state.leftShift ? 1 : 0;
    message.rightShift = state.rightShift ? 1 : 0;
    message.leftControl = state.leftControl ? 1 : 0;
    message.rightControl = state.rightControl ? 1 : 0;
    message.leftAlt = state.leftAlt ? 1 : 0;
    message.rightAlt = state.rightAlt ? 1 : 0;
    // A caller that passes false sets the button flags itself, as OnMouseInput does from its
    // report.
    if (withButtons) {
        message.leftButton = state.left ? 1 : 0;
        message.middleButton = state.middle ? 1 : 0;
        message.rightButton = state.right ? 1 : 0;
    }
}

void UIInputProcessor::OnKeyDown(uint32_t scanCode, uint32_t character, uint32_t repeat) {
    UIMessage message;
    if (!TranslateKey(scanCode, character, message)) {
        return;
    }
    message.scanCode = scanCode;
    message.keyFlag = repeat != 0 ? 1 : 0;
    // Scan code 0 with 'a' gives a Character message with key 'a'; scan code 0x1E with character 0
    // gives a KeyDown with key 'A'.
    message.kind = IsPrintable(character) ? UIMessage::Character : UIMessage::KeyDown;
    FillModifiers(message, true);
    mQueue.push_back(message);
}

// The release carries only its key and kind; the scan code, repeat flag and modifiers keep the
// message's defaults.
void UIInputProcessor::OnKeyUp(uint32_t scanCode, uint32_t character) {
    UIMessage message;
    if (!TranslateKey(scanCode, character, message)) {
        return;
    }
    message.kind = UIMessage::KeyUp;
    mQueue.push_back(message);
}

void UIInputProcessor::OnMouseInput(const MouseEvent& state) {
    UIManager* manager = UIManager::GetInstance();
    const UIPage* root = manager->GetRootPage();
    if (root == nullptr) {
        return;
    }
    // A placed pointer gives the position itself: its movement is the jump
    // there and is not added again.
    const UIPoint from = state.placed ? UIPoint(0, 0) : manager->GetLastMouseCoord();
    const int64_t dx = state.placed ? state.placedX : state.x;
    const int64_t dy = state.placed ? state.placedY : state.y;
    // In 64 bits: a wild report must not wrap the sum.
    const int64_t x = std::clamp<int64_t>(int64_t{from.x} + dx, 0, root->GetWidth());
    const int64_t y = std::clamp<int64_t>(int64_t{from.y} + dy, 0, root->GetHeight());
    UIMessage message = UIMessage::Make(UIMessage::MouseMove,
                                        UIPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)));
    const bool left = (state.buttons & FILE_LOCAL::kLeftBit) != 0;
    const bool right = (state.buttons & FILE_LOCAL::kRightBit) != 0;
    const bool middle = (state.buttons & FILE_LOCAL::kMiddleBit) != 0;
    FillModifiers(message, false);
    message.leftButton = left ? 1 : 0;
    message.middleButton = middle ? 1 : 0;
    message.rightButton = right ? 1 : 0;
    // The move is queued first, so the wheel and button messages, which are copies of it, arrive
    // after the pointer has reached their position.
    mQueue.push_back(message);
    if (state.wheel != 0) {
        UIMessage wheel = message;
        wheel.kind = UIMessage::MouseWheel;
        // The division drops the fraction, so 240 gives 2 and -120 gives -1. Clamping before the
        // cast keeps a huge report from changing sign.
        wheel.wheelDelta = static_cast<int16_t>(
            std::clamp<int32_t>(state.wheel / FILE_LOCAL::kWheelStep, INT16_MIN, INT16_MAX));
        mQueue.push_back(wheel);
    }
    AppendButtonChanges(message, left, right, middle);
}

void UIInputProcessor::AppendButtonChanges(UIMessage message, bool left, bool right, bool middle) {
    const struct {
        bool now;
        // A reference to the member, so the write in the loop updates mLeft, mRight or mMiddle
        // even though the array is const.
        bool& remembered;
        int32_t press;
        int32_t release;
    } buttons[] = {
        {left, mLeft, UIMessage::LeftButtonDown, UIMessage::LeftButtonUp},
        {right, mRight, UIMessage::RightButtonDown, UIMessage::RightButtonUp},
        {middle, mMiddle, UIMessage::MiddleButtonDown, UIMessage::MiddleButtonUp},
    };
    for (const auto& button : buttons) {
        if (button.now == button.remembered) {
            continue;
        }
        button.remembered = button.now;
        // Only the kind changes between messages. If left and right go down together, both presses
        // already carry both button flags.
        message.kind = button.now ? button.press : button.release;
        mQueue.push_back(message);
    }
}

void UIInputProcessor::PollCursor() {
    platform::input::PointerState state;
    if (platform::input::InputDevices* devices = Devices()) {
        devices->GetPointerState(state);
    }
    UIMessage message = UIMessage::Make(UIMessage::MouseMove, UIPoint(state.x, state.y));
    FillModifiers(message, true);
    mQueue.push_back(message);
    AppendButtonChanges(message, state.left, state.right, state.middle);
}

void UIInputProcessor::PostNotification(uint32_t argument, int32_t type) {
    (void)argument;
    // The range test relies on the input method kinds being numbered consecutively.
    if (type < UIMessage::ImeCompositionChanged || type > UIMessage::ImeCompositionEnded) {
        return;
    }
    UIMessage message;
    message.kind = type;
    mQueue.push_back(message);
}

void UIInputProcessor::FlushMessages() {
    // Taken first: handling a message may queue more, which wait for the
    // next flush.
    mDelivering.swap(mQueue);
    UIManager* manager = UIManager::GetInstance();
    for (const UIMessage& message : mDelivering) {
        (void)manager->ProcessEvent(message);
    }
    mDelivering.clear();
}
