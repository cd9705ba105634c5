/*
 * Writes small surface files, loads them by map prefix and checks what point and area queries
 * answer. Loading a map reads its names list; a block's file is read when a query first falls in
 * it, so the tests count reads to tell which answers came from memory. A texel numbers its surface
 * from 1, with 0 for none, while the names list starts at 0. The factory is one shared object
 * whose read count runs on, so each load takes a new base for it.
 */
#include <gtest/gtest.h>

#include "SurfaceFixture.h"

namespace {

class SurfaceFactoryTest : public ::testing::Test, public SurfaceFixture {
protected:
    SurfaceFactory& surfaces = SurfaceFactory::Instance();
    uint64_t reads0 = 0;
    // The files a test has written must be published before the map is loaded. The base is taken
    // last, so Reads counts only what the queries cause.
    void Load(const char* prefix) {
        Publish();
        surfaces.LoadForMap(prefix);
        reads0 = surfaces.GetBlockFileReads();
    }
    uint64_t Reads() const { return surfaces.GetBlockFileReads() - reads0; }
};

TEST_F(SurfaceFactoryTest, KindsByName) {
    struct Case {
        const char* name;
        int32_t kind;
    };
    // Kind 40 is the fallback for a name that matches nothing. Case matters for some words:
    // "snowfield" is 43 but "Snowfield" drops to 40, while "Arctic_Dirt" is still 43.
    const Case cases[] = {{"jungle_grass", 41}, {"lava_rock", 42},   {"desert_dirt", 44},
                          {"Arctic_Dirt", 43},  {"Snowfield", 40},   {"snowfield", 43},
                          {"cliff_rock", 19},   {"sandy_shore", 44}, {"thin_ice", 43},
                          {"Grassland", 40},    {"base", 40}};
    for (const Case& c : cases) {
        EXPECT_EQ(SurfaceFactory::KindOfName(c.name), c.kind) << c.name;
    }
}

TEST_F(SurfaceFactoryTest, AQueryReadsItsBlockAndTheTexelUnderIt) {
    Write("map07.srf", BuildSurfaceNamesFile({"dirt", "base", "jungle_grass", "road"}));
    // Column (300 - 256) / 2 = 22, row 40 / 2 = 20.
    Write("map070100.srf",
          BuildSurfaceBlock(256, 0, SurfaceTexelWord(1),
                            {{20 * 128 + 22, SurfaceTexelWord(3, 0, 31, 8, 0, true)},
                             {0, SurfaceTexelWord(2)},
                             {1, SurfaceTexelWord(4)},
                             {2, SurfaceTexelWord(0)},
                             {3, SurfaceTexelWord(200)}}));
    Load("map07");
    ASSERT_TRUE(surfaces.IsLoaded());
    EXPECT_EQ(surfaces.GetVersion(), 2);
    SurfaceTexel texel;
    int32_t special = -1;
    // x = 300 lies in block column 1 (256 to 511) and y = 40 in row 0, hence the file
    // map070100.srf. Rows hold 128 texels, so the texel is number 20 x 128 + 22 = 2582.
    ASSERT_TRUE(surfaces.GetSurfaceAt(300, 40, texel, special));
    EXPECT_EQ(Reads(), 1u);
    EXPECT_EQ(texel.surface, 3);
    EXPECT_EQ(texel.colour, 0x8000 | 31 << 10 | 8 << 5);
    EXPECT_EQ(special, SurfaceFactory::kOrdinary);
    EXPECT_STREQ(surfaces.GetSurfaceName(texel.surface - 1).c_str(), "jungle_grass");
    // Still the same texel: 45.9 / 2 and 41.5 / 2 are cut down to 22 and 20.
    EXPECT_EQ(surfaces.GetSurfaceKind({301.9f, 41.5f, 0}), 41);
    uint32_t colours[3] = {1, 2, 3};
    EXPECT_TRUE(surfaces.IsShaded({300, 40, 0}, colours));
    EXPECT_EQ(colours[2], 0xff808080u);
    EXPECT_TRUE(surfaces.GetSurfaceAt(256, 0, texel, special));
    EXPECT_EQ(special, SurfaceFactory::kBase);
    EXPECT_TRUE(surfaces.IsBaseSurface({256.5f, 0.5f, 0}));
    EXPECT_TRUE(surfaces.GetSurfaceAt(258, 0, texel, special));
    EXPECT_EQ(special, SurfaceFactory::kRoad);
    // Index 0 is no surface though the block exists; an index beyond the
    // list is no kind (dirt); wrapped coordinates land in the same block.
    EXPECT_FALSE(surfaces.GetSurfaceAt(260, 0, texel, special));
    EXPECT_EQ(surfaces.GetSurfaceKind({260, 0, 0}), 40);
    EXPECT_TRUE(surfaces.GetSurfaceAt(262, 0, texel, special));
    EXPECT_EQ(surfaces.GetSurfaceKind({262, 0, 0}), 40);
    // 8192 is 32 blocks of 256, one full turn of the map, so both coordinates come back to (300,
    // 40).
    EXPECT_TRUE(surfaces.GetSurfaceAt(300 + 8192, 40 - 8192, texel, special));
    EXPECT_EQ(texel.surface, 3);
    // Every query so far fell in one block, so its file was read just once.
    EXPECT_EQ(Reads(), 1u);
    // The four names have indices 0 to 3; one past the end gives an empty name.
    EXPECT_EQ(surfaces.GetSurfaceName(4).c_str(), StringRef().c_str());
}

TEST_F(SurfaceFactoryTest, BlocksBeyondThirtyTwoGoLeastRecentlyUsedFirst) {
    Write("map01.srf", BuildSurfaceNamesFile({"dirt"}));
    for (int column = 0; column < 32; ++column) {
        Write(SurfaceFactory::BlockFileName("map01", column, 0),
              BuildSurfaceBlock(column * 256, 0, SurfaceTexelWord(1)));
    }
    // The extra block comes from row 1 because column 32 would wrap round to column 0 and need no
    // new block.
    Write(SurfaceFactory::BlockFileName("map01", 0, 1),
          BuildSurfaceBlock(0, 256, SurfaceTexelWord(1)));
    Load("map01");
    SurfaceTexel texel;
    int32_t special = 0;
    // Asking in column order fills the cache and leaves block 0 the oldest.
    for (int column = 0; column < 32; ++column) {
        ASSERT_TRUE(surfaces.GetSurfaceAt(column * 256 + 10, 10, texel, special)) << column;
    }
    // Block 0 becomes the most recent; block 1 is now the least recent.
    ASSERT_TRUE(surfaces.GetSurfaceAt(10, 10, texel, special));
    EXPECT_EQ(Reads(), 32u);
    // Loading this block must push one out, and the repeat query just above has moved that fate
    // from block 0 to block 1.
    ASSERT_TRUE(surfaces.GetSurfaceAt(10, 266, texel, special));  // the 33rd
    EXPECT_EQ(Reads(), 33u);
    EXPECT_EQ(surfaces.GetBlocksHeld(), 32u);
    ASSERT_TRUE(surfaces.GetSurfaceAt(10, 10, texel, special));
    EXPECT_EQ(Reads(), 33u) << "block 0 was used recently and stayed";
    ASSERT_TRUE(surfaces.GetSurfaceAt(256 + 10, 10, texel, special));
    EXPECT_EQ(Reads(), 34u) << "block 1 was the least recently used and is read again";
}

TEST_F(SurfaceFactoryTest, MissingAndShortBlocksAreRememberedAndLoggedOnce) {
    Write("map02.srf", BuildSurfaceNamesFile({"dirt"}));
    // One byte short: a full block is 8 + 128 x 128 x 4 = 65544 bytes, and this one has 65543.
    Write(SurfaceFactory::BlockFileName("map02", 1, 1),
          BuildSurfaceBlock(256, 256, SurfaceTexelWord(1), {}, 8 + 65535));
    Load("map02");
    SurfaceTexel texel;
    int32_t special = 0;
    // Six queries touch one block without a file and one short block. Two reads in all show that a
    // failure is remembered and not tried again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(surfaces.GetSurfaceAt(10, 10, texel, special));
        EXPECT_FALSE(surfaces.GetSurfaceAt(300, 300, texel, special));
    }
    EXPECT_EQ(Reads(), 2u);
    EXPECT_EQ(CountLog("map020101.srf: 65543 bytes"), 1);
}

TEST_F(SurfaceFactoryTest, NamesFileFaults) {
    // A short names chunk gives the names present.
    Write("map03.srf", BuildSurfaceNamesFile({"dirt", "grass"}, 5));
    // The terrain's own surface map, no chunk file: no surfaces.
    Write("map04.srf", BuildSurfaceFile(SurfaceTileWithCell(0, 1, SurfaceCellBits(1, 2, 3, 4))));
    Load("map03");
    EXPECT_TRUE(surfaces.IsLoaded());
    EXPECT_EQ(surfaces.GetNames().size(), 2u);
    // The count in the file is not relied on: the two names found are kept and the map still
    // counts as loaded.
    EXPECT_EQ(CountLog("announces 5 names but holds 2"), 1);

    // map03 is loaded at this point, so a load that finds no surfaces must also drop the previous
    // map's.
    surfaces.LoadForMap("map04");
    EXPECT_FALSE(surfaces.IsLoaded());
    surfaces.LoadForMap("map_none");
    EXPECT_FALSE(surfaces.IsLoaded());
    // With no surfaces loaded, a kind query still answers, with the fallback 40.
    EXPECT_EQ(surfaces.GetSurfaceKind({1, 1, 0}), 40);
    // A prefix that could leave the content folder is refused.
    surfaces.LoadForMap("../map03");
    EXPECT_FALSE(surfaces.IsLoaded());
    EXPECT_EQ(CountLog("Refused a map prefix"), 1);
}

TEST_F(SurfaceFactoryTest, DominantSurfaces) {
    std::vector<std::string> names = {"a", "b", "c", "d", "base", "volcanic_scorched"};
    Write("map09.srf", BuildSurfaceNamesFile(names));
    // Block (11, 11) covers 2816..3071; block (12, 12) 3072..3327.
    std::vector<std::pair<int, uint32_t>> mixed;
    // Surfaces 3 and 4 get four texels each and surface 5, "base", gets eight, so a plain count
    // would choose 5.
    for (int i = 0; i < 8; ++i) {
        mixed.push_back({i, SurfaceTexelWord(i < 4 ? 3 : 4)});
    }
    for (int i = 8; i < 16; ++i) {
        mixed.push_back({i, SurfaceTexelWord(5)});  // base never dominates
    }
    Write(SurfaceFactory::BlockFileName("map09", 11, 11), BuildSurfaceBlock(2816, 2816, 0, mixed));
    Write(SurfaceFactory::BlockFileName("map09", 12, 12),
          BuildSurfaceBlock(3072, 3072, SurfaceTexelWord(16)));
    Load("map09");
    EXPECT_EQ(surfaces.GetDominantSurface(2816, 2816, 32, 2), 3) << "a tie goes to the lowest";
    // Index 16 lies beyond the six names, yet on map09 it is counted as surface 6, the last name.
    EXPECT_EQ(surfaces.GetDominantSurface(3072, 3072, 64, 64), 6);
    EXPECT_STREQ(surfaces.GetSurfaceName(6 - 1).c_str(), "volcanic_scorched");
    // There is no block file at this corner, and an area without surfaces gives 0.
    EXPECT_EQ(surfaces.GetDominantSurface(0, 0, 8, 8), 0);

    // Elsewhere index 16 counts for nothing.
    Write("map05.srf", BuildSurfaceNamesFile(names));
    Write(SurfaceFactory::BlockFileName("map05", 12, 12),
          BuildSurfaceBlock(3072, 3072, SurfaceTexelWord(16)));
    Load("map05");
    // The names and the block match map09's, so the map prefix alone decides whether index 16
    // counts.
    EXPECT_EQ(surfaces.GetDominantSurface(3072, 3072, 64, 64), 0);
}

}  // namespace
