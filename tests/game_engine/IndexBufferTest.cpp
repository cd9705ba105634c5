/*
 * Exercises index buffers made by the render core against a recording device, which logs each
 * device call with its arguments. The cases follow a buffer through creation, locking, device loss
 * and drawing, and check both the wrapper's state and the logged calls. Clearing the log just
 * before the step under test keeps set-up calls out of the counts. Failures are provoked through
 * the recorder's switches.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "RenderTestSupport.h"
#include "core/diagnostics/Output.h"
#include "game_engine/render/IndexBuffer.h"
#include "platform/device/RecordingResources.h"
#include "support/TempFolder.h"

namespace engine3d {
namespace {

namespace dev = platform::device;

using test::RenderCoreFixture;

class IndexBufferTest : public ::testing::Test, public RenderCoreFixture {};

TEST_F(IndexBufferTest, BatchBufferIsWriteOnlyAndUnlocked) {
    IndexBuffer* buffer = core->CreateIndexBuffer(nullptr, 12288, nullptr, false);
    ASSERT_NE(buffer, nullptr);
    const auto creates = recorder->CallsOf("CreateIndexBuffer");
    ASSERT_EQ(creates.size(), 1u);
    // 12288 indices of 16 bits take 24576 bytes, and at three per triangle make the 4096 triangles
    // checked below.
    EXPECT_EQ(creates[0].args, (std::vector<double>{24576, 8, dev::fmt::kIndex16, 0}));
    auto* recorded = dynamic_cast<dev::RecordingIndexBuffer*>(buffer->GetDeviceBuffer());
    ASSERT_NE(recorded, nullptr);
    // No source indices were given, so creation has nothing to copy and must not lock the buffer.
    EXPECT_EQ(recorded->LockCount(), 0u);
    EXPECT_EQ(buffer->GetTriangleCount(), 4096);
}

TEST_F(IndexBufferTest, DeviceLossKeepsRestorableIndicesAndRemakesTheBatches) {
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    IndexBuffer* kept = core->CreateIndexBuffer(indices, 6, nullptr, true);
    ASSERT_NE(kept, nullptr);
    // The core's own batch buffers account for 64 of these; releasing them leaves only the kept
    // buffer, as the count of 1 below shows.
    EXPECT_EQ(core->GetIndexBufferFactory().Count(), 65u);

    // The device-loss sequence: release, save, reset, restore, take the device again.
    core->ReleaseDeviceObjects();
    // Saving must come before the reset, since it copies the indices to memory and lets go of the
    // device buffer, which cannot hold its contents through the loss.
    core->GetIndexBufferFactory().SaveAllForReset();
    EXPECT_EQ(kept->GetDeviceBuffer(), nullptr);
    EXPECT_TRUE(kept->HasSavedCopy());
    EXPECT_EQ(core->GetIndexBufferFactory().Count(), 1u);
    recorder->Lose();
    recorder->AllowReset();
    dev::PresentParameters params = recorder->Parameters();
    ASSERT_EQ(device->Reset(params), dev::result::kOk);
    // From here the log covers only what is made again: the 64 batch buffers and the kept one, 65
    // in all.
    recorder->ClearLog();
    core->GetVertexBufferManager().RestoreAll();
    core->RestoreIndexBuffers();
    core->SetDevice(device.get());

    EXPECT_EQ(recorder->Count("CreateVertexBuffer"), 2u);
    EXPECT_EQ(recorder->Count("CreateIndexBuffer"), 65u);
    ASSERT_NE(kept->GetDeviceBuffer(), nullptr);
    // The saved copy is dropped once its contents are back in a device buffer, so a later loss
    // needs a new save.
    EXPECT_FALSE(kept->HasSavedCopy());
    const uint16_t* back = kept->LockReadOnly();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::memcmp(back, indices, sizeof indices), 0);
    kept->Unlock();
    for (int i = 0; i < RenderCore::kDynamicIndexBuffers; ++i) {
        ASSERT_NE(core->GetDynamicIndexBuffer(i), nullptr);
    }
    EXPECT_NE(core->GetDynamicVertexBuffer(1)->GetDeviceBuffer(), nullptr);
}

TEST_F(IndexBufferTest, LocksRecordWhetherMemoryCameBack) {
    IndexBuffer* buffer = core->CreateIndexBuffer(nullptr, 30, nullptr, false);
    // The returned pointer starts at index 3, so data[0] is element 3 of the buffer, which the
    // read-only lock below sees as [3].
    uint16_t* data = buffer->LockFrom(3);
    ASSERT_NE(data, nullptr);
    data[0] = 77;
    EXPECT_NE(buffer->GetFlags() & IndexBuffer::kLockGaveMemory, 0u);
    EXPECT_NE(buffer->GetForDraw(), nullptr);  // unlocks first
    EXPECT_EQ(buffer->LockReadOnly()[3], 77);
    EXPECT_EQ(buffer->LockReadOnly()[3], 77);  // already locked: the same pointer
    buffer->Unlock();
    // 31 lies beyond the 30 indices, so no memory is given.
    EXPECT_EQ(buffer->LockFrom(31), nullptr);
    recorder->switches.failBufferCreation = true;
    EXPECT_EQ(core->CreateIndexBuffer(nullptr, 30, nullptr, false), nullptr);
}

TEST_F(IndexBufferTest, ARefusedCreationIsWrittenToTheEngineLog) {
    TempFolder folder;
    EngineLogFile log;
    ASSERT_TRUE(log.Open(folder.Join("engine3d.txt")));
    recorder->switches.failBufferCreation = true;
    EXPECT_EQ(core->CreateIndexBuffer(nullptr, 30, nullptr, false), nullptr);
    // Closing the log first makes sure that the text is on disk before it is read back.
    log.Close();
    std::ifstream in(folder.Join("engine3d.txt"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what follows the file name is left open apart from the final newline.
    EXPECT_EQ(text.rfind("IndexBufferFactory::CreateIndexBuffer: Failed to create index buffer! "
                         "Count: 30 : indexbuffer.cpp : ",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(IndexBufferTest, BufferDrawsTakeTwoPassesForASecondPassMaterial) {
    int a = 0, b = 0;
    // The two ints only lend distinct addresses to serve as material pointers. A draw path that
    // looked inside a material would read an int as a Material.
    auto* first = reinterpret_cast<Material*>(&a);
    auto* second = reinterpret_cast<Material*>(&b);
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    IndexBuffer* ib = core->CreateIndexBuffer(indices, 6, nullptr, false);
    VertexBuffer* vb = core->GetVertexBufferManager().CreateVertexBuffer(1, 4);
    CustomColor colour;
    colour.secondPass = second;
    CustomMaterial custom;
    custom.color = &colour;
    custom.uvFlags = CustomMaterial::kSecondPass;
    recorder->ClearLog();
    // The counter is global and may already hold triangles from earlier draws, so only the
    // difference is compared.
    const uint32_t before = gRenderTriangleCount[0];
    core->DrawIndexedBuffer(first, &custom, false, *ib, *vb);
    const auto draws = recorder->CallsOf("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 2u);
    // Six indices drawn as a list give 2 triangles over 4 vertices. Both passes draw them, so the
    // counter rises by 4.
    EXPECT_EQ(draws[0].args, (std::vector<double>{4, 0, 4, 0, 2}));
    EXPECT_EQ(gRenderTriangleCount[0] - before, 4u);
    EXPECT_EQ(recorder->StreamStride(0), 24u);
    EXPECT_EQ(recorder->VertexShader(), 0x142u);
    EXPECT_EQ(vb->GetLastUsedFrame(), core->GetVertexBufferManager().GetFrame());

    recorder->ClearLog();
    core->RenderVertexBuffer(first, nullptr, true, *vb);
    const auto plain = recorder->CallsOf("DrawPrimitive");
    ASSERT_EQ(plain.size(), 1u);
    // Without a custom material there is one pass, and 4 vertices drawn as a strip give 4 - 2 = 2
    // triangles.
    EXPECT_EQ(plain[0].args, (std::vector<double>{5, 0, 2}));
}

}  // namespace
}  // namespace engine3d
