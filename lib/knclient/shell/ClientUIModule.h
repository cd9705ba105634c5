#pragma once

namespace platform::device {
struct WindowEvent;
}

// The client UI module as the application object and the window shell reach
// it: its per-frame driver, its fitting of the interface after the device was
// made or reset, and its filter of window messages.
class ClientUIModule {
public:
    virtual ~ClientUIModule() = default;
    // Advances the clock, reads the input devices, runs the game and the HUD.
    virtual void Update() = 0;
    // Fits the interface to the screen and refreshes the HUD.
    virtual void OnDeviceRestored(float width, float height) = 0;
};

// Offered every window message before the shell handles it; false means the
// message is consumed.
class KNShellMsgProcHandler {
public:
    virtual ~KNShellMsgProcHandler() = default;
    virtual bool HandleWindowMessage(const platform::device::WindowEvent& event) = 0;
};

// What keeps device objects besides the engine (the weather, the engine
// front): released before a device reset and restored after it.
class ShellDeviceObjects {
public:
    virtual ~ShellDeviceObjects() = default;
    virtual void ReleaseDeviceObjects() = 0;
    virtual void RestoreDeviceObjects() = 0;
};
