#pragma once
#include <cstdint>
#include <string_view>

#include "ui/UITypes.h"

class UICanvas;

// One system font of the client's glyph cache: glyphs rendered into
// textures by the cache, for characters a bitmap text style has no glyph
// for.
class UICachedFont {
public:
    virtual ~UICachedFont() = default;
    // Lays the text out in the box from (x, y) to x + width and the
    // rectangle's bottom and draws it in the canvas's colour; `color` is the
    // renderer's last colour tag of the line (all zero without one), which a
    // font may ignore.  Flag bit 2 asks for the layout without drawing.
    // Returns what the cache's layout reports.
    virtual int32_t DrawText(UICanvas& canvas, std::u16string_view text, int32_t x, int32_t y,
                             int32_t width, const UIRect& rect, const UIColor& color,
                             uint32_t flags, uint32_t reserved) = 0;
    // The advance of the character; -1 when the font has no entry for it.
    virtual int32_t GetCharWidth(char16_t code) = 0;
};

// The glyph cache's font manager, held by the UI manager.
class UICachedFontManager {
public:
    virtual ~UICachedFontManager() = default;
    // The font of that index in the current language's table (loaded when
    // needed), or null.
    virtual UICachedFont* GetFont(int32_t index) = 0;
    // The same font made taller by the screen's scale (the screen's height
    // against the reference 768 lines), for styles whose text grows with the
    // screen; their leading grows by the same scale.
    virtual UICachedFont* GetScaledFont(int32_t index) { return GetFont(index); }
    virtual float GetScale() const { return 1.0f; }
};
