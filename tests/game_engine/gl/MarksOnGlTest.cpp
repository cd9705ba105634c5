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
    static uint32_t Brightness(uint32_t rgb) {
        return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
    }

    std::unique_ptr<dev::GlDevice> gl;
    std::unique_ptr<render_probe::MarksScene> scene;
};

TEST_F(MarksOnGlTest, TheDecalMarksTheGroundAndTheShadowFollowsTheCastersOutline) {
    MeshSequence* caster = scene->AddCaster();
    ASSERT_NE(caster, nullptr);
    ASSERT_TRUE(caster->HasShadow());
    const uint32_t bareGround = render_probe::MarksScene::kGround & 0xFFFFFF;
    // The plate hangs six units above the ground with its light 5.7 units
    // above it, a little to +x: its shadow is the triangle (-5.3, -4.1),
    // (2.9, -4.1), (-1.2, 4.1), twice the plate, and reaches past the plate
    // as the camera sees it.  The shadow's cells reach 12 units around it,
    // short of the decal.
    const Vector3d mark{-16, 8, -1}, bare{18, -10, -1}, shaded{-3.5f, -3.6f, -1},
        besideOutline{4.5f, 3.5f, -1};

    // The first frame makes the caster's target; its silhouette follows the
    // device's end of scene.
    const std::vector<uint32_t> first = Frame();
    EXPECT_EQ(scene->PixelAt(first, kWidth, mark), bareGround);
    EXPECT_EQ(scene->PixelAt(first, kWidth, bare), bareGround);

    ASSERT_TRUE(scene->PlaceDecal(float(mark.x), float(mark.y)));
    const std::vector<uint32_t> second = Frame();
    EXPECT_NE(scene->PixelAt(second, kWidth, mark), bareGround) << "the decal's pixels";
    EXPECT_LT(Brightness(scene->PixelAt(second, kWidth, shaded)), Brightness(bareGround))
        << "ground inside the caster's outline";
    EXPECT_GE(Brightness(scene->PixelAt(second, kWidth, besideOutline)), Brightness(bareGround))
        << "ground under the shadow's cells but outside the outline";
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
