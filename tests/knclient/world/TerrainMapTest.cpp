/*
 * Tests terrain heights and landing flags, which come either from a height map file or, for
 * underground maps, from the engine's cells. A height map has 2048 by 2048 samples of 16 bits, one
 * per 4 world units, split into 16 by 16 pages. Load moves it to a swap file and lookups bring
 * pages in on demand, unless all pages are kept in memory. The map file must be written and the
 * content folder opened before Load, and the swap folder set before it too.
 */
#include "knclient/world/TerrainMap.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../../knshare/ZoneDataTestSupport.h"
#include "WorldTestSupport.h"
#include "core/math/Matrix.h"
#include "worldwriter/WorldWriter.h"

namespace terrainmaptest {

using worldwriter::TerrainMapWriter;

class TerrainMapTest : public ::testing::Test {
protected:
    // Only names the cache folder; it does not create it.
    void SetUp() override {
        swapFolder = content.folder.Path() + "/cache";
        map.SetSwapFolder(swapFolder);
    }
    // Writes map01.trn from the writer and opens the database.
    void WriteMap(const TerrainMapWriter& writer, const char* name = "map01.trn") {
        content.Write(name, writer.Build());
        content.Open();
    }
    // A point inside page n (page row n / 16, page column n % 16).
    static Vector3d InPage(int page) {
        // A page is 128 samples of 4 units, 512 units a side. Adding 10 stays clear of the border;
        // page 17 gives (522, 522).
        return Vector3d(float((page % 16) * 512 + 10), float((page / 16) * 512 + 10), 0.0f);
    }

    zonetest::CapturedLog log;
    zonetest::ContentFolder content;
    std::string swapFolder;
    TerrainMap map;
};

TEST_F(TerrainMapTest, ASampleGivesTheLowTenBitsAsHeightAndBit15AsTheLandingFlag) {
    TerrainMapWriter writer;
    // 0x8123 has bit 15 set, and its low ten bits are 0x123 = 291. The position (12.5, 20) divided
    // by 4 is column 3, row 5.
    writer.SetSample(3, 5, 0x8123);
    // Masking 0x7C05 with 0x3FF leaves 5; bit 15 is clear, so there is no flag.
    writer.SetSample(4, 5, 0x7C05);  // bits 10..14 are not height
    WriteMap(writer);
    ASSERT_TRUE(map.Load("map01", 6));
    EXPECT_FLOAT_EQ(map.GetHeight(Vector3d(12.5f, 20.0f, 0.0f)), 291.0f);
    EXPECT_TRUE(map.IsFlagged(Vector3d(12.5f, 20.0f, 0.0f), 0.0f));
    EXPECT_FLOAT_EQ(map.GetHeight(Vector3d(16.0f, 20.0f, 0.0f)), 5.0f);
    EXPECT_FALSE(map.IsFlagged(Vector3d(16.0f, 20.0f, 0.0f), 0.0f));
    EXPECT_TRUE(log.sink->lines.empty());
}

TEST_F(TerrainMapTest, CoordinatesTruncateTowardZeroAtBothEdges) {
    TerrainMapWriter writer;
    for (int row = 0; row < TerrainMapWriter::kSide; row += 1000) {
        // The first and last columns get different heights, so a lookup that wrapped round to the
        // other edge would show.
        writer.SetSample(0, row, 7);
        writer.SetSample(2047, row, 9);
    }
    WriteMap(writer);
    ASSERT_TRUE(map.Load("map01", 6));
    const struct {
        float x;
        bool found;
        float height;
    } cases[] = {
        {-3.9f, true, 7.0f},   // -3 / 4 is column 0
        {-4.0f, false, 0.0f},  // -4 / 4 is column -1
        {8191.9f, true, 9.0f},
        {8192.0f, false, 0.0f},
    };
    for (const auto& c : cases) {
        uint16_t sample = 0;
        EXPECT_EQ(map.ReadSample(Vector3d(c.x, 0.0f, 0.0f), sample), c.found) << c.x;
        EXPECT_FLOAT_EQ(map.GetHeight(Vector3d(c.x, 0.0f, 0.0f)), c.height) << c.x;
        // Outside the map every point counts as flagged.
        if (!c.found) {
            EXPECT_TRUE(map.IsFlagged(Vector3d(c.x, 0.0f, 0.0f), 0.0f));
        }
    }
}

TEST_F(TerrainMapTest, SixPagesKeptEvictTheLeastRecentlyUsedAndReadItBackFromTheSwapFile) {
    TerrainMapWriter writer;
    for (int page = 0; page < 8; ++page) {
        writer.FillPage(page, uint16_t(100 + page));
    }
    WriteMap(writer);
    ASSERT_TRUE(map.Load("map01", 6));
    ASSERT_TRUE(map.HasSwapFile());
    // Seven pages go through six slots, so reading page 6 drops page 0, the oldest.
    for (int page = 0; page < 7; ++page) {
        EXPECT_FLOAT_EQ(map.GetHeight(InPage(page)), float(100 + page));
    }
    EXPECT_FALSE(map.IsPageResident(0));
    for (int page = 1; page < 7; ++page) {
        EXPECT_TRUE(map.IsPageResident(page)) << page;
    }
    // Page 0 comes back with its own height and pushes out page 1, now the oldest.
    EXPECT_FLOAT_EQ(map.GetHeight(InPage(0)), 100.0f);
    EXPECT_TRUE(map.IsPageResident(0));
    EXPECT_FALSE(map.IsPageResident(1));
    // Seven first uses and one return. Load itself leaves no page in memory, or the count would be
    // lower.
    EXPECT_EQ(map.GetSwapReads(), 8);
    // A resident page moves to the front: reading 2 again makes 3 the oldest.
    EXPECT_FLOAT_EQ(map.GetHeight(InPage(2)), 102.0f);
    // The order from oldest is now 3, 4, 5, 6, 0, 2, so page 7 takes the place of 3.
    EXPECT_FLOAT_EQ(map.GetHeight(InPage(7)), 107.0f);
    EXPECT_TRUE(map.IsPageResident(2));
    EXPECT_FALSE(map.IsPageResident(3));
    // The swap file has no name: nothing is left in the cache folder.
    EXPECT_TRUE(std::filesystem::is_empty(swapFolder));
}

TEST_F(TerrainMapTest, AllPagesKeptWriteNoSwapFileAndNeverEvict) {
    TerrainMapWriter writer;
    writer.FillPage(255, 0x8010);
    WriteMap(writer);
    ASSERT_TRUE(map.Load("map01", 300));  // more than 256 keeps 256
    EXPECT_FALSE(map.HasSwapFile());
    for (int page = 0; page < TerrainMap::kPageCount; ++page) {
        EXPECT_TRUE(map.IsPageResident(page));
    }
    // 0x8010 without its flag bit is 0x10 = 16.
    EXPECT_FLOAT_EQ(map.GetHeight(InPage(255)), 16.0f);
    EXPECT_EQ(map.GetSwapReads(), 0);
}

TEST_F(TerrainMapTest, AHeightMapOfAnotherSizeIsNotReadAndIsLogged) {
    // One sample short. If the bytes were used, 0x1111 would give height 273 and no flag, not the
    // 0 and the flag expected below.
    content.Write("map02.trn", std::vector<uint8_t>(TerrainMap::kFileBytes - 2, 0x11));
    content.Open();
    // Load still succeeds: the map then has height 0 and is flagged, as outside the map.
    EXPECT_TRUE(map.Load("map02", 6));
    EXPECT_FLOAT_EQ(map.GetHeight(Vector3d(10.0f, 10.0f, 0.0f)), 0.0f);
    EXPECT_TRUE(map.IsFlagged(Vector3d(10.0f, 10.0f, 0.0f), 0.0f));
    EXPECT_EQ(log.sink->Count("map02.trn"), 1);
    // A missing height map is the same, without a line.
    EXPECT_TRUE(map.Load("map03", 6));
    EXPECT_FLOAT_EQ(map.GetHeight(Vector3d(10.0f, 10.0f, 0.0f)), 0.0f);
    EXPECT_EQ(log.sink->lines.size(), 1u);
}

TEST_F(TerrainMapTest, NamesChooseTheHeightMapTheEngineOrNothing) {
    content.Open();
    // An unknown name fails but still sets a map name.
    EXPECT_FALSE(map.Load("foo", 6));
    EXPECT_EQ(map.GetMapName(), "Generic");
    // Capitals are accepted, and the name is kept as given.
    EXPECT_TRUE(map.Load("UGD03", 6));
    EXPECT_EQ(map.GetMapName(), "UGD03");
    EXPECT_TRUE(map.IsEngineTerrain());
}

TEST_F(TerrainMapTest, UndergroundMapsAskTheEngineCells) {
    worldtest::ScriptedWorldEngine engine;
    TerrainCell floor;
    // This cell has surfaces and so a floor; the one after it has only its flag.
    floor.firstSurface = 3;
    floor.secondSurface = 4;
    floor.lowerHeight = 40.5f;
    floor.upperHeight = 60.0f;
    floor.flag = true;
    engine.cells[{100, 200}] = floor;
    TerrainCell open;
    open.flag = true;
    engine.cells[{101, 200}] = open;
    content.Open();
    ASSERT_TRUE(map.Load("ugd01", 6));
    // Cells are found by whole units: (100.7, 200.2) is cell (100, 200). The height is the lower
    // one, while the flag test uses the upper.
    EXPECT_FLOAT_EQ(map.GetHeight(Vector3d(100.7f, 200.2f, 0.0f)), 40.5f);
    EXPECT_FLOAT_EQ(map.GetHeight(Vector3d(101.0f, 200.0f, 0.0f)), 0.0f);
    const struct {
        float x;
        float z;
        bool flagged;
    } cases[] = {
        {100.5f, 59.0f, true},   // below the upper height
        {100.5f, 60.0f, false},  // at it
        {101.5f, 99.0f, true},   // no floor: the cell's flag alone
        {102.5f, 0.0f, false},   // outside the cells
    };
    for (const auto& c : cases) {
        EXPECT_EQ(map.IsFlagged(Vector3d(c.x, 200.0f, 0.0f), c.z), c.flagged) << c.x << " " << c.z;
    }
    // With no engine terrain the same point that was unflagged in the table counts as flagged.
    engine.hasTerrain = false;
    EXPECT_TRUE(map.IsFlagged(Vector3d(102.5f, 200.0f, 0.0f), 0.0f));
}

TEST_F(TerrainMapTest, AnAreaIsFlaggedOnlyWhenEverySampleUnderItIs) {
    TerrainMapWriter writer;
    // Samples 0 to 7 on both axes cover 0 up to 32 units.
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            writer.SetSample(column, row, 0x8000);
        }
    }
    WriteMap(writer);
    ASSERT_TRUE(map.Load("map01", 6));
    Matrix identity;
    identity.SetIdentity();
    // Around (12, 12) this spans 8 to 16, inside the flagged block. Around x = 28 it reaches 32,
    // which is column 8 and unflagged.
    const float inside[4] = {-4.0f, -4.0f, 4.0f, 4.0f};
    EXPECT_TRUE(map.IsAreaFlagged(inside, Vector3d(12.0f, 12.0f, 0.0f), identity));
    // The origin moves the rectangle onto an unflagged sample.
    EXPECT_FALSE(map.IsAreaFlagged(inside, Vector3d(28.0f, 12.0f, 0.0f), identity));
    // The transform's own translation counts too.
    Matrix shifted = identity;
    // 12 + 16 = 28, the same place as the moved origin above.
    shifted.SetTranslation(Vector3d(16.0f, 0.0f, 0.0f));
    EXPECT_FALSE(map.IsAreaFlagged(inside, Vector3d(12.0f, 12.0f, 0.0f), shifted));
}

TEST_F(TerrainMapTest, NoPlaceForTheSwapFileIsFatal) {
    TerrainMapWriter writer;
    WriteMap(writer);
    // A plain file stands where the folder should be, so no swap file can be made there.
    content.Write("not_a_folder", std::string("x"));
    map.SetSwapFolder(content.folder / "not_a_folder");
    // Load ends the process, so EXPECT_EXIT runs it in a child and checks exit code and message.
    // Six pages matter: keeping all of them would need no swap file.
    EXPECT_EXIT(map.Load("map01", 6), ::testing::ExitedWithCode(1),
                "Could not create terrain map paging file");
}

}  // namespace terrainmaptest
