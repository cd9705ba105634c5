/*
 * Loads small box trees over two mesh items and checks how MeshItemAABV answers segment queries,
 * box queries and draws. An item may be listed in several leaves, so each walk marks the items it
 * has handled with the current visit counter and passes over those already marked. Queries start a
 * new visit themselves, while before a draw the caller has to call MeshItem::NewVisit(). Other
 * tests feed the loader wrong counts, stray indices and data cut short, and read a tree back from
 * a combined file.
 */
#include "game_engine/mesh/MeshItemAABV.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MeshItemTestSupport.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/mesh/UberMesh.h"

namespace engine3d {
namespace {

using test::Box;
using test::ItemChunk;

// Two items showing the flat triangle, at x = 0 and x = 10, under trees
// written by our writer.
class MeshItemAABVTest : public test::MeshSystemFixture, public ::testing::Test {
protected:
    // The mesh system is written and served before the items are loaded, because their records
    // refer to it by the name tri. The portal states come last: they are built on the binder that
    // lists the items, and the owner then gets a pointer back to them.
    MeshItemAABVTest() {
        Write("tri", test::QueryableSystem("tri"));
        Serve();
        links.factory = &Factory();
        items = std::make_unique<MeshItem[]>(2);
        for (int i = 0; i < 2; ++i) {
            MeshItemRecord record;
            record.stateIndex = i;
            record.name = "item" + std::to_string(i);
            record.meshSystem = "tri";
            record.materials = {0};
            record.At(float(10 * i), 0, 0);
            MeshChunkPayload payload;
            AppendMeshItem(payload, record);
            auto file = ItemChunk(std::move(payload));
            EXPECT_TRUE(items[size_t(i)].Load(*file, nullptr, {"plain"}, &links));
        }
        binder.items = {&items[0], &items[1]};
        states = std::make_unique<PortalSystemState>(binder, &owner);
        owner.states = states.get();
        identity.SetIdentity();
    }

    // Root over both items; its first leaf lists item 0, its second both.
    static std::vector<MeshItemTreeNode> TwoLeaves() {
        // The box is given as minimum, then maximum. The closing 1 and 2 are the children's
        // positions in the returned vector.
        MeshItemTreeNode root{false, {-1, -1, -1, 12, 2, 1}, {}, 1, 2};
        MeshItemTreeNode left{true, {-1, -1, -1, 2, 2, 1}, {0}};
        MeshItemTreeNode right{true, {-1, -1, -1, 12, 2, 1}, {0, 1}};
        return {root, left, right};
    }

    // With -1 the writer puts in the real number of nodes; any other value replaces it, so a test
    // can make the count disagree with the data. The 2 passed to Load is the number of items that
    // indices may refer to.
    bool LoadTree(MeshItemAABV& tree, const std::vector<MeshItemTreeNode>& nodes,
                  int64_t count = -1, UberMesh* echo = nullptr) {
        MeshChunkPayload payload;
        AppendMeshItemTree(payload, "cell", nodes, count);
        auto file = ItemChunk(std::move(payload));
        return tree.Load("cell", *file, 2, items.get(), echo);
    }

    int EngineLogCount(const std::string& text) {
        int n = 0;
        for (const std::string& line : EngineLogLines()) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // Declared ahead of the binder and the states, which point at the items, and therefore
    // destroyed after them.
    std::unique_ptr<MeshItem[]> items;
    test::TestBinder binder;
    test::TestOwner owner;
    std::unique_ptr<PortalSystemState> states;
    test::RecordingItemRenderer renderer;
    // Placed after the renderer so that the scope ends while the renderer still exists.
    test::ItemRendererScope scope{&renderer};
    Matrix identity;
};

TEST_F(MeshItemAABVTest, ItemInTwoLeavesIsQueriedAndDrawnOncePerWalk) {
    MeshItemAABV tree;
    ASSERT_TRUE(LoadTree(tree, TwoLeaves()));
    EXPECT_EQ(tree.GetNodeCount(), 3);
    EXPECT_EQ(tree.GetReferencedItems(), (std::vector<MeshItem*>{&items[0], &items[1]}));

    // The segment meets both leaves; item 0's geometry is tested once.
    states->GetItemState(0)->SetGuid(1);
    // The second pass shows that a mark left by one walk does not block the next: each walk has a
    // new counter value and tests the geometry exactly once.
    for (int walk = 0; walk < 2; ++walk) {
        test::CountingFilter filter;
        RayTraceRequest request;
        request.filter = &filter;
        tree.SegmentQuery(request, {0.2f, 0.2f, 5}, {0.2f, 0.2f, -5}, states.get());
        EXPECT_EQ(filter.accepts, 1);
        EXPECT_EQ(items[0].visitStamp, MeshItem::GetVisitCounter());
    }
    RayTraceRequest hit;
    tree.SegmentQuery(hit, {0.2f, 0.2f, 5}, {0.2f, 0.2f, -5}, states.get());
    EXPECT_FLOAT_EQ(hit.hitPoint.x, 0.2f);

    // Box walks reach the items of the leaves they overlap, and only those.
    test::TriangleCounter counter;
    tree.BoxQuery(Box(-5, -5, -5, 15, 5, 5), counter, states.get(), 0);
    EXPECT_EQ(items[0].visitStamp, MeshItem::GetVisitCounter());
    EXPECT_EQ(items[1].visitStamp, MeshItem::GetVisitCounter());
    tree.BoxQuery(Box(20, -5, -5, 30, 5, 5), counter, states.get(), 0);
    // The box starts at x = 20, beyond the root's maximum of 12. The walk moved the counter on but
    // reached no item, so both keep an older mark.
    EXPECT_NE(items[0].visitStamp, MeshItem::GetVisitCounter());
    EXPECT_NE(items[1].visitStamp, MeshItem::GetVisitCounter());

    MeshItem::NewVisit();
    tree.Draw(identity, states.get());
    EXPECT_EQ(renderer.queued.size(), 2u);
    // No NewVisit() comes before this draw, so both items still carry the current mark and nothing
    // is added to the two queued.
    tree.Draw(identity, states.get());  // the same draw stamp
    EXPECT_EQ(renderer.queued.size(), 2u);
}

TEST_F(MeshItemAABVTest, EmptyLeafIsLoggedAndKept) {
    MeshItemTreeNode root{false, {-1, -1, -1, 12, 2, 1}, {}, 1, 2};
    MeshItemTreeNode empty{true, {-1, -1, -1, 2, 2, 1}, {}};
    MeshItemTreeNode full{true, {-1, -1, -1, 12, 2, 1}, {1}};
    MeshItemAABV tree;
    ASSERT_TRUE(LoadTree(tree, {root, empty, full}));
    EXPECT_EQ(EngineLogCount("MeshItemAABV::Load: Invalid empty leaf node!!"), 1);
    // The leaf stays in place as a node without items, so the root keeps both children and the
    // full leaf remains the second one.
    ASSERT_NE(tree.GetRoot()->first, nullptr);
    EXPECT_TRUE(tree.GetRoot()->first->items.empty());
    EXPECT_EQ(tree.GetRoot()->second->items, std::vector<MeshItem*>{&items[1]});
}

TEST_F(MeshItemAABVTest, LooseRuntimeItemIsFoundAndDrawnWithoutATree) {
    const int32_t angles[3] = {0, 0, 0};
    MeshItem placed;
    placed.CreateRuntime("tri", 5, 0, 14, {20, 0, 0}, angles, false, &links);
    // A runtime item has no place in the binder's loaded list, so it is listed separately here.
    binder.listed = {&placed};
    std::unique_ptr<MeshItemAABV> tree = MeshItemAABV::CreateEmpty("cell");
    tree->AddLooseItem(&placed);

    RayTraceRequest request;
    // The tree has no nodes, so this hit at x = 20.2, on the item placed at x = 20, can only come
    // from the loose list.
    tree->SegmentQuery(request, {20.2f, 0.2f, 5}, {20.2f, 0.2f, -5}, states.get());
    EXPECT_FLOAT_EQ(request.hitPoint.x, 20.2f);
    test::TriangleCounter counter;
    tree->BoxQuery(Box(15, -5, -5, 25, 5, 5), counter, states.get(), 0);
    EXPECT_EQ(placed.visitStamp, MeshItem::GetVisitCounter());
    MeshItem::NewVisit();
    tree->Draw(identity, states.get());
    ASSERT_EQ(renderer.queued.size(), 1u);
    EXPECT_EQ(renderer.classified, 1);  // loose items are culled
    tree->ClearExtra();
    EXPECT_TRUE(tree->GetLooseItems().empty());
}

TEST_F(MeshItemAABVTest, NodeWhollyInsideTheViewDrawsItsItemsWithoutCullingEach) {
    MeshItemAABV tree;
    ASSERT_TRUE(LoadTree(tree, TwoLeaves()));
    struct Case {
        int answer;      // what every box test answers
        int classified;  // box tests made
        size_t drawn;
    };
    // Inside: the root alone; crossing: root, two leaves and each item
    // (item 0 once); outside: the root, then nothing.
    for (const Case& c : {Case{1, 1, 2}, Case{2, 5, 2}, Case{3, 1, 0}}) {
        renderer.queued.clear();
        renderer.classified = 0;
        // Gives the same answer for every box in a case, so the number of tests shows how far the
        // walk went down: crossing makes 1 root + 2 leaves + 2 items = 5.
        renderer.classify = [&](const float*) { return c.answer; };
        // Without a new visit the items drawn in the case before would still be marked and would
        // not be queued again.
        MeshItem::NewVisit();
        tree.Draw(identity, states.get());
        EXPECT_EQ(renderer.classified, c.classified) << c.answer;
        EXPECT_EQ(renderer.queued.size(), c.drawn) << c.answer;
    }
}

TEST_F(MeshItemAABVTest, CountsAndIndicesAreBoundedByTheStream) {
    test::LogLines log;
    // A node count the data cannot hold is refused before anything is made.
    MeshItemAABV huge;
    EXPECT_FALSE(LoadTree(huge, TwoLeaves(), 0x10000000));
    EXPECT_EQ(huge.GetRoot(), nullptr);
    EXPECT_EQ(log.Count("node count 268435456 beyond"), 1);
    // Fewer counted nodes than the tree holds: reading stops at the count.
    MeshItemAABV few;
    EXPECT_FALSE(LoadTree(few, TwoLeaves(), 1));
    EXPECT_EQ(log.Count("more nodes than the count 1"), 1);
    // Count 0: an empty tree, and nothing after the count is read.
    MeshItemAABV none;
    EXPECT_TRUE(LoadTree(none, TwoLeaves(), 0));
    EXPECT_EQ(none.GetRoot(), nullptr);
    // Indices past the cell's items are skipped.
    std::vector<MeshItemTreeNode> stray = TwoLeaves();
    // The cell has two items, so the valid indices are 0 and 1. Both 7 and 2, the first one past
    // the end, are skipped without failing the load.
    stray[2].items = {7, 1, 2};
    MeshItemAABV skipped;
    EXPECT_TRUE(LoadTree(skipped, stray));
    EXPECT_EQ(skipped.GetRoot()->second->items, std::vector<MeshItem*>{&items[1]});

    // Cut anywhere: a false result, the nodes read so far kept, no overread.
    MeshChunkPayload whole;
    AppendMeshItemTree(whole, "cell", TwoLeaves());
    const std::vector<uint8_t> bytes = whole.Bytes();
    // Stops short of the full length, so each cut really lacks data and Load has to return false.
    for (size_t keep = 5; keep < bytes.size(); keep += 3) {
        MeshChunkPayload part;
        for (size_t i = 0; i < keep; ++i) {
            part.U8(bytes[i]);
        }
        auto file = ItemChunk(std::move(part));
        MeshItemAABV cut;
        EXPECT_FALSE(cut.Load("cell", *file, 2, items.get(), nullptr)) << keep;
        test::TriangleCounter counter;
        // The walks have no expected result; they must simply get through whatever part of the
        // tree was built before the data ended.
        cut.BoxQuery(Box(-5, -5, -5, 15, 5, 5), counter, states.get(), 0);
        MeshItem::NewVisit();
        cut.Draw(identity, states.get());
    }
}

TEST_F(MeshItemAABVTest, CombinedFileCopyReadsTheSameTree) {
    MeshItemAABV original;
    UberMesh echo("echo");
    // While loading, the tree also copies what it reads into echo, whose build is then opened as
    // the input of a second load.
    ASSERT_TRUE(LoadTree(original, TwoLeaves(), -1, &echo));
    UberMesh reader("reader");
    reader.OpenEntry(echo.GetBuild(), {});
    MeshItemAABV copy;
    ASSERT_TRUE(copy.LoadFromUberMesh("cell", 2, items.get(), reader));
    // Nothing is left over, so the copy's reader consumed exactly what the first load had written.
    EXPECT_TRUE(reader.IsEntryExhausted());
    EXPECT_EQ(copy.GetNodeCount(), original.GetNodeCount());
    // Both trees were resolved against the same item array, so the pointers themselves can be
    // compared.
    EXPECT_EQ(copy.GetReferencedItems(), original.GetReferencedItems());
    EXPECT_EQ(copy.GetRoot()->second->items, original.GetRoot()->second->items);
    EXPECT_FLOAT_EQ(copy.GetRoot()->box.max[0], 12.0f);
}

}  // namespace
}  // namespace engine3d
