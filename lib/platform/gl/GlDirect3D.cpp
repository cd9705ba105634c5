/*
 * Lists the adapters once, at construction, then answers the format and capability checks from
 * that list, a few fixed format sets and the GlFormatOf table, none of which needs a GL context.
 * CreateDevice is where GL comes in: it makes a context, tests the driver for the features the
 * backend relies on and hands the context over to a GlDevice. A failed SDL start leaves the list
 * empty, so Valid then refuses each request. The constructor and CreateDevice share error_, and a
 * successful CreateDevice clears it.
 */
#include "platform/gl/GlDirect3D.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>

#include "platform/gl/GlContext.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/GlFormats.h"

namespace platform::device {

namespace {

// SDL counts only the bits that carry colour, so a 32-bit XRGB mode reports 24 and becomes
// X8R8G8B8, while 15 and 16 both become R5G6B5.
uint32_t FormatOfBits(int bits) {
    return bits <= 16 ? fmt::kR5G6B5 : fmt::kX8R8G8B8;
}

bool DisplayFormat(uint32_t format) {
    return format == fmt::kX8R8G8B8 || format == fmt::kA8R8G8B8 || format == fmt::kR5G6B5;
}

bool DepthFormat(uint32_t format) {
    return format == fmt::kD24S8 || format == fmt::kD24X8 || format == fmt::kD16;
}

// Taking the array by reference keeps its size in the type, so sizeof is 512 and not that of a
// pointer. Longer text is cut to 511 characters and the terminator.
void CopyText(char (&to)[512], const std::string& text) {
    std::snprintf(to, sizeof to, "%s", text.c_str());
}

}  // namespace

GlDirect3D::GlDirect3D(GlOutput output) : output_(output) {
    if (output == GlOutput::kOffscreen) {
        ListedAdapter a;
        CopyText(a.identifier.driver, "mesa-egl-surfaceless");
        CopyText(a.identifier.description, "Mesa OpenGL (off-screen)");
        a.desktop = {1024, 768, 60, fmt::kX8R8G8B8};
        a.modes = ModesOfSizes({{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}});
        adapters_.push_back(a);
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("SDL_InitSubSystem(SDL_INIT_VIDEO) failed: ") + SDL_GetError();
        return;
    }
    // Set only once SDL has started, because the destructor gives the video subsystem back on the
    // strength of this flag.
    sdlVideo_ = true;
    const int displays = SDL_GetNumVideoDisplays();
    // At most ten displays become adapters. A negative count, SDL's sign of an error, runs no pass
    // and leaves the list empty.
    for (int d = 0; d < displays && d < 10; ++d) {
        ListedAdapter a;
        CopyText(a.identifier.driver, std::string("sdl-") + SDL_GetCurrentVideoDriver());
        const char* name = SDL_GetDisplayName(d);
        CopyText(a.identifier.description, std::string("OpenGL on ") + (name ? name : "display"));
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(d, &mode) == 0) {
            a.desktop = {uint32_t(mode.w), uint32_t(mode.h), uint32_t(mode.refresh_rate),
                         FormatOfBits(SDL_BITSPERPIXEL(mode.format))};
        }
        const int count = SDL_GetNumDisplayModes(d);
        for (int m = 0; m < count; ++m) {
            if (SDL_GetDisplayMode(d, m, &mode) == 0) {
                a.modes.push_back({uint32_t(mode.w), uint32_t(mode.h), uint32_t(mode.refresh_rate),
                                   FormatOfBits(SDL_BITSPERPIXEL(mode.format))});
            }
        }
        // A GL window can always take the other depth as well; list both
        // formats of every size so 16- and 32-bit choices exist.
        const size_t listed = a.modes.size();
        // The bound is taken before the loop since each pass lengthens the vector. One 1920 x 1080
        // mode in X8R8G8B8 thus gains a single R5G6B5 twin, and the twins are not doubled again.
        for (size_t m = 0; m < listed; ++m) {
            DisplayMode other = a.modes[m];
            other.format = other.format == fmt::kR5G6B5 ? fmt::kX8R8G8B8 : fmt::kR5G6B5;
            a.modes.push_back(other);
        }
        // A display that reports no modes offers its desktop mode alone, in that one format.
        if (a.modes.empty()) {
            a.modes.push_back(a.desktop);
        }
        adapters_.push_back(a);
    }
}

GlDirect3D::~GlDirect3D() {
    if (sdlVideo_) {
        ReleaseSdlVideo();
    }
}

// CreateDevice indexes adapters_ without another bounds check, so this test has to come before any
// such access.
bool GlDirect3D::Valid(uint32_t adapter, DeviceType type) const {
    return adapter < adapters_.size() && type == DeviceType::kHal;
}

HResult GlDirect3D::CheckDeviceType(uint32_t adapter, DeviceType type, uint32_t displayFormat,
                                    uint32_t backBufferFormat, bool) const {
    if (!Valid(adapter, type)) {
        return result::kNotAvailable;
    }
    return DisplayFormat(displayFormat) && DisplayFormat(backBufferFormat) ? result::kOk
                                                                           : result::kNotAvailable;
}

HResult GlDirect3D::CheckDeviceFormat(uint32_t adapter, DeviceType type, uint32_t, uint32_t usage,
                                      ResourceType, uint32_t checkFormat) const {
    if (!Valid(adapter, type)) {
        return result::kNotAvailable;
    }
    // Depth usage is decided first because GlFormatOf has no entry for the depth formats: D24S8
    // passes with the depth usage bit and is refused without it.
    if ((usage & usage::kDepthStencil) != 0) {
        return DepthFormat(checkFormat) ? result::kOk : result::kNotAvailable;
    }
    return GlFormatOf(checkFormat).internalFormat != 0 ? result::kOk : result::kNotAvailable;
}

HResult GlDirect3D::CheckDepthStencilMatch(uint32_t adapter, DeviceType type, uint32_t,
                                           uint32_t renderTargetFormat,
                                           uint32_t depthFormat) const {
    if (!Valid(adapter, type)) {
        return result::kNotAvailable;
    }
    return DisplayFormat(renderTargetFormat) && DepthFormat(depthFormat) ? result::kOk
                                                                         : result::kNotAvailable;
}

HResult GlDirect3D::GetDeviceCaps(uint32_t adapter, DeviceType type, Caps& out) const {
    if (!Valid(adapter, type)) {
        return result::kNotAvailable;
    }
    out = Caps{};
    out.adapterOrdinal = adapter;
    out.devCaps = caps::kDevHwTransformAndLight;
    out.caps2 = caps::kCaps2CanRenderWindowed;
    out.maxSimultaneousTextures = tss::kStages;
    out.maxTextureBlendStages = tss::kStages;
    out.vertexShaderVersion = 0xFFFE0101;
    out.pixelShaderVersion = 0xFFFF0104;
    return result::kOk;
}

HResult GlDirect3D::CreateDevice(uint32_t adapter, DeviceType type, void* window, uint32_t,
                                 PresentParameters& params, std::unique_ptr<Device>& out) {
    // Cleared before any test, so a failed call leaves the caller with a null device.
    out.reset();
    if (!Valid(adapter, type)) {
        return result::kNotAvailable;
    }
    // One zero replaces both sizes: 0 x 600 off screen becomes 1024 x 768. The values go into the
    // caller's own params, where they can be read back.
    if (params.backBufferWidth == 0 || params.backBufferHeight == 0) {
        // Direct3D takes a windowed back buffer's size from its window.
        params.backBufferWidth = adapters_[adapter].desktop.width;
        params.backBufferHeight = adapters_[adapter].desktop.height;
    }
    std::unique_ptr<GlContext> context =
        output_ == GlOutput::kOffscreen
            ? MakeSurfacelessContext(error_)
            : MakeWindowContext(window, params.backBufferWidth, params.backBufferHeight, error_);
    if (context == nullptr) {
        std::fprintf(stderr, "GlDirect3D::CreateDevice: %s\n", error_.c_str());
        return result::kNotAvailable;
    }
    // The version and extension queries below ask the current context, so this must come first.
    context->MakeCurrent();
    const int version = epoxy_gl_version();
    // epoxy gives the version as ten times major plus minor. A 4.3 driver reports 43: separate
    // shader objects are core since 4.1 and pass, but clip control (4.5) and buffer storage (4.4)
    // must be there as extensions. On refusal the context is destroyed with its unique_ptr.
    if ((version < 45 && !epoxy_has_gl_extension("GL_ARB_clip_control")) ||
        (version < 41 && !epoxy_has_gl_extension("GL_ARB_separate_shader_objects")) ||
        (version < 44 && !epoxy_has_gl_extension("GL_ARB_buffer_storage"))) {
        error_ =
            "the GL driver lacks ARB_clip_control, ARB_separate_shader_objects or "
            "ARB_buffer_storage";
        std::fprintf(stderr, "GlDirect3D::CreateDevice: %s\n", error_.c_str());
        return result::kNotAvailable;
    }
    DisplayMode display = adapters_[adapter].desktop;
    // An 800 x 600 window on a 1920 x 1080 desktop keeps the desktop size here; full screen it
    // becomes 800 x 600. Refresh rate and format stay the desktop's in both cases.
    if (output_ == GlOutput::kOffscreen || !params.windowed) {
        // Off screen (and full screen) the display is the back buffer.
        display.width = params.backBufferWidth;
        display.height = params.backBufferHeight;
    }
    out = std::make_unique<GlDevice>(std::move(context), params, display);
    error_.clear();
    return result::kOk;
}

}  // namespace platform::device
