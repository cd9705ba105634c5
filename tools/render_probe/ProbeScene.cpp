/*
 * Draws a fixed test picture through the render core and raw device calls, then lets a caller read
 * back the image and the device's state. The constructor attaches the core to the device and makes
 * two textures; Frame sets the camera from the frame number alone, draws ground, wall, line and
 * overlay in that order, and presents. Each drawing step inherits the device state the one before
 * it left, so reordering them changes the picture. ReadFront and DumpState need only the device
 * and work after the scene is gone.
 */
#include "render_probe/ProbeScene.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/math/Matrix.h"
#include "game_engine/render/RenderCore.h"

namespace render_probe {

namespace dev = platform::device;

namespace {

// The device reads these vertex structs as raw bytes, so field order must match the format code
// and the stride passed to each draw is the struct's size. All fields are four bytes wide, which
// leaves no padding: 32 bytes here.
struct NormalVertex {  // format 0x112
    float x, y, z, nx, ny, nz, u, v;
};
struct LitVertex {  // format 0x142
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};
struct ScreenVertex {  // format 0x144
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};

// Render states are 32-bit integers, so a float distance travels as its bit pattern: 250 becomes
// 0x437A0000. Passing a plain 250 would be read back as a float close to zero.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Returns null when the texture cannot be made or locked. A ramp needs a size of at least 2, since
// its alpha divides by size - 1.
std::unique_ptr<dev::Texture> MakeTexture(dev::Device& device, uint32_t size, bool ramp) {
    std::unique_ptr<dev::Texture> texture;
    if (dev::Failed(device.CreateTexture(size, size, 1, 0, dev::fmt::kA8R8G8B8, dev::Pool::kManaged,
                                         texture))) {
        return nullptr;
    }
    dev::LockedRect locked;
    if (dev::Failed(texture->LockRect(0, locked, nullptr, 0))) {
        return nullptr;
    }
    for (uint32_t y = 0; y < size; ++y) {
        // Rows are found by the pitch in bytes, which may be larger than size * 4.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) +
                                                size_t(y) * uint32_t(locked.pitch));
        for (uint32_t x = 0; x < size; ++x) {
            if (ramp) {
                // Alpha climbs from 0 at the left to 255 at the right over one constant colour. At
                // size 64, column 31 gets 125 and column 32 gets 129, either side of the overlay's
                // alpha reference of 128.
                row[x] = ((x * 255 / (size - 1)) << 24) | 0x00FFD040u;
            } else {
                // Squares of 8 texels: (8, 0) sums to 1 and is light, (8, 8) sums to 2 and is
                // dark.
                row[x] = ((x / 8 + y / 8) & 1) != 0 ? 0xFFE8E0D0u : 0xFF506070u;
            }
        }
    }
    (void)texture->UnlockRect(0);
    return texture;
}

}  // namespace

// Holds the device by reference, so the device must outlive the scene. The textures are declared
// after the core and are therefore released before it.
struct ProbeScene::Parts {
    dev::Device& device;
    uint32_t width, height;
    engine3d::RenderCore core;
    std::unique_ptr<dev::Texture> checker, ramp;
    Matrix identity;
    Parts(dev::Device& d, uint32_t w, uint32_t h) : device(d), width(w), height(h) {
        identity.SetIdentity();
    }
};

ProbeScene::ProbeScene(dev::Device& device, uint32_t width, uint32_t height)
    : parts_(std::make_unique<Parts>(device, width, height)) {
    auto& p = *parts_;
    p.core.SetDevice(&device);
    p.core.SetScreenWidth(float(width));
    p.core.SetScreenHeight(float(height));
    // A constructor cannot return failure, so a null texture is kept here and makes every later
    // Frame return false.
    p.checker = MakeTexture(device, 64, false);
    p.ramp = MakeTexture(device, 64, true);
}

ProbeScene::~ProbeScene() {
    parts_->core.SetDevice(nullptr);
}

void ProbeScene::SetGamma(float k) {
    parts_->core.SetGammaRamp(k, 0, 255, 255, 255);
}

bool ProbeScene::Frame(uint32_t frame) {
    auto& p = *parts_;
    dev::Device& d = p.device;
    if (p.checker == nullptr || p.ramp == nullptr) {
        return false;
    }
    const float angle = float(frame) * 0.05f;
    p.core.SetViewport(0, 0, int(p.width) - 1, int(p.height) - 1);
    // The eye circles the y axis at radius 300 and height 120, looking at (0, 20, 0). Frame 0
    // stands at (0, 120, -300), and a full turn takes about 126 frames.
    p.core.SetCamera(std::sin(angle) * 300, 120, -std::cos(angle) * 300, 0, 20, 0, 0, 1, 0);
    // The aspect goes in as height over width: 640x480 gives 0.75.
    p.core.SetProjection(1.2f, float(p.height) / float(p.width), 1, 2000);
    p.core.SetWorldTransform(&p.identity, true);
    if (!p.core.BeginScene()) {
        return false;
    }
    bool ok = true;
    // The device call is evaluated before check runs, so later calls are still made after a
    // failure; ok only remembers that one happened.
    auto check = [&ok](dev::HResult hr) { ok = ok && dev::Succeeded(hr); };

    // The ground: lit by one directional light, fogged into the clear colour.
    dev::MaterialRecord material;
    // The ground's vertices carry no colour, so the lit result takes it from this white material,
    // which leaves the light's own tint unchanged.
    material.diffuse = {1, 1, 1, 1};
    material.ambient = {1, 1, 1, 1};
    check(d.SetMaterial(material));
    dev::Light sun;
    sun.type = dev::LightType::kDirectional;
    sun.diffuse = {0.9f, 0.85f, 0.7f, 1};
    sun.direction = {0.3f, -1, 0.4f};
    check(d.SetLight(0, sun));
    check(d.LightEnable(0, true));
    check(d.SetRenderState(dev::rs::kLighting, 1));
    check(d.SetRenderState(dev::rs::kAmbient, 0xFF303030));
    check(d.SetRenderState(dev::rs::kCullMode, 1));
    check(d.SetRenderState(dev::rs::kFogEnable, 1));
    check(d.SetRenderState(dev::rs::kFogTableMode, 3));
    check(d.SetRenderState(dev::rs::kFogStart, Bits(250)));
    check(d.SetRenderState(dev::rs::kFogEnd, Bits(700)));
    check(d.SetRenderState(dev::rs::kFogColor, 0xFF6574D5));
    check(d.SetTexture(0, p.checker.get()));
    check(d.SetTextureStageState(0, dev::tss::kMagFilter, 2));
    check(d.SetTextureStageState(0, dev::tss::kMinFilter, 2));
    const float g = 500;
    const NormalVertex ground[4] = {{-g, 0, g, 0, 1, 0, 0, 0},
                                    {g, 0, g, 0, 1, 0, 8, 0},
                                    {-g, 0, -g, 0, 1, 0, 0, 8},
                                    {g, 0, -g, 0, 1, 0, 8, 8}};
    check(d.SetVertexShader(dev::fvf::kXyz | dev::fvf::kNormal | dev::fvf::kTex1));
    check(d.DrawPrimitiveUP(dev::PrimitiveType::kTriangleStrip, 2, ground, sizeof(NormalVertex)));

    // A wall of vertex colours modulating the texture, unlit.
    check(d.SetRenderState(dev::rs::kLighting, 0));
    const LitVertex wall[4] = {{-80, 100, 0, 0xFFFF8080, 0, 0},
                               {80, 100, 0, 0xFF80FF80, 2, 0},
                               {-80, 0, 0, 0xFF8080FF, 0, 2},
                               {80, 0, 0, 0xFFFFFFFF, 2, 2}};
    check(d.SetVertexShader(0x142));
    check(d.DrawPrimitiveUP(dev::PrimitiveType::kTriangleStrip, 2, wall, sizeof(LitVertex)));

    // A line strip along the wall's top edge.
    check(d.SetTexture(0, nullptr));
    // Drawn with the wall's vertex format, which is still set. With no texture bound the u and v
    // are unused, and three points make two segments.
    const LitVertex line[3] = {{-80, 101, 0, 0xFFFFFF00, 0, 0},
                               {0, 130, 0, 0xFFFFFF00, 0, 0},
                               {80, 101, 0, 0xFFFFFF00, 0, 0}};
    check(d.DrawPrimitiveUP(dev::PrimitiveType::kLineStrip, 2, line, sizeof(LitVertex)));

    // A screen overlay cut by the alpha test where the ramp passes half.
    check(d.SetRenderState(dev::rs::kFogEnable, 0));
    check(d.SetRenderState(dev::rs::kZEnable, 0));
    check(d.SetRenderState(dev::rs::kAlphaTestEnable, 1));
    check(d.SetRenderState(dev::rs::kAlphaRef, 128));
    check(d.SetRenderState(dev::rs::kAlphaFunc, 5));
    check(d.SetTexture(0, p.ramp.get()));
    check(d.SetTextureStageState(0, dev::tss::kAlphaOp, 2));
    const float x0 = 16, y0 = 16, x1 = 16 + 192, y1 = 16 + 48;
    // Direct3D of this style puts pixel centres on whole coordinates, so the half-pixel shift
    // lines texels up with pixels: 15.5 to 207.5 covers columns 16 to 207, three per texel of the
    // ramp.
    const ScreenVertex overlay[4] = {{x0 - 0.5f, y0 - 0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                     {x1 - 0.5f, y0 - 0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                                     {x0 - 0.5f, y1 - 0.5f, 0, 1, 0xFFFFFFFF, 0, 1},
                                     {x1 - 0.5f, y1 - 0.5f, 0, 1, 0xFFFFFFFF, 1, 1}};
    check(d.SetVertexShader(0x144));
    check(d.DrawPrimitiveUP(dev::PrimitiveType::kTriangleStrip, 2, overlay, sizeof(ScreenVertex)));
    // The ground step sets neither of these two states, so left as they are they would carry into
    // the next frame.
    check(d.SetRenderState(dev::rs::kAlphaTestEnable, 0));
    check(d.SetRenderState(dev::rs::kZEnable, 1));
    check(d.SetTexture(0, nullptr));

    // EndScene stands first so that it runs even when ok is already false; the other way round, &&
    // would skip it and leave the scene open.
    ok = p.core.EndScene() && ok;
    check(d.Present());
    return ok;
}

bool ReadFront(dev::Device& device, std::vector<uint32_t>& argb, uint32_t& width,
               uint32_t& height) {
    dev::DisplayMode display;
    if (dev::Failed(device.GetDisplayMode(display))) {
        return false;
    }
    std::shared_ptr<dev::Surface> shot;
    if (dev::Failed(
            device.CreateImageSurface(display.width, display.height, dev::fmt::kA8R8G8B8, shot)) ||
        dev::Failed(device.GetFrontBuffer(*shot))) {
        return false;
    }
    dev::LockedRect locked;
    if (dev::Failed(shot->LockRect(locked, nullptr, dev::lock::kReadOnly))) {
        return false;
    }
    // The outputs are written only from here on, so a false return leaves them untouched. The size
    // is the display's, which can exceed the frame's.
    width = display.width;
    height = display.height;
    argb.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(&argb[size_t(y) * width],
                    static_cast<const uint8_t*>(locked.bits) + size_t(y) * uint32_t(locked.pitch),
                    size_t(width) * 4);
    }
    (void)shot->UnlockRect();
    return true;
}

std::string DumpState(dev::Device& device) {
    std::string out;
    char line[160];
    for (uint32_t s = 0; s < dev::rs::kCount; ++s) {
        uint32_t v = 0;
        // A state the device refuses to report gets no line, so it shows up in a diff as missing
        // rather than as 0. States that hold floats print as raw bits: a fog start of 250 reads
        // 1132068864.
        if (dev::Succeeded(device.GetRenderState(s, v))) {
            std::snprintf(line, sizeof line, "rs %u %u\n", s, v);
            out += line;
        }
    }
    for (uint32_t stage = 0; stage < dev::tss::kStages; ++stage) {
        for (uint32_t t = 0; t < dev::tss::kCount; ++t) {
            uint32_t v = 0;
            if (dev::Succeeded(device.GetTextureStageState(stage, t, v))) {
                std::snprintf(line, sizeof line, "tss %u %u %u\n", stage, t, v);
                out += line;
            }
        }
    }
    for (uint32_t t : {dev::ts::kView, dev::ts::kProjection, dev::ts::kWorld}) {
        dev::DeviceMatrix m;
        if (dev::Succeeded(device.GetTransform(t, m))) {
            std::snprintf(line, sizeof line, "ts %u", t);
            out += line;
            for (const auto& row : m.m) {
                for (float f : row) {
                    // Six significant digits hide tiny rounding differences between devices:
                    // 0.1234567 prints as 0.123457.
                    std::snprintf(line, sizeof line, " %.6g", double(f));
                    out += line;
                }
            }
            out += "\n";
        }
    }
    dev::Viewport v;
    if (dev::Succeeded(device.GetViewport(v))) {
        std::snprintf(line, sizeof line, "viewport %u %u %u %u %.6g %.6g\n", v.x, v.y, v.width,
                      v.height, double(v.minZ), double(v.maxZ));
        out += line;
    }
    return out;
}

}  // namespace render_probe
