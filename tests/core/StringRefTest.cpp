/*
 * Checks name interning from StringRef down to the memory below it: equality and null names, the
 * case-folding comparison, the store that keeps one copy of each name, and the page arena.
 * Equality of names rests on pointers, so the store cases guard above all that a name keeps its
 * pointer when Compact moves it from the added names into the sorted table. Some cases make page
 * requests fail through a process-wide switch, which has to be reset or confined to a child
 * process.
 */
#include "core/text/StringRef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/PageArena.h"
#include "core/text/NamePool.h"
#include "platform/os/PageMemory.h"

TEST(StringRef, CaseVariantsInternToFirstSpelling) {
    // The first spelling seen is the one kept, so the names carry the test's own suffix; otherwise
    // another test could have interned a different spelling earlier.
    const StringRef first = InternName("Foo_StringRefTest");
    const StringRef second = InternName("FOO_STRINGREFTEST");
    const StringRef third("foo_stringreftest");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, third);
    EXPECT_STREQ(second.c_str(), "Foo_StringRefTest");
    EXPECT_NE(first, InternName("Foo_StringRefTest2"));
}

TEST(StringRef, NullAndEmptyNames) {
    // A null pointer and the word null in any case all give the one null name. The whole text has
    // to match, as the check on "nulls" below shows.
    const char* nullSpellings[] = {nullptr, "null", "NULL", "NuLl", "nUlL"};
    for (const char* spelling : nullSpellings) {
        const StringRef name = InternName(spelling);
        EXPECT_TRUE(name.IsNull());
        EXPECT_STREQ(name.c_str(), "null");
        EXPECT_EQ(name, StringRef());
    }
    const StringRef empty = InternName("");
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_STREQ(empty.c_str(), "");
    EXPECT_NE(empty, StringRef::NullName());
    EXPECT_NE(InternName("nulls"), StringRef::NullName());
}

TEST(StringRef, OrderAndHashFollowThePointer) {
    const StringRef a = InternName("HashA_StringRefTest");
    const StringRef b = InternName("hasha_stringreftest");
    EXPECT_EQ(std::hash<StringRef>()(a), std::hash<StringRef>()(b));
    // Neither may come before the other, or ordered containers would take two spellings of one
    // name for two keys.
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
}

TEST(NameLess, FoldsOnlyAsciiLettersAndSortsPrefixFirst) {
    EXPECT_EQ(NameLess::Compare("abc", "ABC"), 0);
    EXPECT_LT(NameLess::Compare("ab", "abc"), 0);
    EXPECT_GT(NameLess::Compare("Z", "_"), 0);  // 'Z' < '_' in bytes, 'z' > '_' folded
    EXPECT_GT(NameLess::Compare("z", "_"), 0);
    EXPECT_GT(NameLess::Compare("\xC4", "a"), 0);  // bytes compare unsigned
    // These two bytes differ by 0x20 just as 'A' and 'a' do, yet they lie outside ASCII and must
    // not be folded together.
    EXPECT_NE(NameLess::Compare("\xC4", "\xE4"), 0);
}

TEST(NameStore, CompactKeepsEveryAtomAndSortsTheTable) {
    NameStore store;
    std::vector<const char*> before;
    for (int i = 0; i < 1024; ++i) {
        // 10007 is prime and doesn't divide 7919, so the 1,024 numbers are all different and
        // arrive out of order: 0, 7919, 5831 and so on.
        before.push_back(store.Intern(("Name" + std::to_string(i * 7919 % 10007)).c_str()));
    }
    store.Compact();  // 1,024 added names: nothing happens
    EXPECT_EQ(store.TableSize(), 0u);
    EXPECT_EQ(store.AddedCount(), 1024u);

    // The 1,025th added name passes the threshold, so the next Compact does its work.
    before.push_back(store.Intern("Extra"));
    store.Compact();
    EXPECT_EQ(store.TableSize(), 1025u);
    EXPECT_EQ(store.AddedCount(), 0u);
    EXPECT_TRUE(
        std::is_sorted(store.TableBegin(), store.TableBegin() + store.TableSize(), NameLess()));
    for (int i = 0; i < 1024; ++i) {
        const std::string upper = "NAME" + std::to_string(i * 7919 % 10007);
        EXPECT_EQ(store.Intern(upper.c_str()), before[i]);
    }
    EXPECT_EQ(store.Intern("EXTRA"), before.back());
    EXPECT_STREQ(store.Intern("EXTRA"), "Extra");

    // A second round merges set and table from the back; the table names
    // keep their pointers and a name now in the table never gets a second
    // copy in the set.
    for (int i = 0; i < 1100; ++i) {
        store.Intern(("Other" + std::to_string(i)).c_str());
    }
    EXPECT_EQ(store.Intern("name0"), before[0]);
    EXPECT_EQ(store.AddedCount(), 1100u);
    store.Compact();
    // The 1,025 names already in the table plus the 1,100 added ones.
    EXPECT_EQ(store.TableSize(), 2125u);
    EXPECT_TRUE(
        std::is_sorted(store.TableBegin(), store.TableBegin() + store.TableSize(), NameLess()));
    EXPECT_EQ(store.Intern("extra"), before.back());
}

TEST(NameStore, RefusedTextBlockGivesNullWithoutAddingTheName) {
    NameStore store;
    EXPECT_NE(store.Intern("first"), nullptr);  // text and node blocks now exist
    // The next system request is the text arena's second block.
    std::string huge(NameStore::kTextFirstPages * PageArena::kPageSize, 'x');
    platform::os::FailPageRequestsForTesting(0, 1);
    // The text with its terminator is larger than the whole first block, so a new block has to be
    // requested, and that request is refused.
    EXPECT_EQ(store.Intern(huge.c_str()), nullptr);
    // Reset at once, since the setting would also reach the interning below and later cases.
    platform::os::FailPageRequestsForTesting(0, 0);
    EXPECT_EQ(store.AddedCount(), 1u);
    EXPECT_NE(store.Intern("second"), nullptr);
}

TEST(PageArena, OversizedRequestGetsAPowerOfTwoBlockOfItsOwn) {
    PageArena arena(NameStore::kTextFirstPages, NameStore::kTextLaterPages);
    const size_t first = NameStore::kTextFirstPages * PageArena::kPageSize;
    ASSERT_NE(arena.Allocate(first - 100), nullptr);
    ASSERT_EQ(arena.Blocks().size(), 1u);
    // 65,535 characters and the terminator don't fit into the 100 bytes left.
    auto* big = static_cast<uint8_t*>(arena.Allocate(65536));
    ASSERT_EQ(arena.Blocks().size(), 2u);
    // A request of exactly 65,536 bytes gets a block of twice that size, so the size goes to the
    // next power above it and leaves room for later requests.
    EXPECT_EQ(arena.Blocks()[1].size, 131072u);
    EXPECT_EQ(arena.Blocks()[1].base, big);
    auto* next = static_cast<uint8_t*>(arena.Allocate(10));
    EXPECT_EQ(next, big + 65536);  // the rest of that block
    // A small miss gets a later block of 16 pages.
    ASSERT_NE(arena.Allocate(65536 - 10), nullptr);
    // 65,536 + 10 + 65,526 is exactly 131,072, so the big block is full to the last byte and no
    // third one was needed yet. The single byte below has to open it.
    EXPECT_EQ(arena.Blocks().size(), 2u);
    arena.Allocate(1);
    ASSERT_EQ(arena.Blocks().size(), 3u);
    EXPECT_EQ(arena.Blocks()[2].size, 16 * PageArena::kPageSize);
    arena.ReleaseAll();
    EXPECT_TRUE(arena.Blocks().empty());
}

TEST(NameStore, CompactionBeyondTheReservationRelocatesTheTable) {
    constexpr size_t kReserved = 4096;  // a small reservation, same rules
    NameStore store(kReserved);
    std::vector<const char*> early;
    for (int i = 0; i < 2000; ++i) {
        early.push_back(store.Intern(("early" + std::to_string(i)).c_str()));
    }
    store.Compact();
    const char* const* firstTable = store.TableBegin();
    char name[32];
    for (size_t i = 0; i < kReserved; ++i) {
        std::snprintf(name, sizeof(name), "bulk%zu", i);
        store.Intern(name);
    }
    store.Compact();  // 2,000 + 4,096 entries no longer fit the reservation
    // Only the table of pointers has moved; the name texts stay where they are, which the loop
    // below checks on a sample.
    EXPECT_NE(store.TableBegin(), firstTable);
    ASSERT_EQ(store.TableSize(), 2000 + kReserved);
    EXPECT_TRUE(
        std::is_sorted(store.TableBegin(), store.TableBegin() + store.TableSize(), NameLess()));
    for (int i = 0; i < 2000; i += 97) {
        EXPECT_EQ(store.Intern(("EARLY" + std::to_string(i)).c_str()), early[i]);
    }
    // Every later compaction relocates again and still keeps the atoms.
    for (int i = 0; i < 1500; ++i) {
        store.Intern(("late" + std::to_string(i)).c_str());
    }
    store.Compact();
    EXPECT_EQ(store.TableSize(), 3500 + kReserved);
    EXPECT_EQ(store.Intern("early0"), early[0]);
}

TEST(NameStoreDeathTest, RefusedRelocationEndsTheProcessWithCode80) {
    // Runs in a child process, so neither the exit nor the refused page request affects the other
    // tests.
    EXPECT_EXIT(
        {
            NameStore store(1024);
            for (int i = 0; i < 1100; ++i) {
                // 1,100 names exceed both the threshold of 1,024 and the reservation of 1,024, so
                // Compact has to relocate the table and runs into the refusal.
                store.Intern(("n" + std::to_string(i)).c_str());
            }
            platform::os::FailPageRequestsForTesting(0, 1);
            store.Compact();
        },
        testing::ExitedWithCode(80), "");
}
