#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "platform/device/DeviceTypes.h"

// The application's one top-level window as the shell sees it: created with a
// title and a client rectangle, placed, and read for the events the message
// pump turns into window messages.  Forms: the SDL window (on screen, and
// under SDL's dummy video driver) and a scripted window for headless tests.
namespace platform::device {

enum class WindowEventKind {
    kClose,      // the close button, or a quit request (also SIGINT, SIGTERM)
    kMinimized,  // minimised or hidden: the pump waits for events
    kRestored,   // shown again, restored or maximised
    kFocusGained,
    kFocusLost,
    kResizeEnd,  // the user finished resizing the window
    kMouseMove,  // x, y: the cursor in client coordinates
    kExposed,    // the window needs painting
    kInput,      // keyboard, mouse or controller input, already handed to the input layer
    kOther,
};

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::kOther;
    int32_t x = 0;
    int32_t y = 0;
};

class AppWindow {
public:
    virtual ~AppWindow() = default;

    // The display's usable area (the desktop without panels) in screen
    // coordinates; false when no display answers.
    [[nodiscard]] virtual bool GetUsableBounds(Rect& out) = 0;
    // The whole display in screen coordinates.
    [[nodiscard]] virtual bool GetDisplayBounds(Rect& out) = 0;
    // Opens the window with its client area at `client` (screen coordinates);
    // false with the reason in error.  `title` is UTF-8.
    [[nodiscard]] virtual bool Create(const std::string& title, const Rect& client, bool fullScreen,
                                      std::string& error) = 0;
    virtual bool Exists() const = 0;
    virtual void Destroy() = 0;
    // What a device is created for (the SDL window; the scripted window's own
    // address headless).
    virtual void* NativeHandle() = 0;
    // Moves the client area to `client` and shows the window.
    virtual void Place(const Rect& client, bool fullScreen) = 0;
    // The client area in screen coordinates; false without a window.
    [[nodiscard]] virtual bool GetClientRect(Rect& out) = 0;
    virtual bool HasFocus() = 0;
    // Keeps the pointer inside the window, or lets it go.
    virtual void ConfineCursor(bool on) = 0;
    // Takes the next event without waiting; false when none is queued.
    [[nodiscard]] virtual bool PollEvent(WindowEvent& out) = 0;
    // Waits for the next event; false when waiting failed.
    [[nodiscard]] virtual bool WaitEvent(WindowEvent& out) = 0;
};

// The headless form: tests queue events and set the display, focus and
// the answers of creation; the window records where it was placed.
class ScriptedAppWindow final : public AppWindow {
public:
    // Script.
    Rect usable{0, 0, 1280, 1024};
    Rect display{0, 0, 1280, 1024};
    bool failCreate = false;
    bool focused = true;
    void Queue(WindowEventKind kind, int32_t x = 0, int32_t y = 0) {
        events_.push_back({{kind, x, y}, false, false, {}});
    }
    // The user resizes the window: the client area moves to `client` when the
    // event is taken, which reports the end of the resize.
    void QueueResize(const Rect& client) {
        events_.push_back({{WindowEventKind::kResizeEnd, 0, 0}, false, true, client});
    }
    // Turns of the pump that find no event (waiting skips them).
    void QueueIdle(int turns) {
        for (int i = 0; i < turns; ++i) {
            events_.push_back({{}, true, false, {}});
        }
    }
    // What happened.
    std::string title;
    bool fullScreen = false;
    bool cursorConfined = false;
    int waits = 0;
    int polls = 0;
    size_t Pending() const { return events_.size(); }

    bool GetUsableBounds(Rect& out) override;
    bool GetDisplayBounds(Rect& out) override;
    bool Create(const std::string& title, const Rect& client, bool fullScreen,
                std::string& error) override;
    bool Exists() const override { return exists_; }
    void Destroy() override { exists_ = false; }
    void* NativeHandle() override { return exists_ ? this : nullptr; }
    void Place(const Rect& client, bool fullScreen) override;
    bool GetClientRect(Rect& out) override;
    bool HasFocus() override { return exists_ && focused; }
    void ConfineCursor(bool on) override { cursorConfined = on; }
    // Past the end of the script both answer a close, so a test that runs
    // out of script ends the pump instead of stepping or waiting forever.
    bool PollEvent(WindowEvent& out) override;
    bool WaitEvent(WindowEvent& out) override;

private:
    struct Entry {
        WindowEvent event;
        bool idle = false;
        bool resize = false;
        Rect client;
    };
    bool Take(WindowEvent& out);
    std::deque<Entry> events_;
    Rect client_;
    bool exists_ = false;
};

}  // namespace platform::device
