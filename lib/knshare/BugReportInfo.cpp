/*
 * Translates the words for a bug's type, repeatability and location into numbers. Each public
 * function holds its own table, which Intern builds from constant word pairs on the first call and
 * Lookup then searches from the front.
 */
#include "knshare/BugReportInfo.h"

#include "core/FileLocal.h"

#include <utility>
#include <vector>

namespace {
namespace FILE_LOCAL {
struct WordPair {
    int32_t number;
    const char* word;
};

// The numbers are written out, so a row's place doesn't set its value. "invalid" shares -1 with
// Lookup's result for a miss, and callers can't tell the two apart.
constexpr WordPair kBugTypes[] = {{-1, "invalid"}, {0, "crash"},    {1, "gameplay"}, {2, "art"},
                                  {3, "sound"},    {4, "hardware"}, {5, "other"}};
constexpr WordPair kRepeat[] = {{-1, "invalid"}, {0, "no"}, {1, "yes"}};
constexpr WordPair kLocations[] = {{-1, "invalid"},         {0, "zone"},
                                   {1, "orbital_station"},  {2, "sanctuary"},
                                   {3, "shooting_gallery"}, {4, "vehicles"}};

using InternedTable = std::vector<std::pair<int32_t, StringRef>>;

// N comes from the array itself, so a new row needs no separate count.
template <size_t N>
InternedTable Intern(const WordPair (&table)[N]) {
    InternedTable pairs;
    for (const WordPair& pair : table) {
        pairs.emplace_back(pair.number, InternName(pair.word));
    }
    return pairs;
}

int32_t Lookup(const InternedTable& table, StringRef name) {
    for (const auto& pair : table) {
        if (pair.second == name) {
            return pair.first;
        }
    }
    // The word must be in the table searched: "vehicles" is 4 among the locations but ends here
    // among the bug types.
    return -1;
}
}  // namespace FILE_LOCAL
}  // namespace

int32_t BugTypeFromName(StringRef name) {
    // Interned on first use, in table order.
    static const FILE_LOCAL::InternedTable table = FILE_LOCAL::Intern(FILE_LOCAL::kBugTypes);
    return FILE_LOCAL::Lookup(table, name);
}

int32_t BugRepeatFromName(StringRef name) {
    // Interned on first use, in table order.
    static const FILE_LOCAL::InternedTable table = FILE_LOCAL::Intern(FILE_LOCAL::kRepeat);
    return FILE_LOCAL::Lookup(table, name);
}

int32_t BugLocationFromName(StringRef name) {
    // Interned on first use, in table order.
    static const FILE_LOCAL::InternedTable table = FILE_LOCAL::Intern(FILE_LOCAL::kLocations);
    return FILE_LOCAL::Lookup(table, name);
}
