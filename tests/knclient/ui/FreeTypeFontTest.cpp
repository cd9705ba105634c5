/*
 * Runs the font code on real FreeType fonts, first the rasterizer by itself and then the cached
 * font that uploads its glyphs. Both tests need the fontconfig file pinned before the library is
 * first used. Sizes are checked as ranges, since a real font's metrics do not match the requested
 * height exactly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "knclient/ui/CCachedFont.h"
#include "knclient/ui/CFontManager.h"
#include "platform/font/GlyphRasterizer.h"

namespace {

namespace font = platform::font;

// The fonts of our own fonts.conf, whatever the machine's set-up; pinned
// before anything in this process opens fontconfig.
const bool kPinned = [] {
    // The last argument overwrites a value already in the environment. Running this in a static
    // initialiser puts it ahead of the test bodies.
    setenv("FONTCONFIG_FILE", KORVANE_FONTS_CONF, 1);
    return true;
}();

class Texels : public GlyphTextureHost {
public:
    TextureId CreateGlyphTexture(int32_t, const std::string&) override {
        // Textures start zeroed, so texels without a glyph have alpha 0 and pass the checks on
        // levels.
        texels[++next].assign(256 * 256 * 4, 0);
        return next;
    }
    uint8_t* LockGlyphTexture(TextureId texture, int32_t& pitch) override {
        pitch = 256 * 4;
        return texels[texture].data();
    }
    void UnlockGlyphTexture(TextureId) override {}
    std::map<TextureId, std::vector<uint8_t>> texels;
    TextureId next = 0;
};

}  // namespace

TEST(FreeTypeFont, FaceNamesAndCharacterSetsResolveThroughOurAliases) {
    ASSERT_TRUE(kPinned);
    std::string error;
    ASSERT_TRUE(font::StartFonts(error)) << error;
    font::FontRequest latin;
    latin.face = "Arial Unicode MS";
    // A negative height asks for the em size, a positive one, as with 18 below, for the height of
    // the whole cell.
    latin.height = -12;
    std::unique_ptr<font::GlyphRasterizer> arial = font::CreateRasterizer(latin, error);
    ASSERT_NE(arial, nullptr) << error;
    EXPECT_EQ(arial->GetFaceName(), "DejaVu Sans");
    // A 12-pixel em: DejaVu Sans's cell is a little taller.
    EXPECT_GE(arial->GetHeight(), 13);
    EXPECT_LE(arial->GetHeight(), 16);
    int32_t width = 0;
    EXPECT_TRUE(arial->MeasureChar(u'M', width));
    EXPECT_GE(width, 9);
    EXPECT_LE(width, 12);

    font::FontRequest japanese;
    japanese.height = -12;
    // No face is named here, so the character set alone has to lead to a Japanese-capable font.
    japanese.charset = 128;
    std::unique_ptr<font::GlyphRasterizer> gothic = font::CreateRasterizer(japanese, error);
    ASSERT_NE(gothic, nullptr) << error;
    EXPECT_NE(gothic->GetFaceName().find("WenQuanYi"), std::string::npos) << gothic->GetFaceName();

    font::FontRequest cell = latin;
    cell.height = 18;
    cell.weight = 700;
    std::unique_ptr<font::GlyphRasterizer> bold = font::CreateRasterizer(cell, error);
    ASSERT_NE(bold, nullptr);
    EXPECT_LE(bold->GetHeight(), 19);
    EXPECT_GE(bold->GetHeight(), 16);
}

TEST(FreeTypeFont, UploadedAlphasComeInSixteenLevels) {
    ASSERT_TRUE(kPinned);
    Texels host;
    CFontManager manager(&host);
    ASSERT_EQ(manager.Initialize(), 0);
    CCachedFont* hud = manager.GetFont(4);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetFaceName(), u"DejaVu Sans");
    for (char16_t code : std::u16string(u"HUD")) {
        ASSERT_NE(hud->GetGlyph(code), nullptr);
    }
    EXPECT_GT(hud->MeasureString(u"HUD"), 0);
    size_t inked = 0;
    for (const auto& [id, bytes] : host.texels) {
        for (size_t k = 0; k < bytes.size(); k += 4) {
            // The fourth byte is alpha. Sixteen levels means multiples of 16, such as 0, 16 and
            // 240; an inked texel is white and carries its shape in alpha.
            EXPECT_EQ(bytes[k + 3] % 16, 0);
            if (bytes[k + 3] != 0) {
                ++inked;
                EXPECT_EQ(bytes[k], 255);
            }
        }
    }
    // Without this an empty upload would pass the loop above.
    EXPECT_GT(inked, 20u);
}
