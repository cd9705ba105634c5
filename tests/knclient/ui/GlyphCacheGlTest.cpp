// The glyph cache drawn on the OpenGL backend (EGL off-screen on Mesa): the
// pixels a text changes lie inside the box its measure gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "knclient/ui/CCachedFont.h"
#include "knclient/ui/CFontManager.h"
#include "knclient/ui/canvas/SkelEngineCanvas.h"
#include "knclient/ui/canvas/SkelTextureCanvas.h"
#include "knclient/ui/support/DeviceGlyphTextures.h"
#include "platform/gl/GlTestSupport.h"
#include "ui/UIManager.h"
#include "ui/UIServices.h"

namespace glyphcachegl_detail {

namespace dev = platform::device;
using uitest::DeviceGlyphTextures;

// Set from a static initialiser so that it takes effect before fontconfig reads its configuration;
// the tests assert it to make the dependency visible.
const bool kPinned = [] {
    setenv("FONTCONFIG_FILE", KORVANE_FONTS_CONF, 1);
    return true;
}();

constexpr uint32_t kSide = 256;

// Clears the target to black, draws one word in white, then reads the picture back and takes each
// pixel that is not black as part of a glyph. That works because nothing else is drawn between the
// clear and the read.
TEST(GlyphCacheGl, HudDrawnWhiteChangesPixelsOnlyInsideItsMeasure) {
    ASSERT_TRUE(kPinned);
    std::unique_ptr<dev::GlDevice> device = dev::test::MakeOffscreenDevice(kSide, kSide);
    ASSERT_NE(device, nullptr);
    DeviceGlyphTextures textures(*device);
    UIManager* manager = UIManager::GetInstance();
    // The factory lets the canvas side find the glyph textures. It is a local, so it must be
    // removed again before it is destroyed.
    manager->AddCanvasFactory(&textures);
    {
        // The inner scope destroys the fonts and the canvas while the device, the textures and the
        // manager they work with still exist.
        CFontManager fonts(&textures);
        ASSERT_EQ(fonts.Initialize(), 0);
        CCachedFont* font = fonts.GetFont(0);
        ASSERT_NE(font, nullptr);
        const int32_t width = font->MeasureString(u"HUD");
        const int32_t height = font->GetHeight();
        ASSERT_GT(width, 0);
        UIRef<SkelEngineCanvas> canvas =
            MakeUIRef<SkelEngineCanvas>(*device, UIPoint(kSide, kSide));
        (void)device->BeginScene();
        (void)device->Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer, 0xFF000000,
                            1.0f, 0);
        // The clip covers the whole target, so a glyph drawn outside its measured box is not
        // hidden but reaches the check.
        canvas->SetClipRect(UIRect(0, 0, kSide, kSide));
        canvas->GetState().color = UIColor(255, 255, 255, 255);
        (void)font->DrawText(*canvas, u"HUD", 100, 100, 200, UIRect(0, 0, kSide, kSide),
                             UIColor(255, 255, 255, 255), 0, 0);
        (void)device->EndScene();
        uint32_t w = 0;
        uint32_t h = 0;
        const std::vector<uint32_t> pixels = dev::test::ReadBackBuffer(*device, w, h);
        ASSERT_EQ(w, kSide);
        int changed = 0;
        for (uint32_t y = 0; y < h; ++y) {
            for (uint32_t x = 0; x < w; ++x) {
                // The mask leaves alpha out, because the cleared background is opaque black,
                // 0xFF000000.
                if ((pixels[y * w + x] & 0xFFFFFF) == 0) {
                    continue;
                }
                ++changed;
                EXPECT_GE(static_cast<int32_t>(x), 100);
                // The far edge is inclusive, which allows one pixel more than the box: with a
                // width of 30, x may run from 100 to 130.
                EXPECT_LE(static_cast<int32_t>(x), 100 + width);
                EXPECT_GE(static_cast<int32_t>(y), 100);
                EXPECT_LE(static_cast<int32_t>(y), 100 + height);
            }
        }
        // A text that drew nothing would satisfy all the bounds, so a minimum of ink is required.
        EXPECT_GT(changed, 20);
    }
    // The manager is destroyed as well, so the next test starts with a new one.
    manager->RemoveCanvasFactory(&textures);
    UIManager::DestroyInstance();
}

// The text renderer hands the font the line's last colour tag, all zero
// when there is none; the glyphs still take the canvas's colour.
TEST(GlyphCacheGl, UntaggedTextTakesTheCanvasColourNotTheZeroTag) {
    ASSERT_TRUE(kPinned);
    std::unique_ptr<dev::GlDevice> device = dev::test::MakeOffscreenDevice(kSide, kSide);
    ASSERT_NE(device, nullptr);
    DeviceGlyphTextures textures(*device);
    UIManager* manager = UIManager::GetInstance();
    manager->AddCanvasFactory(&textures);
    {
        CFontManager fonts(&textures);
        ASSERT_EQ(fonts.Initialize(), 0);
        CCachedFont* font = fonts.GetFont(0);
        ASSERT_NE(font, nullptr);
        UIRef<SkelEngineCanvas> canvas =
            MakeUIRef<SkelEngineCanvas>(*device, UIPoint(kSide, kSide));
        (void)device->BeginScene();
        (void)device->Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer, 0xFF000000,
                            1.0f, 0);
        canvas->SetClipRect(UIRect(0, 0, kSide, kSide));
        canvas->GetState().color = UIColor(255, 0, 0, 255);
        (void)font->DrawText(*canvas, u"HUD", 100, 100, 200, UIRect(0, 0, kSide, kSide),
                             UIColor(0, 0, 0, 0), 0, 0);
        (void)device->EndScene();
        EXPECT_EQ(canvas->GetState().color.g, 0) << "the canvas keeps its colour";
        uint32_t w = 0;
        uint32_t h = 0;
        const std::vector<uint32_t> pixels = dev::test::ReadBackBuffer(*device, w, h);
        int red = 0;
        int other = 0;
        // Blending red glyph edges over black changes the red byte alone, so a soft edge such as
        // 0x800000 still counts as red. Any green or blue means that another colour got in.
        for (const uint32_t pixel : pixels) {
            if ((pixel & 0xFFFFFF) == 0) {
                continue;
            }
            ((pixel & 0x00FFFF) == 0 ? red : other)++;
        }
        // Needed beside the next check, which an empty picture would pass as well.
        EXPECT_GT(red, 20);
        EXPECT_EQ(other, 0);
    }
    manager->RemoveCanvasFactory(&textures);
    UIManager::DestroyInstance();
}

}  // namespace glyphcachegl_detail
