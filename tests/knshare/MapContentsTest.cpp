/*
 * Writes small contents and ground cover files into a test folder, loads them through MapContents
 * and checks the lists that come out and the lines logged on the way. A MapContents is built from
 * an interned map name and two position offsets, and Load, called with 0 or 1, finds the files by
 * that map name. Damaged input is expected to give shorter lists, a false result or a log line,
 * with whatever could be read kept. The expectations also lean on the fixed values that the
 * ContentsFile helper puts into its chunks.
 */
#include "knshare/zones/MapContents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZoneDataTestSupport.h"

namespace mapcontentstest {

using zonetest::ContentsFile;
using zonetest::Payload;

class MapContentsTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the log object exists for the
    // whole life of the content folder.
    zonetest::CapturedLog log;
    zonetest::ContentFolder content;

    // Copies the interned names into plain strings, so a whole list can be compared by text and
    // printed when a check fails.
    std::vector<std::string> Names(const MapContents& contents) {
        std::vector<std::string> out;
        for (StringRef name : contents.names) {
            out.push_back(name.c_str());
        }
        return out;
    }
};

TEST_F(MapContentsTest, ReadsEveryChunkAndShiftsPositionsByTheOffset) {
    // The object's name index counts from 0 and its proper name index from 1: 0 is amp_station, 2
    // is Tarsen_Amp, the second name. That leaves 0 for a record without a proper name.
    content.Write("contents_map01.mpo",
                  ContentsFile({"amp_station", "Tarsen_Amp"}, {{0, 2, {100, 200, 30}}}));
    content.Open();
    MapContents contents(InternName("map01"), 4096.0f, 0.0f);
    ASSERT_TRUE(contents.Load(0));
    EXPECT_TRUE(contents.fullRead);
    // The water level, header value, sections and water entries are not passed in above. They come
    // from ContentsFile, so a change to that helper has to be matched here.
    EXPECT_FLOAT_EQ(contents.waterLevel, 12.5f);
    EXPECT_EQ(contents.headerValue, 7u);
    EXPECT_EQ(Names(contents), (std::vector<std::string>{"amp_station", "Tarsen_Amp"}));
    EXPECT_TRUE(contents.lakes.empty());
    EXPECT_EQ(contents.sections, (std::vector<uint32_t>{33, 1023}));
    EXPECT_EQ(contents.water, (std::vector<uint32_t>{5}));
    ASSERT_EQ(contents.objects.size(), 1u);
    const MapObjectRecord& object = contents.objects[0];
    EXPECT_EQ(object.guid, 0u);
    EXPECT_EQ(object.nameIndex, 0);
    EXPECT_EQ(object.properNameIndex, 2);
    // The first offset is added to x, 100 + 4096 = 4196. The second offset is 0 here, so y stays
    // at 200, and the height has no offset.
    EXPECT_FLOAT_EQ(object.position[0], 4196.0f);
    EXPECT_FLOAT_EQ(object.position[1], 200.0f);
    EXPECT_FLOAT_EQ(object.position[2], 30.0f);
    EXPECT_EQ(object.orientation[2], 4096);
    EXPECT_TRUE(log.sink->lines.empty());
}

TEST_F(MapContentsTest, WithoutAVersionOneHeaderEveryListStaysEmpty) {
    ChunkWriter noHeader;
    noHeader.AddChunk("map_names", 1, 0, zonetest::NamesPayload({"a"}).bytes);
    content.Write("contents_map02.mpo", noHeader.Build());
    ChunkWriter newer;
    // The header is present but carries version 2. The names chunk behind it is well formed, yet
    // nothing may be taken from it.
    newer.AddChunk("map_header", 2, 0, Payload().F32(1).U32(1).bytes);
    newer.AddChunk("map_names", 1, 0, zonetest::NamesPayload({"a"}).bytes);
    content.Write("contents_map03.mpo", newer.Build());
    content.Open();
    for (const char* map : {"map02", "map03", "map04"}) {  // map04 has no file
        SCOPED_TRACE(map);
        MapContents contents(InternName(map), 0, 0);
        EXPECT_FALSE(contents.Load(0));
        EXPECT_TRUE(contents.names.empty());
        EXPECT_TRUE(contents.objects.empty());
        EXPECT_TRUE(contents.sections.empty());
    }
}

// Names is read before the gap and survives. Sections and objects are present in the file but come
// after the missing lakes chunk, so they stay empty. Load still returns true: an absent chunk ends
// the reading without counting as damage.
TEST_F(MapContentsTest, AMissingChunkLeavesItsListAndTheFollowingOnesEmpty) {
    ChunkWriter writer;
    writer.AddChunk("map_header", 1, 0, Payload().F32(0).U32(0).bytes);
    writer.AddChunk("map_names", 1, 0, zonetest::NamesPayload({"tower_a"}).bytes);
    writer.AddChunk("map_sections", 1, 0, Payload().U32(1).U32(4).bytes);  // lakes missing
    writer.AddChunk("map_objects", 1, 0, zonetest::ObjectsPayload({{0, 0, {1, 2, 3}}}).bytes);
    content.Write("contents_map05.mpo", writer.Build());
    content.Open();
    MapContents contents(InternName("map05"), 0, 0);
    EXPECT_TRUE(contents.Load(0));
    EXPECT_EQ(contents.names.size(), 1u);
    EXPECT_TRUE(contents.sections.empty());
    EXPECT_TRUE(contents.objects.empty());
}

TEST_F(MapContentsTest, CountsThatLieAreCappedByTheChunkAndBadNamesSkipped) {
    ChunkWriter writer;
    writer.AddChunk("map_header", 1, 0, Payload().F32(0).U32(0).bytes);
    // Declares 1000 strings and holds two, so reading has to stop at the end of the chunk.
    writer.AddChunk("map_names", 1, 0, Payload().U32(1000).Str("a").Str("b").bytes);
    writer.AddChunk("map_lakes", 1, 0, Payload().U32(0).bytes);
    // The largest possible count in front of a single four-byte value. The count must be capped
    // before it is used to size or walk the list, which leaves the one entry 9.
    writer.AddChunk("map_sections", 1, 0, Payload().U32(0xFFFFFFFF).U32(9).bytes);
    writer.AddChunk("map_water", 1, 0, Payload().U32(0).bytes);
    // With two names, name indices 0 and 1 and proper name indices 0 to 2 are in range. The first
    // and last records pass, the second fails on its name and the third on its proper name.
    Payload objects = zonetest::ObjectsPayload(
        {{1, 0, {1, 1, 1}}, {5, 0, {2, 2, 2}}, {0, 3, {3, 3, 3}}, {0, 2, {4, 4, 4}}});
    // The count's lowest byte comes first, so overwriting it turns 4 into 200 and leaves the
    // higher bytes at zero.
    objects.bytes[0] = 200;  // declares 200 records
    writer.AddChunk("map_objects", 1, 0, objects.bytes);
    content.Write("contents_map06.mpo", writer.Build());
    content.Open();
    MapContents contents(InternName("map06"), 0, 0);
    // False reports the damage, but the entries that could be read are still there for the caller.
    EXPECT_FALSE(contents.Load(0));
    EXPECT_EQ(Names(contents), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(contents.sections, (std::vector<uint32_t>{9}));
    ASSERT_EQ(contents.objects.size(), 2u);  // name index 5 and proper name 3 are out of range
    EXPECT_FLOAT_EQ(contents.objects[0].position[0], 1.0f);
    EXPECT_FLOAT_EQ(contents.objects[1].position[0], 4.0f);
    // The records keep their places in the file.
    EXPECT_EQ(contents.objects[0].ordinal, 1u);
    // Ordinals start at 1 and count skipped records too, so the survivors are 1 and 4 rather than
    // 1 and 2.
    EXPECT_EQ(contents.objects[1].ordinal, 4u);
    EXPECT_EQ(log.sink->Count("ends after 2 of 1000 strings"), 1);
    EXPECT_EQ(log.sink->Count("declares 4294967295 entries but holds at most 1"), 1);
    EXPECT_EQ(log.sink->Count("declares 200 entries but holds at most 4"), 1);
    EXPECT_EQ(log.sink->Count("Skipped 2 objects"), 1);
}

TEST_F(MapContentsTest, EveryTruncationIsReportedWithoutReadingPastTheFile) {
    const std::vector<uint8_t> whole =
        ContentsFile({"amp_station", "x"}, {{0, 2, {100, 200, 30}}, {1, 0, {1, 2, 3}}});
    content.Write("contents_map07.mpo", whole);
    content.Open();
    // Cuts the file at each length from 0 to one byte short of whole. The full length is left out
    // because that file is valid.
    for (size_t length = 0; length < whole.size(); ++length) {
        content.Write("contents_map07.mpo",
                      std::vector<uint8_t>(whole.begin(), whole.begin() + length));
        MapContents contents(InternName("map07"), 0, 0);
        EXPECT_FALSE(contents.Load(0)) << length;
        EXPECT_LE(contents.objects.size(), 2u);
    }
    // Asks for at least one such line, without tying every cut to the same message.
    EXPECT_GT(log.sink->Count("truncated before its"), 0);
}

TEST_F(MapContentsTest, GroundCoverLines) {
    content.Write("contents_map08.mpo", ContentsFile({"tower_a"}, {}));
    // The first two kne_exactobject lines are taken. The last three are dropped: one has its
    // keyword in capitals, one lacks the final number, and one has another keyword.
    content.Write("groundcover_map08.lst",
                  "# placed by hand\n"
                  "kne_exactobject warpgate 17 10 20 30 1 1 1 0 0 8192 Gate_North\n"
                  "kne_exactobject tower_a 18 1 2 3 1 1 1 0 0 0\n"
                  "KNE_EXACTOBJECT tower_b 19 1 2 3 1 1 1 0 0 0\n"
                  "kne_exactobject tower_b 20 1 2 3 1 1 1 0 0\n"
                  "kne_object tower_b 21 1 2 3 1 1 1 0 0 0\n");
    content.Open();
    MapContents full(InternName("map08"), 100.0f, -50.0f);
    ASSERT_TRUE(full.Load(0));
    EXPECT_TRUE(full.objects.empty());
    ASSERT_EQ(full.groundCoverObjects.size(), 2u);
    const MapObjectRecord& gate = full.groundCoverObjects[0];
    EXPECT_EQ(gate.guid, 17u);
    EXPECT_STREQ(full.GetName(gate.nameIndex).c_str(), "warpgate");
    EXPECT_STREQ(full.GetName(gate.properNameIndex - 1u).c_str(), "Gate_North");
    // Both offsets apply to ground cover as well: 10 + 100 = 110 and 20 - 50 = -30.
    EXPECT_FLOAT_EQ(gate.position[0], 110.0f);
    EXPECT_FLOAT_EQ(gate.position[1], -30.0f);
    EXPECT_EQ(gate.orientation[2], 8192);
    const MapObjectRecord& tower = full.groundCoverObjects[1];
    EXPECT_EQ(tower.nameIndex, 0);  // the name already read from the contents file
    ASSERT_NE(tower.properNameIndex, 0);
    // A line without a trailing name still gets a non-zero index, one that leads to a null name. A
    // caller has to test the name and not just the index.
    EXPECT_TRUE(full.GetName(tower.properNameIndex - 1u).IsNull());
    // The comment line at the top takes no number, so the first accepted line is 1.
    EXPECT_EQ(gate.ordinal, 1u);
    EXPECT_EQ(tower.ordinal, 2u);

    // Load(1) reads the ground cover lines without the contents file and puts them in objects,
    // whereas Load(0) keeps them apart in groundCoverObjects.
    MapContents coverOnly(InternName("map08"), 0, 0);
    ASSERT_TRUE(coverOnly.Load(1));
    EXPECT_FALSE(coverOnly.fullRead);
    EXPECT_EQ(coverOnly.objects.size(), 2u);
    EXPECT_TRUE(coverOnly.groundCoverObjects.empty());
}

TEST_F(MapContentsTest, MapNamesThatCouldLeaveTheContentFolderAreRefused) {
    content.Open();
    for (const char* name : {"../map01", "a/b", "a\\b", ""}) {
        MapContents contents(InternName(name), 0, 0);
        EXPECT_FALSE(contents.Load(1)) << name;
    }
    // One line for each of the four names, the empty one included.
    EXPECT_EQ(log.sink->Count("can't name a contents file"), 4);
}

}  // namespace mapcontentstest
