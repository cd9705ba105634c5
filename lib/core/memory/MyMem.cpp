/*
 * Hands out counted memory blocks, first from an arena taken from the system and then from the
 * general heap. Alloc and AllocStorage check the request and pass it to AllocBlock, which writes a
 * header in front of the caller's memory and updates the category's counters. Free finds that
 * header again, takes the same amounts off and uses the tag to return the block to the heap it
 * came from. The constructor must publish the manager before it sets up the pools, and the
 * destructor must drop the pools while the arena still exists.
 */
#include "core/memory/MyMem.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/Services.h"
#include "core/diagnostics/CrashFilter.h"
#include "core/memory/MemoryLog.h"
#include "core/memory/MyPool.h"
#include "platform/os/PageMemory.h"

MyMem::MyMem(int32_t arenaSize, const MyPoolLimits& limits) : arenaSize_(arenaSize) {
    if (arenaSize > 0) {
        regionSize_ = static_cast<size_t>(arenaSize);
        region_ = platform::os::AllocatePages(regionSize_);
    }
    // A size of zero or less skips the page request and lands here too, so a manager can't exist
    // without an arena.
    if (region_ == nullptr) {
        RaiseFatalError("REF109902");
    }
    arenaBase_ = region_;
    arena_.ArenaSetRegion(arenaBase_, regionSize_);
    arenaBase_ = nullptr;
    // The newest manager is the process-wide one (its owner keeps it).
    Services::Exchange<MyMem>(this);
    // A failed allocation leaves pools null instead of throwing, which is why the destructor and
    // Report test it.
    pools.reset(new (std::nothrow) MyPool());
    if (pools != nullptr) {
        pools->SetUp(*this, limits);
    }
}

// Makes this manager current while its pools are torn down, then puts back whichever was current
// before. If that was this one, the slot ends up null.
MyMem::~MyMem() {
    // The pools reach their manager through the process-wide slot.
    MyMem* current = Services::Exchange<MyMem>(this);
    if (pools != nullptr) {
        pools->TearDown();
        pools.reset();
    }
    // The arena lets go of the region before the pages are returned, so it never holds an address
    // that is gone.
    arena_.ArenaSetRegion(nullptr, 0);
    if (region_ != nullptr) {
        platform::os::DecommitPages(region_, regionSize_);
        platform::os::ReleasePages(region_, regionSize_);
    }
    Services::Exchange<MyMem>(current == this ? nullptr : current);
}

MyMem* MyMem::Instance() {
    return Services::Get<MyMem>();
}

const char* MyMem::CategoryName(int32_t category) {
    // The unsigned cast lets one comparison catch both ends: -1 becomes 4294967295 and fails it.
    if (static_cast<uint32_t>(category) >= static_cast<uint32_t>(kMemCategoryCount)) {
        return "unknown";
    }
    return kMemCategoryNames[category];
}

void* MyMem::Alloc(MemCategory category, int32_t elementSize, int32_t count) {
    // A negative size would turn into a huge size_t, so 0 stands in for the storage size. The
    // negative elementSize is still passed on, and AllocStorage rejects it.
    return AllocStorage(category, elementSize, count, elementSize < 0 ? 0 : elementSize);
}

void* MyMem::AllocStorage(MemCategory category, int32_t elementSize, int32_t count,
                          size_t storageSize) {
    const auto c = static_cast<int32_t>(category);
    // Size arithmetic is checked: a request that can't be expressed is never
    // served as a smaller block.
    size_t bytes = 0;
    // For 10 elements recorded at 4 bytes but stored in 8, bytes becomes 80 and then 96 with the
    // header. A count of 0 is allowed and gives a block of 16 header bytes.
    if (static_cast<uint32_t>(c) >= static_cast<uint32_t>(kMemCategoryCount) || elementSize < 0 ||
        count < 0 || __builtin_mul_overflow(storageSize, static_cast<size_t>(count), &bytes) ||
        __builtin_add_overflow(bytes, kHeaderSize, &bytes)) {
        RaiseFatalError("REF109904");
    }
    return AllocBlock(c, elementSize, count, bytes);
}

void* MyMem::AllocBlock(int32_t category, int32_t elementSize, int32_t count, size_t blockSize) {
    liveBlocks_ += 1;
    // Uses the recorded size, not blockSize, so that Free can work out the same figure from the
    // header alone. With size 4 and count 10 it's 56, even if the block takes 96.
    const int64_t recorded =
        static_cast<int64_t>(elementSize) * count + static_cast<int64_t>(kHeaderSize);
    auto* header = static_cast<BlockHeader*>(heap_.Alloc(blockSize));
    if (header != nullptr) {
        header->tag = kArenaTag;
        arenaBytes_ += recorded;
    } else {
        WarnHeapFallback();
        header = static_cast<BlockHeader*>(std::malloc(blockSize));
        if (header == nullptr) {
            RaiseFatalError("REF109904");
        }
        header->tag = kHeapTag;
        heapBytes_ += recorded;
    }
    header->category = category;
    header->elementSize = elementSize;
    header->count = count;
    MemTrack& track = tracks_[category];
    track.allocAllTime += 1;
    track.allocations += 1;
    track.count += count;
    track.total += static_cast<int64_t>(elementSize) * count;
    track.name = CategoryName(category);
    return reinterpret_cast<uint8_t*>(header) + kHeaderSize;
}

void MyMem::WarnHeapFallback() {
    memory_log::WarningWriter writer = memory_log::CurrentWarningWriter();
    if (writer == nullptr) {
        return;
    }
    const int64_t total = arenaBytes_ + heapBytes_;
    const int64_t moved = total - lastWarnTotal_;
    // Stays quiet until the total has moved by more than kWarnStep in either direction since the
    // last warning: from 1000000, a total of 1200000 is silent and 1200001 is written.
    if (moved <= kWarnStep && moved >= -kWarnStep) {
        return;
    }
    lastWarnTotal_ = total;
    const double mb = 1048576.0;
    char text[256];
    std::snprintf(text, sizeof text, "MEMWARN: %0.0f MB %0.2f %0.2f (BLOCK: %0.2fMB)\n",
                  static_cast<double>(total) / mb, static_cast<double>(arenaBytes_) / mb,
                  static_cast<double>(heapBytes_) / mb, static_cast<double>(ArenaUsed()) / mb);
    writer(1, text);
}

void MyMem::CheckTag(const void* header) const {
    const auto* h = static_cast<const BlockHeader*>(header);
    if (h->tag != kArenaTag && h->tag != kHeapTag) {
        RaiseFatalError("REF109900");
    }
}

void MyMem::Free(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    auto* header = const_cast<BlockHeader*>(HeaderOf(pointer));
    CheckTag(header);
    // Worked out before the block is released, because the header goes with it.
    const int64_t bytes = static_cast<int64_t>(header->elementSize) * header->count;
    liveBlocks_ -= 1;
    // Guards the index into tracks_. A block with an unknown category is still freed, but no
    // category counter changes.
    if (static_cast<uint32_t>(header->category) < static_cast<uint32_t>(kMemCategoryCount)) {
        MemTrack& track = tracks_[header->category];
        track.count -= header->count;
        track.total -= bytes;
        track.freeCount += 1;
        track.allocations -= 1;
    }
    if (header->tag == kArenaTag) {
        arenaBytes_ -= bytes + static_cast<int64_t>(kHeaderSize);
        heap_.Free(header);
    } else {
        heapBytes_ -= bytes + static_cast<int64_t>(kHeaderSize);
        std::free(header);
    }
}

void* MyMem::AllocPages(size_t size) {
    if (size == 0) {
        return nullptr;
    }
    void* p = platform::os::AllocatePages(size);
    if (p == nullptr) {
        RaiseFatalError("REF109902");
    }
    return p;
}

// The size must be the one given to AllocPages, since no header records it.
void MyMem::FreePages(void* address, size_t size) {
    if (address == nullptr) {
        return;
    }
    platform::os::DecommitPages(address, size);
    platform::os::ReleasePages(address, size);
}

void MyMem::PoolShutdown(const char* poolName) {
    memory_log::Printf(
        "MyMem::PoolShutdown: ============ OUT OF POOL MEMORY FOR POOL: %s "
        "====================\n",
        poolName);
    Report();
    memory_log::Printf(
        "MyMem::PoolShutdown: ============ OUT OF POOL MEMORY FOR POOL: %s "
        "====================\n",
        poolName);
    // Flushes before the fatal error ends the process, so a sink that buffers can still write out
    // the report.
    memory_log::Flush();
    char text[512];
    std::snprintf(text, sizeof text, "REF109901: Engine3d used up memory pool (%s)", poolName);
    RaiseFatalError(text);
}
