/*
 * Draws and measures text with glyphs that are rasterised on demand and kept in texture cells.
 * GetGlyph finds or makes the entry for a character, has Render fill a cell when needed, and keeps
 * the entries in a list ordered by use, which AllocateCell searches from the old end for a cell to
 * take over. Measuring and wrapping add up glyph advances, while DrawTextInRect has a layout
 * builder place the glyphs and then draws them one by one. Initialize must come first, as no glyph
 * is made without a rasteriser.
 */
#include "knclient/ui/CCachedFont.h"

#include <algorithm>

#include "knclient/ui/CFontLayoutBuilder.h"
#include "knclient/ui/CFontManager.h"
#include "ui/UICanvas.h"

CCachedFont::CCachedFont(CFontManager& manager, int32_t descriptor, int32_t textureLimit,
                         int32_t textureSize)
    : mManager(manager),
      mDescriptor(descriptor),
      mTextureLimit(textureLimit),
      mTextureSize(textureSize) {}

CCachedFont::~CCachedFont() = default;

// A null rasteriser leaves the font as it was. A failed texture allocation still returns 0,
// because AllocateCell can ask the manager again when a glyph needs a cell.
int32_t CCachedFont::Initialize(std::unique_ptr<platform::font::GlyphRasterizer> rasterizer) {
    if (!rasterizer) {
        return -1;
    }
    mRasterizer = std::move(rasterizer);
    const std::string& face = mRasterizer->GetFaceName();
    mFaceName.assign(face.begin(), face.end());
    mCellHeight = std::max(mRasterizer->GetHeight(), 1);
    mCellWidth = std::max(mRasterizer->GetMaxCharWidth(), 1);
    mCellBitmap.assign(static_cast<size_t>(mCellWidth) * static_cast<size_t>(mCellHeight), 0);
    mAllocator = CCachedFontGlyphTextureAllocator(mCellWidth, mCellHeight);
    if (CFontGlyphTexture* texture = mManager.AllocateGlyphTexture(mTextureSize, this)) {
        mTextures.push_back(texture);
        // The allocator knows a texture by its index in mTextures, so both must grow together.
        mAllocator.AddTexture(0, mTextureSize);
    }
    return 0;
}

// The list pointers are reset with mGlyphs because they point at entries it owns; a Glyph pointer
// obtained earlier dangles after this.
void CCachedFont::ClearGlyphs() {
    mTextures.clear();
    mAllocator.Clear();
    mGlyphs.clear();
    mOldest = mNewest = nullptr;
}

// An end entry lacks a neighbour on one side, so mOldest or mNewest is updated instead. The glyph
// must be in the list: with both links null it would pass for the sole entry and empty the list.
void CCachedFont::Unlink(Glyph& glyph) {
    (glyph.previous != nullptr ? glyph.previous->next : mOldest) = glyph.next;
    (glyph.next != nullptr ? glyph.next->previous : mNewest) = glyph.previous;
    glyph.next = glyph.previous = nullptr;
}

void CCachedFont::AppendRecent(Glyph& glyph) {
    glyph.previous = mNewest;
    glyph.next = nullptr;
    (mNewest != nullptr ? mNewest->next : mOldest) = &glyph;
    mNewest = &glyph;
}

// Tries a free cell, then a new texture while the limit allows, then a cell taken from another
// glyph. If all three fail the cell's texture stays negative, and Upload and DrawGlyph then do
// nothing.
void CCachedFont::AllocateCell(Glyph& glyph) {
    CCachedFontCell cell = mAllocator.TakeCell();
    if (cell.texture < 0 && static_cast<int32_t>(mTextures.size()) < mTextureLimit) {
        if (CFontGlyphTexture* texture = mManager.AllocateGlyphTexture(mTextureSize, this)) {
            mTextures.push_back(texture);
            mAllocator.AddTexture(static_cast<int32_t>(mTextures.size()) - 1, mTextureSize);
            cell = mAllocator.TakeCell();
        }
    }
    if (cell.texture < 0) {
        // The least recently used glyph that holds a cell gives it up; never
        // the glyph being rendered.
        for (Glyph* victim = mOldest; victim != nullptr; victim = victim->next) {
            // An entry that is not valid has lost its cell or not yet got one, so it has none to
            // give. The victim stays in the list with its advance, and GetGlyph renders it anew on
            // its next use.
            if (victim != &glyph && victim->valid) {
                victim->valid = false;
                cell = victim->cell;
                break;
            }
        }
    }
    cell.right = cell.left + glyph.advance;
    glyph.cell = cell;
}

void CCachedFont::Render(Glyph& glyph) {
    AllocateCell(glyph);
    // All glyphs share mCellBitmap as scratch space, so the upload must follow before another
    // character is drawn into it.
    mRasterizer->DrawChar(glyph.code, mCellBitmap.data(), mCellWidth, mCellHeight);
    Upload(glyph.cell);
    glyph.valid = true;
}

void CCachedFont::Upload(const CCachedFontCell& cell) {
    GlyphTextureHost* host = mManager.GetHost();
    if (cell.texture < 0 || static_cast<size_t>(cell.texture) >= mTextures.size() ||
        host == nullptr) {
        return;
    }
    const CFontGlyphTexture* texture = mTextures[static_cast<size_t>(cell.texture)];
    if (texture == nullptr || texture->texture == 0) {
        return;
    }
    int32_t pitch = 0;
    uint8_t* texels = host->LockGlyphTexture(texture->texture, pitch);
    if (texels == nullptr) {
        return;
    }
    for (int32_t row = 0; row < mCellHeight; ++row) {
        uint8_t* out = texels + static_cast<ptrdiff_t>(cell.top + row) * pitch +
                       static_cast<ptrdiff_t>(cell.left) * 4;
        for (int32_t column = 0; column < mCellWidth; ++column, out += 4) {
            const uint32_t pixel =
                mCellBitmap[static_cast<size_t>(row) * static_cast<size_t>(mCellWidth) +
                            static_cast<size_t>(column)];
            // Sixteen levels of the blue byte's top bits: white with that alpha.
            const uint8_t level = static_cast<uint8_t>((pixel >> 4) & 0xF);
            if (level > 0) {
                out[0] = out[1] = out[2] = 255;
                // A pixel of 0x80 gives level 8 and alpha 128, and 0xFF gives level 15 and alpha
                // 240; a low byte under 0x10 gives level 0 and takes the other branch.
                out[3] = static_cast<uint8_t>(level * 16);
            } else {
                // Blank texels are written too, since a reused cell still holds the former glyph's
                // pixels.
                out[0] = out[1] = out[2] = out[3] = 0;
            }
        }
    }
    host->UnlockGlyphTexture(texture->texture);
}

CCachedFont::Glyph* CCachedFont::GetGlyph(char16_t code) {
    if (!mRasterizer) {
        return nullptr;
    }
    // The table is indexed by character code. It holds its entries by pointer, so growing it does
    // not move them and the list links stay good.
    if (mGlyphs.size() <= code) {
        mGlyphs.resize(static_cast<size_t>(code) + 1);
    }
    std::unique_ptr<Glyph>& slot = mGlyphs[code];
    if (!slot) {
        slot = std::make_unique<Glyph>();
        slot->code = code;
        int32_t width = 0;
        (void)mRasterizer->MeasureChar(code, width);
        slot->advance = width;
        AppendRecent(*slot);
        Render(*slot);
        return slot.get();
    }
    if (!slot->valid) {
        Render(*slot);
    }
    // Each entry was appended when it was made, so it can be unlinked here and put at the recent
    // end.
    Unlink(*slot);
    AppendRecent(*slot);
    return slot.get();
}

void CCachedFont::DrawGlyph(UICanvas& canvas, char16_t code, int32_t x, int32_t y) {
    Glyph* glyph = GetGlyph(code);
    if (glyph == nullptr || !glyph->valid || glyph->cell.texture < 0) {
        return;
    }
    const CFontGlyphTexture* texture = mTextures[static_cast<size_t>(glyph->cell.texture)];
    if (texture == nullptr || texture->canvas == nullptr) {
        return;
    }
    (void)canvas.DrawImage(texture->canvas.Get(), UIPoint(glyph->cell.left, glyph->cell.top),
                           UIPoint(x, y), UIPoint(glyph->advance, mCellHeight));
    ++mDrawn;
}

// A known glyph answers from its entry, even after losing its cell, and this does not count as a
// use. An unknown one goes through GetGlyph, so measuring new text can take cells from other
// glyphs.
int32_t CCachedFont::GetCharWidth(char16_t code) {
    if (code < mGlyphs.size() && mGlyphs[code]) {
        return mGlyphs[code]->advance;
    }
    const Glyph* glyph = GetGlyph(code);
    return glyph != nullptr ? glyph->advance : -1;
}

int32_t CCachedFont::MeasureString(std::u16string_view text) {
    int32_t widest = 0;
    int32_t width = 0;
    char16_t previous = 0;
    for (char16_t unit : text) {
        if (unit == u'\n' || unit == u'\r') {
            // With every advance 5, "ab\nc" measures 10, the width of its widest line.
            width = 0;
        } else {
            width += GetKerning(previous, unit) + GetCharWidth(unit);
        }
        widest = std::max(widest, width);
        previous = unit;
    }
    return widest;
}

// Returns the number of lines, or 0 when maxWidth is not positive or the very first unit does not
// fit. With advances of 5 and maxWidth 20, "ab cde" is full after c; d does not fit, so the line
// breaks after the space, lineStarts holds 0 and 3, lastLineWidth is 15 and the result is 2.
int32_t CCachedFont::WrapText(std::u16string_view text, int32_t maxWidth,
                              std::vector<int32_t>& lineStarts, int32_t initialWidth,
                              int32_t& lastLineWidth) {
    lineStarts.clear();
    lineStarts.push_back(0);
    if (maxWidth <= 0) {
        lastLineWidth = 0;
        return 0;
    }
    int32_t breaks = 0;
    int32_t x = 0;
    int32_t lineWidth = initialWidth;
    int32_t lastSpace = -1;
    char16_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        const char16_t unit = text[i];
        if (unit == u'\n') {
            lineStarts.push_back(static_cast<int32_t>(i + 1));
            ++breaks;
            x = lineWidth = 0;
            lastSpace = -1;
            previous = 0;
            ++i;
            continue;
        }
        const int32_t advance = GetKerning(previous, unit) + GetCharWidth(unit);
        if (x + advance <= maxWidth) {
            x += advance;
            lineWidth += advance;
            if (unit == u' ') {
                lastSpace = static_cast<int32_t>(i);
            }
            previous = unit;
            ++i;
            continue;
        }
        if (i == 0) {
            lastLineWidth = 0;
            return 0;
        }
        // Break at the line's last space, else before this unit; a unit that
        // alone is wider than the line would break forever, so it stays.
        size_t next = lastSpace >= 0 ? static_cast<size_t>(lastSpace) + 1 : i;
        // When the unit at a line's start is wider than maxWidth, next equals that start; i + 1
        // steps past it so that the loop advances.
        if (next <= static_cast<size_t>(lineStarts.back())) {
            next = i + 1;
        }
        lineStarts.push_back(static_cast<int32_t>(next));
        ++breaks;
        x = lineWidth = 0;
        lastSpace = -1;
        previous = 0;
        i = next;
    }
    lastLineWidth = lineWidth;
    return breaks + 1;
}

int32_t CCachedFont::DrawText(UICanvas& canvas, std::u16string_view text, int32_t x, int32_t y,
                              int32_t width, const UIRect& rect, const UIColor&, uint32_t flags,
                              uint32_t) {
    // The glyphs take the canvas's colour, which the text renderer has set
    // (the text's colour and its colour tags).  The colour argument is the
    // renderer's last tag, all zero when the line has none: drawing with it
    // would make untagged text invisible.
    return DrawTextInRect(canvas, text, UIRect(x, y, x + width, rect.bottom), rect, 0, flags, 0);
}

int32_t CCachedFont::DrawTextInRect(UICanvas& canvas, std::u16string_view text,
                                    const UIRect& layout, const UIRect& clip, uint32_t,
                                    uint32_t flags, int32_t indent) {
    std::vector<CFontLayoutLine> lines;
    CFontLayoutBuilderNormal builder(*this, text, layout, static_cast<uint16_t>(flags), indent);
    const int32_t count = builder.Layout(lines);
    // Measuring ends before the drawn count is reset, so GetDrawnGlyphs keeps the figure of the
    // last call that went on to draw.
    if ((flags & CFontLayoutBuilderBase::kMeasureOnly) != 0) {
        return count;
    }
    if (clip.right - clip.left <= 0 || clip.bottom - clip.top <= 0) {
        return count;
    }
    ResetDrawnGlyphs();
    for (const CFontLayoutLine& line : lines) {
        for (const CFontLayoutGlyph& glyph : line.glyphs) {
            DrawGlyph(canvas, glyph.code, glyph.x + line.xOffset, line.y);
        }
    }
    return count;
}

int32_t CCachedFont::LayoutNameTag(UICanvas&, std::u16string_view text, const UIRect& rect,
                                   uint32_t flags, std::vector<CFontLayoutLine>* out) {
    std::vector<CFontLayoutLine> lines;
    CFontLayoutBuilderNameTag builder(*this, text, rect, static_cast<uint16_t>(flags));
    const int32_t measured = MeasureString(text);
    // Each scale is the rectangle's size over the text's: text 50 wide in a rectangle 100 wide
    // gives 2.0. Text without width takes 1.0, which avoids a division by zero.
    builder.SetScales(
        measured > 0 ? static_cast<float>(rect.right - rect.left) / static_cast<float>(measured)
                     : 1.0f,
        static_cast<float>(rect.bottom - rect.top) / static_cast<float>(mCellHeight));
    const int32_t count = builder.Layout(lines);
    if (out != nullptr) {
        *out = std::move(lines);
    }
    return count;
}
