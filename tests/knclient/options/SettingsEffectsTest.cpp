/*
 * Checks what a change of an option does beyond the option store: the calls it sends to the sound,
 * voice and display side, and the values it leaves in the client settings. The settings run over a
 * recording host that keeps each call as a line of text, so comparing its list checks the order
 * and the arguments together. A test clears that list just before the step it is about, which
 * drops whatever building the settings or preparing the case sent. Snapshots, reverts, default
 * groups and video presets are then checked through the stored values as well as through the
 * calls.
 */
#include <gtest/gtest.h>

#include "core/files/IniFile.h"
#include "knclient/engine/ClientSettingsEngine.h"
#include "knclient/options/OptionsTestSupport.h"

namespace {

class SettingsEffectsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new test object for each test, so the recorded calls and stored options
    // of one test do not reach the next.
    OptionsFixture fixture_;
    RecordingOptionsHost& host() { return fixture_.host; }
};

TEST_F(SettingsEffectsTest, VolumesReachTheSoundSystemOnlyWhenTheyChange) {
    Settings& settings = fixture_.Make();
    host().Clear();
    // 100 is already the stored volume, so the setter has nothing to send.
    settings.SetInt("sound volume2d", 100);
    EXPECT_TRUE(host().calls.empty());
    settings.SetInt("sound volume2d", 50);
    // 25 leaves no entry in the list below because it is the music volume already stored. The 80
    // that follows differs and goes out as the fraction 0.8, as 50 went out as 0.5 above.
    settings.SetInt("sound music", 25);
    settings.SetInt("sound music", 80);
    // Together the two switches give three disabled tracks, 2, 3 and 4, and then one stop.
    settings.SetBool("sound sanctuary", false);
    settings.SetBool("sound play music", false);
    EXPECT_EQ(host().calls, (std::vector<std::string>{"SetMasterVolume 0.5", "SetMusicVolume 0.8",
                                                      "SetTrackEnabled 2 0", "SetTrackEnabled 3 0",
                                                      "SetTrackEnabled 4 0", "StopMusic"}));
}

TEST_F(SettingsEffectsTest, VoiceOptionsWaitForTheSessionThenFollowEachChange) {
    // The file has to exist before the first GetInstance, which builds the settings and loads the
    // options of the configuration "user".
    fixture_.WriteOptions("user_options.lst",
                          "setoption \"voice micvolume\" \"50\"\r\n"
                          "setoption \"voice device\" \"Desk mic\"\r\n");
    Settings& settings = Settings::GetInstance();
    // Loading stores the voice values but sends none of them, as there is no voice session yet to
    // take them.
    EXPECT_TRUE(host().Calls("SetMic").empty());
    EXPECT_TRUE(host().Calls("SelectVoice").empty());

    host().Clear();
    settings.ApplyVoiceSettings();
    // ApplyVoiceSettings sends the whole group, defaults included. The microphone volume is scaled
    // by 655, so the 50 from the file becomes 32750, and the device name is turned into its index,
    // 1.
    EXPECT_EQ(host().calls, (std::vector<std::string>{
                                "SelectVoiceDevice 1", "SetMicVolume 32750", "SetMicBoost 1",
                                "SetVoiceActivation 0", "SetActivationLevel 100", "SetLoopback 0",
                                "SetInputLevel 100 0", "SetOutputLevel 100"}));

    // A configuration loaded later sends what changes.
    fixture_.WriteOptions("second_options.lst",
                          "setoption \"voice micvolume\" \"100\"\r\n"
                          "setoption \"voice device\" \"Desk mic\"\r\n"
                          "setoption \"voice loopback\" \"true\"\r\n");
    // The name decides which file LoadOptions reads, here second_options.lst.
    ASSERT_TRUE(settings.SetConfigurationName("second"));
    host().Clear();
    settings.LoadOptions();
    // After ApplyVoiceSettings a change goes straight out: 100 * 655 = 65500.
    EXPECT_EQ(host().Calls("SetMic"), (std::vector<std::string>{"SetMicVolume 65500"}));
    EXPECT_EQ(host().Calls("SetLoopback"), (std::vector<std::string>{"SetLoopback 1"}));
    // The second file names the same device, so it is not selected again.
    EXPECT_TRUE(host().Calls("SelectVoice").empty());
}

TEST_F(SettingsEffectsTest, RevertingKeepsTheVoiceHostAddress) {
    Settings& settings = fixture_.Make();
    // The snapshot is the state RevertChanges goes back to, so it must be taken before the
    // changes.
    settings.TakeSnapshot();
    ASSERT_TRUE(settings.SetVoiceIp("10.0.0.9"));
    settings.SetInt("sound volume3d", 30);
    settings.SetBool("mouse invert", true);
    // The volume returns from 30 to 100 and the mouse inversion to false, but the voice address
    // set after the snapshot stays.
    settings.RevertChanges(false);
    EXPECT_EQ(settings.GetText("voice ip"), "10.0.0.9");
    EXPECT_EQ(settings.GetInt("sound volume3d"), 100);
    EXPECT_FALSE(settings.GetBool("mouse invert"));
}

TEST_F(SettingsEffectsTest, AFullResolutionFlagToggledBackClearsTheVideoChange) {
    Settings& settings = fixture_.Make();
    settings.TakeSnapshot();
    settings.SetFullResFlag(3, true);
    EXPECT_NE(settings.GetFlags() & Settings::kVideoChanged, 0u);
    // The changed flag compares with the snapshot and does not merely record that a setter ran.
    // Going from false to true and back equals the snapshot again, so the flag clears.
    settings.SetFullResFlag(3, false);
    EXPECT_EQ(settings.GetFlags() & Settings::kVideoChanged, 0u);
}

TEST_F(SettingsEffectsTest, AnUnknownProviderFallsBackToThePreviousThenTheFallback) {
    Settings& settings = fixture_.Make();
    // A name that is not in the provider list is refused when it is set, before anything tries to
    // open it.
    EXPECT_FALSE(settings.SetSoundProvider("Nobody"));
    // Beta is set before Alpha so that it is the previous provider when Alpha fails.
    ASSERT_TRUE(settings.SetSoundProvider("Beta"));
    ASSERT_TRUE(settings.SetSoundProvider("Alpha"));  // known but cannot open
    host().Clear();
    // False means the provider asked for did not open, even though Beta was opened in its place
    // and stored as the option. The next call therefore starts from Beta and succeeds, which makes
    // three SelectProvider entries for two calls.
    EXPECT_FALSE(settings.SelectSoundProvider());
    EXPECT_EQ(settings.GetText("sound provider"), "Beta");
    EXPECT_TRUE(settings.SelectSoundProvider());
    EXPECT_EQ(host().calls, (std::vector<std::string>{"SelectProvider Alpha 3dsounds",
                                                      "SelectProvider Beta 3dsounds",
                                                      "SelectProvider Beta 3dsounds"}));
    // Now neither Alpha nor the previous Beta can open, so the choice ends at the fallback. The
    // result is still false.
    host().openable = {"SoundLib Fast 2D Positional Audio"};
    ASSERT_TRUE(settings.SetSoundProvider("Alpha"));
    EXPECT_FALSE(settings.SelectSoundProvider());
    EXPECT_EQ(settings.GetText("sound provider"), "SoundLib Fast 2D Positional Audio");
}

TEST_F(SettingsEffectsTest, DefaultsComeBackByGroup) {
    // Written before Make, because the defaults are read from this file when the settings are
    // built. The default sensitivity becomes 2 in place of the usual 1.
    fixture_.WriteOptions("default_options.lst", "setoption \"mouse sensitivity\" \"2\"\r\n");
    Settings& settings = fixture_.Make();
    EXPECT_FLOAT_EQ(settings.GetDefaults().mouseSensitivity, 2.0f);
    settings.SetFloat("mouse sensitivity", 0.5f);
    settings.SetBool("game head bob", false);
    settings.SetInt("sound volume2d", 10);
    host().Clear();
    // Group 7 brings back the mouse sensitivity and leaves the head bob alone; group 6 covers the
    // sound volume and group 0 the head bob.
    settings.RestoreDefaults(7, false);
    EXPECT_FLOAT_EQ(settings.GetMouseSensitivity(), 2.0f);
    EXPECT_FALSE(settings.GetBool("game head bob"));
    settings.RestoreDefaults(6, false);
    // The stored volume returns, the sound system's stays where it was.
    EXPECT_EQ(settings.GetInt("sound volume2d"), 100);
    EXPECT_TRUE(host().Calls("SetMasterVolume").empty());
    settings.RestoreDefaults(0, false);
    EXPECT_TRUE(settings.GetBool("game head bob"));
}

}  // namespace

namespace {

class SettingsVideoTest : public ::testing::Test {
protected:
    OptionsFixture fixture_;
    RecordingOptionsHost& host() { return fixture_.host; }
};

TEST_F(SettingsVideoTest, ASaveWritesTheVideoMirrorAndAResizeWaitsForSetResolution) {
    Settings& settings = fixture_.Make();
    // A pending size is only noted. The save writes it to machine.ini and leaves the display in
    // its present mode.
    settings.SetPendingWidth(1280);
    settings.SetPendingHeight(1024);
    settings.SetFullResFlag(12, true);  // map, mask bit 15
    host().Clear();
    ASSERT_TRUE(settings.SaveOptions());
    EXPECT_TRUE(host().Calls("SetDisplayMode").empty());
    const IniFile machine(fixture_.keys.folder.Join("machine.ini"));
    EXPECT_EQ(machine.ReadInt("video", "width", 0), 1280);
    EXPECT_EQ(machine.ReadInt("video", "height", 0), 1024);
    // 0x8000 is 1 << 15: the index given to SetFullResFlag, 12, is not the bit number in the
    // stored mask.
    EXPECT_EQ(host().clientSettings.fileFullResClasses, 0x8000u);
    // A successful save also renews the snapshot, so a later revert goes back to the saved size.
    EXPECT_EQ(settings.GetSnapshot().width, 1280);

    host().Clear();
    settings.SetResolution(800, 600);
    EXPECT_EQ(host().calls,
              (std::vector<std::string>{"SetDisplayMode 800x600 full 1", "RelayoutPages"}));
    host().Clear();
    // The size is already 800x600, so neither the display nor the page layout is touched.
    settings.SetResolution(800, 600);
    EXPECT_TRUE(host().calls.empty());
}

// The engine side of the client settings: the levels it is handed.
class LevelsEngine : public ClientSettingsEngine {
public:
    // One entry for each level received, in order of arrival.
    std::vector<std::string> levels;
    // Layers, effect limits, render mode and memory fractions are accepted and dropped, so the
    // list holds only shadow, decal and mesh levels.
    void EnableLayer(uint32_t, bool) override {}
    bool IsLayerEnabled(uint32_t) const override { return false; }
    void SetShadowLevel(int32_t level) override {
        levels.push_back("shadow " + std::to_string(level));
    }
    void SetDecalLevel(int32_t level) override {
        levels.push_back("decal " + std::to_string(level));
    }
    void SetEffectLimits(int32_t, int32_t, int32_t) override {}
    void SetMeshDetail(int32_t level, bool) override {
        levels.push_back("mesh " + std::to_string(level));
    }
    void SetRenderMode(int32_t) override {}
    void SetMemoryFractions(float, float) override {}
};

TEST_F(SettingsVideoTest, ShadowsAndASaveReachTheEngineAtOnce) {
    LevelsEngine engine;
    host().clientSettings.SetEngine(&engine);
    Settings& settings = fixture_.Make();
    // Shadows go off first so that switching them on is a real change whatever the default is.
    settings.SetShadows(false);
    engine.levels.clear();
    settings.SetShadows(true);
    ASSERT_FALSE(engine.levels.empty()) << "a shadow change commits the client settings";
    EXPECT_EQ(engine.levels.front(), "shadow 2");

    engine.levels.clear();
    settings.SetShadows(true);
    EXPECT_TRUE(engine.levels.empty()) << "no change, no commit";

    // The list is cleared after these two setters, so what follows comes from the save alone.
    // Decals switched off give level 0, but mesh detail switched off gives level 1.
    settings.SetDecals(false);
    settings.SetMeshDetail(false);
    engine.levels.clear();
    ASSERT_TRUE(settings.SaveOptions());
    EXPECT_EQ(engine.levels, (std::vector<std::string>{"shadow 2", "decal 0", "mesh 1"}))
        << "a save commits what it wrote";
    // The engine is a local of this test while the client settings live on in the fixture, so the
    // pointer is taken back before the engine is destroyed.
    host().clientSettings.SetEngine(nullptr);
}

TEST_F(SettingsVideoTest, GammaAndYonAreClampedOnTheirWayToTheEngineFront) {
    Settings& settings = fixture_.Make();
    settings.SetGammaBrightness(2.0f);
    settings.SetGammaContrast(-1.0f);
    settings.SetMaxYon(5000);
    // The limits hold at both ends: 2.0 stops at 1.25, -1.0 at 0.0, and the distance 5000 at 1024.
    EXPECT_FLOAT_EQ(host().clientSettings.gammaBrightness, 1.25f);
    EXPECT_FLOAT_EQ(host().clientSettings.gammaContrast, 0.0f);
    EXPECT_EQ(host().clientSettings.maxYon, 1024);
    // One call for each of the two gamma setters; the distance causes none.
    EXPECT_EQ(host().Calls("ApplyGamma").size(), 2u);
}

}  // namespace

namespace {

TEST(SettingsVideoPresets, TheRecommendedPresetFollowsTheMachineClass) {
    struct Case {
        int32_t machineClass;
        int32_t level;
        const char* mode;
        bool effects;
    };
    const Case cases[] = {{1, 1, "SetDisplayMode 800x600 full 1", false},
                          {2, 2, "SetDisplayMode 1024x768 full 1", true},
                          {3, 3, "SetDisplayMode 1024x768 full 1", true}};
    for (const Case& c : cases) {
        OptionsFixture fixture;
        Settings& settings = fixture.Make();
        // 640 differs from the width of each expected mode, so the preset has to change the
        // display; an equal size would send no call.
        fixture.host.clientSettings.width = 640;
        fixture.host.machineClass = c.machineClass;
        fixture.host.Clear();
        settings.ApplyPreset(1, false);
        // Asking for preset 1 is stored as 0, while the level handed to the engine follows the
        // machine class.
        EXPECT_EQ(settings.GetCurrent().videoPreset, 0);
        EXPECT_EQ(fixture.host.Calls("ApplyEnginePreset"),
                  (std::vector<std::string>{"ApplyEnginePreset " + std::to_string(c.level)}));
        EXPECT_EQ(fixture.host.Calls("SetDisplayMode"), (std::vector<std::string>{c.mode}));
        EXPECT_EQ(settings.GetCurrent().bits.test(8), c.effects);
        // Both low bits must be set to count as on, so for class 1 it is enough that one of them
        // is clear.
        EXPECT_EQ((fixture.host.clientSettings.weatherFlags & 3u) == 3u, c.effects);
    }
}

TEST_F(SettingsEffectsTest, RestoringTheJoystickDefaultsLeavesTheProfilesInUse) {
    Settings& settings = fixture_.Make();
    // The setter writes the table entry and the response curve together. RestoreDefaults(8, false)
    // below resets only the table, which is why the two differ afterwards.
    settings.SetJoystickSensitivity(0.25f, 0, 0, 0);
    const float inUse = settings.GetJoystickProfile(0, 0)->axes[0].sensitivity;
    EXPECT_FLOAT_EQ(inUse, 0.25f);
    settings.RestoreDefaults(8, false);
    // The table is back to its default; the curve the device uses is not.
    EXPECT_NE(settings.GetCurrent().joySensitivity[0][0][0], 0.25f);
    EXPECT_FLOAT_EQ(settings.GetJoystickProfile(0, 0)->axes[0].sensitivity, inUse);
}

}  // namespace
