/*
 * Checks how vertex buffers get, share and give back device blocks, using a recording device that
 * logs the calls made on it. A manager hands out buffers that start with a system copy; making the
 * device buffer takes a block from the free map or creates one, and releasing or idling returns it
 * there. Dynamic buffers skip the blocks and own their device buffer from creation. Counts and
 * bytes kept by the manager are compared with the device's call log.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "RenderTestSupport.h"
#include "game_engine/render/VertexBuffer.h"

namespace engine3d {
namespace {

namespace dev = platform::device;

// Members are destroyed in reverse order, so the manager goes before the device it was given, and
// the device before d3d.
class VertexBufferTest : public ::testing::Test {
protected:
    VertexBufferTest() {
        device = test::MakeRecordingDevice(d3d);
        // LastDevice is asked after the device has been made; recorder is a plain pointer used to
        // read the log and set failure switches, while the unique_ptr above owns the device.
        recorder = d3d.LastDevice();
        manager.SetDevice(device.get());
    }
    dev::RecordingDirect3D d3d;
    std::unique_ptr<dev::Device> device;
    dev::RecordingDevice* recorder = nullptr;
    VertexBufferManager manager;
};

TEST_F(VertexBufferTest, FormatsHaveTheirStrides) {
    struct Row {
        int format;
        uint32_t stride, fvf;
    };
    // The stride must agree with the Direct3D FVF bits: 0x142 is position, diffuse and one texture
    // pair, 12 + 4 + 8 = 24 bytes; 0x212 is position, normal and two pairs, 12 + 12 + 16 = 40.
    // Formats 5 and 14 have no layout and answer 0 for both.
    for (const Row r : {Row{1, 24, 0x142}, Row{2, 32, 0x112}, Row{3, 20, 0x102}, Row{4, 12, 0x2},
                        Row{6, 40, 0x212}, Row{5, 0, 0}, Row{14, 0, 0}}) {
        EXPECT_EQ(VertexFormatStride(r.format), r.stride) << r.format;
        EXPECT_EQ(VertexFormatFvf(r.format), r.fvf) << r.format;
    }
}

TEST_F(VertexBufferTest, FreeBlocksAreReusedOnlyWhenTheyFitClosely) {
    struct Case {
        int freeFormat;
        uint32_t freeSize;
        bool reused;
    };
    // The request is for format 1 and a 4,096 block. A free block of 8,192 is too large to be
    // spent on it, and one of the right size but format 2 does not match, so both stay free while
    // a new block is made.
    const Case cases[] = {{1, 8192, false}, {1, 4096, true}, {2, 4096, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.freeFormat << "/" << c.freeSize);
        VertexBufferManager m;
        m.SetDevice(device.get());
        m.AddFreeBlock(c.freeFormat, c.freeSize);
        VertexBuffer* buffer = m.CreateVertexBuffer(1, 100);  // 2,400 bytes: a 4,096 block
        // The cases share one recording device, so the log is emptied to count just the creations
        // of this case.
        recorder->ClearLog();
        ASSERT_TRUE(buffer->MakeDeviceBuffer());
        EXPECT_EQ(m.GetBlocksMade(), c.reused ? 0 : 1);
        EXPECT_EQ(m.FreeBlockCount(), c.reused ? 0u : 1u);
        ASSERT_NE(buffer->GetBlock(), nullptr);
        EXPECT_EQ(buffer->GetBlock()->size, c.reused ? c.freeSize : 4096u);
        const auto creates = recorder->CallsOf("CreateVertexBuffer");
        ASSERT_EQ(creates.size(), c.reused ? 0u : 1u);
        if (!c.reused) {
            // The arguments are length, usage, FVF and pool: 8 is the write-only usage flag and 0
            // the default pool.
            EXPECT_EQ(creates[0].args, (std::vector<double>{4096, 8, 0x142, 0}));
        }
    }
}

TEST_F(VertexBufferTest, IdleBuffersLoseTheirBlocksAfterFiveFrames) {
    VertexBuffer* idle = manager.CreateVertexBuffer(1, 100);
    VertexBuffer* busy = manager.CreateVertexBuffer(1, 100);
    ASSERT_TRUE(idle->MakeDeviceBuffer());
    ASSERT_TRUE(busy->MakeDeviceBuffer());
    for (int frame = 0; frame < 4; ++frame) {
        manager.BeginFrame();
    }
    // Four frames after both blocks were made, the idle one is still too young to be taken. The
    // fifth BeginFrame below tips it over, while busy is kept by its fresh frame mark.
    busy->SetLastUsedFrame(manager.GetFrame());
    EXPECT_FALSE(manager.FreeOldBlocks(1, 0, UINT32_MAX, 3));
    manager.BeginFrame();
    busy->SetLastUsedFrame(manager.GetFrame());  // drawn this frame
    EXPECT_TRUE(manager.FreeOldBlocks(1, 0, UINT32_MAX, 3));
    EXPECT_EQ(idle->GetDeviceBuffer(), nullptr);
    EXPECT_EQ(idle->GetBlock(), nullptr);
    EXPECT_NE(busy->GetDeviceBuffer(), nullptr);
    EXPECT_EQ(manager.FreeBlockCount(), 1u);
    // The next draw of the idle buffer takes its block back from the free map.
    ASSERT_TRUE(idle->MakeDeviceBuffer());
    // Still the two blocks from the start, so the idle buffer's second MakeDeviceBuffer created
    // nothing.
    EXPECT_EQ(manager.GetBlocksMade(), 2);
}

TEST_F(VertexBufferTest, BlockIsFilledFromTheSystemCopy) {
    VertexBuffer* buffer = manager.CreateVertexBuffer(4, 3);
    const float xyz[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::memcpy(buffer->GetSystemCopy(), xyz, sizeof xyz);
    // Lock takes a vertex index, not a byte offset: format 4 has 12-byte vertices, so index 1
    // skips three floats and the first one read back is 4. Six floats remain up to the end of the
    // third vertex.
    uint8_t* data = buffer->Lock(1);  // makes the device copy first
    ASSERT_NE(data, nullptr);
    float back[6];
    std::memcpy(back, data, sizeof back);
    buffer->Unlock();
    EXPECT_EQ(back[0], 4.0f);
    EXPECT_EQ(back[5], 9.0f);
}

TEST_F(VertexBufferTest, LockWithoutADeviceCopyFailsCleanly) {
    // The buffer object itself can still be created, because its device copy is not made until
    // Lock asks for it.
    recorder->switches.failBufferCreation = true;
    VertexBuffer* buffer = manager.CreateVertexBuffer(2, 10);
    EXPECT_EQ(buffer->Lock(0), nullptr);
    // Acquisition gives up after a bounded number of rounds, growing the budget.
    EXPECT_GT(manager.GetByteBudget(), VertexBufferManager::kInitialBudget);
}

// A manager releases just the buffers it made itself; a foreign or null pointer leaves the lists
// of both managers as they were.
TEST_F(VertexBufferTest, ReleasingAForeignBufferDoesNothing) {
    VertexBufferManager other;
    VertexBuffer* foreign = other.CreateVertexBuffer(1, 10);
    manager.CreateVertexBuffer(1, 10);
    manager.ReleaseVertexBuffer(foreign);
    manager.ReleaseVertexBuffer(nullptr);
    EXPECT_EQ(manager.BufferCount(), 1u);
    EXPECT_EQ(other.BufferCount(), 1u);
}

TEST_F(VertexBufferTest, ReleasedBufferGivesItsBlockBack) {
    VertexBuffer* buffer = manager.CreateVertexBuffer(1, 100);
    ASSERT_TRUE(buffer->MakeDeviceBuffer());
    EXPECT_EQ(manager.UsedBlockCount(), 1u);
    manager.ReleaseVertexBuffer(buffer);
    EXPECT_EQ(manager.BufferCount(), 0u);
    EXPECT_EQ(manager.UsedBlockCount(), 0u);
    // Releasing a buffer moves its block from the used to the free map without destroying it.
    // ReleaseAll then empties the free map too, which brings the device bytes to 0.
    EXPECT_EQ(manager.FreeBlockCount(), 1u);
    manager.ReleaseAll();
    EXPECT_EQ(manager.FreeBlockCount(), 0u);
    EXPECT_EQ(manager.GetDeviceBytes(), 0);
}

TEST_F(VertexBufferTest, DynamicBuffersOwnTheirDeviceBuffer) {
    VertexBuffer* buffer = manager.CreateDynamicVertexBuffer(2, 4096);
    ASSERT_NE(buffer->GetDeviceBuffer(), nullptr);
    EXPECT_EQ(buffer->GetFlags() & VertexBuffer::kOwnBuffer, VertexBuffer::kOwnBuffer);
    EXPECT_EQ(manager.GetDeviceBytes(), 32 * 4096);
    // Usage 0x208 is the dynamic flag 0x200 together with write-only 0x8.
    EXPECT_EQ(recorder->CallsOf("CreateVertexBuffer")[0].args[1], 0x208);
    // ReleaseAll drops the device buffer but keeps the VertexBuffer object, so the pointer stays
    // usable and RestoreAll can make the device side again at the same 32 * 4,096 bytes.
    manager.ReleaseAll();
    EXPECT_EQ(buffer->GetDeviceBuffer(), nullptr);
    manager.RestoreAll();
    EXPECT_NE(buffer->GetDeviceBuffer(), nullptr);
    EXPECT_EQ(manager.GetDeviceBytes(), 32 * 4096);
}

using VertexBufferDeathTest = VertexBufferTest;

TEST_F(VertexBufferDeathTest, BadLivenessMarkOnABorrowingBufferIsFatal) {
    // All inside the child: the parent's manager must not meet the bad mark.
    EXPECT_DEATH(
        {
            VertexBufferManager doomed;
            doomed.SetDevice(device.get());
            VertexBuffer* buffer = doomed.CreateVertexBuffer(1, 100);
            if (buffer->MakeDeviceBuffer()) {
                // The device buffer has to exist first. If making it failed, the child would end
                // without dying and EXPECT_DEATH would report that.
                buffer->MarkDestroyedForTest();
                buffer->ReleaseDeviceBuffer();
            }
        },
        "REF109300");
}

}  // namespace
}  // namespace engine3d
