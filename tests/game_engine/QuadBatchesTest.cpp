/*
 * Checks how sprite and screen quads are gathered per material and when they are drawn. The
 * pipelines lend storage from fixed pools to the lists, and a list gives it back when flushed. The
 * tests fill lists up to and past their limits, then compare the recorded draws with the pools'
 * free counts. Most of the expected numbers follow from four vertices and six indices per quad.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MaterialTestSupport.h"
#include "game_engine/materials/Material.h"
#include "game_engine/render/ScreenBatches.h"
#include "game_engine/render/SpriteBatches.h"

namespace engine3d {
namespace {

class QuadBatchesTest : public test::MaterialFixture, public ::testing::Test {
protected:
    QuadBatchesTest() : sprites(*core), screens(*core) { Make(); }
    // The materials own the lists, which go before the pipelines that lend
    // them storage.
    ~QuadBatchesTest() override { materials.reset(); }

    // The same number gives the same name, which is how repeated ListOf(Mat(i)) calls get back to
    // one list.
    Material& Mat(int i) {
        return *materials->LocateMaterial(InternName(("quad_" + std::to_string(i)).c_str()));
    }
    // All four corners are the same vertex, as the tests look at counts and not at shapes.
    void AddSprite(SpriteTriList& list) {
        const LitVertex v{0, 0, 0, 0xffffffff, 0, 0};
        list.AddQuad(v, v, v, v);
    }
    // Index counts of the recorded user-memory draws.
    std::vector<int> Drawn() const {
        // Argument 3 of this Direct3D call is the primitive count. One quad is two triangles, so
        // it is reported as 6 indices.
        std::vector<int> out;
        for (const auto& call : recorder->CallsOf("DrawIndexedPrimitiveUP")) {
            out.push_back(int(call.args[3]) * 3);
        }
        return out;
    }

    SpritePipeline sprites;
    ScreenPipeline screens;
};

// Four quads make 16 vertices and fill the small buffer. The fifth moves all 20 to a large one and
// hands the small one back, so 32 small and 3 large buffers are free.
TEST_F(QuadBatchesTest, TheFifthQuadMovesToALargeBuffer) {
    SpriteTriList& list = sprites.ListOf(Mat(1));
    EXPECT_EQ(&sprites.ListOf(Mat(1)), &list);
    for (int i = 0; i < 4; ++i) {
        AddSprite(list);
    }
    EXPECT_EQ(list.GetBuffer()->Capacity(), 16);
    AddSprite(list);
    EXPECT_EQ(list.GetBuffer()->Capacity(), 2048);
    EXPECT_EQ(list.GetVertexCount(), 20);
    EXPECT_EQ(sprites.GetFreeSmall(), 32);
    EXPECT_EQ(sprites.GetFreeLarge(), 3);
}

// 512 quads are 2048 vertices, exactly a large buffer, and filling it draws nothing yet. One more
// quad draws 512 * 6 = 3072 indices and starts again in a small buffer.
TEST_F(QuadBatchesTest, The513thQuadDrawsTheFirst512AndStartsSmall) {
    SpriteTriList& list = sprites.ListOf(Mat(1));
    for (int i = 0; i < 512; ++i) {
        AddSprite(list);
    }
    EXPECT_TRUE(Drawn().empty());
    AddSprite(list);
    EXPECT_EQ(Drawn(), (std::vector<int>{3072}));
    EXPECT_EQ(list.GetBuffer()->Capacity(), 16);
    EXPECT_EQ(list.GetVertexCount(), 4);
    EXPECT_EQ(sprites.GetActiveCount(), 1);
    sprites.FlushAll();
    EXPECT_EQ(Drawn(), (std::vector<int>{3072, 6}));
    EXPECT_EQ(sprites.GetFreeSmall(), 32);
    EXPECT_EQ(sprites.GetFreeLarge(), 4);
}

// Four lists of five quads hold all four large buffers, so the fifth list finds none to move to.
TEST_F(QuadBatchesTest, AFifthListOutgrowingItsSmallBufferFlushesEverything) {
    for (int m = 0; m < 4; ++m) {
        for (int i = 0; i < 5; ++i) {
            AddSprite(sprites.ListOf(Mat(m)));
        }
    }
    SpriteTriList& fifth = sprites.ListOf(Mat(4));
    for (int i = 0; i < 4; ++i) {
        AddSprite(fifth);
    }
    // Read before the overflowing quad, because flushing everything advances the frame id.
    const int32_t frame = sprites.GetFrameId();
    AddSprite(fifth);
    // Four draws for the large lists and one for the four quads the fifth list already held.
    EXPECT_EQ(Drawn().size(), 5u);
    EXPECT_EQ(sprites.GetFrameId(), frame + 1);
    EXPECT_EQ(fifth.GetBuffer()->Capacity(), 16);
    EXPECT_EQ(fifth.GetVertexCount(), 4);
    // The quad after it stays in the same buffer.
    AddSprite(fifth);
    EXPECT_EQ(fifth.GetVertexCount(), 8);
    EXPECT_EQ(sprites.GetFreeSmall(), 31);
}

TEST_F(QuadBatchesTest, AnEmptyListDrawsNothingAndReturnsItsStorage) {
    SpriteTriList& list = sprites.ListOf(Mat(1));
    // Storage is attached by hand, since adding a quad would leave the list non-empty.
    list.AttachBuffer(sprites.TakeSmall());
    list.Flush();
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(sprites.GetFreeSmall(), 32);
    EXPECT_EQ(list.frameId, -1);
}

// Each screen list borrows one block and there are 32. The highest count stays at 32 after the
// flush, while the count in use drops to the single new list.
TEST_F(QuadBatchesTest, A33rdScreenMaterialFlushesThe32ActiveListsFirst) {
    ScreenVertex quad[4];
    for (int m = 0; m < 32; ++m) {
        ASSERT_TRUE(screens.ListOf(Mat(m)).AddQuad(quad));
    }
    EXPECT_EQ(screens.GetActiveCount(), 32);
    EXPECT_EQ(screens.GetFree(), 0);
    EXPECT_TRUE(Drawn().empty());
    ASSERT_TRUE(screens.ListOf(Mat(32)).AddQuad(quad));
    EXPECT_EQ(Drawn().size(), 32u);
    EXPECT_EQ(screens.GetActiveCount(), 1);
    EXPECT_EQ(screens.GetInUse(), 1);
    EXPECT_EQ(screens.GetHighestInUse(), 32);
    screens.FlushAll();
    EXPECT_EQ(Drawn().size(), 33u);
    EXPECT_EQ(Drawn().back(), 6);
}

// After a is flushed, 31 blocks are free, among them its old one. The list c must still get a
// block that was never lent, which leaves 30.
TEST_F(QuadBatchesTest, ScreenBlocksNeverLentGoOutBeforeOnesGivenBack) {
    ScreenVertex quad[4];
    TriList& a = screens.ListOf(Mat(1));
    TriList& b = screens.ListOf(Mat(2));
    ASSERT_TRUE(a.AddQuad(quad));
    ASSERT_TRUE(b.AddQuad(quad));
    const ScreenVertex* blockA = a.GetVertices();
    const ScreenVertex* blockB = b.GetVertices();
    EXPECT_NE(blockA, blockB);
    a.Flush();
    EXPECT_EQ(screens.GetFree(), 31);
    TriList& c = screens.ListOf(Mat(3));
    ASSERT_TRUE(c.AddQuad(quad));
    EXPECT_NE(c.GetVertices(), blockA);
    EXPECT_NE(c.GetVertices(), blockB);
    // A fresh block starts cleared apart from the quad just written.
    EXPECT_EQ(c.GetVertices()[4].rhw, 1.0f);
    EXPECT_EQ(c.GetVertices()[4].colour, 0u);
    EXPECT_EQ(screens.GetFree(), 30);
}

// A block takes 252 quads, or 1008 vertices. The 253rd first draws 252 * 6 = 1512 indices, then
// goes in as the first quad of the emptied list.
TEST_F(QuadBatchesTest, AFullScreenListDrawsBeforeItTakesMore) {
    TriList& list = screens.ListOf(Mat(1));
    ScreenVertex quad[4];
    for (int i = 0; i < 252; ++i) {
        ASSERT_TRUE(list.AddQuad(quad));
    }
    EXPECT_EQ(list.GetVertexCount(), 1008);
    EXPECT_TRUE(Drawn().empty());
    ASSERT_TRUE(list.AddQuad(quad));
    EXPECT_EQ(Drawn(), (std::vector<int>{1512}));
    EXPECT_EQ(list.GetVertexCount(), 4);
    EXPECT_EQ(screens.GetInUse(), 1);
    // 2000 vertices exceed what a whole block holds, so flushing cannot make room and the call is
    // refused, even with just three indices.
    std::vector<ScreenVertex> tooMany(2000);
    const uint16_t tri[3] = {0, 1, 2};
    EXPECT_FALSE(list.AddTriangles(tooMany.data(), 2000, tri, 3));
}

}  // namespace
}  // namespace engine3d
