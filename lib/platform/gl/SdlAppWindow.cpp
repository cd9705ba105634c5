/*
 * Runs the application window on SDL and turns SDL's events into window events. The constructor
 * starts SDL video; if that fails, the bounds, creation and event calls return false. Create makes
 * the window and puts it under the X11 watch. PollEvent and WaitEvent ask that watch first whether
 * the window was lost, then take one SDL event and pass it through Translate, which offers input
 * events to the input layer.
 */
#include "platform/gl/SdlAppWindow.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "platform/gl/GlContext.h"
#include "platform/gl/X11WindowWatch.h"
#include "platform/input/SdlInputDevices.h"
#include "platform/input/SdlMessageBox.h"

namespace platform::device {

namespace {
namespace sdl_app_window {

// SDL gives a corner and a size, Rect holds two corners: x 100 with width 800 becomes left 100,
// right 900.
Rect FromSdl(const SDL_Rect& r) {
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

WindowEventKind FromWindowEvent(uint8_t event) {
    switch (event) {
        case SDL_WINDOWEVENT_CLOSE:
            return WindowEventKind::kClose;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            return WindowEventKind::kMinimized;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            return WindowEventKind::kRestored;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return WindowEventKind::kFocusGained;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return WindowEventKind::kFocusLost;
        // SDL reports a size change once the user let go of the frame.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return WindowEventKind::kResizeEnd;
        case SDL_WINDOWEVENT_EXPOSED:
            return WindowEventKind::kExposed;
        // SDL_WINDOWEVENT_RESIZED lands here too: SDL sends it along with a size change, and
        // mapping both would report one resize twice.
        default:
            return WindowEventKind::kOther;
    }
}

}  // namespace sdl_app_window
}  // namespace

SdlAppWindow::SdlAppWindow(input::SdlInputDevices* input) : input_(input) {
    video_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!video_) {
        std::fprintf(stderr, "SdlAppWindow: SDL video could not start: %s\n", SDL_GetError());
    }
}

SdlAppWindow::~SdlAppWindow() {
    // The window goes while SDL video still runs; ReleaseSdlVideo may shut SDL down altogether.
    Destroy();
    if (video_) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        ReleaseSdlVideo();
    }
}

bool SdlAppWindow::GetUsableBounds(Rect& out) {
    SDL_Rect r;
    if (!video_ || SDL_GetDisplayUsableBounds(0, &r) != 0) {
        return false;
    }
    out = sdl_app_window::FromSdl(r);
    return true;
}

bool SdlAppWindow::GetDisplayBounds(Rect& out) {
    SDL_Rect r;
    if (!video_ || SDL_GetDisplayBounds(0, &r) != 0) {
        return false;
    }
    out = sdl_app_window::FromSdl(r);
    return true;
}

bool SdlAppWindow::Create(const std::string& title, const Rect& client, bool fullScreen,
                          std::string& error) {
    if (!video_) {
        error = std::string("SDL video is not available: ") + SDL_GetError();
        return false;
    }
    // The object holds one window at a time, so a second call drops the old one, even if the new
    // one then cannot be made.
    Destroy();
    const uint32_t flags = fullScreen ? uint32_t{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0u;
    const int width = client.right - client.left, height = client.bottom - client.top;
    window_ = SDL_CreateWindow(title.c_str(), client.left, client.top, width, height,
                               flags | SDL_WINDOW_OPENGL);
    if (window_ == nullptr) {
        // A video driver without GL (SDL's dummy driver) still gives a window
        // for the recording device.
        window_ = SDL_CreateWindow(title.c_str(), client.left, client.top, width, height, flags);
    }
    if (window_ == nullptr) {
        error = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
        return false;
    }
    // From now on message boxes are SDL's (standard error where SDL has no
    // display to show them on).
    platform::input::InstallMessageBoxSink();
    X11WindowWatch::Watch(window_);
    return true;
}

void SdlAppWindow::Destroy() {
    if (window_ != nullptr) {
        // The order matters: Forget marks the window as released, so that X errors about it are
        // swallowed, and Settle then collects the errors of the destruction while the watch's
        // handler is in place.
        X11WindowWatch::Forget();
        SDL_DestroyWindow(window_);
        X11WindowWatch::Settle();
        window_ = nullptr;
    }
}

void SdlAppWindow::Place(const Rect& client, bool fullScreen) {
    if (window_ == nullptr) {
        return;
    }
    // Full screen is switched first, so that size and position then act on an ordinary window. In
    // full screen the rectangle is not used.
    SDL_SetWindowFullscreen(window_, fullScreen ? uint32_t{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0u);
    if (!fullScreen) {
        SDL_SetWindowSize(window_, client.right - client.left, client.bottom - client.top);
        SDL_SetWindowPosition(window_, client.left, client.top);
    }
    SDL_ShowWindow(window_);
}

bool SdlAppWindow::GetClientRect(Rect& out) {
    if (window_ == nullptr) {
        return false;
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    out = {x, y, x + w, y + h};
    return true;
}

bool SdlAppWindow::HasFocus() {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlAppWindow::ConfineCursor(bool on) {
    if (window_ != nullptr) {
        SDL_SetWindowGrab(window_, on ? SDL_TRUE : SDL_FALSE);
    }
}

namespace {
namespace sdl_app_window {

WindowEvent Translate(const SDL_Event& event, input::SdlInputDevices* input) {
    switch (event.type) {
        case SDL_QUIT:
            // SDL also raises a quit when its last window is closed, so one click on the close
            // button can arrive as two closes.
            return {WindowEventKind::kClose, 0, 0};
        case SDL_WINDOWEVENT:
            return {FromWindowEvent(event.window.event), event.window.data1, event.window.data2};
        case SDL_MOUSEMOTION:
            if (input != nullptr) {
                // The input layer sees the motion, but its answer is not used: the move is
                // reported as kMouseMove either way, with its position in the window.
                input->HandleEvent(event);
            }
            return {WindowEventKind::kMouseMove, event.motion.x, event.motion.y};
        default:
            if (input != nullptr && input->HandleEvent(event)) {
                return {WindowEventKind::kInput, 0, 0};
            }
            return {WindowEventKind::kOther, 0, 0};
    }
}

}  // namespace sdl_app_window
}  // namespace

// False means that no event was waiting (or video never started), and out is then untouched. An
// event of no interest still returns true, as kOther, so a caller can drain the queue by polling
// until false.
bool SdlAppWindow::PollEvent(WindowEvent& out) {
    // A window destroyed from outside closes like one closed by its user.
    if (window_ != nullptr && X11WindowWatch::TakeLost()) {
        out = {WindowEventKind::kClose, 0, 0};
        return true;
    }
    SDL_Event event;
    if (!video_ || SDL_PollEvent(&event) == 0) {
        return false;
    }
    out = sdl_app_window::Translate(event, input_);
    return true;
}

bool SdlAppWindow::WaitEvent(WindowEvent& out) {
    if (window_ != nullptr && X11WindowWatch::TakeLost()) {
        out = {WindowEventKind::kClose, 0, 0};
        return true;
    }
    SDL_Event event;
    // Blocks until an event comes, so false means an SDL failure or missing video, not an empty
    // queue.
    if (!video_ || SDL_WaitEvent(&event) == 0) {
        return false;
    }
    out = sdl_app_window::Translate(event, input_);
    return true;
}

}  // namespace platform::device
