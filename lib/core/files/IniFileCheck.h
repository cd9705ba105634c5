#pragma once
#include <string>
#include <vector>

// The lines of an INI file that the reader passes over without a word: not
// blank, not a ';' comment, not a "[section]" heading and not a "key=value"
// entry of a section.  Start-up logs them, so that a mistyped setting is
// seen rather than silently replaced by its default.
struct IniLineProblem {
    int line = 0;  // from 1
    std::string text;
    const char* what = "";
};

// Empty when the file is missing or every line reads.
std::vector<IniLineProblem> FindUnreadableIniLines(const std::string& path);
