#pragma once
#include <cstdint>

namespace platform::input {
class InputDevices;
}

// The process-wide input devices: the platform's device layer, the mouse's
// last report and the keyboard and joystick singletons (which their own
// accessors create).  A focus change releases them all and sets them up again.
class InputDeviceSet {
public:
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80004005);

    static InputDeviceSet& Get();

    // The layer the devices read (not owned); null: no input at all.
    void SetDevices(platform::input::InputDevices* devices) { mDevices = devices; }
    platform::input::InputDevices* GetDevices() const { return mDevices; }

    uint32_t GetLastButtons() const { return mLastButtons; }

private:
    friend int32_t SetUpMouse();
    friend int32_t PollMouse();
    friend int32_t ReleaseInputDevices();

    platform::input::InputDevices* mDevices = nullptr;
    bool mMouseSetUp = false;
    uint32_t mLastButtons = 0;
    int32_t mLastWheel = 0;
};

// Sets up the mouse, exclusive (relative, pointer held) while the client
// settings' exclusive-mouse bit is set; 0 or a failure code, shown in a
// message box.
int32_t SetUpMouse();
// 1 without a mouse, else 0.
int32_t AcquireMouse();
// Reads the mouse and queues one event when anything changed (and one more,
// with wheel 0, after a wheel step).  Nothing while the window has no focus.
int32_t PollMouse();
// Releases the mouse and deletes the keyboard and joystick singletons.
int32_t ReleaseInputDevices();
