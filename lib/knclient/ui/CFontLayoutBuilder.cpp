/*
 * Turns text into lines of positioned glyphs, measured with the font's widths and kerning. Layout
 * points mOut at the caller's list, opens the first line and runs Walk, which sends each unit to
 * the virtual AddSpace, AddNewLine or AddChar. Those steps share the pen (mX, mY), the previous
 * unit for kerning and the last break point. The text index starts at construction and is not
 * rewound, so a builder serves one Layout.
 */
#include "knclient/ui/CFontLayoutBuilder.h"

#include <cmath>

#include "knclient/ui/CCachedFont.h"

// The text is copied, so the caller's view may end after construction; the font is held by
// reference and must outlive the builder.
CFontLayoutBuilderBase::CFontLayoutBuilderBase(CCachedFont& font, std::u16string_view text,
                                               const UIRect& rect, uint16_t flags)
    : mText(text),
      mLeft(rect.left),
      mTop(rect.top),
      mRight(rect.right),
      mBottom(rect.bottom),
      mFlags(flags),
      mFont(font),
      mWidth(rect.right - rect.left),
      mX(rect.left),
      mY(rect.top),
      mAlignRight((flags & kAlignRight) != 0),
      mCentre((flags & kCentre) != 0) {}

int32_t CFontLayoutBuilderBase::Advance(char16_t previous, char16_t code) const {
    return mFont.GetKerning(previous, code) + mFont.GetCharWidth(code);
}

// A box of zero height passes, but the width must be at least 1.
bool CFontLayoutBuilderBase::BadBox() const {
    return mWidth < 1 || mText.empty() || mRight < mLeft || mBottom < mTop;
}

// Copies the current mY, so the pen must be moved down before the line is opened.
void CFontLayoutBuilderBase::StartLine(int32_t start) {
    CFontLayoutLine line;
    line.y = mY;
    line.start = start;
    mOut->push_back(std::move(line));
}

// A step that returns false ends the walk early but still successfully. A step may also set mIndex
// back, as wrapping does; the increment then lands on the first unit of the new line.
bool CFontLayoutBuilderBase::Walk() {
    while (mIndex >= 0 && static_cast<size_t>(mIndex) < mText.size()) {
        const char16_t code = mText[static_cast<size_t>(mIndex)];
        const bool more = code == u' ' ? AddSpace() : code == u'\n' ? AddNewLine() : AddChar(code);
        if (!more) {
            break;
        }
        // Tested after each step, so the 2000th line ends the walk. Layout then returns 0,
        // although the list still holds the lines built so far.
        if (mOut->size() > kMaxLines) {
            return false;
        }
        ++mIndex;
    }
    return true;
}

CFontLayoutBuilderNormal::CFontLayoutBuilderNormal(CCachedFont& font, std::u16string_view text,
                                                   const UIRect& rect, uint16_t flags,
                                                   int32_t indent)
    : CFontLayoutBuilderBase(font, text, rect, flags),
      mIndent(indent),
      mEllipsis((flags & kEllipsis) != 0),
      mMeasureOnly((flags & kMeasureOnly) != 0),
      mSingleLine((flags & kSingleLine) != 0),
      mCentreVertically((flags & kCentreVertically) != 0) {}

void CFontLayoutBuilderNormal::NewLine() {
    mX = mLeft;
    mY += mFont.GetHeight();
    mPrevious = 0;
}

bool CFontLayoutBuilderNormal::AddSpace() {
    const int32_t advance = Advance(mPrevious, u' ');
    const int32_t before = mX;
    mX += advance;
    if (mX > mRight) {
        mX = before;
        Line().width = mX - mLeft;
        if (mSingleLine) {
            mEllipsisPending = mEllipsis;
            return false;
        }
        // The space that ends a full line is dropped.
        NewLine();
        StartLine(mIndex + 1);
        // The mark now lies just before the new line's start, so AddChar sees no break point in
        // this line until another space arrives.
        mBreakMark = mIndex;
        return true;
    }
    Line().glyphs.push_back({u' ', before});
    mPrevious = u' ';
    mBreakMark = mIndex;
    return true;
}

// Does not look at mSingleLine, which stops wrapping only: a line feed still opens a line.
bool CFontLayoutBuilderNormal::AddNewLine() {
    Line().width = mX - mLeft;
    NewLine();
    StartLine(mIndex + 1);
    mBreakMark = mIndex;
    return true;
}

bool CFontLayoutBuilderNormal::AddChar(char16_t code) {
    const int32_t advance = Advance(mPrevious, code);
    const int32_t after = mX + advance;
    if (after <= mRight) {
        Line().glyphs.push_back({code, mX});
        mX = after;
        mPrevious = code;
        return true;
    }
    CFontLayoutLine& line = Line();
    if (mSingleLine) {
        line.width = after - mLeft;
        mEllipsisPending = mEllipsis;
        return false;
    }
    // A unit wider than the whole box would fail on each new line as well, and wrapping would
    // repeat it until the line cap; ending the walk here prevents that.
    if (line.glyphs.empty() && advance > mWidth) {
        line.width = 0;
        return false;
    }
    // Wrap: back to the line's last break point (the units after it and this
    // one are laid out again on the next line), else before this unit.
    const int32_t n = line.start < mBreakMark ? mIndex - mBreakMark : 1;
    // With advances of 10 and a right edge of 40, "ab cd" overflows at d (index 4) with the mark
    // at 2: n is 2, one glyph (c) is removed, mX returns to 30 and mIndex to 2, and the next line
    // starts at index 3 with c.
    const size_t removed = std::min(line.glyphs.size(), static_cast<size_t>(n - 1));
    if (removed > 0) {
        mX = line.glyphs[line.glyphs.size() - removed].x;
        line.glyphs.resize(line.glyphs.size() - removed);
    } else if (!line.glyphs.empty()) {
        mX = line.glyphs.back().x;
    } else {
        mX = mLeft;
    }
    mPrevious = line.glyphs.empty() ? 0 : line.glyphs.back().code;
    mIndex -= n;
    line.width = mX - mLeft;
    NewLine();
    StartLine(mIndex + 1);
    return true;
}

// Removes glyphs from the end until three dots end before the right edge. With letters 10 wide,
// dots 5 wide, no kerning and a box from 0 to 50, "abcde" loses e and d, and the dots stand at 30,
// 35 and 40. The dots' width is measured again after each removal because kerning depends on the
// glyph before them.
void CFontLayoutBuilderNormal::AppendEllipsis() {
    CFontLayoutLine& line = Line();
    const auto dotsAfter = [&](char16_t previous) {
        return Advance(previous, u'.') + 2 * Advance(u'.', u'.');
    };
    int32_t dots = dotsAfter(mPrevious);
    while (mX + dots >= mRight && !line.glyphs.empty()) {
        mX = line.glyphs.back().x;
        line.glyphs.pop_back();
        mPrevious = line.glyphs.empty() ? 0 : line.glyphs.back().code;
        dots = dotsAfter(mPrevious);
    }
    for (int k = 0; k < 3; ++k) {
        line.glyphs.push_back({u'.', mX});
        mX += Advance(mPrevious, u'.');
        mPrevious = u'.';
    }
    line.width = mX - mLeft;
}

int32_t CFontLayoutBuilderNormal::Layout(std::vector<CFontLayoutLine>& lines) {
    lines.clear();
    mOut = &lines;
    // A second builder counts the lines first; its kMeasureOnly flag keeps it from centring and so
    // from recursing. Three lines of 20 in a box 100 high start 20 lower, while text taller than
    // the box stays at the top.
    if (mCentreVertically && !mMeasureOnly) {
        std::vector<CFontLayoutLine> counted;
        CFontLayoutBuilderNormal counter(mFont, mText, UIRect(mLeft, mTop, mRight, mBottom),
                                         static_cast<uint16_t>(mFlags | kMeasureOnly), mIndent);
        const int32_t count = counter.Layout(counted);
        const int32_t offset = (mBottom - mTop - count * mFont.GetHeight()) / 2;
        if (offset > 0) {
            mY += offset;
        }
    }
    if (BadBox()) {
        return 0;
    }
    // Only the first line is indented, since NewLine returns the pen to mLeft.
    mX = mLeft + mIndent;
    StartLine(0);
    if (!Walk()) {
        return 0;
    }
    // Earlier lines got their width when they were closed; the last one gets it here. The ellipsis
    // may change it again, so the offsets are computed after both.
    if (!Line().glyphs.empty()) {
        Line().width = mX - mLeft;
    }
    if (mEllipsisPending) {
        AppendEllipsis();
    }
    for (CFontLayoutLine& line : lines) {
        line.xOffset = mCentre ? (mWidth - line.width) / 2 : mAlignRight ? mWidth - line.width : 0;
    }
    return static_cast<int32_t>(lines.size());
}

CFontLayoutBuilderNameTag::CFontLayoutBuilderNameTag(CCachedFont& font, std::u16string_view text,
                                                     const UIRect& rect, uint16_t flags)
    : CFontLayoutBuilderBase(font, text, rect, flags) {}

bool CFontLayoutBuilderNameTag::AddSpace() {
    mBreakMark = mIndex;
    if (Line().glyphs.empty()) {
        return true;  // leading spaces are dropped
    }
    return AddChar(u' ');
}

// Never compares with mRight, so the box width matters only for alignment.
bool CFontLayoutBuilderNameTag::AddChar(char16_t code) {
    Line().glyphs.push_back({code, mX});
    mX += Advance(mPrevious, code);
    mPrevious = code;
    return true;
}

bool CFontLayoutBuilderNameTag::AddNewLine() {
    mBreakMark = mIndex;
    CFontLayoutLine& line = Line();
    line.width = mX - mLeft;
    // The closed line is raised while mY stays put: in a two-line tag with top 100, font height 20
    // and scale 1.5, the first line goes to 70 and the last stays at 100.
    line.y -=
        static_cast<int32_t>(std::lround(static_cast<float>(mFont.GetHeight()) * mVerticalScale));
    mX = mLeft;
    mPrevious = 0;
    StartLine(mIndex + 1);
    return true;
}

int32_t CFontLayoutBuilderNameTag::Layout(std::vector<CFontLayoutLine>& lines) {
    lines.clear();
    mOut = &lines;
    if (BadBox()) {
        return 0;
    }
    StartLine(0);
    if (!Walk()) {
        return 0;
    }
    if (!Line().glyphs.empty()) {
        Line().width = mX - mLeft;
    }
    for (size_t k = 0; k < lines.size(); ++k) {
        // Lines after the first are taken as 0.85 of the scale. With scale 2, a centred box of 400
        // and widths of 100, the offsets are 100 and 115; the stored widths stay unscaled.
        const float scale = k == 0 ? mHorizontalScale : mHorizontalScale * 0.85f;
        const int32_t scaled =
            static_cast<int32_t>(std::lround(scale * static_cast<float>(lines[k].width)));
        lines[k].xOffset = mCentre ? (mWidth - scaled) / 2 : mAlignRight ? mWidth - scaled : 0;
    }
    return static_cast<int32_t>(lines.size());
}
