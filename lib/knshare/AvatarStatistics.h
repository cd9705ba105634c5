#pragma once
#include <cstdint>
#include <map>

// The counters the server reports for a player in 30 statistic categories.
// Each entry holds two rows of four counters; a reading of a column adds
// both rows.
class AvatarStatistics {
public:
    static constexpr int32_t kCategoryCount = 30;
    static constexpr int32_t kColumnCount = 4;

    struct Entry {
        uint32_t rows[2][kColumnCount] = {};
    };

    AvatarStatistics() = default;
    virtual ~AvatarStatistics() = default;

    // 0 for a category outside 0..29, a column outside 0..3 or an unknown key.
    uint32_t GetValue(int32_t category, uint32_t key, int32_t column) const;
    uint32_t GetCategoryTotal(int32_t category, int32_t column) const;
    void Clear();
    // The entry of the key, made with zero counters when missing; null for a
    // category outside 0..29 (the message's 5-bit field can name 30 and 31).
    Entry* GetEntry(int32_t category, uint32_t key);
    // Writes a message's four value pairs: row one takes the first value of
    // each pair, row two the second. False for a bad category.
    bool SetEntry(int32_t category, uint32_t key, const uint32_t pairs[kColumnCount][2]);

    const std::map<uint32_t, Entry>& GetCategory(int32_t category) const;

private:
    static bool IsValidCategory(int32_t category) {
        return category >= 0 && category < kCategoryCount;
    }
    static bool IsValidColumn(int32_t column) { return column >= 0 && column < kColumnCount; }

    std::map<uint32_t, Entry> mCategories[kCategoryCount];
};
