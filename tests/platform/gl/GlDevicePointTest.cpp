// Points on the GL device: sizes in pixels or scaled by distance, held
// between the smallest and largest size, and point sprites that map the
// whole texture across the point.
#include <gtest/gtest.h>

#include "platform/gl/GlTestSupport.h"

namespace platform::device::test {
namespace {

// How many pixels of row y differ from the clear colour (black).
uint32_t LitInRow(Device& device, uint32_t y) {
    uint32_t w = 0, h = 0;
    const auto pixels = ReadBackBuffer(device, w, h);
    uint32_t lit = 0;
    for (uint32_t x = 0; x < w; ++x) {
        lit += (pixels[y * w + x] & 0xFFFFFF) != 0 ? 1 : 0;
    }
    return lit;
}

struct PointCase {
    bool scale;
    float size, a, b, c, largest, depth;
    uint32_t expected;  // pixels across
};

// A white point at eye depth `depth` straight ahead, under a 90-degree view
// on a 64-pixel viewport: unscaled its size is in pixels; scaled it is
// 64 x size / sqrt(A + B d + C d^2).
TEST(GlDevicePointTest, PointSizeAndScaleFollowDistanceAndLimits) {
    auto device = MakeOffscreenDevice(64, 64);
    ASSERT_NE(device, nullptr);
    DeviceMatrix projection;
    projection.m[0][0] = projection.m[1][1] = 1;
    projection.m[2][2] = 1000.0f / 999.0f;
    projection.m[2][3] = 1;
    projection.m[3][2] = -1000.0f / 999.0f;
    ASSERT_EQ(device->SetTransform(ts::kProjection, projection), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kLighting, 0), result::kOk);
    const PointCase cases[] = {{false, 8, 1, 0, 0, 64, 4, 8}, {true, 1, 0, 0, 1, 64, 4, 16},
                               {true, 1, 0, 0, 1, 64, 8, 8},  {true, 1, 0, 1, 0, 64, 16, 16},
                               {true, 1, 0, 0, 1, 10, 4, 10}, {false, 40, 1, 0, 0, 12, 4, 12}};
    for (const PointCase& c : cases) {
        ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1, 0),
                  result::kOk);
        ASSERT_EQ(device->SetRenderState(rs::kPointScaleEnable, c.scale ? 1 : 0), result::kOk);
        ASSERT_EQ(device->SetRenderState(rs::kPointSize, FloatBits(c.size)), result::kOk);
        ASSERT_EQ(device->SetRenderState(rs::kPointScaleA, FloatBits(c.a)), result::kOk);
        ASSERT_EQ(device->SetRenderState(rs::kPointScaleB, FloatBits(c.b)), result::kOk);
        ASSERT_EQ(device->SetRenderState(rs::kPointScaleC, FloatBits(c.c)), result::kOk);
        ASSERT_EQ(device->SetRenderState(rs::kPointSizeMax, FloatBits(c.largest)), result::kOk);
        // Half a pixel up and left of the centre, so the point sits on pixel edges.
        const float at = c.depth / 64.0f;
        const float point[3] = {-at, at, c.depth};
        ASSERT_EQ(device->SetVertexShader(fvf::kXyz), result::kOk);
        ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::kPointList, 1, point, 12), result::kOk);
        EXPECT_NEAR(double(LitInRow(*device, 31)), double(c.expected), 1.0)
            << "scale " << c.scale << " size " << c.size << " depth " << c.depth;
    }
}

// A 16-pixel sprite of a texture whose top row is red and bottom row blue.
TEST(GlDevicePointTest, PointSpriteMapsTheTextureTopRowFirst) {
    auto device = MakeOffscreenDevice(64, 64);
    ASSERT_NE(device, nullptr);
    auto texture = MakeTexture(*device, 2, 2, {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF});
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(device->SetTexture(0, texture.get()), result::kOk);
    ASSERT_EQ(device->SetTextureStageState(0, tss::kMagFilter, 1), result::kOk);
    ASSERT_EQ(device->SetTextureStageState(0, tss::kMinFilter, 1), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kPointSpriteEnable, 1), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kPointSize, FloatBits(16)), result::kOk);
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1, 0), result::kOk);
    // Centred on the corner between pixels 31 and 32: pixels 24-39 are covered.
    const ScreenVertex point = {31.5f, 31.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0};
    ASSERT_EQ(device->SetVertexShader(kScreenFvf), result::kOk);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::kPointList, 1, &point, sizeof point),
              result::kOk);
    uint32_t w = 0, h = 0;
    const auto pixels = ReadBackBuffer(*device, w, h);
    EXPECT_EQ(pixels[26 * w + 28] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[37 * w + 36] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(pixels[22 * w + 32] & 0xFFFFFF, 0u);
    EXPECT_EQ(pixels[41 * w + 32] & 0xFFFFFF, 0u);
    // Triangles drawn with sprites on keep their own coordinates.
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1, 0), result::kOk);
    DrawScreenQuad(*device, 0, 0, 64, 64);
    const auto quad = ReadBackBuffer(*device, w, h);
    EXPECT_EQ(quad[5 * w + 5] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(quad[60 * w + 5] & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
}  // namespace platform::device::test
