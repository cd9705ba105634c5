// UITextStyle: inline tags, measuring, word wrapping and link search.
#include <array>

#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UITextStyle.h"

namespace {

// The character that introduces a tag; two in a row stand for one literal backslash.
constexpr char16_t kLayoutBackslash = u'\\';

// LayoutText may end a line after one of these. The character belongs to the line it ends, so the
// next line starts one past it.
bool LayoutIsBreakCharacter(char16_t c) {
    return c == u' ' || c == u',' || c == u'-' || c == u';';
}

// The tag texts open at a point of a text: a line's tag state is their
// concatenation in this order.
struct LayoutOpenTags {
    // Each field holds the raw tag text without its backslash, and is empty while no tag of that
    // kind is open.
    std::u16string color;
    std::u16string underline;
    std::u16string link;

    // One level is kept per kind: a second colour tag overwrites the first, and the end tag then
    // leaves no colour open. Flags of 0 change nothing.
    void Apply(uint32_t flags, const std::u16string& tagText) {
        switch (flags) {
            case UITextStyle::kTagColor:
                color = tagText;
                break;
            case UITextStyle::kTagColorEnd:
                color.clear();
                break;
            case UITextStyle::kTagUnderline:
                underline = tagText;
                break;
            case UITextStyle::kTagUnderlineEnd:
                underline.clear();
                break;
            case UITextStyle::kTagLink:
                link = tagText;
                break;
            case UITextStyle::kTagLinkEnd:
                link.clear();
                break;
            default:
                break;
        }
    }
    // The pieces need no separators because ParseTag finds where each one ends. Colour #FF0000
    // with an open underline gives "#FF0000u", which DrawLine replays tag by tag.
    std::u16string State() const { return color + underline + link; }
};

}  // namespace

// Expects p just past the backslash and returns the index where reading resumes. A return equal to
// p with flags 0 means no tag starts there; a return of text.size() means the text is used up.
// Callers must go by flags, since color keeps its old value for other tags.
size_t UITextStyle::ParseTag(std::u16string_view text, size_t p, uint32_t& flags, UIColor& color,
                             std::u16string& tagText) {
    tagText.clear();
    flags = 0;
    const size_t e = text.size();
    if (p >= e) {
        return e;
    }
    switch (text[p]) {
        case u'#': {
            // A colour tag is '#' plus six characters, 7 in all. Cut short by the end of the text
            // it still reports kTagColor, but color stays untouched.
            const size_t n = std::min<size_t>(7, e - p);
            tagText.assign(text.substr(p, n));
            flags = kTagColor;
            if (n == 7) {
                (void)UIUtils::ParseColor(tagText, color);
            }
            return p + n;
        }
        case u'u':
            tagText = u"u";
            flags = kTagUnderline;
            return p + 1;
        case u'a': {
            // A link tag runs through the first colon: "aitem:Sword" gives the tag text "aitem:"
            // and resumes at "Sword". Without a colon the rest of the text is consumed and flags
            // stay 0.
            const size_t colon = text.find(u':', p);
            if (colon == std::u16string_view::npos) {
                return e;
            }
            tagText.assign(text.substr(p, colon + 1 - p));
            flags = kTagLink;
            return colon + 1;
        }
        case u'/':
            if (p + 1 == e) {
                return p + 1;
            }
            switch (text[p + 1]) {
                case u'a':
                    flags = kTagLinkEnd;
                    break;
                case u'u':
                    flags = kTagUnderlineEnd;
                    break;
                case u'c':
                    flags = kTagColorEnd;
                    break;
                default:
                    break;
            }
            return p + 2;
        default:
            return p;
    }
}

// Treats the text as a single line: height is one leading whatever the text holds, and newlines
// get no special handling. LayoutText is the one that splits lines.
void UITextStyle::MeasureText(std::u16string_view text, int32_t& width, int32_t& height,
                              bool lastAdvance, bool tags) const {
    UICachedFont* font = FetchCachedFont();
    width = 0;
    height = GetLeading();
    bool escape = false;
    uint32_t flags = 0;
    UIColor color;
    std::u16string tagText;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c == u'\t') {
            // Moves to the next tab stop, and a whole stop further when already on one: with stops
            // every 40 pixels, 30 becomes 40 and 40 becomes 80.
            width = width - width % kTabWidth + kTabWidth;
            continue;
        }
        if (tags && !escape && c == kLayoutBackslash) {
            if (i + 1 == n) {
                break;
            }
            if (text[i + 1] == kLayoutBackslash) {
                // The first backslash of a pair only sets escape; the second then comes round as
                // ordinary text and is measured once.
                escape = true;
                continue;
            }
            const size_t after = ParseTag(text, i + 1, flags, color, tagText);
            if (after >= n) {
                break;
            }
            // A character that starts no tag is measured as text.
            i = after - 1;
            continue;
        }
        if (const UIFontCharacter* glyph = GetCharacter(c)) {
            // Unless lastAdvance is set, the final character counts by its image width: two glyphs
            // with advance 8 and source width 6 measure 14, against 16 with it.
            width += i + 1 == n && !lastAdvance ? glyph->GetSourceWidth() : glyph->GetAdvance();
        } else if (font != nullptr) {
            int32_t advance = 0;
            (void)Advance(c, font, advance);
            width += advance;
        }
        escape = false;
    }
}

void UITextStyle::GetTextSize(std::u16string_view text, UIPoint& size, bool lastAdvance,
                              bool tags) const {
    MeasureText(text, size.x, size.y, lastAdvance, tags);
}

// For n lines, starts and widths receive n + 1 entries, closed by the text length and 0, and
// tagStates n + 2. These three pointers may be null. A wrapWidth of 0 breaks at newlines only, and
// empty text yields no line and height 0.
void UITextStyle::LayoutText(std::u16string_view text, int32_t wrapWidth, int32_t& outWidth,
                             int32_t& outHeight, UILineStarts* starts, UILineWidths* widths,
                             bool trailing, bool tags, UILineTagStates* tagStates) const {
    (void)trailing;
    UICachedFont* font = FetchCachedFont();
    outWidth = 0;
    outHeight = 0;
    if (starts != nullptr) {
        starts->clear();
    }
    if (widths != nullptr) {
        widths->clear();
    }
    if (tagStates != nullptr) {
        tagStates->clear();
        // The first line starts with no open tag; finishLine then pushes the state for the line
        // that follows.
        tagStates->emplace_back();
    }
    LayoutOpenTags open;
    int32_t lineWidth = 0;
    size_t lineStart = 0;
    constexpr size_t kNone = std::u16string_view::npos;
    size_t breakPoint = kNone;
    int32_t widthAtBreak = 0;
    // A line end is only noted here and carried out when the next character other than '\r' is
    // read. That character becomes lineStart, and a newline at the very end adds no empty line.
    bool pending = false;
    bool escape = false;
    uint32_t flags = 0;
    UIColor color;
    std::u16string tagText;

    auto finishLine = [&]() {
        if (starts != nullptr) {
            starts->push_back(lineStart);
        }
        if (widths != nullptr) {
            widths->push_back(lineWidth);
        }
        if (tagStates != nullptr) {
            tagStates->push_back(open.State());
        }
        outWidth = std::max(outWidth, lineWidth);
        outHeight += GetLeading();
    };

    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char16_t c = text[i];
        if (c == u'\r') {
            ++i;
            continue;
        }
        if (pending) {
            finishLine();
            lineWidth = 0;
            lineStart = i;
            breakPoint = kNone;
            widthAtBreak = 0;
            pending = false;
        }
        // Blank lines survive: "A\n\nB" gives starts 0, 2, 3, 4, the middle line having width 0.
        if (c == u'\n') {
            pending = true;
            ++i;
            continue;
        }
        if (tags && !escape && c == kLayoutBackslash) {
            if (i + 1 < n && text[i + 1] == kLayoutBackslash) {
                escape = true;
                ++i;
                continue;
            }
            const size_t after = ParseTag(text, i + 1, flags, color, tagText);
            if (tagStates != nullptr) {
                open.Apply(flags, tagText);
            }
            if (after >= n) {
                break;
            }
            i = after;
            continue;
        }
        escape = false;
        int32_t advance = 0;
        // With neither glyph nor font the character takes no room and cannot become a break point.
        if (!Advance(c, font, advance)) {
            ++i;
            continue;
        }
        // The lineWidth > 0 test lets the first character of a line through even when it is wider
        // than wrapWidth; otherwise the loop would retry it forever.
        if (wrapWidth != 0 && lineWidth > 0 && lineWidth + advance > wrapWidth) {
            pending = true;
            if (breakPoint != kNone) {
                // The rest after the break point is read again on the next line.
                lineWidth = widthAtBreak;
                // With 10-pixel characters and wrapWidth 50, "AAA BBB" overflows at the second B.
                // The width falls back to 30 and reading resumes at index 4, giving starts 0, 4, 7
                // and widths 30, 30, 0.
                i = breakPoint + 1;
            }
            continue;
        }
        lineWidth += advance;
        if (LayoutIsBreakCharacter(c)) {
            breakPoint = i;
            // A space at the break does not count; the others stay on the line.
            widthAtBreak = c == u' ' ? lineWidth - advance : lineWidth;
        }
        ++i;
    }
    if (lineWidth > 0) {
        finishLine();
    }
    if (widths != nullptr) {
        widths->push_back(0);
    }
    if (starts != nullptr) {
        starts->push_back(n);
    }
    if (tagStates != nullptr) {
        tagStates->emplace_back();
    }
}

void UITextStyle::LayoutText(std::u16string_view text, int32_t wrapWidth, UIPoint& size,
                             UILineStarts* starts, UILineWidths* widths, bool trailing, bool tags,
                             UILineTagStates* tagStates) const {
    LayoutText(text, wrapWidth, size.x, size.y, starts, widths, trailing, tags, tagStates);
}

void UITextStyle::GetLayoutSize(std::u16string_view text, int32_t wrapWidth, UIPoint& size,
                                bool trailing, bool tags) const {
    LayoutText(text, wrapWidth, size.x, size.y, nullptr, nullptr, trailing, tags, nullptr);
}

// Takes the text as one line, with x counted from its left edge, and tells whether the character
// there lies inside a link. The content of target has meaning only when the result is true.
bool UITextStyle::GetLinkAtX(int32_t x, std::u16string_view text, std::u16string& target) const {
    UICachedFont* font = FetchCachedFont();
    target.clear();
    bool inside = false;
    bool reached = false;
    int32_t width = 0;
    uint32_t flags = 0;
    UIColor color;
    std::u16string tagText;
    const size_t n = text.size();
    for (size_t i = 0; i < n && !reached; ++i) {
        const char16_t c = text[i];
        if (c == u'\n' || c == u'\r') {
            continue;
        }
        if (c == kLayoutBackslash) {
            if (i + 1 < n && text[i + 1] == kLayoutBackslash) {
                // The pair stands for one backslash, measured as text.
                ++i;
            } else {
                const size_t after = ParseTag(text, i + 1, flags, color, tagText);
                if (flags == kTagLink) {
                    inside = true;
                    target = tagText;
                } else if (flags == kTagLinkEnd) {
                    inside = false;
                    target.clear();
                }
                if (after >= n) {
                    return false;
                }
                i = after - 1;
                continue;
            }
        }
        int32_t advance = 0;
        (void)Advance(text[i], font, advance);
        width += advance;
        // Stops at the first character whose right edge reaches x: with 10-pixel characters, x =
        // 25 stops at the third, whose edge is 30.
        reached = width >= x;
    }
    if (!reached || !inside) {
        return false;
    }
    if (target.size() >= 3) {
        // Drop the tag's leading "a" and its closing ":".
        target = target.substr(1, target.size() - 2);
    }
    return true;
}

bool UITextStyle::ParseAlignment(std::u16string_view text, int32_t& out) {
    static constexpr std::array<std::string_view, 3> kKeywords = {"Left", "Center", "Right"};
    return UIUtils::ParseKeywordIndex(text, kKeywords, out);
}

void UITextStyle::FormatAlignment(int32_t value, std::u16string& out) {
    // A value other than left or center is written as "Right".
    out = value == kAlignLeft ? u"Left" : value == kAlignCenter ? u"Center" : u"Right";
}
