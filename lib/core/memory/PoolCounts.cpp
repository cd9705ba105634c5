/*
 * Moves each element between used and free as a pool takes and gives, leaving their sum unchanged,
 * and prints the counts with their sizes.
 */
#include "core/memory/PoolCounts.h"

#include "core/memory/MemoryLog.h"

void PoolCounts::CountTaken() {
    used += 1;
    if (used > maxUsed) {
        maxUsed = used;
    }
    free -= 1;
}

void PoolCounts::CountGiven() {
    used -= 1;
    free += 1;
}

void PoolCounts::ReportCounts(const char* kind, const char* name, int32_t reserved,
                              int32_t elementSize, int64_t& usedTotal, int64_t& freeTotal,
                              int64_t& reservedTotal) const {
    // The 64-bit factor widens the products below: 100,000 elements of 30,000 bytes make
    // 3,000,000,000, beyond int32_t.
    const int64_t z = elementSize;
    usedTotal += used * z;
    freeTotal += free * z;
    reservedTotal += reserved * z;
    // A k here is 1,000 bytes, rounded down.
    memory_log::Printf(
        "%s::Report: %-30s : Used: %6d (%6lldk) MaxUsed: %6d Free: %6d (%6lldk) Reserved: %6d "
        "@ %4d = (%6lldk)\n",
        kind, name, used, static_cast<long long>(used * z / 1000), maxUsed, free,
        static_cast<long long>(free * z / 1000), reserved, elementSize,
        static_cast<long long>(reserved * z / 1000));
}
