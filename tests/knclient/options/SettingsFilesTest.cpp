/*
 * Checks how options travel between the settings and their files: what a save writes, how a line
 * is parsed, clamped and reported on the way back, and which names may become files. Lines reach
 * the settings through the console parser, whether they come from an options file, a key map file
 * or a direct ExecuteText call. GetInstance takes the configuration name from machine.ini and
 * loads that file at once, so tests of start-up write their files first. The last tests replace
 * the recording host with the live one and follow a value into the colour table and the joystick,
 * which are shared by the whole process and are therefore put back at the end.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "core/files/IniFile.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/input/Joystick.h"
#include "knclient/options/LiveOptionsHost.h"
#include "knclient/options/OptionsTestSupport.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "support/UnreadableFile.h"

namespace {

// Splits at CR LF only, so a lone LF stays inside its line. "a\r\nb\r\n" gives "a" and "b" with no
// empty third entry, because the loop ends once the position reaches the end of the text. A last
// line without a line end is kept, and empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(text.substr(at));
            break;
        }
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// A console command of another owner, counting its runs.
class ProbeCommand : public CommandParserInterface {
public:
    // Staying at 0 shows that the command was registered and yet not run.
    int runs = 0;
    bool HandleCommand(int, const ArgList&) override {
        ++runs;
        return true;
    }
};

class SettingsFilesTest : public ::testing::Test {
protected:
    OptionsFixture fixture_;
};

TEST_F(SettingsFilesTest, AFreshInstallBecomesUserAndSavesEveryOptionWithCrLf) {
    // There is no machine.ini in the folder, so the name falls to "user", and the key maps take
    // the same name.
    Settings& settings = Settings::GetInstance();
    EXPECT_EQ(settings.GetConfigurationName(), "user");
    EXPECT_EQ(KeyMapManager::GetInstance().GetUserName(), "user");
    ASSERT_TRUE(settings.SaveOptions());
    const std::string text = fixture_.Read("user_options.lst");
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 4u);
    // The save writes the options in a fixed order, the voice device first and the nice level
    // last, with real numbers at six decimals.
    EXPECT_EQ(lines[0], "setoption \"voice device\" \"\"");
    EXPECT_EQ(lines[1], "setoption \"voice micvolume\" \"100\"");
    EXPECT_EQ(lines[2], "setoption \"voice micboost\" \"true\"");
    EXPECT_NE(text.find("setoption \"mouse sensitivity\" \"1.000000\"\r\n"), std::string::npos);
    EXPECT_EQ(text.find("game humbug"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(lines.back(), "setoption \"nice level\" \"0.000000\"");
    // Each LF must follow a CR, and their number must equal the number of split lines. The second
    // check also proves that the last line is ended, since Lines would accept it without an end.
    size_t lineEnds = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            // Keeps text[i - 1] from reading before the start of the text.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(text[i - 1], '\r');
            ++lineEnds;
        }
    }
    EXPECT_EQ(lineEnds, lines.size());

    // Loading it back changes nothing.
    const OptionValues before = settings.GetCurrent();
    Settings::OptionList collectedBefore;
    settings.CollectOptions(collectedBefore);
    fixture_.host.Clear();
    settings.LoadOptions();
    Settings::OptionList collectedAfter;
    settings.CollectOptions(collectedAfter);
    // The lists hold names and values as text, so this compares each collected option in the form
    // a save would write.
    EXPECT_EQ(collectedBefore, collectedAfter);
    // Only the colour table (which takes every colour line) and the name
    // display (handed its type on every line) hear of it.
    EXPECT_EQ(fixture_.host.calls.size(), fixture_.host.Calls("SetColor").size() +
                                              fixture_.host.Calls("SetNameDisplayType").size());
    EXPECT_EQ(before.bits, settings.GetCurrent().bits);
    EXPECT_TRUE(fixture_.log.Errors().empty());
}

// A number the option cannot hold is stored as its nearest, and a value
// that is no number as what its reading gives; either is named with its
// line and the value stored.
TEST_F(SettingsFilesTest, LinesStoreClampedValues) {
    struct Case {
        const char* line;
        const char* option;
        int32_t expected;
        const char* warning;  // after "the console: <line>: "; null: none
    };
    // The cases run in order on the same settings. "99" is stored as 100 without a warning while
    // "95" stays, so a value right beside 100 is moved silently; 400 stops at the upper limit of
    // 300. Text is read up to the first character that does not fit, so "12abc" gives 12 and "abc"
    // gives 0. An option name matches in any letter case.
    const Case cases[] = {
        {"setoption \"sound volume2d\" \"250\"", "sound volume2d", 100,
         "the value is out of range; 100 is used"},
        {"setoption \"sound volume2d\" \"nan\"", "sound volume2d", 0,
         "the value is no whole number; 0 is used"},
        {"setoption \"sound volume2d\" \"40\"", "sound volume2d", 40, nullptr},
        {"setoption \"voice inlevel\" \"99\"", "voice inlevel", 100, nullptr},
        {"setoption \"voice inlevel\" \"95\"", "voice inlevel", 95, nullptr},
        {"setoption \"voice inlevel\" \"400\"", "voice inlevel", 300,
         "the value is out of range; 300 is used"},
        {"setoption \"voice inlevel\" \"-5\"", "voice inlevel", 0,
         "the value is out of range; 0 is used"},
        {"setoption \"SOUND MUSIC\" \"abc\"", "sound music", 0,
         "the value is no whole number; 0 is used"},
        {"setoption \"sound music\" \"12abc\"", "sound music", 12,
         "the value is no whole number; 12 is used"},
        {"setoption \"game cullwatermark\" \"7\"", "game cullwatermark", 2,
         "the value is out of range; 2 is used"},
    };
    Settings& settings = fixture_.Make();
    for (const Case& c : cases) {
        // Emptied for each line, so that exactly one warning can be demanded of it.
        fixture_.log.Clear();
        (void)fixture_.keys.parser.ExecuteText(c.line);
        EXPECT_EQ(settings.GetInt(c.option), c.expected) << c.line;
        const std::vector<std::string> warnings = fixture_.log.Warnings();
        if (c.warning == nullptr) {
            EXPECT_TRUE(warnings.empty()) << c.line;
        } else {
            ASSERT_EQ(warnings.size(), 1u) << c.line;
            EXPECT_NE(warnings[0].find(std::string(": ") + c.warning), std::string::npos)
                << warnings[0];
            // rfind with position 0 tests for a prefix. A line executed directly is reported as
            // coming from the console, not from a file.
            EXPECT_EQ(warnings[0].rfind("Settings|HandleCommand|the console: ", 0), 0u)
                << warnings[0];
        }
    }
    struct FloatCase {
        const char* line;
        float expected;
        const char* warning;
    };
    // The range is 0.2 to 3.0. "nan" ends at the lower limit and is named once, as no number, not
    // a second time as out of range.
    const FloatCase floats[] = {
        {"setoption \"mouse sensitivity\" \"9\"", 3.0f,
         "the value is out of range; 3.000000 is used"},
        {"setoption \"mouse sensitivity\" \"nan\"", 0.2f,
         "the value is no number; 0.200000 is used"},
        {"setoption \"mouse sensitivity\" \"0.5x\"", 0.5f,
         "the value is no number; 0.500000 is used"},
        {"setoption \"mouse sensitivity\" \"1.5\"", 1.5f, nullptr},
    };
    for (const FloatCase& c : floats) {
        fixture_.log.Clear();
        (void)fixture_.keys.parser.ExecuteText(c.line);
        EXPECT_FLOAT_EQ(settings.GetMouseSensitivity(), c.expected) << c.line;
        const std::vector<std::string> warnings = fixture_.log.Warnings();
        if (c.warning == nullptr) {
            EXPECT_TRUE(warnings.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << c.line;
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    }
    (void)fixture_.keys.parser.ExecuteText("setoption \"nice level\" \"-2\"");
    // A negative level is held at 0, and the collected text below shows the value as stored, not
    // as typed.
    EXPECT_EQ(settings.GetFloat("nice level"), 0.0f);
    Settings::OptionList options;
    settings.CollectOptions(options);
    EXPECT_EQ(options.back(), std::make_pair(std::string("nice level"), std::string("0.000000")));
}

TEST_F(SettingsFilesTest, OnlyTrueInAnyCaseSetsABoolean) {
    Settings& settings = fixture_.Make();
    // The expected values alternate, and the option starts as false, so each line has to change
    // it. A line that was ignored would leave the previous value and fail.
    const std::pair<const char*, bool> cases[] = {{"TRUE", true}, {"yes", false}, {"True", true},
                                                  {"1", false},   {"true", true}, {"", false}};
    for (const auto& [value, expected] : cases) {
        const std::string line = std::string("setoption \"mouse invert\" \"") + value + "\"";
        (void)fixture_.keys.parser.ExecuteText(line);
        EXPECT_EQ(settings.GetBool("mouse invert"), expected) << value;
    }
}

TEST_F(SettingsFilesTest, AnOptionsFileSetsOptionsOnlyAndLogsTheLinesItSkips) {
    Settings& settings = fixture_.Make();
    ProbeCommand quit;
    // The command is really registered, so a load that ran every line of the file would reach it.
    ASSERT_TRUE(fixture_.keys.parser.AddCommand("quit", 0, &quit));
    ASSERT_TRUE(settings.SetConfigurationName("tester"));
    fixture_.WriteOptions("tester_options.lst",
                          "setoption \"sound volume3d\" \"40\"\r\n"
                          "setoption \"mouse invert\" \"true\"\r\n"
                          "setoption \"no such option\" \"1\"\r\n"
                          "setoption \"game radar indoor\" \"5\"\r\n"
                          "setoption \"sound volume2d\"\r\n"
                          "quit\r\n"
                          "color chat default \"#102030\"\r\n"
                          "setoption \"color chat default\" \"#A0B0C0\"\r\n");
    // A line that is skipped does not end the load: the options before and after it still take
    // effect.
    settings.LoadOptions();
    EXPECT_EQ(settings.GetInt("sound volume3d"), 40);
    EXPECT_TRUE(settings.GetBool("mouse invert"));
    EXPECT_EQ(settings.GetInt("game radar indoor"), 5);
    // The line for this option has no value, so the stored 100 stays.
    EXPECT_EQ(settings.GetInt("sound volume2d"), 100);
    EXPECT_EQ(quit.runs, 0);
    // The colour line reaches the colour table's slot 0; the setter refuses it.
    EXPECT_EQ(fixture_.host.colors[0] & 0xFFFFFFu, 0xA0B0C0u);
    // SetColorSlot refuses slot 0 but takes slot 1, while the options line above could set slot 0.
    settings.SetColorSlot(0, 0xFF010203u);
    EXPECT_EQ(fixture_.host.colors[0] & 0xFFFFFFu, 0xA0B0C0u);
    settings.SetColorSlot(1, 0xFF010203u);
    EXPECT_EQ(fixture_.host.colors[1], 0xFF010203u);

    // Only errors that name the file are counted, so messages from elsewhere do not disturb the
    // number.
    size_t skipped = 0;
    for (const std::string& error : fixture_.log.Errors()) {
        if (error.find("tester_options.lst") != std::string::npos) {
            ++skipped;
        }
    }
    EXPECT_EQ(skipped, 2u);
    // The save writes the file anew from the stored options and does not carry old lines over. The
    // unknown option and the command are gone, and the volume whose line had no value appears with
    // 100.
    ASSERT_TRUE(settings.SaveOptions());
    const std::string text = fixture_.Read("tester_options.lst");
    EXPECT_NE(text.find("setoption \"sound volume2d\" \"100\"\r\n"), std::string::npos);
    EXPECT_EQ(text.find("no such option"), std::string::npos);
    EXPECT_EQ(text.find("quit"), std::string::npos);
}

TEST_F(SettingsFilesTest, TextValuesRoundTripAndControlCharactersAreRefused) {
    Settings& settings = fixture_.Make();
    // Quotes and a backslash have a meaning in an options line, so they must be escaped on the way
    // out and restored on the way in for the name to return unchanged.
    const std::string device = "Mic \"Pro\" \\ 2";
    ASSERT_TRUE(settings.SetVoiceDevice(device));
    // A line break in a value would end its setoption line, and the rest would be read as a line
    // of its own. Such a value is refused and the former one kept.
    EXPECT_FALSE(settings.SetVoiceDevice("evil\r\nquit"));
    EXPECT_FALSE(settings.SetVoiceIp("1.2.3.4\n"));
    EXPECT_EQ(settings.GetText("voice device"), device);
    ASSERT_TRUE(settings.SetConfigurationName("quotes"));
    ASSERT_TRUE(settings.SaveOptions());
    // Changed after the save, so that only a working load can bring the first name back.
    ASSERT_TRUE(settings.SetVoiceDevice("other"));
    settings.LoadOptions();
    EXPECT_EQ(settings.GetText("voice device"), device);
}

TEST_F(SettingsFilesTest, BadConfigurationNamesNameNoFile) {
    Settings& settings = fixture_.Make();
    ASSERT_TRUE(settings.SetConfigurationName("good_one"));
    // In turn: a path separator, the parent folder, a blank, a name of 33 characters and an empty
    // name. Each is refused and leaves the accepted name in place.
    for (const std::string& name : {std::string("a/b"), std::string(".."), std::string("two words"),
                                    std::string(33, 'x'), std::string("")}) {
        EXPECT_FALSE(settings.SetConfigurationName(name)) << name;
        EXPECT_EQ(settings.GetConfigurationName(), "good_one");
    }
    ASSERT_TRUE(settings.SaveOptions());
    size_t files = 0;
    // The save must have made one options file, under the accepted name; a refused name that
    // reached the disk would show up here.
    for (const auto& entry : std::filesystem::directory_iterator(fixture_.keys.folder.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.find("_options.lst") != std::string::npos) {
            EXPECT_EQ(name, "good_one_options.lst");
            ++files;
        }
    }
    EXPECT_EQ(files, 1u);
}

// The profile is the configuration machine.ini names, not the account
// logged in with: its options file is read and the key maps take its name.
TEST_F(SettingsFilesTest, TheConfigurationMachineIniNamesIsTheProfile) {
    // Must be written before GetInstance, which reads the name while it builds the settings.
    fixture_.keys.folder.Write("machine.ini", "[user]\r\nconfiguration=tester\r\n");
    fixture_.WriteOptions("tester_options.lst", "setoption \"sound volume3d\" \"40\"\r\n");
    Settings& settings = Settings::GetInstance();
    EXPECT_EQ(settings.GetConfigurationName(), "tester");
    EXPECT_EQ(KeyMapManager::GetInstance().GetUserName(), "tester");
    EXPECT_EQ(settings.GetInt("sound volume3d"), 40);
}

TEST_F(SettingsFilesTest, ABadNameInMachineIniFallsBackToUser) {
    // The name holds path separators, so it is treated like a missing one.
    fixture_.keys.folder.Write("machine.ini", "[user]\r\nconfiguration=../../etc\r\n");
    Settings& settings = Settings::GetInstance();
    EXPECT_EQ(settings.GetConfigurationName(), "user");
    EXPECT_EQ(settings.GetLastServer(), "");
    settings.SetLastServer("server-two");
    std::string last;
    settings.GetLastServer(last);
    EXPECT_EQ(last, "server-two");
    const IniFile machine(fixture_.keys.folder.Join("machine.ini"));
    // The refused name has been replaced on disk too. The empty default given here would fail the
    // comparison if the key were missing.
    EXPECT_EQ(machine.ReadString("user", "configuration", ""), "user");
}

TEST_F(SettingsFilesTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
    Settings& settings = fixture_.Make();
    ASSERT_TRUE(settings.SetConfigurationName("kept"));
    const std::string old = "setoption \"sound music\" \"7\"\r\n";
    fixture_.WriteOptions("kept_options.lst", old);
    // Starts as true so that the check below can pass only through the result of SaveOptions.
    bool saved = true;
    // With mode 0555 an ordinary user can still read the folder but cannot create or rename files
    // in it. The mode is put back right after the save so that the folder can be cleaned up.
    if (::geteuid() != 0) {
        ::chmod(fixture_.keys.folder.Path().c_str(), 0555);
        saved = settings.SaveOptions();
        ::chmod(fixture_.keys.folder.Path().c_str(), 0755);
    } else {
        // Root writes into read-only folders; a file-size limit of one byte
        // makes the write itself fail instead.
        struct rlimit before {};
        ::getrlimit(RLIMIT_FSIZE, &before);
        struct rlimit tiny = before;
        // Only the soft limit is lowered. The hard limit stays, which allows the old value to be
        // set again afterwards.
        tiny.rlim_cur = 1;
        // By default SIGXFSZ ends the process. While it is ignored, a write past the limit fails
        // with an error instead, which is the case the save has to report.
        void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        saved = settings.SaveOptions();
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_FALSE(saved);
    // The old text is complete, so a failed save neither truncates the file nor leaves it half
    // written.
    EXPECT_EQ(fixture_.Read("kept_options.lst"), old);
    EXPECT_FALSE(fixture_.log.Errors().empty());
    // A name with ".lst." in it would be a temporary file left behind by the failed save.
    for (const auto& entry : std::filesystem::directory_iterator(fixture_.keys.folder.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".lst."), std::string::npos);
    }
}

// An options file that could not be read is not written over by the next
// save, which reports the failure; the video settings still reach the engine
// front and the snapshot is taken, as after a file that cannot be opened.
TEST_F(SettingsFilesTest, AnUnreadOptionsFileIsKeptAndTheSaveStillAppliesTheVideo) {
    Settings& settings = fixture_.Make();
    ASSERT_TRUE(settings.SetConfigurationName("kept"));
    const std::string old = "setoption \"sound music\" \"7\"\r\n";
    fixture_.WriteOptions("kept_options.lst", old);
    const std::string path = fixture_.keys.folder.Join("kept_options.lst");
    // The conditions are gathered into one bool instead of being checked inside the lambda. The
    // save must return false, and the snapshot must still hold the new values 30 and 40.
    EXPECT_TRUE(RunWithUnreadableFile(path, [&settings] {
        settings.LoadOptions();
        (void)settings.SetInt("sound music", 30);
        (void)settings.SetInt("sound volume3d", 40);
        const bool saved = settings.SaveOptions();
        return !saved && settings.GetSnapshot().musicVolume == 30 &&
               settings.GetSnapshot().volume3d == 40;
    }));
    EXPECT_EQ(fixture_.Read("kept_options.lst"), old);
}

}  // namespace

namespace {

TEST(SettingsConfigurations, TheScreenListsAndDeletesOnlyValidOptionsFiles) {
    OptionsFixture fixture;
    Settings& settings = fixture.Make();
    for (const char* file : {"default_options.lst", "zeta_options.lst", "alpha_options.lst",
                             "two words_options.lst", "alpha_ui.lst", "alpha_keymap.lst"}) {
        fixture.WriteOptions(file, "\r\n");
    }
    // Only names that are valid before "_options.lst" are listed, in alphabetical order. The
    // default file, the name with a blank, and the ui and keymap files are left out.
    EXPECT_EQ(settings.ListConfigurations(), (std::vector<std::string>{"alpha", "zeta"}));
    EXPECT_FALSE(settings.DeleteConfiguration("../alpha"));
    // The defaults file exists but cannot be deleted as if it were a configuration.
    EXPECT_FALSE(settings.DeleteConfiguration("default"));
    EXPECT_TRUE(settings.DeleteConfiguration("alpha"));
    EXPECT_EQ(settings.ListConfigurations(), (std::vector<std::string>{"zeta"}));
    // Read gives "<missing>" for an absent file, so deleting "alpha" took its options file and
    // left its other two files.
    EXPECT_NE(fixture.Read("alpha_ui.lst"), "<missing>");
    EXPECT_NE(fixture.Read("alpha_keymap.lst"), "<missing>");
}

}  // namespace

namespace {

TEST(SettingsConfigurations, AKeyMapFileMayCarryOptionLines) {
    OptionsFixture fixture;
    Settings& settings = fixture.Make();
    // Key map files go through the same parser, so a setoption line in one reaches the settings
    // that registered as the options owner.
    fixture.keys.WriteFile("user_global_keymap.lst",
                           "km_addbinding \"K\" \"@GA_UseItem\"\r\n"
                           "setoption \"game head bob\" \"false\"\r\n");
    (void)KeyMapManager::GetInstance().InitializeAll();
    EXPECT_FALSE(settings.GetBool("game head bob"));
    // Destroying the settings must withdraw them as the owner; otherwise the key map manager,
    // which lives on, would keep a pointer to a destroyed object.
    fixture.settings.reset();
    EXPECT_EQ(KeyMapManager::GetInstance().GetOptionsOwner(), nullptr);
}

}  // namespace

namespace {

// The live host over the services installed now (the settings a test scoped).
LiveOptionsServices LiveServices() {
    // The services are looked up at the moment of the call, so a test has to install its
    // ClientSettings before it builds a host from them.
    return LiveOptionsServices{.sound = SoundSystem::GetInstance(),
                               .music = MusicManager::GetInstance(),
                               .colours = ColorManager::Instance(),
                               .settings = ClientSettings::Get()};
}

// The options pages save to the machine file start-up opened, wherever the
// program's working folder is; before start-up names one, to the default.
TEST(LiveOptionsHostTest, TheMachineFileIsTheOneTheSettingsOpened) {
    ClientSettings settings;
    // Declared between the settings and the host: the host needs the installed service when it is
    // built, and the reverse order of destruction ends the slot before the settings.
    ScopedService<ClientSettings> slot(&settings);
    LiveOptionsHost host(LiveServices());
    EXPECT_EQ(host.GetMachineIniPath(), "machine.ini");
    // The path changes after the host was built, so the host has to ask for it at each call and
    // cannot keep the first answer.
    settings.SetFilePaths("/tmp/korvane-work/machine.ini", "/tmp/korvane-work/client.ini");
    EXPECT_EQ(host.GetMachineIniPath(), "/tmp/korvane-work/machine.ini");
}

}  // namespace

namespace {

// The live host's colours are the HUD colour table: an options file line
// reaches ColorManager, and the table's change notice follows.
class FolderLiveHost : public LiveOptionsHost {
public:
    explicit FolderLiveHost(std::string folder)
        : LiveOptionsHost(LiveServices()), mFolder(std::move(folder)) {}
    // Points the options files at the test's own folder; the other calls still go to the live
    // services.
    std::string GetWorkingFolder() const override { return mFolder; }

private:
    std::string mFolder;
};

TEST(LiveOptionsHostTest, AColourLineOfTheOptionsFileReachesTheColourTable) {
    OptionsFixture fixture;
    // The live host saves the configuration's name to the machine file the
    // settings opened: one in the temp folder, never the working folder's.
    ClientSettings clientSettings;
    clientSettings.SetFilePaths(fixture.keys.folder.Join("machine.ini"),
                                fixture.keys.folder.Join("client.ini"));
    ScopedService<ClientSettings> slot(&clientSettings);
    std::vector<int32_t> changed;
    // The callback writes into a local vector, so it has to be removed before the vector goes out
    // of scope.
    ColorManager::SetChangeCallback([&](int32_t index) { changed.push_back(index); });
    FolderLiveHost host(fixture.keys.folder.Path());
    // Built directly over the live host and not taken from the fixture, whose settings would
    // report to the recording host.
    Settings settings(host);
    ASSERT_TRUE(settings.SetConfigurationName("tester"));
    fixture.WriteOptions("tester_options.lst", "setoption \"color chat gm\" \"#112233\"\r\n");
    settings.LoadOptions();
    // The option "color chat gm" is slot 10. The table keeps the text of the colour, while the
    // host returns a number whose top byte is masked off in the next check.
    EXPECT_EQ(ColorManager::Instance().GetColorString(10), u"#112233");
    EXPECT_EQ(host.GetColor(10) & 0xFFFFFFu, 0x112233u);
    EXPECT_NE(std::find(changed.begin(), changed.end(), 10), changed.end());
    EXPECT_EQ(host.GetMachineIniPath(), fixture.keys.folder.Join("machine.ini"));
    host.SetColor(40, 0xFF000000u);  // a fixed colour: refused
    EXPECT_EQ(ColorManager::Instance().GetColorString(40), u"#40FF40");
    // The colour table is shared by the whole process, so the callback is removed and the table
    // initialised again for the tests that follow.
    ColorManager::SetChangeCallback(nullptr);
    (void)ColorManager::Instance().Initialize();
}

// The joystick takes the profiles of the mode the UI module is in: a soldier's
// tuning, not the ground vehicle's, while the player is on foot.
TEST(LiveOptionsHostTest, TheJoystickTakesTheProfilesOfTheUIModulesControlMode) {
    OptionsFixture fixture;
    ClientSettings clientSettings;
    clientSettings.SetFilePaths(fixture.keys.folder.Join("machine.ini"),
                                fixture.keys.folder.Join("client.ini"));
    ScopedService<ClientSettings> slot(&clientSettings);
    FolderLiveHost host(fixture.keys.folder.Path());
    // Drops a device left by an earlier test, so that the one found below was created by
    // ApplyJoystickProfiles.
    DirectInputJoystick::DestroyInstance();
    {
        // The inner block destroys the settings while the device and the host still exist, because
        // the settings hand their profiles back through the host.
        Settings settings(host);
        // The two modes get different dead zones, 0.3 and 0.2, so the value read from the device
        // tells which profile it was given.
        settings.SetJoystickDeadZone(0.3f, 0, KorvaneUI::kControlSoldier, 0);
        settings.SetJoystickDeadZone(0.2f, 0, KorvaneUI::kControlGround, 0);
        EXPECT_EQ(host.GetJoystickMode(), KorvaneUI::kControlGround);  // no UI module
        KorvaneUI module(1, nullptr);
        EXPECT_EQ(host.GetJoystickMode(), KorvaneUI::kControlGround);  // no mode yet
        // Nobody to steer: on foot.
        module.UpdateControlMode();
        ASSERT_EQ(module.GetControlMode(), KorvaneUI::kControlSoldier);
        EXPECT_EQ(host.GetJoystickMode(), KorvaneUI::kControlSoldier);
        // Asks the host for the mode at this moment, so it must come after UpdateControlMode.
        settings.ApplyJoystickProfiles();
        DirectInputJoystick* joystick = DirectInputJoystick::PeekInstance();
        ASSERT_NE(joystick, nullptr);
        // With null as the response set, the answer comes from the curves the device is using.
        EXPECT_FLOAT_EQ(joystick->GetAxisDeadZone(0, nullptr, 0), 0.3f);
    }
    DirectInputJoystick::DestroyInstance();
}

}  // namespace
