#pragma once
#include <memory>
#include <string>

#include "platform/device/ShaderRuntime.h"
#include "platform/gl/GlDevice.h"

// The shader runtime on the GL device: GLSL programs compiled by the driver,
// one separable program per profile.  A bound vertex program takes the place
// of the emulated vertex stage (it reads the vertex inputs at Direct3D's
// register numbers: position 0, normal 3, diffuse 5, specular 6, texture
// coordinates 7 on, and writes the emulation's outputs: diffuse at location
// 0, specular 1, eye depth 2, stage coordinates from 3); a bound pixel program
// replaces the emulated combiner.
namespace platform::device {

// The runtime lives no longer than its device; programs may (they then set
// nothing).
class GlShaderRuntime final : public ShaderRuntime {
public:
    explicit GlShaderRuntime(GlDevice& device) : device_(device) {}

    std::unique_ptr<ShaderProgram> Compile(const std::string& name, const std::string& source,
                                           ShaderProfile profile, std::string& error) override;
    bool Bind(ShaderProfile profile, ShaderProgram* program) override;

private:
    GlDevice& device_;
};

}  // namespace platform::device
