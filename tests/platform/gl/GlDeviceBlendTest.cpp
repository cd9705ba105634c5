// Vertex blending on the GL device: a vertex with weights is placed by the
// weighted sum of world matrices, the last taking what the others leave.
#include <gtest/gtest.h>

#include "platform/gl/GlTestSupport.h"

namespace platform::device::test {
namespace {

struct WeightedVertex {  // format 0x46: position, one blend weight, diffuse
    float x, y, z, weight;
    uint32_t diffuse;
};

DeviceMatrix Translation(float x) {
    DeviceMatrix m;
    for (int i = 0; i < 4; ++i) {
        m.m[i][i] = 1;
    }
    m.m[3][0] = x;
    return m;
}

struct BlendCase {
    uint32_t vertexBlend;
    float weight;
    uint32_t column;  // where the small quad lands
};

// World 0 moves 5 units left, world 1 5 units right; one unit is 3.2 pixels.
TEST(GlDeviceBlendTest, OneWeightBlendsTheFirstTwoWorldMatrices) {
    auto device = MakeOffscreenDevice(64, 64);
    ASSERT_NE(device, nullptr);
    DeviceMatrix projection;  // orthographic: x and y in -10..10, depth 0..100
    projection.m[0][0] = projection.m[1][1] = 0.1f;
    projection.m[2][2] = 0.01f;
    projection.m[3][3] = 1;
    ASSERT_EQ(device->SetTransform(ts::kProjection, projection), result::kOk);
    ASSERT_EQ(device->SetTransform(ts::kWorld, Translation(-5)), result::kOk);
    ASSERT_EQ(device->SetTransform(ts::kWorld + 1, Translation(5)), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kLighting, 0), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kCullMode, 1), result::kOk);
    const BlendCase cases[] = {{1, 1, 16}, {1, 0, 48}, {1, 0.5f, 32}, {1, 0.25f, 40}, {0, 0, 16}};
    for (const BlendCase& c : cases) {
        ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1, 0),
                  result::kOk);
        ASSERT_EQ(device->SetRenderState(rs::kVertexBlend, c.vertexBlend), result::kOk);
        const WeightedVertex quad[4] = {{-1, 1, 50, c.weight, 0xFFFFFFFF},
                                        {1, 1, 50, c.weight, 0xFFFFFFFF},
                                        {-1, -1, 50, c.weight, 0xFFFFFFFF},
                                        {1, -1, 50, c.weight, 0xFFFFFFFF}};
        ASSERT_EQ(device->SetVertexShader(0x6 | fvf::kDiffuse), result::kOk);
        ASSERT_EQ(
            device->DrawPrimitiveUP(PrimitiveType::kTriangleStrip, 2, quad, sizeof(WeightedVertex)),
            result::kOk);
        uint32_t w = 0, h = 0;
        const auto pixels = ReadBackBuffer(*device, w, h);
        for (uint32_t column : {16u, 32u, 40u, 48u}) {
            EXPECT_EQ((pixels[32 * w + column] & 0xFFFFFF) != 0, column == c.column)
                << "blend " << c.vertexBlend << " weight " << c.weight << " column " << column;
        }
    }
}

}  // namespace
}  // namespace platform::device::test
