#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "core/ByteReader.h"
#include "core/text/StringRef.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/textures/DxTex.h"
#include "knclient/engine/weather/ParticleSet.h"
#include "knclient/engine/weather/Storm.h"
#include "knclient/engine/weather/WeatherLightning.h"
#include "knclient/engine/weather/WeatherTestSupport.h"
#include "platform/gl/GlTestSupport.h"
#include "samplecontent/SampleContent.h"

namespace {

namespace dev = platform::device;
using dev::test::ReadBackBuffer;

constexpr uint32_t kSide = 128;
constexpr uint32_t kClear = 0xFF203040u;

// The weather drawn on an off-screen GL device (llvmpipe): a camera at the
// origin looking along +y with z up, a 40-degree view.
class WeatherGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = dev::test::MakeOffscreenDevice(kSide, kSide);
        ASSERT_NE(device, nullptr);
        dev::DeviceMatrix view;
        view.m[0][0] = 1;
        view.m[2][1] = 1;
        view.m[1][2] = 1;
        view.m[3][3] = 1;
        device->SetTransform(dev::ts::kView, view);
        const float nearZ = 0.1f, farZ = 1000.0f;
        const float scale = 1.0f / std::tan(20.0f * 3.14159265f / 180.0f);
        dev::DeviceMatrix projection;
        projection.m[0][0] = scale;
        projection.m[1][1] = scale;
        projection.m[2][2] = farZ / (farZ - nearZ);
        projection.m[2][3] = 1;
        projection.m[3][2] = -nearZ * farZ / (farZ - nearZ);
        device->SetTransform(dev::ts::kProjection, projection);
        dev::DeviceMatrix world;
        for (int i = 0; i < 4; ++i) {
            world.m[i][i] = 1;
        }
        device->SetTransform(dev::ts::kWorld, world);
        device->SetRenderState(dev::rs::kZEnable, 0);
    }
    std::vector<uint32_t> Frame(const std::function<void()>& draw) {
        (void)device->BeginScene();
        (void)device->Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer, kClear, 1.0f,
                            0);
        draw();
        (void)device->EndScene();
        uint32_t w = 0, h = 0;
        return ReadBackBuffer(*device, w, h);
    }
    static size_t Changed(const std::vector<uint32_t>& pixels) {
        size_t n = 0;
        for (uint32_t p : pixels) {
            n += (p | 0xFF000000u) != kClear;
        }
        return n;
    }

    std::unique_ptr<dev::GlDevice> device;
    engine3d::TimeOfDayModifier modifier;
    const Vector3d camera{0, 0, 0}, forward{0, 1, 0}, up{0, 0, 1}, right{1, 0, 0};
};

TEST_F(WeatherGlTest, RainShowsAtFullDensityAndNotAtNone) {
    RainStorm rain(weathertest::ServicesOn(device.get(), &modifier));
    ASSERT_TRUE(rain.Initialize());
    rain.SetIntensityNow(1.0f);
    rain.SetPosition(camera);
    (void)rain.Update(0.02f, true);
    const auto full = Frame([&] { rain.Draw(*device, camera, forward, up, right, false); });
    EXPECT_GE(Changed(full), size_t(kSide * kSide / 100)) << "at least 1 % of the pixels";
    rain.SetIntensityNow(0.0f);
    const auto none = Frame([&] { rain.Draw(*device, camera, forward, up, right, false); });
    EXPECT_EQ(Changed(none), 0u);
}

class NoTextureFiles : public engine3d::TextureFileSource {
public:
    bool GetTextureFile(StringRef, ByteReader&, uint32_t, bool) override { return false; }
};

// The sample's rain drop loaded as the program loads the weather's textures,
// through the engine's DDS loader: most drops are a pixel wide or less, so
// they are drawn from the texture's smallest levels, which hold the drop's
// mean and not nothing.
TEST_F(WeatherGlTest, TheSamplesDropsShowThroughTheEnginesTextureLoader) {
    engine3d::RenderCore core;
    core.SetDevice(device.get());
    NoTextureFiles noFiles;
    engine3d::DxTex dx(core, noFiles);
    const std::vector<samplecontent::SampleFile> files = samplecontent::BuildWeatherFiles();
    WeatherServices services = weathertest::ServicesOn(device.get(), &modifier);
    services.loadTexture = [&](const char* name) -> std::unique_ptr<dev::Texture> {
        for (const samplecontent::SampleFile& file : files) {
            if (file.name == name) {
                ByteReader reader(file.bytes.data(), file.bytes.size());
                engine3d::TextureKind kind{};
                int32_t width = 0, height = 0;
                return dx.DirectXCreateTextureFromMemory(InternName(name), reader, kind, width,
                                                         height, false);
            }
        }
        return nullptr;
    };
    RainStorm rain(services);
    ASSERT_TRUE(rain.Initialize());
    rain.SetIntensityNow(1.0f);
    rain.SetPosition(camera);
    (void)rain.Update(0.02f, true);
    // The rain's states leave the filters as the world's draw set them:
    // linear, between the levels too.
    for (uint32_t filter : {dev::tss::kMinFilter, dev::tss::kMagFilter, dev::tss::kMipFilter}) {
        device->SetTextureStageState(0, filter, 2);
    }
    const auto pixels = Frame([&] { rain.Draw(*device, camera, forward, up, right, false); });
    ASSERT_GT(rain.GetEmitter()->GetSet()->GetDrawnQuads(), 1000u);
    EXPECT_GE(Changed(pixels), size_t(kSide * kSide / 100)) << "at least 1 % of the pixels";
}

// The sample's dust puff (a 32 x 32 A8R8G8B8 file of our content tool) as a
// texture of the device: its top level's texels follow the file's 128-byte
// header.
std::unique_ptr<dev::Texture> SampleDustTexture(dev::Device& device) {
    for (const samplecontent::SampleFile& file : samplecontent::BuildWeatherFiles()) {
        if (file.name != "duststorm.dds" || file.bytes.size() < 128 + 32 * 32 * 4) {
            continue;
        }
        std::unique_ptr<dev::Texture> texture;
        if (dev::Failed(device.CreateTexture(32, 32, 1, 0, dev::fmt::kA8R8G8B8, dev::Pool::kManaged,
                                             texture))) {
            return nullptr;
        }
        dev::LockedRect locked;
        if (texture->LockRect(0, locked, nullptr, 0) != dev::result::kOk) {
            return nullptr;
        }
        for (int y = 0; y < 32; ++y) {
            std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch,
                        file.bytes.data() + 128 + y * 32 * 4, 32 * 4);
        }
        (void)texture->UnlockRect(0);
        return texture;
    }
    return nullptr;
}

// The sand storm draws its own soft puffs whatever the world's draw left
// bound before it (here the HUD's vertex format and an opaque blue
// texture), and gives the device back as it found it: the view is not one
// flat colour, nothing in it is the blue texture's, and the HUD drawn after
// it finds its own texture and format still set.
TEST_F(WeatherGlTest, TheSandStormDrawsItsOwnPuffsAndLeavesTheWorldsBindings) {
    WeatherServices services = weathertest::ServicesOn(device.get(), &modifier);
    services.loadTexture = [this](const char* file) -> std::unique_ptr<dev::Texture> {
        return std::strcmp(file, "duststorm.dds") == 0 ? SampleDustTexture(*device) : nullptr;
    };
    SandStorm sand(services);
    ASSERT_TRUE(sand.Initialize());
    sand.SetIntensityNow(1.0f);
    sand.SetPosition(camera);
    (void)sand.Update(0.02f, true);
    std::unique_ptr<dev::Texture> blue;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, dev::fmt::kA8R8G8B8, dev::Pool::kManaged, blue),
              dev::result::kOk);
    dev::LockedRect locked;
    ASSERT_EQ(blue->LockRect(0, locked, nullptr, 0), dev::result::kOk);
    for (int y = 0; y < 4; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
        for (int x = 0; x < 4; ++x) {
            row[x] = 0xFF0000FFu;
        }
    }
    (void)blue->UnlockRect(0);
    const uint32_t hudFormat = dev::fvf::kXyzRhw | dev::fvf::kDiffuse | dev::fvf::kTex1;
    const auto pixels = Frame([&] {
        device->SetTexture(0, blue.get());
        device->SetVertexShader(hudFormat);
        sand.Draw(*device, camera, forward, up, right, false);
    });
    ASSERT_GT(sand.GetEmitter()->GetSet()->GetDrawnQuads(), 0u);
    EXPECT_GE(Changed(pixels), size_t(kSide * kSide / 4)) << "the puffs fill much of the view";
    std::set<uint32_t> colours;
    // Sand over the clear colour is at least as red as the clear; the blue
    // texture has no red at all.
    size_t blueTexels = 0;
    for (uint32_t p : pixels) {
        colours.insert(p | 0xFF000000u);
        blueTexels += dev::test::Red(p) + 2 < dev::test::Red(kClear);
    }
    EXPECT_GE(colours.size(), 16u) << "soft puffs over the clear colour, not one flat fill";
    EXPECT_EQ(blueTexels, 0u) << "pixels drawn with the world's texture";
    EXPECT_EQ(device->Mirror().textures[0], blue.get());
    EXPECT_EQ(device->Mirror().vertexShader, hudFormat);
}

TEST_F(WeatherGlTest, AStrikeWhitensTheViewAndFadesHalfwayInHalfASecond) {
    WeatherLightning lightning(weathertest::ServicesOn(device.get(), &modifier));
    ASSERT_EQ(lightning.Load(*device), 0);
    lightning.Strike(1.0f, {0, 3, 0}, 1.0f);
    const auto white =
        Frame([&] { lightning.Draw(WeatherLightning::kFlash, camera, forward, up, right, 0); });
    EXPECT_EQ(white[size_t(kSide / 2) * kSide + kSide / 2] | 0xFF000000u, 0xFFFFFFFFu);
    EXPECT_EQ(white[0] | 0xFF000000u, 0xFFFFFFFFu);
    EXPECT_EQ(white.back() | 0xFF000000u, 0xFFFFFFFFu);
    lightning.Update(0.5f);
    const auto half =
        Frame([&] { lightning.Draw(WeatherLightning::kFlash, camera, forward, up, right, 0); });
    const uint32_t p = half[size_t(kSide / 3) * kSide + kSide / 4];
    for (int shift : {16, 8, 0}) {
        const int clear = int((kClear >> shift) & 0xFF);
        const int got = int((p >> shift) & 0xFF);
        EXPECT_NEAR(got, clear + (255 - clear) / 2, 2) << shift;
    }
}

}  // namespace
