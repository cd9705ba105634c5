/*
 * Checks the surface map by building files with known cells, loading them from memory, from disk
 * or from a pack, and comparing what Query gives for a position. A map has 48 x 48 tiles of 64 x
 * 64 cells; a tile is decoded when a query needs it and kept in a cache of at most 512. Loads by
 * name go through the single asset database, so a SurfaceAssets object has to be alive around
 * them.
 */
#include "core/SurfaceMap.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "RecordedWarnings.h"
#include "core/files/DataBaseManager.h"
#include "packwriter/PackWriter.h"
#include "support/TempFolder.h"
#include "surfacewriter/SurfaceWriter.h"

namespace {

// The asset database over a folder for the test's lifetime.
class SurfaceAssets {
public:
    explicit SurfaceAssets(const std::string& folder, bool looseReads)
        : database_(DataBaseManager::CreateInstance(folder)) {
        database_.allowLooseReads = looseReads;
    }
    ~SurfaceAssets() { DataBaseManager::DestroyInstance(); }
    // Copying is ruled out because each destructor tears down the one shared instance, and a copy
    // would do so a second time.
    SurfaceAssets(const SurfaceAssets&) = delete;
    SurfaceAssets& operator=(const SurfaceAssets&) = delete;
    DataBaseManager& Database() { return database_; }

private:
    DataBaseManager& database_;
};

// Five streams of one repeat run each, which fill only the first 3 cells. A tile record is five
// 4-byte lengths plus these 10 bytes, 30 in all; the case with cut files counts on that size.
const SurfaceStreams kSmallTile = {
    std::vector<uint8_t>{0x81, 7}, {0x81, 0}, {0x81, 0}, {0x81, 0}, {0x81, 0}};

TEST(SurfaceMapTest, RunsDecodeWithinThePlane) {
    // The filler differs from 0, so the 0 expected behind the six decoded bytes proves that the
    // decoder clears the rest of the plane.
    std::vector<uint8_t> plane(SurfaceMap::kPlaneSize, 0xEE);
    const uint8_t repeat[] = {0x81, 7, 0x02, 1, 2, 3};
    EXPECT_EQ(SurfaceMap::DecodeRuns(repeat, sizeof(repeat), plane.data()), 6u);
    EXPECT_EQ(std::vector<uint8_t>(plane.begin(), plane.begin() + 7),
              (std::vector<uint8_t>{7, 7, 7, 1, 2, 3, 0}));

    // Far more runs than the plane holds: exactly 4096 bytes come out.
    std::vector<uint8_t> many;
    // 100 runs of 129 would give 12,900 bytes. 31 whole runs make 3,999, so the 32nd has to be cut
    // after 97 bytes.
    for (int i = 0; i < 100; ++i) {
        many.push_back(0xFF);
        many.push_back(9);
    }
    EXPECT_EQ(SurfaceMap::DecodeRuns(many.data(), many.size(), plane.data()), 4096u);
    // A literal run longer than the input left, and a repeat without its byte.
    const uint8_t shortLiteral[] = {0x7F, 1, 2};
    EXPECT_EQ(SurfaceMap::DecodeRuns(shortLiteral, sizeof(shortLiteral), plane.data()), 2u);
    const uint8_t lonelyRepeat[] = {0x85};
    EXPECT_EQ(SurfaceMap::DecodeRuns(lonelyRepeat, sizeof(lonelyRepeat), plane.data()), 0u);
}

TEST(SurfaceMapTest, QueryReadsTheTileAndCellOfThePosition) {
    TempFolder folder;
    // Tiles are numbered row by row, so this is 2303, the last one. Its cell 4095 = 63 * 64 + 63
    // is the last too, and together they lie at position 47 * 64 + 63 = 3071 on both axes.
    const int lastTile = 47 * 48 + 47;
    const std::vector<uint8_t> bytes = BuildSurfaceFile(
        kSmallTile,
        {{lastTile, SurfaceTileWithCell(4095, 0x80 | 9, SurfaceCellBits(3, 52, 700, 1000))},
         {1, SurfaceTileWithCell(64 * 2 + 5, 4, SurfaceCellBits(52, 11, 123, 10))}});
    const std::string path = folder.Join("map01.srf");
    platform::os::WriteWholeFile(path, bytes.data(), bytes.size());
    SurfaceAssets assets(folder.Path(), true);
    SurfaceMap map;
    ASSERT_TRUE(map.Load("map01.srf"));

    int first = -1, second = -1;
    float ground = -1, upper = -1, water = -1;
    bool marker = false;
    // Heights are stored in halves: 700 reads as 350, and the water byte 0x80 | 9 as 4.5 with the
    // marker set by its top bit. Type 52 means no surface, so its flag is missing and the upper
    // height is 0 although the cell stores 1000; the type number itself is still handed out.
    EXPECT_EQ(map.Query(3071, 3071, &first, &second, &ground, &upper, &water, &marker),
              SurfaceMap::kWater | SurfaceMap::kFirstType | SurfaceMap::kMarker);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 52);
    EXPECT_FLOAT_EQ(ground, 350.0f);
    EXPECT_FLOAT_EQ(upper, 0.0f);
    EXPECT_FLOAT_EQ(water, 4.5f);
    EXPECT_TRUE(marker);
    EXPECT_TRUE(map.IsTileDecoded(47, 47));

    // Tile (1, 0), cell (5, 2): no first type, so no ground height.
    EXPECT_EQ(map.Query(64 + 5, 2, &first, &second, &ground, &upper, &water, nullptr),
              SurfaceMap::kWater | SurfaceMap::kSecondType);
    EXPECT_EQ(first, 52);
    EXPECT_FLOAT_EQ(ground, 0.0f);
    EXPECT_FLOAT_EQ(upper, 5.0f);

    // The first positions outside each edge give 0 flags. The calls also show that every output
    // pointer may be null.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{3072, 0}, {-1, 0}, {0, 3072}, {0, -1}}) {
        EXPECT_EQ(map.Query(x, y, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
    }
}

TEST(SurfaceMapTest, AtMost512TilesStayDecodedLeastRecentlyUsedGoesFirst) {
    const std::vector<uint8_t> bytes = BuildSurfaceFile(kSmallTile);
    SurfaceMap map;
    ASSERT_TRUE(map.LoadFromMemory(bytes.data(), bytes.size()));
    auto query = [&map](int column, int row) {
        return map.Query(column * 64, row * 64, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr);
    };
    EXPECT_EQ(query(0, 0), SurfaceMap::kWater | SurfaceMap::kFirstType | SurfaceMap::kSecondType);
    EXPECT_EQ(map.GetCacheCount(), 1u);
    query(0, 0);
    EXPECT_EQ(map.GetCacheCount(), 1u);
    for (int i = 1; i < 512; ++i) {
        query(i % 48, i / 48);
    }
    EXPECT_EQ(map.GetCacheCount(), 512u);
    query(0, 0);  // tile (0, 0) is now the most recent; (1, 0) the least
    // The 513th different tile, at column 32 of row 10, so one of the 512 has to go.
    query(512 % 48, 512 / 48);
    EXPECT_EQ(map.GetCacheCount(), 512u);
    EXPECT_TRUE(map.IsTileDecoded(0, 0));
    EXPECT_FALSE(map.IsTileDecoded(1, 0));
    // Decoding (1, 0) again costs the next oldest tile, (2, 0), its place.
    query(1, 0);
    EXPECT_TRUE(map.IsTileDecoded(1, 0));
    EXPECT_FALSE(map.IsTileDecoded(2, 0));
}

// A damaged surface file loads nothing, gives false and logs one Warning
// line naming the file and where it went wrong.
TEST(SurfaceMapTest, BadFilesLoadNothingAndSaySo) {
    SurfaceMap map;
    const std::vector<uint8_t> good = BuildSurfaceFile(kSmallTile);
    // A good map is loaded first, so the queries after each failed load also show that the earlier
    // content is gone.
    ASSERT_TRUE(map.LoadFromMemory(good.data(), good.size()));

    // Cut inside the third tile record.
    std::vector<uint8_t> cut = good;
    // The version and two whole records take 4 + 2 * 30 = 64 bytes; 10 more end at offset 74,
    // within the lengths of the third record.
    cut.resize(4 + 2 * 30 + 10);
    // Stream lengths that claim more than the file holds.
    std::vector<uint8_t> lying;
    SurfacePutU32(lying, 2);
    // Added up in 32 bits these lengths wrap around to 1, which is just the one data byte that
    // follows. Only a check that doesn't wrap notices the false claim.
    for (uint32_t length : {0xFFFFFFFFu, 0xFFFFFFFFu, 1u, 1u, 1u}) {
        SurfacePutU32(lying, length);
    }
    lying.push_back(0x81);
    // One byte short of the last tile record.
    std::vector<uint8_t> lastByte = good;
    lastByte.pop_back();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"wrong version", BuildSurfaceFile(kSmallTile, {}, 3), "version 3 at offset 0"},
        {"too short for a version", {2, 0}, "too short"},
        {"cut inside a record", cut, "ends at offset 74 inside tile record 3 of 2304"},
        {"lengths past the end", lying, "tile record 1 of 2304 claims"},
        {"last byte missing", lastByte, "tile record 2304 of 2304 claims"},
    };
    TempFolder folder;
    SurfaceAssets assets(folder.Path(), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::os::WriteWholeFile(folder.Join("damaged.srf"), c.bytes.data(), c.bytes.size());
        // The file is written after the database was created, so the folder is scanned again
        // before Load asks for the name.
        assets.Database().ScanDirectory(folder.Path(), "", nullptr);
        RecordedWarnings log;
        EXPECT_FALSE(map.Load("damaged.srf"));
        EXPECT_EQ(map.Query(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
        EXPECT_EQ(map.Query(64, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
        const std::vector<std::string> warnings = log.Warnings();
        // An assertion that ends the case, because the lines below read the first warning.
        ASSERT_EQ(warnings.size(), 1u);
        // rfind from position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(warnings[0].rfind("Warning|SurfaceMap|Load|damaged.srf: ", 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
    }
    EXPECT_FALSE(map.Load("/nonexistent/map.srf"));
}

TEST(SurfaceMapTest, SurfaceFileIsReadFromAPack) {
    const std::vector<uint8_t> bytes = BuildSurfaceFile(
        kSmallTile, {{1, SurfaceTileWithCell(64 * 2 + 5, 4, SurfaceCellBits(52, 11, 123, 10))}});
    PackWriter writer;
    // Stored with capitals and loaded below in lower case, so names in a pack are found whatever
    // their case.
    ASSERT_TRUE(writer.AddFile("Map07.SRF", bytes));
    TempFolder folder;
    ASSERT_TRUE(writer.Write(folder.Join("maps.pak")));
    // A copy on disk alone is not used: loose reads are off.
    platform::os::WriteWholeFile(folder.Join("map08.srf"), bytes.data(), bytes.size());
    SurfaceAssets assets(folder.Path(), false);
    ASSERT_TRUE(assets.Database().OpenPack("maps"));

    SurfaceMap map;
    ASSERT_TRUE(map.Load("map07.srf"));
    int first = -1, second = -1;
    EXPECT_EQ(map.Query(64 + 5, 2, &first, &second, nullptr, nullptr, nullptr, nullptr),
              SurfaceMap::kWater | SurfaceMap::kSecondType);
    EXPECT_EQ(first, 52);
    EXPECT_FALSE(map.Load("map08.srf"));
    // With loose reads off, a full path to an existing file must not get around the pack either.
    EXPECT_FALSE(map.Load(folder.Join("map08.srf").c_str()));
}

}  // namespace
