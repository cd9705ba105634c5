#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/UITypes.h"

// The parse and format rules of UI property texts: every property value of
// the markup goes through these.  A parser returns true and writes its
// output on success; on failure it returns false and leaves the output as it
// was (ParseFloatPointList empties its list).  A formatter replaces its
// output and returns true.
//
// Integers are 32-bit whatever the platform: a conversion that runs past the
// 32-bit range gives the limit, as the conversions of a 32-bit long did.
namespace UIUtils {

// The whole text "true" or "false", letters in any case.
bool ParseBoolean(std::u16string_view text, bool& out);
// Optional leading white space, an optional '-', then decimal digits to the
// end of the text.
bool ParseLong(std::u16string_view text, int32_t& out);
bool ParseInteger(std::u16string_view text, int32_t& out);
// Optional leading white space, an optional '-', then digits and points to
// the end; the value is read from the longest number at the start, so
// "1.2.3" gives 1.2 and "." gives 0.  No exponents.
bool ParseFloat(std::u16string_view text, float& out);
// Optional leading white space, then at least one character; every character
// counts as one hexadecimal digit, anything that is none as 0.
bool ParseHex(std::u16string_view text, uint32_t& out);
// A non-empty text with a comma; each side read as the longest number at its
// start (0 when there is none).
bool ParsePoint(std::u16string_view text, UIPoint& out);
bool ParseFloatPair(std::u16string_view text, UIFloatPoint& out);
// At least three commas; the four parts read like ParsePoint's.
bool ParseRect(std::u16string_view text, UIRect& out);
// x1,y1,x2,y2,...: an odd number of commas, at most 64 points.
bool ParseFloatPointList(std::u16string_view text, UIFloatPointList& out);
// Optional white space, '#', six hexadecimal digits, optional white space;
// alpha is 255.
bool ParseColor(std::u16string_view text, UIColor& out);
// The whole text "horizontal" (0) or "vertical" (1), letters in any case.
bool ParseOrientation(std::u16string_view text, int32_t& out);

bool FormatBoolean(bool value, std::u16string& out);
bool FormatLong(int32_t value, std::u16string& out);
bool FormatInteger(int32_t value, std::u16string& out);
// Three decimals.
bool FormatFloat(float value, std::u16string& out);
bool FormatPoint(const UIPoint& value, std::u16string& out);
bool FormatFloatPair(const UIFloatPoint& value, std::u16string& out);
bool FormatRect(const UIRect& value, std::u16string& out);
bool FormatFloatPointList(const UIFloatPointList& value, std::u16string& out);
// "#RRGGBB" in upper-case hexadecimal; alpha is not written.
bool FormatColor(const UIColor& value, std::u16string& out);
// "Vertical" for 1, "Horizontal" for anything else.
bool FormatOrientation(int32_t value, std::u16string& out);

// The standard conversions the point and pair parsers use on each part:
// leading blanks, then the longest number at the start (0 when there is
// none), integers saturated at the 32-bit limits and floats kept finite.
int32_t IntegerPrefix(std::u16string_view text);
float FloatPrefix(std::u16string_view text);

// Byte-wise comparison with only A-Z folded to a-z, whatever the process
// locale: 0 when equal, negative when a sorts first; a prefix sorts first.
int CompareNoCase(std::string_view a, std::string_view b);
// CompareNoCase(a, b) == 0, and the same test of text's first bytes.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// True when position and position + count lie inside both texts and the
// count characters from position are equal with only A-Z folded.
bool CompareNoCaseRange(std::u16string_view text, std::string_view narrow, size_t position,
                        size_t count);
// The index of the first keyword that the whole (non-empty) text begins
// without regard to case; false when none does.
template <size_t N>
bool ParseKeywordIndex(std::u16string_view text, const std::array<std::string_view, N>& keywords,
                       int32_t& out) {
    if (text.empty()) {
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        if (CompareNoCaseRange(text, keywords[i], 0, text.size())) {
            out = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

// Each byte becomes one 16-bit unit taken as a signed byte, so 0x80..0xFF
// become 0xFF80..0xFFFF; WideToNarrow keeps the low byte of each unit, so a
// widened text narrows back unchanged.  These are the UI's own rule, unlike
// the code-point widening of core/text/TextConversion.h.
std::u16string NarrowToWide(std::string_view text);
std::string WideToNarrow(std::u16string_view text);

// Removes leading and trailing spaces, line feeds and tabs (carriage returns
// stay) and returns the same string.
std::u16string& TrimWhitespace(std::u16string& text);

// The vertical alignment words of the text widgets.
inline constexpr const char* kTop = "Top";
inline constexpr const char* kCenter = "Center";
inline constexpr const char* kBottom = "Bottom";

}  // namespace UIUtils

// Orders names as CompareNoCase does; transparent, so maps keyed by
// std::string are searched with string_view.
struct UINameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return UIUtils::CompareNoCase(a, b) < 0;
    }
};

// Numbers by name, found without regard to A-Z case; the first number added
// for a name stays.  The names are not copied: their texts outlive the
// index (the rows of a class's property table).  Hashed rather than ordered
// because every property a markup load sets or reads, and the link pass
// after it, looks names up here several times, once per class of the
// object's chain.
class UINameIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    void Add(std::string_view name, uint32_t value);
    // The name's number, or kNone.
    [[nodiscard]] uint32_t Find(std::string_view name) const;

private:
    struct Slot {
        const char* data = nullptr;  // null: an empty slot
        uint32_t size = 0;
        uint32_t value = kNone;
        uint32_t hash = 0;
    };
    static uint32_t Hash(std::string_view name);
    void Grow();

    std::vector<Slot> mSlots;  // a power of two in size, at most half full
    size_t mCount = 0;
};
