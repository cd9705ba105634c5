/*
 * Defines animations as small text records, looks them up through the factory and plays them
 * against a simulated clock. Each scripted frame raises the global render frame count and sets the
 * core's frame time, and Advance reads that clock to choose the frame shown. The later tests cover
 * pinned frames, refused definitions and materials whose stages are animated.
 */
#include "game_engine/animation/AnimFactory.h"

#include <gtest/gtest.h>

#include <vector>

#include "../MaterialTestSupport.h"
#include "game_engine/materials/CustomMaterial.h"

namespace engine3d {
namespace {

class AnimFactoryTest : public test::MaterialFixture, public ::testing::Test {
protected:
    // The frame count is a global, so it is put back afterwards to keep one test's frames from
    // reaching the next.
    AnimFactoryTest() { savedFrame_ = gRenderFrameCount; }
    ~AnimFactoryTest() override { gRenderFrameCount = savedFrame_; }

    void Define(const std::string& name, const std::string& line) {
        Record("anims", name, "anc_begin " + name + "\n" + line + "\n");
    }
    // One render frame of ms milliseconds.
    void Frame(float ms) {
        // Both parts are needed: Advance steps at most once for one value of the count, however
        // much time has passed.
        ++gRenderFrameCount;
        core->SetFrameTime(ms / 1000.0f);
    }
    std::vector<int32_t> Run(Anim& anim, int frames, float ms) {
        std::vector<int32_t> shown;
        for (int i = 0; i < frames; ++i) {
            // Advance comes before Frame, so the first entry reflects the frame run before this
            // call. That is why tests call Frame once ahead of Run.
            shown.push_back(anim.Advance(nullptr, 0));
            Frame(ms);
        }
        return shown;
    }

private:
    uint32_t savedFrame_ = 0;
};

TEST_F(AnimFactoryTest, TwoPagesOfFourCellsPingPongAtTenFramesASecond) {
    Define("fire", "anc_anim 8 2 2 10 true");
    textures.Add("fire001");
    textures.Add("fire002");
    Anim* fire = Make().GetAnimFactory().LocateAnim("fire");
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(fire->GetFrameCount(), 8);
    // A page of 2 by 2 cells holds four frames, so frame 5 is on page 5 / 4 = 1, in cell 5 % 4 =
    // 1.
    const AnimTexture& five = fire->GetFrame(5);
    EXPECT_EQ(five.textureName, StringRef("fire002"));
    EXPECT_EQ(five.page, 1);
    EXPECT_EQ(five.texture, textures.Of("fire002"));
    EXPECT_TRUE(five.hasTransform);
    EXPECT_EQ(five.matrix[0][0], 0.5f);
    EXPECT_EQ(five.matrix[1][1], 0.5f);
    EXPECT_EQ(five.matrix[2][0], 0.5f);  // cell 1: second column, first row
    EXPECT_EQ(five.matrix[2][1], 0.0f);
    EXPECT_EQ(fire->GetPeriod(), 100);
    // 101 ms is just over the 100 ms period, so every frame steps. The run turns at 7 and at 0
    // without showing either end twice.
    Frame(101);
    EXPECT_EQ(Run(*fire, 17, 101),
              (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3}));
}

TEST_F(AnimFactoryTest, SinglePagesWithoutTransformLoop) {
    Define("glow", "anc_anim 4 1 1 15 false");
    Anim* glow = Make().GetAnimFactory().LocateAnim("glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->GetFrame(0).hasTransform);
    EXPECT_EQ(glow->GetFrame(3).textureName, StringRef("glow004"));
    // 1000 / 15 is 66.67 and is cut to 66, so the 67 ms frames below step each time.
    EXPECT_EQ(glow->GetPeriod(), 66);
    EXPECT_EQ(glow->Advance(nullptr, 0), 0);
    Frame(67);
    EXPECT_EQ(Run(*glow, 5, 67), (std::vector<int32_t>{1, 2, 3, 0, 1}));
    // The offset wraps inside the animation.
    const int32_t shown = glow->Advance(nullptr, 3);
    // The frame run at the end of Run lets this call step from 1 to 2, and the offset then gives
    // (2 + 3) % 4 = 1.
    EXPECT_EQ(shown, (glow->GetCurrentFrame() + 3) % 4);
}

TEST_F(AnimFactoryTest, AtMostOneStepARenderFrameAndEverySecondFrameAtTwentyMilliseconds) {
    Define("smoke", "anc_anim 10 1 1 30 false");
    Anim* smoke = Make().GetAnimFactory().LocateAnim("smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->GetPeriod(), 33);
    Frame(20);
    // 20 ms is short of the 33 ms period and 40 ms is past it. Time left over after a step is
    // dropped: carrying the 7 ms on would bring a step on two frames in a row by the fifth entry.
    EXPECT_EQ(Run(*smoke, 8, 20), (std::vector<int32_t>{0, 1, 1, 2, 2, 3, 3, 4}));
    // A long frame still steps once, and asking twice in a frame steps once.
    Frame(1000);
    EXPECT_EQ(smoke->Advance(nullptr, 0), 5);
    EXPECT_EQ(smoke->Advance(nullptr, 0), 5);
}

TEST_F(AnimFactoryTest, OneFramePingPongShowsFrameZero) {
    Define("dot", "anc_anim 1 1 1 50 true");
    Anim* dot = Make().GetAnimFactory().LocateAnim("dot");
    ASSERT_NE(dot, nullptr);
    Frame(30);
    // With one frame there is no neighbour to turn back to, so the index has to stay at 0 in both
    // directions.
    EXPECT_EQ(Run(*dot, 6, 30), (std::vector<int32_t>(6, 0)));
}

TEST_F(AnimFactoryTest, APinnedPageShowsItsFirstFrameWithTheWholePage) {
    Define("sign", "anc_anim 6 2 2 10 false");
    textures.Add("sign001");
    textures.Add("sign002");
    Anim* sign = Make().GetAnimFactory().LocateAnim("sign");
    ASSERT_NE(sign, nullptr);
    CustomMaterial pin;
    pin.flags = Anim::kPinPages;
    pin.frameIndex = 2;
    // Page 2 starts at frame 2 * 4 = 8, which wraps to 2 in an animation of six. Frame 2 lies on
    // the first page, hence sign001 below.
    EXPECT_EQ(sign->Advance(&pin, 0), 8 % 6);
    EXPECT_EQ(sign->BindFrame(1, &pin, 0), textures.Of("sign001"));
    platform::device::DeviceMatrix m;
    recorder->GetTransform(platform::device::ts::kTexture0 + 1, m);
    // A pinned page is bound with scale 1 and no offset, although the animation is cut into cells.
    EXPECT_EQ(m.m[0][0], 1.0f);
    EXPECT_EQ(m.m[1][1], 1.0f);
    EXPECT_EQ(m.m[2][0], 0.0f);
    // Pinned by frame: the frame's own cell.
    pin.flags = Anim::kPinFrame;
    pin.frameIndex = 5;
    EXPECT_EQ(sign->BindFrame(2, &pin, 0), textures.Of("sign002"));
    recorder->GetTransform(platform::device::ts::kTexture0 + 2, m);
    EXPECT_EQ(m.m[0][0], 0.5f);
    EXPECT_EQ(m.m[2][0], 0.5f);
    EXPECT_EQ(m.m[2][1], 0.0f);
}

TEST_F(AnimFactoryTest, BadRatesAreRefusedAndAnEmptyAnimationBindsNothing) {
    Define("still", "anc_anim 4 1 1 0 false");
    Define("nothing", "anc_anim 0 1 1 10 false");
    AnimFactory& anims = Make().GetAnimFactory();
    Anim* still = anims.LocateAnim("still");
    ASSERT_NE(still, nullptr);
    // A rate of 0 would leave no period to divide by. The name still resolves, but to an animation
    // without frames, so callers have to cope with a null texture.
    EXPECT_EQ(still->GetFrameCount(), 0);
    EXPECT_NE(LogText().find("anc_anim 4 1 1 0 for still refused"), std::string::npos);
    Frame(500);
    EXPECT_EQ(still->Advance(nullptr, 0), 0);
    EXPECT_EQ(still->BindFrame(0, nullptr, 0), nullptr);
    float uv[4] = {0, 0, 1, 1};
    EXPECT_EQ(still->TransformUV(0, nullptr, uv), nullptr);
    ASSERT_NE(anims.LocateAnim("nothing"), nullptr);
    EXPECT_EQ(anims.LocateAnim("nothing")->GetFrameCount(), 0);
    EXPECT_EQ(anims.LocateAnim("absent"), nullptr);
}

TEST_F(AnimFactoryTest, MaterialsPlayTheirAnimatedStages) {
    Define("fire", "anc_anim 8 2 2 10 true");
    Record("materials", "fire", "mat_begin fire\nmat_anim1 fire\nmat_end\n");
    textures.Add("fire001");
    textures.Add("fire002");
    MaterialFactory& materials = Make();
    Material* m = materials.LocateMaterial("fire");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->stages[0].kind, StageSourceKind::Animated);
    ASSERT_NE(m->stages[0].GetAnim(), nullptr);
    EXPECT_EQ(m->stages[0].GetFrameCount(), 8);
    EXPECT_EQ(m->stages[0].GetCurrentTexture(0, nullptr, 5), textures.Of("fire002"));

    materials.InitSubFactories();
    float rect[4] = {0, 0, 1, 1};
    // Frame 5 resolves to a separate material named after its page texture, and the unit rectangle
    // shrinks to cell 1: u from 0.5 to 1, v from 0 to 0.5.
    Material* frame = m->ResolveAnimatedFrame(0, 5, rect);
    ASSERT_NE(frame, m);
    EXPECT_EQ(frame->name, StringRef("fire002"));
    EXPECT_EQ(frame->stages[0].kind, StageSourceKind::Texture);
    EXPECT_EQ(rect[0], 0.5f);
    EXPECT_EQ(rect[1], 0.0f);
    EXPECT_EQ(rect[2], 1.0f);
    EXPECT_EQ(rect[3], 0.5f);
    // The current frame keeps the material asked for.
    float current[4] = {0, 0, 1, 1};
    EXPECT_EQ(m->ResolveAnimatedFrame(0, -1, current), m);
    // An index outside the frames changes nothing.
    float outside[4] = {0, 0, 1, 1};
    // Valid frames are 0 to 7, so 8 is the first index outside.
    EXPECT_EQ(m->ResolveAnimatedFrame(0, 8, outside), m);
    EXPECT_EQ(outside[2], 1.0f);
}

}  // namespace
}  // namespace engine3d
