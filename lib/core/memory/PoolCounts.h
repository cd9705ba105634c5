#pragma once
#include <cstdint>

// The element counts both kinds of pool keep, and the report line they
// share.
struct PoolCounts {
    // One element left the free list.
    void CountTaken();
    // One element went back to it.
    void CountGiven();
    // Writes "<kind>::Report: <name> : Used … Reserved …" for elements of
    // elementSize bytes, `reserved` of them, and adds the byte figures to
    // the totals.
    void ReportCounts(const char* kind, const char* name, int32_t reserved, int32_t elementSize,
                      int64_t& usedTotal, int64_t& freeTotal, int64_t& reservedTotal) const;

    int32_t used = 0;
    int32_t free = 0;
    int32_t maxUsed = 0;
};
