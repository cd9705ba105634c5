/*
 * Runs the whole start-up against a recording set of hooks and compares the text lines it leaves,
 * so the order and arguments of the steps are checked rather than their real effects. A test
 * prepares the temporary folder's files and the hooks' settings, calls Run, then reads the
 * recorded calls, the settings and the argument vector. The inputs have to be in place before Run,
 * because one call goes from the first step through to shut-down. The hooks outlive each Startup,
 * so a test that runs twice has to clear the recorded calls in between.
 */
#include "knclient/shell/Startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/diagnostics/CrashContext.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/shell/StartupHooks.h"
#include "knclient/shell/support/SpyStartupHooks.h"
#include "support/TempFolder.h"

namespace startuptest_detail {

class StartupTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Both flags are process-wide and a finished run leaves gCleanExit set, so without this
        // reset the next test could pass on the previous one's value.
        CrashContext::shuttingDown = false;
        gCleanExit = false;
    }
    // Puts a program name in front, so the first argument a test passes becomes argv[1]. The
    // Startup is gone when this returns; what remains to check is in hooks, storage and argv.
    int Run(std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.begin(), "korvane");
        argv.clear();
        for (std::string& a : arguments) {
            argv.push_back(a.data());
        }
        // The pointers in argv were taken before this move. Moving the vector hands over its
        // buffer, so the strings keep their addresses, even short ones stored inside the string
        // object. Copying instead would leave argv dangling once this method returns, and the
        // tests read argv after that.
        storage = std::move(arguments);
        Startup startup({folder.Path(), static_cast<int>(argv.size()), argv.data()}, hooks);
        return startup.Run();
    }
    // Lists the "fat" calls first and the "flat" ones after them, each group in call order. The
    // order between the two groups is lost, so a test that cares about it has to compare positions
    // in hooks.calls.
    std::vector<std::string> Archives() const {
        std::vector<std::string> out = hooks.Matching("fat ");
        for (const std::string& flat : hooks.Matching("flat ")) {
            out.push_back(flat);
        }
        return out;
    }

    TempFolder folder;
    SpyStartupHooks hooks;
    std::vector<std::string> storage;
    std::vector<char*> argv;
};

}  // namespace startuptest_detail

using startuptest_detail::StartupTest;

// The baseline: an empty folder, default settings and no arguments. Optional steps therefore leave
// no line or an empty value: there is no "anim anims 0", no patchmap command, and ConstructEngine
// gets an empty name. The comparison covers the full list, so adding, dropping or moving a
// recorded step anywhere in the start-up or shut-down fails here.
TEST_F(StartupTest, ServicesComeUpAndGoDownInOrder) {
    EXPECT_EQ(Run(), Startup::kExitNormal);
    const std::string& dir = folder.Path();
    const std::vector<std::string> expected = {
        "OpenOutputLog",
        "output Output Log File Opened in directory: \n",
        "InstallCrashHandler " + dir + "/korvane_crash.log",
        "RegisterExitGuard",
        "ReportPreviousCrash " + dir + "/korvane_crash.log " + dir + "/korvane_crash.ini",
        "CheckRequirements",
        "CreateExecutor",
        "OpenIniFiles " + dir + "/machine.ini " + dir + "/client.ini",
        "SetDuplicateReport 0",
        "StartSoundSystem",
        "LoadClientSettings",
        "FillAngleTables",
        "CreateParsers",
        "console [db_open_pack] [startup]",
        "console [batch] [build_config.ini]",
        "ClearParserDatabase",
        "DetectTextDatabaseMode",
        "CreateGameObjects",
        "CreateApplication",
        "ConstructEngine ",
        "SetRenderApp",
        "ApplyMachineClass",
        "SetAudioServices",
        "anim ./patch1/anim_patch1 1",
        "anim ./patch2/anim_patch2 2",
        "anim ./patch3/anim_patch3 3",
        "anim ./patch4/anim_patch4 4",
        "anim ./patch5/anim_patch5 5",
        "anim ./patch6/anim_patch6 6",
        "anim ./patch7/anim_patch7 7",
        "anim ./patch8/anim_patch8 8",
        "anim ./patch9/anim_patch9 9",
        "anim ./patch10/anim_patch10 10",
        "shake camerashake",
        "SetTextureRelease 0",
        "output No memory mapped files for Uber Mesh and Uber Anim\n",
        "output Texture Release is *NOT* Ok, running on a Win2k machine.\n",
        "SetLowTextureQuality 1",
        "RunShell",
        "DeleteShell",
        "DeleteClientUI shuttingDown=1",
        "ReleaseEngine",
        "DeleteApplication",
        "DeleteParsers",
        "StopClock",
        "CloseOutputLog",
        "CancelExecutor",
        "ReleasePlatformInfo",
        "RemoveCrashHandler",
    };
    EXPECT_EQ(hooks.calls, expected);
    EXPECT_TRUE(gCleanExit);
    EXPECT_NE(hooks.settings.stateFlags & ClientSettings::kStateExclusiveMouse, 0u);
}

// A refusal skips the rest of the start-up and nearly all of the shut-down: the crash handler's
// removal directly follows the check, with no CloseOutputLog or DeleteApplication between them.
TEST_F(StartupTest, RefusedMachineEndsWithOneAndNothingAfterTheCheck) {
    hooks.refuse = true;
    EXPECT_EQ(Run({"-K:tok"}), Startup::kExitRefused);
    ASSERT_FALSE(hooks.calls.empty());
    EXPECT_EQ(hooks.calls.back(), "RemoveCrashHandler");
    EXPECT_EQ(hooks.calls[hooks.calls.size() - 2], "CheckRequirements");
    // Returning is a clean end: the exit guard stays silent.
    EXPECT_TRUE(gCleanExit);
}

TEST_F(StartupTest, OptionalFilesAndSettingsSteerTheirSteps) {
    folder.Write("expansion1/expansion1.txt", "x");
    folder.Write("anims.ubr", "x");
    // This option turns the duplicate report on; without the file the baseline run records
    // "SetDuplicateReport 0".
    folder.Write("engine3d_options.ini", "[debug]\nfull_disclosure=TRUE\n");
    hooks.settings.systemFlags =
        ClientSettings::kSystemTextureRelease | ClientSettings::kSystemMappedFilesForced;
    // Any quality other than 0 should give "SetLowTextureQuality 0"; the baseline run gives 1.
    hooks.settings.textureQuality = 2;
    EXPECT_EQ(Run(), Startup::kExitNormal);
    // An index below calls.size() is how these tests say that a call was recorded at all.
    EXPECT_LT(hooks.IndexOf("SetDuplicateReport 1"), hooks.calls.size());
    EXPECT_EQ(hooks.IndexOf("console [db_open_pack] [expansion1] [expansion1]"),
              hooks.IndexOf("console [batch] [build_config.ini]") + 1);
    // The base animation set takes slot 0 and has to come directly before patch 1, which takes
    // slot 1.
    EXPECT_EQ(hooks.IndexOf("anim anims 0") + 1, hooks.IndexOf("anim ./patch1/anim_patch1 1"));
    EXPECT_LT(hooks.IndexOf("output Forced to use memory mapped files, because of low memory "
                            "condition.\n"),
              hooks.calls.size());
    EXPECT_LT(hooks.IndexOf("output Texture Release is OK.\n"), hooks.calls.size());
    EXPECT_LT(hooks.IndexOf("SetLowTextureQuality 0"), hooks.calls.size());
}

// B is made before A, yet A is expected first, so the result must not depend on creation or
// directory order. Each accepted folder gives two commands, the search path and then its pack: A
// gives "A_resources" opened from patchmap/A. The hidden folder, the name with a line break and
// the plain file give none.
TEST_F(StartupTest, PatchMapFoldersBecomeSearchPathsAndPacks) {
    std::filesystem::create_directories(folder.Join("patchmap/B"));
    std::filesystem::create_directories(folder.Join("patchmap/A"));
    std::filesystem::create_directories(folder.Join("patchmap/.hidden"));
    std::filesystem::create_directories(folder.Join("patchmap/bad\nline"));
    folder.Write("patchmap/file", "not a folder");
    EXPECT_EQ(Run(), Startup::kExitNormal);
    const std::vector<std::string> lines = hooks.Matching("console [db_");
    const std::vector<std::string> expected = {
        "console [db_open_pack] [startup]",
        "console [db_addpath] [patchmap/A]",
        "console [db_open_pack] [A_resources] [patchmap/A]",
        "console [db_addpath] [patchmap/B]",
        "console [db_open_pack] [B_resources] [patchmap/B]",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_LT(hooks.IndexOf("console [db_open_pack] [B_resources] [patchmap/B]"),
              hooks.IndexOf("ClearParserDatabase"));
}

// There is no uber.ubr here, so the vehicle option opens its textures as a pack through the
// console instead of as an archive. The engine is still constructed, with an empty data name.
TEST_F(StartupTest, WithoutCombinedDataNoArchiveOpens) {
    for (const bool vehicles : {false, true}) {
        SCOPED_TRACE(vehicles);
        hooks.calls.clear();
        hooks.settings.optionFlags = vehicles ? ClientSettings::kOptionDdsVehicles : 0;
        EXPECT_EQ(Run(), Startup::kExitNormal);
        EXPECT_TRUE(Archives().empty());
        EXPECT_EQ(hooks.Matching("console [db_open_pack] [dds_vehicles] [pack]").size(),
                  vehicles ? 1u : 0u);
        EXPECT_LT(hooks.IndexOf("ConstructEngine "), hooks.calls.size());
    }
}

TEST_F(StartupTest, CombinedDataOpensTheArchiveTable) {
    folder.Write("uber.ubr", "x");
    hooks.uiMapEntries = {"dds_ui_map01.fat", "dds_ui_map02.fat"};
    struct Case {
        bool vehicles;
        bool expansionUi;
    };
    // The plain case has to run first: the expansion file written for the second case stays in the
    // folder and would change the first one's result.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.vehicles);
        if (c.expansionUi) {
            folder.Write("expansion1/dds_ui_ugd.fat", "x");
        }
        hooks.calls.clear();
        hooks.settings.optionFlags = c.vehicles ? ClientSettings::kOptionDdsVehicles : 0;
        EXPECT_EQ(Run(), Startup::kExitNormal);
        EXPECT_LT(hooks.IndexOf("ConstructEngine uber"), hooks.calls.size());
        // Each line ends with the class bits and the index within that class. A patch's index is
        // its number less one, so patch 10 gets 9 and patch 1 gets 0. Expansion 1 takes 10, after
        // the ten patches, although it is opened between patch 2 and patch 1.
        std::vector<std::string> expected = {
            "fat dds_skies.fat 0x10000 0",
            "fat ./patch10/dds_patch10.fat 0x20000 9",
            "fat ./patch9/dds_patch9.fat 0x20000 8",
            "fat ./patch8/dds_patch8.fat 0x20000 7",
            "fat ./patch7/dds_patch7.fat 0x20000 6",
            "fat ./patch6/dds_patch6.fat 0x20000 5",
            "fat ./patch5/dds_patch5.fat 0x20000 4",
            "fat ./patch4/dds_patch4.fat 0x20000 3",
            "fat ./patch3/dds_patch3.fat 0x20000 2",
            "fat ./patch2/dds_patch2.fat 0x20000 1",
            "fat ./expansion1/dds_expansion1.fat 0x20000 10",
            "fat ./patch1/dds_patch1.fat 0x20000 0",
            "fat dds_ui.fat 0x1 0",
            "fat dds_objects.fat 0x10 0",
            "fat dds_weapons.fat 0x4 0",
        };
        if (c.expansionUi) {
            expected.push_back("fat ./expansion1/dds_ui_ugd.fat 0x20000 11");
        }
        // Map archives are numbered from 0 in the order the hooks list them, and come before the
        // optional vehicle archive.
        expected.push_back("fat dds_ui_map01.fat 0x80000 0");
        expected.push_back("fat dds_ui_map02.fat 0x80000 1");
        if (c.vehicles) {
            expected.push_back("fat dds_vehicles.fat 0x8 0");
        }
        for (const char* last : {"fat dds_soldiers.fat 0x20 0", "fat dds_effects.fat 0x400 0",
                                 "fat dds_samples.fat 0x800 0", "fat dds_loose.fat 0x1000 0"}) {
            expected.push_back(last);
        }
        if (!c.expansionUi) {
            // Last in this list only because Archives() puts flat files at the end; the real
            // position is checked separately below.
            expected.push_back("flat ./patch2/dds_ui_ugd_dxt5.fat 0x20000");
        }
        EXPECT_EQ(Archives(), expected);
        // The flat file stands where the expansion archive would.
        if (!c.expansionUi) {
            EXPECT_EQ(hooks.IndexOf("flat ./patch2/dds_ui_ugd_dxt5.fat 0x20000"),
                      hooks.IndexOf("fat dds_weapons.fat 0x4 0") + 1);
        }
        // With combined data the vehicles come from the archive table, so the console pack must
        // not be opened as well, even with the option on.
        EXPECT_TRUE(hooks.Matching("console [db_open_pack] [dds_vehicles]").empty());
    }
}

// Mixes switch styles: a dash with a quoted value, a slash with a lower-case letter, and a
// password given as the following argument. "-X:1" and "junk" must not stop the run.
TEST_F(StartupTest, CommandLineReachesTheSettingsAndLeavesTheArguments) {
    EXPECT_EQ(Run({"-K:\"a b\"", "/w:World", "-X:1", "junk", "-LANG:ru", "--password", "secret"}),
              Startup::kExitNormal);
    // The token was held until shut-down, which wiped it.
    EXPECT_EQ(hooks.settings.loginToken, "");
    EXPECT_EQ(hooks.settings.world, "World");
    EXPECT_EQ(hooks.settings.language, "ru");
    // The secrets show as a fixed mask, not one star per character.
    EXPECT_STREQ(argv[1], "-K:***");
    EXPECT_STREQ(argv[2], "/w:World");
    // Index 7 counts the program name at 0, so "--password" is argv[6] and its value follows. The
    // six letters of "secret" are overwritten in the caller's own string, which is why the change
    // is visible here.
    EXPECT_STREQ(argv[7], "***");
}
