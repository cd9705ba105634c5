#pragma once

struct SDL_Window;

// Watches the application's X window for its destruction from outside (a
// window manager's kill, `xdotool windowclose`).  Xlib's own error handler
// ends the process at the first failed request on such a window, so the
// program would stop by the exit guard's crash report; this one takes the
// window's errors as its close and logs any other error once on standard
// error without ending the process.  Off X11 (SDL's dummy or Wayland
// drivers) it does nothing.
namespace platform::device {

class X11WindowWatch {
public:
    // Installs the error handler (once per process) and watches the window.
    static void Watch(SDL_Window* window);
    // Stops watching before the window is destroyed on purpose.
    static void Forget();
    // After the window's release, while SDL's display is still open: takes
    // the errors that release caused.
    static void Settle();
    // True once after the watched window was found gone: the caller reports
    // it as the window's close.
    static bool TakeLost();
};

}  // namespace platform::device
