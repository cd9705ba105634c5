#pragma once
#include <cstdint>
#include <map>
#include <string>

// One entry of the shortcut bar.
struct Shortcut {
    uint16_t key = 0;
    int32_t value = 0;
    std::string text;
    std::u16string name;
    std::u16string extra;
};

// The shortcut bar of a character: eight banks of eight places (keys 1..64,
// key = bank * 8 + place + 1) and one separate entry under key 0.  Only
// entries that hold something are kept; an absent key reads as an empty
// entry.
class ShortcutTable {
public:
    static constexpr uint32_t kBankCount = 8;
    static constexpr uint32_t kPlaceCount = 8;

    const Shortcut& Get(uint32_t key) const;
    // Replaces the entry under the key with a copy whose key field is set;
    // answers the stored entry.
    const Shortcut& Set(uint32_t key, const Shortcut& shortcut);
    uint32_t GetBank() const { return mBank; }
    void SetBank(uint32_t bank) { mBank = bank; }
    size_t Size() const { return mEntries.size(); }

private:
    uint32_t mBank = 0;
    std::map<uint32_t, Shortcut> mEntries;
};
