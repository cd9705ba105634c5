// The material system driving the GL device: built-in stage setups applied
// by TextureStage::Apply and shaders compiled, bound and fed by the shader
// factory, checked by the pixels drawn.
#include <gtest/gtest.h>

#include "game_engine/MaterialTestSupport.h"
#include "game_engine/gl/GlEngineSupport.h"
#include "game_engine/materials/ShaderFactory.h"
#include "game_engine/textures/TextureStage.h"
#include "game_engine/textures/TextureStageFactory.h"
#include "platform/gl/GlShaderRuntime.h"

namespace engine3d::test {
namespace {

// Materials over the recording render core, drawing on a GL device whose
// shader runtime compiles the factory's programs.
class GlMaterialTest : public ::testing::Test, public MaterialFixture {
protected:
    void SetUp() override {
        gl = dev::test::MakeOffscreenDevice(64, 64);
        ASSERT_NE(gl, nullptr);
        runtime = std::make_unique<dev::GlShaderRuntime>(*gl);
        ASSERT_EQ(
            gl->Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer, 0xff000000, 1.0f, 0),
            dev::result::kOk);
    }
    void TearDown() override {
        materials.reset();
        runtime.reset();
    }
    uint32_t Pixel(uint32_t x, uint32_t y) {
        uint32_t w = 0, h = 0;
        return dev::test::ReadBackBuffer(*gl, w, h)[y * w + x];
    }

    std::unique_ptr<dev::GlDevice> gl;
    std::unique_ptr<dev::GlShaderRuntime> runtime;
};

// The built-in "alpha_tfactor": colour texture x current, alpha texture x
// factor; a factor alpha of 0x80 over black blends white to half.
TEST_F(GlMaterialTest, AlphaTFactorStageWithFactorAlpha0x80BlendsHalf) {
    Make(runtime.get());
    materials->InitSubFactories();
    TextureStage* stage = materials->GetTextureStageFactory().FindStage("alpha_tfactor");
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->alphaArg2, 3);  // tfactor
    auto texture = dev::test::MakeTexture(*gl, 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(gl->SetTexture(0, texture.get()), dev::result::kOk);
    EXPECT_TRUE(stage->Apply(gl.get(), 0, nullptr, nullptr, nullptr, 0, 0, 0));
    ASSERT_EQ(gl->SetRenderState(dev::rs::kTextureFactor, 0x80FFFFFF), dev::result::kOk);
    ASSERT_EQ(gl->SetRenderState(dev::rs::kAlphaBlendEnable, 1), dev::result::kOk);
    ASSERT_EQ(gl->SetRenderState(dev::rs::kSrcBlend, 5), dev::result::kOk);   // source alpha
    ASSERT_EQ(gl->SetRenderState(dev::rs::kDestBlend, 6), dev::result::kOk);  // its inverse
    dev::test::DrawScreenQuad(*gl, 0, 0, 64, 64);
    const uint32_t p = Pixel(10, 10);
    EXPECT_NEAR(double(dev::test::Red(p)), 128, 1.0);
    EXPECT_NEAR(double(dev::test::Green(p)), 128, 1.0);
    EXPECT_NEAR(double(dev::test::Blue(p)), 128, 1.0);
    // The factor's own alpha decides: at 0xFF the texture covers the black.
    ASSERT_EQ(gl->SetRenderState(dev::rs::kTextureFactor, 0xFF000000), dev::result::kOk);
    dev::test::DrawScreenQuad(*gl, 0, 0, 64, 64);
    EXPECT_EQ(Pixel(10, 10) & 0xFFFFFF, 0xFFFFFFu);
}

// A vertex program whose structure member "LightDir" the factory binds as
// bind type 11 and sets to (1, 0, 0, 0): the vertices come out red.
const char* kLitVertex = R"(#version 330 core
#extension GL_ARB_separate_shader_objects : require
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) in vec4 aPosition;
layout(location = 0) out vec4 vDiffuse;
layout(location = 1) out vec4 vSpecular;
layout(location = 2) out float vEyeDepth;
struct LightInfo { vec4 LightDir; };
uniform LightInfo light;
void main() {
  gl_Position = vec4(aPosition.xyz, 1.0);
  vDiffuse = vec4(light.LightDir.xyz, 1.0);
  vSpecular = vec4(0.0);
  vEyeDepth = 0.0;
}
)";

TEST_F(GlMaterialTest, ShaderFactoryBindsLightDirOnTheGlRuntime) {
    modes.mode = 1;
    files.files["lit.cg"] = kLitVertex;
    Make(runtime.get());
    VertexShader* shader = materials->GetShaderFactory().LocateVertexShader("lit.cg", 1);
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(shader->program, nullptr) << LogText();
    ASSERT_EQ(shader->program->bindings.size(), 1u);
    EXPECT_EQ(shader->program->bindings[0].first, 11);
    ASSERT_TRUE(shader->Apply(nullptr, nullptr));
    ASSERT_EQ(gl->SetRenderState(dev::rs::kCullMode, 1), dev::result::kOk);
    ASSERT_EQ(gl->SetTextureStageState(0, dev::tss::kColorOp, 2), dev::result::kOk);    // arg1
    ASSERT_EQ(gl->SetTextureStageState(0, dev::tss::kColorArg1, 0), dev::result::kOk);  // diffuse
    const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
    ASSERT_EQ(gl->SetVertexShader(dev::fvf::kXyz), dev::result::kOk);
    ASSERT_EQ(gl->DrawPrimitiveUP(dev::PrimitiveType::kTriangleStrip, 2, quad, 12),
              dev::result::kOk);
    EXPECT_EQ(Pixel(32, 32) & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
}  // namespace engine3d::test
