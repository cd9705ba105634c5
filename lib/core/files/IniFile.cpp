/*
 * Reads and edits settings directly on the lines of an ini file. Nothing is cached: each lookup
 * loads the file again, and a write that changes something replaces it whole. Lookups go through
 * FindValue; writes go through StoreValue or RemoveSection, which edit the loaded lines and pass
 * them to SaveLines. ReadBool, ReadInt and ReadFloat fall back to the default without a word,
 * while the range, checked and choice readers log a refused value with its line number.
 */
#include "core/files/IniFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/files/FileAttributes.h"
#include "core/files/IniFileCheck.h"
#include "core/text/PrintableText.h"
#include "platform/os/File.h"

namespace {
namespace FILE_LOCAL {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The result is a view into the caller's text, so it lasts only as long as that text does.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only A-Z is folded, so Video and VIDEO are the same name, while bytes outside ASCII must match
// exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// A "[name]" heading: the name, or false for any other line.
bool ParseSection(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') {
        return false;
    }
    line.remove_prefix(1);
    // Whatever follows the first ']' is ignored, and a heading without one takes the rest of the
    // line: "[ Video ]" and "[Video" both name Video.
    const size_t close = line.find(']');
    name = Trim(close == std::string_view::npos ? line : line.substr(0, close));
    return true;
}

// A "key=value" line (comment lines start with ';').
bool ParseEntry(std::string_view line, std::string_view& key, std::string_view& value) {
    // Headings are not turned away here: "[a=b]" would pass as an entry, so callers try
    // ParseSection first.
    line = Trim(line);
    if (line.empty() || line.front() == ';') {
        return false;
    }
    // The first '=' splits the line, so "path=a=b" has the value "a=b". A ';' after the value is
    // part of it, since comments are known only by the start of a line.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    key = Trim(line.substr(0, equals));
    value = Trim(line.substr(equals + 1));
    // A value in a matching pair of quotes is read without them.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        // Only the outer pair goes, and blanks inside it survive the earlier trim. The size test
        // keeps a value that is a single quote character from counting as both ends of a pair.
        value = value.substr(1, value.size() - 2);
    }
    return true;
}

// A file's lines without their endings. lineEnd is the ending SaveLines gives to every line;
// existed tells the writers whether a failed load hit a file that is there or none at all.
struct Lines {
    std::vector<std::string> lines;
    const char* lineEnd = "\n";
    bool existed = false;
};

bool LoadLines(const std::string& path, Lines& out) {
    // Cleared so that the ENOENT test below speaks of this open and not of an earlier call.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A file that is there but cannot be opened is not a missing one:
        // writers must not start it afresh.
        out.existed = errno != ENOENT && errno != 0;
        return false;
    }
    out.existed = true;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            // The first line decides for the whole file: one that starts with CRLF and mixes in
            // bare LF is saved with CRLF throughout.
            if (first) {
                out.lineEnd = "\r\n";
            }
        }
        first = false;
        out.lines.push_back(std::move(line));
    }
    // A read that stopped short of the end is no whole file.
    return !in.bad();
}

// Looks only in the first section of the given name and returns its first entry with the key. On
// false, value and lineNumber are left as they were.
bool FindValue(const std::string& path, std::string_view section, std::string_view key,
               std::string& value, int* lineNumber = nullptr) {
    Lines file;
    if (!LoadLines(path, file)) {
        return false;
    }
    bool inSection = false;
    for (size_t i = 0; i < file.lines.size(); ++i) {
        const std::string& line = file.lines[i];
        std::string_view name;
        if (ParseSection(line, name)) {
            if (inSection) {
                return false;  // the first section of that name decides
            }
            inSection = SameName(name, section);
            continue;
        }
        std::string_view entryKey;
        std::string_view entryValue;
        if (inSection && ParseEntry(line, entryKey, entryValue) && SameName(entryKey, key)) {
            // Copied, because entryValue points into file.lines, which end with this call.
            value.assign(entryValue);
            if (lineNumber != nullptr) {
                *lineNumber = static_cast<int>(i) + 1;
            }
            return true;
        }
    }
    return false;
}

// One refused value, logged with where it stands and what is used instead.
void ReportValue(const std::string& path, int line, const char* section, const char* key,
                 const std::string& value, const char* what, const std::string& used) {
    klog::Warning("IniFile", "Read", "%s, line %d: %s=%s in [%s] %s; %s is used", path.c_str(),
                  line, key, PrintableText(value, 64).c_str(), section, what, used.c_str());
}

bool SaveLines(const std::string& path, const Lines& file);

// Sets one entry and leaves the other lines and their order alone. It edits the first section of
// that name and the first entry with the key, the same ones FindValue reads.
bool StoreValue(const std::string& path, std::string_view section, std::string_view key,
                std::string_view value) {
    Lines file;
    // Only a file read whole (or none at all) is written back: writing the
    // new entry over a file that could not be read would lose the rest.
    if (!LoadLines(path, file) && file.existed) {
        // A stream failure need not set errno, so EIO stands in and the caller still finds a
        // reason there.
        if (errno == 0) {
            errno = EIO;
        }
        return false;
    }
    std::string entry;
    entry.append(key).append("=").append(value);
    size_t sectionLine = file.lines.size();
    for (size_t i = 0; i < file.lines.size(); ++i) {
        std::string_view name;
        if (ParseSection(file.lines[i], name) && SameName(name, section)) {
            sectionLine = i;
            break;
        }
    }
    if (sectionLine == file.lines.size()) {
        std::string heading;
        heading.append("[").append(section).append("]");
        file.lines.push_back(std::move(heading));
        file.lines.push_back(std::move(entry));
    } else {
        // insertAt follows the last line of the section that isn't blank, so the gap before the
        // next heading stays below the new entry. With the heading at index 0, an entry at 1, a
        // blank line at 2 and the next heading at 3, the new line goes in at 2.
        size_t insertAt = sectionLine + 1;
        bool replaced = false;
        for (size_t i = sectionLine + 1; i < file.lines.size(); ++i) {
            std::string_view name;
            if (ParseSection(file.lines[i], name)) {
                break;
            }
            std::string_view entryKey;
            std::string_view entryValue;
            if (ParseEntry(file.lines[i], entryKey, entryValue) && SameName(entryKey, key)) {
                // The value it already has: the file is left untouched, so
                // a start that stores what it read changes no byte.
                if (entryValue == value) {
                    return true;
                }
                // The whole line gives way, including the old spelling of the key and the blanks
                // around '='.
                file.lines[i] = entry;
                replaced = true;
                break;
            }
            if (!Trim(file.lines[i]).empty()) {
                // Comment lines count as content too, so a new entry lands below the comments that
                // close a section.
                insertAt = i + 1;
            }
        }
        if (!replaced) {
            file.lines.insert(file.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
        }
    }
    return SaveLines(path, file);
}

bool SaveLines(const std::string& path, const Lines& file) {
    std::string text;
    // Each line gets an ending, the last one included, even if the file had none there.
    for (const std::string& line : file.lines) {
        text.append(line).append(file.lineEnd);
    }
    // A new file renamed over the old one: a crash or a full disk part-way
    // leaves the old file whole.
    errno = 0;
    if (!platform::os::ReplaceWholeFile(path, text.data(), text.size())) {
        if (errno == 0) {
            errno = EIO;
        }
        return false;
    }
    return true;
}

bool Empty(const char* text) {
    return text == nullptr || *text == '\0';
}

// Unlike the lookups, this takes out every section of the given name, with the comments and blank
// lines under each heading. Lines above the first heading are kept.
bool RemoveSection(const std::string& path, std::string_view section) {
    Lines file;
    if (!LoadLines(path, file)) {
        // With no file there is nothing to remove, which counts as success. A file that is there
        // but couldn't be read whole is a failure, and it isn't rewritten.
        return !file.existed;
    }
    Lines kept;
    kept.lineEnd = file.lineEnd;
    bool dropping = false;
    bool dropped = false;
    for (std::string& line : file.lines) {
        std::string_view name;
        if (ParseSection(line, name)) {
            // Decided anew at each heading, so dropping stops where a section of another name
            // begins.
            dropping = SameName(name, section);
            dropped = dropped || dropping;
        }
        if (!dropping) {
            kept.lines.push_back(std::move(line));
        }
    }
    // If no heading matched, the file isn't written at all.
    return !dropped || SaveLines(path, kept);
}

}  // namespace FILE_LOCAL
}  // namespace

bool IniFile::NamesUsable(const char* section, const char* key) const {
    if (path_.empty() || FILE_LOCAL::Empty(section) || FILE_LOCAL::Empty(key)) {
        errno = EINVAL;
        return false;
    }
    return true;
}

std::string IniFile::FormatInt(int32_t value) {
    return std::to_string(value);
}

// The classic locale keeps the decimal separator a point whatever the program's locale is. The
// stream's default precision gives six significant digits: 0.123456789 becomes 0.123457, and
// 1234567 becomes 1.23457e+06.
std::string IniFile::FormatFloat(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

bool IniFile::WriteString(const char* section, const char* key, const char* value) const {
    // An empty value is refused like a null one, so this method can't be used to blank an entry.
    if (!NamesUsable(section, key) || FILE_LOCAL::Empty(value)) {
        errno = EINVAL;
        return false;
    }
    if (IsFileReadOnly(path_.c_str())) {
        // The protection is not put back after the store. The result goes unused, because if the
        // file still can't be written, StoreValue reports it.
        SetFileReadOnly(path_.c_str(), false);
    }
    // Drops any code the attribute calls left behind, so that a later errno comes from the store.
    errno = 0;
    return FILE_LOCAL::StoreValue(path_, section, key, value);
}

bool IniFile::DeleteSection(const char* section) const {
    if (path_.empty() || FILE_LOCAL::Empty(section)) {
        errno = EINVAL;
        return false;
    }
    if (IsFileReadOnly(path_.c_str())) {
        SetFileReadOnly(path_.c_str(), false);
    }
    errno = 0;
    return FILE_LOCAL::RemoveSection(path_, section);
}

bool IniFile::WriteBool(const char* section, const char* key, bool value) const {
    return WriteString(section, key, value ? "true" : "false");
}

bool IniFile::WriteInt(const char* section, const char* key, int32_t value) const {
    return WriteString(section, key, FormatInt(value).c_str());
}

bool IniFile::WriteFloat(const char* section, const char* key, double value) const {
    return WriteString(section, key, FormatFloat(value).c_str());
}

// The default stands in for a missing entry, not for an empty one: "key=" returns an empty string.
// A null default is refused with EINVAL before the file is read.
std::string IniFile::ReadString(const char* section, const char* key,
                                const char* defaultText) const {
    if (!NamesUsable(section, key)) {
        return defaultText != nullptr ? defaultText : "";
    }
    if (defaultText == nullptr) {
        errno = EINVAL;
        return std::string();
    }
    std::string value;
    if (!FILE_LOCAL::FindValue(path_, section, key, value)) {
        return defaultText;
    }
    return value;
}

bool IniFile::ReadBool(const char* section, const char* key, bool defaultValue) const {
    if (!NamesUsable(section, key)) {
        return defaultValue;
    }
    // The default travels as text, so a missing entry passes through the same comparisons as a
    // stored one. A word outside the two lists, such as "on", also gives the default.
    std::string text = ReadString(section, key, defaultValue ? "true" : "false");
    for (char& c : text) {
        c = FILE_LOCAL::LowerAscii(c);
    }
    if (text == "false" || text == "0" || text == "no") {
        return false;
    }
    if (text == "true" || text == "1" || text == "yes") {
        return true;
    }
    return defaultValue;
}

int32_t IniFile::ReadInt(const char* section, const char* key, int32_t defaultValue) const {
    if (!NamesUsable(section, key)) {
        return defaultValue;
    }
    std::istringstream in(ReadString(section, key, FormatInt(defaultValue).c_str()));
    in.imbue(std::locale::classic());
    int32_t value = 0;
    // Extraction stops at the first character that can't belong to the number, so "12px" reads as
    // 12. Text without a leading number, or a number too large for 32 bits, gives the default.
    // ReadIntInRange is stricter and refuses "12px".
    if (!(in >> value)) {
        return defaultValue;
    }
    return value;
}

double IniFile::ReadFloat(const char* section, const char* key, double defaultValue) const {
    if (!NamesUsable(section, key)) {
        return defaultValue;
    }
    std::istringstream in(ReadString(section, key, FormatFloat(defaultValue).c_str()));
    in.imbue(std::locale::classic());
    double value = 0.0;
    // As in ReadInt, trailing text is ignored: "1.5x" reads as 1.5.
    if (!(in >> value)) {
        return defaultValue;
    }
    return value;
}

// Tells a missing entry from a stored one, which ReadString can't do. The checked readers need
// this so that they log only values that really stand in the file. line is 0 when nothing was
// found.
bool IniFile::FindEntry(const char* section, const char* key, std::string& value, int& line) const {
    line = 0;
    return NamesUsable(section, key) && FILE_LOCAL::FindValue(path_, section, key, value, &line);
}

// A missing entry returns the default as given, without holding it to low and high. Text that is
// no number gives the default, while a number outside the range gives the nearer limit.
int32_t IniFile::ReadIntInRange(const char* section, const char* key, int32_t defaultValue,
                                int32_t low, int32_t high) const {
    std::string text;
    int line = 0;
    if (!FindEntry(section, key, text, line)) {
        return defaultValue;
    }
    // Parsed in 64 bits so that a number too big for int32_t is still seen as a number: 3000000000
    // with a high of 100 is clamped to 100 and not rejected as text.
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The number must fill the whole text. from_chars takes a minus sign but no plus, so "-3"
    // passes and "+3" is refused, as is a value beyond 64 bits.
    if (text.empty() || error != std::errc() || stop != end) {
        FILE_LOCAL::ReportValue(path_, line, section, key, text, "is no whole number",
                                FormatInt(defaultValue));
        return defaultValue;
    }
    if (value < low || value > high) {
        const int32_t used = value < low ? low : high;
        FILE_LOCAL::ReportValue(
            path_, line, section, key, text,
            ("is out of range (" + FormatInt(low) + " to " + FormatInt(high) + ")").c_str(),
            FormatInt(used));
        return used;
    }
    return static_cast<int32_t>(value);
}

// Takes the same words as ReadBool, but logs any other text before it returns the default.
bool IniFile::ReadBoolChecked(const char* section, const char* key, bool defaultValue) const {
    std::string text;
    int line = 0;
    if (!FindEntry(section, key, text, line)) {
        return defaultValue;
    }
    // Folded in a copy, so the log shows the value as it is written in the file.
    std::string lower = text;
    for (char& c : lower) {
        c = FILE_LOCAL::LowerAscii(c);
    }
    if (lower == "true" || lower == "1" || lower == "yes") {
        return true;
    }
    if (lower == "false" || lower == "0" || lower == "no") {
        return false;
    }
    FILE_LOCAL::ReportValue(path_, line, section, key, text, "is neither true nor false",
                            defaultValue ? "true" : "false");
    return defaultValue;
}

double IniFile::ReadFloatInRange(const char* section, const char* key, double defaultValue,
                                 double low, double high) const {
    std::string text;
    int line = 0;
    if (!FindEntry(section, key, text, line)) {
        return defaultValue;
    }
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0.0;
    // Only blanks may follow the number, so "1.5x" is refused here although ReadFloat takes it.
    // The isfinite test has to come before the range test, because NaN compares false with both
    // limits and would pass as in range.
    if (text.empty() || !(in >> value) || !(in >> std::ws).eof() || !std::isfinite(value)) {
        FILE_LOCAL::ReportValue(path_, line, section, key, text, "is no finite number",
                                FormatFloat(defaultValue));
        return defaultValue;
    }
    if (value < low || value > high) {
        const double used = value < low ? low : high;
        FILE_LOCAL::ReportValue(
            path_, line, section, key, text,
            ("is out of range (" + FormatFloat(low) + " to " + FormatFloat(high) + ")").c_str(),
            FormatFloat(used));
        return used;
    }
    return value;
}

// Returns the index of the matching name. The file's text is folded but the names are not, so they
// must be given in lower case. defaultIndex must be a valid index into names, because the report
// looks its name up.
int32_t IniFile::ReadChoice(const char* section, const char* key,
                            std::span<const char* const> names, int32_t defaultIndex) const {
    std::string text;
    int line = 0;
    if (!FindEntry(section, key, text, line)) {
        return defaultIndex;
    }
    std::string lower = text;
    for (char& c : lower) {
        c = FILE_LOCAL::LowerAscii(c);
    }
    std::string listed;
    for (size_t i = 0; i < names.size(); ++i) {
        if (lower == names[i]) {
            return static_cast<int32_t>(i);
        }
        // Builds the list for the log as it goes: three names a, b, c come out as "a, b or c".
        listed += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    }
    FILE_LOCAL::ReportValue(path_, line, section, key, text, ("is none of " + listed).c_str(),
                            names[static_cast<size_t>(defaultIndex)]);
    return defaultIndex;
}

// Goes by the parsing rules of the readers above and reports lines they would skip or take only
// loosely, with at most one problem for each. A file that can't be loaded gives an empty list, the
// same as one without problems.
std::vector<IniLineProblem> FindUnreadableIniLines(const std::string& path) {
    using namespace FILE_LOCAL;
    std::vector<IniLineProblem> problems;
    Lines file;
    if (!LoadLines(path, file)) {
        return problems;
    }
    bool inSection = false;
    for (size_t i = 0; i < file.lines.size(); ++i) {
        const std::string_view line = Trim(file.lines[i]);
        const char* what = nullptr;
        std::string_view name;
        std::string_view key;
        std::string_view value;
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (ParseSection(line, name)) {
            if (line.back() != ']') {
                what = "a section heading without its closing ']'";
            } else if (name.empty()) {
                what = "a section heading without a name";
            }
            // Even a faulty heading opens a section, as it does for FindValue, so the entries
            // below it aren't reported as standing before the first heading.
            inSection = true;
        } else if (!ParseEntry(line, key, value)) {
            what = "neither a [section] heading nor a key=value entry";
        } else if (key.empty()) {
            what = "an entry without a key";
        } else if (!inSection) {
            what = "an entry before the first [section] heading";
        }
        if (what != nullptr) {
            // The text is copied because line is a view into file, which ends with this function.
            problems.push_back({static_cast<int>(i + 1), std::string(line), what});
        }
    }
    return problems;
}
