/*
 * Translates a wildcard pattern character by character into an anchored regular expression and
 * compiles it in the constructor, but only when a wildcard was seen; Matches runs that program.
 */
#include "core/WildcardPattern.h"

#include "core/Regex.h"

WildcardPattern::WildcardPattern(const std::string& pattern) : m_pattern(pattern) {
    m_expression = "^";
    for (char c : pattern) {
        if (c == '*') {
            m_expression += ".*";
            m_hasWildcards = true;
        } else if (c == '?') {
            m_expression += '.';
            m_hasWildcards = true;
        } else if (c == '.') {
            m_expression += "\\.";
        } else {
            m_expression += c;
        }
    }
    // "map?.dat" becomes "^map.\.dat$", while "map.dat" stays "^map\.dat" and is not compiled.
    if (m_hasWildcards) {
        m_expression += '$';
        m_program = RegexCompile(m_expression.c_str());
    }
}

// Defined here because unique_ptr needs the complete RegexProgram, which the header only
// forward-declares.
WildcardPattern::~WildcardPattern() = default;

bool WildcardPattern::Matches(const char* name) const {
    return m_program != nullptr && name != nullptr && RegexMatch(m_program.get(), name);
}
