#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "knclient/ui/CCachedFontGlyphTextureAllocator.h"
#include "platform/font/GlyphRasterizer.h"
#include "ui/UITypes.h"
#include "ui/styles/UICachedFont.h"

class CFontManager;
struct CFontGlyphTexture;
struct CFontLayoutLine;

// One system font at one size: characters rasterised one at a time into a
// cell bitmap, copied into cells of shared glyph textures and drawn as
// textured quads.  Glyphs are made on first use and keep their cells until
// a cell is needed for another glyph (least recently used first).
class CCachedFont : public UICachedFont {
public:
    struct Glyph {
        bool valid = false;
        char16_t code = 0;
        int32_t advance = 0;
        CCachedFontCell cell;
        Glyph* next = nullptr;  // more recent
        Glyph* previous = nullptr;
    };

    CCachedFont(CFontManager& manager, int32_t descriptor, int32_t textureLimit,
                int32_t textureSize);
    ~CCachedFont() override;
    CCachedFont(const CCachedFont&) = delete;
    CCachedFont& operator=(const CCachedFont&) = delete;

    // 0, or -1 without a rasteriser (the manager then discards the font).
    int32_t Initialize(std::unique_ptr<platform::font::GlyphRasterizer> rasterizer);

    // The toolkit's call: DrawTextInRect over (x, y)-(x + width, rect's
    // bottom), clipped by rect, in the canvas's colour (the colour argument,
    // the renderer's last colour tag, is not used).
    int32_t DrawText(UICanvas& canvas, std::u16string_view text, int32_t x, int32_t y,
                     int32_t width, const UIRect& rect, const UIColor& color, uint32_t flags,
                     uint32_t reserved) override;
    int32_t DrawTextInRect(UICanvas& canvas, std::u16string_view text, const UIRect& layout,
                           const UIRect& clip, uint32_t extra, uint32_t flags, int32_t indent);
    int32_t LayoutNameTag(UICanvas& canvas, std::u16string_view text, const UIRect& rect,
                          uint32_t flags, std::vector<CFontLayoutLine>* lines = nullptr);
    int32_t MeasureString(std::u16string_view text);
    int32_t WrapText(std::u16string_view text, int32_t maxWidth, std::vector<int32_t>& lineStarts,
                     int32_t initialWidth, int32_t& lastLineWidth);
    int32_t GetCharWidth(char16_t code) override;
    int32_t GetHeight() const { return mCellHeight; }
    int32_t GetKerning(char16_t, char16_t) const { return 0; }
    std::u16string GetFaceName() const { return mFaceName; }

    // The glyph with a cell, rendered when needed; null when none.
    Glyph* GetGlyph(char16_t code);
    void DrawGlyph(UICanvas& canvas, char16_t code, int32_t x, int32_t y);

    int32_t GetDescriptorIndex() const { return mDescriptor; }
    const std::vector<CFontGlyphTexture*>& GetTextures() const { return mTextures; }
    int32_t GetCellWidth() const { return mCellWidth; }
    int32_t GetDrawnGlyphs() const { return mDrawn; }
    void ResetDrawnGlyphs() { mDrawn = 0; }
    // Forgets every glyph and texture (the manager took the textures back).
    void ClearGlyphs();

private:
    void AllocateCell(Glyph& glyph);
    void Render(Glyph& glyph);
    void Upload(const CCachedFontCell& cell);
    void Unlink(Glyph& glyph);
    void AppendRecent(Glyph& glyph);

    CFontManager& mManager;
    int32_t mDescriptor;
    int32_t mTextureLimit;
    int32_t mTextureSize;
    std::unique_ptr<platform::font::GlyphRasterizer> mRasterizer;
    std::vector<uint32_t> mCellBitmap;
    std::vector<CFontGlyphTexture*> mTextures;
    CCachedFontGlyphTextureAllocator mAllocator{1, 1};
    std::u16string mFaceName;
    int32_t mCellHeight = 0;
    int32_t mCellWidth = 0;
    std::vector<std::unique_ptr<Glyph>> mGlyphs;
    Glyph* mOldest = nullptr;
    Glyph* mNewest = nullptr;
    int32_t mDrawn = 0;
};
