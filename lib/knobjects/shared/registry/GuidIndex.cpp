/*
 * Keeps a pointer table, a bitmap of occupied slots and a count in agreement. Changes to single
 * entries go through Set, which updates all three, and Remove relies on it. Iterators hold only a
 * slot number and ask the bitmap for the next one.
 */
#include "knobjects/shared/registry/GuidIndex.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

void GuidIndex::Allocate() {
    if (mTable.size() < kSlots) {
        mTable.resize(kSlots, nullptr);
        mUsed.resize(kSlots / 64, 0);
    }
}

void GuidIndex::Clear() {
    std::fill(mTable.begin(), mTable.end(), nullptr);
    std::fill(mUsed.begin(), mUsed.end(), 0);
    mCount = 0;
}

GameObject* GuidIndex::at(uint16_t guid) const {
    GameObject* object = Find(guid);
    if (object == nullptr) {
        throw std::out_of_range("GuidIndex::at");
    }
    return object;
}

void GuidIndex::Set(uint16_t guid, GameObject* object) {
    Allocate();
    uint64_t& word = mUsed[guid / 64];
    const uint64_t bit = uint64_t{1} << (guid % 64);
    // The count changes only when a slot turns from empty to occupied or back; replacing one
    // object by another leaves it alone.
    if (object == nullptr) {
        if (mTable[guid] != nullptr) {
            --mCount;
        }
        word &= ~bit;
    } else {
        if (mTable[guid] == nullptr) {
            ++mCount;
        }
        word |= bit;
    }
    mTable[guid] = object;
}

bool GuidIndex::Remove(uint16_t guid, const GameObject* object) {
    if (guid >= mTable.size() || mTable[guid] != object || object == nullptr) {
        return false;
    }
    Set(guid, nullptr);
    return true;
}

size_t GuidIndex::NextFrom(size_t slot) const {
    if (mCount == 0) {
        return kSlots;
    }
    for (size_t w = slot / 64; w < mUsed.size(); ++w) {
        uint64_t bits = mUsed[w];
        if (w == slot / 64) {
            // Masks off slots before the start: from slot 70, bits 0 to 5 of word 1 are cleared,
            // and a set bit 9 gives 64 + 9 = 73.
            bits &= ~uint64_t{0} << (slot % 64);
        }
        if (bits != 0) {
            return w * 64 + static_cast<size_t>(std::countr_zero(bits));
        }
    }
    return kSlots;
}

GuidIndex::value_type GuidIndex::const_iterator::operator*() const {
    return {static_cast<uint16_t>(mSlot), mIndex->mTable[mSlot]};
}

GuidIndex::const_iterator& GuidIndex::const_iterator::operator++() {
    // After slot 65535 the search starts past the last word and returns kSlots, which equals
    // end().
    mSlot = mIndex->NextFrom(mSlot + 1);
    return *this;
}
