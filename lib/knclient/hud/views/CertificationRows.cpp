// The certification rows of the HUD's lists.
#include "knclient/hud/views/CertificationRows.h"

#include <algorithm>

#include "core/FileLocal.h"
#include "knclient/ui/StringTable.h"

namespace {
namespace FILE_LOCAL {

// Turns certification names into localised rows grouped under category headings. The rows that
// pass the tests are gathered first, then sorted, then moved to the output with a heading wherever
// the category changes. The sort has to come before the headings, because a heading is placed by
// comparing neighbours.
constexpr int32_t kCategoryCount = 4;
constexpr const char* kHeadings[kCategoryCount] = {"@Cert_Title_Weapons", "@Cert_Title_Armor",
                                                   "@Cert_Title_Vehicles", "@Cert_Title_Equipment"};
constexpr const char* kEmpireSuffixes[] = {"_au", "_ol", "_zu"};

std::u16string Localized(const std::string& key) {
    return StringTable::GetInstance().GetString(key.c_str());
}

}  // namespace FILE_LOCAL
}  // namespace

// The name must not be null, since it is appended as a C string. An empire outside 0 to 2 gets the
// key without a suffix.
std::u16string CertificationDisplayName(StringRef name, int32_t empire) {
    std::string key = std::string("@Cert_") + name.c_str();
    if (IsEmpireSpecificCertification(name) && empire >= 0 && empire <= 2) {
        key += FILE_LOCAL::kEmpireSuffixes[empire];
    }
    return FILE_LOCAL::Localized(key);
}

void BuildCertificationRows(std::vector<CertificationRow>& rows,
                            const std::vector<StringRef>& names, int32_t empire,
                            const CertificationSet* filter) {
    rows.clear();
    std::vector<CertificationRow> held;
    for (StringRef name : names) {
        // The range test comes before the filter, so the filter is asked about valid numbers only.
        const int32_t number = GetCertificationId(name);
        if (number < 0 || number >= kCertificationCount) {
            continue;
        }
        if (filter != nullptr && !TestCertificationBit(*filter, number)) {
            continue;
        }
        // A category outside the four would have no heading to stand under.
        const int32_t category = GetCertificationCategory(name);
        if (category < 0 || category >= FILE_LOCAL::kCategoryCount) {
            continue;
        }
        held.push_back({category, number, false, CertificationDisplayName(name, empire)});
    }
    // Rows equal in category and text keep the order of the names given; a name listed twice gives
    // two rows.
    std::stable_sort(
        held.begin(), held.end(), [](const CertificationRow& a, const CertificationRow& b) {
            return a.category != b.category ? a.category < b.category : a.text < b.text;
        });
    for (size_t i = 0; i < held.size(); ++i) {
        // The previous row has already been moved from, but a move just copies its integer
        // category, so the comparison still holds.
        if (i == 0 || held[i - 1].category != held[i].category) {
            const int32_t category = held[i].category;
            rows.push_back({category, kCertificationCount + category, true,
                            FILE_LOCAL::Localized(FILE_LOCAL::kHeadings[category])});
        }
        rows.push_back(std::move(held[i]));
    }
}
