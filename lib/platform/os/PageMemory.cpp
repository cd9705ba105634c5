/*
 * Hands out zero-filled pages through mmap, with protection changes standing for commit and
 * decommit. No record of ranges is kept, so callers must remember each address and size. Two
 * counters let tests make reserve and allocate requests fail.
 */
#include "platform/os/PageMemory.h"

#include "platform/FileLocal.h"

#include <sys/mman.h>

#include <atomic>

namespace platform::os {

namespace {
namespace FILE_LOCAL {
std::atomic<int> g_skipBeforeFailure{0};
std::atomic<int> g_failuresLeft{0};

// With skip 2 and count 1, two requests pass, the third is refused and later ones pass. Skips are
// used up only while failures remain.
bool RequestRefused() {
    if (g_failuresLeft.load() <= 0) {
        return false;
    }
    if (g_skipBeforeFailure.load() > 0) {
        --g_skipBeforeFailure;
        return false;
    }
    --g_failuresLeft;
    return true;
}
}  // namespace FILE_LOCAL
}  // namespace

// Examples: 0 stays 0, 1 and 4096 give 4096, 4097 gives 8192.
size_t RoundUpToPages(size_t bytes) {
    return (bytes + kPageSize - 1) / kPageSize * kPageSize;
}

void* ReservePages(size_t bytes) {
    if (bytes == 0 || FILE_LOCAL::RequestRefused()) {
        return nullptr;
    }
    void* address = mmap(nullptr, RoundUpToPages(bytes), PROT_NONE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return address == MAP_FAILED ? nullptr : address;
}

// Only the size is rounded; mprotect needs address itself to be page-aligned.
bool CommitPages(void* address, size_t bytes) {
    if (address == nullptr) {
        return false;
    }
    return bytes == 0 || mprotect(address, RoundUpToPages(bytes), PROT_READ | PROT_WRITE) == 0;
}

bool DecommitPages(void* address, size_t bytes) {
    if (address == nullptr) {
        return false;
    }
    const size_t size = RoundUpToPages(bytes);
    if (size == 0) {
        return true;
    }
    // MADV_DONTNEED drops the contents of these private pages, so they read as zero when committed
    // again; PROT_NONE then makes stray accesses fault.
    return madvise(address, size, MADV_DONTNEED) == 0 && mprotect(address, size, PROT_NONE) == 0;
}

bool ReleasePages(void* address, size_t bytes) {
    if (address == nullptr) {
        return false;
    }
    return munmap(address, RoundUpToPages(bytes)) == 0;
}

void* AllocatePages(size_t bytes) {
    // A zero-byte request returns before RequestRefused, so it uses up neither counter.
    if (bytes == 0 || FILE_LOCAL::RequestRefused()) {
        return nullptr;
    }
    void* address = mmap(nullptr, RoundUpToPages(bytes), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return address == MAP_FAILED ? nullptr : address;
}

void FailPageRequestsForTesting(int skip, int count) {
    FILE_LOCAL::g_skipBeforeFailure = skip;
    FILE_LOCAL::g_failuresLeft = count;
}

}  // namespace platform::os
