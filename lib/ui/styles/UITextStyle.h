#pragma once
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/UIPropertyTable.h"
#include "ui/styles/UIStyle.h"

class UICachedFont;
class UICanvas;
class UIFontCharacter;
class UIShadowStyle;

// Positions in a text where laid-out lines start: n lines give n + 1
// entries, the last being the end of the text.
using UILineStarts = std::vector<size_t>;
using UILineWidths = std::vector<int32_t>;
using UILineTagStates = std::vector<std::u16string>;

// The toolkit's font: bitmap glyphs by character code, a line height, an
// optional drop shadow, inline tags (colour, underline, link) and a
// fall-back to a system font of the glyph cache.  Measuring and layout are
// in UITextLayout.cpp, drawing in UITextRender.cpp.
//
// Inline tags start with a backslash: "\#RRGGBB" colour, "\/c" back to the
// colour before the last one, "\u" and "\/u" underline, "\a<target>:" and
// "\/a" a link, "\\" a backslash.
class UITextStyle : public UIWithProperties<UITextStyle, UIStyle> {
public:
    enum TagFlags : uint32_t {
        kTagColor = 1,
        kTagColorEnd = 2,
        kTagUnderline = 4,
        kTagUnderlineEnd = 8,
        kTagLink = 16,
        kTagLinkEnd = 32,
    };
    enum Alignment : int32_t { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };
    // Tabs stop at multiples of this many pixels.
    static constexpr int32_t kTabWidth = 70;

    UITextStyle();
    ~UITextStyle() override;

    int32_t TypeId() const override { return UITypeId::TextStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITextStyle>(); }
    static const UIPropertyTable<UITextStyle>& Properties();
    // Font characters only, filed under their code (replacing the one there).
    [[nodiscard]] bool AddChild(UIBaseObject* child) override;
    [[nodiscard]] bool RemoveChild(UIBaseObject* child) override;
    UIBaseObject* GetChild(std::string_view name) const override;
    void GetChildren(UIObjectList& out) const override;
    int32_t GetChildCount() const override;

    // The character's glyph, else the code-0 glyph (which may be absent).
    UIFontCharacter* GetCharacter(uint32_t code) const;
    // The named picture character (codes above 0xDFFF), else the code-0 glyph.
    UIFontCharacter* GetCharacterByName(std::string_view name) const;

    // The width of the text as one line; the height is the leading.  With
    // lastAdvance false the last glyph counts with its source width.
    void MeasureText(std::u16string_view text, int32_t& width, int32_t& height, bool lastAdvance,
                     bool tags) const;
    void GetTextSize(std::u16string_view text, UIPoint& size, bool lastAdvance, bool tags) const;
    // Word-wraps the text at the wrap width (0: no wrapping); any output may
    // be null.  The trailing flag changes nothing.
    void LayoutText(std::u16string_view text, int32_t wrapWidth, int32_t& width, int32_t& height,
                    UILineStarts* starts, UILineWidths* widths, bool trailing, bool tags,
                    UILineTagStates* tagStates) const;
    void LayoutText(std::u16string_view text, int32_t wrapWidth, UIPoint& size,
                    UILineStarts* starts, UILineWidths* widths, bool trailing, bool tags,
                    UILineTagStates* tagStates) const;
    void GetLayoutSize(std::u16string_view text, int32_t wrapWidth, UIPoint& size, bool trailing,
                       bool tags) const;
    // The link target under x on a one-line text.
    bool GetLinkAtX(int32_t x, std::u16string_view text, std::u16string& target) const;
    // Reads one tag from `position` (just after a backslash); returns the
    // position after it.  Flags 0: no tag (the position comes back as it
    // was, or the end when a link runs off the text).
    static size_t ParseTag(std::u16string_view text, size_t position, uint32_t& flags,
                           UIColor& color, std::u16string& tagText);
    // "Left", "Center", "Right" or a non-empty prefix of one, in any case.
    static bool ParseAlignment(std::u16string_view text, int32_t& out);
    static void FormatAlignment(int32_t value, std::u16string& out);

    // Drawing.  Max lines 0 or less: no limit; the last-line flag asks for
    // an ellipsis on the last line that max lines allows.
    void DrawText(int32_t alignment, std::u16string_view text, UICanvas& canvas, UIPoint position,
                  const UIShadowStyle* shadow, const int32_t* wrapWidth, int32_t maxLines,
                  bool lastLine) const;
    void DrawLines(int32_t alignment, std::u16string_view text, const UILineStarts& starts,
                   const UILineWidths& widths, UICanvas& canvas, UIPoint position, UIPoint box,
                   const UIShadowStyle* shadow, int32_t maxLines, bool lastLine,
                   const UILineTagStates* tagStates) const;
    void DrawLaidOutText(int32_t alignment, std::u16string_view text, const UILineStarts& starts,
                         const UILineWidths& widths, UICanvas& canvas, UIPoint position,
                         UIPoint box, const UIShadowStyle* shadow, int32_t maxLines, bool lastLine,
                         const UILineTagStates* tagStates) const {
        DrawLines(alignment, text, starts, widths, canvas, position, box, shadow, maxLines,
                  lastLine, tagStates);
    }
    // One line of text[start, end); returns the pen x after it.  The escape
    // byte carries a trailing backslash on to the next line.
    int32_t DrawLine(int32_t alignment, std::u16string_view text, size_t start, size_t end,
                     int32_t lineWidth, int32_t lineHeight, UICanvas& canvas, UIPoint position,
                     int32_t boxWidth, bool& escape, bool lastLine, const UIShadowStyle* shadow,
                     std::u16string_view tagState) const;
    static void DrawUnderline(UICanvas& canvas, UIPoint start, int32_t length);

    // The line height: `Leading`, grown by the cached fonts' scale when the
    // style draws with them at the screen's scale (`ScaleWithScreen`), so
    // lines of taller fonts never overlap.
    int32_t GetLeading() const;
    bool GetScaleWithScreen() const { return mScaleWithScreen; }
    void SetScaleWithScreen(bool on) { mScaleWithScreen = on; }
    void SetLeading(int32_t leading) { mLeading = leading; }
    UIShadowStyle* GetShadowStyle() const;
    void SetShadowStyle(UIShadowStyle* shadow);
    bool GetUseCachedFont() const { return mUseCachedFont; }
    void SetUseCachedFont(bool on) { mUseCachedFont = on; }
    int32_t GetCachedStyle() const { return mCachedStyle; }
    void SetCachedStyle(int32_t index) { mCachedStyle = index; }
    bool GetUnderlineAllowed() const { return mUnderlineAllowed; }
    void SetUnderlineAllowed(bool on) { mUnderlineAllowed = on; }
    bool GetTagsAllowed() const { return mTagsAllowed; }
    void SetTagsAllowed(bool on) { mTagsAllowed = on; }

private:
    // The glyph cache's font when the style uses one and a manager exists.
    UICachedFont* FetchCachedFont() const;
    // The pen advance of one character; false when it has neither a glyph
    // nor a cached-font width.
    bool Advance(char16_t c, UICachedFont* font, int32_t& advance) const;
    // The character's own glyph, or null (no code-0 stand-in).
    UIFontCharacter* OwnGlyph(uint32_t code) const;

    std::array<UIRef<UIFontCharacter>, 256> mGlyphs;
    std::unordered_map<uint32_t, UIRef<UIFontCharacter>> mCodeMap;
    std::unordered_map<std::string, UIRef<UIFontCharacter>> mNameMap;
    int32_t mLeading = 0;
    UIRef<UIBaseObject> mShadowStyle;
    int32_t mCachedStyle = 0;
    bool mUseCachedFont = false;
    bool mScaleWithScreen = false;
    bool mUnderlineAllowed = true;
    bool mTagsAllowed = true;
};
