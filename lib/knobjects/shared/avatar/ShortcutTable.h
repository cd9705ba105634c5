#pragma once
#include <cstdint>
#include <map>
#include <string>

// One entry of a character's shortcut bar, as the shortcut messages carry it.
struct Shortcut {
    // Bank * 8 + slot + 1, or 0 for the extra entry.
    uint16_t position = 0;
    // Shortcut kind (0..3); -1 marks an empty entry.
    int32_t kind = -1;
    // 8-bit text of up to 256 characters.
    std::string name;
    // Wide text of up to 3 characters.
    std::u16string label;
    // Wide text of up to 256 characters.
    std::u16string text;
};

// The shortcut bar of a character: eight banks of eight slots (keys 1..64,
// key = bank * 8 + slot + 1) and one extra entry under key 0.  Only entries
// that hold something are kept; every other key reads as the empty entry.
class ShortcutTable {
public:
    static constexpr int32_t kBankCount = 8;
    static constexpr int32_t kSlotCount = 8;
    // Absolute positions 0..63 (keys 1..64) are the bar's places.
    static constexpr int32_t kPositionCount = kBankCount * kSlotCount;

    // Each store keeps a copy whose position is set to its key.
    // Stores a copy under key index + 1 (index = bank * 8 + slot); false, and
    // nothing stored, for an index outside 0..63, whose key no place reads
    // (and index -1 would overwrite the extra entry under key 0).
    [[nodiscard]] bool SetShortcut(const Shortcut& shortcut, int32_t index);
    // Stores into the current bank; false when the slot or bank is out of range.
    [[nodiscard]] bool SetShortcutInBank(const Shortcut& shortcut, int32_t slot);
    bool SetExtraShortcut(const Shortcut& shortcut);

    // The empty entry for an index outside 0..63.
    const Shortcut& GetShortcut(int32_t index) const;
    const Shortcut& GetShortcutInBank(int32_t slot) const;
    const Shortcut& GetExtraShortcut() const;
    static const Shortcut& EmptyShortcut();

    int32_t GetBank() const { return mBank; }
    void SetBank(int32_t bank) { mBank = bank; }
    size_t Size() const { return mEntries.size(); }
    void Clear() { mEntries.clear(); }

private:
    void Store(int32_t key, const Shortcut& shortcut);
    const Shortcut& Find(int32_t key) const;

    int32_t mBank = 0;
    std::map<int32_t, Shortcut> mEntries;
};
