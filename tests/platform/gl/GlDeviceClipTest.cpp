// User clip planes on the GL device: world-space planes cut what lies on
// their negative side, only while their bit is enabled.
#include <gtest/gtest.h>

#include "platform/gl/GlTestSupport.h"

namespace platform::device::test {
namespace {

struct ClipCase {
    uint32_t enable;
    float viewShift;       // the view moves the world this far right (one unit: 3.2 pixels)
    uint32_t firstColumn;  // the first lit column of row 32
};

// Draws a quad across the whole view at depth 50 on a cleared target and
// answers the first lit column of row 32 (the width when none is lit).
uint32_t FirstLitColumnOfAWideQuad(Device& device) {
    EXPECT_EQ(device.Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1, 0), result::kOk);
    const float quad[4][3] = {{-40, 10, 50}, {40, 10, 50}, {-40, -10, 50}, {40, -10, 50}};
    EXPECT_EQ(device.SetVertexShader(fvf::kXyz), result::kOk);
    EXPECT_EQ(device.DrawPrimitiveUP(PrimitiveType::kTriangleStrip, 2, quad, 12), result::kOk);
    uint32_t w = 0, h = 0;
    const auto pixels = ReadBackBuffer(device, w, h);
    uint32_t first = w;
    for (uint32_t x = 0; x < w && first == w; ++x) {
        first = (pixels[32 * w + x] & 0xFFFFFF) != 0 ? x : w;
    }
    return first;
}

TEST(GlDeviceClipTest, PlaneInWorldSpaceCutsTheNegativeSide) {
    auto device = MakeOffscreenDevice(64, 64);
    ASSERT_NE(device, nullptr);
    SetOrthographic(*device);
    const float keepRight[4] = {1, 0, 0, 0};  // x >= 0
    ASSERT_EQ(device->SetClipPlane(0, keepRight), result::kOk);
    float back[4] = {};
    ASSERT_EQ(device->GetClipPlane(0, back), result::kOk);
    EXPECT_EQ(back[0], 1.0f);
    EXPECT_EQ(device->SetClipPlane(6, keepRight), result::kInvalidCall);
    const ClipCase cases[] = {{0, 0, 0}, {1, 0, 32}, {1, 5, 48}, {2, 0, 0}};
    for (const ClipCase& c : cases) {
        DeviceMatrix view;
        for (int i = 0; i < 4; ++i) {
            view.m[i][i] = 1;
        }
        view.m[3][0] = c.viewShift;
        ASSERT_EQ(device->SetTransform(ts::kView, view), result::kOk);
        ASSERT_EQ(device->SetRenderState(rs::kClipPlaneEnable, c.enable), result::kOk);
        EXPECT_EQ(FirstLitColumnOfAWideQuad(*device), c.firstColumn)
            << "enable " << c.enable << " shift " << c.viewShift;
    }
    // Pre-transformed vertices are never clipped by the planes.
    ASSERT_EQ(device->SetRenderState(rs::kClipPlaneEnable, 1), result::kOk);
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1, 0), result::kOk);
    DrawScreenQuad(*device, 0, 0, 64, 64);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(ReadBackBuffer(*device, w, h)[32 * w + 2] & 0xFFFFFF, 0xFFFFFFu);
}

// A plane set inside a state block reaches the draw only once the block is
// applied.
TEST(GlDeviceClipTest, PlaneFromAnAppliedStateBlockCuts) {
    auto device = MakeOffscreenDevice(64, 64);
    ASSERT_NE(device, nullptr);
    SetOrthographic(*device);
    ASSERT_EQ(device->SetRenderState(rs::kClipPlaneEnable, 1), result::kOk);
    const float keepAll[4] = {0, 0, 0, 1}, keepRight[4] = {1, 0, 0, 0};
    ASSERT_EQ(device->SetClipPlane(0, keepAll), result::kOk);
    uint32_t token = 0;
    ASSERT_EQ(device->BeginStateBlock(), result::kOk);
    ASSERT_EQ(device->SetClipPlane(0, keepRight), result::kOk);
    ASSERT_EQ(device->EndStateBlock(token), result::kOk);
    EXPECT_EQ(FirstLitColumnOfAWideQuad(*device), 0u);
    ASSERT_EQ(device->ApplyStateBlock(token), result::kOk);
    EXPECT_EQ(FirstLitColumnOfAWideQuad(*device), 32u);
}

}  // namespace
}  // namespace platform::device::test
