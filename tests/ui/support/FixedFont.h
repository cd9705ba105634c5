#pragma once
#include <string>
#include <vector>

#include "ui/styles/UICachedFont.h"
#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UITextStyle.h"
#include "ui/support/RecordingCanvas.h"

namespace uitest {

// A text style built in code: every character from ' ' to '~' (the '.'
// included) has advance 10 and a source rectangle 10 wide and 16 high at
// x = 10 x code on the "font" canvas; Leading is 16.  Glyphs are drawn as
// quads of that image, so tests read a glyph's code back from its quad.
class FixedFont {
public:
    static constexpr int32_t kAdvance = 10;
    static constexpr int32_t kLeading = 16;

    FixedFont() : mImage(MakeUIRef<RecordingCanvas>(UIPoint(256 * kAdvance, kLeading))) {
        mImage->SetName("font");
        mStyle = MakeUIRef<UITextStyle>();
        mStyle->SetName("fixed");
        mStyle->SetLeading(kLeading);
        for (char16_t code = u' '; code <= u'~'; ++code) {
            AddGlyph(code);
        }
    }

    // Adds (or replaces) the glyph of a code with the fixed metrics.
    UIFontCharacter* AddGlyph(char16_t code) {
        UIRef<UIFontCharacter> glyph = MakeUIRef<UIFontCharacter>();
        glyph->SetCode(code);
        glyph->SetAdvance(kAdvance);
        glyph->SetSourceRect(UIRect(code * kAdvance, 0, kAdvance, kLeading));
        glyph->SetSource(mImage.Get());
        (void)mStyle->AddChild(glyph.Get());
        return glyph.Get();
    }

    UITextStyle& operator*() const { return *mStyle; }
    UITextStyle* operator->() const { return mStyle.Get(); }
    UITextStyle* Get() const { return mStyle.Get(); }
    RecordingCanvas* Image() const { return mImage.Get(); }

    // The character a recorded glyph quad shows (from its texture
    // coordinates), or 0 for a quad of another image.
    static char16_t CodeOf(const RecordingCanvas::Quad& quad) {
        if (quad.image != "font") {
            return 0;
        }
        const float u = quad.texCoords[0].x * static_cast<float>(256 * kAdvance);
        return static_cast<char16_t>(static_cast<int32_t>(u + 0.5f) / kAdvance);
    }
    // The codes of all glyph quads, in drawing order.
    static std::u16string Codes(const RecordingCanvas& canvas) {
        std::u16string out;
        for (const auto& quad : canvas.quads) {
            if (char16_t c = CodeOf(quad)) {
                out.push_back(c);
            }
        }
        return out;
    }

private:
    UIRef<RecordingCanvas> mImage;
    UIRef<UITextStyle> mStyle;
};

// A glyph-cache font that answers a fixed width and records what it draws.
class FakeCachedFont : public UICachedFont {
public:
    int32_t DrawText(UICanvas& canvas, std::u16string_view text, int32_t x, int32_t y,
                     int32_t width, const UIRect& rect, const UIColor& color, uint32_t flags,
                     uint32_t reserved) override {
        (void)canvas;
        (void)width;
        (void)rect;
        (void)flags;
        (void)reserved;
        drawn.push_back(Draw{std::u16string(text), UIPoint(x, y), color});
        return 0;
    }
    int32_t GetCharWidth(char16_t code) override { return code == u'?' ? -1 : width; }

    struct Draw {
        std::u16string text;
        UIPoint at;
        UIColor color;
    };
    std::vector<Draw> drawn;
    int32_t width = 7;
};

// Hands out one fake font for every index.
class FakeFontManager : public UICachedFontManager {
public:
    UICachedFont* GetFont(int32_t index) override {
        requested.push_back(index);
        return &font;
    }
    float GetScale() const override { return scale; }
    FakeCachedFont font;
    std::vector<int32_t> requested;
    float scale = 1.0f;
};

}  // namespace uitest
