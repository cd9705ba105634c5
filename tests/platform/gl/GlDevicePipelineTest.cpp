// The emulated fixed-function pipeline against closed-form values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/gl/GlTestSupport.h"

namespace platform::device::test {
namespace {

// Direct3D's left-handed perspective: x scale c / aspect, y scale c,
// z' = z * far / (far - near) - near * far / (far - near), w' = z.
DeviceMatrix Perspective(float fov, float aspect, float nearZ, float farZ) {
    // Only the five non-zero elements are written, so this relies on a new DeviceMatrix being all
    // zeros. In particular m[3][3] must be 0, or w' would no longer equal z.
    DeviceMatrix m;
    const float c = 1.0f / std::tan(fov / 2);
    // With near 1 and far 2000, q is 2000 / 1999. A point at z = 1 then gets z' = q - q = 0, and
    // one at z = 2000 gets z' = 2000 with w' = 2000, so depth after the divide runs from 0 to 1.
    const float q = farZ / (farZ - nearZ);
    m.m[0][0] = c / aspect;
    m.m[1][1] = c;
    m.m[2][2] = q;
    m.m[2][3] = 1;
    m.m[3][2] = -q * nearZ;
    return m;
}

// The field order must match the format set in DrawFacingQuad (position, normal, one texture
// coordinate pair), and the struct's size is passed as the stride. A field added or moved here has
// to change the format too.
struct NormalVertex {  // format 0x112
    float x, y, z, nx, ny, nz, u, v;
};

// A quad at depth z facing the eye, by default wide enough to cover a 90
// degree view.
void DrawFacingQuad(Device& device, float z, float half = 0) {
    // In a 90 degree view the visible half width at depth z is z itself, so z * 2 overshoots every
    // edge: at z = 700 the corners lie at 1400 while the view ends at 700. A half of zero or less
    // selects this default.
    const float s = half > 0 ? half : z * 2;
    // The strip runs top left, top right, bottom left, bottom right, which makes the first
    // triangle clockwise on screen, the winding that cull mode 3 keeps. The normals point along
    // -z, back to the eye at the origin.
    const NormalVertex quad[4] = {{-s, s, z, 0, 0, -1, 0, 0},
                                  {s, s, z, 0, 0, -1, 1, 0},
                                  {-s, -s, z, 0, 0, -1, 0, 1},
                                  {s, -s, z, 0, 0, -1, 1, 1}};
    // A failed ASSERT returns from this helper only. The calling test carries on and then usually
    // fails at its pixel check as well.
    ASSERT_EQ(device.SetVertexShader(fvf::kXyz | fvf::kNormal | fvf::kTex1), result::kOk);
    ASSERT_EQ(device.DrawPrimitiveUP(PrimitiveType::kTriangleStrip, 2, quad, sizeof(NormalVertex)),
              result::kOk);
}

class GlPipelineTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests use the device
    // without checking it for null. Each starts from a 64 x 64 opaque black target with depth 1,
    // and those that Reset to another size clear again themselves.
    void SetUp() override {
        device = MakeOffscreenDevice(64, 64);
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0xff000000, 1.0f, 0),
                  result::kOk);
    }
    uint32_t Pixel(uint32_t x, uint32_t y) {
        uint32_t w = 0, h = 0;
        // ReadBackBuffer fills in w, and the subscript then uses it. That works because C++17
        // evaluates the subscripted expression before the index. Every call reads the whole back
        // buffer, so tests that check many pixels read it once and index it themselves.
        return ReadBackBuffer(*device, w, h)[y * w + x];
    }
    // The fixture owns the device and outlives the test body, so textures and buffers held in a
    // test's local variables are destroyed before the device.
    std::unique_ptr<GlDevice> device;
};

TEST_F(GlPipelineTest, LinearFilteredScreenQuadMapsTexelsToPixelsWithoutShift) {
    std::vector<uint32_t> texels(64 * 64);
    for (size_t i = 0; i < texels.size(); ++i) {
        // Multiplying by an odd number modulo 2^24 gives each of the 4096 texels a different
        // colour. Neighbours are unrelated, so a sample that is off by half a texel blends them
        // and shows up as a wrong pixel, which a smooth picture could hide.
        texels[i] = 0xFF000000u | uint32_t((i * 2654435761u) & 0xFFFFFF);
    }
    auto texture = MakeTexture(*device, 64, 64, texels);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(device->SetTexture(0, texture.get()), result::kOk);
    ASSERT_EQ(device->SetTextureStageState(0, tss::kMagFilter, 2), result::kOk);
    ASSERT_EQ(device->SetTextureStageState(0, tss::kMinFilter, 2), result::kOk);
    // Mode 3 is Direct3D's clamp. It keeps linear filtering at the border from mixing in texels of
    // the opposite edge.
    ASSERT_EQ(device->SetTextureStageState(0, tss::kAddressU, 3), result::kOk);
    ASSERT_EQ(device->SetTextureStageState(0, tss::kAddressV, 3), result::kOk);
    DrawScreenQuad(*device, 0, 0, 64, 64);
    uint32_t w = 0, h = 0;
    const auto pixels = ReadBackBuffer(*device, w, h);
    int wrong = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Only colour is compared. The top byte is masked off on both sides, so the alpha kept in
        // the back buffer does not matter.
        wrong += (pixels[i] & 0xFFFFFF) != (texels[i] & 0xFFFFFF) ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(GlPipelineTest, Dxt1BlocksDecodeToTheirColours) {
    ASSERT_TRUE(device->HasS3tc()) << device->Renderer();
    std::unique_ptr<Texture> texture;
    ASSERT_EQ(device->CreateTexture(8, 4, 1, 0, fmt::kDxt1, Pool::kManaged, texture), result::kOk);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), result::kOk);
    // The pitch counts bytes per row of blocks, not per row of texels: 8 texels are two 4 x 4
    // blocks of 8 bytes each, which gives 16.
    EXPECT_EQ(locked.pitch, 16);
    // Block 0: solid red.  Block 1: white and black, rows of index 0, 1, 2, 3.
    const uint8_t blocks[16] = {0x00, 0xF8, 0x00, 0xF8, 0,    0,    0,    0,
                                0xFF, 0xFF, 0x00, 0x00, 0x00, 0x55, 0xAA, 0xFF};
    std::memcpy(locked.bits, blocks, sizeof blocks);
    ASSERT_EQ(texture->UnlockRect(0), result::kOk);
    // The target becomes 8 x 4 so that each texel lands on one pixel. The managed texture was
    // filled before the Reset and has to survive it. Dereferencing make_unique turns the returned
    // parameters into an lvalue that lives until the end of the full expression.
    ASSERT_EQ(device->Reset(*std::make_unique<PresentParameters>(OffscreenParameters(8, 4))),
              result::kOk);
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1.0f, 0), result::kOk);
    ASSERT_EQ(device->SetTexture(0, texture.get()), result::kOk);
    DrawScreenQuad(*device, 0, 0, 8, 4);
    uint32_t w = 0, h = 0;
    const auto pixels = ReadBackBuffer(*device, w, h);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[3 * 8 + 3] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[0 * 8 + 4] & 0xFFFFFF, 0xFFFFFFu);       // index 0: colour 0
    EXPECT_EQ(pixels[1 * 8 + 5] & 0xFFFFFF, 0x000000u);       // index 1: colour 1
    // Index 2 lies a third of the way from white to black, 255 * 2 / 3 = 170, and index 3 two
    // thirds, 255 / 3 = 85. These are the four-colour weights, which DXT1 uses when colour 0 is
    // numerically greater than colour 1.
    EXPECT_NEAR(double(Red(pixels[2 * 8 + 6])), 170.0, 1.0);  // two thirds of the way
    EXPECT_NEAR(double(Red(pixels[3 * 8 + 7])), 85.0, 1.0);
}

// Stands in for the texture loader's decoder: solid blocks only (colour 0).
bool DecodeSolidDxt1(uint32_t format, const uint8_t* blocks, size_t size, uint32_t width,
                     uint32_t height, uint8_t* rgba) {
    // Sizes round up to whole blocks, so a 5 x 4 level needs two blocks, as an 8 x 4 one does: 2 *
    // 1 * 8 = 16 bytes. Shorter input is refused before any byte is read.
    if (format != fmt::kDxt1 || size < size_t((width + 3) / 4) * ((height + 3) / 4) * 8) {
        return false;
    }
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Blocks are stored row by row, 8 bytes each. For the texel at (6, 2) in an 8 wide
            // level this gives (0 * 2 + 1) * 8, so its block starts at byte 8.
            const uint8_t* block = blocks + ((y / 4) * ((width + 3) / 4) + x / 4) * 8;
            const uint32_t c = uint32_t(block[0]) | uint32_t(block[1]) << 8;
            // The 5-6-5 fields are widened to 8 bits with truncating division. Zero and full
            // fields come out exactly as 0 and 255, so solid primary colours can be compared
            // without a tolerance.
            const uint32_t r = (c >> 11) * 255 / 31, g = ((c >> 5) & 63) * 255 / 63,
                           b = (c & 31) * 255 / 31;
            // The output is tightly packed, four bytes per texel in the order red, green, blue,
            // alpha.
            uint8_t* texel = rgba + (size_t(y) * width + x) * 4;
            texel[0] = uint8_t(r);
            texel[1] = uint8_t(g);
            texel[2] = uint8_t(b);
            texel[3] = 0xFF;
        }
    }
    return true;
}

TEST_F(GlPipelineTest, DxtLevelsGoThroughTheInstalledDecoderWithoutS3tc) {
    device->DecodeDxtInMemory(true);
    // The decoder is set on the class rather than on this device, so it is shared state that stays
    // in force after the test ends.
    GlDevice::SetDxtDecoder(nullptr);
    std::unique_ptr<Texture> texture;
    // No decoder: the format is missing, as the render core's probe must learn.
    EXPECT_EQ(device->CreateTexture(8, 4, 1, 0, fmt::kDxt1, Pool::kManaged, texture),
              result::kInvalidCall);
    GlDevice::SetDxtDecoder(&DecodeSolidDxt1);
    ASSERT_EQ(device->CreateTexture(8, 4, 1, 0, fmt::kDxt1, Pool::kManaged, texture), result::kOk);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, nullptr, 0), result::kOk);
    const uint8_t blocks[16] = {0x00, 0xF8, 0, 0, 0, 0, 0, 0, 0x1F, 0x00, 0, 0, 0, 0, 0, 0};
    std::memcpy(locked.bits, blocks, sizeof blocks);
    ASSERT_EQ(texture->UnlockRect(0), result::kOk);
    ASSERT_EQ(device->SetTexture(0, texture.get()), result::kOk);
    // The quad covers only the top left 8 x 4 pixels of the 64 x 64 target, one texel per pixel.
    // Pixel (1, 1) therefore samples the first block and (6, 2) the second.
    DrawScreenQuad(*device, 0, 0, 8, 4);
    EXPECT_EQ(Pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(6, 2) & 0xFFFFFF, 0x0000FFu);
    // Leaves DecodeDxtSurface installed for whatever runs next in the process, in place of the
    // solid-block decoder.
    GlDevice::SetDxtDecoder(&DecodeDxtSurface);
}

// A count-2 texture transform takes its translation from the third row.
TEST_F(GlPipelineTest, TextureTransformCountTwoScrollsByTheThirdRow) {
    std::vector<uint32_t> texels(8 * 8);
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            // Red encodes the column and blue the row in steps of 32, so a wrong shift along
            // either axis, or swapped axes, changes the expected colour.
            texels[y * 8 + x] = 0xFF000000u | (x * 32) << 16 | (y * 32);
        }
    }
    auto texture = MakeTexture(*device, 8, 8, texels);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(device->SetTexture(0, texture.get()), result::kOk);
    DeviceMatrix scroll;
    for (int i = 0; i < 4; ++i) {
        scroll.m[i][i] = 1;
    }
    scroll.m[2][0] = 0.25f;  // two texels right
    scroll.m[2][1] = 0.5f;   // four texels down
    ASSERT_EQ(device->SetTransform(ts::kTexture0, scroll), result::kOk);
    // With a count of 2 the coordinates act as (u, v, 1), which is why the row at index 2 is added
    // as the translation. An offset in the fourth row, where a position matrix keeps it, would
    // have no effect.
    ASSERT_EQ(device->SetTextureStageState(0, tss::kTextureTransformFlags, 2), result::kOk);
    DrawScreenQuad(*device, 0, 0, 8, 8);
    EXPECT_EQ(Pixel(0, 0) & 0xFFFFFF, texels[4 * 8 + 2] & 0xFFFFFF);
    // Column 7 + 2 = 9 wraps to 1 and row 7 + 4 = 11 wraps to 3. No address mode is set here, so
    // the check also counts on wrapping being the default.
    EXPECT_EQ(Pixel(7, 7) & 0xFFFFFF, texels[3 * 8 + 1] & 0xFFFFFF);  // wrapped
}

TEST_F(GlPipelineTest, AlphaTestGreaterThan128CutsTheRampAtColumn129) {
    ASSERT_EQ(device->Reset(*std::make_unique<PresentParameters>(OffscreenParameters(256, 4))),
              result::kOk);
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0xff6574d5, 1.0f, 0),
              result::kOk);
    std::vector<uint32_t> texels(256);
    for (uint32_t i = 0; i < 256; ++i) {
        // Alpha equals the column number while the colour stays pure red. The 256 pixel wide
        // target gives every alpha value its own column.
        texels[i] = (i << 24) | 0x00FF0000u;
    }
    auto texture = MakeTexture(*device, 256, 1, texels);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(device->SetTexture(0, texture.get()), result::kOk);
    ASSERT_EQ(device->SetTextureStageState(0, tss::kAlphaOp, 2), result::kOk);  // texture alpha
    ASSERT_EQ(device->SetRenderState(rs::kAlphaTestEnable, 1), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kAlphaRef, 128), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kAlphaFunc, 5), result::kOk);  // greater
    DrawScreenQuad(*device, 0, 0, 256, 4);
    uint32_t w = 0, h = 0;
    const auto pixels = ReadBackBuffer(*device, w, h);
    for (uint32_t x = 0; x < 256; ++x) {
        // Alpha 128 is not greater than the reference of 128, so column 128 still shows the clear
        // colour and 129 is the first one drawn. Blending is not enabled, so a texel that passes
        // writes full red whatever its alpha.
        const uint32_t expected = x <= 128 ? 0x6574d5u : 0xFF0000u;
        ASSERT_EQ(pixels[w + x] & 0xFFFFFF, expected) << "column " << x;
    }
}

TEST_F(GlPipelineTest, LinearTableFogAtHalfwayGivesHalfTheFogColour) {
    ASSERT_EQ(device->SetTransform(ts::kProjection, Perspective(1.5707964f, 1, 1, 2000)),
              result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kLighting, 1), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kFogEnable, 1), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kFogTableMode, 3), result::kOk);
    // Render states carry 32-bit integers, so float settings are passed as their bit patterns.
    // Passing 600 directly would be read as a tiny float.
    ASSERT_EQ(device->SetRenderState(rs::kFogStart, FloatBits(600)), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kFogEnd, FloatBits(800)), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kFogColor, 0xffffffff), result::kOk);
    // Lit by nothing, the surface itself is black: only fog brightens it.
    DrawFacingQuad(*device, 700);
    const uint32_t p = Pixel(32, 32);
    // The linear fog factor is (800 - 700) / (800 - 600) = 0.5, so half the white fog is added to
    // a black surface: 255 * 0.5 = 127.5. The tolerance accepts rounding to either 127 or 128.
    EXPECT_NEAR(double(Red(p)), 127.5, 1.0);
    EXPECT_NEAR(double(Green(p)), 127.5, 1.0);
    EXPECT_NEAR(double(Blue(p)), 127.5, 1.0);
}

TEST_F(GlPipelineTest, WhiteMaterialFacingADirectionalLightOf0x80Reads128) {
    ASSERT_EQ(device->SetTransform(ts::kProjection, Perspective(1.5707964f, 1, 1, 2000)),
              result::kOk);
    MaterialRecord material;
    material.diffuse = {1, 1, 1, 1};
    ASSERT_EQ(device->SetMaterial(material), result::kOk);
    Light light;
    light.type = LightType::kDirectional;
    light.diffuse = {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
    // The light travels along +z, away from the eye, and the quad's normal is -z, so N.L is
    // exactly 1 and the light's 128 / 255 reaches the pixel unscaled.
    light.direction = {0, 0, 1};
    ASSERT_EQ(device->SetLight(0, light), result::kOk);
    ASSERT_EQ(device->LightEnable(0, true), result::kOk);
    // Without ambient light, the diffuse term is the only one the expected value has to account
    // for.
    ASSERT_EQ(device->SetRenderState(rs::kAmbient, 0), result::kOk);
    DrawFacingQuad(*device, 10);
    const uint32_t p = Pixel(32, 32);
    EXPECT_NEAR(double(Red(p)), 128, 1.0);
    EXPECT_NEAR(double(Green(p)), 128, 1.0);
    EXPECT_NEAR(double(Blue(p)), 128, 1.0);
}

// Point and spot lights at the eye, 10 units before a small quad facing it.
// Lighting is per vertex, as Direct3D's is: every corner lies at distance r
// with N.L = 10 / r, so the centre shows the corners' value.
TEST_F(GlPipelineTest, PointAndSpotLightsFollowRangeAttenuationAndCone) {
    const float z = 10, half = 1;
    const double r = std::sqrt(2.0 * half * half + double(z) * z);
    // For the lit cases, expected is 255 * N.L / (attenuation1 * r). With r * r = 102 the point
    // light gives 2550 / (0.2 * 102) = 125 and the spot light 2550 / (0.1 * 102) = 250.
    struct Case {
        LightType type;
        float attenuation1, range;
        DeviceVector direction;
        double expected;
    };
    const Case cases[] = {
        {LightType::kPoint, 0.2f, 100, {0, 0, 1}, 255 * (z / r) / (0.2 * r)},
        {LightType::kPoint, 0.2f, 5, {0, 0, 1}, 0},                           // out of range
        {LightType::kSpot, 0.1f, 100, {0, 0, 1}, 255 * (z / r) / (0.1 * r)},  // inner cone
        {LightType::kSpot, 0.1f, 100, {0, 1, 0}, 0},  // outside the outer cone
    };
    ASSERT_EQ(device->SetTransform(ts::kProjection, Perspective(1.5707964f, 1, 1, 2000)),
              result::kOk);
    MaterialRecord material;
    material.diffuse = {1, 1, 1, 1};
    ASSERT_EQ(device->SetMaterial(material), result::kOk);
    for (const Case& c : cases) {
        // A fresh Light for each case keeps settings from carrying over. The test relies on its
        // defaults for the rest: a position at the origin, where the eye is, and no attenuation
        // beyond the linear term.
        Light light;
        light.type = c.type;
        light.diffuse = {1, 1, 1, 1};
        light.direction = c.direction;
        light.range = c.range;
        light.attenuation1 = c.attenuation1;
        // Theta and phi are full cone angles, so the half angle of 0.2 is what gets compared. All
        // four corners fall inside the inner cone, where falloff plays no part.
        light.theta = 0.4f;  // cos(0.2) = 0.980 < 10 / r = 0.990
        light.phi = 0.8f;
        light.falloff = 1;
        ASSERT_EQ(device->SetLight(1, light), result::kOk);
        ASSERT_EQ(device->LightEnable(1, true), result::kOk);
        ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0xff000000, 1.0f, 0),
                  result::kOk);
        // At depth 10 a half width of 1 covers a tenth of the view, about 3 pixels either side of
        // the centre, so pixel (32, 32) is still inside the quad.
        DrawFacingQuad(*device, z, half);
        EXPECT_NEAR(double(Green(Pixel(32, 32))), c.expected, 1.0) << "light type " << int(c.type);
    }
}

TEST_F(GlPipelineTest, AlphaFactorStageWithFactorAlpha0x80BlendsHalf) {
    auto texture = MakeTexture(*device, 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(device->SetTexture(0, texture.get()), result::kOk);
    // The built-in "alpha_tfactor" stage: colour texture x current, alpha
    // texture x factor.
    const std::pair<uint32_t, uint32_t> stage[] = {
        {tss::kColorOp, 4},   {tss::kColorArg1, 2}, {tss::kColorArg2, 1},
        {tss::kAlphaOp, 4},   {tss::kAlphaArg1, 2}, {tss::kAlphaArg2, 3},
        {tss::kResultArg, 1}, {tss::kMagFilter, 2}, {tss::kMinFilter, 2}};
    for (const auto& [type, value] : stage) {
        ASSERT_EQ(device->SetTextureStageState(0, type, value), result::kOk);
    }
    // Only the alpha stage reads the factor. Source alpha becomes 1 * 128 / 255, and blending
    // white over the black target gives 255 * 128 / 255 = 128.
    ASSERT_EQ(device->SetRenderState(rs::kTextureFactor, 0x80FFFFFF), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kAlphaBlendEnable, 1), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kSrcBlend, 5), result::kOk);   // source alpha
    ASSERT_EQ(device->SetRenderState(rs::kDestBlend, 6), result::kOk);  // inverse source alpha
    DrawScreenQuad(*device, 0, 0, 64, 64);
    const uint32_t p = Pixel(10, 10);
    EXPECT_NEAR(double(Red(p)), 128, 1.0);
    EXPECT_NEAR(double(Blue(p)), 128, 1.0);
}

// Clockwise triangles on screen are front faces: cull mode 3 keeps them and 2 drops them.
TEST_F(GlPipelineTest, CullModesFollowScreenWinding) {
    struct Case {
        uint32_t cull;
        bool clockwise;
        bool drawn;
    };
    const Case cases[] = {{1, true, true},  {1, false, true}, {2, true, false},
                          {2, false, true}, {3, true, true},  {3, false, false}};
    for (const Case& c : cases) {
        // Only colour is cleared. All the triangles lie at depth 0.5, so where an earlier case has
        // stored its depth, a later one must pass on equality.
        ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget, 0xff000000, 1.0f, 0), result::kOk);
        ASSERT_EQ(device->SetRenderState(rs::kCullMode, c.cull), result::kOk);
        ScreenVertex tri[3] = {{4, 4, 0.5f, 1, 0xffffffff, 0, 0},
                               {60, 4, 0.5f, 1, 0xffffffff, 0, 0},
                               {4, 60, 0.5f, 1, 0xffffffff, 0, 0}};
        if (!c.clockwise) {
            // Swapping two corners reverses the winding but covers the same pixels, so the probe
            // at (10, 10) serves both cases. Unswapped, the corners run top left, top right,
            // bottom left, which is clockwise because screen y grows downwards.
            std::swap(tri[1], tri[2]);
        }
        ASSERT_EQ(device->SetVertexShader(kScreenFvf), result::kOk);
        ASSERT_EQ(
            device->DrawPrimitiveUP(PrimitiveType::kTriangleList, 1, tri, sizeof(ScreenVertex)),
            result::kOk);
        EXPECT_EQ((Pixel(10, 10) & 0xFFFFFF) != 0, c.drawn) << "cull " << c.cull;
    }
}

TEST_F(GlPipelineTest, IndexedDrawFromBuffersUsesBaseVertexAndDiffuse) {
    struct LitVertex {  // format 0x142
        float x, y, z;
        uint32_t diffuse;
        float u, v;
    };
    std::unique_ptr<VertexBuffer> vertices;
    ASSERT_EQ(device->CreateVertexBuffer(8 * sizeof(LitVertex), usage::kWriteOnly, 0x142,
                                         Pool::kManaged, vertices),
              result::kOk);
    uint8_t* bytes = nullptr;
    ASSERT_EQ(vertices->Lock(0, 0, &bytes, 0), result::kOk);
    auto* v = reinterpret_cast<LitVertex*>(bytes);
    // Four unused vertices, then a quad filling clip space in green.
    for (int i = 0; i < 4; ++i) {
        // All four lie at one point. If the base vertex were ignored, indices 0 to 3 would pick
        // these, the triangles would have no area and the target would stay black.
        v[i] = {0, 0, 0, 0xffff0000, 0, 0};
    }
    v[4] = {-1, 1, 0.5f, 0xff00ff00, 0, 0};
    v[5] = {1, 1, 0.5f, 0xff00ff00, 0, 0};
    v[6] = {-1, -1, 0.5f, 0xff00ff00, 0, 0};
    v[7] = {1, -1, 0.5f, 0xff00ff00, 0, 0};
    ASSERT_EQ(vertices->Unlock(), result::kOk);
    std::unique_ptr<IndexBuffer> indices;
    // Twelve bytes hold six 16-bit indices, exactly two triangles. The last draw of this test
    // starts at index 3 and needs six, up to index 8, which is beyond the end.
    ASSERT_EQ(device->CreateIndexBuffer(12, 0, fmt::kIndex16, Pool::kManaged, indices),
              result::kOk);
    ASSERT_EQ(indices->Lock(0, 0, &bytes, 0), result::kOk);
    const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(bytes, quad, sizeof quad);
    ASSERT_EQ(indices->Unlock(), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kLighting, 0), result::kOk);
    ASSERT_EQ(device->SetVertexShader(0x142), result::kOk);
    ASSERT_EQ(device->SetStreamSource(0, vertices.get(), sizeof(LitVertex)), result::kOk);
    // The base vertex 4 is added to every index, so index 0 reads v[4].
    ASSERT_EQ(device->SetIndices(indices.get(), 4), result::kOk);
    ASSERT_EQ(device->DrawIndexedPrimitive(PrimitiveType::kTriangleList, 0, 4, 0, 2), result::kOk);
    EXPECT_EQ(Pixel(0, 0) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(63, 63) & 0xFFFFFF, 0x00FF00u);
    // An index range past the buffer is refused, not read.
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::kTriangleList, 0, 4, 3, 2),
              result::kInvalidCall);
}

// Draws of one program send again only the transforms that changed: a
// projection changed and changed back between draws, with the world
// matrix moving too, reaches every draw.
TEST_F(GlPipelineTest, TransformsChangedBetweenDrawsOfOneProgramReachEachDraw) {
    struct ColourVertex {  // format 0x142
        float x, y, z;
        uint32_t diffuse;
        float u, v;
    };
    // A quad over the left quarter of clip space, in a colour.
    auto drawQuarter = [this](uint32_t colour) {
        // The quad spans x from -1 to -0.5. Clip space is 2 units for 64 pixels, so that is 16
        // pixels, and a shift of 0.5 moves it by one quarter.
        const ColourVertex quad[4] = {{-1, 1, 0.5f, colour, 0, 0},
                                      {-0.5f, 1, 0.5f, colour, 0, 0},
                                      {-1, -1, 0.5f, colour, 0, 0},
                                      {-0.5f, -1, 0.5f, colour, 0, 0}};
        ASSERT_EQ(
            device->DrawPrimitiveUP(PrimitiveType::kTriangleStrip, 2, quad, sizeof(ColourVertex)),
            result::kOk);
    };
    auto shiftX = [](float x) {
        DeviceMatrix m;
        for (int i = 0; i < 4; ++i) {
            m.m[i][i] = 1;
        }
        // Positions are row vectors, so the translation sits in the fourth row.
        m.m[3][0] = x;
        return m;
    };
    ASSERT_EQ(device->SetRenderState(rs::kLighting, 0), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kZEnable, 0), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kCullMode, 1), result::kOk);
    ASSERT_EQ(device->SetVertexShader(0x142), result::kOk);
    ASSERT_EQ(device->SetTransform(ts::kProjection, shiftX(0)), result::kOk);
    drawQuarter(0xffff0000);  // pixels 0-15
    ASSERT_EQ(device->SetTransform(ts::kProjection, shiftX(1)), result::kOk);
    drawQuarter(0xff00ff00);  // pixels 32-47
    // The projection returns to its first value while the world matrix changes. If the shift of 1
    // were still in force, the blue quad would land on pixels 48-63 instead of 16-31.
    ASSERT_EQ(device->SetTransform(ts::kProjection, shiftX(0)), result::kOk);
    ASSERT_EQ(device->SetTransform(ts::kWorld, shiftX(0.5f)), result::kOk);
    drawQuarter(0xff0000ff);  // pixels 16-31
    // Here only the world matrix changes: 1.5 units are 48 pixels.
    ASSERT_EQ(device->SetTransform(ts::kWorld, shiftX(1.5f)), result::kOk);
    drawQuarter(0xffffff00);  // pixels 48-63
    EXPECT_EQ(Pixel(8, 32) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(24, 32) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Pixel(40, 32) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(56, 32) & 0xFFFFFF, 0xFFFF00u);
}

}  // namespace
}  // namespace platform::device::test
