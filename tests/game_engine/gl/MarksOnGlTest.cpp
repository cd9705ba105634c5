// Ground, a decal and a shadow caster drawn by the whole engine on the GL
// device (Mesa's llvmpipe, off screen): the decal marks the ground and the
// caster's shadow darkens the ground inside its outline only.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game_engine/Engine3d.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/shadows/ShadowFactory.h"
#include "platform/gl/GlTestSupport.h"
#include "render_probe/MarksScene.h"
#include "render_probe/ProbeScene.h"

namespace engine3d::test {
namespace {

namespace dev = platform::device;

constexpr uint32_t kWidth = 160, kHeight = 120;

class MarksOnGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        gl = dev::test::MakeOffscreenDevice(kWidth, kHeight);
        ASSERT_NE(gl, nullptr);
        scene = std::make_unique<render_probe::MarksScene>(*gl, kWidth, kHeight);
        ASSERT_TRUE(scene->Start());
    }

    std::vector<uint32_t> Frame() {
        EXPECT_TRUE(scene->Frame());
        std::vector<uint32_t> image;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(render_probe::ReadFront(*gl, image, w, h));
        EXPECT_EQ(w, kWidth);
        return image;
    }

    std::unique_ptr<dev::GlDevice> gl;
    std::unique_ptr<render_probe::MarksScene> scene;
};

TEST_F(MarksOnGlTest, TheDecalMarksTheGroundAndTheShadowFollowsTheCastersOutline) {
    MeshSequence* caster = scene->AddCaster();
    ASSERT_NE(caster, nullptr);
    ASSERT_TRUE(caster->HasShadow());
    const uint32_t bareGround = render_probe::MarksScene::kGround & 0xFFFFFF;
    // The decal lies outside the shadow's cells.
    const Vector3d mark{-16, 8, -1}, bare{18, -10, -1};
    const Vector3d& shaded = render_probe::MarksScene::kUnderOutline;

    // The first frame makes the caster's target; its silhouette follows the
    // device's end of scene.
    const std::vector<uint32_t> first = Frame();
    EXPECT_EQ(scene->PixelAt(first, kWidth, mark), bareGround);
    EXPECT_EQ(scene->PixelAt(first, kWidth, bare), bareGround);

    ASSERT_TRUE(scene->PlaceDecal(float(mark.x), float(mark.y)));
    const std::vector<uint32_t> second = Frame();
    EXPECT_NE(scene->PixelAt(second, kWidth, mark), bareGround) << "the decal's pixels";
    // Ground inside the outline is darker; ground under the shadow's cells
    // but outside the outline reads as bare ground, not as the target's
    // background.
    EXPECT_EQ(scene->CheckShadow(second, kWidth), "");
    EXPECT_EQ(scene->PixelAt(second, kWidth, bare), bareGround) << "ground away from both";
    EXPECT_EQ(scene->GetEngine().GetShadowFactory()->GetSilhouetteCount(), 0) << "silhouettes ran";

    // Without the caster the shadow goes and the decal stays.
    scene->RemoveCaster();
    const std::vector<uint32_t> third = Frame();
    EXPECT_NE(scene->PixelAt(third, kWidth, mark), bareGround);
    EXPECT_EQ(scene->PixelAt(third, kWidth, shaded), bareGround);
}

}  // namespace
}  // namespace engine3d::test
