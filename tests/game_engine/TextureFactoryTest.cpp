/*
 * Tests the texture factory and its textures directly, with loose files and archives written by
 * the fixture and a recording device that shows what was created and bound. A texture is first
 * located by name, which makes the object without reading a file; loading or binding then brings
 * in the data. From there the tests follow its life: memory and per-frame counts, eviction over
 * budget, the pool of unloaded copies, and removal. Frame-driven work happens in fx.Frames, so its
 * results can be checked only after enough frames have run.
 */
#include <gtest/gtest.h>

#include "TextureTestSupport.h"
#include "core/diagnostics/ExecutionTrace.h"
#include "game_engine/FlatFile.h"
#include "game_engine/textures/Texture.h"
#include "game_engine/textures/TextureKind.h"
#include "platform/device/RecordingDevice.h"

namespace engine3d::test {
namespace {

class TextureFactoryTest : public ::testing::Test {
protected:
    TextureFactoryFixture fx;
    // Refers into fx and so must be declared after it: members are initialised in declaration
    // order.
    TextureFactory& tf = *fx.factory;
};

TEST_F(TextureFactoryTest, LooseFileLoadsOnFirstUseAndCountsMemory) {
    fx.WriteFile("wall.dds", DdsChain(fmt::kDxt5, 64, 64));
    Texture* t = tf.LocateTexture(InternName("wall"));
    EXPECT_EQ(t->referenceCount, 1);
    EXPECT_EQ(t->fullCopy, nullptr) << "nothing loads on locate";
    ASSERT_TRUE(t->EnsureLoaded());
    // Kind 15 is the 64 x 64 DXT5 kind; memory in use is charged by kind, so the total equals that
    // kind's size.
    EXPECT_EQ(t->fullKind, 15);
    EXPECT_EQ(t->width, 64);
    EXPECT_EQ(tf.memoryInUse, TextureKindMemorySize(15));
    EXPECT_EQ(tf.GetFullList().front(), t);
    // Names match regardless of case, so WALL finds the same object and just adds a reference.
    EXPECT_EQ(tf.LocateTexture(InternName("WALL")), t);
    EXPECT_EQ(t->referenceCount, 2);
}

TEST_F(TextureFactoryTest, TextureFoundNowhereIsTriedOnce) {
    Texture* t = tf.LocateTexture(InternName("ghost"));
    EXPECT_FALSE(t->EnsureLoaded());
    // Written now, but the texture does not look again.
    fx.WriteFile("ghost.dds", DdsChain(fmt::kDxt1, 64, 64));
    // The log is cleared so that the CreateTexture count covers Apply alone. Binding a texture
    // that failed to load creates nothing and leaves the stage empty, and its size reads as 256 x
    // 256.
    fx.render.recorder->ClearLog();
    t->Apply(0);
    EXPECT_EQ(t->fullCopy, nullptr);
    EXPECT_EQ(fx.render.recorder->Count("CreateTexture"), 0u);
    EXPECT_EQ(fx.render.recorder->StageTexture(0), nullptr);
    int32_t w = 0, h = 0;
    t->GetSize(w, h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
}

TEST_F(TextureFactoryTest, NamesOutsideTheContentFolderAreNotRead) {
    // This file really exists, so the refusal of inner/secret comes from the path in the name and
    // not from a missing file.
    fx.WriteFile("inner/secret.dds", DdsChain(fmt::kDxt1, 64, 64));
    for (const char* name : {"inner/secret", "../secret", "/etc/passwd"}) {
        Texture* t = tf.LocateTexture(InternName(name));
        EXPECT_FALSE(t->EnsureLoaded()) << name;
    }
}

TEST_F(TextureFactoryTest, BindingCountsATextureOncePerFrame) {
    fx.WriteFile("a.dds", DdsChain(fmt::kDxt1, 64, 64));
    Texture* t = tf.LocateTexture(InternName("a"));
    t->Apply(0);
    // The second bind in the same frame reaches stage 1 but adds nothing to the totals: one
    // texture, and the bytes of kind 5 once. The next frame moves the totals to lastFrame and
    // starts again at 0.
    t->Apply(1);
    EXPECT_EQ(tf.thisFrame.fullCount, 1);
    EXPECT_EQ(tf.thisFrame.fullBytes, TextureKindMemorySize(5));
    EXPECT_EQ(fx.render.recorder->StageTexture(1), t->fullCopy.get());
    fx.Frames(1);
    EXPECT_EQ(tf.lastFrame.fullCount, 1);
    EXPECT_EQ(tf.thisFrame.fullCount, 0);
    // A stage the debug switches turn off binds nothing.
    fx.render.core->SetDebugFlags(dbgflag::kNoTexture1);
    t->Apply(1);
    EXPECT_EQ(fx.render.recorder->StageTexture(1), nullptr);
}

TEST_F(TextureFactoryTest, BudgetsAndCreatedTextures) {
    // Budgets have a floor of 64 MiB (67,108,864 bytes), so 0 is raised to it. The comparison is
    // unsigned: -1 counts as 4,294,967,295, passes, and reads back as -1. The frame budget has its
    // own floor of 32 MiB, which replaces the 5.
    tf.SetTextureMemoryBudget(0);
    EXPECT_EQ(tf.GetMemoryBudget(), 64 << 20);
    tf.SetTextureMemoryBudget(-1);  // unsigned: above the floor
    EXPECT_EQ(tf.GetMemoryBudget(), -1);
    tf.SetTextureMemoryBudget(100 << 20);
    EXPECT_EQ(tf.GetMemoryBudget(), 100 << 20);
    tf.ResetFrameTextureBudget(5);
    EXPECT_EQ(tf.GetFrameBudget(), 32 << 20);

    Texture* a = tf.CreateTexture("rt", 256, 128, false);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name.c_str(), "rt0000");
    EXPECT_EQ(a->fullKind, 34);
    EXPECT_EQ(a->flags & (texflag::kCreated | texflag::kLoadDone), 0x6u);
    // No kind fits 300 x 300, but the name's number is drawn before that is known: rt0000, then
    // 0001 lost, then rt0002.
    EXPECT_EQ(tf.CreateTexture("rt", 300, 300, false), nullptr);
    Texture* c = tf.CreateTexture("rt", 64, 64, true);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->name.c_str(), "rt0002") << "the failed call used a number";
    EXPECT_EQ(tf.memoryInUse, 0) << "created textures are not counted";
    Texture* d = tf.CreateDynamicTexture(27, true);
    ASSERT_NE(d, nullptr);
    // Dynamic textures do not carry on the rt numbering, which has used three numbers by now.
    EXPECT_STREQ(d->name.c_str(), "dynamic1");
}

TEST_F(TextureFactoryTest, EvictionAtTheBudgetEdge) {
    // Three 512 × 512 DXT1 textures: 174,778 bytes each.
    for (const char* n : {"e1", "e2", "e3"}) {
        fx.WriteFile(std::string(n) + ".dds", DdsChain(fmt::kDxt1, 512, 512));
        ASSERT_TRUE(tf.LoadTexture(InternName(n)));
    }
    Texture* oldest = tf.FindTexture(InternName("e1"));
    const int32_t used = tf.memoryInUse;
    ASSERT_EQ(used, 3 * TextureKindMemorySize(8));
    tf.SetTextureMemoryBudget(0);
    // The three textures total about 0.5 MiB, far below the 64 MiB floor, so the counter is set by
    // hand. Eviction needs more than the budget: at equality 300 frames remove nothing, though
    // they leave the textures idle long enough. One byte more, and five frames later e1 is gone.
    tf.memoryInUse = 64 << 20;  // exactly the budget
    fx.Frames(300);
    EXPECT_NE(oldest->fullCopy, nullptr);
    tf.memoryInUse = (64 << 20) + 1;
    fx.Frames(5);
    EXPECT_EQ(oldest->fullCopy, nullptr) << "least recently refreshed, unused for 201 frames";
    EXPECT_NE(tf.FindTexture(InternName("e2"))->fullCopy, nullptr) << "one per five frames";
}

TEST_F(TextureFactoryTest, EvictionKeepsTheLowResolutionCopy) {
    fx.WriteArchive("low.fat", {{"k.dds", DdsChain(fmt::kDxt1, 64, 64)}}, false);
    tf.SetTextureFlatFile(InternName("low.fat"), 0x1, 0x1, false);
    fx.WriteFile("k.dds", DdsChain(fmt::kDxt1, 128, 128));
    Texture* t = tf.LocateTexture(InternName("k"));
    ASSERT_TRUE(t->EnsureLoaded());
    ASSERT_NE(t->lowCopy, nullptr);
    // EnsureLoaded was satisfied with the 64 x 64 copy from low.fat; the loose 128 x 128 file is
    // read later, during these frames.
    fx.Frames(10);  // the pending full load runs
    ASSERT_NE(t->fullCopy, nullptr);
    tf.memoryInUse = tf.GetMemoryBudget() + 1;
    // 210 frames take the texture past the 201 unused ones that eviction asks for. Just the full
    // copy is dropped, so the texture can still be drawn from the low one.
    fx.Frames(210);
    EXPECT_EQ(t->fullCopy, nullptr);
    EXPECT_NE(t->lowCopy, nullptr);
}

TEST_F(TextureFactoryTest, PooledTexturesAreTrimmedOldestFirst) {
    // Eight 1024 × 1024 DXT5 loose textures unloaded into the pool (> 10 MiB).
    for (int i = 0; i < 8; ++i) {
        const std::string name = "big" + std::to_string(i);
        fx.WriteFile(name + ".dds", DdsChain(fmt::kDxt5, 1024, 1024));
        ASSERT_TRUE(tf.LoadTexture(InternName(name.c_str())));
    }
    for (int i = 0; i < 8; ++i) {
        // Passing false keeps the texture and hands its device copy to the pool, where it still
        // takes up memory.
        tf.UnloadTexture(InternName(("big" + std::to_string(i)).c_str()), false);
    }
    EXPECT_EQ(tf.GetDxTex().GetPooledCount(), 8u);
    // With mip levels each copy is about 1.33 MiB: eight make 10.7 MiB and seven 9.3 MiB, so one
    // removal brings the pool below 10 MiB.
    fx.Frames(21);
    EXPECT_EQ(tf.GetDxTex().GetPooledCount(), 7u);
    fx.Frames(1);
    EXPECT_EQ(tf.GetDxTex().GetPooledCount(), 7u);
}

TEST_F(TextureFactoryTest, CubeMapTexturesLoadAsCubes) {
    std::vector<uint8_t> body;
    for (int face = 0; face < 6; ++face) {
        // A 4 x 4 DXT1 face is a single 8-byte block, so the six faces make a body of 48 bytes.
        body.insert(body.end(), 8, uint8_t(face));
    }
    fx.WriteFile("cubemap_sky.dds", ddstool::BuildDds(fmt::kDxt1, 4, 4, 1, body, true));
    Texture* t = tf.LocateTexture(InternName("cubemap_sky"));
    // Checked before loading: the cube flag is already set from the name, as locating reads no
    // file.
    EXPECT_NE(t->flags & texflag::kCubeMap, 0u);
    ASSERT_TRUE(t->EnsureLoaded());
    EXPECT_NE(dynamic_cast<platform::device::CubeTexture*>(t->fullCopy.get()), nullptr);
    EXPECT_FALSE(tf.LoadTexture(InternName("cubemap_none")));
    EXPECT_NE(tf.FindTexture(InternName("cubemap_none"))->flags & texflag::kFailed, 0u);
}

TEST_F(TextureFactoryTest, LockGivesLevelZeroOfTheFullCopy) {
    Texture* t = tf.CreateTexture("lock", 64, 64, false);
    int32_t pitch = 0;
    uint8_t* bits = t->Lock(pitch);
    ASSERT_NE(bits, nullptr);
    // 64 texels of four bytes give a pitch of 256.
    EXPECT_EQ(pitch, 256);
    EXPECT_NE(t->flags & texflag::kLocked, 0u);
    t->Unlock();
    EXPECT_EQ(t->flags & texflag::kLocked, 0u);
    EXPECT_EQ(tf.LocateTexture(InternName("nothing"))->Lock(pitch), nullptr);
}

TEST_F(TextureFactoryTest, DeleteAndUnloadWithFree) {
    fx.WriteFile("d.dds", DdsChain(fmt::kDxt1, 64, 64));
    ASSERT_TRUE(tf.LoadTexture(InternName("d")));
    // Taken while the texture exists; the handle record outlives the object and has its pointer
    // cleared, which is how a handle kept elsewhere is found to be stale.
    const E3DHandle handle = E3DHandle::Of(tf.FindTexture(InternName("d"))->handle);
    EXPECT_TRUE(tf.UnloadTexture(InternName("d"), true));
    // Must follow the unload directly, as index stands at the latest trace code and another traced
    // call could move it.
    EXPECT_EQ(ExecutionTrace::codes[ExecutionTrace::index], 0xE100u) << "the unload trace point";
    EXPECT_EQ(tf.FindTexture(InternName("d")), nullptr);
    EXPECT_EQ(tf.memoryInUse, 0);
    EXPECT_EQ(handle.record->object, nullptr) << "stale handles fail validation";
    EXPECT_FALSE(tf.UnloadTexture(InternName("d"), false));
    EXPECT_FALSE(tf.DeleteTexture(InternName("d")));
}

}  // namespace
}  // namespace engine3d::test
