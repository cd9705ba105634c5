#pragma once
#include <string_view>

#include "core/text/ArgList.h"

namespace engine3d {

// The words of one engine script line, split by the console's rules: a line
// feed ends the line, white space separates words, a double quote toggles
// quoting, a backslash outside quotes escapes the next character ("f", "n"
// and "t" give form feed, line feed and tab) and an unfinished word at the
// end is kept.
class TokenList {
public:
    TokenList() = default;
    explicit TokenList(std::string_view text) { Parse(text); }

    // Replaces the list with the words of text.
    void Parse(std::string_view text) { words_.Parse(text); }
    int Count() const { return static_cast<int>(words_.size()); }
    // The i-th word; null outside 0 to Count() - 1.
    const char* At(int i) const {
        return i >= 0 && i < Count() ? words_[static_cast<size_t>(i)].c_str() : nullptr;
    }

private:
    ArgList words_;
};

}  // namespace engine3d
