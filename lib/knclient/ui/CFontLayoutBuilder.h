#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/UITypes.h"

class CCachedFont;

struct CFontLayoutGlyph {
    char16_t code = 0;
    int32_t x = 0;
};

// One laid-out line: its glyphs with their x, its top, its width, the index
// of its first unit and the offset added to every x when drawn.
struct CFontLayoutLine {
    std::vector<CFontLayoutGlyph> glyphs;
    int32_t y = 0;
    int32_t width = 0;
    int32_t start = 0;
    int32_t xOffset = 0;
};

// The glyph cache's own layout: text, rectangle and flags into lines.
class CFontLayoutBuilderBase {
public:
    static constexpr uint16_t kSingleLine = 1;
    static constexpr uint16_t kMeasureOnly = 2;
    static constexpr uint16_t kEllipsis = 4;
    static constexpr uint16_t kAlignRight = 8;
    static constexpr uint16_t kCentre = 16;
    static constexpr uint16_t kCentreVertically = 32;
    // More lines than this is no text to draw.
    static constexpr size_t kMaxLines = 1999;

    CFontLayoutBuilderBase(CCachedFont& font, std::u16string_view text, const UIRect& rect,
                           uint16_t flags);
    virtual ~CFontLayoutBuilderBase() = default;
    virtual bool AddSpace() = 0;
    virtual bool AddNewLine() = 0;
    virtual bool AddChar(char16_t code) = 0;
    virtual int32_t Layout(std::vector<CFontLayoutLine>& lines) = 0;

protected:
    int32_t Advance(char16_t previous, char16_t code) const;
    // Runs the steps over the text; false when it stopped at the line cap.
    bool Walk();
    void StartLine(int32_t start);
    CFontLayoutLine& Line() { return (*mOut).back(); }
    bool BadBox() const;

    std::u16string mText;
    int32_t mLeft, mTop, mRight, mBottom;
    uint16_t mFlags;
    CCachedFont& mFont;
    char16_t mPrevious = 0;
    int32_t mWidth;
    int32_t mBreakMark = -1;
    int32_t mX;
    int32_t mY;
    int32_t mIndex = 0;
    bool mAlignRight;
    bool mCentre;
    std::vector<CFontLayoutLine>* mOut = nullptr;
};

// Ordinary text: word wrapping, single line with an optional ellipsis,
// alignment and vertical centring.
class CFontLayoutBuilderNormal : public CFontLayoutBuilderBase {
public:
    CFontLayoutBuilderNormal(CCachedFont& font, std::u16string_view text, const UIRect& rect,
                             uint16_t flags, int32_t indent);
    bool AddSpace() override;
    bool AddNewLine() override;
    bool AddChar(char16_t code) override;
    int32_t Layout(std::vector<CFontLayoutLine>& lines) override;

private:
    void NewLine();
    void AppendEllipsis();

    int32_t mIndent;
    bool mEllipsis;
    bool mMeasureOnly;
    bool mSingleLine;
    bool mCentreVertically;
    bool mEllipsisPending = false;
};

// Name tags: no wrapping, lines stacked upward, widths scaled to the box.
class CFontLayoutBuilderNameTag : public CFontLayoutBuilderBase {
public:
    CFontLayoutBuilderNameTag(CCachedFont& font, std::u16string_view text, const UIRect& rect,
                              uint16_t flags);
    void SetScales(float horizontal, float vertical) {
        mHorizontalScale = horizontal;
        mVerticalScale = vertical;
    }
    bool AddSpace() override;
    bool AddNewLine() override;
    bool AddChar(char16_t code) override;
    int32_t Layout(std::vector<CFontLayoutLine>& lines) override;

private:
    float mHorizontalScale = 1.0f;
    float mVerticalScale = 1.0f;
};
