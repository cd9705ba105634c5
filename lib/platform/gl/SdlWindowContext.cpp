/*
 * Makes a GL 3.3 core context on an SDL window and drives it: buffer swaps, size, gamma and
 * cursor. MakeWindowContext takes its own hold on SDL video and either draws in the caller's
 * window or creates one. The context object gives that hold back when it dies, and a failure after
 * the hold was taken gives it back at once. A caller's window is left standing and has to outlive
 * the context object.
 */
#include <SDL2/SDL.h>

#include "platform/gl/GlContext.h"

namespace platform::device {

void ReleaseSdlVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // With no subsystem left, SDL_Quit also closes the D-Bus connection that
    // video start-up opened; without it that connection outlives every window.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

namespace {

class SdlWindowContext final : public GlContext {
public:
    SdlWindowContext(SDL_Window* window, SDL_GLContext context, bool owned)
        : window_(window), context_(context), owned_(owned) {}
    ~SdlWindowContext() override {
        // The context goes before the window it draws to, and video is released last because both
        // calls need it.
        SDL_GL_DeleteContext(context_);
        if (owned_) {
            SDL_DestroyWindow(window_);
        }
        ReleaseSdlVideo();
    }
    void Activate() override { SDL_GL_MakeCurrent(window_, context_); }
    void Swap() override { SDL_GL_SwapWindow(window_); }
    bool HasWindow() const override { return true; }
    void DrawableSize(uint32_t& width, uint32_t& height) const override {
        int w = 0, h = 0;
        // In pixels, which on a high-density display can be more than the window units that Resize
        // takes.
        SDL_GL_GetDrawableSize(window_, &w, &h);
        width = static_cast<uint32_t>(w);
        height = static_cast<uint32_t>(h);
    }
    void Resize(uint32_t width, uint32_t height) override {
        SDL_SetWindowSize(window_, static_cast<int>(width), static_cast<int>(height));
    }
    // SDL applies the interval to the context that is current, so this one must be active when it
    // is called.
    void SetSwapInterval(int interval) override { SDL_GL_SetSwapInterval(interval); }
    bool SetGammaRamp(const GammaRamp& ramp) override {
        return SDL_SetWindowGammaRamp(window_, ramp.red, ramp.green, ramp.blue) == 0;
    }
    void ShowCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
    void WarpCursor(int32_t x, int32_t y) override { SDL_WarpMouseInWindow(window_, x, y); }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
    bool owned_;
};

}  // namespace

std::unique_ptr<GlContext> MakeWindowContext(void* window, uint32_t width, uint32_t height,
                                             std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL_InitSubSystem(SDL_INIT_VIDEO) failed: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these when it creates the window and the context, so they are set before either
    // call.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    auto* sdlWindow = static_cast<SDL_Window*>(window);
    const bool owned = sdlWindow == nullptr;
    if (owned) {
        sdlWindow =
            SDL_CreateWindow("Korvane", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             static_cast<int>(width), static_cast<int>(height), SDL_WINDOW_OPENGL);
        if (sdlWindow == nullptr) {
            // The message is read before the cleanup, whose own SDL calls could replace it.
            error = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
            ReleaseSdlVideo();
            return nullptr;
        }
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (context == nullptr) {
        error = std::string("SDL_GL_CreateContext(OpenGL 3.3 core) failed: ") + SDL_GetError();
        if (owned) {
            SDL_DestroyWindow(sdlWindow);
        }
        ReleaseSdlVideo();
        return nullptr;
    }
    return std::make_unique<SdlWindowContext>(sdlWindow, context, owned);
}

}  // namespace platform::device
