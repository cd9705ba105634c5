/*
 * Translates a file-name pattern into an anchored regular expression once, at construction, and
 * runs the compiled program for each match.
 */
#include "core/text/WildcardPattern.h"

#include "core/text/Regex.h"

WildcardPattern::WildcardPattern(const std::string& pattern) : mPattern(pattern) {
    mExpression = "^";
    for (char c : pattern) {
        if (c == '*') {
            mExpression += ".*";
            mHasWildcards = true;
        } else if (c == '?') {
            mExpression += '.';
            mHasWildcards = true;
        } else if (c == '.') {
            mExpression += "\\.";
        } else {
            mExpression += c;
        }
    }
    // Without a wildcard nothing is compiled, and the null program makes Matches return false.
    // With one, "a*.txt" becomes "^a.*\.txt$".
    if (mHasWildcards) {
        mExpression += '$';
        mProgram = RegexCompile(mExpression.c_str());
    }
}

WildcardPattern::~WildcardPattern() = default;

bool WildcardPattern::Matches(const char* name) const {
    return mProgram != nullptr && name != nullptr && RegexMatch(mProgram.get(), name);
}
