/*
 * Runs the client settings through their whole cycle: ini files are written to a scratch folder,
 * loaded into a settings record, changed by setters and read back or handed to a recording engine.
 * Load reads machine.ini and LoadLoginServers reads client.ini, each falling back to defaults or
 * limits for what it cannot take. Several settings exist twice, as the active value and as the
 * value for the file, and the setters' save and defer arguments decide which of them moves. The
 * engine tests check that layer flags follow the engine's own layers and that the levels are
 * handed over in a fixed order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/RecordedWarnings.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/ClientSettingsEngine.h"

namespace {

// An engine that keeps its layers and records the levels it is handed.
class RecordingEngine : public ClientSettingsEngine {
public:
    std::map<uint32_t, bool> layers;
    std::vector<std::string> calls;

    void EnableLayer(uint32_t layer, bool on) override { layers[layer] = on; }
    // A layer that was not set yet counts as off. The lookup uses find because operator[] would
    // add an entry, which a const method cannot do.
    bool IsLayerEnabled(uint32_t layer) const override {
        const auto it = layers.find(layer);
        return it != layers.end() && it->second;
    }
    void SetShadowLevel(int32_t level) override {
        calls.push_back("shadow " + std::to_string(level));
    }
    void SetDecalLevel(int32_t level) override {
        calls.push_back("decal " + std::to_string(level));
    }
    void SetEffectLimits(int32_t a, int32_t b, int32_t c) override {
        calls.push_back("limits " + std::to_string(a) + " " + std::to_string(b) + " " +
                        std::to_string(c));
    }
    void SetMeshDetail(int32_t level, bool high) override {
        calls.push_back("mesh " + std::to_string(level) + (high ? " high" : " medium"));
    }
    // Only the fact of the call is recorded, so a test that compares `calls` notices it without
    // depending on the fractions.
    void SetMemoryFractions(float, float) override { calls.push_back("memory"); }
    void SetRenderMode(int32_t) override {}
};

}  // namespace

// Each test gets its own folder and a settings record that points into it but has loaded nothing.
// A test that needs the reading defaults has to call Load itself.
class ClientSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("clientsettings-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of this name, and its files would be
        // read as settings.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        settings_.SetFilePaths((dir_ / "machine.ini").string(), (dir_ / "client.ini").string());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void WriteFile(const char* name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the next read.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string ReadFile(const char* name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replaces the whole client.ini on each call, so the result depends on `network` alone and not
    // on the entries of an earlier call.
    std::vector<ClientSettings::LoginServer> Logins(const std::string& network) {
        WriteFile("client.ini", "[network]\n" + network);
        settings_.LoadLoginServers();
        return settings_.loginServers;
    }

    std::filesystem::path dir_;
    ClientSettings settings_;
};

TEST_F(ClientSettingsTest, WithoutMachineIniEveryKeyTakesTheReadingDefault) {
    // The record starts from its initial values, which differ from the
    // reading table's defaults.
    EXPECT_EQ(settings_.preset, ClientSettings::kMedium);
    EXPECT_EQ(settings_.displayFlags, 0x15FFu);
    // No machine.ini has been written, so what follows comes from the reading table. The preset
    // shows the change: medium before, recommended after.
    settings_.Load();
    EXPECT_EQ(settings_.preset, ClientSettings::kRecommended);
    EXPECT_EQ(settings_.detailFloraCount, 500);
    // The density is the count scaled from 0..1000 to 0..256: 500 * 256 / 1000 = 128.
    EXPECT_EQ(settings_.detailFloraDensity, 128);
    EXPECT_NE(settings_.displayFlags & ClientSettings::kDisplayDetailFlora, 0u);
    EXPECT_EQ(settings_.prefetch, 4);
    EXPECT_EQ(settings_.filePrefetch, 4);
    EXPECT_EQ(settings_.textureQuality, 2);
    EXPECT_EQ(settings_.maxYon, 1024);
    EXPECT_EQ(settings_.fullResBuffer, 64000000);
    EXPECT_EQ(settings_.textureMemoryPerFrame, 32000000);
    EXPECT_EQ(settings_.shadowLevel, 2);
    EXPECT_EQ(settings_.decalLevel, 2);
    EXPECT_EQ(settings_.effectsLevel, 1);
    EXPECT_EQ(settings_.effectLimits[2], 200);
    EXPECT_TRUE(settings_.meshDetailHigh);
    EXPECT_TRUE(settings_.shorelines);
    EXPECT_FALSE(settings_.windowed);
    EXPECT_EQ(settings_.colorDepth, 32);
    EXPECT_NE(settings_.optionFlags & ClientSettings::kOptionDdsVehicles, 0u);
    EXPECT_NE(settings_.stateFlags & ClientSettings::kStateMusic, 0u);
    EXPECT_NE(settings_.displayFlags & ClientSettings::kDisplayDxt1, 0u);
    EXPECT_EQ(settings_.displayFlags & ClientSettings::kDisplayDxt5, 0u);
    EXPECT_EQ(settings_.weatherFlags, 3u);
    EXPECT_EQ(settings_.max3dSamples, 16);
    EXPECT_EQ(settings_.language, "en");
}

TEST_F(ClientSettingsTest, ReadValuesAreClampedAndMapped) {
    struct Case {
        const char* line;
        std::function<bool(const ClientSettings&)> holds;
    };
    // Numbers outside their range go to the nearest limit, and unknown words give the default.
    // Words match in any case, as LOW, Custom and DXT5 show. The two texture formats share the
    // mask 0x18000, and choosing DXT5 must leave only 0x10000 of it.
    const Case cases[] = {
        {"max_yon=100", [](const ClientSettings& s) { return s.maxYon == 200; }},
        {"max_yon=5000", [](const ClientSettings& s) { return s.maxYon == 1024; }},
        {"detailflora=49",
         [](const ClientSettings& s) {
             // Below 50 the flora layer is switched off and the density is put at 256 instead of
             // being scaled from the count.
             return (s.displayFlags & 0x80) == 0 && s.detailFloraDensity == 256;
         }},
        {"detailflora=50",
         [](const ClientSettings& s) {
             // 50 is the lowest count that keeps the layer on; 50 * 256 / 1000 = 12.8 is cut to
             // 12.
             return (s.displayFlags & 0x80) && s.detailFloraDensity == 12;
         }},
        {"detailflora=1000", [](const ClientSettings& s) { return s.detailFloraDensity == 256; }},
        {"mesh_detail=LOW", [](const ClientSettings& s) { return s.meshDetail == 1; }},
        {"performance=Custom", [](const ClientSettings& s) { return s.preset == 4; }},
        {"performance=fast", [](const ClientSettings& s) { return s.preset == 0; }},
        {"prefetch=sometimes", [](const ClientSettings& s) { return s.prefetch == 4; }},
        {"prefetch=low", [](const ClientSettings& s) { return s.prefetch == 1; }},
        {"texture_quality=low", [](const ClientSettings& s) { return s.textureQuality == 0; }},
        {"color_depth=24", [](const ClientSettings& s) { return s.colorDepth == 32; }},
        {"color_depth=16",
         [](const ClientSettings& s) { return s.colorDepth == 16 && s.fileColorDepth == 16; }},
        {"texture_type=DXT5",
         [](const ClientSettings& s) { return (s.displayFlags & 0x18000) == 0x10000; }},
        {"fullres_max_buffer=1000",
         [](const ClientSettings& s) { return s.fullResBuffer == 256000000; }},
        {"fullres_flora=true",
         [](const ClientSettings& s) {
             // The active classes and those kept for the file both get the bit.
             return s.fullResClasses == 0x100 && s.fileFullResClasses == 0x100;
         }},
        {"shadows=none", [](const ClientSettings& s) { return s.shadowLevel == 0; }},
        {"decals=insane", [](const ClientSettings& s) { return s.decalLevel == 2; }},
        {"fullscreen=false", [](const ClientSettings& s) { return s.windowed; }},
    };
    for (const Case& c : cases) {
        // A new record for each case, so that no value from the case before can make this one
        // pass.
        ClientSettings fresh;
        fresh.SetFilePaths((dir_ / "machine.ini").string(), (dir_ / "client.ini").string());
        // The section is written with a capital here and in small letters elsewhere; both are
        // found.
        WriteFile("machine.ini", std::string("[Video]\n") + c.line + "\n");
        fresh.Load();
        EXPECT_TRUE(c.holds(fresh)) << c.line;
    }
}

TEST_F(ClientSettingsTest, OtherSectionsAndLanguage) {
    WriteFile("machine.ini",
              "[weather]\ncloud_effects=false\n[audio]\nmax3dsamples=100\nplay_music=false\n"
              "[anims]\nuse_vehicle_anims=false\n[user]\nlanguage=Chinese\n[game]\nvideo2=true\n");
    settings_.Load();
    // Clouds hold the bit worth 2, so the default of 3 drops to 1.
    EXPECT_EQ(settings_.weatherFlags, 1u);
    EXPECT_EQ(settings_.displayFlags & ClientSettings::kDisplaySky, 0u);
    EXPECT_EQ(settings_.max3dSamples, 32);
    EXPECT_EQ(settings_.stateFlags & ClientSettings::kStateMusic, 0u);
    EXPECT_NE(settings_.systemFlags & ClientSettings::kSystemVehicleAnimsOff, 0u);
    // The file may give a language by its name; the record keeps the short code.
    EXPECT_EQ(settings_.language, "cn");
    // Both video bits are masked together, so the check also shows that choosing the second leaves
    // the first clear.
    EXPECT_EQ(
        settings_.optionFlags & (ClientSettings::kOptionVideo1 | ClientSettings::kOptionVideo2),
        ClientSettings::kOptionVideo2);

    ClientSettings forced;
    forced.SetFilePaths((dir_ / "machine.ini").string(), "");
    // The language is set before Load, and machine.ini still says Chinese: a forced language must
    // win over the file.
    ASSERT_TRUE(forced.SetLanguage("ru"));
    forced.Load();
    EXPECT_EQ(forced.language, "ru");

    // A language outside the table would name a file of its own choosing.
    for (const char* bad : {"../../../etc/passwd", "xx", "", "ru/../en", "en "}) {
        ClientSettings refused;
        // The match is exact, so even "en " with its trailing space is refused. A refusal changes
        // nothing: the language stays en and is not marked as forced.
        EXPECT_FALSE(refused.SetLanguage(bad)) << bad;
        EXPECT_EQ(refused.language, "en") << bad;
        EXPECT_FALSE(refused.languageForced) << bad;
    }
    ClientSettings english;
    EXPECT_TRUE(english.SetLanguage("English"));
    EXPECT_EQ(english.language, "en");
    // The language read from the file passes the same table as one given to SetLanguage.
    WriteFile("machine.ini", "[user]\nlanguage=../x\n");
    ClientSettings fromFile;
    fromFile.SetFilePaths((dir_ / "machine.ini").string(), "");
    fromFile.Load();
    EXPECT_EQ(fromFile.language, "en");
}

TEST_F(ClientSettingsTest, LoginServers) {
    using L = ClientSettings::LoginServer;
    // Without a port the entry takes the default login port. The next case shows that a port below
    // 1024 is replaced by it too.
    EXPECT_EQ(Logins("login0=host\n"), (std::vector<L>{{"host", 45000}}));
    EXPECT_EQ(Logins("login0=host:80\n"), (std::vector<L>{{"host", 45000}}));
    EXPECT_EQ(Logins("login0=host:7000\nlogin1=other:7001\n"),
              (std::vector<L>{{"host", 7000}, {"other", 7001}}));
    // With no entry at all the local host is used, and loginServersListed stays false to tell this
    // default from a list the user wrote.
    EXPECT_EQ(Logins(""), (std::vector<L>{{"127.0.0.1", 45000}}));
    EXPECT_FALSE(settings_.loginServersListed);
    // An entry that is there names a server the user meant, even an empty
    // one; a port that is no number from 1 to 65535 is no server to try.
    // Each is skipped (and named); none turns into the default server.
    struct Case {
        const char* lines;
        std::vector<L> servers;
    };
    // A bad entry does not stop the reading: in the fourth case login0 is dropped for the x after
    // its port, and login1 is still taken.
    const Case refused[] = {
        {"login0=\nlogin1=host:7000\n", {}},
        {"login0=host:99999\n", {}},
        {"login0=host:x\n", {}},
        {"login0=host:0\n", {}},
        {"login0=host:7000x\nlogin1=b:7002\n", {{"b", 7002}}},
        {"login0=:7000\nlogin1=b:7002\n", {{"b", 7002}}},
        {"login0=:7000\n", {}},
        {"login0=:\nlogin1=:45000\n", {}},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(Logins(c.lines), c.servers) << c.lines;
        // The flag is set even when the list ends up empty, which tells refused entries apart from
        // a file that lists none.
        EXPECT_TRUE(settings_.loginServersListed) << c.lines;
    }

    Logins("login0=a:7000\nlogin1=b:7000\nlogin2=c:7000\n");
    // The pick is the seed times seven, modulo the number of servers.
    settings_.PickLoginServer(1);  // 7 mod 3
    EXPECT_EQ(settings_.loginServerIndex, 1);
    // 0xFFFFFFFF * 7 wraps to 0xFFFFFFF9, which is 4294967289 and divides by 3, so the index is 0.
    // Signed arithmetic would start from -7 and could give a negative index.
    settings_.PickLoginServer(0xFFFFFFFFu);  // wraps unsigned: 0xFFFFFFF9 mod 3
    EXPECT_EQ(settings_.loginServerIndex, static_cast<int32_t>(0xFFFFFFF9u % 3));
}

// Every setting the client cannot take is named, with its file, its line
// and what is used instead; a good one passes without a word.
TEST_F(ClientSettingsTest, EveryBadSettingIsNamedWithItsLineAndTheValueUsed) {
    struct Case {
        const char* file;
        const char* lines;
        std::string warning;  // after "<path>, line "; empty: none
    };
    const Case cases[] = {
        {"machine.ini", "[video]\nfullscreen=maybe\n",
         "2: fullscreen=maybe in [video] is neither true nor false; true is used"},
        {"machine.ini", "[video]\n\nwidth=-100\n",
         "3: width=-100 in [video] is out of range (320 to 16384); 320 is used"},
        {"machine.ini", "[video]\nheight=99999\n",
         "2: height=99999 in [video] is out of range (200 to 16384); 16384 is used"},
        {"machine.ini", "[video]\ngamma_brightness=nan\n",
         "2: gamma_brightness=nan in [video] is no finite number; 1 is used"},
        {"machine.ini", "[video]\ntexture_quality=ultra\n",
         "2: texture_quality=ultra in [video] is none of low, medium or high; high is used"},
        {"machine.ini", "[video]\nprefetch=sometimes\n",
         "2: prefetch=sometimes in [video] is none of none, low, medium, high or all; all is "
         "used"},
        {"machine.ini", "[video]\ndecals=insane\n",
         "2: decals=insane in [video] is none of none, low, medium or high; medium is used"},
        {"machine.ini", "[video]\nperformance=fast\n",
         "2: performance=fast in [video] is none of recommended, low, medium, high or custom; "
         "recommended is used"},
        {"machine.ini", "[video]\ntexture_type=dxt3\n",
         "2: texture_type=dxt3 in [video] is none of dxt1 or dxt5; dxt1 is used"},
        {"machine.ini", "[video]\nmesh_detail=LOW\ntexture_type=DXT5\nfullscreen=No\n", ""},
        {"machine.ini", "[audio]\nmax3dsamples=-5\n",
         "2: max3dsamples=-5 in [Audio] is out of range (4 to 32); 4 is used"},
        {"machine.ini", "[user]\nlanguage=../x\n",
         "2: language=../x in [user] is none the client knows; en is used"},
        {"client.ini", "[network]\nlogin0=\n", "2: login0 names no host; skipped"},
        {"client.ini", "[network]\nlogin0=:7000\n", "2: login0=:7000 names no host; skipped"},
        {"client.ini", "[network]\nlogin0=host:abc\n",
         "2: login0=host:abc names no port from 1 to 65535; skipped"},
        {"client.ini", "[network]\nlogin0=a:7000\nlogin1=host:0\n",
         "3: login1=host:0 names no port from 1 to 65535; skipped"},
        {"client.ini", "[network]\nlogin0=host:99999\n",
         "2: login0=host:99999 names no port from 1 to 65535; skipped"},
        {"client.ini", "[network]\nlogin0=host:80\n",
         "2: login0=host:80 names a port below 1024; the default login port 45000 is used"},
        {"client.ini", "[network]\nlogin0=host:7000\n", ""},
    };
    for (const Case& c : cases) {
        // Both files go, because a case writes only one of them and the other would still hold the
        // lines of an earlier case.
        std::filesystem::remove(dir_ / "machine.ini");
        std::filesystem::remove(dir_ / "client.ini");
        WriteFile(c.file, c.lines);
        // Made before the loading calls, so that it is there when they warn.
        RecordedWarnings warnings;
        ClientSettings fresh;
        fresh.SetFilePaths((dir_ / "machine.ini").string(), (dir_ / "client.ini").string());
        fresh.Load();
        // Both loads run in each case, so the file that is absent must be read without a warning
        // of its own.
        fresh.LoadLoginServers();
        const std::vector<std::string> logged = warnings.Warnings();
        if (c.warning.empty()) {
            EXPECT_TRUE(logged.empty()) << c.lines << (logged.empty() ? "" : logged[0]);
            continue;
        }
        // One bad setting gives one warning. This is an ASSERT because logged[0] is read below.
        ASSERT_EQ(logged.size(), 1u) << c.lines;
        const std::string expected = (dir_ / c.file).string() + ", line " + c.warning;
        // A search and not a comparison, so the logged text may hold more around the expected
        // part.
        EXPECT_NE(logged[0].find(expected), std::string::npos) << logged[0] << "\n" << expected;
    }
}

TEST_F(ClientSettingsTest, ASetterWithSaveWritesItsKeyAndKeepsTheOtherLines) {
    WriteFile("machine.ini", "; tuned by hand\n[video]\nwidth=800\nmax_yon=512\n[other]\nkeep=1\n");
    // Nothing was loaded first, so the setter itself has to carry over the lines it does not own:
    // the comment, the other key and the unknown section.
    settings_.SetMaxYon(300, true);
    const std::string text = ReadFile("machine.ini");
    EXPECT_NE(text.find("max_yon=300"), std::string::npos) << text;
    EXPECT_NE(text.find("; tuned by hand"), std::string::npos) << text;
    EXPECT_NE(text.find("width=800"), std::string::npos) << text;
    EXPECT_NE(text.find("keep=1"), std::string::npos) << text;
    EXPECT_EQ(text.find("max_yon=512"), std::string::npos) << text;

    // Without the save argument only the record changes; the file keeps the 300 written above.
    settings_.SetMaxYon(400, false);
    EXPECT_EQ(settings_.maxYon, 400);
    EXPECT_NE(ReadFile("machine.ini").find("max_yon=300"), std::string::npos);
}

TEST_F(ClientSettingsTest, SettersWriteTheirTexts) {
    settings_.SetMeshDetail(2, true);
    settings_.SetShadows(0, true);
    // 9 is no preset and the 7 below is no texture quality. They are written as recommended and
    // high, the same words an unreadable entry falls back to.
    settings_.SetPerformance(9, true);
    settings_.SetTextureQuality(7, true);
    settings_.SetPrefetch(0, true);
    settings_.SetCloudEffects(false, true);
    settings_.SetUseVehicleAnims(false, true);
    settings_.SetVideo1(true);
    // The key says the opposite of the setter: windowed true is stored as fullscreen=false.
    settings_.SetWindowed(true, true);
    const IniFile& f = settings_.machineFile;
    EXPECT_EQ(f.ReadString("video", "mesh_detail", ""), "medium");
    EXPECT_EQ(f.ReadString("video", "shadows", ""), "none");
    EXPECT_EQ(f.ReadString("video", "performance", ""), "recommended");
    EXPECT_EQ(f.ReadString("video", "texture_quality", ""), "high");
    EXPECT_EQ(f.ReadString("video", "prefetch", ""), "none");
    EXPECT_EQ(f.ReadString("Weather", "cloud_effects", ""), "false");
    EXPECT_EQ(f.ReadString("anims", "use_vehicle_anims", ""), "false");
    EXPECT_EQ(f.ReadString("game", "video1", ""), "true");
    EXPECT_EQ(f.ReadString("video", "fullscreen", ""), "false");
    // A read-back gives what was written.
    ClientSettings again;
    again.SetFilePaths(f.GetPath(), "");
    again.Load();
    // The setter was given 2 and wrote medium, which the reader turns into 1, the same number that
    // mesh_detail=LOW gives.
    EXPECT_EQ(again.meshDetail, 1);
    EXPECT_EQ(again.shadowLevel, 0);
    EXPECT_EQ(again.prefetch, 0);
    EXPECT_TRUE(again.windowed);
}

TEST_F(ClientSettingsTest, RestartBoundSettersKeepTheActiveValueWhenSavedOrDeferred) {
    settings_.Load();
    // With save set, only the value for the file moves to 2. The running client keeps level 1 and
    // its limits, where effectLimits[0] is 100.
    settings_.SetEffectsQuality(2, true);
    EXPECT_EQ(settings_.fileEffectsLevel, 2);
    EXPECT_EQ(settings_.effectsLevel, 1);
    EXPECT_EQ(settings_.effectLimits[0], 100);
    // The third argument defers: the value for the file becomes 0 and the active quality stays at
    // 2, although nothing is saved.
    settings_.SetTextureQuality(0, false, true);
    EXPECT_EQ(settings_.fileTextureQuality, 0);
    EXPECT_EQ(settings_.textureQuality, 2);
    // Neither saved nor deferred, so the active flag changes at once. The effects level below does
    // the same and brings its limits with it, 100 down to 50.
    settings_.SetSync(true, false, false);
    EXPECT_NE(settings_.displayFlags & ClientSettings::kDisplaySync, 0u);
    settings_.SetEffectsQuality(0, false);
    EXPECT_EQ(settings_.effectsLevel, 0);
    EXPECT_EQ(settings_.effectLimits[0], 50);
    // 24 is not a depth the client takes; it becomes 32, as it does when read from the file.
    settings_.SetColorDepth(24, false);
    EXPECT_EQ(settings_.colorDepth, 32);
}

TEST_F(ClientSettingsTest, LayerBitsFollowTheEngine) {
    RecordingEngine engine;
    settings_.SetEngine(&engine);
    settings_.SetLayerFlags(ClientSettings::kInitialDisplayFlags);
    EXPECT_TRUE(engine.layers[0x80]);
    // A layer's number need not equal its flag: this one follows flag 0x100, which is cleared
    // further down, while flag 0x80 has layer 0x80.
    EXPECT_TRUE(engine.layers[1024]);
    // A console command switches the layer behind the settings' back.
    engine.layers[0x80] = false;
    // The answer comes from the engine's layer and not from the bit the settings stored, which was
    // set above.
    EXPECT_FALSE(settings_.IsFlagSet(ClientSettings::kDisplayDetailFlora));
    // 60 is above the limit of 50, so the setter switches the layer back on.
    settings_.SetDetailFlora(60, false);
    EXPECT_TRUE(engine.layers[0x80]);
    EXPECT_TRUE(settings_.IsFlagSet(0x80));
    settings_.ClearFlags(0x100);
    EXPECT_FALSE(engine.layers[1024]);
    // SetFlags returns the resulting flags, so the caller sees the new bit without a second query.
    EXPECT_EQ(settings_.SetFlags(0x800, true) & 0x800, 0x800u);

    settings_.SetMeshDetail(0, false);
    settings_.SetEffectsQuality(0, false);
    settings_.ApplyToEngine();
    // Exactly these four calls, in this order, so the setters above must not add any of their own.
    // Shadow and decal are 0 because Load never ran; it would have given 2. The limits begin with
    // 100 although effectLimits[0] is 50 at level 0, so their order here is not the array's.
    EXPECT_EQ(engine.calls,
              (std::vector<std::string>{"shadow 0", "decal 0", "limits 100 50 50", "mesh 0 high"}));
}

TEST_F(ClientSettingsTest, RenderClassAddsItsTierBit) {
    // The tier bits lie under the mask 0x700. Class 4 sets 0x200 and class 8 adds 0x400, which
    // makes 0x600, since a call sets its bit without clearing the others.
    settings_.SetRenderClass(4);  // at3
    EXPECT_EQ(settings_.systemFlags & 0x700, 0x200u);
    settings_.SetRenderClass(8);  // ot4: earlier bits stay
    EXPECT_EQ(settings_.systemFlags & 0x700, 0x600u);
    // 9 is past the last class and is refused, so renderClass stays at 8.
    settings_.SetRenderClass(9);
    EXPECT_EQ(settings_.renderClass, 8);
}

TEST_F(ClientSettingsTest, CombinedMeshFile) {
    EXPECT_EQ(settings_.CheckCombinedMeshFile(dir_.string()), "");
    EXPECT_FALSE(settings_.IsFlagSet(ClientSettings::kDisplayCombinedMesh));
    // One byte is enough, since the check goes by the file being there. It returns the name
    // without its extension, or an empty string when there is none, and sets the flag to match.
    WriteFile("uber.ubr", "x");
    EXPECT_EQ(settings_.CheckCombinedMeshFile(dir_.string()), "uber");
    EXPECT_TRUE(settings_.IsFlagSet(ClientSettings::kDisplayCombinedMesh));
}
