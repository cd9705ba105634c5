// render_probe: runs the scripted probe scene through the render core on the
// GL device (off screen, or in an SDL window with --window) or on the
// recording device, then writes the presented image as a PNG and the
// device's state as text.  With --marks the whole engine then draws a
// ground, a decal and a shadow caster, and the probe fails unless the decal's
// pixels differ from the bare ground.
//
//   render_probe [--device gl|recording] [--window] [--frames N] [--marks]
//                [--size WxH] [--gamma K] [--png out.png] [--state out.txt]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "platform/device/DxtDecoder.h"
#include "platform/device/RecordingDirect3D.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/GlDirect3D.h"
#include "render_probe/MarksScene.h"
#include "render_probe/PngWriter.h"
#include "render_probe/ProbeScene.h"

namespace dev = platform::device;

namespace {

int Usage() {
    std::fprintf(
        stderr,
        "usage: render_probe [--device gl|recording] [--window] [--frames N] [--marks]\n"
        "                    [--size WxH] [--gamma K] [--png out.png] [--state out.txt]\n");
    return 2;
}

// Ground, a caster's shadow and a decal; false when the decal left the
// ground as it was or the shadow is not where the caster's outline puts it.
bool DrawMarks(dev::Device& device, uint32_t width, uint32_t height, bool readable) {
    render_probe::MarksScene marks(device, width, height);
    if (!marks.Start() || marks.AddCaster() == nullptr || !marks.Frame()) {
        return false;
    }
    // Outside the shadow's cells (12 units around the caster).
    const Vector3d decal{-16, 8, -1};
    // Two frames with the decal: a window's read-back may see the buffer
    // presented before the last.
    if (!marks.PlaceDecal(float(decal.x), float(decal.y)) || !marks.Frame() || !marks.Frame()) {
        std::fprintf(stderr, "render_probe: no decal could be placed\n");
        return false;
    }
    if (!readable) {
        return true;
    }
    std::vector<uint32_t> image;
    uint32_t w = 0, h = 0;
    if (!render_probe::ReadFront(device, image, w, h)) {
        std::fprintf(stderr, "render_probe: the marks frame cannot be read back\n");
        return false;
    }
    // Ground away from both marks must read as ground, or the read-back
    // looked in the wrong place and any answer below would mean nothing.
    const uint32_t ground = render_probe::MarksScene::kGround & 0xFFFFFF;
    const uint32_t bare = marks.PixelAt(image, w, {18, -10, -1});
    if (bare != ground) {
        std::fprintf(stderr, "render_probe: bare ground reads %06x, not %06x\n", bare, ground);
        return false;
    }
    const uint32_t pixel = marks.PixelAt(image, w, decal);
    if (pixel == ground) {
        std::fprintf(stderr, "render_probe: the decal's pixels are bare ground (%06x)\n", pixel);
        return false;
    }
    if (const std::string wrong = marks.CheckShadow(image, w); !wrong.empty()) {
        std::fprintf(stderr, "render_probe: %s\n", wrong.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string deviceKind = "gl", png, state;
    bool window = false, marks = false;
    unsigned long frames = 1;
    unsigned width = 640, height = 480;
    float gamma = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--window") {
            window = true;
        } else if (a == "--marks") {
            marks = true;
        } else if (a == "--device" && more) {
            deviceKind = argv[++i];
        } else if (a == "--frames" && more) {
            char* end = nullptr;
            frames = std::strtoul(argv[++i], &end, 10);
            if (*end != '\0' || frames == 0 || frames > 100000) {
                return Usage();
            }
        } else if (a == "--size" && more) {
            if (std::sscanf(argv[++i], "%ux%u", &width, &height) != 2 || width < 16 ||
                height < 16 || width > 8192 || height > 8192) {
                return Usage();
            }
        } else if (a == "--gamma" && more) {
            char* end = nullptr;
            gamma = std::strtof(argv[++i], &end);
            if (*end != '\0' || !(gamma > 0 && gamma <= 16)) {
                return Usage();
            }
        } else if (a == "--png" && more) {
            png = argv[++i];
        } else if (a == "--state" && more) {
            state = argv[++i];
        } else {
            return Usage();
        }
    }
    if (deviceKind != "gl" && deviceKind != "recording") {
        return Usage();
    }
    std::unique_ptr<dev::Direct3D> d3d;
    if (deviceKind == "gl") {
        // DXT levels are decoded by our own decoder where the driver has no S3TC.
        dev::GlDevice::SetDxtDecoder(&dev::DecodeDxtSurface);
        d3d = std::make_unique<dev::GlDirect3D>(window ? dev::GlOutput::kWindow
                                                       : dev::GlOutput::kOffscreen);
    } else {
        d3d = std::make_unique<dev::RecordingDirect3D>();
    }
    dev::PresentParameters params = dev::WindowedParameters(width, height);
    std::unique_ptr<dev::Device> device;
    if (dev::Failed(d3d->CreateDevice(0, dev::DeviceType::kHal, nullptr,
                                      dev::create::kHardwareVertexProcessing, params, device))) {
        std::fprintf(stderr, "render_probe: no %s device could be made\n", deviceKind.c_str());
        return 1;
    }
    {
        render_probe::ProbeScene scene(*device, width, height);
        if (gamma > 0) {
            scene.SetGamma(gamma);
        }
        for (unsigned long f = 0; f < frames; ++f) {
            if (!scene.Frame(uint32_t(f))) {
                std::fprintf(stderr, "render_probe: frame %lu failed\n", f);
                return 1;
            }
        }
    }
    if (marks && !DrawMarks(*device, width, height, deviceKind == "gl")) {
        std::fprintf(stderr, "render_probe: the marks scene failed\n");
        return 1;
    }
    if (!png.empty()) {
        std::vector<uint32_t> argb;
        uint32_t w = 0, h = 0;
        if (!render_probe::ReadFront(*device, argb, w, h) ||
            !render_probe::WritePng(png, w, h, argb)) {
            std::fprintf(stderr, "render_probe: cannot write %s\n", png.c_str());
            return 1;
        }
    }
    if (!state.empty()) {
        std::ofstream out(state);
        out << render_probe::DumpState(*device);
        if (!out) {
            std::fprintf(stderr, "render_probe: cannot write %s\n", state.c_str());
            return 1;
        }
    }
    auto* gl = dynamic_cast<dev::GlDevice*>(device.get());
    std::printf("render_probe: %lu frame(s) on the %s device%s%s\n", frames, deviceKind.c_str(),
                window ? " in a window" : "",
                gl != nullptr && gl->GammaByPass() ? ", gamma by the final pass" : "");
    return 0;
}
