// Ground, a decal and a shadow caster drawn by the whole engine on the GL
// device (Mesa's llvmpipe, off screen): the decal marks the ground.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataBaseManager.h"
#include "core/Matrix.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MaterialFactory.h"
#include "game_engine/MyThunk.h"
#include "game_engine/RenderCore.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/decals/DecalFactory.h"
#include "game_engine/sequence/MeshSequenceFactory.h"
#include "game_engine/sequence/SequenceFixture.h"
#include "game_engine/shadows/ShadowFactory.h"
#include "game_engine/world/RayTraceTask.h"
#include "game_engine/world/TriangleSet.h"
#include "game_engine/world/Universe.h"
#include "platform/gl/GlTestSupport.h"
#include "render_probe/ProbeScene.h"
#include "support/AssetTestFolder.h"
#include "support/TempFolder.h"

namespace engine3d::test {
namespace {

namespace dev = platform::device;

constexpr uint32_t kWidth = 160, kHeight = 120;
constexpr uint32_t kGround = 0xFF404040u;

class MarksOnGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The plate is a render-to-texture caster.
        content.Write("Models/plate.msh", BuildMeshFile(FlatPlate()));
        content.Write("Models/shadows.lst",
                      "shadow_begin plate\nshadow_material plain\nshadow_scale 2\nshadow_terrain\n"
                      "shadow_render_to_texture\nshadow_end\n");
        content.Write("Models/decals.lst",
                      "decal_begin bullet\ndecal_material plain\ndecal_size 4\ndecal_end\n");
        DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true;
        DataBaseManager::GetInstance().AddPath("Models");

        gl = dev::test::MakeOffscreenDevice(kWidth, kHeight);
        ASSERT_NE(gl, nullptr);
        engine =
            std::make_unique<Engine3d>(files, std::array<int32_t, 6>{64, 256, 256, 32, 32, 8},
                                       nullptr, EngineFolders{writable.Path(), content.Path()});
        RenderCore& core = engine->GetRenderCore();
        core.SetScreenWidth(float(kWidth));
        core.SetScreenHeight(float(kHeight));
        core.SetDevice(gl.get());
        engine->SetRenderApp(&app);
        ASSERT_TRUE(engine->Initialize());
        plain = engine->GetMaterialFactory().LocateMaterial(InternName("plain"));
        // Small cells, so that marks cover only the cells under them.
        for (float x = -48; x < 48; x += 4) {
            for (float y = -48; y < 48; y += 4) {
                ground.AddQuad({x, y, -1}, {x + 4, y, -1}, {x + 4, y + 4, -1}, {x, y + 4, -1}, 1,
                               plain);
            }
        }
        engine->GetUniverse().SetWorld("map01", nullptr, &ground, nullptr, nullptr);
    }
    void TearDown() override {
        if (engine != nullptr) {
            engine->GetUniverse().SetWorld("map01", nullptr, nullptr, nullptr, nullptr);
            engine.reset();
        }
        DataBaseManager::DestroyInstance();
    }

    // The camera 20 units above the origin looking down, y up the screen.
    void Look() {
        RenderCore& core = engine->GetRenderCore();
        core.SetCamera(0, 0, 20, 0, 0, 0, 0, 1, 0);
        core.SetProjection(1.5707964f, 0.75f, 1.0f, 1000.0f);
        core.SetViewport(0, 0, int(kWidth) - 1, int(kHeight) - 1);
    }

    // The bare ground: one unlit quad of kGround at z = -1.
    void DrawGround() {
        struct LitVertex {
            float x, y, z;
            uint32_t diffuse;
            float u, v;
        };
        const float g = 50;
        const LitVertex quad[4] = {{-g, g, -1, kGround, 0, 0},
                                   {g, g, -1, kGround, 0, 0},
                                   {-g, -g, -1, kGround, 0, 0},
                                   {g, -g, -1, kGround, 0, 0}};
        Matrix identity;
        identity.SetIdentity();
        RenderCore& core = engine->GetRenderCore();
        core.SetWorldTransform(&identity, true);
        dev::Device& d = *gl;
        d.SetRenderState(dev::rs::kLighting, 0);
        d.SetRenderState(dev::rs::kCullMode, 1);
        d.SetTexture(0, nullptr);
        d.SetVertexShader(0x142);
        d.DrawPrimitiveUP(dev::PrimitiveType::kTriangleStrip, 2, quad, sizeof(LitVertex));
        engine->ResetRenderStateCache();
    }

    // One frame: ground, the instance, the marks, the end of scene.
    std::vector<uint32_t> Frame(MeshSequence* caster) {
        Look();
        EXPECT_TRUE(engine->BeginScene());
        DrawGround();
        if (caster != nullptr) {
            EXPECT_TRUE(engine->RenderMeshSequence(caster->GetHandle(), 0.016f, {0, 0, 20}));
        }
        engine->GetThunk()->RenderDecalsAndShadows();
        EXPECT_TRUE(engine->EndScene());
        EXPECT_EQ(gl->Present(), dev::result::kOk);
        std::vector<uint32_t> image;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(render_probe::ReadFront(*gl, image, w, h));
        EXPECT_EQ(w, kWidth);
        return image;
    }
    uint32_t PixelAt(const std::vector<uint32_t>& image, const Vector3d& world) {
        ScreenPoint p;
        bool onScreen = false;
        (void)engine->WorldToScreen(&world, &p, onScreen);
        EXPECT_TRUE(onScreen) << world.x << " " << world.y;
        const uint32_t x = uint32_t(p.x), y = uint32_t(p.y);
        return x < kWidth && y < kHeight ? image[size_t(y) * kWidth + x] & 0xFFFFFF : 0;
    }

    AssetTestFolder content;
    TempFolder writable;
    AssetFileServices files;
    std::unique_ptr<dev::GlDevice> gl;
    IdleRenderApp app;
    std::unique_ptr<Engine3d> engine;
    TriangleSet ground;
    Material* plain = nullptr;
};

TEST_F(MarksOnGlTest, TheDecalMarksTheGroundAndTheCastersShadowDarkensIt) {
    MeshSequence* caster =
        engine->GetMeshSequenceFactory()->CreateMeshSequence(InternName("plate"));
    ASSERT_NE(caster, nullptr);
    engine->GetThunk()->SetShadowMode(ShadowFactory::kModeRenderToTexture);
    ASSERT_TRUE(engine->SetShadowState(caster->GetHandle(), true));
    const uint32_t bareGround = kGround & 0xFFFFFF;
    const Vector3d mark{-10, 6, -1}, bare{14, -10, -1}, shaded{0, -6, -1};

    // The first frame makes the caster's target; its silhouette follows the
    // device's end of scene.
    const std::vector<uint32_t> first = Frame(caster);
    EXPECT_EQ(PixelAt(first, mark), bareGround);
    EXPECT_EQ(PixelAt(first, bare), bareGround);

    RayTraceTask task;
    task.Begin({mark.x, mark.y, 5}, {mark.x, mark.y, -5}, tracebit::kStatic);
    engine->GetUniverse().RayTrace(task, tracebit::kStatic);
    ASSERT_EQ(engine->GetThunk()->CreateDecal(InternName("bullet"), task), 1);
    const std::vector<uint32_t> second = Frame(caster);
    EXPECT_NE(PixelAt(second, mark), bareGround) << "the decal's pixels";
    EXPECT_NE(PixelAt(second, shaded), bareGround) << "the shadow beside the caster";
    EXPECT_EQ(PixelAt(second, bare), bareGround) << "ground away from both";
    EXPECT_EQ(engine->GetShadowFactory()->GetSilhouetteCount(), 0) << "silhouettes ran";

    // Without the caster the shadow goes and the decal stays.
    const std::vector<uint32_t> third = Frame(nullptr);
    EXPECT_NE(PixelAt(third, mark), bareGround);
    EXPECT_EQ(PixelAt(third, shaded), bareGround);
}

}  // namespace
}  // namespace engine3d::test
