#include "platform/input/SdlInputDevices.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstring>

#include "platform/input/SdlScanCodes.h"

#if KORVANE_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace platform::input {

namespace {

// SDL's -32768..32767 to the device range -10000..10000, both ends reached.
int32_t ScaleAxis(int32_t value) {
    if (value >= 0) {
        return value * 10000 / 32767;
    }
    return value * 10000 / 32768;
}

uint32_t HatAngle(uint8_t hat) {
    switch (hat) {
        case SDL_HAT_UP:
            return 0;
        case SDL_HAT_RIGHTUP:
            return 4500;
        case SDL_HAT_RIGHT:
            return 9000;
        case SDL_HAT_RIGHTDOWN:
            return 13500;
        case SDL_HAT_DOWN:
            return 18000;
        case SDL_HAT_LEFTDOWN:
            return 22500;
        case SDL_HAT_LEFT:
            return 27000;
        case SDL_HAT_LEFTUP:
            return 31500;
        default:
            return kHatCentred;
    }
}

// SDL's buttons 1 (left), 2 (middle), 3 (right), 4 and 5 (extra) by the
// byte order of the mouse state: primary, secondary, middle, extras.
int32_t MouseByteFromSdl(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

void AppendUtf16(const char* utf8, std::u16string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        uint32_t cp = 0;
        int extra = 0;
        if (*p < 0x80) {
            cp = *p;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07;
            extra = 3;
        } else {
            ++p;  // a stray continuation byte: skipped
            continue;
        }
        ++p;
        bool broken = false;
        for (int i = 0; i < extra; ++i) {
            if ((*p & 0xC0) != 0x80) {
                broken = true;
                break;
            }
            cp = (cp << 6) | (*p & 0x3F);
            ++p;
        }
        if (broken || cp > 0x10FFFF) {
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
}

}  // namespace

uint8_t SdlInputDevices::ScanCodeFromSdl(int32_t sdlScanCode) {
    return SetOneCodeFromSdl(sdlScanCode);
}

SdlInputDevices::SdlInputDevices() {
    ready_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) == 0;
    if (ready_) {
        // The keyboard layer times repeats; text comes from text input.
        SDL_StartTextInput();
    }
}

SdlInputDevices::~SdlInputDevices() {
    CloseJoysticks();
    if (ready_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS);
    }
}

void SdlInputDevices::PumpEvents() {
    if (!ready_) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
}

bool SdlInputDevices::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Return types a carriage return as well, as the text input
            // does not report it: pages press their default button on that
            // character, not on the key.
            if (event.type == SDL_KEYDOWN && (event.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                                              event.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)) {
                text_.push_back(u'\r');
            }
            if (event.key.repeat != 0) {
                return true;
            }
            const uint8_t code = ScanCodeFromSdl(event.key.keysym.scancode);
            if (code == 0) {
                return true;
            }
            const bool down = event.type == SDL_KEYDOWN;
            keyState_[code] = down ? 0x80 : 0;
            if (keys_.size() < kKeyboardBufferSize) {
                keys_.push_back({code, down, text_.size()});
            } else {
                keyOverflow_ = true;
            }
            return true;
        }
        case SDL_TEXTINPUT:
            AppendUtf16(event.text.text, text_);
            return true;
        case SDL_MOUSEMOTION: {
            const bool relative = SDL_GetRelativeMouseMode() == SDL_TRUE;
            // A free exclusive pointer is our cursor's: where it is counts,
            // not how far it went, since its jumps (a warp, a tablet, our
            // own placing of it) are no turn of the game's view.
            if (relative || !mouseExclusive_) {
                mouse_.x += event.motion.xrel;
                mouse_.y += event.motion.yrel;
            }
            // Outside relative mode the event gives where the pointer is,
            // which a warp or an absolute device sets without any movement
            // that adds up to it.
            if (!relative) {
                mouse_.placed = true;
                mouse_.placedX = event.motion.x;
                mouse_.placedY = event.motion.y;
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // One notch is 120 device units, as the wheel reports elsewhere.
            int32_t steps = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                steps = -steps;
            }
            mouse_.wheel += steps * 120;
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int32_t index = MouseByteFromSdl(event.button.button);
            mouse_.SetButton(index, event.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            // Controllers are counted again by the next device set-up.
            return true;
        default:
            return false;
    }
}

ReadResult SdlInputDevices::ReadKeyboard(std::vector<KeyData>& events) {
    events.clear();
    if (!ready_) {
        return ReadResult::kFailed;
    }
    events.swap(keys_);
    keys_.clear();
    if (keyOverflow_) {
        keyOverflow_ = false;
        return ReadResult::kOverflow;
    }
    return ReadResult::kOk;
}

void SdlInputDevices::GetKeyboardState(uint8_t state[256]) {
    std::memcpy(state, keyState_, 256);
}

bool SdlInputDevices::GetRepeatTiming(uint32_t& delayMs, uint32_t& intervalMs) {
#if KORVANE_HAVE_X11
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    unsigned int delay = 0;
    unsigned int interval = 0;
    const bool known = XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval) != 0;
    XCloseDisplay(display);
    if (!known) {
        return false;
    }
    delayMs = delay;
    intervalMs = interval;
    return true;
#else
    (void)delayMs;
    (void)intervalMs;
    return false;
#endif
}

void SdlInputDevices::ReadText(std::u16string& units) {
    units = std::move(text_);
    text_.clear();
}

bool SdlInputDevices::SetUpMouse(bool exclusive) {
    if (!ready_) {
        return false;
    }
    mouseExclusive_ = exclusive;
    pointerHeld_ = true;
    mouseSetUp_ = true;
    ApplyPointerMode();
    return true;
}

void SdlInputDevices::HoldPointer(bool held, int32_t x, int32_t y) {
    if (held == pointerHeld_) {
        return;
    }
    pointerHeld_ = held;
    if (!mouseSetUp_) {
        return;
    }
    ApplyPointerMode();
    // Movement gathered under the other mode belongs to it (a cursor's
    // moves are no turn of the game's view).
    mouse_.x = 0;
    mouse_.y = 0;
    mouse_.placed = false;
    // Relative mode left the pointer wherever it was held, maybe outside
    // the window, where its moves would never reach us.
    if (!held && mouseExclusive_) {
        if (SDL_Window* window = SDL_GetKeyboardFocus()) {
            SDL_WarpMouseInWindow(window, x, y);
        }
    }
}

void SdlInputDevices::ApplyPointerMode() {
    // Relative mode needs a focused window; without one the motion events
    // still carry relative movement, so a refusal is not an error.
    SDL_SetRelativeMouseMode(mouseExclusive_ && pointerHeld_ ? SDL_TRUE : SDL_FALSE);
    // A free exclusive pointer stays hidden: the program draws its cursor.
    if (mouseExclusive_ && !pointerHeld_) {
        SDL_ShowCursor(SDL_DISABLE);
    }
}

ReadResult SdlInputDevices::ReadMouse(MouseState& state) {
    if (!mouseSetUp_) {
        return ReadResult::kFailed;
    }
    state = mouse_.TakeMotion();
    return ReadResult::kOk;
}

void SdlInputDevices::GetPointerState(PointerState& state) {
    state = PointerState();
    if (!ready_) {
        return;
    }
    const Uint32 buttons = SDL_GetMouseState(&state.x, &state.y);
    state.left = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    state.right = (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
    state.middle = (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0;
    const SDL_Keymod mods = SDL_GetModState();
    state.leftShift = (mods & KMOD_LSHIFT) != 0;
    state.rightShift = (mods & KMOD_RSHIFT) != 0;
    state.leftControl = (mods & KMOD_LCTRL) != 0;
    state.rightControl = (mods & KMOD_RCTRL) != 0;
    state.leftAlt = (mods & KMOD_LALT) != 0;
    state.rightAlt = (mods & KMOD_RALT) != 0;
}

void SdlInputDevices::ReleaseMouse() {
    if (mouseSetUp_) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        if (mouseExclusive_) {
            SDL_ShowCursor(SDL_ENABLE);
        }
    }
    mouseSetUp_ = false;
    mouse_ = MouseState();
}

void SdlInputDevices::OpenJoysticks() {
    if (joysticksOpened_ || !ready_) {
        return;
    }
    joysticksOpened_ = true;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        SDL_Joystick* stick = SDL_JoystickOpen(i);
        if (stick != nullptr) {
            joysticks_.push_back(stick);
        }
    }
}

void SdlInputDevices::CloseJoysticks() {
    for (SDL_Joystick* stick : joysticks_) {
        SDL_JoystickClose(stick);
    }
    joysticks_.clear();
    joysticksOpened_ = false;
}

int32_t SdlInputDevices::GetJoystickCount() {
    // Counted afresh on each device set-up, so a controller plugged in
    // since the last focus change is found.
    CloseJoysticks();
    OpenJoysticks();
    return static_cast<int32_t>(joysticks_.size());
}

bool SdlInputDevices::GetJoystickCaps(int32_t index, JoystickCaps& caps) {
    OpenJoysticks();
    if (index < 0 || index >= static_cast<int32_t>(joysticks_.size())) {
        return false;
    }
    SDL_Joystick* stick = joysticks_[static_cast<size_t>(index)];
    caps = JoystickCaps();
    const char* name = SDL_JoystickName(stick);
    caps.productName = name != nullptr ? name : "";
    static constexpr const char* kAxisNames[kJoystickAxes] = {
        "X Axis", "Y Axis", "Z Axis", "X Rotation", "Y Rotation", "Z Rotation", "Slider", "Slider"};
    const int axes = SDL_JoystickNumAxes(stick);
    for (int a = 0; a < axes && a < kJoystickAxes; ++a) {
        caps.axisPresent[a] = true;
        caps.axisNames[a] = kAxisNames[a];
    }
    caps.sliderCount = axes > 6 ? (axes - 6 > 2 ? 2 : axes - 6) : 0;
    const int buttons = SDL_JoystickNumButtons(stick);
    caps.buttonCount = buttons < kJoystickButtons ? buttons : kJoystickButtons;
    // SDL names no buttons, so a real device never has a "Shift" button.
    caps.buttonNames.assign(static_cast<size_t>(caps.buttonCount), std::string());
    caps.hatCount = SDL_JoystickNumHats(stick);
    caps.forceFeedback = SDL_JoystickHasRumble(stick) == SDL_TRUE;
    return true;
}

ReadResult SdlInputDevices::ReadJoystick(int32_t index, JoystickState& state) {
    OpenJoysticks();
    if (index < 0 || index >= static_cast<int32_t>(joysticks_.size())) {
        return ReadResult::kFailed;
    }
    SDL_Joystick* stick = joysticks_[static_cast<size_t>(index)];
    if (SDL_JoystickGetAttached(stick) != SDL_TRUE) {
        return ReadResult::kUnplugged;
    }
    SDL_JoystickUpdate();
    state = JoystickState();
    const int axes = SDL_JoystickNumAxes(stick);
    for (int a = 0; a < axes && a < kJoystickAxes; ++a) {
        state.axes[a] = ScaleAxis(SDL_JoystickGetAxis(stick, a));
    }
    const int hats = SDL_JoystickNumHats(stick);
    for (int h = 0; h < hats && h < kJoystickHats; ++h) {
        state.hats[h] = HatAngle(SDL_JoystickGetHat(stick, h));
    }
    const int buttons = SDL_JoystickNumButtons(stick);
    for (int b = 0; b < buttons && b < kJoystickButtons; ++b) {
        state.buttons[b] = SDL_JoystickGetButton(stick, b) != 0 ? 0x80 : 0;
    }
    return ReadResult::kOk;
}

bool SdlInputDevices::AcquireJoystick(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(joysticks_.size()) &&
           SDL_JoystickGetAttached(joysticks_[static_cast<size_t>(index)]) == SDL_TRUE;
}

}  // namespace platform::input
