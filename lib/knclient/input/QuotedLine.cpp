/*
 * Joins quoted words; even an empty word adds quotes, so only the first word finds the line empty.
 */
#include "knclient/input/QuotedLine.h"

std::string QuotedLine(const ArgList& args) {
    std::string line;
    for (const std::string& word : args) {
        if (!line.empty()) {
            line += ' ';
        }
        line += '"' + word + '"';
    }
    return line;
}
