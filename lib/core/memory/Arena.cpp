#include "core/memory/Arena.h"

#include "core/FileLocal.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

// Under AddressSanitizer the region is poisoned ahead of the break and the
// block heap unpoisons what it hands out.  Only a stretch beyond the break is
// poisoned, grown as the break moves: marking a 200 MB region at once wrote
// 26 MB of shadow on every engine start and as much again at its end, most
// of every short run's time, for memory that is never reached.  An access
// further beyond the break than the stretch goes unreported, as one that far
// past any other heap block does.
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

constexpr size_t kPoisonAhead = size_t{1} << 20;
constexpr size_t kPoisonStep = size_t{1} << 16;
}  // namespace FILE_LOCAL
}  // namespace

Arena::~Arena() {
    FILE_LOCAL::Poison(base_, poisoned_, false);
}

void Arena::ArenaSetRegion(void* base, size_t size) {
    FILE_LOCAL::Poison(base_, poisoned_, false);
    base_ = static_cast<uint8_t*>(base);
    size_ = base == nullptr ? 0 : size;
    used_ = 0;
    poisoned_ = 0;
    PoisonAhead();
}

void Arena::PoisonAhead() {
    using namespace FILE_LOCAL;
    if (base_ == nullptr || poisoned_ == size_ ||
        (poisoned_ >= used_ && poisoned_ - used_ >= kPoisonAhead / 2)) {
        return;
    }
    // Whole steps from the region's start, so every mark is granule-aligned.
    size_t end = (used_ + kPoisonAhead + kPoisonStep - 1) / kPoisonStep * kPoisonStep;
    end = end < size_ ? end : size_;
    Poison(base_ + poisoned_, end - poisoned_, true);
    poisoned_ = end;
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
    if (delta > 0) {
        PoisonAhead();
    }
    return end;
}
