// The client UI module's input routing: the key, button, wheel, controller
// and mouse handlers that feed the key maps, the UI input processor, a
// waiting key-binding editor and the game.
#include "knclient/ui/frame/KorvaneUIInput.h"

#include <algorithm>
#include <cmath>

#include "knclient/engine/ClientSettings.h"
#include "knclient/input/Joystick.h"
#include "knclient/input/KeyChord.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/input/Keyboard.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/UIInputProcessor.h"
#include "ui/UIInputMethod.h"
#include "ui/UIManager.h"

namespace {
namespace FILE_LOCAL {

// Key-map modifier bits.
constexpr uint16_t kShift = 1;
// ReadKeyMapModifiers ORs these bits together, so Shift with Alt held reads as 5.
constexpr uint16_t kCtrl = 2;
constexpr uint16_t kAlt = 4;

// Mouse acceleration while the UI has the mouse.
constexpr float kAccelerationSpeed = 250.0f;

// A hat's raw value is its angle in hundredths of a degree.
constexpr int32_t kHatFullTurn = 36000;
constexpr int32_t kHatQuarter = 9000;

// The directions (0 up, 1 right, 2 down, 3 left) whose window of 9000
// centred on 0, 9000, 18000, 27000 and 36000 (upper ends clamped to 36000)
// holds the value: 4500 is both up and right.
uint32_t HatDirections(int32_t raw) {
    // A negative value, such as the -1 of a centred hat, points nowhere and gives no bits.
    if (raw < 0) {
        return 0;
    }
    uint32_t bits = 0;
    // Five windows serve four directions, because up lies on both sides of the wrap. 35000 falls
    // only in window 4 (31500 to 36000), which the modulo folds back to bit 0, the same bit that
    // 500 sets through window 0.
    for (int32_t window = 0; window <= 4; ++window) {
        const int32_t centre = window * kHatQuarter;
        const int32_t low = centre - kHatQuarter / 2;
        const int32_t high = std::min(centre + kHatQuarter / 2, kHatFullTurn);
        // Both ends are inclusive, so neighbouring windows share their boundary: 13500 ends window
        // 1 and starts window 2, giving bits 2 and 4, or 6 for right and down together.
        if (raw >= low && raw <= high) {
            bits |= 1u << (window % 4);
        }
    }
    return bits;
}

}  // namespace FILE_LOCAL
}  // namespace

// Null unless the options window is visible and its editor is waiting. The handlers ask again for
// each event, so none of them keeps a pointer to an editor that has since stopped waiting.
KorvaneUIKeyEditor* KorvaneUIInput::WaitingKeyEditor() const {
    if (mUI.mVideoUI == nullptr || !mUI.mVideoUI->IsVisible()) {
        return nullptr;
    }
    KorvaneUIKeyEditor* editor = mUI.mVideoUI->GetKeyEditor();
    return editor != nullptr && editor->IsWaitingForInput() ? editor : nullptr;
}

void KorvaneUIInput::NoteInput() {
    // The stamp is the frame's time, not the event's own. UpdateIdle runs later in the same frame,
    // so it then sees an elapsed time of 0.
    mUI.mLastInputTime = mUI.mNow;
}

uint16_t KorvaneUIInput::ReadKeyMapModifiers(uint32_t releasedCode) {
    const Win32Keyboard* keyboard = Win32Keyboard::GetInstance();
    auto down = [keyboard, releasedCode](uint16_t code) {
        // The keyboard still shows the released key as down here, so it is left out by its code.
        // Letting go of left Shift while left Alt is held gives 4, but with right Shift also held
        // the shift bit stays and the result is 5.
        return code != releasedCode &&
               (keyboard->GetKeyState(static_cast<uint8_t>(code)) & Win32Keyboard::kDown) != 0;
    };
    uint16_t bits = 0;
    if (down(keycode::kLeftShift) || down(keycode::kRightShift)) {
        bits |= FILE_LOCAL::kShift;
    }
    if (down(keycode::kLeftCtrl) || down(keycode::kRightCtrl)) {
        bits |= FILE_LOCAL::kCtrl;
    }
    if (down(keycode::kLeftAlt) || down(keycode::kRightAlt)) {
        bits |= FILE_LOCAL::kAlt;
    }
    return bits;
}

void KorvaneUIInput::PressCode(uint32_t code) {
    KeyMapManager& keys = mUI.Context().keyMaps;
    // Reports repeat a button for as long as it is held. Only the change from up to down gets past
    // this test, so the command runs once per press.
    if (keys.IsKeyDown(code)) {
        return;
    }
    keys.PressKey(code);
    int32_t action = -1;
    int32_t set = -1;
    if (keys.FindEventAction(code, action, set, -1)) {
        mUI.ExecuteKeyCommand(action);
    }
}

void KorvaneUIInput::ReleaseCode(uint32_t code) {
    mUI.Context().keyMaps.ReleaseKey(code);
}

bool KorvaneUIInput::OnMouse(const MouseEvent& event) {
    NoteInput();
    // The waiting editor sees the event but does not take it alone: the buttons and the movement
    // are still handled below, unlike in OnJoystickValue.
    if (KorvaneUIKeyEditor* editor = WaitingKeyEditor()) {
        editor->OnMouseInput(event);
    }
    for (uint32_t i = 0; i < KorvaneUI::kMouseButtonCount; ++i) {
        const uint32_t code = KorvaneUI::kFirstMouseCode + i;
        // Bit i stands for code kFirstMouseCode + i: buttons of 5 press the first and third codes
        // and release the others. Presses need the UI to be without the mouse, but releases do
        // not, so a button held when the UI takes the mouse can still come up.
        if ((event.buttons & (1u << i)) != 0) {
            if (!mUI.mUIMouse) {
                PressCode(code);
            }
        } else {
            // A click between two polls goes down and up in this frame, as
            // a key tapped within a frame does: its action holds for the
            // frame.
            if ((event.tapped & (1u << i)) != 0 && !mUI.mUIMouse) {
                PressCode(code);
            }
            ReleaseCode(code);
        }
    }
    // A wheel step stays down until the zero report after it.
    if (event.wheel != 0) {
        // Two steps the same way with no zero report between them count as one press, since
        // PressCode ignores a code that is already down.
        if (!mUI.mUIMouse) {
            PressCode(event.wheel > 0 ? KorvaneUI::kWheelUpCode : KorvaneUI::kWheelDownCode);
        }
    } else {
        ReleaseCode(KorvaneUI::kWheelUpCode);
        ReleaseCode(KorvaneUI::kWheelDownCode);
    }
    // Without movement the game has nothing more to do. The UI goes on, because a click or a wheel
    // step on a still pointer must reach the input processor below.
    if (event.x == 0 && event.y == 0 && !mUI.mUIMouse) {
        return true;
    }
    int32_t dx = event.x;
    int32_t dy = event.y;
    const uint32_t mouseFlags = mUI.mSessions != nullptr ? mUI.mSessions->GetMouseFlags() : 0;
    if (mUI.mUIMouse) {
        // The floor keeps a frame of zero length from dividing by zero.
        const float seconds = std::max(mUI.mFrameSeconds, 0.000001f);
        const float speed = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx +
                                                         static_cast<double>(dy) * dy)) /
                            seconds;
        // Above 250 counts a second, the excess speed counts three times. A dx of 10 in 0.02 s is
        // a speed of 500, so the scale is (250 + 3 * 250) / 500 = 2 and dx becomes 20. At exactly
        // 250 the scale is 1, so the cursor does not jump at the threshold.
        if (speed >= FILE_LOCAL::kAccelerationSpeed) {
            const float scale =
                (FILE_LOCAL::kAccelerationSpeed + 3.0f * (speed - FILE_LOCAL::kAccelerationSpeed)) /
                speed;
            dx = static_cast<int32_t>(std::trunc(static_cast<float>(dx) * scale));
            dy = static_cast<int32_t>(std::trunc(static_cast<float>(dy) * scale));
        }
    } else {
        const float sensitivity =
            mUI.mSessions != nullptr ? mUI.mSessions->GetMouseSensitivity() : 1.0f;
        dx = static_cast<int32_t>(std::trunc(static_cast<float>(dx) * sensitivity));
        dy = static_cast<int32_t>(std::trunc(static_cast<float>(dy) * sensitivity));
    }
    if ((mouseFlags & KorvaneUISessions::kMouseSmoothFlag) != 0) {
        // Each step is averaged with the previous smoothed result, not with the previous raw step.
        // Steady steps of 10 from rest come out as 5, 7 and 8, as the fraction is dropped each
        // time.
        dx = static_cast<int32_t>(std::trunc((mSmoothX + dx) * 0.5f));
        dy = static_cast<int32_t>(std::trunc((mSmoothY + dy) * 0.5f));
        mSmoothX = dx;
        mSmoothY = dy;
    } else {
        // Cleared while smoothing is off, so that switching it on does not blend in an old step.
        mSmoothX = 0;
        mSmoothY = 0;
    }
    if (mUI.mUIMouse && mUI.mInputProcessor) {
        // Our own cursor moves by the relative report; the desktop's is read
        // where it stands.
        if ((mUI.Context().settings.stateFlags & ClientSettings::kStateExclusiveMouse) != 0) {
            // Only the movement is replaced; buttons and wheel go to the UI as reported.
            MouseEvent moved = event;
            moved.x = dx;
            moved.y = dy;
            mUI.mInputProcessor->OnMouseInput(moved);
        } else {
            mUI.mInputProcessor->PollCursor();
        }
        mUI.mInputProcessor->FlushMessages();
    }
    // Inverted only after the UI has had its share, so the option turns the game's view and never
    // the cursor.
    if ((mouseFlags & KorvaneUISessions::kMouseInvertFlag) != 0) {
        dy = -dy;
    }
    // Not an alternative to the UI branch: a shown page that wants "Shared" input can leave both
    // modes on, and the same step then moves the cursor and turns the view.
    if (mUI.mGameMouse && mUI.mSessions) {
        mUI.mSessions->ApplyMouseLook(-dx, dy, event.buttons);
    }
    return true;
}

bool KorvaneUIInput::OnJoystickValue(const JoystickValueRecord& record) {
    DirectInputJoystick* joystick = DirectInputJoystick::GetInstance();
    // The device hears of the event first (a replayed one sets its state).
    if (joystick != nullptr) {
        joystick->OnEvent(record);
    }
    // A waiting key-binding editor takes the controller alone.
    if (KorvaneUIKeyEditor* editor = WaitingKeyEditor()) {
        editor->OnJoystickInput(record);
        return true;
    }
    if (record.kind == kJoystickButtons) {
        NoteInput();
        // Button numbers come from the device, so without one no code can be worked out.
        if (joystick == nullptr) {
            return true;
        }
        const uint32_t buttons = static_cast<uint32_t>(record.values[0]);
        // The buttons arrive as bits of one 32-bit word, so a larger count would shift past its
        // end.
        const int32_t count = std::min(joystick->GetButtonCount(record.device), 32);
        for (int32_t b = 0; b < count; ++b) {
            const int32_t key = joystick->GetGlobalButtonIndex(record.device, b, false);
            if (key < 0) {
                continue;
            }
            const uint32_t code = KorvaneUI::kFirstJoystickButtonCode + static_cast<uint32_t>(key);
            if ((buttons & (1u << b)) != 0) {
                PressCode(code);
            } else {
                ReleaseCode(code);
            }
        }
    } else if (record.kind == kJoystickAxes) {
        // Axis reports restart the idle count only when there is a player to steer.
        if (mUI.mSessions != nullptr && mUI.mSessions->HasPlayer()) {
            NoteInput();
            mUI.mSessions->ApplyJoystick(record);
        }
    } else if (record.kind == kJoystickHats) {
        NoteInput();
        for (int32_t hat = 0; hat < static_cast<int32_t>(KorvaneUI::kHatCount); ++hat) {
            // Without a device the hats keep their own numbers.
            const int32_t key =
                joystick != nullptr ? joystick->GetGlobalHatIndex(record.device, hat) : hat;
            if (key < 0) {
                continue;
            }
            // Each hat owns four codes in a row, in the order up, right, down, left: hat 2 starts
            // at offset 8 and its right is offset 9.
            const uint32_t first = KorvaneUI::kFirstHatCode + 4 * static_cast<uint32_t>(key);
            for (uint32_t d = 0; d < 4; ++d) {
                // All four go up before the new ones go down, so a hat rolled from up to right
                // does not leave up held.
                ReleaseCode(first + d);
            }
            const int32_t value = record.values[hat];
            if (value == -1) {
                continue;
            }
            const uint32_t directions = FILE_LOCAL::HatDirections(value);
            for (uint32_t d = 0; d < 4; ++d) {
                if ((directions & (1u << d)) != 0) {
                    PressCode(first + d);
                }
            }
        }
    }
    return true;
}

bool KorvaneUIInput::OnValue(uint32_t) {
    return true;
}

bool KorvaneUIInput::OnKeyUp(uint32_t keyCode, uint32_t character) {
    NoteInput();
    // A release always reaches the key maps, so no key stays held across a
    // capture.
    if (keyCode != 0) {
        mUI.Context().keyMaps.ReleaseKey(keyCode);
    }
    if (mUI.mUIKeyboard && mUI.mInputProcessor) {
        mUI.mInputProcessor->OnKeyUp(keyCode, character);
        mUI.mInputProcessor->FlushMessages();
    }
    if (KorvaneUIKeyEditor* editor = WaitingKeyEditor()) {
        editor->OnKeyReleased(keyCode, ReadKeyMapModifiers(keyCode));
    }
    return true;
}

bool KorvaneUIInput::OnKeyDown(uint32_t keyCode, uint32_t, uint32_t) {
    NoteInput();
    // This only records the key as held, for the actions the key maps report; commands are run
    // from OnKeyPress. A waiting editor hears the key even under a capture.
    if (!mUI.mKeyboardCapture && keyCode != 0) {
        mUI.Context().keyMaps.PressKey(keyCode);
    }
    if (KorvaneUIKeyEditor* editor = WaitingKeyEditor()) {
        editor->OnKeyPressed(keyCode, ReadKeyMapModifiers());
    }
    return true;
}

bool KorvaneUIInput::OnKeyPress(uint32_t keyCode, uint32_t character, uint32_t repeat) {
    if (keyCode == 0 && character == 0) {
        return true;
    }
    // While the input method is composing, keys belong to the text: the UI still gets them, but
    // they run no command.
    const bool composing = !UIInputMethod::State().composition.empty();
    bool captured = (keyCode <= 0xFF && keyCode != 0 && mUI.mKeyboardCapture) || composing;
    if (mUI.mUIKeyboard && mUI.mInputProcessor) {
        mUI.mInputProcessor->OnKeyDown(keyCode, character, repeat);
        mUI.mInputProcessor->FlushMessages();
    }
    // The camera is asked before the command lookup, so a character it takes does not also run the
    // key's command.
    if (mUI.mGameKeyboard && character != 0 && mUI.mSessions != nullptr &&
        mUI.mSessions->OfferCameraCharacter(character)) {
        captured = true;
    }
    // A nonzero repeat stops here, so holding a key down runs its command once.
    if (repeat != 0 || captured || mUI.mKeyboardCapture || keyCode == 0) {
        return true;
    }
    const KeyMapManager& keys = mUI.Context().keyMaps;
    int32_t action = -1;
    int32_t set = -1;
    // The first lookup finds the set that binds the key, and the second is given that set when it
    // looks for a command. A key with no action in the first lookup never reaches the second.
    if (!keys.FindAction(keyCode, action, set, -1)) {
        return true;
    }
    int32_t eventSet = -1;
    if (keys.FindEventAction(keyCode, action, eventSet, set)) {
        mUI.ExecuteKeyCommand(action);
    }
    return true;
}

bool KorvaneUIInput::OnJoystickPoll(Joystick*) {
    return true;
}

bool KorvaneUIInput::OnData(const uint8_t* data, size_t length) {
    // UpdateWorldSession delivers recorded packets through here in place of pumping the live
    // sessions. Without sessions the packet is dropped.
    if (mUI.mSessions) {
        mUI.mSessions->ReceiveReplayedPacket(data, length);
    }
    return true;
}

bool KorvaneUIInput::PostInputNotice(int32_t type) {
    if (mUI.mInputProcessor) {
        mUI.mInputProcessor->PostNotification(0, type);
        mUI.mInputProcessor->FlushMessages();
    }
    return true;
}

bool KorvaneUIInput::OnInputMethodNotice1() {
    return PostInputNotice(UIMessage::ImeCompositionChanged);
}

bool KorvaneUIInput::OnInputMethodNotice2() {
    return PostInputNotice(UIMessage::ImeCompositionEnded);
}

bool KorvaneUIInput::OnInputMethodNotice3() {
    return PostInputNotice(UIMessage::ImeCandidatesChanged);
}

bool KorvaneUIInput::OnInputMethodNotice4() {
    return PostInputNotice(UIMessage::ImeCandidatesClosed);
}

void KorvaneUIInput::ReleaseHeldCodes() {
    KeyMapManager& keys = mUI.Context().keyMaps;
    // The upper bound is itself a code and is included. Going through the key maps directly runs
    // no command and leaves the idle count alone.
    for (uint32_t code = 0; code <= keycode::kHighest; ++code) {
        if (keys.IsKeyDown(code)) {
            keys.ReleaseKey(code);
        }
    }
}
