/*
 * Turns index text into checked entries by taking it word by word, five words to an entry. Read
 * pulls a name with NextWord and four numbers with ParseInt, then tests the values before it
 * stores the entry. A word that is no number ends the reading, while a bad value costs just that
 * entry.
 */
#include "knclient/sound/BankIndex.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The next white-space separated word, as a formatted read of "%s" takes it
// (it may run over line ends).
std::string_view NextWord(const char*& p, const char* end) {
    while (p < end && IsSpace(*p)) {
        ++p;
    }
    const char* start = p;
    while (p < end && !IsSpace(*p)) {
        ++p;
    }
    return {start, static_cast<size_t>(p - start)};
}

// A decimal integer that fills the whole word and fits in 32 bits.
bool ParseInt(std::string_view word, int32_t& value) {
    // Fifteen characters leave room for the closing zero in buffer, and fifteen digits can't
    // overflow a long long.
    if (word.empty() || word.size() > 15) {
        return false;
    }
    char buffer[16];
    word.copy(buffer, word.size());
    buffer[word.size()] = '\0';
    char* endp = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(buffer, &endp, 10);
    // "12x" fails because parsing stops before the word's end, and 2147483648 because it is one
    // past INT32_MAX.
    if (endp != buffer + word.size() || errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX) {
        return false;
    }
    value = static_cast<int32_t>(parsed);
    return true;
}

}  // namespace

void BankIndex::Read(const char* text, size_t length, uint64_t sampleFileSize) {
    if (text == nullptr) {
        return;
    }
    const char* p = text;
    const char* end = text + length;
    for (int32_t lineNumber = 0;; ++lineNumber) {
        BankIndexLine line;
        line.lineNumber = lineNumber;
        // Words run over line ends, so a line one number short takes the next line's name as its
        // last number, and reading stops there.
        const std::string_view name = NextWord(p, end);
        if (name.empty()) {
            return;
        }
        int32_t* numbers[4] = {&line.offset, &line.size, &line.rate, &line.bits};
        for (int32_t* number : numbers) {
            if (!ParseInt(NextWord(p, end), *number)) {
                return;  // not five fields: the index ends here
            }
        }
        std::string problem;
        // The order matters: offset and size are known not to be negative before they are widened
        // and added. In a file of 1000 bytes, offset 900 with size 100 just fits, while size 200
        // is refused.
        if (name.size() > kMaxNameLength) {
            problem = "name longer than 255 characters";
        } else if (line.offset < 0 || line.size <= 0 ||
                   static_cast<uint64_t>(line.offset) + static_cast<uint64_t>(line.size) >
                       sampleFileSize) {
            problem = "bytes outside the sample file";
        } else if (line.rate <= 0) {
            problem = "rate not positive";
        } else if (line.bits != 8 && line.bits != 16) {
            problem = "bits not 8 or 16";
        }
        if (!problem.empty()) {
            problems.push_back("line " + std::to_string(lineNumber) + " (" +
                               std::string(name.substr(0, 40)) + "): " + problem);
            continue;
        }
        line.name.assign(name);
        lines.push_back(std::move(line));
    }
}
