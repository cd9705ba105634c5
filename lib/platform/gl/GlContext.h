#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/device/DeviceTypes.h"

// Where the GL device draws: an SDL window with its GL context, or an EGL
// context on Mesa's surfaceless platform that needs no display at all.  The
// device always renders into a framebuffer object of its own; the context
// only shows that image (or, off-screen, nothing).
namespace platform::device {

class GlContext {
public:
    // Made just after the native context was made current.
    GlContext();
    virtual ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    // Makes the context current on the calling thread.  The device calls this
    // before every draw; making a context current costs a system call in
    // the EGL dispatch layer, so a context already current is left alone.
    void MakeCurrent();
    // Shows the default framebuffer's contents (nothing off-screen).
    virtual void Swap() = 0;
    // The default framebuffer's name; 0 for a window, none off-screen.
    virtual bool HasWindow() const = 0;
    virtual void DrawableSize(uint32_t& width, uint32_t& height) const = 0;
    virtual void Resize(uint32_t width, uint32_t height) = 0;
    // 1 waits for the vertical blank, 0 presents at once.
    virtual void SetSwapInterval(int interval) = 0;
    // false when the display refuses hardware gamma ramps.
    [[nodiscard]] virtual bool SetGammaRamp(const GammaRamp& ramp) = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual void WarpCursor(int32_t x, int32_t y) = 0;

protected:
    virtual void Activate() = 0;
};

// An OpenGL 3.3 core context on EGL_PLATFORM_SURFACELESS_MESA; null with the
// EGL step and error named in error when none can be made.
std::unique_ptr<GlContext> MakeSurfacelessContext(std::string& error);

// A GL context for an SDL window (an SDL_Window*); when window is null a
// window of the given size is opened and owned.  Null with SDL's error.
// Releases one hold on SDL's video subsystem (taken with SDL_InitSubSystem),
// shutting SDL down when nothing else holds any part of it.
void ReleaseSdlVideo();

std::unique_ptr<GlContext> MakeWindowContext(void* window, uint32_t width, uint32_t height,
                                             std::string& error);

}  // namespace platform::device
