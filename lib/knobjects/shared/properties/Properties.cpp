/*
 * Turns the text of record keys into numbers, flags, names and lists, and keeps the raw text of
 * keys that reach the base class. The parsers are static and rest on small readers that wrap
 * strtoll and strtof and fail when nothing numeric was read. SetProperty fills texts_, and the
 * getters look the text up again on each call and convert it afresh. Name lists, vectors and sound
 * entries are split by ParseStringVector, so its quoting rules hold for them too, while the
 * integer and float lists walk the text with an end pointer.
 */
#include "knobjects/shared/properties/Properties.h"

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/registry/EmpireNames.h"

namespace {
namespace FILE_LOCAL {
// Lets the parsers treat a null text as an empty one; strtoll, strlen and strcasecmp must not be
// given null.
const char* Safe(const char* text) {
    return text != nullptr ? text : "";
}

// Reads a decimal integer the way the C library does; false when no digits.
bool ReadInteger64(const char* text, int64_t& value, const char** end = nullptr) {
    const char* start = Safe(text);
    char* stop = nullptr;
    errno = 0;
    // A number too large for 64 bits comes back from strtoll as the nearest limit, which the
    // 32-bit clamps below then reduce further.
    const long long read = std::strtoll(start, &stop, 10);
    // An unmoved stop pointer is the one sign that nothing was read; the returned 0 alone could
    // also be a real "0".
    if (stop == start) {
        return false;
    }
    value = static_cast<int64_t>(read);
    if (end != nullptr) {
        *end = stop;
    }
    return true;
}

// The float twin of ReadInteger64. strtof also accepts exponents, "inf" and "nan", so a caller
// that needs a finite number has to test for it.
bool ReadFloat(const char* text, float& value, const char** end = nullptr) {
    const char* start = Safe(text);
    char* stop = nullptr;
    const float read = std::strtof(start, &stop);
    if (stop == start) {
        return false;
    }
    value = read;
    if (end != nullptr) {
        *end = stop;
    }
    return true;
}

// Saturates where a plain cast would wrap: "3000000000" gives 2147483647, not a negative number.
int32_t ClampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// Unsigned reading wraps negative numbers the way "%u" does; values beyond
// 32 bits are clamped.
uint32_t ToUnsigned32(int64_t value) {
    if (value > static_cast<int64_t>(std::numeric_limits<uint32_t>::max())) {
        return std::numeric_limits<uint32_t>::max();
    }
    // The cast is modulo 2^32, so -1 becomes 4294967295.
    return static_cast<uint32_t>(value);
}

bool DegreesToAngle(float degrees, int32_t& angle) {
    // The factor is 16384 / 360, so 90 degrees give 4096 units and a full turn 16384. The result
    // isn't reduced to one turn: 720 degrees give 32768.
    const float units = degrees * 45.511112f;
    // The test comes before the cast because converting an out-of-range float or a NaN to an
    // integer is undefined. The upper bound uses >= since 2147483647 has no exact float and 2^31
    // is the first value that doesn't fit; -2^31 itself does fit.
    if (!std::isfinite(units) || units >= 2147483648.0f || units < -2147483648.0f) {
        return false;
    }
    // Truncation makes 1 degree 45 units (from 45.51) and -1 degree -45.
    angle = static_cast<int32_t>(units);  // truncation toward zero
    return true;
}

// A fixed list, so the split doesn't depend on the locale, and bytes above 127, which may be
// negative as char, need no cast as isspace would.
bool IsSpaceChar(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace FILE_LOCAL
}  // namespace

Properties::~Properties() = default;

// Accepts every key, which makes this the end of the chain of overrides. A null text is stored as
// an empty one, so the key still counts as present for the getters.
bool Properties::SetProperty(StringRef key, const char* text) {
    texts_[key] = FILE_LOCAL::Safe(text);
    return true;
}

// Does nothing by default. An override runs once for each level of an entry's parent chain, not
// once for each record.
int Properties::OnRecordApplied() {
    return 0;
}

bool Properties::GetProperty(StringRef key, StringRef& value) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        return false;
    }
    // The whole text becomes one name, spaces included; GetStringRefVector is the getter that
    // splits it.
    value = InternName(it->second.c_str());
    return true;
}

bool Properties::GetPropertyText(StringRef key, std::string& value) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        return false;
    }
    value = it->second;
    return true;
}

bool Properties::GetStringRefVector(StringRef key, std::vector<StringRef>& values) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        return false;
    }
    // The parser empties a list that already has entries, so on success the caller's list is
    // replaced; when the key is absent it is left as it was.
    ParseStringRefVector(it->second.c_str(), values);
    return true;
}

// Shared by the list parsers; it only reports, and whether the old entries stay or go is decided
// by each parser. Null arguments are replaced because "%s" must not receive null.
void Properties::LogNotEmpty(int32_t level, const char* parser, const char* text,
                             const char* source) {
    klog::Log(level, "Properties", parser,
              "Vector not empty before parse.  Parsing string '%s' from source code file '%s'",
              FILE_LOCAL::Safe(text), source != nullptr ? source : "<unknown>");
}

bool Properties::ParseInteger(const char* text, int32_t& value) {
    int64_t read = 0;
    if (!FILE_LOCAL::ReadInteger64(text, read)) {
        return false;
    }
    value = FILE_LOCAL::ClampToInt32(read);
    return true;
}

bool Properties::ParseUnsigned(const char* text, uint32_t& value) {
    int64_t read = 0;
    if (!FILE_LOCAL::ReadInteger64(text, read)) {
        return false;
    }
    value = FILE_LOCAL::ToUnsigned32(read);
    return true;
}

bool Properties::ParseFloat(const char* text, float& value) {
    return FILE_LOCAL::ReadFloat(text, value);
}

bool Properties::ParseMilliseconds(const char* text, float& seconds) {
    int32_t milliseconds = 0;
    if (!ParseInteger(text, milliseconds)) {
        return false;
    }
    // The text is read as an integer first, so "1500" gives 1.5 seconds and "1500.7" gives the
    // same.
    seconds = static_cast<float>(milliseconds) * 0.001f;
    return true;
}

bool Properties::ParseBoolean(const char* text, bool& value) {
    const char* t = FILE_LOCAL::Safe(text);
    // The comparison covers the whole text, so "true " with a trailing space is no boolean, unlike
    // the number parsers, which ignore what follows.
    if (strcasecmp(t, "true") == 0 || std::strcmp(t, "1") == 0) {
        value = true;
        return true;
    }
    if (strcasecmp(t, "false") == 0 || std::strcmp(t, "0") == 0) {
        value = false;
        return true;
    }
    return false;
}

bool Properties::ParseFlag(const char* text, uint32_t& word, uint32_t mask) {
    bool on = false;
    if (!ParseBoolean(text, on)) {
        return false;
    }
    // Only mask's bits change: with word 5 and mask 4, "1" leaves 5 and "0" gives 1.
    word = on ? (word | mask) : (word & ~mask);
    return true;
}

bool Properties::ParseString(const char* text, std::string& value) {
    value = FILE_LOCAL::Safe(text);
    return true;
}

bool Properties::ParseStringRef(const char* text, StringRef& value) {
    value = InternName(FILE_LOCAL::Safe(text));
    return true;
}

bool Properties::ParseEmpire(const char* text, int32_t& empire) {
    // Reports success even for an unknown code, so callers must look at the value and not at the
    // result.
    empire = EmpireFromCode(text);
    return true;
}

bool Properties::ParseAngle(const char* text, int32_t& angle) {
    float degrees = 0.0f;
    if (!FILE_LOCAL::ReadFloat(text, degrees)) {
        return false;
    }
    return FILE_LOCAL::DegreesToAngle(degrees, angle);
}

// Splits into words first, so a wrong count fails before anything is written, and quoted numbers
// are accepted.
bool Properties::ParseVector3(const char* text, float& x, float& y, float& z) {
    std::vector<std::string> words;
    ParseStringVector(text, words);
    if (words.size() != 3) {
        return false;
    }
    float* const out[3] = {&x, &y, &z};
    for (size_t i = 0; i < 3; ++i) {
        // Writes straight into the caller's variables: "1 2 x" sets x and y, leaves z and returns
        // false.
        if (!FILE_LOCAL::ReadFloat(words[i].c_str(), *out[i])) {
            return false;
        }
    }
    return true;
}

bool Properties::ParseAngle3(const char* text, int32_t& x, int32_t& y, int32_t& z) {
    std::vector<std::string> words;
    ParseStringVector(text, words);
    if (words.size() != 3) {
        return false;
    }
    int32_t* const out[3] = {&x, &y, &z};
    for (size_t i = 0; i < 3; ++i) {
        if (!ParseAngle(words[i].c_str(), *out[i])) {
            return false;
        }
    }
    return true;
}

// Words after the name are optional, and a missing or unreadable number keeps the value entry
// already had, so defaults set beforehand survive. Even an empty text succeeds: it clears the name
// and leaves both floats.
bool Properties::ParseSoundEntry(const char* text, SoundEntry& entry) {
    std::vector<std::string> words;
    ParseStringVector(text, words);
    if (words.empty()) {
        entry.name = StringRef::EmptyName();
        return true;
    }
    entry.name = InternName(words[0].c_str());
    if (words.size() > 1) {
        FILE_LOCAL::ReadFloat(words[1].c_str(), entry.first);
    }
    if (words.size() > 2) {
        FILE_LOCAL::ReadFloat(words[2].c_str(), entry.second);
    }
    return true;
}

// Only the length of the prefix is used here; the caller must already have matched its characters.
bool Properties::ParseIndexedStringRef(const char* keyText, std::vector<StringRef>& list,
                                       StringRef value, const char* prefix) {
    const char* key = FILE_LOCAL::Safe(keyText);
    const size_t skip = std::strlen(FILE_LOCAL::Safe(prefix));
    if (std::strlen(key) < skip) {
        return false;
    }
    int64_t n = 0;
    // The upper bound keeps a key with a huge number from growing the list without limit.
    if (!FILE_LOCAL::ReadInteger64(key + skip, n) || n < 0 || n >= kMaxIndexedEntries) {
        return false;
    }
    const size_t index = static_cast<size_t>(n);
    if (list.size() <= index) {
        // Numbers may arrive in any order and with gaps: index 5 on an empty list makes six
        // entries, of which 0 to 4 hold the null name until their own keys come.
        list.resize(index + 1, StringRef::NullName());
    }
    list[index] = value;
    return true;
}

// Splits at white space, with single or double quotes holding a word together; the other kind of
// quote is plain text inside. Words are appended, so earlier entries stay, although their presence
// is logged.
bool Properties::ParseStringVector(const char* text, std::vector<std::string>& words,
                                   const char* source) {
    if (!words.empty()) {
        LogNotEmpty(LogLevel::Error, "ParseStringVector", text, source);
    }
    std::string word;
    char quote = 0;
    for (const char* p = FILE_LOCAL::Safe(text); *p != 0; ++p) {
        const char c = *p;
        if (quote != 0) {
            if (c == quote) {
                // A closing quote ends the word at once, even an empty one, so '' yields an empty
                // word. An opening quote doesn't end the word before it: ab'c d'e gives "abc d"
                // and "e".
                words.push_back(word);
                word.clear();
                quote = 0;
            } else {
                word.push_back(c);
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (FILE_LOCAL::IsSpaceChar(c)) {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word.push_back(c);
        }
    }
    // Picks up the last word, for which no white space followed, and also the rest of a text whose
    // quote was never closed.
    if (!word.empty()) {
        words.push_back(word);
    }
    return true;
}

// Replaces the old entries, unlike the overload for sets, which adds to them.
bool Properties::ParseStringRefVector(const char* text, std::vector<StringRef>& names,
                                      const char* source) {
    if (!names.empty()) {
        LogNotEmpty(LogLevel::Debug, "ParseStringRefVector", text, source);
        names.clear();
    }
    std::vector<std::string> words;
    ParseStringVector(text, words, source);
    for (const std::string& word : words) {
        names.push_back(InternName(word.c_str()));
    }
    return true;
}

bool Properties::ParseStringRefVector(const char* text, std::set<StringRef>& names,
                                      const char* source) {
    if (!names.empty()) {
        LogNotEmpty(LogLevel::Error, "ParseStringRefVector", text, source);
    }
    std::vector<std::string> words;
    ParseStringVector(text, words, source);
    for (const std::string& word : words) {
        // Repeated names collapse into one entry, and the order of the text is lost.
        names.insert(InternName(word.c_str()));
    }
    return true;
}

bool Properties::ParseIntegerVector(const char* text, std::vector<int32_t>& values,
                                    const char* source) {
    if (!values.empty()) {
        LogNotEmpty(LogLevel::Error, "ParseIntegerVector", text, source);
    }
    const size_t before = values.size();
    const char* p = FILE_LOCAL::Safe(text);
    int64_t read = 0;
    // Each read starts where the last one stopped, and the loop ends at the first thing that is no
    // integer: "1 2 x 3" gives 1 and 2, and "1,2" gives only 1.
    while (FILE_LOCAL::ReadInteger64(p, read, &p)) {
        values.push_back(FILE_LOCAL::ClampToInt32(read));
    }
    return values.size() != before;
}

bool Properties::ParseUnsignedVector(const char* text, std::vector<uint32_t>& values,
                                     const char* source) {
    if (!values.empty()) {
        LogNotEmpty(LogLevel::Error, "ParseUnsignedVector", text, source);
    }
    const size_t before = values.size();
    const char* p = FILE_LOCAL::Safe(text);
    int64_t read = 0;
    while (FILE_LOCAL::ReadInteger64(p, read, &p)) {
        values.push_back(FILE_LOCAL::ToUnsigned32(read));
    }
    // True only when at least one number was added, so an empty text returns false.
    return values.size() != before;
}

bool Properties::ParseFloatVector(const char* text, std::vector<float>& values,
                                  const char* source) {
    const size_t before = values.size();
    if (!values.empty()) {
        LogNotEmpty(LogLevel::Debug, "ParseFloatVector", text, source);
        // Clears the list first, so the new text replaces the old values; the integer lists append
        // instead.
        values.clear();
    }
    const char* p = FILE_LOCAL::Safe(text);
    float read = 0.0f;
    while (FILE_LOCAL::ReadFloat(p, read, &p)) {
        values.push_back(read);
    }
    return values.size() != before;
}

// Works by position and not by words: after a recognised value it skips one more character as the
// separator, without looking at it. "true 0 1" steps through positions 0, 5 and 7 and gives true,
// false, true.
bool Properties::ParseBooleanVector(const char* text, std::vector<bool>& values,
                                    const char* source) {
    if (!values.empty()) {
        LogNotEmpty(LogLevel::Error, "ParseBooleanVector", text, source);
    }
    const size_t before = values.size();
    const char* t = FILE_LOCAL::Safe(text);
    const size_t length = std::min(std::strlen(t), kBooleanVectorLimit);
    size_t i = 0;
    while (i < length) {
        if (i + 3 < length && strncasecmp(t + i, "true", 4) == 0) {
            values.push_back(true);
            i += 5;
        } else if (i + 4 < length && strncasecmp(t + i, "false", 5) == 0) {
            values.push_back(false);
            i += 6;
        } else if (t[i] == '1') {
            values.push_back(true);
            i += 2;
        } else if (t[i] == '0') {
            values.push_back(false);
            i += 2;
        } else {
            // An unrecognised character counts as a false of its own, so values need exactly one
            // separator between them: "1  0" with two spaces gives true, false, false.
            values.push_back(false);
            i += 1;
        }
    }
    return values.size() != before;
}
