#pragma once
#include <string>
#include <string_view>

// File-name pattern of the directory scans and FindFiles: '*' matches any run
// of characters, '?' any one character, everything else itself; the whole
// name must match. A pattern without '*' or '?' matches nothing.
class ScanPattern {
public:
    explicit ScanPattern(std::string_view pattern);
    bool HasWildcards() const { return hasWildcards_; }
    bool Matches(std::string_view name) const;

private:
    std::string pattern_;
    bool hasWildcards_ = false;
};
