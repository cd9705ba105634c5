#include "knclient/shell/ProcessStartupHooks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/Services.h"
#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/KorvaneCommandParser.h"
#include "knclient/shell/SystemRequirements.h"
#include "support/TempFolder.h"

// The console lines of the start-up reach the real asset database, also
// when a database was made before the console: a patch folder added as a
// search path lends it its files.
TEST(ProcessStartupHooksTest, ConsoleWordsReachTheAssetDatabase) {
    TempFolder folder;
    folder.Write("patchmap/A/thing.txt", "x");
    folder.Write("patchmap/A B/other.txt", "x");
    DataBaseManager::CreateInstance(folder.Path());
    ProcessStartupHooks hooks;
    hooks.CreateParsers();
    DataBaseManager& database = DataBaseManager::GetInstance();
    EXPECT_TRUE(database.GetLocation("thing.txt").IsNull());

    hooks.RunConsole({"db_addpath", "patchmap/A"});
    EXPECT_FALSE(database.GetLocation("thing.txt").IsNull());
    // A folder name with a blank stays one word: it is no second argument.
    hooks.RunConsole({"db_addpath", "patchmap/A B"});
    EXPECT_FALSE(database.GetLocation("other.txt").IsNull());
    // Loose files are no pack entries.
    EXPECT_TRUE(hooks.FindPackEntries("*.txt").empty());
    hooks.RunConsole({});

    hooks.ClearParserDatabase();
    EXPECT_FALSE(database.IsStartupOpen());
    hooks.DeleteParsers();
}

// The client's version filter comes with the console and goes before it.
TEST(ProcessStartupHooksTest, TheVersionFilterLivesWithTheConsole) {
    TempFolder folder;
    DataBaseManager::CreateInstance(folder.Path());
    ProcessStartupHooks hooks;
    EXPECT_EQ(KorvaneCommandParser::Instance(), nullptr);
    hooks.CreateParsers();
    ASSERT_NE(KorvaneCommandParser::Instance(), nullptr);
    EXPECT_TRUE(CommandParser::GetGlobal()->IsRegistered(InternName("kn_version")));
    hooks.DeleteParsers();
    EXPECT_EQ(KorvaneCommandParser::Instance(), nullptr);
}

TEST(ProcessStartupHooksTest, TheMachineFileIsMadeWritable) {
    TempFolder folder;
    const std::string machine = folder.Write("machine.ini", "[video]\n");
    ASSERT_EQ(::chmod(machine.c_str(), 0444), 0);
    ProcessStartupHooks hooks;
    ClientSettings& settings = hooks.Settings();
    const std::string oldMachine = settings.machineFile.GetPath();
    const std::string oldClient = settings.clientFile.GetPath();
    hooks.OpenIniFiles(machine, folder.Join("client.ini"));
    struct stat info {};
    ASSERT_EQ(::stat(machine.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(settings.machineFile.GetPath(), machine);
    // A missing file stays missing.
    EXPECT_FALSE(std::filesystem::exists(folder.Join("client.ini")));
    settings.SetFilePaths(oldMachine, oldClient);
}

// The requirement checker goes with the platform record it was made over: a
// second start-up in the process checks against a live record, not the
// freed one.
TEST(ProcessStartupHooksTest, TheCheckerGoesWithThePlatformRecord) {
    // The platform record writes its report into the working folder.
    const ScopedWorkingFolder here;
    ProcessStartupHooks hooks;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        (void)hooks.CheckRequirements();
        ASSERT_NE(Services::Get<SystemRequirements>(), nullptr);
        hooks.ReleasePlatformInfo();
        EXPECT_EQ(Services::Get<SystemRequirements>(), nullptr);
    }
}
