#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine3d {

// The batch lists that hold lent storage this frame, in the order they took
// it, and the number of that frame.  Both batch pipelines keep their lists
// here, so adding, forgetting and flushing them is written once.
template <class List, int32_t Capacity>
class ActiveBatchLists {
    using Lists = std::array<List*, size_t(Capacity)>;

public:
    bool Contains(const List* list) const { return Find(list) != End(); }
    bool IsFull() const { return mCount == Capacity; }
    // Adds a list that is not held yet; the caller makes room first.
    void Add(List* list) {
        if (!Contains(list)) {
            mLists[size_t(mCount++)] = list;
        }
    }
    void Forget(const List* list) {
        const auto end = End();
        const auto it = Find(list);
        if (it != end) {
            std::copy(it + 1, end, it);
            --mCount;
        }
    }
    // Draws every held list and starts a new frame; nothing without lists.
    void FlushAll() {
        if (mCount == 0) {
            return;
        }
        // A list flushed here may not add itself again before the count is
        // reset, so the loop runs over the lists held when it began.
        const int32_t count = mCount;
        for (int32_t i = 0; i < count; ++i) {
            mLists[size_t(i)]->Flush();
        }
        mCount = 0;
        ++mFrameId;
    }

    int32_t GetCount() const { return mCount; }
    int32_t GetFrameId() const { return mFrameId; }

private:
    typename Lists::iterator End() { return mLists.begin() + mCount; }
    typename Lists::const_iterator End() const { return mLists.begin() + mCount; }
    typename Lists::iterator Find(const List* list) {
        return std::find(mLists.begin(), End(), list);
    }
    typename Lists::const_iterator Find(const List* list) const {
        return std::find(mLists.begin(), End(), list);
    }

    Lists mLists{};
    int32_t mCount = 0;
    int32_t mFrameId = 0;
};

}  // namespace engine3d
