// The engine front's console commands, texture-load policies, countdown
// clock and key filters over the real engine and the sample content.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EngineFrontFixture.h"
#include "knclient/engine/StressTest.h"
#include "knclient/engine/TextureLoadPolicies.h"
#include "knclient/world/map/MapManager.h"
#include "support/ObjectTestFixture.h"

namespace {

using enginefront::test::EngineFrontFixture;

class KorvaneEngineCommandsTest : public EngineFrontFixture {};

TEST_F(KorvaneEngineCommandsTest, MapCommandsTakeExactlyOneSafeName) {
    StartOnSample();
    struct Case {
        std::vector<const char*> line;
        int logLines;
    };
    // The cases keep only the pointer from c_str(), so this string has to outlive them.
    const std::string longName(33, 'm');
    // Each line is refused with a single warning: no name, two names, a line break inside the
    // name, a path that climbs out of the folder, and a name of 33 characters.
    const std::vector<Case> cases = {
        {{"kne_map"}, 1},
        {{"kne_map", "sample", "again"}, 1},
        {{"kne_map", "map01\nheap"}, 1},
        {{"kne_map", "../map01"}, 1},
        {{"kne_map", longName.c_str()}, 1},
        {{"kne_virtualspace", "../map01"}, 1},
        {{"kne_virtualspace"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.size() > 1 ? c.line[1] : "(no word)");
        // A fresh capture for each case, so the warnings of one line aren't counted for the next.
        objtest::LogCapture logs;
        (void)Run(c.line);
        // A refused name must not get as far as making a map manager or starting a load.
        EXPECT_EQ(front->GetMapManager(), nullptr);
        EXPECT_FALSE(front->IsLoading());
        int warnings = 0;
        for (const auto& line : logs.log->lines) {
            // Only lines logged by HandleCommand count; other log output is ignored.
            warnings += line.source == "HandleCommand" ? 1 : 0;
        }
        EXPECT_EQ(warnings, c.logLines);
    }
    // The virtual space loads like the map command.
    ASSERT_TRUE(Run({"kne_virtualspace", samplecontent::kMapName}));
    Frames();
    EXPECT_TRUE(front->IsMapLoaded());
}

TEST_F(KorvaneEngineCommandsTest, StressTestAndWorkingSetToggle) {
    StartOnSample();
    // The stress test object exists only while the test is on, so the pointer itself shows the
    // state of the toggle.
    EXPECT_EQ(front->GetStressTest(), nullptr);
    EXPECT_TRUE(Run({"stress_test"}));
    EXPECT_NE(front->GetStressTest(), nullptr);
    EXPECT_TRUE(Run({"stress_test"}));
    EXPECT_EQ(front->GetStressTest(), nullptr);

    const uint32_t before = ClientSettings::Get().systemFlags;
    EXPECT_TRUE(Run({"working_set"}));
    // Only the statistics bit is compared after the first toggle; after the second the whole flag
    // word must be back as it was.
    EXPECT_NE(ClientSettings::Get().systemFlags & ClientSettings::kSystemMemoryStatistics,
              before & ClientSettings::kSystemMemoryStatistics);
    EXPECT_TRUE(Run({"working_set"}));
    EXPECT_EQ(ClientSettings::Get().systemFlags, before);

    // The settings are shared by the whole process, so the density is kept here and put back at
    // the end.
    const int32_t density = ClientSettings::Get().detailFloraDensity;
    EXPECT_TRUE(Run({"kne_detail", "128"}));
    EXPECT_EQ(ClientSettings::Get().detailFloraDensity, 128);
    EXPECT_TRUE(Run({"kne_detail", "1", "2"}));  // two arguments: nothing
    EXPECT_EQ(ClientSettings::Get().detailFloraDensity, 128);
    ClientSettings::Get().detailFloraDensity = density;
}

TEST_F(KorvaneEngineCommandsTest, TheCountdownClockClampsAndSetsOnlyChangedDigits) {
    StartOnSample();
    // The high number comes first: -5 is raised to 0 and 123 is cut to 99, which gives the digits
    // 9, 9, 0, 0.
    front->SetCountdownDigits(-5, 123);
    // Units and tens of the low number, then of the high number.
    EXPECT_EQ(front->GetShownDigits(), (std::array<int32_t, 4>{9, 9, 0, 0}));
    front->SetWorldClock(42, 7);
    // 7 gives units 7 and tens 0, then 42 gives units 2 and tens 4.
    EXPECT_EQ(front->GetShownDigits(), (std::array<int32_t, 4>{7, 0, 2, 4}));
}

TEST_F(KorvaneEngineCommandsTest, KeysPassWithoutAHookAndTheHookMayDropThem) {
    StartOnSample();
    EXPECT_EQ(front->FilterKeyPressed(65), 65);
    EXPECT_EQ(front->FilterKeyReleased(66), 66);
    EXPECT_EQ(front->TranslateCharacter(97), 97);
    struct DropA : EngineFrontHook {
        // Returning 0 drops the key; any other value is passed on as the key.
        int FilterKey(int key, bool) override { return key == 'A' ? 0 : key; }
        void SetLocation(engine3d::E3DHandle) override {}
        void Draw(const Vector3d&, float) override {}
    } hook;
    front->SetHook(&hook);
    EXPECT_EQ(front->FilterKeyDown('A'), 0);
    EXPECT_EQ(front->FilterKeyUp('B'), 'B');
    // The hook is a local and the front outlives this test body, so it has to be detached here.
    front->SetHook(nullptr);
}

TEST(TextureLoadPoliciesTest, TheListsHoldTheirNamesInOrder) {
    const std::vector<TextureLoadPolicy> policies = MakeTextureLoadPolicies();
    // An assertion that stops the test, because the lines below index the list up to 5.
    ASSERT_EQ(policies.size(), 6u);
    EXPECT_EQ(policies[0].kind, 3);
    // 18 names: map49 stands first, then the run goes down from map17 to map01.
    EXPECT_EQ(policies[0].names.size(), 18u);
    EXPECT_EQ(policies[0].names.front(), "det_map49");
    EXPECT_EQ(policies[0].names[1], "det_map17");
    EXPECT_EQ(policies[0].names.back(), "det_map01");
    EXPECT_EQ(policies[1].names.front(), "med_map49");
    EXPECT_EQ(policies[2].names.size(), 45u);
    EXPECT_EQ(policies[2].names.front(), "fp_ol_s_1_skin");
    // The size letter changes at index 3, so each letter takes three names before the next one
    // starts.
    EXPECT_EQ(policies[2].names[3], "fp_ol_m_1_skin");
    EXPECT_EQ(policies[2].names.back(), "fp_zu_d_3_skin");
    EXPECT_EQ(policies[3].kind, 4);
    EXPECT_EQ(policies[3].names.size(), 14u);
    EXPECT_EQ(policies[4].kind, 1);
    EXPECT_EQ(policies[4].names.size(), 13u + 60u);
    // Index 13 is the first name after the 13 single ones; the "out" name comes before the plain
    // name of the same number.
    EXPECT_EQ(policies[4].names[13], "ef_tide_out001");
    EXPECT_EQ(policies[4].names[14], "ef_tide001");
    const TextureLoadPolicy& zone = policies[5];
    EXPECT_EQ(zone.kind, 2);
    // 378 + 33 * 14 = 840 names. Index 377 is the last of the first part, and the shell
    // backgrounds follow in groups of 14, so the first group covers 378 to 391, numbered 00 to 13.
    ASSERT_EQ(zone.names.size(), 378u + 33u * 14u);
    EXPECT_EQ(zone.names.front(), "vr_train_piece1");
    EXPECT_EQ(zone.names[377], "ui_font_24agency_0");
    EXPECT_EQ(zone.names[378].rfind("ui_shell_", 0), 0u);
    EXPECT_NE(zone.names[378].find("_background_00"), std::string::npos);
    EXPECT_NE(zone.names[391].find("_background_13"), std::string::npos);
    // The runs expand both ways, with their widths.
    const std::set<std::string> names(zone.names.begin(), zone.names.end());
    for (const char* name : {"ob_hangar2", "vto_order_terminal_02_ne", "swamp_water015",
                             "mbpedstairs_light_cfs_07_lm", "_ob_hall2_lm", "crystal5"}) {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
}

TEST(TextureLoadPoliciesTest, NameRunsExpandInTheirDirection) {
    // The number may stand in the middle of the name. It counts from the left end to the right
    // end, here down from 4 to 1, and keeps its two digits.
    EXPECT_EQ(ExpandNameRun("a_04_b|a_01_b"),
              (std::vector<std::string>{"a_04_b", "a_03_b", "a_02_b", "a_01_b"}));
    EXPECT_EQ(ExpandNameRun("x1|x3"), (std::vector<std::string>{"x1", "x2", "x3"}));
    // A name without a bar is no run and comes back as the only entry.
    EXPECT_EQ(ExpandNameRun("plain"), (std::vector<std::string>{"plain"}));
}

TEST(ShuffleDeckTest, EveryValueOnceBeforeTheDeckRefills) {
    ShuffleDeck deck(12345, 22);
    std::set<int32_t> seen;
    bool refilled = false;
    for (int i = 0; i < 22; ++i) {
        const int32_t value = deck.Draw(refilled);
        EXPECT_FALSE(refilled);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 22);
        // insert() reports false for a value already drawn, so 22 passes over the range 0 to 21
        // mean that each value came once.
        EXPECT_TRUE(seen.insert(value).second) << value;
    }
    (void)deck.Draw(refilled);
    // The 23rd draw finds the deck used up and reports the refill.
    EXPECT_TRUE(refilled);
}

TEST(StressTestTest, LoadsEveryMapOnceInItsFirstTwentyTwoLoads) {
    StressTest test(777);
    std::vector<std::string> lines;
    std::vector<std::string> engineLines;
    int frames = 0;
    // The frame limit of 22 * 101 + 5 = 2227 lies just above the expected 2122, so a test that
    // stops loading ends the loop instead of hanging it.
    while (test.GetMapsLoaded() < 22 && frames < 22 * 101 + 5) {
        test.Frame([&](const std::string& line) { lines.push_back(line); },
                   [&](const char* line) { engineLines.push_back(line); });
        ++frames;
    }
    std::set<std::string> maps;
    for (const std::string& line : lines) {
        if (line.rfind("knc_loadmap ", 0) == 0) {
            // 12 is the length of "knc_loadmap " with its space, which leaves the map name.
            maps.insert(line.substr(12));
        }
    }
    // The loop ends at 22 loads, so 22 different names mean that no map was repeated.
    EXPECT_EQ(maps.size(), 22u);
    EXPECT_EQ(maps.count("map01"), 1u);
    EXPECT_EQ(maps.count("map16"), 1u);
    EXPECT_EQ(maps.count("ugd06"), 1u);
    // A new map every 101 frames.
    EXPECT_EQ(frames, 21 * 101 + 1);
    // One engine line fewer than there are loads.
    EXPECT_EQ(engineLines.size(), 21u);
}

}  // namespace
