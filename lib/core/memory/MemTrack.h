#pragma once
#include <cstdint>

// Counters of one memory category.  Figures are 64-bit so that a long session
// can't wrap them.
struct MemTrack {
    const char* name = "undefined";
    int64_t count = 0;         // sum of element counts over live blocks
    int64_t total = 0;         // bytes of live blocks, headers not included
    int64_t last = 0;          // total when the category was last reported
    int64_t allocations = 0;   // live blocks
    int64_t freeCount = 0;     // blocks freed since start
    int64_t allocAllTime = 0;  // blocks allocated since start

    // Writes the category's report line (nothing when count is 0) and moves
    // last up to total.
    void Report();
};
