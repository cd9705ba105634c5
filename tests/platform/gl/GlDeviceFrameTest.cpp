// Frames, clears, presents and the front-buffer copy on the off-screen GL device.
#include <gtest/gtest.h>

#include <string>

#include "platform/gl/GlTestSupport.h"

namespace platform::device::test {
namespace {

// The clear passes no rectangle and the viewport is still the one the device started with, so
// every one of the 64 x 48 pixels must carry the colour, and the loop checks them all.
TEST(GlDeviceFrameTest, EmptyFrameIsTheClearColour) {
    auto device = MakeOffscreenDevice(64, 48);
    ASSERT_NE(device, nullptr);
    EXPECT_NE(device->Renderer(), "");
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0xff6574d5, 1.0f, 0),
              result::kOk);
    uint32_t w = 0, h = 0;
    const auto pixels = ReadBackBuffer(*device, w, h);
    ASSERT_EQ(w, 64u);
    ASSERT_EQ(h, 48u);
    for (uint32_t p : pixels) {
        // The clear colour 0xff6574d5 splits into red 0x65 = 101, green 0x74 = 116 and blue 0xd5 =
        // 213. The three differ, so swapped channels would fail here.
        ASSERT_EQ(Red(p), 101u);
        ASSERT_EQ(Green(p), 116u);
        ASSERT_EQ(Blue(p), 213u);
    }
}

TEST(GlDeviceFrameTest, ClearRectanglesStayInsideTheViewport) {
    auto device = MakeOffscreenDevice(32, 32);
    ASSERT_NE(device, nullptr);
    // The whole target goes black before the viewport shrinks, because a clear is cut to the
    // viewport. Done afterwards, columns 16 to 31 would not be reached.
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget, 0xff000000, 1.0f, 0), result::kOk);
    ASSERT_EQ(device->SetViewport({0, 0, 16, 32, 0, 1}), result::kOk);
    // The edges are left 8, top 4, right 24, bottom 8, with right and bottom exclusive. Cut by the
    // viewport's columns 0 to 15, this leaves columns 8 to 15 of rows 4 to 7 red.
    const Rect rect{8, 4, 24, 8};
    ASSERT_EQ(device->Clear(1, &rect, clear::kTarget, 0xffff0000, 1.0f, 0), result::kOk);
    uint32_t w = 0, h = 0;
    const auto pixels = ReadBackBuffer(*device, w, h);
    EXPECT_EQ(pixels[4 * 32 + 8] & 0xFFFFFF, 0xff0000u);   // inside both
    EXPECT_EQ(pixels[4 * 32 + 16] & 0xFFFFFF, 0u);         // outside the viewport
    EXPECT_EQ(pixels[3 * 32 + 8] & 0xFFFFFF, 0u);          // above the rectangle
    EXPECT_EQ(pixels[7 * 32 + 15] & 0xFFFFFF, 0xff0000u);  // last row and column in both
}

TEST(GlDeviceFrameTest, FrontBufferReadsThePresentedFrame) {
    auto device = MakeOffscreenDevice(40, 30);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget, 0xff102030, 1.0f, 0), result::kOk);
    ASSERT_EQ(device->Present(), result::kOk);
    // Drawing after the present changes the back buffer, not what was shown.
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget, 0xffffffff, 1.0f, 0), result::kOk);
    // The front-buffer copy is taken at display size, so the surface is sized from the display
    // mode and not from the back buffer.
    DisplayMode display;
    ASSERT_EQ(device->GetDisplayMode(display), result::kOk);
    std::shared_ptr<Surface> shot;
    ASSERT_EQ(device->CreateImageSurface(display.width, display.height, fmt::kA8R8G8B8, shot),
              result::kOk);
    ASSERT_EQ(device->GetFrontBuffer(*shot), result::kOk);
    LockedRect locked;
    ASSERT_EQ(shot->LockRect(locked, nullptr, lock::kReadOnly), result::kOk);
    const auto* row = static_cast<const uint32_t*>(locked.bits);
    EXPECT_EQ(row[0] & 0xFFFFFF, 0x102030u);
    // Column 39 is the last one of the 40-pixel-wide frame, so both ends of the first row are
    // checked.
    EXPECT_EQ(row[39] & 0xFFFFFF, 0x102030u);
    ASSERT_EQ(shot->UnlockRect(), result::kOk);
}

TEST(GlDeviceFrameTest, ResetToAnotherSizeKeepsTextureContents) {
    auto device = MakeOffscreenDevice(32, 32);
    ASSERT_NE(device, nullptr);
    std::vector<uint32_t> texels(16 * 16);
    for (size_t i = 0; i < texels.size(); ++i) {
        // Each texel gets a colour of its own, so a shifted or swapped texel shows. The largest
        // product, 255 * 977 = 249135, fits in 24 bits and leaves the alpha byte at 0xFF.
        texels[i] = 0xFF000000u | uint32_t(i * 977);
    }
    auto texture = MakeTexture(*device, 16, 16, texels);
    ASSERT_NE(texture, nullptr);
    PresentParameters params = OffscreenParameters(64, 40);
    ASSERT_EQ(device->Reset(params), result::kOk);
    EXPECT_EQ(device->TestCooperativeLevel(), result::kOk);
    Viewport viewport;
    // No SetViewport call follows the reset: the reset itself must make the viewport cover the new
    // 64 x 40 back buffer.
    ASSERT_EQ(device->GetViewport(viewport), result::kOk);
    EXPECT_EQ(viewport.width, 64u);
    EXPECT_EQ(viewport.height, 40u);
    // The texture still draws its texels into the new back buffer.
    ASSERT_EQ(device->SetTexture(0, texture.get()), result::kOk);
    ASSERT_EQ(device->SetRenderState(rs::kLighting, 0), result::kOk);
    ASSERT_EQ(device->Clear(0, nullptr, clear::kTarget | clear::kZBuffer, 0, 1.0f, 0), result::kOk);
    // The quad is as large as the texture, 16 x 16, so one texel lands on one pixel and the
    // colours can be compared exactly.
    DrawScreenQuad(*device, 0, 0, 16, 16);
    uint32_t w = 0, h = 0;
    const auto pixels = ReadBackBuffer(*device, w, h);
    ASSERT_EQ(w, 64u);
    ASSERT_EQ(h, 40u);
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            ASSERT_EQ(pixels[y * w + x] & 0xFFFFFF, texels[y * 16 + x] & 0xFFFFFF) << x << "," << y;
        }
    }
}

// Mesa reports no free video memory, so the device answers the assumed amount.
TEST(GlDeviceFrameTest, TextureMemoryWithoutADriverReportIsTheAssumedAmount) {
    auto device = MakeOffscreenDevice(64, 64);
    ASSERT_NE(device, nullptr);
    // Exact figures hold only for Mesa's llvmpipe software renderer. On another renderer the
    // driver may report real memory, so just a non-zero answer is required.
    if (device->Renderer().find("llvmpipe") == std::string::npos) {
        EXPECT_GT(device->GetAvailableTextureMem(), 0u) << device->Renderer();
        return;
    }
    EXPECT_EQ(device->GetAvailableTextureMem(), 256u << 20);
    // The new amount must show in the very next query: 64u << 20 is 67108864 bytes, or 64 MiB.
    device->SetAssumedTextureMemory(64u << 20);
    EXPECT_EQ(device->GetAvailableTextureMem(), 64u << 20);
}

}  // namespace
}  // namespace platform::device::test
