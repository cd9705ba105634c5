/*
 * Checks how the shader factory turns program names into compiled programs with bound uniforms. A
 * lookup by name returns a shader object even when compiling fails; the failure shows as a null
 * program, and Apply then returns false. Files, render mode and declared uniforms come from the
 * fixture, so the tests can count file loads and read the log to see how far a lookup got.
 */
#include <gtest/gtest.h>

#include "MaterialTestSupport.h"
#include "game_engine/materials/ShaderFactory.h"

namespace engine3d::test {
namespace {

namespace dev = platform::device;

dev::ShaderParameter Uniform(const std::string& name) {
    dev::ShaderParameter p;
    p.name = name;
    p.floatCount = 4;
    return p;
}

// Starts in mode 1, because modes 0, 3 and 6 compile no vertex program. The mode is set before
// Make runs, and a test may change it later.
class ShaderFactoryTest : public ::testing::Test, public MaterialFixture {
protected:
    void SetUp() override {
        modes.mode = 1;
        Make();
    }
    ShaderFactory& Shaders() { return materials->GetShaderFactory(); }
    void Program(const std::string& name, std::vector<dev::ShaderParameter> parameters) {
        // The source is a dummy; the uniforms come from the declaration, so both have to use the
        // same name.
        files.files[name] = "void main() {}";
        shaders.DeclareProgram(name, std::move(parameters));
    }
};

TEST_F(ShaderFactoryTest, DecalProgramsNeverCompile) {
    Program("decal.cg", {Uniform("WorldViewProj")});
    Program("animated_decal.cg", {Uniform("WorldViewProj")});
    // Case doesn't matter in the refusal. Both programs have a file and a uniform that can be
    // bound, so the null program comes from the name alone, and the load count of 0 shows that no
    // file was read.
    for (const char* name : {"decal.cg", "ANIMATED_DECAL.CG"}) {
        VertexShader* shader = Shaders().LocateVertexShader(InternName(name), 1);
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->program, nullptr);
        EXPECT_FALSE(shader->Apply(nullptr, nullptr));
    }
    EXPECT_NE(LogText().find("VertexShader::VertexShader: VertexShader Failed: Failed to load .Cg "
                             "program file decal.cg.  Examine listing file for more "
                             "information.\n"),
              std::string::npos);
    EXPECT_EQ(files.loads, 0);
}

TEST_F(ShaderFactoryTest, LowRenderModesCompileNoVertexProgram) {
    Program("water.cg", {Uniform("WorldViewProj")});
    for (int mode : {0, 3, 6}) {
        modes.mode = mode;
        // Each mode gets a fresh name, as a name is compiled once and a repeated one would return
        // the earlier result.
        const std::string name = "water" + std::to_string(mode) + ".cg";
        Program(name, {Uniform("WorldViewProj")});
        EXPECT_EQ(Shaders().LocateVertexShader(InternName(name.c_str()), 1)->program, nullptr)
            << mode;
    }
    modes.mode = 0;
    Program("glow.ps", {Uniform("tex0")});
    EXPECT_NE(Shaders().LocatePixelShader("glow.ps")->program, nullptr);
}

TEST_F(ShaderFactoryTest, AStructureMemberBindsByItsLastName) {
    Program("lit.cg", {Uniform("light.LightDir"), Uniform("WorldViewProj")});
    VertexShader* shader = Shaders().LocateVertexShader("lit.cg", 1);
    ASSERT_NE(shader->program, nullptr);
    ASSERT_EQ(shader->program->bindings.size(), 2u);
    // The name after the dot chooses the binding, while the value is set under the full name,
    // light.LightDir.
    EXPECT_EQ(shader->program->bindings[0].first, 11);
    EXPECT_TRUE(shader->Apply(nullptr, nullptr));
    EXPECT_EQ(shaders.Uniform("lit.cg", "light.LightDir"), (std::vector<float>{1, 0, 0, 0}));
    EXPECT_EQ(shaders.BindLog().back(), "vertex:lit.cg");
}

TEST_F(ShaderFactoryTest, AValueTheFactoryCannotGiveIsWarnedAboutAndNeverSet) {
    Program("tint.cg", {Uniform("LightColor"), Uniform("WorldViewProj")});
    VertexShader* shader = Shaders().LocateVertexShader("tint.cg", 1);
    ASSERT_NE(shader->program, nullptr);
    EXPECT_EQ(Shaders().GetLastMessage(),
              "Warning: Application is unable to handle binding type (LightColor).  If you want "
              "to run this shader you will need to provide an API hool for this bind name.\n");
    // The refused uniform takes no slot: LightColor is declared first, yet the single binding is
    // the one for WorldViewProj. The program itself still compiles, unlike one with an unknown
    // name.
    ASSERT_EQ(shader->program->bindings.size(), 1u);
    EXPECT_EQ(shader->program->bindings[0].first, 5);
    EXPECT_TRUE(shader->Apply(nullptr, nullptr));
    EXPECT_TRUE(shaders.Uniform("tint.cg", "LightColor").empty());
    EXPECT_FALSE(shaders.Uniform("tint.cg", "WorldViewProj").empty());
}

TEST_F(ShaderFactoryTest, OneUnknownUniformFailsTheProgramAndItsIdentifierStaysUsed) {
    Program("odd.cg", {Uniform("WorldViewProj"), Uniform("Mystery")});
    Program("fine.cg", {Uniform("WorldViewProj")});
    EXPECT_EQ(Shaders().LocateVertexShader("odd.cg", 1)->program, nullptr);
    EXPECT_NE(LogText().find("Encountered unknown bind name (Mystery)"), std::string::npos);
    VertexShader* fine = Shaders().LocateVertexShader("fine.cg", 1);
    ASSERT_NE(fine->program, nullptr);
    // odd.cg used up identifier 1 although it failed, so identifiers may have gaps.
    EXPECT_EQ(fine->program->id, 2u);
}

TEST_F(ShaderFactoryTest, ANameIsCompiledOnce) {
    Program("once.cg", {Uniform("WorldViewProj")});
    VertexShader* first = Shaders().LocateVertexShader("once.cg", 1);
    // The second argument isn't part of the key, so asking with 2 returns the shader made with 1.
    EXPECT_EQ(Shaders().LocateVertexShader("once.cg", 2), first);
    EXPECT_EQ(files.loads, 1);
    // A failed name is not tried again either.
    EXPECT_EQ(Shaders().LocateVertexShader("missing.cg", 1),
              Shaders().LocateVertexShader("missing.cg", 1));
    EXPECT_EQ(files.loads, 2);
}

TEST_F(ShaderFactoryTest, ProgramNamesOutsideTheContentTreeAreRefused) {
    Program("../secret.cg", {Uniform("WorldViewProj")});
    EXPECT_EQ(Shaders().LocateVertexShader("../secret.cg", 1)->program, nullptr);
    EXPECT_EQ(Shaders().LocatePixelShader("/etc/passwd")->program, nullptr);
    // "../secret.cg" is present in the file set, so the null program and the zero loads show that
    // the name is refused before any read.
    EXPECT_EQ(files.loads, 0);
    EXPECT_NE(LogText().find("refusing program name '../secret.cg'"), std::string::npos);
}

TEST_F(ShaderFactoryTest, ReleasingARecordTwiceReportsTheInvalidGuid) {
    Program("twice.cg", {Uniform("WorldViewProj")});
    VertexProgram* program = Shaders().CreateVertexShader("twice.cg", 1, device.get(), true);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(Shaders().ReleaseVertexShader(program));
    EXPECT_FALSE(Shaders().ReleaseVertexShader(program));
    EXPECT_EQ(Shaders().GetLastMessage(),
              "Tried to release a VertexShader that has an invalid Guid.  Bad pointer??\n");
}

TEST_F(ShaderFactoryTest, AMaterialMarksItselfShadedAndFormat0Fails) {
    Program("skin.cg", {Uniform("WorldViewProj")});
    Record("materials", "skinned",
           "mat_begin skinned\nmat_vertex_format format0\nmat_vertexshader skin.cg\nmat_end\n");
    Material* m = materials->LocateMaterial("skinned");
    ASSERT_NE(m->vertexShader, nullptr);
    // Format 0 stops the compile, but the material keeps a shader object with a null program, and
    // its flag is set all the same. The flag tells that a shader was named, not that it can be
    // applied.
    EXPECT_EQ(m->vertexShader->program, nullptr);
    EXPECT_NE(m->flags & 0x100000u, 0u);
    EXPECT_NE(LogText().find("Failed to resolve VertexFormat passed to "
                             "CgBinding::CreateVertexShader. Type: 0"),
              std::string::npos);
    EXPECT_FALSE(materials->ApplyVertexShader(m));
}

}  // namespace
}  // namespace engine3d::test
