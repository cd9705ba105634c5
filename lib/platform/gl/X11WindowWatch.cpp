#include "platform/gl/X11WindowWatch.h"

#if KORVANE_HAVE_X11
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#endif

namespace platform::device {

#if KORVANE_HAVE_X11
namespace {
namespace x11_window_watch {

std::atomic<unsigned long> gWindow{0};
std::atomic<unsigned long> gDead{0};
std::atomic<bool> gLost{false};
std::atomic<bool> gSuspect{false};
Display* gDisplay = nullptr;
bool gInstalled = false;

// Xlib calls this for every failed request; no X request may be made here.
int OnError(Display* display, XErrorEvent* error) {
    const unsigned long window = gWindow.load();
    if (error->resourceid != 0 && error->resourceid == gDead.load()) {
        return 0;  // the release of a window that is gone already
    }
    const bool windowError = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (window != 0 && windowError && error->resourceid == window) {
        gLost = true;
        return 0;
    }
    if (window != 0 && windowError) {
        // A drawable of the window's GL surface: whether the window itself is
        // gone is asked at the next event poll.
        gSuspect = true;
        return 0;
    }
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error ignored: %s (request %u.%u, resource 0x%lx)\n", text,
                 static_cast<unsigned>(error->request_code),
                 static_cast<unsigned>(error->minor_code), error->resourceid);
    return 0;
}

}  // namespace x11_window_watch
}  // namespace

void X11WindowWatch::Watch(SDL_Window* window) {
    namespace w = x11_window_watch;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    w::gDisplay = info.info.x11.display;
    w::gWindow = info.info.x11.window;
    w::gLost = false;
    w::gSuspect = false;
    if (!w::gInstalled) {
        // Replaces SDL's safety net too, which hands every error on to
        // Xlib's default handler and so ends the process.
        (void)XSetErrorHandler(&w::OnError);
        w::gInstalled = true;
    }
}

void X11WindowWatch::Forget() {
    namespace w = x11_window_watch;
    // Errors about the window from here on come of its release.
    if (const unsigned long window = w::gWindow.exchange(0); window != 0) {
        w::gDead = window;
    }
    w::gSuspect = false;
}

void X11WindowWatch::Settle() {
    namespace w = x11_window_watch;
    if (!w::gInstalled || w::gDisplay == nullptr) {
        return;
    }
    // SDL puts Xlib's default handler back before it closes the display,
    // whose last round trip would deliver the errors of releasing a window
    // that is gone: they are taken here, while this handler is in place.
    (void)XSetErrorHandler(&w::OnError);
    XSync(w::gDisplay, False);
}

bool X11WindowWatch::TakeLost() {
    namespace w = x11_window_watch;
    const unsigned long window = w::gWindow.load();
    if (window != 0) {
        // SDL swaps in handlers of its own (full screen switches among
        // them) that end in Xlib's default one: ours is put back at every
        // poll, outside any of SDL's calls.
        (void)XSetErrorHandler(&w::OnError);
    }
    if (window != 0 && w::gSuspect.exchange(false) && w::gDisplay != nullptr) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(w::gDisplay, window, &attributes) == 0) {
            w::gLost = true;
        }
    }
    if (window == 0 || !w::gLost.exchange(false)) {
        return false;
    }
    // Reported once; what follows on the dead window is not a fault.
    w::gDead = window;
    w::gWindow = 0;
    return true;
}

#else

void X11WindowWatch::Watch(SDL_Window*) {}
void X11WindowWatch::Forget() {}
void X11WindowWatch::Settle() {}
bool X11WindowWatch::TakeLost() {
    return false;
}

#endif

}  // namespace platform::device
