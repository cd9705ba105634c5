#pragma once
#include <cstdarg>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/StringRef.h"

// What the console parser and the engine's script parser share: the table of
// registered words and their owners, and the way a text becomes lines.

// What both parsers are beside their tables: the first one made while none is
// global becomes the global one (until it goes), they cannot be copied, and
// Execute formats a text of our own before Parser::ExecuteText runs it.
template <class Parser>
class GlobalCommandParser {
public:
    GlobalCommandParser(const GlobalCommandParser&) = delete;
    GlobalCommandParser& operator=(const GlobalCommandParser&) = delete;

    static Parser* GetGlobal() { return static_cast<Parser*>(sGlobal); }

    // Formats (our own formats only, cut to Parser::kFormatBufferSize) and runs
    // the text with ExecuteText; false when the format fails.
    bool Execute(const char* format, ...) __attribute__((format(printf, 2, 3)));

protected:
    GlobalCommandParser() {
        if (sGlobal == nullptr) {
            sGlobal = this;
        }
    }
    ~GlobalCommandParser() {
        if (sGlobal == this) {
            sGlobal = nullptr;
        }
    }

private:
    static inline GlobalCommandParser* sGlobal = nullptr;
};

// Words registered by owners; each word keeps its first owner.
template <class Owner>
class CommandTable {
public:
    struct Entry {
        int id;
        Owner* owner;
    };

    // False, and the table unchanged, when the word is registered already.
    bool Add(StringRef word, int id, Owner* owner) {
        return mEntries.emplace(word, Entry{id, owner}).second;
    }
    void RemoveOwner(const Owner* owner) {
        std::erase_if(mEntries, [owner](const auto& item) { return item.second.owner == owner; });
    }
    // The entry by value: a handler it reaches may change the table.
    std::optional<Entry> Find(StringRef word) const {
        const auto it = mEntries.find(word);
        return it == mEntries.end() ? std::nullopt : std::optional<Entry>(it->second);
    }
    bool Contains(StringRef word) const { return mEntries.count(word) != 0; }
    void Clear() { mEntries.clear(); }

private:
    // Keyed by name atom, so words match in any case.
    std::map<StringRef, Entry> mEntries;
};

namespace commandtext {

// printf-style formatting cut to bufferSize - 1 characters; nothing when the
// format fails.
std::optional<std::string> Format(size_t bufferSize, const char* format, va_list args);

// Splits text at runs of CR and LF and runs each line. The result is that of
// the text after the last line end (false when the text is empty or ends with
// a line end).
template <class RunLine>
bool RunLines(std::string_view text, RunLine&& runLine) {
    auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && !isLineEnd(text[end])) {
            ++end;
        }
        if (end == text.size()) {
            return runLine(text.substr(pos));
        }
        if (end > pos) {
            runLine(text.substr(pos, end - pos));
        }
        pos = end;
        while (pos < text.size() && isLineEnd(text[pos])) {
            ++pos;
        }
    }
    return false;
}

// The lines of a script file: each ends at LF or a zero byte; empty lines and
// lines starting with '#' are skipped; a line longer than maxLength is cut to
// it. runLine(line, cut) sees each other line in order.
template <class RunLine>
void ForEachScriptLine(std::string_view data, size_t maxLength, RunLine&& runLine) {
    size_t pos = 0;
    while (pos < data.size()) {
        size_t end = data.find_first_of(std::string_view("\n\0", 2), pos);
        if (end == std::string_view::npos) {
            end = data.size();
        }
        std::string_view line = data.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const bool cut = line.size() > maxLength;
        runLine(cut ? line.substr(0, maxLength) : line, cut);
    }
}

}  // namespace commandtext

template <class Parser>
bool GlobalCommandParser<Parser>::Execute(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::optional<std::string> text =
        commandtext::Format(Parser::kFormatBufferSize, format, args);
    va_end(args);
    return text && static_cast<Parser*>(this)->ExecuteText(*text);
}
