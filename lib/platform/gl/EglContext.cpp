/*
 * Creates an OpenGL 3.3 core context that has no window and no surface, through Mesa's surfaceless
 * EGL platform. MakeSurfacelessContext goes from display to API, config and context, makes the
 * context current, and wraps it in an EglSurfacelessContext that destroys it later. A step that
 * cannot be done without returns null and leaves its reason in error. With nothing to show, the
 * window operations of the wrapper do nothing or report that there is none.
 */
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <cstdio>

#include "platform/gl/GlContext.h"

namespace platform::device {

namespace {

const char* EglErrorName(EGLint code) {
    switch (code) {
        case EGL_SUCCESS:
            return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED:
            return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS:
            return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC:
            return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE:
            return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG:
            return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT:
            return "EGL_BAD_CONTEXT";
        case EGL_BAD_DISPLAY:
            return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH:
            return "EGL_BAD_MATCH";
        case EGL_BAD_PARAMETER:
            return "EGL_BAD_PARAMETER";
        case EGL_BAD_SURFACE:
            return "EGL_BAD_SURFACE";
        default:
            return "EGL error";
    }
}

// eglGetError reports on the latest EGL call of this thread and resets the code, so this has to
// run straight after the call that failed, before any other EGL call.
std::string Describe(const char* step) {
    const EGLint code = eglGetError();
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%s failed: %s (0x%04x)", step, EglErrorName(code),
                  static_cast<unsigned>(code));
    return buffer;
}

// Takes over the context but only borrows the display.
class EglSurfacelessContext final : public GlContext {
public:
    EglSurfacelessContext(EGLDisplay display, EGLContext context)
        : display_(display), context_(context) {}
    ~EglSurfacelessContext() override {
        // The context is released first because EGL puts off destroying one that is still current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        // The display stays initialised: EGL displays are process-wide and
        // terminating one would pull the rug from other devices still alive.
    }
    void Activate() override { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }
    // There are no buffers to swap; the flush sends the queued commands on to be executed.
    void Swap() override { glFlush(); }
    bool HasWindow() const override { return false; }
    void DrawableSize(uint32_t& width, uint32_t& height) const override { width = height = 0; }
    void Resize(uint32_t, uint32_t) override {}
    void SetSwapInterval(int) override {}
    bool SetGammaRamp(const GammaRamp&) override { return false; }
    void ShowCursor(bool) override {}
    void WarpCursor(int32_t, int32_t) override {}

private:
    EGLDisplay display_;
    EGLContext context_;
};

}  // namespace

std::unique_ptr<GlContext> MakeSurfacelessContext(std::string& error) {
    // This is an extension function, so its address is asked for at run time and may be null.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        error = "eglGetPlatformDisplayEXT is missing: EGL has no platform extension";
        return nullptr;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = Describe("eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA)");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (eglInitialize(display, &major, &minor) != EGL_TRUE) {
        error = Describe("eglInitialize");
        return nullptr;
    }
    // The bound API decides which kind of context eglCreateContext makes, and EGL starts out with
    // OpenGL ES, so this has to come first.
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
        error = Describe("eglBindAPI(EGL_OPENGL_API)");
        return nullptr;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // Finding no config is not treated as a failure.
    if (eglChooseConfig(display, configAttribs, &config, 1, &configs) != EGL_TRUE || configs == 0) {
        // Surfaceless contexts need no config; EGL_KHR_no_config_context covers that.
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        error = Describe("eglCreateContext(OpenGL 3.3 core)");
        return nullptr;
    }
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
        // The message is built before the context is destroyed, since that call would replace the
        // error code.
        error = Describe("eglMakeCurrent(surfaceless)");
        eglDestroyContext(display, context);
        return nullptr;
    }
    // The context is already current on the calling thread when it is returned.
    return std::make_unique<EglSurfacelessContext>(display, context);
}

}  // namespace platform::device
