// Vertex blending on the GL device: a vertex with weights is placed by the
// weighted sum of world matrices, the last taking what the others leave;
// indexed blending picks the matrices by the vertex's index bytes, and
// tweening moves between two key frames on streams 0 and 1.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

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

// Which of the probed columns of row 32 are lit.
std::vector<bool> LitColumns(Device& device, std::initializer_list<uint32_t> columns) {
    uint32_t w = 0, h = 0;
    const auto pixels = ReadBackBuffer(device, w, h);
    std::vector<bool> lit;
    for (uint32_t column : columns) {
        lit.push_back((pixels[32 * w + column] & 0xFFFFFF) != 0);
    }
    return lit;
}

// World 0 moves 5 units left, world 1 5 units right; one unit is 3.2 pixels.
TEST(GlDeviceBlendTest, OneWeightBlendsTheFirstTwoWorldMatrices) {
    auto device = MakeOffscreenDevice(64, 64);
    ASSERT_NE(device, nullptr);
    SetOrthographic(*device);
    ASSERT_EQ(device->SetTransform(ts::kWorld, Translation(-5)), result::kOk);
    ASSERT_EQ(device->SetTransform(ts::kWorld + 1, Translation(5)), result::kOk);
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

struct IndexedVertex {  // format 0x1048: position, one weight, four index bytes, diffuse
    float x, y, z, weight;
    uint8_t index[4];
    uint32_t diffuse;
};

struct IndexedCase {
    uint32_t vertexBlend;
    bool indexed;
    float weight;
    uint8_t first, second;  // matrix indices
    uint32_t column;        // where the small quad lands
};

// World 7 moves 5 units left, world 200 5 units right, world 0 stays.
TEST(GlDeviceBlendTest, IndexedBlendTakesTheMatricesTheIndexBytesName) {
    auto device = MakeOffscreenDevice(64, 64);
    ASSERT_NE(device, nullptr);
    SetOrthographic(*device);
    ASSERT_EQ(device->SetTransform(ts::kWorld + 7, Translation(-5)), result::kOk);
    ASSERT_EQ(device->SetTransform(ts::kWorld + 200, Translation(5)), result::kOk);
    const IndexedCase cases[] = {
        {1, true, 1, 7, 200, 16},  {1, true, 0, 7, 200, 48},   {1, true, 0.5f, 7, 200, 32},
        {1, true, 1, 200, 7, 48},  {256, true, 0, 7, 200, 16}, {256, true, 0, 0, 7, 32},
        {1, false, 1, 7, 200, 32},  // indices ignored: all weight on world 0, which stays
    };
    for (const IndexedCase& c : cases) {
        ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1, 0),
                  result::kOk);
        ASSERT_EQ(device->SetRenderState(rs::kVertexBlend, c.vertexBlend), result::kOk);
        ASSERT_EQ(device->SetRenderState(rs::kIndexedVertexBlendEnable, c.indexed), result::kOk);
        const IndexedVertex v = {0, 0, 50, c.weight, {c.first, c.second, 0, 0}, 0xFFFFFFFF};
        IndexedVertex quad[4] = {v, v, v, v};
        quad[0].x = quad[2].x = -1;
        quad[1].x = quad[3].x = 1;
        quad[0].y = quad[1].y = 1;
        quad[2].y = quad[3].y = -1;
        ASSERT_EQ(device->SetVertexShader(0x8 | fvf::kLastBetaUByte4 | fvf::kDiffuse), result::kOk);
        ASSERT_EQ(
            device->DrawPrimitiveUP(PrimitiveType::kTriangleStrip, 2, quad, sizeof(IndexedVertex)),
            result::kOk);
        const auto lit = LitColumns(*device, {16, 32, 48});
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(lit[i], 16 + 16 * i == c.column)
                << "blend " << c.vertexBlend << " indexed " << c.indexed << " weight " << c.weight
                << " indices " << int(c.first) << "," << int(c.second) << " column " << 16 + 16 * i;
        }
    }
}

struct KeyFrameVertex {  // format 0x52: position, normal, diffuse
    float x, y, z, nx, ny, nz;
    uint32_t diffuse;
};

std::unique_ptr<VertexBuffer> KeyFrame(Device& device, float centre) {
    std::unique_ptr<VertexBuffer> buffer;
    EXPECT_EQ(
        device.CreateVertexBuffer(4 * sizeof(KeyFrameVertex), 0, 0x52, Pool::kManaged, buffer),
        result::kOk);
    uint8_t* bytes = nullptr;
    EXPECT_EQ(buffer->Lock(0, 0, &bytes, 0), result::kOk);
    const KeyFrameVertex quad[4] = {{centre - 1, 1, 50, 0, 0, -1, 0xFFFFFFFF},
                                    {centre + 1, 1, 50, 0, 0, -1, 0xFFFFFFFF},
                                    {centre - 1, -1, 50, 0, 0, -1, 0xFFFFFFFF},
                                    {centre + 1, -1, 50, 0, 0, -1, 0xFFFFFFFF}};
    std::memcpy(bytes, quad, sizeof quad);
    EXPECT_EQ(buffer->Unlock(), result::kOk);
    return buffer;
}

struct TweenCase {
    float factor;
    bool secondStream;
    uint32_t column;
};

// Key frame 0 (stream 0) sits 5 units left, key frame 1 (stream 1) 5 units
// right: the tween factor moves the quad between them.
TEST(GlDeviceBlendTest, TweeningMovesFromTheFirstKeyFrameToTheSecond) {
    auto device = MakeOffscreenDevice(64, 64);
    ASSERT_NE(device, nullptr);
    SetOrthographic(*device);
    auto first = KeyFrame(*device, -5);
    auto second = KeyFrame(*device, 5);
    ASSERT_EQ(device->SetRenderState(rs::kVertexBlend, 255), result::kOk);
    ASSERT_EQ(device->SetVertexShader(0x52), result::kOk);
    ASSERT_EQ(device->SetStreamSource(0, first.get(), sizeof(KeyFrameVertex)), result::kOk);
    const TweenCase cases[] = {
        {0, true, 16}, {1, true, 48}, {0.5f, true, 32}, {0.75f, true, 40}, {0.5f, false, 16}};
    for (const TweenCase& c : cases) {
        ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1, 0),
                  result::kOk);
        ASSERT_EQ(device->SetStreamSource(1, c.secondStream ? second.get() : nullptr,
                                          sizeof(KeyFrameVertex)),
                  result::kOk);
        ASSERT_EQ(device->SetRenderState(rs::kTweenFactor, FloatBits(c.factor)), result::kOk);
        ASSERT_EQ(device->DrawPrimitive(PrimitiveType::kTriangleStrip, 0, 2), result::kOk);
        const auto lit = LitColumns(*device, {16, 32, 40, 48});
        const uint32_t columns[] = {16, 32, 40, 48};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(lit[i], columns[i] == c.column) << "factor " << c.factor << " second "
                                                      << c.secondStream << " column " << columns[i];
        }
    }
    // A second key frame shorter than the draw is refused.
    std::unique_ptr<VertexBuffer> shortFrame;
    ASSERT_EQ(
        device->CreateVertexBuffer(2 * sizeof(KeyFrameVertex), 0, 0x52, Pool::kManaged, shortFrame),
        result::kOk);
    ASSERT_EQ(device->SetStreamSource(1, shortFrame.get(), sizeof(KeyFrameVertex)), result::kOk);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::kTriangleStrip, 0, 2), result::kInvalidCall);
}

struct SizedPoint {  // format 0x64: pre-transformed position, size, diffuse
    float x, y, z, rhw, size;
    uint32_t diffuse;
};

// Each point takes its own size where the format has one, still held
// between the smallest and largest size.
TEST(GlDeviceBlendTest, PerVertexPointSizeOverridesTheState) {
    auto device = MakeOffscreenDevice(64, 64);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->SetRenderState(rs::kPointSize, FloatBits(1)), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kPointSizeMax, FloatBits(12)), result::kOk);
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1, 0), result::kOk);
    // Centres on pixel edges (Direct3D's centres are half a pixel before GL's).
    const SizedPoint points[3] = {{9.5f, 9.5f, 0.5f, 1, 4, 0xFFFFFFFF},
                                  {31.5f, 31.5f, 0.5f, 1, 8, 0xFFFFFFFF},
                                  {51.5f, 51.5f, 0.5f, 1, 30, 0xFFFFFFFF}};
    ASSERT_EQ(device->SetVertexShader(fvf::kXyzRhw | fvf::kPSize | fvf::kDiffuse), result::kOk);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::kPointList, 3, points, sizeof(SizedPoint)),
              result::kOk);
    uint32_t w = 0, h = 0;
    const auto pixels = ReadBackBuffer(*device, w, h);
    auto litIn = [&](uint32_t y, uint32_t from, uint32_t to) {
        uint32_t n = 0;
        for (uint32_t x = from; x < to; ++x) {
            n += (pixels[y * w + x] & 0xFFFFFF) != 0 ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(litIn(10, 0, 20), 4u);    // size 4
    EXPECT_EQ(litIn(32, 20, 42), 8u);   // size 8
    EXPECT_EQ(litIn(52, 42, 64), 12u);  // size 30, held at the largest, 12
}

}  // namespace
}  // namespace platform::device::test
