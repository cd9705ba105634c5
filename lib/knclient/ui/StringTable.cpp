/*
 * Reads string files into a key-sorted list of texts and answers lookups by binary search,
 * ignoring ASCII case. A load picks a file by language; ParseBytes then splits it into lines,
 * unescapes the texts into one pool, adds the entries and sorts the list again. Find depends on
 * that order, so code that adds entries must leave the list sorted. Lookup returns the stored text
 * or, on a miss, the key run through the reference expansion and copied into a buffer the table
 * owns. One shared table is built on first use and lives until DestroyInstance.
 */
#include "knclient/ui/StringTable.h"

#include <algorithm>
#include <cstring>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/files/AssetFile.h"
#include "knclient/engine/ClientSettings.h"

namespace {
namespace FILE_LOCAL {

std::unique_ptr<StringTable> gInstance;

// Folds ASCII letters alone, whatever the locale: 'K' matches 'k', while bytes from 128 up compare
// as they are.
unsigned char Fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// Keys order by their lower-case bytes as unsigned values.
int CompareKeys(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = Fold(a[i]);
        const unsigned char y = Fold(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // When one key is a prefix of the other, the shorter sorts first: "@Ab" comes before "@ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Stable, so of two keys equal apart from case the first added stays first.
template <class Entry>
void SortByKey(std::vector<Entry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return CompareKeys(a.first.c_str(), b.first.c_str()) < 0;
    });
}

template <class Unit>
bool IsBlank(Unit c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

template <class Unit>
bool EndsLine(Unit c) {
    return c == '\r' || c == '\n' || c == 0;
}

// One entry line's key and raw text (before escapes).
template <class Unit>
struct Line {
    std::basic_string_view<Unit> key;
    std::basic_string_view<Unit> text;
};

// Walks the lines of units and calls take(line) for each that yields an entry.
template <class Unit, class Take>
void ForEachEntry(std::basic_string_view<Unit> units, Take take) {
    size_t i = 0;
    while (i < units.size()) {
        size_t end = i;
        while (end < units.size() && !EndsLine(units[end])) {
            ++end;
        }
        std::basic_string_view<Unit> line = units.substr(i, end - i);
        // Steps over a single line end. The second unit of a CR LF pair then reads as an empty
        // line, which is skipped below.
        i = end + 1;
        size_t start = 0;
        while (start < line.size() && IsBlank(line[start])) {
            ++start;
        }
        line.remove_prefix(start);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const size_t equals = line.find(static_cast<Unit>('='));
        if (equals == line.npos) {
            continue;
        }
        // The key stops at its first blank, while the text starts right after '=' and is not
        // trimmed: the line "@Key x = Hi" gives the key "@Key" and the text " Hi".
        std::basic_string_view<Unit> key = line.substr(0, equals);
        size_t keyEnd = 0;
        while (keyEnd < key.size() && !IsBlank(key[keyEnd])) {
            ++keyEnd;
        }
        take(Line<Unit>{key.substr(0, keyEnd), line.substr(equals + 1)});
    }
}

// Applies the text escapes; a backslash as the last unit is dropped.
template <class Unit>
size_t Unescape(std::basic_string_view<Unit> text, char16_t* out) {
    // Writes at most text.size() + 1 units, because an escape turns two units into one. The four
    // units a\nb become three and a terminator.
    size_t n = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        Unit c = text[k];
        if (c == '\\') {
            if (k + 1 == text.size()) {
                break;
            }
            // An escaped unit other than n or t stands for itself, so a doubled backslash writes
            // one.
            c = text[++k];
            if (c == 'n') {
                c = '\n';
            } else if (c == 't') {
                c = '\t';
            }
        }
        out[n++] = static_cast<char16_t>(c);
    }
    out[n++] = u'\0';
    return n;
}

// An 8-bit key as stored: a UTF-16 key ends before its first unit above 255.
template <class Unit>
std::string NarrowKey(std::basic_string_view<Unit> key) {
    std::string out;
    for (Unit c : key) {
        if (static_cast<uint32_t>(c) > 255) {
            break;
        }
        out.push_back(static_cast<char>(c));
    }
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

StringTable::StringTable() = default;
StringTable::~StringTable() = default;

StringTable& StringTable::GetInstance() {
    if (!FILE_LOCAL::gInstance) {
        // The table is kept even when both files fail, so later calls return it without trying the
        // files again until DestroyInstance has dropped it.
        FILE_LOCAL::gInstance = std::make_unique<StringTable>();
        StringTable& table = *FILE_LOCAL::gInstance;
        if (!table.Load("strings") && !table.ParseFile("english.str")) {
            klog::Warning("StringTable", "GetInstance",
                          "No string table could be read; texts show their keys");
        }
    }
    return *FILE_LOCAL::gInstance;
}

// Does not build the table: the result is null before the first GetInstance and after
// DestroyInstance.
StringTable* StringTable::PeekInstance() {
    return FILE_LOCAL::gInstance.get();
}

// The text pools go with the table, so text pointers and references obtained from it must not be
// used afterwards.
void StringTable::DestroyInstance() {
    FILE_LOCAL::gInstance.reset();
}

bool StringTable::Load(const std::string& base) {
    // Before the settings exist the language is their default, English.
    const ClientSettings* settings = Services::Get<ClientSettings>();
    return Load(base, settings != nullptr ? settings->language : std::string("en"));
}

bool StringTable::Load(const std::string& base, const std::string& language) {
    if (language == "en") {
        return ParseFile(base + ".str");
    }
    // With the base "strings" and the language "de" this reads "strings_de.str".
    return ParseUnicodeFile(base + "_" + language + ".str");
}

bool StringTable::ParseFile(const std::string& fileName) {
    AssetFile file(InternName(fileName.c_str()), false);
    if (!file.IsLoaded()) {
        return false;
    }
    ParseBytes(std::span<const uint8_t>(file.GetData(), file.GetSize()), false);
    return true;
}

bool StringTable::ParseUnicodeFile(const std::string& fileName) {
    AssetFile file(InternName(fileName.c_str()), false);
    if (!file.IsLoaded()) {
        return false;
    }
    ParseBytes(std::span<const uint8_t>(file.GetData(), file.GetSize()), true);
    return true;
}

// Adds to the entries already held instead of replacing them. A second file therefore supplies
// keys the first one lacked, while its repeats of held keys stay hidden behind the earlier
// entries.
void StringTable::ParseBytes(std::span<const uint8_t> bytes, bool unicode) {
    // Two passes: count and size, then one pool for every text of the file.
    const auto parse = [this](auto units) {
        using Unit = typename decltype(units)::value_type;
        size_t count = 0;
        size_t total = 0;
        FILE_LOCAL::ForEachEntry<Unit>(units, [&](const FILE_LOCAL::Line<Unit>& line) {
            ++count;
            // Raw length plus a terminator is an upper bound on what Unescape writes, so the
            // second pass cannot run past the pool.
            total += line.text.size() + 1;
        });
        if (count == 0) {
            return;
        }
        mEntries.reserve(mEntries.size() + count);
        auto pool = std::make_unique<char16_t[]>(total);
        char16_t* at = pool.get();
        FILE_LOCAL::ForEachEntry<Unit>(units, [&](const FILE_LOCAL::Line<Unit>& line) {
            const std::string key = FILE_LOCAL::NarrowKey(line.key);
            const char16_t* text = at;
            at += FILE_LOCAL::Unescape(line.text, at);
            mEntries.emplace_back(InternName(key.c_str()), text);
        });
        // Moving the owner leaves the array where it is, so the text pointers stored in the
        // entries stay valid, also when mPools grows.
        mPools.push_back(std::move(pool));
    };
    if (unicode) {
        // The first unit is the byte-order mark's place and is skipped unread.
        std::u16string units;
        // Units are read low byte first: 0x41 0x00 gives 'A'. The k + 1 test drops an odd last
        // byte.
        for (size_t k = 2; k + 1 < bytes.size(); k += 2) {
            units.push_back(static_cast<char16_t>(bytes[k] | (bytes[k + 1] << 8)));
        }
        parse(std::u16string_view(units));
    } else {
        parse(std::basic_string_view<uint8_t>(bytes.data(), bytes.size()));
    }
    // Stable, so of two keys equal apart from case the first read wins.
    FILE_LOCAL::SortByKey(mEntries);
}

void StringTable::AddEntriesOf(const StringTable& other) {
    if (other.mEntries.empty()) {
        return;
    }
    size_t total = 0;
    for (const Entry& entry : other.mEntries) {
        total += std::char_traits<char16_t>::length(entry.second) + 1;
    }
    // Into an empty table the other's entries arrive already in key order, so the sort at the end
    // can be left out.
    const bool sorted = mEntries.empty();
    mEntries.reserve(mEntries.size() + other.mEntries.size());
    // The texts are copied into a pool of this table's own, so they do not depend on how long the
    // other table lives.
    auto pool = std::make_unique<char16_t[]>(total);
    char16_t* at = pool.get();
    for (const Entry& entry : other.mEntries) {
        const size_t units = std::char_traits<char16_t>::length(entry.second) + 1;
        std::copy_n(entry.second, units, at);
        mEntries.emplace_back(entry.first, at);
        at += units;
    }
    mPools.push_back(std::move(pool));
    if (!sorted) {
        // Of two keys equal apart from case this table's own stays first.
        FILE_LOCAL::SortByKey(mEntries);
    }
}

// The result points into mEntries and holds only until entries are added or sorted again.
const StringTable::Entry* StringTable::Find(std::string_view key) const {
    // lower_bound lands on the first of several equal keys, which the stable sort has left as the
    // earliest added.
    const auto it = std::lower_bound(
        mEntries.begin(), mEntries.end(), key, [](const Entry& entry, std::string_view wanted) {
            return FILE_LOCAL::CompareKeys(entry.first.c_str(), wanted) < 0;
        });
    if (it == mEntries.end() || FILE_LOCAL::CompareKeys(it->first.c_str(), key) != 0) {
        return nullptr;
    }
    return &*it;
}

const char16_t* StringTable::FindString(std::string_view key) const {
    const Entry* entry = Find(key);
    return entry != nullptr ? entry->second : nullptr;
}

const char16_t* StringTable::FindString(const char* key) const {
    return key != nullptr ? FindString(std::string_view(key)) : nullptr;
}

const char16_t* StringTable::FindStringW(std::u16string_view key) const {
    char narrow[256];
    std::string longer;
    // Keys of up to 256 units are narrowed on the stack; longer ones use the heap string.
    const bool small = key.size() <= sizeof(narrow);
    if (!small) {
        longer.resize(key.size());
    }
    char* out = small ? narrow : longer.data();
    for (size_t k = 0; k < key.size(); ++k) {
        // Stored keys consist of single bytes, so a key with a larger unit cannot match and counts
        // as not found.
        if (key[k] > 255) {
            return nullptr;
        }
        out[k] = static_cast<char>(key[k]);
    }
    return FindString(std::string_view(out, key.size()));
}

bool StringTable::HasString(const char* key) const {
    return FindString(key) != nullptr;
}

const char16_t* StringTable::CopyToBuffer(char16_t* buffer, std::u16string_view text) {
    // One unit is kept for the terminator, so a longer text is cut to 4999 units.
    const size_t n = std::min(text.size(), kBufferSize - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = u'\0';
    return buffer;
}

// A stored text is returned as it is, unexpanded, and stays valid as long as the table. An
// expanded one sits in mResultBuffer and is overwritten by the next miss or ExpandText, so a
// caller that needs two such results must copy the first.
const char16_t* StringTable::Lookup(const char* key) {
    if (key == nullptr) {
        return CopyToBuffer(mNullBuffer, u"(Invalid String (null))");
    }
    if (const char16_t* text = FindString(key)) {
        return text;
    }
    // Bytes 128-255 become the code points of the same value.
    std::u16string wide;
    for (const char* c = key; *c != '\0'; ++c) {
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    std::u16string expanded;
    (void)ExpandReferences(wide, expanded);
    return CopyToBuffer(mResultBuffer, expanded);
}

int StringTable::FormatArgs(char16_t* out, size_t capacity, const char* key,
                            std::span<const WideArg> args) {
    const int n = WideFormatArgs(out, capacity, Lookup(key), args);
    if (n < 0) {
        const std::string name = key != nullptr ? key : "(null)";
        // insert reports whether the name is new. The set lasts as long as the table, and a null
        // key is filed under "(null)".
        if (mRefusedFormats.insert(name).second) {
            klog::Warning("StringTable", "Format",
                          "The text of %s does not take the arguments given; shown as stored",
                          name.c_str());
        }
    }
    return n;
}
