#pragma once
#include <cstddef>

namespace platform::os {

// Page-granular memory straight from the system, in the reserve / commit /
// decommit / release steps of the original platform.  Sizes are rounded up
// to whole pages.
constexpr size_t kPageSize = 4096;

size_t RoundUpToPages(size_t bytes);

// Reserves address space without backing memory; null on failure.
void* ReservePages(size_t bytes);
// Makes [address, address + bytes) of a reservation readable and writable
// (zero-filled on first touch).
bool CommitPages(void* address, size_t bytes);
// Returns the memory behind the range to the system; the range stays reserved.
bool DecommitPages(void* address, size_t bytes);
// Releases a whole reservation (address and size as reserved).
bool ReleasePages(void* address, size_t bytes);
// Reserve and commit in one step; null on failure.
void* AllocatePages(size_t bytes);

// Headless form: the next `count` reserve/allocate requests fail after
// `skip` further requests have succeeded (count 0 switches it off).
void FailPageRequestsForTesting(int skip, int count);

}  // namespace platform::os
