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

    bool HasWildcards() const { return m_hasWildcards; }
    const std::string& GetPattern() const { return m_pattern; }
    // The expression text the pattern translates to.
    const std::string& GetExpression() const { return m_expression; }

private:
    bool m_hasWildcards = false;
    std::string m_pattern;
    std::string m_expression;
    std::unique_ptr<RegexProgram> m_program;
};
