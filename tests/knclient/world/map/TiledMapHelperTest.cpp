// The tiled map helper on the real engine: objects copied onto every tile of
// a tiled map, and the script objects of the map's script list.
#include <gtest/gtest.h>

#include "MapManagerTestSupport.h"
#include "core/LocalGuidFactory.h"
#include "knobjects/shared/registry/GameObject.h"
#include "support/ObjectTestFixture.h"

namespace maptest {
namespace {

// Content must be written before StartManager, which starts the engine over what is there by then,
// and helpers are built after it because the manager sets the script folder.
class TiledMapHelperTest : public MapManagerFixture {
protected:
    // Reaches from -8192 to 8192 on both axes, so the tiles, which lie between 0 and 8192, all
    // fall inside. A new tree is requested on each call, so keep the handle to look at the same
    // tree again.
    engine3d::E3DHandle Tree() { return engine->CreateQuadTree(-8192, -8192, 16384, 16384, 4); }
};

TEST_F(TiledMapHelperTest, AnObjectOfATiledMapIsCopiedOntoEveryTile) {
    WriteMesh("crate");
    StartManager();
    TiledMapHelper helper(InternName("map14"));
    ASSERT_TRUE(helper.tiled);
    const engine3d::E3DHandle tree = Tree();
    const int32_t still[3] = {0, 0, 0};
    // The return value is the next free guid: 40 goes in and 41 comes back, although 64 copies
    // were made. The copies take their ids from the tile stride, not from the caller's sequence.
    EXPECT_EQ(helper.AddObject(tree, InternName("crate"), 40, {10, 20, 5}, {1, 1, 1}, still,
                               StringRef(), StringRef()),
              41);
    const auto leaves = Leaves(tree);
    ASSERT_EQ(leaves.size(), 64u);
    std::set<int32_t> ids;
    float lowX = 1e9f, highX = -1e9f, highY = -1e9f;
    for (const auto& leaf : leaves) {
        ids.insert(leaf.id);
        lowX = std::min(lowX, leaf.position.x);
        highX = std::max(highX, leaf.position.x);
        highY = std::max(highY, leaf.position.y);
        EXPECT_EQ((leaf.id - 40) % TiledMapHelper::kTileGuidStride, 0);
    }
    EXPECT_EQ(ids.size(), 64u);
    EXPECT_EQ(*ids.rbegin(), 40 + 63 * TiledMapHelper::kTileGuidStride);
    // Copies are shifted by whole tiles of 1024 units: the last column is 10 + 7 * 1024 = 7178 and
    // the last row 20 + 7 * 1024 = 7188.
    EXPECT_EQ(lowX, 10.0f);
    EXPECT_EQ(highX, 7178.0f);
    EXPECT_EQ(highY, 7188.0f);
}

TEST_F(TiledMapHelperTest, AnObjectOffTheTileIsRefusedWithItsGuid) {
    WriteMesh("crate");
    StartManager();
    TiledMapHelper helper(InternName("map14"));
    const engine3d::E3DHandle tree = Tree();
    const int32_t still[3] = {0, 0, 0};
    struct Case {
        float x;
        int32_t next;
        size_t leaves;
    };
    // The far edge is inclusive: 1024.0 is still on the tile, while 1024.5 and -0.5 are off it. A
    // refusal returns the guid unchanged, so 7 stays free for the next object.
    for (const Case c : {Case{1024.0f, 8, 64}, Case{1024.5f, 7, 0}, Case{-0.5f, 7, 0}}) {
        SCOPED_TRACE(c.x);
        Tree();
        const engine3d::E3DHandle own = Tree();
        const size_t before = log.sink->lines.size();
        EXPECT_EQ(helper.AddObject(own, InternName("crate"), 7, {c.x, 0, 0}, {1, 1, 1}, still,
                                   StringRef(), StringRef()),
                  c.next);
        EXPECT_EQ(Leaves(own).size(), c.leaves);
        // A refusal writes exactly one log line and a successful add writes none.
        EXPECT_EQ(log.sink->lines.size(), before + (c.leaves == 0 ? 1 : 0));
    }
    (void)tree;
}

TEST_F(TiledMapHelperTest, TheTileLayoutFollowsTheMapName) {
    struct Case {
        const char* map;
        bool tiled;
        int32_t across;
        float size;
    };
    // The tiled layouts all cover 8192 units (8 * 1024, 2 * 4096, 4 * 2048). "Map15" shows that
    // case is ignored, and "map141" that the whole name must match, not just its start.
    for (const Case c : {Case{"UGD03", false, 1, 3072}, Case{"map14", true, 8, 1024},
                         Case{"Map15", true, 2, 4096}, Case{"map16", true, 4, 2048},
                         Case{"map01", false, 1, 8192}, Case{"map141", false, 1, 8192}}) {
        SCOPED_TRACE(c.map);
        TiledMapHelper helper(InternName(c.map));
        EXPECT_EQ(helper.tiled, c.tiled);
        EXPECT_EQ(helper.tilesAcross, c.across);
        EXPECT_EQ(helper.tilesDown, c.across);
        EXPECT_EQ(helper.tileSize, c.size);
    }
}

TEST_F(TiledMapHelperTest, ScriptListLinesMakeScriptObjects) {
    // A valid line has exactly seven tokens. The first two lines have six and eight, so they are
    // dropped without using up an id.
    content.Write("script_map01.lst",
                  "scriptobject six tokens 1 2 3\n"
                  "scriptobject eight tokens 1 2 3 4 5\n"
                  "scriptobject north_gate crate 10 20 30 1\n"
                  "scriptobject east_gate crate 40 50 60 90\n");
    StartManager();
    TiledMapHelper helper(InternName("map01"));
    ASSERT_EQ(helper.scriptObjects.size(), 2u);
    const ScriptObjectRecord& first = helper.scriptObjects[0];
    EXPECT_EQ(first.id, TiledMapHelper::kFirstScriptId);
    // A quarter turn is 4096 units, so a full turn is 16384. One degree is 45.5 units, cut to 45,
    // which formats back as 0.99; 90 degrees survives the round trip exactly.
    EXPECT_EQ(first.orientation[2], 45);
    EXPECT_EQ(first.position, Vector3d(10, 20, 30));
    EXPECT_EQ(first.Format(), "scriptobject north_gate crate 10.00 20.00 30.00 0.99");
    EXPECT_EQ(helper.scriptObjects[1].id, TiledMapHelper::kFirstScriptId + 1);
    EXPECT_EQ(helper.scriptObjects[1].orientation[2], 4096);
    EXPECT_EQ(helper.scriptObjects[1].Format(),
              "scriptobject east_gate crate 40.00 50.00 60.00 90.00");
    EXPECT_EQ(helper.DescribeSelection(), "None selected");
    // The selection is a zero-based index into scriptObjects, so 1 picks the east gate.
    helper.selected = 1;
    EXPECT_EQ(helper.DescribeSelection(), helper.scriptObjects[1].Format());
}

TEST_F(TiledMapHelperTest, ScriptObjectsBecomeGameObjectsOnEveryTile) {
    content.Write("script_map15.lst",
                  "scriptobject a crate 10 20 0 0\n"
                  "scriptobject b no_such_type 10 20 0 0\n");
    StartManager();
    objtest::TestObjectManager objects;
    objects.AddType("crate", 4);
    LocalGuidFactory guids(100, 50);
    TiledMapHelper helper(InternName("map15"));
    helper.CreateScriptObjects(objects, guids);
    std::vector<Vector3d> placed;
    // Guids are drawn from 100 upwards, one per tile of the 2 x 2 layout: 100 to 103 for the first
    // line. The tiles run along x first and then y, in steps of 4096.
    for (uint16_t guid = 100; guid < 104; ++guid) {
        const GameObject* object = objects.GetObject(guid);
        ASSERT_NE(object, nullptr) << guid;
        placed.push_back(object->GetPosition());
    }
    EXPECT_EQ(placed,
              (std::vector<Vector3d>{{10, 20, 0}, {4106, 20, 0}, {10, 4116, 0}, {4106, 4116, 0}}));
    // The type nothing can create still draws a guid per tile, but makes nothing.
    for (uint16_t guid = 104; guid < 108; ++guid) {
        EXPECT_EQ(objects.GetObject(guid), nullptr);
    }
}

}  // namespace
}  // namespace maptest
