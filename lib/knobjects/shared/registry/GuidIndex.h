#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class GameObject;

// The registry's objects by 16-bit identifier: a table indexed by the
// identifier, so lookups, insertions and removals cost the same however many
// objects there are, and one bit per slot, so walks in identifier order skip
// empty stretches 64 slots at a time.  Walks yield (identifier, object) pairs
// in ascending order, as an ordered map would; removing or adding other
// entries during a walk is safe.
class GuidIndex {
public:
    static constexpr size_t kSlots = 65536;
    using value_type = std::pair<uint16_t, GameObject*>;

    class const_iterator {
    public:
        value_type operator*() const;
        const_iterator& operator++();
        bool operator==(const const_iterator& other) const { return mSlot == other.mSlot; }
        bool operator!=(const const_iterator& other) const { return mSlot != other.mSlot; }

    private:
        friend class GuidIndex;
        const_iterator(const GuidIndex* index, size_t slot) : mIndex(index), mSlot(slot) {}
        const GuidIndex* mIndex;
        size_t mSlot;  // kSlots at the end
    };

    // Makes the table (all slots empty) when there is none yet.
    void Allocate();
    // Empties every slot; the table stays.
    void Clear();
    size_t TableSize() const { return mTable.size(); }

    GameObject* Find(uint16_t guid) const { return guid < mTable.size() ? mTable[guid] : nullptr; }
    // Throws std::out_of_range for an empty slot, as map::at does.
    GameObject* at(uint16_t guid) const;
    void Set(uint16_t guid, GameObject* object);
    // Empties the slot when it holds `object`; false when it did not.
    bool Remove(uint16_t guid, const GameObject* object);

    bool empty() const { return mCount == 0; }
    size_t size() const { return mCount; }
    const_iterator begin() const { return const_iterator(this, NextFrom(0)); }
    const_iterator end() const { return const_iterator(this, kSlots); }

private:
    // First occupied slot at or after `slot`; kSlots when none.
    size_t NextFrom(size_t slot) const;

    std::vector<GameObject*> mTable;
    std::vector<uint64_t> mUsed;  // one bit per slot
    size_t mCount = 0;
};
