/*
 * Tests the grid that maps a position on a map to a droppod landing point. GridFile builds files
 * in memory, Serve writes them to a pack and opens it through DataBaseManager, and the grid then
 * loads them by map name. The tests cover clamping, gathering neighbouring points, repeated loads,
 * malformed files and the choice of a server file. Serve has to run before Load, and TearDown
 * destroys the shared database instance.
 */
#include "knshare/zones/DroppodLandingGrid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/files/DataBaseManager.h"
#include "packwriter/PackWriter.h"
#include "support/TempFolder.h"

namespace {

void PutI32(std::vector<uint8_t>& bytes, int32_t value) {
    for (int i = 0; i < 4; ++i) {
        // Writes the low byte first, so 64 becomes 40 00 00 00. The cast to unsigned keeps the
        // shift well defined for negative values.
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    }
}

void PutF32(std::vector<uint8_t>& bytes, float value) {
    int32_t raw = 0;
    // Copies the bit pattern of the float; a plain conversion would round the value to an integer.
    std::memcpy(&raw, &value, sizeof raw);
    PutI32(bytes, raw);
}

// A grid whose cell (row, column) lands at (column * 10, row): every cell has
// its own point.
std::vector<uint8_t> GridFile(int32_t mapSize, int32_t cellSize) {
    std::vector<uint8_t> bytes;
    PutI32(bytes, mapSize);
    PutI32(bytes, cellSize);
    // The file is an 8-byte header followed by n * n points of 8 bytes, row by row. GridFile(256,
    // 64) has n = 4 and so 8 + 16 * 8 = 136 bytes; a map size of 0 leaves just the header.
    const int32_t n = mapSize / cellSize;
    for (int32_t row = 0; row < n; ++row) {
        for (int32_t column = 0; column < n; ++column) {
            PutF32(bytes, static_cast<float>(column * 10));
            PutF32(bytes, static_cast<float>(row));
        }
    }
    return bytes;
}

class DroppodLandingGridTest : public ::testing::Test {
protected:
    void Serve(std::vector<std::pair<std::string, std::vector<uint8_t>>> files) {
        PackWriter writer(1);
        for (auto& [name, bytes] : files) {
            writer.AddFile(name, bytes);
        }
        ASSERT_TRUE(writer.Write(folder.Join("data.pak")));
        DataBaseManager::CreateInstance(folder.Path()).OpenPack("data");
    }
    void TearDown() override { DataBaseManager::DestroyInstance(); }

    TempFolder folder;
    DroppodLandingGrid grid;
};

TEST_F(DroppodLandingGridTest, PointsClampAndGatherVisitsTheSquare) {
    Serve({{"map04.droppod", GridFile(8192, 64)}});
    ASSERT_TRUE(grid.Load("map04", 4));
    EXPECT_EQ(grid.GetCellsPerSide(), 128);
    EXPECT_EQ(grid.GetZone(), 4);

    DroppodLandingGrid::Point point;
    // Both coordinates lie off the map and are pulled to its edges: -50 becomes 0, and 9000
    // becomes 8191, where 8191 / 64 gives row 127.
    ASSERT_TRUE(grid.GetLandingPoint(-50.0f, 9000.0f, point));
    EXPECT_EQ(point.x, 0.0f);    // column 0
    EXPECT_EQ(point.y, 127.0f);  // row of 8191

    std::vector<DroppodLandingGrid::Point> points;
    // The position falls in cell 640 / 64 = 10. The nine points cover columns and rows 8 to 10,
    // lowest first, so the cell of the position itself comes last.
    EXPECT_EQ(grid.GatherLandingPoints(100, 640.0f, 640.0f, points), 9);
    EXPECT_EQ(points.front().x, 80.0f);
    EXPECT_EQ(points.front().y, 8.0f);
    EXPECT_EQ(points.back().x, 100.0f);
    EXPECT_EQ(points.back().y, 10.0f);

    // The same map again reads nothing; a missing map clears the grid.
    const uint32_t reads = grid.GetFilesRead();
    EXPECT_TRUE(grid.Load("map04", 4));
    EXPECT_EQ(grid.GetFilesRead(), reads);
    EXPECT_FALSE(grid.Load("map99", 99));
    EXPECT_FALSE(grid.IsLoaded());
    EXPECT_FALSE(grid.GetLandingPoint(10.0f, 10.0f, point));
    EXPECT_EQ(grid.GatherLandingPoints(100, 640.0f, 640.0f, points), 0);
}

TEST_F(DroppodLandingGridTest, MalformedFilesAreRefused) {
    std::vector<uint8_t> shortFile = GridFile(256, 64);
    // Cuts off one point, leaving 128 of the 136 bytes that the header calls for.
    shortFile.resize(shortFile.size() - 8);
    std::vector<uint8_t> overflow;
    // The header asks for 2147483647 cells per side. Squared and multiplied by 8 bytes per point,
    // that exceeds even 64 bits, so a size check that simply multiplies could wrap round and
    // accept the file.
    PutI32(overflow, 0x7FFFFFFF);
    PutI32(overflow, 1);
    Serve({{"zero.droppod", GridFile(0, 64)},
           {"short.droppod", shortFile},
           {"huge.droppod", overflow},
           {"header.droppod", {1, 2, 3}},
           {"good.droppod", GridFile(256, 64)},
           {"good.server.droppod", GridFile(128, 64)}});
    for (const char* name : {"zero", "short", "huge", "header"}) {
        EXPECT_FALSE(grid.Load(name, 1)) << name;
        EXPECT_FALSE(grid.IsLoaded()) << name;
    }
    ASSERT_TRUE(grid.Load("good", 2));
    EXPECT_EQ(grid.GetCellsPerSide(), 4);

    DroppodLandingGrid server;
    // Set before Load, because it decides which file is read. The server file has 128 / 64 = 2
    // cells per side against 4 in the plain one, so the count shows which was used.
    server.SetPreferServerFile(true);
    ASSERT_TRUE(server.Load("good", 2));
    EXPECT_EQ(server.GetCellsPerSide(), 2);
}

}  // namespace
