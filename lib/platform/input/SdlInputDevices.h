#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/InputDevices.h"

union SDL_Event;
struct _SDL_Joystick;

namespace platform::input {

// The devices read through SDL.  The window's message pump hands every event
// to HandleEvent (or PumpEvents polls SDL's queue itself when no window pump
// runs); keyboard and mouse reads then report what those events did.
// Keyboard codes are translated to set-1 scan codes by table; SDL's own key
// repeats are dropped, since the keyboard layer times repeats itself.
class SdlInputDevices : public InputDevices {
public:
    // Initialises SDL's event, joystick and video parts (the video part is
    // needed for the keyboard and mouse events; under SDL_VIDEODRIVER=dummy
    // it needs no display).  IsReady is false when SDL could not start.
    SdlInputDevices();
    ~SdlInputDevices() override;
    SdlInputDevices(const SdlInputDevices&) = delete;
    SdlInputDevices& operator=(const SdlInputDevices&) = delete;

    bool IsReady() const { return ready_; }

    // Takes one SDL event; answers whether it was an input event.
    bool HandleEvent(const SDL_Event& event);
    // Polls SDL's queue and handles every event in it.
    void PumpEvents();

    // The set-1 scan code of an SDL scan code, 0 for keys without one.
    static uint8_t ScanCodeFromSdl(int32_t sdlScanCode);

    bool HasKeyboard() const override { return ready_; }
    ReadResult ReadKeyboard(std::vector<KeyData>& events) override;
    bool AcquireKeyboard() override { return ready_; }
    void GetKeyboardState(uint8_t state[256]) override;
    bool GetRepeatTiming(uint32_t& delayMs, uint32_t& intervalMs) override;
    void ReadText(std::u16string& units) override;
    bool SetUpMouse(bool exclusive) override;
    bool HasMouse() const override { return mouseSetUp_; }
    bool AcquireMouse() override { return mouseSetUp_; }
    ReadResult ReadMouse(MouseState& state) override;
    void ReleaseMouse() override;
    // SDL's relative mode while held, else the window's pointer positions
    // with the desktop's pointer hidden.
    void HoldPointer(bool held, int32_t x, int32_t y) override;
    // SDL_GetModState and SDL_GetMouseState (the focused window's client
    // coordinates).
    void GetPointerState(PointerState& state) override;
    int32_t GetJoystickCount() override;
    bool GetJoystickCaps(int32_t index, JoystickCaps& caps) override;
    ReadResult ReadJoystick(int32_t index, JoystickState& state) override;
    bool AcquireJoystick(int32_t index) override;

private:
    void ApplyPointerMode();
    void OpenJoysticks();
    void CloseJoysticks();

    bool ready_ = false;
    std::vector<KeyData> keys_;
    bool keyOverflow_ = false;
    uint8_t keyState_[256] = {};
    std::u16string text_;
    bool mouseSetUp_ = false;
    bool mouseExclusive_ = false;
    bool pointerHeld_ = true;
    MouseState mouse_;
    std::vector<_SDL_Joystick*> joysticks_;
    bool joysticksOpened_ = false;
};

}  // namespace platform::input
