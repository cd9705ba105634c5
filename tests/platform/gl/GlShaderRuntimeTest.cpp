// GLSL programs compiled by the driver: uniforms walked by name, set, bound.
#include <gtest/gtest.h>

#include "platform/gl/GlShaderRuntime.h"
#include "platform/gl/GlTestSupport.h"

namespace platform::device::test {
namespace {

// The output colour is LightDir itself with alpha 1, since LightColor is multiplied by zero, so a
// test can read a uniform back from the screen. The program runs as a separate stage, so its
// outputs meet the pixel stage by location number, and those locations and types must stay in step
// with it.
const char* kLitVertex = R"(#version 330 core
#extension GL_ARB_separate_shader_objects : require
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) in vec4 aPosition;
layout(location = 0) out vec4 vDiffuse;
layout(location = 1) out vec4 vSpecular;
layout(location = 2) out float vEyeDepth;
struct LightInfo { vec4 LightDir; vec4 LightColor; };
uniform LightInfo light;
uniform mat4 WorldViewProj;
void main() {
  gl_Position = WorldViewProj * vec4(aPosition.xyz, 1.0);
  vDiffuse = vec4(light.LightDir.xyz, 1.0) + light.LightColor * 0.0;
  vSpecular = vec4(0.0);
  vEyeDepth = 0.0;
}
)";

// Turns "light.LightDir" into "LightDir" and leaves a name without a dot, such as "WorldViewProj",
// as it is.
std::string AfterLastDot(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

TEST(GlShaderRuntimeTest, StructureMembersWalkByTheirNames) {
    auto device = MakeOffscreenDevice(16, 16);
    ASSERT_NE(device, nullptr);
    // The runtime is built on the device and declared after it, so it is destroyed first, and the
    // program declared later goes before both.
    GlShaderRuntime runtime(*device);
    std::string error;
    auto program = runtime.Compile("lit.vsh", kLitVertex, ShaderProfile::kVertex, error);
    ASSERT_NE(program, nullptr) << error;
    EXPECT_EQ(program->GetName(), "lit.vsh");
    std::vector<std::string> leaves;
    for (const auto& p : program->GetParameters()) {
        leaves.push_back(AfterLastDot(p.name));
        EXPECT_EQ(p.variability, ParameterVariability::kUniform);
    }
    EXPECT_NE(std::find(leaves.begin(), leaves.end(), "LightDir"), leaves.end());
    EXPECT_NE(std::find(leaves.begin(), leaves.end(), "WorldViewProj"), leaves.end());
    // Holding one reference makes sure the iterators from begin and end belong to the same
    // container.
    const auto& params = program->GetParameters();
    auto matrix = std::find_if(params.begin(), params.end(),
                               [](const ShaderParameter& p) { return p.name == "WorldViewProj"; });
    ASSERT_NE(matrix, params.end());
    EXPECT_EQ(matrix->floatCount, 16u);
}

TEST(GlShaderRuntimeTest, ProgramThatDoesNotCompileAnswersNullWithTheDriversLog) {
    auto device = MakeOffscreenDevice(16, 16);
    ASSERT_NE(device, nullptr);
    GlShaderRuntime runtime(*device);
    std::string error;
    auto program = runtime.Compile("broken.psh", "#version 330 core\nvoid main() { oops; }\n",
                                   ShaderProfile::kPixel, error);
    EXPECT_EQ(program, nullptr);
    // The wording of the log is up to the driver, so the test asks only that it mention the
    // undeclared identifier.
    EXPECT_NE(error.find("oops"), std::string::npos) << error;
    EXPECT_EQ(runtime.Compile("empty", "", ShaderProfile::kPixel, error), nullptr);
}

TEST(GlShaderRuntimeTest, BoundVertexProgramTakesThePlaceOfTheEmulatedStage) {
    auto device = MakeOffscreenDevice(16, 16);
    ASSERT_NE(device, nullptr);
    GlShaderRuntime runtime(*device);
    std::string error;
    auto program = runtime.Compile("lit.vsh", kLitVertex, ShaderProfile::kVertex, error);
    ASSERT_NE(program, nullptr) << error;
    float identity[16] = {};
    for (int i = 0; i < 4; ++i) {
        // Steps of 5 hit elements 0, 5, 10 and 15, the diagonal of a 4 x 4 matrix, which reads the
        // same in row or column order.
        identity[i * 5] = 1;
    }
    // This goes into LightDir, whose first three values become the output colour, hence green. The
    // shader ignores the fourth.
    const float colour[4] = {0, 1, 0, 0};
    EXPECT_TRUE(program->SetUniform("WorldViewProj", identity, 16));
    EXPECT_TRUE(program->SetUniform("light.LightDir", colour, 4));
    EXPECT_FALSE(program->SetUniform("missing", colour, 4));
    // A refused call must leave the earlier value alone, because the draw below still needs the
    // full identity matrix.
    EXPECT_FALSE(program->SetUniform("WorldViewProj", identity, 4));  // too few values
    ASSERT_TRUE(runtime.Bind(ShaderProfile::kVertex, program.get()));
    // The failed Bind must not disturb the vertex program bound just before, which the next draw
    // uses.
    EXPECT_FALSE(runtime.Bind(ShaderProfile::kPixel, program.get()));  // wrong profile
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1.0f, 0), result::kOk);
    // Mode 1 turns culling off, so the result does not depend on the winding that the bound
    // program produces.
    ASSERT_EQ(device->SetRenderState(rs::kCullMode, 1), result::kOk);
    const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
    ASSERT_EQ(device->SetVertexShader(fvf::kXyz), result::kOk);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::kTriangleStrip, 2, quad, 12), result::kOk);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(ReadBackBuffer(*device, w, h)[8 * 16 + 8] & 0xFFFFFF, 0x00FF00u);
    // Unbinding returns to the emulation: white vertices without lighting.
    ASSERT_TRUE(runtime.Bind(ShaderProfile::kVertex, nullptr));
    // The vertex format has no diffuse colour, so with lighting off the emulation falls back to
    // white. Nothing is cleared in between: the second quad covers the green one at the same
    // depth, so white shows both that equal depth passes and that the emulated stage ran.
    ASSERT_EQ(device->SetRenderState(rs::kLighting, 0), result::kOk);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::kTriangleStrip, 2, quad, 12), result::kOk);
    EXPECT_EQ(ReadBackBuffer(*device, w, h)[8 * 16 + 8] & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
}  // namespace platform::device::test
