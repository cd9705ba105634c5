/*
 * Checks the manager's typed creation calls: single objects, arrays, zeroed buffers and plain
 * arrays. The test types append to one shared string from their constructors and destructors, so
 * the number and order of those calls can be compared as text. The fixture empties that string
 * before each test. Block headers and category tracks then show that the recorded sizes come from
 * the memory kind passed in, not from the C++ type.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/memory/MemoryTestSupport.h"
#include "core/memory/MyMem.h"
#include "core/text/StringRef.h"

namespace {

std::string g_typedEvents;

// Writes "c" or "d" and the id, so creating and destroying number 7 reads "c7d7". The destructor
// uses the id held at that moment, which lets a test renumber objects after construction.
struct Tracked {
    explicit Tracked(int id = 0) : id(id) { g_typedEvents += "c" + std::to_string(id); }
    ~Tracked() { g_typedEvents += "d" + std::to_string(id); }
    int id;
    char pad[20];
};

struct Polymorphic {
    virtual ~Polymorphic() { g_typedEvents += "base"; }
};
struct Derived : Polymorphic {
    ~Derived() override { g_typedEvents += "derived"; }
};

class TypedCreationTest : public MyMemFixture {
protected:
    void SetUp() override {
        MyMemFixture::SetUp();
        g_typedEvents.clear();
    }
};

TEST_F(TypedCreationTest, OneObjectIsOneBlockOfItsKind) {
    Tracked* t = mem_->New<Tracked>(memkind::Rendercore, 7);
    EXPECT_EQ(g_typedEvents, "c7");
    const MyMem::BlockHeader* h = MyMem::HeaderOf(t);
    EXPECT_EQ(h->category, static_cast<int32_t>(MemCategory::Rendercore));
    // The kind's figure is recorded, although a Tracked is far smaller.
    EXPECT_EQ(h->elementSize, 403640);
    EXPECT_EQ(h->count, 1);
    // A reference, so the checks after Delete read the updated figures.
    const MemTrack& track = mem_->Track(MemCategory::Rendercore);
    EXPECT_EQ(track.allocations, 1);
    EXPECT_EQ(track.total, 403640);
    mem_->Delete(t);
    EXPECT_EQ(g_typedEvents, "c7d7");
    EXPECT_EQ(track.allocations, 0);
    EXPECT_EQ(track.total, 0);
    // Deleting null is allowed and runs no destructor, so the events stay as they were.
    mem_->Delete<Tracked>(nullptr);
    EXPECT_EQ(g_typedEvents, "c7d7");
}

TEST_F(TypedCreationTest, ArraysConstructAndDestroyInAscendingOrder) {
    Tracked* arr = mem_->NewArray<Tracked>(memkind::Meshitem, 3);
    for (int i = 0; i < 3; ++i) {
        // The default constructor gives every element id 0. Distinct ids are needed to read the
        // order of destruction.
        arr[i].id = i;
    }
    const MemTrack& track = mem_->Track(MemCategory::Meshitem);
    EXPECT_EQ(track.allocations, 1);
    EXPECT_EQ(track.count, 3);
    EXPECT_EQ(track.total, 3 * 188);
    g_typedEvents.clear();
    mem_->DeleteArray(arr);
    EXPECT_EQ(g_typedEvents, "d0d1d2");
    EXPECT_EQ(track.allocations, 0);
    EXPECT_EQ(track.count, 0);
    // The array goes back as one block, so three elements count as one free.
    EXPECT_EQ(track.freeCount, 1);
}

TEST_F(TypedCreationTest, EmptyArrayConstructsNothing) {
    const int64_t arena = mem_->ArenaBytes();
    Tracked* arr = mem_->NewArray<Tracked>(memkind::Effect, 0);
    EXPECT_NE(arr, nullptr);
    // An array of no elements still gets an address of its own and uses 16 bytes of the arena,
    // which DeleteArray returns.
    EXPECT_EQ(mem_->ArenaBytes(), arena + 16);
    mem_->DeleteArray(arr);
    EXPECT_EQ(g_typedEvents, "");
    EXPECT_EQ(mem_->ArenaBytes(), arena);
}

TEST_F(TypedCreationTest, VirtualDestructorsRunWithoutFreeingEachElement) {
    Derived* d = mem_->New<Derived>(memkind::Effector);
    mem_->Delete(d);
    // The derived part is destroyed before its base, and each part once.
    EXPECT_EQ(g_typedEvents, "derivedbase");
    EXPECT_EQ(mem_->Track(MemCategory::Effector).allocations, 0);
}

TEST_F(TypedCreationTest, ZeroedBuffersAreZero) {
    auto* dirty = static_cast<uint8_t*>(mem_->AllocZeroed(7, memkind::Char));
    std::memset(dirty, 0xFF, 7);
    mem_->Free(dirty);
    // Take fragments of that size until the dirty one comes back.
    std::vector<void*> others;
    uint8_t* clean = nullptr;
    for (int i = 0; i < 64 && clean != dirty; ++i) {
        // Earlier results stay held, or the same wrong fragment could come back on each try.
        if (clean != nullptr) {
            others.push_back(clean);
        }
        clean = static_cast<uint8_t*>(mem_->AllocZeroed(7, memkind::Char));
    }
    // Without the dirtied fragment the zero check below would prove nothing, so the test stops
    // here.
    ASSERT_EQ(clean, dirty);
    for (void* p : others) {
        mem_->Free(p);
    }
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(clean[i], 0) << i;
    }
    EXPECT_EQ(MyMem::HeaderOf(clean)->elementSize, 1);
    EXPECT_EQ(MyMem::HeaderOf(clean)->count, 7);
    // Without a kind, the buffer is booked under the category expected below.
    void* buffer = mem_->AllocZeroed(100);
    EXPECT_EQ(MyMem::HeaderOf(buffer)->category,
              static_cast<int32_t>(MemCategory::VertexBufferReferenceBuffer));
    mem_->Free(clean);
    mem_->Free(buffer);
}

TEST_F(TypedCreationTest, PlainArraysSetWhatTheKindSays) {
    int32_t* ints = mem_->NewIntArray(5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ints[i], 0);
    }
    float* matrices = mem_->NewMatrixArray(2);
    for (int m = 0; m < 2; ++m) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                // Each matrix starts as identity. In the second one, row 2 and column 2 is index
                // 16 + 8 + 2 = 26 and holds 1.
                EXPECT_EQ(matrices[m * 16 + r * 4 + c], r == c ? 1.0f : 0.0f);
            }
        }
    }
    EXPECT_EQ(MyMem::HeaderOf(matrices)->elementSize, 64);
    // Pointer arrays record the 4-byte figure and hold 8-byte pointers.
    void** ptrs = mem_->AllocArray<void*>(memkind::MaterialPtr, 4);
    // Four pointers need 32 bytes although the track shows 16. Writing the last one uses room
    // beyond the recorded figure.
    ptrs[3] = ptrs;
    EXPECT_EQ(mem_->Track(MemCategory::MaterialPtr).total, 16);
    StringRef* names = mem_->NewStringrefArray(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(names[i].IsNull());
        EXPECT_STREQ(names[i].c_str(), "null");
    }
    EXPECT_EQ(mem_->Track(MemCategory::Stringref).total, 12);
    mem_->Free(names);
    uint16_t* shorts = mem_->AllocUShortArray(3);
    float* floats = mem_->AllocFloatArray(3);
    EXPECT_EQ(mem_->Track(MemCategory::UnsignedShort).total, 6);
    // Just the three floats: the matrices are still live, so they are not booked under this
    // category.
    EXPECT_EQ(mem_->Track(MemCategory::Float).total, 12);
    for (void* p :
         {static_cast<void*>(ints), static_cast<void*>(matrices), static_cast<void*>(ptrs),
          static_cast<void*>(shorts), static_cast<void*>(floats)}) {
        mem_->FreeArray(p);
    }
}

TEST_F(TypedCreationTest, EveryKindCountsOneBlockAndItsElements) {
    const MemKind kinds[] = {memkind::Meshpose,
                             memkind::Matrix,
                             memkind::Texture,
                             memkind::Spherepackfactory,
                             memkind::Vertexpool_fatvertex,
                             memkind::E3d_animationsystem};
    for (const MemKind& kind : kinds) {
        const MemTrack& track = mem_->Track(kind.category);
        // Compared with the figures before, as a category need not start at zero: the texture pool
        // already has its array.
        const int64_t before = track.allocations;
        const int64_t count = track.count;
        Tracked* arr = mem_->NewArray<Tracked>(kind, 2);
        EXPECT_EQ(track.allocations, before + 1);
        EXPECT_EQ(track.count, count + 2);
        mem_->DeleteArray(arr);
        EXPECT_EQ(track.allocations, before);
        EXPECT_EQ(track.count, count);
    }
}

TEST_F(TypedCreationTest, DestroyingAnOverwrittenBlockRunsNoDestructor) {
    Tracked* t = mem_->New<Tracked>(memkind::Skeleton, 1);
    // The child process clears the first four header bytes, and Delete must then stop with the
    // fatal error as its first output.
    EXPECT_EXIT(
        {
            std::memset(reinterpret_cast<uint8_t*>(t) - 16, 0, 4);
            mem_->Delete(t);
        },
        EndedByFatalError, "^Fatal error: REF109900\n");
    // The parent's copy of the header was never touched, so the normal delete works.
    mem_->Delete(t);
}

}  // namespace
