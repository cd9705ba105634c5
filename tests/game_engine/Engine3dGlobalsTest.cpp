/*
 * Checks how Engine3dGlobals takes its settings from an options file in the writable folder and
 * from engine3d.ini in the content folder. Each Read stands for one start of the engine: it sets
 * up the database manager, builds the options object and reads the files, after which the tests
 * compare fields and the text on disk. An options file that is missing or of an older version is
 * written anew, while a current one is left alone. The flag word is also published through
 * AsciiDatabase.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/engine3d/AsciiDatabase.h"
#include "core/engine3d/CommandParser.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/Engine3dGlobals.h"
#include "support/AssetTestFolder.h"
#include "support/TempFolder.h"

namespace engine3d {
namespace {

// A file that cannot be opened gives no lines, so the count has to be asserted before lines are
// indexed.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

class Engine3dGlobalsTest : public ::testing::Test {
protected:
    Engine3dGlobalsTest() {
        // Loose reads are allowed because the tests put single files straight into the content
        // folder.
        DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true;
    }
    ~Engine3dGlobalsTest() override { DataBaseManager::DestroyInstance(); }

    std::unique_ptr<Engine3dGlobals> Read() {
        DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true;
        auto options = std::make_unique<Engine3dGlobals>(writable.Path(), content.Path());
        options->ReadOptionFiles();
        return options;
    }
    std::string OptionsFile() const { return writable.Join("engine3d_options.ini"); }

    // Lines run through this parser reach a live options object, as the last test shows. As a
    // fixture member it outlives the options a test creates.
    CommandParser parser;
    AssetTestFolder content;
    TempFolder writable;
};

TEST_F(Engine3dGlobalsTest, MissingOptionsFileIsWrittenLineForLineOnce) {
    auto options = Read();
    const auto lines = Lines(OptionsFile());
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[0], "[options]");
    // Padding puts the value at column 42: 11 + 31 here and 12 + 30 on the next line. Not every
    // row shares that column; facade_door_range has 17 + 27 = 44.
    EXPECT_EQ(lines[1], "e3d_version" + std::string(31, ' ') + "113");
    EXPECT_EQ(lines[2], "new_prefetch" + std::string(30, ' ') + "false" + std::string(10, ' ') +
                            "# Whether or not to attempt to prefetch content around the camera");
    EXPECT_EQ(lines[6], "facade_door_range" + std::string(27, ' ') + "75.00" + std::string(7, ' ') +
                            "# Distance to render facade interior when door is open");
    EXPECT_EQ(lines[8].substr(0, 47), "demand_uber" + std::string(31, ' ') + "true ");
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[12].substr(0, 50),
              "anim_cull_distance" + std::string(24, ' ') + "60.00" + std::string(3, ' '));
    EXPECT_EQ(lines[14].substr(0, 44), "adaptive_lod_fps" + std::string(26, ' ') + "60");
    EXPECT_EQ(lines[20], "");
    EXPECT_EQ(lines[21], "");
    EXPECT_EQ(lines[22], "fat_16" + std::string(39, ' ') + "196");
    EXPECT_EQ(lines[23], "fat_32" + std::string(40, ' ') + "64");
    EXPECT_EQ(lines[34], "fat_65536" + std::string(37, ' ') + "0");
    EXPECT_EQ(lines[35], "");
    EXPECT_EQ(lines[36], "unlit_16" + std::string(38, ' ') + "128");
    EXPECT_EQ(lines[48], "unlit_65536" + std::string(35, ' ') + "0");
    EXPECT_EQ(lines[49], "[debug]");
    // This row has an equals sign and no padding, a form the parser accepts as well.
    EXPECT_EQ(lines[50], "full_disclosure=false");

    // A second start reads the file and leaves it alone.
    std::ofstream(OptionsFile(), std::ios::app) << "# kept\n";
    // The old object goes first, so that the two starts do not overlap.
    options.reset();
    options = Read();
    EXPECT_FALSE(options->IsStale());
    EXPECT_EQ(Lines(OptionsFile()).back(), "# kept");
}

TEST_F(Engine3dGlobalsTest, OlderVersionAppliesItsValuesAndIsRewritten) {
    std::ofstream(OptionsFile()) << "[options]\ne3d_version 112\nanim_cull_distance 20\n"
                                    "facade_door_range 0.5\nnew_prefetch TRUE\n";
    auto options = Read();
    // The distance is held squared, 20 × 20 = 400, but goes back into the file as 20.00.
    EXPECT_FLOAT_EQ(options->animCullDistance, 400.0f);
    EXPECT_TRUE(options->IsFlagSet(e3dflag::kNewPrefetch));
    const auto lines = Lines(OptionsFile());
    EXPECT_EQ(lines[1], "e3d_version" + std::string(31, ' ') + "113");
    EXPECT_EQ(lines[2].substr(0, 46), "new_prefetch" + std::string(30, ' ') + "true");
    // 0.5 is raised to 1.00 and not replaced by the default of 75.00.
    EXPECT_EQ(lines[6].substr(0, 48), "facade_door_range" + std::string(27, ' ') + "1.00");
    EXPECT_EQ(lines[12].substr(0, 47), "anim_cull_distance" + std::string(24, ' ') + "20.00");
}

TEST_F(Engine3dGlobalsTest, PoolLimitsComeOnlyFromTheIniFile) {
    struct Case {
        const char* ini;
        const char* optionsLine;
        int32_t meshes, splines, pointTrail;
    };
    // The first row puts max_meshes in the options file, where it has no effect. In the ini file a
    // value of 500 leaves the default of 12000, while the spline values 1000 and 999999 both end
    // at 120000 and not at the default of 90000.
    const Case cases[] = {
        {"", "max_meshes 5000\n", 12000, 90000, 200},
        {"max_meshes 5000\n", "", 5000, 90000, 200},
        {"max_meshes 500\n", "", 12000, 90000, 200},
        {"max_uber_anim_spline 1000\n", "", 12000, 120000, 200},
        {"max_uber_anim_spline 999999\nmax_point_trail 10\n", "", 12000, 120000, 10},
        {"anim_cull_count 3\n", "", 12000, 90000, 200},  // not an ini key
    };
    for (const Case& c : cases) {
        content.Write("engine3d.ini", c.ini);
        // Opening the stream truncates the file of the previous row. Version 113 is current, so
        // the file is read but not rewritten.
        std::ofstream(OptionsFile()) << "e3d_version 113\n" << c.optionsLine;
        auto options = Read();
        EXPECT_EQ(options->limits.max_meshes, c.meshes) << c.ini << c.optionsLine;
        EXPECT_EQ(options->limits.max_uber_anim_spline, c.splines) << c.ini;
        EXPECT_EQ(options->limits.max_point_trail, c.pointTrail) << c.ini;
        EXPECT_EQ(options->animCullCount, 16) << c.ini;
    }
}

TEST_F(Engine3dGlobalsTest, ValuesOutsideTheirRangeChangeNothing) {
    struct Case {
        const char* line;
        float distance, lodFps, time;
        bool prefetch;
    };
    // Distances are squared, so the default of 60 shows as 3600, which a refused 300 leaves in
    // place. A frame rate of 0 is accepted but 250 is not. For a switch, a word such as yes counts
    // as false and is not ignored.
    const Case cases[] = {
        {"anim_cull_distance 20", 400, 60, 0.1f, false},
        {"anim_cull_distance 300", 3600, 60, 0.1f, false},
        {"anim_cull_distance", 3600, 60, 0.1f, false},
        {"adaptive_lod_fps 250", 3600, 60, 0.1f, false},
        {"adaptive_lod_fps 0", 3600, 0, 0.1f, false},
        {"anim_cull_time 3", 3600, 60, 0.1f, false},
        {"anim_cull_time abc", 3600, 60, 0.1f, false},
        {"new_prefetch 1", 3600, 60, 0.1f, true},
        {"new_prefetch yes", 3600, 60, 0.1f, false},
    };
    for (const Case& c : cases) {
        // Prefetch is first set to true, so that a later line turning it off can be seen.
        std::ofstream(OptionsFile()) << "e3d_version 113\nnew_prefetch true\n" << c.line << "\n";
        auto options = Read();
        EXPECT_FLOAT_EQ(options->animCullDistance, c.distance) << c.line;
        EXPECT_FLOAT_EQ(options->adaptiveLodFps, c.lodFps) << c.line;
        EXPECT_FLOAT_EQ(options->animCullTime, c.time) << c.line;
        // rfind from position 0 tests for a prefix; rows about other keys must keep the true set
        // just before.
        const bool expectPrefetch =
            std::string(c.line).rfind("new_prefetch", 0) == 0 ? c.prefetch : true;
        EXPECT_EQ(options->IsFlagSet(e3dflag::kNewPrefetch), expectPrefetch) << c.line;
    }
}

TEST_F(Engine3dGlobalsTest, DefaultFlagWordAndTextModeFollowTheContent) {
    {
        Engine3dGlobals options(writable.Path(), content.Path());
        EXPECT_EQ(options.GetFlags(), 0x88088u);
        EXPECT_EQ(AsciiDatabase::GetEngineFlags(), 0x88088u);
    }
    // With this file present, bit 0x8000 is off by default: 0x88088 becomes 0x80088. The inner
    // scope has already ended the first object.
    content.Write("startup.pak", "x");
    Engine3dGlobals options(writable.Path(), content.Path());
    EXPECT_EQ(options.GetFlags(), 0x80088u);
    EXPECT_EQ(AsciiDatabase::GetEngineFlags(), 0x80088u);
    // SetFlags adds bits and keeps the rest: 0x80088 with 0x800 gives 0x80888.
    options.SetFlags(0x800);
    EXPECT_EQ(AsciiDatabase::GetEngineFlags(), 0x80888u);
    EXPECT_FLOAT_EQ(options.GetAdaptiveLodFps(), 60.0f);
    EXPECT_FALSE(options.UseManagedVertexBuffers());
}

TEST_F(Engine3dGlobalsTest, LaterLinesStillReachKeysFromThirteenUp) {
    auto options = Read();
    ASSERT_TRUE(parser.ExecuteText("full_disclosure=true"));
    EXPECT_TRUE(options->IsFlagSet(e3dflag::kFullDisclosure));
    parser.ExecuteText("max_meshes 5000");
    // A pool limit stays as it was read at the start, even though the parser still runs other
    // lines.
    EXPECT_EQ(options->limits.max_meshes, 12000);
    parser.ExecuteText("use_managed_vbs true");
    EXPECT_TRUE(options->UseManagedVertexBuffers());
}

}  // namespace
}  // namespace engine3d
