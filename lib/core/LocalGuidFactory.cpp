/*
 * Identifiers come from two pools: a first-in first-out list of released ones, and the fresh run
 * from mNext up to mEnd, used once that list is empty. The bitmap mIsFree mirrors the list, so
 * SetFree must go with each push and removal. Reserve and Release rely on it to test membership
 * without a search.
 */
#include "core/LocalGuidFactory.h"

#include <algorithm>

// The sum is taken in 32 bits so that it cannot wrap: first 65000 with count 1000 gives 66000, cut
// to 65535, so 65534 is the last identifier.
LocalGuidFactory::LocalGuidFactory(uint16_t first, uint16_t count, bool fill)
    : mFirst(first),
      mNext(first),
      mEnd(std::min<uint32_t>(uint32_t{first} + count, 0xFFFF)),
      mIsFree(65536 / 64, 0) {
    if (fill) {
        for (uint32_t guid = mNext; guid < mEnd; ++guid) {
            mFreeList.push_back(static_cast<uint16_t>(guid));
            SetFree(static_cast<uint16_t>(guid), true);
        }
        mNext = mEnd;
    }
}

void LocalGuidFactory::SetFree(uint16_t guid, bool free) {
    const uint64_t bit = uint64_t{1} << (guid & 63);
    if (free) {
        mIsFree[guid >> 6] |= bit;
    } else {
        mIsFree[guid >> 6] &= ~bit;
    }
}

bool LocalGuidFactory::TryAllocate(uint16_t& guid) {
    if (!mFreeList.empty()) {
        guid = mFreeList.front();
        mFreeList.pop_front();
        SetFree(guid, false);
        return true;
    }
    if (mNext >= mEnd) {
        return false;
    }
    guid = static_cast<uint16_t>(mNext++);
    return true;
}

uint16_t LocalGuidFactory::Allocate() {
    uint16_t guid = 0;
    return TryAllocate(guid) ? guid : 0;
}

// A fresh identifier has no bit set and so cannot be reserved. The bit check also guarantees that
// the find below succeeds, as erasing end() would be undefined.
bool LocalGuidFactory::Reserve(uint16_t guid) {
    if (!IsFree(guid)) {
        return false;
    }
    mFreeList.erase(std::find(mFreeList.begin(), mFreeList.end(), guid));
    SetFree(guid, false);
    return true;
}

void LocalGuidFactory::Release(uint16_t guid) {
    if (guid < mFirst || guid >= mNext || IsFree(guid)) {
        return;
    }
    mFreeList.push_back(guid);
    SetFree(guid, true);
}

bool LocalGuidFactory::HasFree() const {
    return !mFreeList.empty() || mNext < mEnd;
}

int LocalGuidFactory::CountFree() const {
    return static_cast<int>(mFreeList.size()) + static_cast<int>(mEnd - mNext);
}
