/*
 * Turns raw credits bytes into rows. Read and ReadWide differ only in how they widen bytes to
 * 16-bit characters; both then pass the text to Rows, which cuts it into lines and has ParseLine
 * sort each one. The result holds at least one row, even for empty input.
 */
#include "knclient/frontend/CreditsText.h"

namespace {
namespace FILE_LOCAL {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

std::u16string Trim(std::u16string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    // Stopping at begin makes an all-blank text come out empty.
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return std::u16string(text.substr(begin, end - begin));
}

// Splits the characters into lines at '\n', each cut to the longest line.
std::vector<CreditRow> Rows(const std::u16string& text) {
    std::vector<CreditRow> rows;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        const bool last = end == std::u16string::npos;
        if (last) {
            end = text.size();
        }
        const size_t length = std::min(end - start, credits_text::kMaxLine);
        rows.push_back(credits_text::ParseLine(std::u16string_view(text).substr(start, length)));
        // Continues after the line break, not after the cut, which is how the rest of an overlong
        // line is dropped. For "A\n" start becomes 2, the loop ends and the blank row follows.
        start = end + 1;
        if (last) {
            return rows;
        }
    }
    // The read at the end that finds no line.
    rows.push_back(CreditRow{});
    return rows;
}

}  // namespace FILE_LOCAL
}  // namespace

namespace credits_text {

CreditRow ParseLine(std::u16string_view line) {
    CreditRow row;
    if (!line.empty() && line[0] == u'<') {
        const size_t close = line.find(u'>');
        if (close != std::u16string_view::npos) {
            const std::u16string_view tag = line.substr(1, close - 1);
            // The match is exact: "<heading> Art " gives a heading "Art", but "<Heading>Art" sets
            // no flag.
            row.heading = tag == u"heading";
            row.title = tag == u"title";
            row.name = false;
            row.credit = FILE_LOCAL::Trim(line.substr(close + 1));
            return row;
        }
    }
    row.credit = FILE_LOCAL::Trim(line);
    return row;
}

std::vector<CreditRow> Read(std::span<const uint8_t> bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (uint8_t byte : bytes) {
        // Each byte becomes the character of the same value, so multi-byte encodings are not
        // decoded.
        text.push_back(static_cast<char16_t>(byte));
    }
    return FILE_LOCAL::Rows(text);
}

std::vector<CreditRow> ReadWide(std::span<const uint8_t> bytes) {
    std::u16string text;
    // With 5 bytes only the pair at 2 and 3 is read; fewer than 4 bytes give an empty text.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return FILE_LOCAL::Rows(text);
}

}  // namespace credits_text
