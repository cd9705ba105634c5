/*
 * Exercises the font manager, the glyph cache and the text layout with made-up fonts of fixed cell
 * size and with textures held in memory, so that positions, evictions and texel values can be
 * worked out by hand. The manager picks a descriptor by language row and style and creates the
 * font on demand; the font places glyphs in cells of textures obtained from the host. Layout and
 * wrapping then build on the glyph widths. Fonts belong to the manager, so a pointer to one is
 * stale after an eviction or a release.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "knclient/ui/CCachedFont.h"
#include "knclient/ui/CFontLayoutBuilder.h"
#include "knclient/ui/CFontManager.h"
#include "platform/font/GlyphRasterizer.h"

namespace {

namespace font = platform::font;

// Glyph textures in memory, as the engine's dynamic textures would hold
// them: bytes blue, green, red, alpha.
class MemoryTextureHost : public GlyphTextureHost {
public:
    static constexpr int32_t kEdge = 256;
    TextureId CreateGlyphTexture(int32_t kind, const std::string& name) override {
        kinds.push_back(kind);
        names.push_back(name);
        // Texture 0 stands for failure, and real ids start at 1. The request is noted before this,
        // so refused ones are in the lists too.
        if (refuse) {
            return 0;
        }
        const TextureId id = ++next;
        // Filled with a value that no upload produces, so a texel the font forgot to write shows
        // up in a comparison.
        texels[id].assign(static_cast<size_t>(kEdge) * kEdge * 4, 0xAB);
        return id;
    }
    uint8_t* LockGlyphTexture(TextureId texture, int32_t& pitch) override {
        pitch = kEdge * 4;
        ++locks;
        return texels[texture].data();
    }
    void UnlockGlyphTexture(TextureId) override { ++unlocks; }

    // B, G, R, A of a texel.
    std::vector<uint8_t> At(TextureId texture, int32_t x, int32_t y) {
        // Rows are stored one after another, four bytes to a texel: (2, 1) starts at (1 * 256 + 2)
        // * 4 = 1032.
        const uint8_t* p = texels[texture].data() + (static_cast<size_t>(y) * kEdge + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::map<TextureId, std::vector<uint8_t>> texels;
    std::vector<int32_t> kinds;
    std::vector<std::string> names;
    TextureId next = 0;
    int locks = 0;
    int unlocks = 0;
    bool refuse = false;
};

// Latin fonts on 16 x 21 cells; East Asian ones on 128-texel cells, so a
// texture holds four of their glyphs.
std::unique_ptr<font::GlyphRasterizer> FixedFonts(const font::FontRequest& request) {
    // Any character set other than 0 gets the large cells. They fill a 256 x 256 texture after 2 *
    // 2 glyphs, which makes running out of textures quick to reach.
    if (request.charset != 0) {
        return std::make_unique<font::FixedRasterizer>(128, 128, "FixedAsian");
    }
    return std::make_unique<font::FixedRasterizer>(16, 21);
}

class GlyphCacheTest : public ::testing::Test {
protected:
    GlyphCacheTest() : manager(&host, FixedFonts) { EXPECT_EQ(manager.Initialize(), 0); }
    // Must stay declared before the manager, which is given its address: members are built in this
    // order and destroyed in reverse, so the host outlives the fonts that use it.
    MemoryTextureHost host;
    CFontManager manager;
};

// The expected texel of a fixed glyph's pixel after upload.
std::vector<uint8_t> Uploaded(char16_t code, int32_t x, int32_t y) {
    // Blue is cut to its upper four bits and scaled back into alpha: 0x9C becomes level 9 and
    // alpha 144, and 0xF0 becomes 15 and 240. Anything below 0x10 is level 0 and leaves the whole
    // texel zero, colour included.
    const uint8_t level = font::FixedRasterizer::PatternBlue(code, x, y) >> 4;
    if (level == 0) {
        return {0, 0, 0, 0};
    }
    return {255, 255, 255, static_cast<uint8_t>(level * 16)};
}

TEST_F(GlyphCacheTest, LanguagesPickRowsAndNamesPickDescriptors) {
    manager.SetLanguage("japanese");
    EXPECT_EQ(manager.GetLanguageIndex(), 3);
    UICachedFont* three = manager.GetFont(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(manager.GetDescriptorIndex(three), 11);
    // Styles 2 and 3 share one descriptor in the Japanese row, so both return the same font
    // object.
    EXPECT_EQ(three, manager.GetFont(2));
    EXPECT_EQ(manager.GetDescriptor(11).logical.height, -12);
    EXPECT_EQ(manager.GetDescriptor(11).lookupName, u"MS PGothic");
    // Names are matched with their exact case, and whatever is not known falls back to row 0
    // without an error.
    for (const char* other : {"Japanese", "english", ""}) {
        manager.SetLanguage(other);
        EXPECT_EQ(manager.GetLanguageIndex(), 0) << other;
    }
    CCachedFont* bold = manager.GetFontByName(u"Arial Unicode MS22");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(manager.GetDescriptorIndex(bold), 8);
    EXPECT_EQ(manager.GetDescriptor(8).logical.weight, 700);
    EXPECT_EQ(manager.GetDescriptorIndex(manager.GetFontByName(u"Arial Unicode MS18")), 5);
    // The number at the end of the name has to match a descriptor; there is no search for the
    // nearest size.
    EXPECT_EQ(manager.GetFontByName(u"Arial Unicode MS16"), nullptr);
    EXPECT_EQ(manager.GetFontFor(9, 0), nullptr);
    EXPECT_EQ(manager.GetFontFor(0, 9), nullptr);
    EXPECT_EQ(CFontManager::TextureKindForEdge(64), 25);
    EXPECT_EQ(CFontManager::TextureKindForEdge(256), 27);
    EXPECT_EQ(host.kinds.front(), 27);
}

// A taller screen makes the scaled fonts taller by its height against 768
// lines (never smaller), the plain fonts and the descriptors keeping their
// heights; at 768 the scaled font is the plain one.  A change of scale
// releases the fonts made so far, the same scale keeps them.
TEST(GlyphCacheScale, ScaledFontsAreMadeAtTheScreensScale) {
    std::vector<int32_t> heights;
    MemoryTextureHost host;
    // The factory notes each height it is asked for, which shows how many fonts were made and at
    // what size.
    CFontManager manager(&host, [&heights](const font::FontRequest& request) {
        heights.push_back(request.height);
        return std::make_unique<font::FixedRasterizer>(16, 21);
    });
    ASSERT_EQ(manager.Initialize(), 0);
    struct Case {
        int32_t height;
        float scale;
        int32_t scaled3;  // the cell height style 3 (14) is scaled to
    };
    // The scale is the height over 768 but at least 1, and the result is rounded: 14 * 1024 / 768
    // = 18.67 gives 19, 14 * 1080 / 768 = 19.69 gives 20, and 600 lines stay at 14.
    const Case cases[] = {
        {768, 1.0f, 14},
        {1024, 1024.0f / 768.0f, 19},
        {600, 1.0f, 14},
        {1080, 1080.0f / 768.0f, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        manager.SetScreenHeight(c.height);
        EXPECT_FLOAT_EQ(manager.GetScale(), c.scale);
        // The new screen height may have released the fonts, and the list must hold just the
        // heights requested in this round.
        heights.clear();
        CCachedFont* plain = manager.GetFont(3);
        CCachedFont* scaled = manager.GetScaledFont(3);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(scaled, nullptr);
        EXPECT_EQ(plain == scaled, c.scale == 1.0f);
        // At scale 1 the scaled font is the plain one, so a single font is created; otherwise the
        // plain font comes first and the scaled one second.
        const std::vector<int32_t> made =
            c.scale == 1.0f ? std::vector<int32_t>{14} : std::vector<int32_t>{14, c.scaled3};
        EXPECT_EQ(heights, made);
        // A scaled font still belongs to descriptor 3, whose own height stays 14. Storing the
        // scaled height there would scale it again at the next change.
        EXPECT_EQ(manager.GetDescriptorIndex(scaled), 3);
        EXPECT_EQ(manager.GetDescriptor(3).logical.height, 14);
    }
    manager.SetLanguage("japanese");
    heights.clear();
    ASSERT_NE(manager.GetScaledFont(3), nullptr);
    // The sign is kept through the scaling: -12 * 1080 / 768 = -16.875, rounded to -17.
    EXPECT_EQ(heights, std::vector<int32_t>{-17});  // -12 at 1080 lines
    EXPECT_EQ(manager.GetScaledFont(9), nullptr);
    const size_t made = manager.GetFontCount();
    manager.SetScreenHeight(1080);
    EXPECT_EQ(manager.GetFontCount(), made);
    manager.SetScreenHeight(768);
    EXPECT_EQ(manager.GetFontCount(), 0u);
}

TEST_F(GlyphCacheTest, AFullTextureSetGivesUpTheLeastRecentlyUsedOtherFont) {
    // Twelve East Asian fonts of three textures each: 36.
    std::vector<CCachedFont*> fonts;
    // Style 3 is left out because it shares its font with style 2 in the Japanese row and would
    // not add a new one.
    for (int32_t row : {3, 1}) {
        for (int32_t style : {0, 1, 2, 4, 5, 6}) {
            CCachedFont* font = manager.GetFontFor(row, style);
            ASSERT_NE(font, nullptr);
            // Twelve glyphs at four to a texture fill exactly three textures.
            for (char16_t code = 0x4E00; code < 0x4E00 + 12; ++code) {
                ASSERT_NE(font->GetGlyph(code), nullptr);
            }
            EXPECT_EQ(font->GetTextures().size(), 3u);
            fonts.push_back(font);
        }
    }
    EXPECT_EQ(manager.GetGlyphTextureCount(), 36u);
    // The index is taken now, because the font behind this pointer is about to be released and
    // must not be touched afterwards.
    const int32_t oldest = manager.GetDescriptorIndex(fonts.front());
    ASSERT_EQ(oldest, 9);
    // A thirteenth font needs a texture: the first font goes, textures and all.
    CCachedFont* next = manager.GetFontFor(2, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(manager.GetDescriptor(oldest).font, nullptr);
    // The first font gives back three textures and the new one takes its first at once: 36 - 3 + 1
    // = 34. The number of fonts stays at 12 for the same reason, one out and one in.
    EXPECT_EQ(manager.GetGlyphTextureCount(), 34u);
    EXPECT_EQ(manager.GetFontCount(), 12u);
    // The number in the name counts textures ever made and not those alive, so it goes on to 37
    // here and to 38 after the release. Names are therefore not used twice.
    EXPECT_EQ(host.names.back(), "cachedfont37_mat");
    // After a release the next font's textures get new numbers.
    manager.ReleaseAllFonts();
    EXPECT_EQ(manager.GetGlyphTextureCount(), 0u);
    ASSERT_NE(manager.GetFont(0), nullptr);
    EXPECT_EQ(host.names.back(), "cachedfont38_mat");
}

TEST_F(GlyphCacheTest, A256TextureHolds192CellsThenGlyphsAreEvictedOldestFirst) {
    CCachedFont* font = manager.GetFont(0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetHeight(), 21);
    std::map<char16_t, CCachedFontCell> cells;
    // 256 / 16 = 16 cells fit in a row and 256 / 21 = 12 rows in the height, with four lines left
    // over, which makes 192.
    for (char16_t code = 0x100; code < 0x100 + 192; ++code) {
        const CCachedFont::Glyph* glyph = font->GetGlyph(code);
        ASSERT_NE(glyph, nullptr);
        ASSERT_TRUE(glyph->valid);
        ASSERT_EQ(glyph->cell.texture, 0);
        // Copies the cell, since the glyph's own entry may change when its place is given away.
        cells[code] = glyph->cell;
    }
    EXPECT_EQ(font->GetTextures().size(), 1u);
    // Cells are filled row by row: number 191 is in row 191 / 16 = 11 and column 191 - 11 * 16 =
    // 15.
    EXPECT_EQ(cells[0x100 + 191].left, 15 * 16);
    EXPECT_EQ(cells[0x100 + 191].top, 11 * 21);
    // 0x100 is used again, so 0x101 is the least recently used.
    ASSERT_NE(font->GetGlyph(0x100), nullptr);
    // The texture is full, so the new glyph takes over a cell instead of opening a second texture.
    const CCachedFont::Glyph* late = font->GetGlyph(0x200);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(font->GetTextures().size(), 1u);
    EXPECT_EQ(late->cell.left, cells[0x101].left);
    EXPECT_EQ(late->cell.top, cells[0x101].top);
    // Brings the expected contents up to date: 0x101 has lost its cell and 0x200 now owns it. The
    // loop below would otherwise compare that cell with the wrong pattern.
    cells.erase(0x101);
    cells[0x200] = late->cell;
    const GlyphTextureHost::TextureId texture = font->GetTextures()[0]->texture;
    bool sawFullLevel = false;
    for (const auto& [code, cell] : cells) {
        for (int32_t y = 0; y < 21; ++y) {
            for (int32_t x = 0; x < 16; ++x) {
                const std::vector<uint8_t> texel = host.At(texture, cell.left + x, cell.top + y);
                ASSERT_EQ(texel, Uploaded(code, x, y)) << int(code) << " " << x << "," << y;
                sawFullLevel |= font::FixedRasterizer::PatternBlue(code, x, y) == 0xF0;
            }
        }
    }
    // Blue 0xF0 uploaded as white with alpha 240.
    EXPECT_TRUE(sawFullLevel);
    EXPECT_EQ(Uploaded(0, 0, 0).size(), 4u);
    // Each lock needs its unlock, or an upload would leave a texture locked.
    EXPECT_EQ(host.locks, host.unlocks);
    // Drawing 0x101 again renders it anew in the then oldest cell.
    const CCachedFont::Glyph* again = font->GetGlyph(0x101);
    EXPECT_TRUE(again->valid);
    // After 0x100 was used again and 0x101 went, 0x102 is the oldest and gives up its cell.
    EXPECT_EQ(again->cell.left, cells[0x102].left);
}

TEST_F(GlyphCacheTest, WithoutAMaterialGlyphsHaveNoTexture) {
    // With no texture to write to, nothing is locked, but the glyph still has its width. Text can
    // thus be measured and laid out although it cannot be drawn.
    host.refuse = true;
    CCachedFont* font = manager.GetFont(1);
    ASSERT_NE(font, nullptr);
    const CCachedFont::Glyph* glyph = font->GetGlyph(u'A');
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->advance, 16);
    EXPECT_EQ(host.locks, 0);
    EXPECT_EQ(font->GetCharWidth(u'A'), 16);
}

TEST_F(GlyphCacheTest, MeasureAndWrap) {
    CCachedFont* font = manager.GetFont(0);
    ASSERT_NE(font, nullptr);
    // The widest line counts, not the sum: two glyphs give 32 and four give 64.
    EXPECT_EQ(font->MeasureString(u"ab\nabcd"), 64);
    EXPECT_EQ(font->MeasureString(u""), 0);
    std::vector<int32_t> starts;
    int32_t last = -1;
    // Three glyphs take 48 of the 50, and a fourth would need 64. The breaks fall at 0, 3 and 6,
    // and the last line starts its second and final glyph by 16 and ends at 32.
    EXPECT_EQ(font->WrapText(u"abcdefgh", 50, starts, 0, last), 3);
    EXPECT_EQ(starts, (std::vector<int32_t>{0, 3, 6}));
    EXPECT_EQ(last, 32);
    // The line breaks after the blank, so the second line begins with the c at index 3 and the
    // blank stays on the first.
    EXPECT_EQ(font->WrapText(u"ab cd", 50, starts, 0, last), 2);
    EXPECT_EQ(starts, (std::vector<int32_t>{0, 3}));
    // A width too small for even one 16-wide glyph gives no lines instead of looping without
    // progress.
    EXPECT_EQ(font->WrapText(u"abc", 10, starts, 0, last), 0);
    EXPECT_EQ(font->WrapText(u"abc", 0, starts, 0, last), 0);
    EXPECT_EQ(last, 0);
}

TEST_F(GlyphCacheTest, LayoutWrapsCentresAndEndsInAnEllipsis) {
    CCachedFont* font = manager.GetFont(0);  // 16 wide, 21 high
    ASSERT_NE(font, nullptr);
    std::vector<CFontLayoutLine> lines;
    {
        // Five glyphs fit in 90 and the sixth would end at 96, inside the second word, so that
        // word moves down as a whole. The first line keeps its blank and is 4 * 16 = 64 wide.
        CFontLayoutBuilderNormal two(*font, u"abc def", UIRect(0, 0, 90, 200), 0, 0);
        ASSERT_EQ(two.Layout(lines), 2);
        ASSERT_EQ(lines[0].glyphs.size(), 4u);  // the first word and the space
        EXPECT_EQ(lines[0].width, 64);
        EXPECT_EQ(lines[1].glyphs.front().code, u'd');
        EXPECT_EQ(lines[1].glyphs.front().x, 0);
        EXPECT_EQ(lines[1].y, 21);
    }
    {
        // A word with no blank is broken between glyphs, three to a line. The width recorded for
        // such a line is 32 and not 48, unlike a line broken at a blank.
        CFontLayoutBuilderNormal word(*font, u"abcdefgh", UIRect(0, 0, 50, 200), 0, 0);
        ASSERT_EQ(word.Layout(lines), 3);
        EXPECT_EQ(lines[0].glyphs.size(), 3u);
        EXPECT_EQ(lines[0].width, 32);  // ends at the start of its last glyph
    }
    {
        // Three lines of 21 in 100: moved down by (100 - 63) / 2.
        CFontLayoutBuilderNormal centred(*font, u"a\nb\nc", UIRect(0, 0, 100, 100),
                                         CFontLayoutBuilderBase::kCentreVertically, 0);
        ASSERT_EQ(centred.Layout(lines), 3);
        // Half of the free 37 lines is 18.5, cut to 18; the third line follows two line heights
        // later at 18 + 42 = 60.
        EXPECT_EQ(lines[0].y, 18);
        EXPECT_EQ(lines[2].y, 18 + 42);
    }
    {
        CFontLayoutBuilderNormal dots(
            *font, u"abcdefghij", UIRect(0, 0, 90, 30),
            CFontLayoutBuilderBase::kSingleLine | CFontLayoutBuilderBase::kEllipsis, 0);
        ASSERT_EQ(dots.Layout(lines), 1);
        const auto& glyphs = lines[0].glyphs;
        ASSERT_GE(glyphs.size(), 3u);
        for (size_t k = glyphs.size() - 3; k < glyphs.size(); ++k) {
            EXPECT_EQ(glyphs[k].code, u'.');
        }
        // Ten glyphs need 160 of the 90 available. The dots have to fit as well, so they replace
        // glyphs at the end and do not run past the edge.
        EXPECT_LT(glyphs.back().x + 16, 90);
        EXPECT_EQ(lines[0].width, glyphs.back().x + 16);
    }
    {
        CFontLayoutBuilderNormal aligned(
            *font, u"ab", UIRect(0, 0, 100, 30),
            CFontLayoutBuilderBase::kCentre | CFontLayoutBuilderBase::kAlignRight, 0);
        ASSERT_EQ(aligned.Layout(lines), 1);
        // When both flags are set, centring wins: the offset is 34, where right alignment alone
        // gives 68.
        EXPECT_EQ(lines[0].xOffset, (100 - 32) / 2);
        CFontLayoutBuilderNormal right(*font, u"ab", UIRect(0, 0, 100, 30),
                                       CFontLayoutBuilderBase::kAlignRight, 0);
        ASSERT_EQ(right.Layout(lines), 1);
        EXPECT_EQ(lines[0].xOffset, 100 - 32);
    }
    // Three cases without room or content: empty text, a rectangle of no width, and one whose
    // bottom lies above its top. None gives a line.
    for (const auto& [text, rect] : {std::pair<std::u16string, UIRect>{u"", UIRect(0, 0, 100, 100)},
                                     {u"a", UIRect(0, 0, 0, 100)},
                                     {u"a", UIRect(0, 50, 100, 10)}}) {
        CFontLayoutBuilderNormal none(*font, text, rect, 0, 0);
        EXPECT_EQ(none.Layout(lines), 0);
    }
}

TEST_F(GlyphCacheTest, NameTagsStackUpAndScaleLaterLines) {
    CCachedFont* font = manager.GetFont(0);
    ASSERT_NE(font, nullptr);
    std::vector<CFontLayoutLine> lines;
    CFontLayoutBuilderNameTag tag(*font, u"ab\n  cd", UIRect(0, 100, 160, 142),
                                  CFontLayoutBuilderBase::kCentre);
    // The scales stretch the 32 x 21 first line to the full 160 x 42 of the rectangle: 5 across
    // and 2 down.
    tag.SetScales(160.0f / 32.0f, 42.0f / 21.0f);
    ASSERT_EQ(tag.Layout(lines), 2);
    // The last line sits at the rectangle's top and earlier ones are stacked above it, one scaled
    // line height apart: 100 - 42 = 58.
    EXPECT_EQ(lines[0].y, 100 - 42);
    EXPECT_EQ(lines[1].y, 100);
    EXPECT_EQ(lines[1].glyphs.size(), 2u);  // leading blanks dropped
    EXPECT_EQ(lines[0].xOffset, (160 - 160) / 2);
    // The second line has two glyphs like the first but measures 136 against 160, so lines after
    // the first are drawn at 0.85 of its width and centred with an offset of 12.
    EXPECT_EQ(lines[1].xOffset, (160 - 136) / 2);
}

}  // namespace
