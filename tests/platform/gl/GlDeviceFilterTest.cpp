// Texture filtering and shading on the GL device: anisotropic filtering keeps
// detail that isotropic mip filtering blurs away on a surface seen edge-on;
// flat shading fills a triangle with its first vertex's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/gl/GlTestSupport.h"

namespace platform::device::test {
namespace {

// A 64 x 64 texture of vertical stripes two texels wide, black and white,
// with its whole chain box-filtered: levels 0 and 1 are stripes, level 2 on
// is grey.
std::unique_ptr<Texture> StripeTexture(Device& device) {
    std::unique_ptr<Texture> texture;
    EXPECT_EQ(device.CreateTexture(64, 64, 7, 0, fmt::kA8R8G8B8, Pool::kManaged, texture),
              result::kOk);
    if (texture == nullptr) {
        return nullptr;
    }
    std::vector<uint32_t> level(64 * 64);
    for (uint32_t i = 0; i < level.size(); ++i) {
        level[i] = ((i % 64) / 2) % 2 != 0 ? 0xFFFFFFFF : 0xFF000000;
    }
    for (uint32_t l = 0, side = 64; l < 7; ++l, side /= 2) {
        LockedRect locked;
        EXPECT_EQ(texture->LockRect(l, locked, nullptr, 0), result::kOk);
        for (uint32_t y = 0; y < side; ++y) {
            std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(y) * uint32_t(locked.pitch),
                        &level[size_t(y) * side], size_t(side) * 4);
        }
        EXPECT_EQ(texture->UnlockRect(l), result::kOk);
        std::vector<uint32_t> next(size_t(side / 2) * (side / 2));
        for (uint32_t y = 0; y < side / 2; ++y) {
            for (uint32_t x = 0; x < side / 2; ++x) {
                uint32_t sum = 0;
                for (uint32_t k = 0; k < 4; ++k) {
                    sum += level[size_t(2 * y + k / 2) * side + 2 * x + k % 2] & 0xFF;
                }
                const uint32_t c = (sum + 2) / 4;
                next[size_t(y) * (side / 2) + x] = 0xFF000000u | c << 16 | c << 8 | c;
            }
        }
        level.swap(next);
    }
    return texture;
}

struct FilterCase {
    uint32_t minFilter, degree;
    bool stripes;  // whether the far floor still shows black and white
};

// A floor at y = -1 under a 90-degree view, textured along its depth with
// the stripes running away from the eye: four rows below the horizon a
// pixel covers about one texel across and six along the floor.
TEST(GlDeviceFilterTest, AnisotropicFilterKeepsStripesOnAFloorSeenEdgeOn) {
    auto device = MakeOffscreenDevice(64, 64);
    ASSERT_NE(device, nullptr);
    ASSERT_GT(device->MaxAnisotropy(), 4.0f) << device->Renderer();
    auto texture = StripeTexture(*device);
    ASSERT_NE(texture, nullptr);
    DeviceMatrix projection;
    projection.m[0][0] = projection.m[1][1] = 1;
    projection.m[2][2] = 1000.0f / 999.0f;
    projection.m[2][3] = 1;
    projection.m[3][2] = -1000.0f / 999.0f;
    ASSERT_EQ(device->SetTransform(ts::kProjection, projection), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kLighting, 0), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kCullMode, 1), result::kOk);
    ASSERT_EQ(device->SetTexture(0, texture.get()), result::kOk);
    for (const auto& [type, value] : {std::pair{tss::kMagFilter, 2u},
                                      {tss::kMipFilter, 2u},
                                      {tss::kAddressU, 1u},
                                      {tss::kAddressV, 1u}}) {
        ASSERT_EQ(device->SetTextureStageState(0, type, value), result::kOk);
    }
    struct FloorVertex {
        float x, y, z, u, v;
    };
    const float nearZ = 1, farZ = 400, side = 200;
    const FloorVertex floor[4] = {{-side, -1, farZ, -side / 16, farZ / 16},
                                  {side, -1, farZ, side / 16, farZ / 16},
                                  {-side, -1, nearZ, -side / 16, nearZ / 16},
                                  {side, -1, nearZ, side / 16, nearZ / 16}};
    const FilterCase cases[] = {{2, 16, false}, {3, 1, false}, {3, 16, true}};
    for (const FilterCase& c : cases) {
        ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0xff6574d5, 1, 0),
                  result::kOk);
        ASSERT_EQ(device->SetTextureStageState(0, tss::kMinFilter, c.minFilter), result::kOk);
        ASSERT_EQ(device->SetTextureStageState(0, tss::kMaxAnisotropy, c.degree), result::kOk);
        ASSERT_EQ(device->SetVertexShader(fvf::kXyz | fvf::kTex1), result::kOk);
        ASSERT_EQ(
            device->DrawPrimitiveUP(PrimitiveType::kTriangleStrip, 2, floor, sizeof(FloorVertex)),
            result::kOk);
        uint32_t w = 0, h = 0;
        const auto pixels = ReadBackBuffer(*device, w, h);
        uint32_t low = 255, high = 0;
        for (uint32_t x = 8; x < 56; ++x) {
            const uint32_t red = Red(pixels[36 * w + x]);
            low = std::min(low, red);
            high = std::max(high, red);
        }
        if (c.stripes) {
            EXPECT_GT(high - low, 128u) << "filter " << c.minFilter << " degree " << c.degree;
        } else {
            EXPECT_LT(high - low, 64u) << "filter " << c.minFilter << " degree " << c.degree;
        }
    }
}

// Two triangles of a list, each with a red, green and blue corner in a
// different order: flat, each shows its first corner's colour everywhere;
// Gouraud, the middle is a blend.
TEST(GlDeviceShadeTest, FlatShadingTakesEachTrianglesFirstVertex) {
    auto device = MakeOffscreenDevice(64, 64);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->SetRenderState(rs::kCullMode, 1), result::kOk);
    ASSERT_EQ(device->SetTextureStageState(0, tss::kColorOp, 2), result::kOk);    // arg1
    ASSERT_EQ(device->SetTextureStageState(0, tss::kColorArg1, 0), result::kOk);  // diffuse
    const uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;
    // Left half (x 0..32) starts red, right half (32..64) starts blue.
    const ScreenVertex list[6] = {{0, 0, 0.5f, 1, red, 0, 0},   {32, 0, 0.5f, 1, green, 0, 0},
                                  {0, 64, 0.5f, 1, blue, 0, 0}, {32, 0, 0.5f, 1, blue, 0, 0},
                                  {64, 0, 0.5f, 1, red, 0, 0},  {64, 64, 0.5f, 1, green, 0, 0}};
    struct Case {
        uint32_t shadeMode;
        bool flat;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1, 0),
                  result::kOk);
        ASSERT_EQ(device->SetRenderState(rs::kShadeMode, c.shadeMode), result::kOk);
        ASSERT_EQ(device->SetVertexShader(kScreenFvf), result::kOk);
        ASSERT_EQ(
            device->DrawPrimitiveUP(PrimitiveType::kTriangleList, 2, list, sizeof(ScreenVertex)),
            result::kOk);
        uint32_t w = 0, h = 0;
        const auto pixels = ReadBackBuffer(*device, w, h);
        const uint32_t left = pixels[16 * w + 10] & 0xFFFFFF;
        const uint32_t right = pixels[20 * w + 56] & 0xFFFFFF;
        if (c.flat) {
            EXPECT_EQ(left, 0xFF0000u);
            EXPECT_EQ(right, 0x0000FFu);
        } else {
            EXPECT_GT(Green(left), 40u);
            EXPECT_GT(Blue(left), 40u);
            EXPECT_GT(Red(right), 40u);
            EXPECT_GT(Green(right), 40u);
        }
    }
}

}  // namespace
}  // namespace platform::device::test
