#include "core/memory/Arena.h"

void Arena::ArenaSetRegion(void* base, size_t size) {
    base_ = static_cast<uint8_t*>(base);
    size_ = base == nullptr ? 0 : size;
    used_ = 0;
}

void* Arena::ArenaExtend(ptrdiff_t delta) {
    if (base_ == nullptr) {
        return nullptr;
    }
    if (delta >= 0) {
        if (static_cast<size_t>(delta) > size_ - used_) {
            return nullptr;
        }
    } else if (static_cast<size_t>(-(delta + 1)) + 1 > used_) {
        return nullptr;
    }
    uint8_t* end = base_ + used_;
    used_ = static_cast<size_t>(static_cast<ptrdiff_t>(used_) + delta);
    return end;
}
