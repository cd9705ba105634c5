#pragma once
#include <cstddef>
#include <memory>
#include <new>

// A pool of N records allocated in one block, with a free list and a used
// list through the records' own links (poolNext, poolPrev) and an in-use
// mark.  Taking re-initialises the record (PoolReinitialize) and keeps its
// links; an empty pool answers null.  Nothing is allocated or freed one by
// one while the pool lives.
template <class T>
class FixedPool {
public:
    FixedPool() = default;
    FixedPool(const FixedPool&) = delete;
    FixedPool& operator=(const FixedPool&) = delete;

    // False when the block cannot be allocated (the pool stays empty).
    [[nodiscard]] bool Init(size_t count) {
        Destroy();
        entries_.reset(new (std::nothrow) T[count]);
        if (!entries_) {
            return false;
        }
        capacity_ = count;
        for (size_t i = 0; i < count; ++i) {
            T& entry = entries_[i];
            entry.poolPrev = i > 0 ? &entries_[i - 1] : nullptr;
            entry.poolNext = i + 1 < count ? &entries_[i + 1] : nullptr;
            entry.poolInUse = false;
        }
        freeHead_ = count > 0 ? &entries_[0] : nullptr;
        free_ = count;
        return true;
    }

    T* Take() {
        T* entry = freeHead_;
        if (entry == nullptr) {
            return nullptr;
        }
        freeHead_ = entry->poolNext;
        if (freeHead_ != nullptr) {
            freeHead_->poolPrev = nullptr;
        }
        entry->poolNext = nullptr;
        entry->poolPrev = usedTail_;
        if (usedTail_ != nullptr) {
            usedTail_->poolNext = entry;
        } else {
            usedHead_ = entry;
        }
        usedTail_ = entry;
        entry->poolInUse = true;
        ++used_;
        --free_;
        entry->PoolReinitialize();
        return entry;
    }

    // A record of another pool, or one returned already, is refused (false):
    // returning it would break both lists.
    bool Return(T* entry) {
        if (!Owns(entry) || !entry->poolInUse) {
            return false;
        }
        if (entry->poolPrev != nullptr) {
            entry->poolPrev->poolNext = entry->poolNext;
        } else {
            usedHead_ = entry->poolNext;
        }
        if (entry->poolNext != nullptr) {
            entry->poolNext->poolPrev = entry->poolPrev;
        } else {
            usedTail_ = entry->poolPrev;
        }
        entry->poolPrev = nullptr;
        entry->poolNext = freeHead_;
        if (freeHead_ != nullptr) {
            freeHead_->poolPrev = entry;
        }
        freeHead_ = entry;
        entry->poolInUse = false;
        --used_;
        ++free_;
        return true;
    }

    void Destroy() {
        entries_.reset();
        capacity_ = used_ = free_ = 0;
        freeHead_ = usedHead_ = usedTail_ = nullptr;
    }

    size_t UsedCount() const { return used_; }
    size_t FreeCount() const { return free_; }
    size_t Capacity() const { return capacity_; }
    T* UsedHead() const { return usedHead_; }
    bool Owns(const T* entry) const {
        return entry != nullptr && capacity_ > 0 && entry >= &entries_[0] &&
               entry < &entries_[0] + capacity_;
    }

private:
    std::unique_ptr<T[]> entries_;
    size_t capacity_ = 0;
    T* freeHead_ = nullptr;
    T* usedHead_ = nullptr;
    T* usedTail_ = nullptr;
    size_t used_ = 0;
    size_t free_ = 0;
};
