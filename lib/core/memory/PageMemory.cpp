/*
 * Wraps private anonymous mmap and turns MAP_FAILED into null, so callers have one failure value
 * to test; a zero size never reaches the system.
 */
#include "core/memory/PageMemory.h"

#include <sys/mman.h>

namespace memory_pages {

void* TakePages(size_t size) {
    if (size == 0) {
        return nullptr;
    }
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void ReleasePages(void* address, size_t size) {
    if (address == nullptr || size == 0) {
        return;
    }
    madvise(address, size, MADV_DONTNEED);
    munmap(address, size);
}

}  // namespace memory_pages
