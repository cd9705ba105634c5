/*
 * Writes the whole memory report: the categories that hold bytes, the arena summary and then the
 * pools. It picks the largest category not yet written in each round, using a fixed array on the
 * stack. MemTrack::Report moves each written category's last figure, so running a report changes
 * what the next one shows as Diff.
 */
#include "core/memory/MemoryLog.h"
#include "core/memory/MyMem.h"
#include "core/memory/MyPool.h"

void MyMem::Report() {
    // Categories largest first (ties to the lower number), without a sorting
    // structure: the report must not allocate.
    bool written[kMemCategoryCount] = {};
    int64_t sum = 0;
    for (int32_t round = 0; round < kMemCategoryCount; ++round) {
        int32_t best = -1;
        for (int32_t c = 0; c < kMemCategoryCount; ++c) {
            // The strict comparison keeps the earlier category on a tie: totals 5, 9, 9 are
            // written in the order 1, 2, 0.
            if (!written[c] && (best < 0 || tracks_[c].total > tracks_[best].total)) {
                best = c;
            }
        }
        if (best < 0 || tracks_[best].total <= 0) {
            break;
        }
        written[best] = true;
        sum += tracks_[best].total;
        tracks_[best].Report();
    }
    // Adds 32 bytes per live block to the category totals, which leave headers out. Blocks in the
    // general heap count here too.
    sum += 32 * liveBlocks_;
    const double mb = 1048576.0;
    const auto used = static_cast<int64_t>(ArenaUsed());
    memory_log::Printf("MyMem::Report: OUR BUFFER SIZE AVAILABLE: %4.2f MB\n",
                       static_cast<double>(arenaSize_) / mb);
    memory_log::Printf("MyMem::Report: BUFFER SIZE CONSUMED     : %4.2f MB\n",
                       static_cast<double>(used) / mb);
    memory_log::Printf("MyMem::Report: MEMORY ALLOCATED         : %4.2f MB\n",
                       static_cast<double>(sum) / mb);
    memory_log::Printf("MyMem::Report: MEMORY UNUSED            : %4.2f MB\n",
                       static_cast<double>(used - sum) / mb);
    if (pools != nullptr) {
        pools->Report();
    }
}
