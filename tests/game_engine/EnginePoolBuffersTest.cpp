/*
 * Checks that vertex and index buffers take their records from the engine's memory manager and
 * give them back on release. Counts are taken before and after each step, so the tests do not
 * depend on what else has been allocated. A handle kept past its buffer's release must stop
 * resolving, even when a new buffer follows.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "core/memory/MyMem.h"
#include "core/memory/MyPool.h"
#include "core/memory/MyPoolLimits.h"
#include "game_engine/Validate.h"
#include "game_engine/render/IndexBuffer.h"
#include "game_engine/render/VertexBuffer.h"

namespace engine3d {
namespace {

namespace dev = platform::device;

// Buffers made while the engine's memory manager exists come from it.
class EnginePoolBuffersTest : public ::testing::Test {
protected:
    // The arena is 16 MB. It is declared first, so it is built before the buffer managers and
    // destroyed after them, as their records live in it.
    EnginePoolBuffersTest() : memory(16 * 1024 * 1024, MyPoolLimits()) {
        device = test::MakeRecordingDevice(d3d);
        vertices.SetDevice(device.get());
        indices.SetDevice(device.get());
    }
    MyMem memory;
    dev::RecordingDirect3D d3d;
    std::unique_ptr<dev::Device> device;
    VertexBufferManager vertices;
    IndexBufferFactory indices;
};

TEST_F(EnginePoolBuffersTest, VertexBufferRecordsAndTheirHandles) {
    const int64_t before = memory.Track(MemCategory::Vertexbuffer).allocations;
    VertexBuffer* buffer = vertices.CreateVertexBuffer(1, 10);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(memory.Track(MemCategory::Vertexbuffer).allocations, before + 1);
    const E3DHandle handle = E3DHandle::Of(buffer->GetHandle());
    EXPECT_EQ(Validate::Get(handle, HandleTag::VertexBuffer, "LockVertexBuffer"), buffer);
    vertices.ReleaseVertexBuffer(buffer);
    EXPECT_EQ(memory.Track(MemCategory::Vertexbuffer).allocations, before);
    // The record's memory went back; the kept handle reads as released.
    VertexBuffer* reuse = vertices.CreateVertexBuffer(1, 10);
    // The new buffer may occupy the very memory of the old one, so a handle that merely held an
    // address would wrongly resolve to it.
    EXPECT_EQ(Validate::Get(handle, HandleTag::VertexBuffer, "LockVertexBuffer"), nullptr);
    vertices.ReleaseVertexBuffer(reuse);
}

TEST_F(EnginePoolBuffersTest, IndexBufferRecordsComeFromTheIndexBufferPool) {
    const uint16_t data[3] = {0, 1, 2};
    const int32_t before = memory.pools->indexBuffer.used;
    IndexBuffer* a = indices.CreateIndexBuffer(data, 3, nullptr, true);
    IndexBuffer* b = indices.CreateIndexBuffer(data, 3, nullptr, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both buffers take one record each, whether restorable or not.
    EXPECT_EQ(memory.pools->indexBuffer.used, before + 2);
    indices.ReleaseIndexBuffer(a);
    EXPECT_EQ(memory.pools->indexBuffer.used, before + 1);
    // Restorable copies survive a reset in pooled records too.
    IndexBuffer* c = indices.CreateIndexBuffer(data, 3, nullptr, true);
    c->SaveForReset();
    EXPECT_TRUE(c->HasSavedCopy());
    // RestoreAll uses up the saved copy, so HasSavedCopy turns false again.
    indices.RestoreAll();
    EXPECT_FALSE(c->HasSavedCopy());
}

}  // namespace
}  // namespace engine3d
