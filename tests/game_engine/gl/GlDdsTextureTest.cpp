// DDS files written by dds_tool, loaded by the engine's texture code onto the
// GL device and drawn full screen, against dds_tool's own decode.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "ddstool/DdsTool.h"
#include "game_engine/gl/GlEngineSupport.h"
#include "game_engine/textures/DxTex.h"
#include "render_probe/PngWriter.h"
#include "support/TempFolder.h"

namespace engine3d::test {
namespace {

class NoTextureFiles : public TextureFileSource {
public:
    bool GetTextureFile(StringRef, ByteReader&, uint32_t, bool) override { return false; }
};

// A DXT1 surface of four-colour blocks (first colour above the second) with
// varied colours and indices, the same on every run.
std::vector<uint8_t> Dxt1Blocks(uint32_t width, uint32_t height) {
    std::mt19937 random(48);
    std::vector<uint8_t> blocks;
    for (uint32_t i = 0; i < (width / 4) * (height / 4); ++i) {
        uint16_t c0 = uint16_t(random()), c1 = uint16_t(random());
        if (c0 < c1) {
            std::swap(c0, c1);
        }
        if (c0 == c1) {
            c0 = 0xFFFF;
            c1 = 0;
        }
        const uint32_t indices = uint32_t(random());
        for (uint32_t v : {uint32_t(c0), uint32_t(c0) >> 8, uint32_t(c1), uint32_t(c1) >> 8}) {
            blocks.push_back(uint8_t(v));
        }
        for (int k = 0; k < 4; ++k) {
            blocks.push_back(uint8_t(indices >> (8 * k)));
        }
    }
    return blocks;
}

struct DecodePath {
    const char* name;
    bool inMemory;  // decoded by our decoder instead of the driver's S3TC
};

class GlDdsTextureTest : public ::testing::TestWithParam<DecodePath> {};

// The quad's corners lie on Direct3D's pixel edges and the filter is
// linear: a half-pixel shift would blend neighbours and show in the count.
TEST_P(GlDdsTextureTest, FullScreenDxt1QuadEqualsTheToolsDecode) {
    constexpr uint32_t kSide = 64;
    TempFolder folder;
    const std::vector<uint8_t> file =
        ddstool::BuildDds(dev::fmt::kDxt1, kSide, kSide, 1, Dxt1Blocks(kSide, kSide));
    ASSERT_TRUE(ddstool::WriteFile(folder.Join("fixture.dds"), file));
    ASSERT_TRUE(ddstool::DecodeDdsToPng(file, folder.Join("expected.png")));

    GlRenderCore render(kSide, kSide);
    ASSERT_NE(render.gl, nullptr);
    dev::GlDevice& device = *render.gl;
    if (GetParam().inMemory) {
        device.DecodeDxtInMemory(true);
    } else {
        ASSERT_TRUE(device.HasS3tc()) << device.Renderer();
    }
    NoTextureFiles files;
    DxTex dxtex(*render.core, files);
    std::vector<uint8_t> read;
    ASSERT_TRUE(ddstool::ReadFile(folder.Join("fixture.dds"), read));
    DeviceTexturePtr texture = dxtex.CreateTextureFromFileInMemory(read.data(), read.size(), false);
    ASSERT_NE(texture, nullptr);
    dev::SurfaceDesc desc;
    ASSERT_EQ(texture->GetLevelDesc(0, desc), dev::result::kOk);
    EXPECT_EQ(desc.format, dev::fmt::kDxt1);  // the blocks went to the device as they are

    ASSERT_EQ(
        device.Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer, 0xff6574d5, 1.0f, 0),
        dev::result::kOk);
    ASSERT_EQ(device.SetTexture(0, texture.get()), dev::result::kOk);
    for (uint32_t type : {dev::tss::kMagFilter, dev::tss::kMinFilter}) {
        ASSERT_EQ(device.SetTextureStageState(0, type, 2), dev::result::kOk);
    }
    for (uint32_t type : {dev::tss::kAddressU, dev::tss::kAddressV}) {
        ASSERT_EQ(device.SetTextureStageState(0, type, 3), dev::result::kOk);
    }
    dev::test::DrawScreenQuad(device, 0, 0, kSide, kSide);
    uint32_t w = 0, h = 0;
    const std::vector<uint32_t> pixels = dev::test::ReadBackBuffer(device, w, h);
    ASSERT_TRUE(render_probe::WritePng(folder.Join("gl.png"), w, h, pixels));
    EXPECT_EQ(CompareAe(folder.Join("gl.png"), folder.Join("expected.png")), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, GlDdsTextureTest,
                         ::testing::Values(DecodePath{"S3tc", false}, DecodePath{"Decoder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cube DDS of six solid DXT1 faces goes through the engine's cube loader
// onto the device's cube texture, blocks as they are and faces in file order;
// drawn with camera-space positions as directions, ahead is the +Z face.
TEST(GlCubeTextureTest, CubeFileLoadsFaceByFaceAndSamplesAlongTheDirection) {
    const uint16_t faces[6] = {0xF800, 0x07E0, 0x001F, 0xFFE0, 0xF81F, 0x07FF};
    std::vector<uint8_t> body;
    for (uint16_t colour : faces) {
        const uint8_t block[8] = {uint8_t(colour),
                                  uint8_t(colour >> 8),
                                  uint8_t(colour),
                                  uint8_t(colour >> 8),
                                  0,
                                  0,
                                  0,
                                  0};
        body.insert(body.end(), block, block + 8);
    }
    const std::vector<uint8_t> file = ddstool::BuildDds(dev::fmt::kDxt1, 4, 4, 1, body, true);
    GlRenderCore render(8, 8);
    ASSERT_NE(render.gl, nullptr);
    dev::GlDevice& device = *render.gl;
    NoTextureFiles files;
    DxTex dxtex(*render.core, files);
    DeviceTexturePtr texture = dxtex.CreateCubeTextureFromFileInMemory(file.data(), file.size());
    ASSERT_NE(texture, nullptr);
    auto* cube = dynamic_cast<dev::CubeTexture*>(texture.get());
    ASSERT_NE(cube, nullptr);
    dev::SurfaceDesc desc;
    ASSERT_EQ(cube->GetLevelDesc(0, desc), dev::result::kOk);
    EXPECT_EQ(desc.format, dev::fmt::kDxt1);
    for (uint32_t face = 0; face < 6; ++face) {
        dev::LockedRect locked;
        ASSERT_EQ(cube->LockFace(dev::CubeFace(face), 0, locked, nullptr, dev::lock::kReadOnly),
                  dev::result::kOk);
        EXPECT_EQ(std::memcmp(locked.bits, body.data() + face * 8, 8), 0) << "face " << face;
        ASSERT_EQ(cube->UnlockFace(dev::CubeFace(face), 0), dev::result::kOk);
    }
    ASSERT_EQ(device.SetTexture(0, cube), dev::result::kOk);
    ASSERT_EQ(device.SetTextureStageState(0, dev::tss::kTexCoordIndex, 0x20000), dev::result::kOk);
    ASSERT_EQ(device.SetRenderState(dev::rs::kLighting, 0), dev::result::kOk);
    ASSERT_EQ(device.SetRenderState(dev::rs::kCullMode, 1), dev::result::kOk);
    ASSERT_EQ(device.Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer, 0, 1.0f, 0),
              dev::result::kOk);
    dev::DeviceMatrix projection;  // orthographic onto z in 0..1 of depth 0..100
    projection.m[0][0] = 0.1f;
    projection.m[1][1] = 0.1f;
    projection.m[2][2] = 0.01f;
    projection.m[3][3] = 1;
    ASSERT_EQ(device.SetTransform(dev::ts::kProjection, projection), dev::result::kOk);
    const float quad[4][3] = {{-10, 10, 50}, {10, 10, 50}, {-10, -10, 50}, {10, -10, 50}};
    ASSERT_EQ(device.SetVertexShader(dev::fvf::kXyz), dev::result::kOk);
    ASSERT_EQ(device.DrawPrimitiveUP(dev::PrimitiveType::kTriangleStrip, 2, quad, 12),
              dev::result::kOk);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(dev::test::ReadBackBuffer(device, w, h)[4 * 8 + 4] & 0xFFFFFF, 0xFF00FFu);  // +Z
}

}  // namespace
}  // namespace engine3d::test
