/*
 * Exercises the per-zone marker list against real files in a temporary folder. A typical test
 * writes a zone's file, loads that zone, changes the list, and then compares the file's text or
 * loads it again. Loading a zone also selects the file that later saves go to, so it has to come
 * before any change that should be kept. Lines that do not parse are dropped on loading, whereas
 * labels are adjusted on adding so that their lines read back.
 */
#include "knclient/hud/radar/ZoneMarkerList.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempFolder.h"

namespace {

// Binary mode keeps line ends as they are, so comparisons are exact. A file that cannot be opened
// reads as an empty string, the same as an empty file.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ZoneMarkerListTest : public ::testing::Test {
protected:
    // The name has to match the one the list forms for the zone, such as paintball_zone4.txt for
    // 4. The returned path lets a test inspect the file afterwards.
    std::string WriteZone(int32_t zone, const std::string& text) {
        return folder.Write("paintball_zone" + std::to_string(zone) + ".txt", text);
    }
    // Declared before the list, because members are initialised in this order and the list takes
    // the folder's path.
    TempFolder folder;
    ZoneMarkerList list{folder.Path()};
};

TEST_F(ZoneMarkerListTest, LineReadsAndSavesInTheFileFormat) {
    WriteZone(4, "100.5 200 30 0xff0000 Base entrance\n");
    list.LoadZoneMarkers(4);
    ASSERT_EQ(list.GetMarkers().size(), 1u);
    const ZoneMarker& m = *list.GetMarkers()[0];
    EXPECT_EQ(m.x, 100.5f);
    EXPECT_EQ(m.y, 200.0f);
    EXPECT_EQ(m.z, 30.0f);
    EXPECT_EQ(m.colour, 0xFF0000u);
    EXPECT_EQ(m.label, u"Base entrance");
    // Adding rewrites the whole file in the saved form: the old line's 100.5 becomes 100.50, 3.256
    // is rounded to 3.26, and the colour is written in lower-case hexadecimal.
    ASSERT_TRUE(list.AddZoneMarker(1.0f, -2.5f, 3.256f, 0x12AB, u"second"));
    EXPECT_EQ(ReadText(list.GetFilePath(4)),
              "100.50 200.00 30.00 0xff0000 Base entrance\n1.00 -2.50 3.26 0x12ab second\n");
}

// Ten lines go in and four come out; a bad line is skipped without disturbing those after it.
TEST_F(ZoneMarkerListTest, OnlyWholeLinesBecomeMarkers) {
    const std::string longLabel(260, 'x');
    WriteZone(7,
              "1 2 3 4\n"            // four numbers, no label
              "1 2 3 0xff \n"        // a blank is no label
              "1 2 three 5 label\n"  // not a number
              "nan 2 3 5 label\n"    // not a finite position
              "1 2 3 label\n"        // no colour before the label
              "1 2 3 5 " +
                  longLabel + "\n" +  // overlong: skipped whole, not split
                  "1 2 3 255 decimal\n"
                  "1 2 3 017 octal\r\n"
                  "-4.5e1 2 3 0x00ff00\tgreen tabbed\n"
                  "9 9 9 1 last line without a line end");
    list.LoadZoneMarkers(7);
    // The colour's prefix sets its base: 255 is decimal, 017 is octal 15 and 0x00ff00 is
    // hexadecimal. The octal line also shows that the carriage return does not end up in the
    // label.
    const struct {
        uint32_t colour;
        const char16_t* label;
    } expected[] = {{255, u"decimal"},
                    {15, u"octal"},
                    {0xFF00, u"green tabbed"},
                    {1, u"last line without a line end"}};
    ASSERT_EQ(list.GetMarkers().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(list.GetMarkers()[i]->colour, expected[i].colour) << i;
        EXPECT_EQ(list.GetMarkers()[i]->label, expected[i].label) << i;
    }
    // Exponents are accepted: -4.5e1 is -45.
    EXPECT_EQ(list.GetMarkers()[2]->x, -45.0f);
}

// Both markers go through the file and back. A line break inside a label would split its marker
// into two lines, so line breaks, tabs and carriage returns each become one blank.
TEST_F(ZoneMarkerListTest, LabelsKeepEveryCharacterAndStayOnOneLine) {
    list.LoadZoneMarkers(2);  // no file: an empty list
    EXPECT_TRUE(list.GetMarkers().empty());
    ASSERT_TRUE(list.AddZoneMarker(1, 2, 3, 0xFF, u"База у моста"));
    ASSERT_TRUE(list.AddZoneMarker(4, 5, 6, 0xFF, u"two\nlines\tand\rmore"));
    list.LoadZoneMarkers(2);
    ASSERT_EQ(list.GetMarkers().size(), 2u);
    EXPECT_EQ(list.GetMarkers()[0]->label, u"База у моста");
    EXPECT_EQ(list.GetMarkers()[1]->label, u"two lines and more");
    EXPECT_EQ(list.GetMarkers()[1]->z, 6.0f);
}

// The cut depends on the rest of the line: "1.00 2.00 3.00 0xff " takes 20 characters, so the
// label keeps kMaxLineCharacters minus 20. It loses only its end, and the reloaded line exactly
// fills the limit.
TEST_F(ZoneMarkerListTest, ALongLabelIsCutSoItsLineReadsBack) {
    list.LoadZoneMarkers(3);
    const std::u16string label(300, u'Ж');
    ASSERT_TRUE(list.AddZoneMarker(1, 2, 3, 0xFF, label));
    list.LoadZoneMarkers(3);
    ASSERT_EQ(list.GetMarkers().size(), 1u);
    const std::u16string& read = list.GetMarkers()[0]->label;
    EXPECT_EQ(read, label.substr(0, read.size()));
    EXPECT_EQ(read.size() + std::string("1.00 2.00 3.00 0xff ").size(),
              ZoneMarkerList::kMaxLineCharacters);
}

TEST_F(ZoneMarkerListTest, RemovalsSaveOnlyWhatChanged) {
    const std::string path = WriteZone(5,
                                       "10 0 0 1 gate\n"
                                       "20 0 0 2 gate\n"
                                       "900 0 0 3 far\n");
    list.LoadZoneMarkers(5);
    // An old modification time, so that any rewrite shows.
    const timespec old[2] = {{1000000, 0}, {1000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    const std::string before = ReadText(path);

    EXPECT_FALSE(list.RemoveZoneMarker(u"nowhere"));
    // The whole label has to match; the beginning of "gate" is not enough.
    EXPECT_FALSE(list.RemoveZoneMarker(u"gat"));
    // Nothing within 1000 units of a point far away.
    EXPECT_FALSE(list.RemoveNearestZoneMarker(Vector3d(0.0f, 5000.0f, 0.0f)));
    // The nearest marker, at 900, is 1010 units away and so out of range.
    EXPECT_FALSE(list.RemoveNearestZoneMarker(Vector3d(1910.0f, 0.0f, 0.0f)));
    // A removal that finds nothing must not save: saving would turn "10 0 0 1" into "10.00 0.00
    // 0.00 0x1" and also give the file a new modification time.
    EXPECT_EQ(ReadText(path), before);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 1000000);

    // Of two equal labels only the first goes.
    ASSERT_TRUE(list.RemoveZoneMarker(u"gate"));
    EXPECT_EQ(ReadText(path), "20.00 0.00 0.00 0x2 gate\n900.00 0.00 0.00 0x3 far\n");
    // Nearest: 900 is 999 away from (1899, 0, 0), just inside the range.
    ASSERT_TRUE(list.RemoveNearestZoneMarker(Vector3d(1899.0f, 0.0f, 0.0f)));
    EXPECT_EQ(ReadText(path), "20.00 0.00 0.00 0x2 gate\n");
    ASSERT_TRUE(list.RemoveAllZoneMarkers());
    // Removing all markers empties the file but keeps it. This check is needed because ReadText
    // returns an empty string for an absent file too.
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ReadText(path), "");
}

TEST_F(ZoneMarkerListTest, AFailedSaveKeepsTheOldFileAndTheList) {
    const std::string path = WriteZone(6, "1 2 3 4 kept\n");
    list.LoadZoneMarkers(6);
    // A folder where the temporary file would go cannot be written.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0500), 0);
    // The result is only stored here and checked later, so that no assertion can end the test
    // while the folder is still read-only.
    const bool written = list.AddZoneMarker(5, 6, 7, 8, u"new");
    ASSERT_EQ(chmod(folder.Path().c_str(), 0700), 0);
    // Permission bits do not stop root, so the save would succeed and the checks below would not
    // apply.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    EXPECT_FALSE(written);
    // The new marker stays in memory although its save failed; only the file keeps its earlier
    // content.
    EXPECT_EQ(list.GetMarkers().size(), 2u);
    EXPECT_EQ(ReadText(path), "1 2 3 4 kept\n");
}

TEST_F(ZoneMarkerListTest, ZonesLoadTheirOwnFiles) {
    WriteZone(1, "1 1 1 1 one\n");
    WriteZone(2, "2 2 2 2 two\n");
    // Nothing is saved before a zone was loaded.
    EXPECT_FALSE(list.AddZoneMarker(0, 0, 0, 0, u"homeless"));
    // Returning to zone 1 after 2 shows that loading replaces the list instead of adding to it.
    // Each file's colour equals its zone number, which tells whose marker was read, and the one
    // refused above does not turn up.
    for (int32_t zone : {1, 2, 1}) {
        list.LoadZoneMarkers(zone);
        ASSERT_EQ(list.GetMarkers().size(), 1u);
        EXPECT_EQ(list.GetMarkers()[0]->colour, static_cast<uint32_t>(zone));
        EXPECT_EQ(list.GetZone(), zone);
    }
    // The refused add must not have left a file named after the "no zone" value.
    EXPECT_FALSE(std::filesystem::exists(list.GetFilePath(ZoneMarkerList::kNoZone)));
}

}  // namespace
