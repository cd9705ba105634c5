// Texture filtering on the GL device: anisotropic filtering keeps detail
// that isotropic mip filtering blurs away on a surface seen edge-on.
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

}  // namespace
}  // namespace platform::device::test
