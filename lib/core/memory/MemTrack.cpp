/*
 * Formats one category's counters as a single log line and remembers the total, so that the next
 * line can show the change since this one.
 */
#include "core/memory/MemTrack.h"

#include "core/memory/MemoryLog.h"

void MemTrack::Report() {
    // An empty category returns before last is updated, so its next printed Diff is still measured
    // from the last line written.
    if (count == 0) {
        return;
    }
    const char* mark = total > last ? "+" : (total < last ? "-" : "=");
    const double mb = 1048576.0;
    // This is the average recorded size of a live block, not of an element, rounded down: 100
    // bytes in 3 blocks show as 33.
    const long long size = allocations != 0 ? total / allocations : 0;
    memory_log::Printf(
        "MemTrack::Report: %s : %-40s : Allocations: %8lld Count: %8lld  Size: %8lld  Total: "
        "%0.4f MB ALLOCALLTIME: %8lld FREECOUNT: %8lld Last: %0.4f MB Diff: %0.4f MB\n",
        mark, name, static_cast<long long>(allocations), static_cast<long long>(count), size,
        static_cast<double>(total) / mb, static_cast<long long>(allocAllTime),
        static_cast<long long>(freeCount), static_cast<double>(last) / mb,
        static_cast<double>(total - last) / mb);
    last = total;
}
