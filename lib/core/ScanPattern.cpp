/*
 * Matches a whole name against a wildcard pattern in one loop without recursion, returning to the
 * latest '*' on a mismatch.
 */
#include "core/ScanPattern.h"

ScanPattern::ScanPattern(std::string_view pattern) : pattern_(pattern) {
    hasWildcards_ = pattern_.find_first_of("*?") != std::string::npos;
}

bool ScanPattern::Matches(std::string_view name) const {
    if (!hasWildcards_) {
        return false;
    }
    // Greedy match with one backtrack point for the last '*'.
    size_t p = 0;
    size_t n = 0;
    size_t starP = std::string::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern_.size() && (pattern_[p] == '?' || pattern_[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern_.size() && pattern_[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // The star takes one more character and the rest is retried: "*ab" on "aab" fails at n
            // = 1, restarts there and matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "ab*" accepts "ab".
    while (p < pattern_.size() && pattern_[p] == '*') {
        ++p;
    }
    return p == pattern_.size();
}
