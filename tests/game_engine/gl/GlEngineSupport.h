#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "platform/gl/GlTestSupport.h"

// The engine's parts on an off-screen GL device (Mesa's llvmpipe through an
// EGL surfaceless context), and ImageMagick's image comparison.
namespace engine3d::test {

namespace dev = platform::device;

class GlOptions : public RenderOptions {
public:
    uint32_t GetOptionFlags() const override { return 0; }
    float GetAdaptiveLodFps() const override { return 0; }
};

class GlMeshList : public MeshRenderList {
public:
    float GetFrameRate() const override { return 60; }
    void FlushMeshQueues() override {}
};

// A render core drawing on a GL device of width x height.
class GlRenderCore {
public:
    GlRenderCore(uint32_t width, uint32_t height) {
        gl = dev::test::MakeOffscreenDevice(width, height);
        links.options = &options;
        links.meshList = &meshList;
        core = std::make_unique<RenderCore>(links);
        if (gl != nullptr) {
            core->SetScreenWidth(float(width));
            core->SetScreenHeight(float(height));
            core->SetDevice(gl.get());
        }
    }
    ~GlRenderCore() { core.reset(); }

    GlOptions options;
    GlMeshList meshList;
    RenderCoreLinks links;
    std::unique_ptr<dev::GlDevice> gl;
    std::unique_ptr<RenderCore> core;
};

// The number of pixels ImageMagick finds different at 1 % fuzz (compare
// -metric AE), or -1 when compare could not be run.
inline long CompareAe(const std::string& a, const std::string& b) {
    const std::string report = a + ".ae";
    const std::string command =
        "compare -metric AE -fuzz 1% '" + a + "' '" + b + "' null: 2>'" + report + "'";
    const int status = std::system(command.c_str());
    long ae = -1;
    if (FILE* f = std::fopen(report.c_str(), "r")) {
        char buffer[64] = {};
        if (std::fgets(buffer, sizeof buffer, f) != nullptr) {
            char* end = nullptr;
            ae = std::strtol(buffer, &end, 10);
            if (end == buffer) {
                ae = -1;
            }
        }
        std::fclose(f);
    }
    // compare exits 1 when the images differ and 2 when it fails.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        ADD_FAILURE() << "compare failed on " << a << " and " << b;
        return -1;
    }
    return ae;
}

}  // namespace engine3d::test
