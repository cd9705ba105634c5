/*
 * Sets up, reads and releases the mouse through the one InputDeviceSet that Services holds.
 * SetUpMouse has to succeed before PollMouse reads the device; each poll then adds at most one
 * entry to the mouse queue. ReleaseInputDevices ends this and also destroys the keyboard and
 * joystick instances, after which PollMouse returns 0 until the mouse is set up again.
 */
#include "knclient/input/InputDeviceSet.h"

#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/diagnostics/Output.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/InputEvents.h"
#include "knclient/input/Joystick.h"
#include "knclient/input/Keyboard.h"
#include "platform/input/InputDevices.h"
#include "platform/os/MessageBox.h"

using platform::input::ReadResult;

namespace {
namespace FILE_LOCAL {

constexpr const char* kExclusiveRefused =
    "DirectInputDevice8->SetCooperativeLevel( DISCL_EXCLUSIVE | DISCL_FOREGROUND ) failed";

// Tells the player why the mouse cannot be used; the set-up's failure value.
int32_t Fail(const char* text) {
    platform::os::ShowMessageBox("", text, platform::os::MessageBoxIcon::kError);
    return InputDeviceSet::kFailed;
}

}  // namespace FILE_LOCAL
}  // namespace

InputDeviceSet& InputDeviceSet::Get() {
    return Services::Require<InputDeviceSet>();
}

int32_t SetUpMouse() {
    InputDeviceSet& set = InputDeviceSet::Get();
    if (set.mDevices == nullptr) {
        return FILE_LOCAL::Fail("DirectInput8Create failed");
    }
    ClientSettings& settings = ClientSettings::Get();
    bool exclusive = (settings.stateFlags & ClientSettings::kStateExclusiveMouse) != 0;
    if (!set.mDevices->SetUpMouse(exclusive)) {
        if (exclusive) {
            return FILE_LOCAL::Fail(FILE_LOCAL::kExclusiveRefused);
        }
        // Shared use refused: ask for the mouse to ourselves instead.
        settings.stateFlags |= ClientSettings::kStateExclusiveMouse;
        // The flag is already set at this point and stays set, so a later set-up asks for
        // exclusive use at once.
        if (!set.mDevices->SetUpMouse(true)) {
            return FILE_LOCAL::Fail(FILE_LOCAL::kExclusiveRefused);
        }
    }
    set.mMouseSetUp = true;
    return InputDeviceSet::kOk;
}

int32_t AcquireMouse() {
    InputDeviceSet& set = InputDeviceSet::Get();
    if (set.GetDevices() == nullptr || !set.GetDevices()->HasMouse()) {
        return 1;
    }
    // The result is not looked at: 0 means that a mouse was there and was asked for, not that it
    // was acquired.
    set.GetDevices()->AcquireMouse();
    return 0;
}

int32_t PollMouse() {
    InputDeviceSet& set = InputDeviceSet::Get();
    // Lost focus or a missing set-up is not a failure: 0 is returned, nothing is queued and the
    // last button state stays.
    if ((ClientSettings::Get().stateFlags & ClientSettings::kStateFocusLost) != 0 ||
        set.mDevices == nullptr || !set.mMouseSetUp) {
        return 0;
    }
    platform::input::MouseState state;
    ReadResult result = set.mDevices->ReadMouse(state);
    // Repeats for as long as the device reports itself lost; a refused acquire ends the loop with
    // a failure.
    while (result == ReadResult::kLost) {
        if (!set.mDevices->AcquireMouse()) {
            return InputDeviceSet::kFailed;
        }
        Output::Trace(Output::Instance(), "UpdateInputState: Mouse input reacquired\n");
        result = set.mDevices->ReadMouse(state);
    }
    if (result != ReadResult::kOk) {
        Output::Trace(Output::Instance(), "UpdateInputState: unexpected error: 0x%08X\n",
                      static_cast<uint32_t>(InputDeviceSet::kFailed));
        return InputDeviceSet::kFailed;
    }
    // The device layer reports buttons by function (primary first), so the
    // desktop's swapped-buttons setting is already applied.
    uint32_t buttons = 0;
    for (int i = 0; i < 8; ++i) {
        // The high bit of a button's byte means down. Buttons 0 and 2 held give 1 + 4 = 5.
        if ((state.buttons[i] & 0x80) != 0) {
            buttons |= 1u << i;
        }
    }
    // A button pressed and let go again since the last poll is up now, yet
    // was clicked: reported as a tap, so the click is not lost.
    const uint32_t tapped = state.pressed & ~buttons & 0xFFu;
    // A quick click leaves the button mask unchanged, so the tap has to be tested as well. The
    // last wheel value is tested so that a wheel move is followed by one entry with wheel 0, even
    // if nothing else happens.
    if (buttons == set.mLastButtons && tapped == 0 && state.x == 0 && state.y == 0 &&
        state.wheel == 0 && set.mLastWheel == 0 && !state.placed) {
        return 0;
    }
    set.mLastButtons = buttons;
    set.mLastWheel = state.wheel;
    InputQueues::Get().mice.push_back({buttons, state.x, state.y, state.wheel, state.placed,
                                       state.placedX, state.placedY, tapped});
    return 0;
}

int32_t ReleaseInputDevices() {
    InputDeviceSet& set = InputDeviceSet::Get();
    if (set.mDevices != nullptr && set.mMouseSetUp) {
        set.mDevices->ReleaseMouse();
    }
    // Cleared in every case so that PollMouse stops reading; the keyboard and joystick go even if
    // the mouse was never set up.
    set.mMouseSetUp = false;
    Win32Keyboard::DestroyInstance();
    DirectInputJoystick::DestroyInstance();
    return 0;
}
