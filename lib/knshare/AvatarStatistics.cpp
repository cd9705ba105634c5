/*
 * Keeps counters in one ordered map per category, with each entry split into two rows. Writers go
 * through GetEntry, which checks the category and creates a missing entry. GetValue and
 * GetCategoryTotal add the two rows and leave the maps unchanged.
 */
#include "knshare/AvatarStatistics.h"

uint32_t AvatarStatistics::GetValue(int32_t category, uint32_t key, int32_t column) const {
    if (!IsValidCategory(category) || !IsValidColumn(column)) {
        return 0;
    }
    const auto& entries = mCategories[category];
    auto it = entries.find(key);
    if (it == entries.end()) {
        return 0;
    }
    return it->second.rows[0][column] + it->second.rows[1][column];
}

uint32_t AvatarStatistics::GetCategoryTotal(int32_t category, int32_t column) const {
    if (!IsValidCategory(category) || !IsValidColumn(column)) {
        return 0;
    }
    uint32_t total = 0;
    for (const auto& entry : mCategories[category]) {
        total += entry.second.rows[0][column] + entry.second.rows[1][column];
    }
    return total;
}

void AvatarStatistics::Clear() {
    for (auto& entries : mCategories) {
        entries.clear();
    }
}

AvatarStatistics::Entry* AvatarStatistics::GetEntry(int32_t category, uint32_t key) {
    if (!IsValidCategory(category)) {
        return nullptr;
    }
    // A map node stays put when other keys are added, so the pointer holds until Clear.
    return &mCategories[category][key];
}

bool AvatarStatistics::SetEntry(int32_t category, uint32_t key,
                                const uint32_t pairs[kColumnCount][2]) {
    Entry* entry = GetEntry(category, key);
    if (entry == nullptr) {
        return false;
    }
    // Turns pairs into rows: {1,2},{3,4},{5,6},{7,8} become 1,3,5,7 and 2,4,6,8, so GetValue for
    // column 1 then returns 3 + 4 = 7.
    for (int32_t column = 0; column < kColumnCount; ++column) {
        entry->rows[0][column] = pairs[column][0];
        entry->rows[1][column] = pairs[column][1];
    }
    return true;
}

const std::map<uint32_t, AvatarStatistics::Entry>& AvatarStatistics::GetCategory(
    int32_t category) const {
    // Static because the caller receives a reference that must outlive this call.
    static const std::map<uint32_t, Entry> kNone;
    return IsValidCategory(category) ? mCategories[category] : kNone;
}
