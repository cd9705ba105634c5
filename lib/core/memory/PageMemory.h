#pragma once
#include <cstddef>

// Committed read-write pages straight from the system, outside every engine
// counter.  Used for the engine arena and for large file buffers.
namespace memory_pages {

// Answers size bytes of zeroed read-write memory, or null when the system refuses.
void* TakePages(size_t size);

// Decommits and releases a region answered by TakePages; null is ignored.
void ReleasePages(void* address, size_t size);

}  // namespace memory_pages
