/*
 * Checks the text that the memory manager's reports write to the log. Each test allocates through
 * the manager or its pools, asks for a report and takes the captured text from log_. Taking the
 * text also empties the capture, so the next check sees only what was written since. Category
 * lines compare each total with the one in the previous report, so the number and order of Report
 * calls decide the marks and differences expected.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "core/memory/MemoryTestSupport.h"
#include "core/memory/MyMem.h"
#include "core/memory/MyPool.h"

namespace {

// Returns the lines that start with the prefix, without their line ends. An rfind limited to
// position 0 is a starts-with test, and an empty prefix lets every line through.
std::vector<std::string> ReportLines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

class MemoryReportTest : public MyMemFixture {};

// A new manager already holds three pool arrays: 18,000 x 164 = 2,952,000 bytes, 10,000 x 108 =
// 1,080,000 and 15,000 x 56 = 840,000, listed by falling total. Nothing was reported before, so
// each is marked as grown from zero.
TEST_F(MemoryReportTest, PoolArraysAreListedLargestFirstThenUnchanged) {
    mem_->Report();
    auto lines = ReportLines(log_.Take(), "MemTrack::Report:");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "MemTrack::Report: + : Material                                 : Allocations:     "
              "   1 Count:    18000  Size:  2952000  Total: 2.8152 MB ALLOCALLTIME:        1 "
              "FREECOUNT:        0 Last: 0.0000 MB Diff: 2.8152 MB");
    EXPECT_NE(lines[1].find("+ : Texture "), std::string::npos);
    EXPECT_NE(lines[1].find("Size:  1080000"), std::string::npos);
    EXPECT_NE(lines[2].find("+ : Custommaterial "), std::string::npos);
    EXPECT_NE(lines[2].find("Size:   840000"), std::string::npos);
    // Nothing was allocated since the first report, so the mark turns to = and Last now equals
    // Total.
    mem_->Report();
    lines = ReportLines(log_.Take(), "MemTrack::Report:");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "MemTrack::Report: = : Material                                 : Allocations:     "
              "   1 Count:    18000  Size:  2952000  Total: 2.8152 MB ALLOCALLTIME:        1 "
              "FREECOUNT:        0 Last: 2.8152 MB Diff: 0.0000 MB");
    EXPECT_NE(lines[1].find("= : Texture "), std::string::npos);
    EXPECT_NE(lines[2].find("= : Custommaterial "), std::string::npos);
}

TEST_F(MemoryReportTest, MarksTiesAndVanishedCategories) {
    void* a = mem_->Alloc(MemCategory::Flatfile, 100, 2);  // category 100
    void* b = mem_->Alloc(MemCategory::Quadtree, 50, 4);   // category 91
    void* c = mem_->Alloc(MemCategory::Flatfile, 10, 1);
    mem_->Report();
    auto lines = ReportLines(log_.Take(), "MemTrack::Report:");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[3].find("+ : Flatfile "), std::string::npos);  // 210 bytes
    // Count adds up the elements, 2 + 1, while Size is the total divided by the live allocations:
    // 210 / 2 = 105.
    EXPECT_NE(lines[3].find("Allocations:        2 Count:        3  Size:      105"),
              std::string::npos);
    EXPECT_NE(lines[4].find("+ : Quadtree "), std::string::npos);  // 200 bytes
    mem_->Free(c);
    // Ten bytes move from one category to the other, so Quadtree reaches 210, Flatfile falls to
    // 200 and the two lines change places.
    void* d = mem_->Alloc(MemCategory::Quadtree, 10, 1);
    mem_->Report();
    lines = ReportLines(log_.Take(), "MemTrack::Report:");
    ASSERT_EQ(lines.size(), 5u);
    // 210 -> 200 and 200 -> 210: equal totals now, the lower number first.
    EXPECT_NE(lines[3].find("+ : Quadtree "), std::string::npos);
    EXPECT_NE(lines[4].find("- : Flatfile "), std::string::npos);
    // The difference is -10 bytes, about -0.00001 MB. It rounds to zero at four decimals, but
    // printf keeps the sign.
    EXPECT_NE(lines[4].find("FREECOUNT:        1 Last: 0.0002 MB Diff: -0.0000 MB"),
              std::string::npos)
        << lines[4];
    mem_->Free(a);
    mem_->Free(b);
    mem_->Free(d);
    // Categories without live blocks drop out of the listing, so only the three pool arrays are
    // left.
    mem_->Report();
    EXPECT_EQ(ReportLines(log_.Take(), "MemTrack::Report:").size(), 3u);
}

TEST_F(MemoryReportTest, TotalsLinesAndNegativeUnusedMemory) {
    MyPoolLimits small;
    small.max_custom_allocations = small.max_textures = small.max_materials = 1000;
    // The smaller limits are needed for the pool arrays to fit: they take 328,000 bytes of the 1
    // MB arena, whereas the default limits need over 4 MB.
    Rebuild(small, 1 << 20);
    void* big = mem_->Alloc(MemCategory::UserData, 2 << 20, 1);  // general heap
    // Drops whatever was logged so far, so that the search below sees the report alone.
    log_.Take();
    mem_->Report();
    const std::string text = log_.Take();
    EXPECT_NE(text.find("MyMem::Report: OUR BUFFER SIZE AVAILABLE: 1.00 MB\n"), std::string::npos);
    // This figure covers the arena only, while the sum below also counts the 2 MB block outside
    // it. Consumed minus allocated therefore goes below zero.
    const double used = static_cast<double>(mem_->ArenaUsed()) / 1048576.0;
    const double sum = (56000 + 108000 + 164000 + (2 << 20) + 32 * 4) / 1048576.0;
    char expected[512];
    // The expected lines use the same number format as the report, so both sides round alike.
    std::snprintf(expected, sizeof expected,
                  "MyMem::Report: BUFFER SIZE CONSUMED     : %4.2f MB\n"
                  "MyMem::Report: MEMORY ALLOCATED         : %4.2f MB\n"
                  "MyMem::Report: MEMORY UNUSED            : %4.2f MB\n",
                  used, sum, used - sum);
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    EXPECT_NE(text.find("MEMORY UNUSED            : -"), std::string::npos);
    mem_->Free(big);
}

TEST_F(MemoryReportTest, PoolLinesInReportOrder) {
    std::vector<void*> textures;
    for (int i = 0; i < 7; ++i) {
        textures.push_back(mem_->pools->AllocTexture());
    }
    // A single mesh is enough for its pool to show 12,000 reserved elements, while the untouched
    // MeshSection pool shows none.
    void* mesh = mem_->pools->AllocMesh();
    log_.Take();
    mem_->Report();
    const std::string text = log_.Take();
    const auto lines = ReportLines(text, "");
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        if (line.rfind("Pool::Report: ", 0) == 0 ||
            line.rfind("NonIteratablePool::Report: ", 0) == 0) {
            // The first colon followed by a space ends the line's prefix; the double colon before
            // it doesn't match. The pool's name runs from there to the next space.
            const size_t start = line.find(": ") + 2;
            names.push_back(line.substr(start, line.find(' ', start) - start));
        }
    }
    const std::vector<std::string> order = {
        "CustomMaterial", "MeshSection",    "Mesh",        "MeshSystem",    "LeafNode",
        "PointTrail",     "IndexBuffer",    "CustomColor", "QuadTreeNode",  "Texture",
        "Material",       "UberAnimSpline", "MeshAction",  "EffectControl", "SpherePack"};
    EXPECT_EQ(names, order);
    // The k figures count 1000 bytes and drop the rest: 9993 x 108 = 1,079,244 gives 1079k, and
    // the 756 bytes in use give 0k.
    EXPECT_NE(text.find("Pool::Report: Texture                        : Used:      7 (     0k) "
                        "MaxUsed:      7 Free:   9993 (  1079k) Reserved:  10000 @  108 = (  "
                        "1080k)\n"),
              std::string::npos);
    EXPECT_NE(text.find("NonIteratablePool::Report: MeshSection                    : Used:      "
                        "0 (     0k) MaxUsed:      0 Free:      0 (     0k) Reserved:      0 @  "
                        "124 = (     0k)\n"),
              std::string::npos);
    EXPECT_NE(text.find("NonIteratablePool::Report: Mesh                           : Used:      "
                        "1 (     0k) MaxUsed:      1 Free:  11999 (   911k) Reserved:  12000 @   "
                        "76 = (   912k)\n"),
              std::string::npos);
    const std::string separator =
        "MyPool::Report: ======================================================================\n";
    EXPECT_NE(text.find(separator + "MyPool::Report: MemoryPools Report\n" + separator),
              std::string::npos);
    // 7 x 108 used; 14,993 x 56 + 9,993 x 108 + 18,000 x 164 + 11,999 x 76 free.
    char totals[512];
    // Totals use 1,048,576 bytes per MB, unlike the k figures of the pool lines. The 7 x 108 + 76
    // = 832 bytes in use print as 0.00, and used plus free must equal reserved.
    std::snprintf(totals, sizeof totals,
                  "%sMyPool::Report: Total Used:     %0.2f MB\nMyPool::Report: Total Free:     "
                  "%0.2f MB\nMyPool::Report: Total Reserved: %0.2f MB\n%s",
                  separator.c_str(), (7 * 108 + 76) / 1048576.0,
                  (15000.0 * 56 + 9993.0 * 108 + 18000.0 * 164 + 11999.0 * 76) / 1048576.0,
                  (15000.0 * 56 + 10000.0 * 108 + 18000.0 * 164 + 12000.0 * 76) / 1048576.0,
                  separator.c_str());
    EXPECT_NE(text.find(totals), std::string::npos) << text;
    for (void* t : textures) {
        mem_->pools->FreeTexture(t);
    }
    mem_->pools->FreeMesh(mesh);
}

// Custom materials whose first two words a test sets to the list lengths.
void ReadCustomMaterialLists(const void* element, int32_t& hide, int32_t& swap) {
    // The two lengths lie at bytes 8 and 12 of the element, where CustomMaterialMaxima writes
    // them.
    std::memcpy(&hide, static_cast<const uint8_t*>(element) + 8, 4);
    std::memcpy(&swap, static_cast<const uint8_t*>(element) + 12, 4);
}

// The two maxima are found separately: 5 comes from the third element and 9 from the second. The
// report gets at the lengths through the reader, so that is installed first.
TEST_F(MemoryReportTest, CustomMaterialMaxima) {
    mem_->pools->readers.customMaterialLists = &ReadCustomMaterialLists;
    const int32_t lists[][2] = {{3, 1}, {0, 9}, {5, 2}};
    for (const auto& l : lists) {
        auto* e = static_cast<uint8_t*>(mem_->pools->AllocCustomMaterial());
        std::memcpy(e + 8, &l[0], 4);
        std::memcpy(e + 12, &l[1], 4);
    }
    mem_->Report();
    EXPECT_NE(log_.Take().find("MyPool::Report: MaxHide: 5 MaxSwap: 9\n"), std::string::npos);
}

void ReadTextureNames(const void* element, const char* names[3]) {
    static const char* const kNames[][3] = {
        {"rock", "rock_n", "null"}, {"tree", "tree_n", "tree_s"}, {"sky", "null", "null"}};
    int32_t i;
    // The element's first four bytes select the row, so a test must store 0, 1 or 2 there before
    // asking for the listing.
    std::memcpy(&i, element, 4);
    for (int n = 0; n < 3; ++n) {
        names[n] = kNames[i][n];
    }
}

const char* ReadMaterialName(const void*) {
    return "stone";
}

// Textures are created with rows 0, 1 and 2 and listed in reverse, so sky comes first and rock
// last. The material listing follows from the same call.
TEST_F(MemoryReportTest, TextureListingIsNewestFirst) {
    mem_->pools->readers.textureNames = &ReadTextureNames;
    mem_->pools->readers.materialName = &ReadMaterialName;
    for (int32_t i = 0; i < 3; ++i) {
        std::memcpy(mem_->pools->AllocTexture(), &i, 4);
    }
    mem_->pools->AllocMaterial();
    mem_->pools->TextureReport();
    char expected[1024];
    // In "%-40ss" the name is padded to 40 characters and the second s is printed as it stands.
    std::snprintf(expected, sizeof expected,
                  "MyPool::TextureReport: There are 3 textures!\n"
                  "MyPool::TextureReport: TEXTURE: %-40s : %-40ss : %-40ss\n"
                  "MyPool::TextureReport: TEXTURE: %-40s : %-40ss : %-40ss\n"
                  "MyPool::TextureReport: TEXTURE: %-40s : %-40ss : %-40ss\n"
                  "MyPool::MaterialReport: There are 1 materials!\n"
                  "MyPool::MaterialReport: MATERIAL: stone\n",
                  "sky", "null", "null", "tree", "tree_n", "tree_s", "rock", "rock_n", "null");
    // The whole captured text is compared, so a stray line from set-up or from the allocations
    // would fail the test too.
    EXPECT_EQ(log_.Take(), expected);
}

}  // namespace
