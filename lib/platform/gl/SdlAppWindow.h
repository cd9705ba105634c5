#pragma once
#include <string>

#include "platform/device/AppWindow.h"

struct SDL_Window;
namespace platform::input {
class SdlInputDevices;
}

// The application window through SDL (also under SDL's dummy video driver,
// where no GL context can be made and the recording device draws).  SDL's
// quit request, which SDL raises on SIGINT and SIGTERM too, and the close
// button both arrive as a close; keyboard, mouse and controller events go to
// the SDL input layer.  Once the window exists, message boxes are shown
// through SDL.
namespace platform::device {

class SdlAppWindow final : public AppWindow {
public:
    // input: where input events go (not owned; may be null).
    explicit SdlAppWindow(input::SdlInputDevices* input);
    ~SdlAppWindow() override;
    SdlAppWindow(const SdlAppWindow&) = delete;
    SdlAppWindow& operator=(const SdlAppWindow&) = delete;

    bool GetUsableBounds(Rect& out) override;
    bool GetDisplayBounds(Rect& out) override;
    bool Create(const std::string& title, const Rect& client, bool fullScreen,
                std::string& error) override;
    bool Exists() const override { return window_ != nullptr; }
    void Destroy() override;
    void* NativeHandle() override { return window_; }
    void Place(const Rect& client, bool fullScreen) override;
    bool GetClientRect(Rect& out) override;
    bool HasFocus() override;
    void ConfineCursor(bool on) override;
    bool PollEvent(WindowEvent& out) override;
    bool WaitEvent(WindowEvent& out) override;

private:
    input::SdlInputDevices* input_;
    SDL_Window* window_ = nullptr;
    bool video_ = false;
};

}  // namespace platform::device
