/*
 * Tests the memory manager from single blocks up to its fatal errors. An allocation goes to the
 * arena, or to the general heap when the arena has no room, and the tag in the header in front of
 * each block tells which. Free reads that header to lower the right counters, so the tests compare
 * counters before and after. Fatal cases run in a death test's child process, which leaves the
 * parent's manager intact. The warning writer and the log sink are shared by the whole process, so
 * tests that replace them put them back.
 */
#include "core/memory/MyMem.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/diagnostics/Output.h"
#include "core/memory/MemoryTestSupport.h"
#include "core/memory/MyPool.h"
#include "platform/os/PageMemory.h"

namespace {

class MyMemTest : public MyMemFixture {};

TEST_F(MyMemTest, BlocksCarryTheirHeaderAndCount) {
    // Holding a reference lets the checks below see each change to the category's record. Its name
    // stays "undefined" until the first allocation.
    const MemTrack& track = mem_->Track(MemCategory::Meshpose);
    EXPECT_STREQ(track.name, "undefined");
    const int64_t live = mem_->LiveBlocks();
    const int64_t arena = mem_->ArenaBytes();
    void* p = mem_->Alloc(MemCategory::Meshpose, 152, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    const MyMem::BlockHeader* h = MyMem::HeaderOf(p);
    EXPECT_EQ(h->tag, MyMem::kArenaTag);
    EXPECT_EQ(h->category, 29);
    EXPECT_EQ(h->elementSize, 152);
    EXPECT_EQ(h->count, 3);
    uint8_t raw[16];
    // Copied as raw bytes to check how the header lies in memory, not just its field values.
    std::memcpy(raw, h, 16);
    EXPECT_EQ(raw[0], 0xB4);  // little-endian tag word first
    EXPECT_EQ(raw[3], 0x1A);
    EXPECT_STREQ(track.name, "Meshpose");
    EXPECT_EQ(track.count, 3);
    EXPECT_EQ(track.total, 456);
    EXPECT_EQ(track.allocations, 1);
    EXPECT_EQ(track.allocAllTime, 1);
    EXPECT_EQ(mem_->LiveBlocks(), live + 1);
    // The arena's figure includes the 16-byte header, the category's total doesn't: 152 x 3 = 456
    // against 472.
    EXPECT_EQ(mem_->ArenaBytes(), arena + 456 + 16);
    mem_->Free(p);
    EXPECT_EQ(track.count, 0);
    EXPECT_EQ(track.total, 0);
    EXPECT_EQ(track.allocations, 0);
    EXPECT_EQ(track.freeCount, 1);
    // Free lowers the live figures but leaves the all-time count alone.
    EXPECT_EQ(track.allocAllTime, 1);
    EXPECT_EQ(mem_->LiveBlocks(), live);
    EXPECT_EQ(mem_->ArenaBytes(), arena);
}

// An empty block still has its own header, so two of them have different addresses and cost 2 x 16
// = 32 bytes.
TEST_F(MyMemTest, ZeroCountGivesADistinctEmptyBlock) {
    const int64_t arena = mem_->ArenaBytes();
    void* a = mem_->Alloc(MemCategory::Char, 1, 0);
    void* b = mem_->Alloc(MemCategory::Char, 1, 0);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
    const MemTrack& track = mem_->Track(MemCategory::Char);
    EXPECT_EQ(track.allocations, 2);
    EXPECT_EQ(track.count, 0);
    EXPECT_EQ(track.total, 0);
    EXPECT_EQ(mem_->ArenaBytes(), arena + 32);
    mem_->Free(a);
    mem_->Free(b);
    EXPECT_EQ(mem_->ArenaBytes(), arena);
}

TEST_F(MyMemTest, FreeOfNullChangesNothing) {
    const int64_t live = mem_->LiveBlocks();
    mem_->Free(nullptr);
    mem_->FreePages(nullptr, 4096);
    EXPECT_EQ(mem_->LiveBlocks(), live);
}

// The comparison is exact: 110 and 36 differ only in one letter's case, and 39 ends in a space.
// 151 is the last valid number, and numbers outside the range on either side give "unknown".
TEST_F(MyMemTest, CategoryNamesAreExact) {
    const struct {
        int32_t category;
        const char* name;
    } cases[] = {
        {0, "CustomUV"},        {10, "AnimationOption *"}, {13, "Material *"},
        {14, "const char **"},  {17, "Vector3d<float>"},   {37, "VertexBufferReference buffer"},
        {39, "Int "},           {110, "Asciidatabase"},    {36, "AsciiDatabase"},
        {151, "AnimTransform"}, {152, "unknown"},          {-1, "unknown"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(MyMem::CategoryName(c.category), c.name) << c.category;
    }
}

TEST_F(MyMemTest, PagesComeStraightFromTheSystem) {
    const int64_t live = mem_->LiveBlocks();
    const size_t used = mem_->ArenaUsed();
    auto* pages = static_cast<uint8_t*>(mem_->AllocPages(1 << 20));
    ASSERT_NE(pages, nullptr);
    pages[0] = 1;
    // Writing the first and last byte shows that the full length is usable. Neither the block
    // count nor the arena's use may change.
    pages[(1 << 20) - 1] = 2;
    EXPECT_EQ(mem_->LiveBlocks(), live);
    EXPECT_EQ(mem_->ArenaUsed(), used);
    mem_->FreePages(pages, 1 << 20);
}

TEST_F(MyMemTest, InstanceIsTheLatestManager) {
    EXPECT_EQ(MyMem::Instance(), mem_.get());
}

// Blocks from the general heap once the arena is full.
class MyMemFallbackTest : public MyMemFixture {
protected:
    // Static because it is installed as a plain function, without an object. The text it collects
    // is static as well, outlives each test and must be cleared in SetUp.
    static void Warn(int level, const char* text) {
        warnings_ += std::to_string(level) + ":" + text;
    }
    void SetUp() override {
        MyMemFixture::SetUp();
        warnings_.clear();
    }
    void TearDown() override {
        // Removed before the manager goes away, so no later test reaches this writer.
        memory_log::InstallWarningWriter(nullptr);
        MyMemFixture::TearDown();
    }
    // Fills the arena down to less than one block: each size is taken until it
    // comes from the general heap.
    void FillArena() {
        // Falling sizes fill the gaps the larger ones leave. The last is 1008 bytes, which with
        // its 16-byte header makes exactly one 1024-byte block, so when it is refused not even one
        // block is free.
        for (int32_t size : {1 << 20, 64 << 10, 4 << 10, 1024 - 16}) {
            for (;;) {
                void* p = mem_->Alloc(MemCategory::FileMemory, size, 1);
                // The block that ends each round comes from the general heap and is kept too, so
                // four heap blocks are live after filling.
                filler_.push_back(p);
                if (MyMem::HeaderOf(p)->tag == MyMem::kHeapTag) {
                    break;
                }
            }
        }
    }
    void FreeFiller() {
        for (void* p : filler_) {
            mem_->Free(p);
        }
        filler_.clear();
    }
    static std::string warnings_;
    std::vector<void*> filler_;
};
std::string MyMemFallbackTest::warnings_;

TEST_F(MyMemFallbackTest, FullArenaFallsBackToTheGeneralHeap) {
    FillArena();
    const int64_t arena = mem_->ArenaBytes();
    const int64_t heap = mem_->HeapBytes();
    void* p = mem_->Alloc(MemCategory::UserData, 1000, 2);  // two blocks: no room left
    EXPECT_EQ(MyMem::HeaderOf(p)->tag, MyMem::kHeapTag);
    // 1000 x 2 bytes and the header make 2016. The figure is compared with the earlier one because
    // the filler already has blocks in the general heap.
    EXPECT_EQ(mem_->HeapBytes(), heap + 2016);
    mem_->Free(p);
    EXPECT_EQ(mem_->HeapBytes(), heap);
    EXPECT_EQ(mem_->ArenaBytes(), arena);
    FreeFiller();
    EXPECT_EQ(mem_->HeapBytes(), 0);
    EXPECT_TRUE(warnings_.empty());  // no performance monitor, no warning
}

TEST_F(MyMemFallbackTest, WarningFollowsTotalsMovingMoreThan200000Bytes) {
    FillArena();
    // Installed only after the arena is full, so the filler's own fallbacks write nothing into
    // warnings_.
    memory_log::InstallWarningWriter(&Warn);
    void* first_block = mem_->Alloc(MemCategory::UserData, 2000, 1);
    EXPECT_EQ(MyMem::HeaderOf(first_block)->tag, MyMem::kHeapTag);
    const std::string first = warnings_;
    EXPECT_EQ(first.rfind("1:MEMWARN: ", 0), 0u) << first;
    EXPECT_NE(first.find(" MB "), std::string::npos);
    EXPECT_NE(first.find("(BLOCK: "), std::string::npos);
    EXPECT_EQ(first.back(), '\n');
    // A small fallback moves the total by less than the step: no line.
    // Fallbacks while the total stays within 200,000 bytes of the warned one
    // write nothing; the first one past it writes again.
    void* a = mem_->Alloc(MemCategory::UserData, 100000, 1);
    void* b = mem_->Alloc(MemCategory::UserData, 90000, 1);
    EXPECT_EQ(warnings_, first);
    void* c = mem_->Alloc(MemCategory::UserData, 10000, 1);  // 192,048 before it
    EXPECT_EQ(warnings_, first);
    // The total is compared before the new block is added to it. Since the warning, the blocks
    // have added 2016 + 100,016 + 90,016 = 192,048 bytes, so c stays silent; its 10,016 bring the
    // sum to 202,064, so d warns.
    void* d = mem_->Alloc(MemCategory::UserData, 2000, 1);  // 202,064 before it
    EXPECT_GT(warnings_.size(), first.size());
    for (void* p : {first_block, a, b, c, d}) {
        mem_->Free(p);
    }
    FreeFiller();
}

TEST_F(MyMemFallbackTest, WarningLineShowsTheTotalsBeforeTheBlock) {
    MyPoolLimits small;
    small.max_custom_allocations = small.max_textures = small.max_materials = 1000;
    // The arena is too small for the 3 MB block below, so there is no need to fill it first.
    Rebuild(small, 1 << 20);
    memory_log::InstallWarningWriter(&Warn);
    const double mb = 1048576.0;
    char expected[256];
    // Built before the allocation because the line shows the totals without the new block. Nothing
    // is in the general heap yet, so the first two figures use the same value and the third is
    // zero.
    std::snprintf(expected, sizeof expected, "1:MEMWARN: %0.0f MB %0.2f %0.2f (BLOCK: %0.2fMB)\n",
                  static_cast<double>(mem_->ArenaBytes()) / mb,
                  static_cast<double>(mem_->ArenaBytes()) / mb, 0.0,
                  static_cast<double>(mem_->ArenaUsed()) / mb);
    void* p = mem_->Alloc(MemCategory::UserData, 3 << 20, 1);
    EXPECT_EQ(warnings_, expected);
    EXPECT_EQ(mem_->HeapBytes(), (3 << 20) + 16);
    mem_->Free(p);
}

TEST_F(MyMemTest, OverwrittenTagIsFatalAndChangesNoCounter) {
    void* p = mem_->Alloc(MemCategory::Decal, 2944, 1);
    // Taken while the block is intact: live blocks, arena bytes, then one allocation of 2944 bytes
    // and no release. The child must print the same figures after the failed release, which shows
    // that the tag is checked before any counter moves.
    const std::string figures =
        std::to_string(mem_->LiveBlocks()) + " " + std::to_string(mem_->ArenaBytes()) + " 1 2944 0";
    EXPECT_EXIT(
        {
            static MyMem* mem = mem_.get();
            struct sigaction action {};
            action.sa_handler = [](int) {
                // The handler runs when the fatal error raises SIGTRAP. A signal handler can't
                // capture anything, so it reaches the manager through the static pointer.
                const MemTrack& t = mem->Track(MemCategory::Decal);
                std::fprintf(stderr, "counters %lld %lld %lld %lld %lld\n",
                             static_cast<long long>(mem->LiveBlocks()),
                             static_cast<long long>(mem->ArenaBytes()),
                             static_cast<long long>(t.allocations), static_cast<long long>(t.total),
                             static_cast<long long>(t.freeCount));
            };
            sigaction(SIGTRAP, &action, nullptr);
            std::fprintf(stderr, "before %lld %lld 1 2944 0\n",
                         static_cast<long long>(mem->LiveBlocks()),
                         static_cast<long long>(mem->ArenaBytes()));
            std::memset(static_cast<uint8_t*>(p) - 16, 0x5A, 4);
            mem->Free(p);
        },
        EndedByFatalError,
        "before " + figures + "\nFatal error: REF109900\ncounters " + figures + "\n");
    // The tag was overwritten only in the child's copy of memory, so the parent can release the
    // block as usual.
    mem_->Free(p);
}

TEST_F(MyMemTest, CheckTagAcceptsBothBlockTags) {
    MyMem::BlockHeader arena{MyMem::kArenaTag, 0, 0, 0};
    MyMem::BlockHeader heap{MyMem::kHeapTag, 0, 0, 0};
    mem_->CheckTag(&arena);
    mem_->CheckTag(&heap);
    // The lowest byte is B5 where the arena's tag has B4, so a near match must be refused as well.
    MyMem::BlockHeader bad{0x1A98D0B5, 0, 0, 0};
    EXPECT_EXIT(mem_->CheckTag(&bad), EndedByFatalError, "REF109900");
}

TEST_F(MyMemTest, ImpossibleRequestsAreFatal) {
    // Covers a negative size, a negative count and the first category number past the last valid
    // one.
    EXPECT_EXIT(mem_->Alloc(MemCategory::Char, -1, 4), EndedByFatalError, "REF109904");
    EXPECT_EXIT(mem_->Alloc(MemCategory::Char, 4, -1), EndedByFatalError, "REF109904");
    EXPECT_EXIT(mem_->Alloc(static_cast<MemCategory>(152), 4, 1), EndedByFatalError, "REF109904");
    // Twice SIZE_MAX / 2 + 1 wraps to 0 in size_t, so an unchecked product would look like a tiny
    // request.
    EXPECT_EXIT(mem_->AllocStorage(MemCategory::Char, 1, 2, SIZE_MAX / 2 + 1), EndedByFatalError,
                "REF109904");
}

// Uses no fixture, since each manager is built inside the child and is expected to fail there. The
// third case asks for a valid size, so only the refused page request can stop it.
TEST(MyMemArena, RefusedArenaIsFatal) {
    EXPECT_EXIT(MyMem mem(0), EndedByFatalError, "REF109902");
    EXPECT_EXIT(MyMem mem(-5), EndedByFatalError, "REF109902");
    EXPECT_EXIT(
        {
            platform::os::FailPageRequestsForTesting(0, 1);
            MyMem mem(1 << 20);
        },
        EndedByFatalError, "REF109902");
}

// The manager already has its arena here, so the refusal hits the direct page request. It ends
// with the same code as a refused arena.
TEST_F(MyMemTest, RefusedPagesAreFatal) {
    EXPECT_EXIT(
        {
            platform::os::FailPageRequestsForTesting(0, 1);
            mem_->AllocPages(4096);
        },
        EndedByFatalError, "REF109902");
}

TEST_F(MyMemTest, ReportsGoToTheEngineLogByDefault) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mymem_log_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        // Removes the fixture's capture so the report goes to the default log, and keeps it to be
        // put back afterwards.
        MemoryLogSink* capture = memory_log::Install(nullptr);
        EngineLogFile log;
        ASSERT_TRUE(log.Open((dir / "engine3d.txt").string()));
        mem_->Report();
        // Closed before the file is read back, so that the whole report is in it.
        log.Close();
        memory_log::Install(capture);
    }
    std::ifstream in(dir / "engine3d.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("MemTrack::Report: + : Material "), std::string::npos);
    EXPECT_NE(text.find("MyPool::Report: MaxHide: 0 MaxSwap: 0\n"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
