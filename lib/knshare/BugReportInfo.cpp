#include "knshare/BugReportInfo.h"

#include <utility>
#include <vector>

namespace bugreport_detail {
struct WordPair {
    int32_t number;
    const char* word;
};

constexpr WordPair kBugTypes[] = {{-1, "invalid"}, {0, "crash"},    {1, "gameplay"}, {2, "art"},
                                  {3, "sound"},    {4, "hardware"}, {5, "other"}};
constexpr WordPair kRepeat[] = {{-1, "invalid"}, {0, "no"}, {1, "yes"}};
constexpr WordPair kLocations[] = {{-1, "invalid"},         {0, "zone"},
                                   {1, "orbital_station"},  {2, "sanctuary"},
                                   {3, "shooting_gallery"}, {4, "vehicles"}};

using InternedTable = std::vector<std::pair<int32_t, StringRef>>;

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
    return -1;
}
}  // namespace bugreport_detail

int32_t BugTypeFromName(StringRef name) {
    // Interned on first use, in table order.
    static const bugreport_detail::InternedTable table =
        bugreport_detail::Intern(bugreport_detail::kBugTypes);
    return bugreport_detail::Lookup(table, name);
}

int32_t BugRepeatFromName(StringRef name) {
    // Interned on first use, in table order.
    static const bugreport_detail::InternedTable table =
        bugreport_detail::Intern(bugreport_detail::kRepeat);
    return bugreport_detail::Lookup(table, name);
}

int32_t BugLocationFromName(StringRef name) {
    // Interned on first use, in table order.
    static const bugreport_detail::InternedTable table =
        bugreport_detail::Intern(bugreport_detail::kLocations);
    return bugreport_detail::Lookup(table, name);
}
