#pragma once
#include <memory>
#include <string>

class RegexProgram;

// A file-name pattern where "*" stands for any run of characters and "?" for
// any one character. It is matched as the anchored regular expression it
// translates to ("." quoted, other characters as they are, so expression
// operators such as "[ ]" keep their meaning). A pattern without "*" or "?"
// matches nothing, not even the identical name.
class WildcardPattern {
public:
    explicit WildcardPattern(const std::string& pattern);
    ~WildcardPattern();
    WildcardPattern(const WildcardPattern&) = delete;
    WildcardPattern& operator=(const WildcardPattern&) = delete;

    bool Matches(const char* name) const;
    bool Matches(const std::string& name) const { return Matches(name.c_str()); }

    bool HasWildcards() const { return mHasWildcards; }
    const std::string& GetPattern() const { return mPattern; }
    // The expression text the pattern translates to.
    const std::string& GetExpression() const { return mExpression; }

private:
    bool mHasWildcards = false;
    std::string mPattern;
    std::string mExpression;
    std::unique_ptr<RegexProgram> mProgram;
};
