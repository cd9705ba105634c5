#include "core/memory/Arena.h"

#include "core/FileLocal.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

// Under AddressSanitizer the whole region starts poisoned; the block heap
// unpoisons what it hands out.
namespace {
namespace FILE_LOCAL {
void Poison(uint8_t* base, size_t size, bool poisoned) {
#if defined(__SANITIZE_ADDRESS__)
    if (base != nullptr) {
        if (poisoned) {
            ASAN_POISON_MEMORY_REGION(base, size);
        } else {
            ASAN_UNPOISON_MEMORY_REGION(base, size);
        }
    }
#else
    (void)base;
    (void)size;
    (void)poisoned;
#endif
}
}  // namespace FILE_LOCAL
}  // namespace

Arena::~Arena() {
    FILE_LOCAL::Poison(base_, size_, false);
}

void Arena::ArenaSetRegion(void* base, size_t size) {
    FILE_LOCAL::Poison(base_, size_, false);
    base_ = static_cast<uint8_t*>(base);
    size_ = base == nullptr ? 0 : size;
    used_ = 0;
    FILE_LOCAL::Poison(base_, size_, true);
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
