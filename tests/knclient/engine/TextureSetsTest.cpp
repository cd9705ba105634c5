// Texture sets: the work lists of a change of map kind, the archive names
// and classes, and the steps over archives in a temp folder.
#include "knclient/engine/TextureSets.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/TriangleWeb.h"
#include "support/TempFolder.h"

namespace {

// ClientSettings is one object shared by the whole test program. The constructor puts it in a
// known state (combined mesh on, DXT5 off, english) and the destructor restores it, which also
// happens when an ASSERT leaves a test early.
class TextureSetsTest : public ::testing::Test {
protected:
    TextureSetsTest() {
        ClientSettings& settings = ClientSettings::Get();
        saved_ = settings.displayFlags;
        savedLanguage_ = settings.language;
        // Saved although the constructor does not change it, because Begin writes this setting, as
        // the missing archive test shows.
        savedPrefetch_ = settings.prefetch;
        settings.displayFlags |= ClientSettings::kDisplayCombinedMesh;
        settings.displayFlags &= ~ClientSettings::kDisplayDxt5;
        settings.language = "english";
    }
    ~TextureSetsTest() override {
        ClientSettings& settings = ClientSettings::Get();
        settings.displayFlags = saved_;
        settings.language = savedLanguage_;
        settings.prefetch = savedPrefetch_;
    }
    // Counts the queued steps of one kind in the work list that the last Begin made.
    static size_t Count(const TextureSets& sets, TextureSets::Action action) {
        const auto& steps = sets.GetSteps();
        return size_t(std::count_if(steps.begin(), steps.end(),
                                    [action](const auto& s) { return s.action == action; }));
    }
    uint32_t saved_ = 0;
    std::string savedLanguage_;
    int32_t savedPrefetch_ = 0;
};

TEST_F(TextureSetsTest, ContinentToCavernReleasesTheContinentsSets) {
    TextureSets sets;
    ASSERT_TRUE(sets.Begin(InternName("map01"), TextureSets::kContinent));
    // The first map of the run also loads the resident sets; english once.
    const auto& first = sets.GetSteps();
    EXPECT_EQ(std::count_if(first.begin(), first.end(),
                            [](const auto& s) { return s.set == "english"; }),
              1);
    EXPECT_EQ(Count(sets, TextureSets::kRegisterFlat), 5u);
    int32_t percent = 0;
    // Step does one piece of work per call and returns null once the list is done, so the empty
    // loop body runs the whole change.
    while (sets.Step(percent) != nullptr) {
    }
    EXPECT_EQ(percent, 100);
    EXPECT_FALSE(sets.IsActive());

    ASSERT_TRUE(sets.Begin(InternName("ugd01"), TextureSets::kCavern));
    EXPECT_EQ(Count(sets, TextureSets::kReleaseFlat), 5u);
    EXPECT_EQ(Count(sets, TextureSets::kReleaseArchive), 29u);
    EXPECT_EQ(Count(sets, TextureSets::kLoadArchive), 2u);
    // The three counts above make up the whole list: 5 flat releases, 29 archive releases and 2
    // loads are 36 steps.
    EXPECT_EQ(sets.GetSteps().size(), 36u);
    while (sets.Step(percent) != nullptr) {
    }
    // Cavern to cavern: nothing to do.
    EXPECT_TRUE(sets.Begin(InternName("ugd02"), TextureSets::kCavern));
    EXPECT_TRUE(sets.GetSteps().empty());
    // An odd starting value shows that Step leaves the percentage alone when there is no work,
    // where a reset would give 0 or 100.
    percent = 42;
    EXPECT_EQ(sets.Step(percent), nullptr);
    EXPECT_EQ(percent, 42);
}

TEST_F(TextureSetsTest, ArchiveNamesFollowTheTextureFormat) {
    // With the DXT5 flag off, effects and patch3 still use dxt5 names while objects and tex_patch2
    // use dxt1. The folder depends on the set too.
    EXPECT_EQ(TextureSets::PathFileName("effects"), "./pack/dds_effects_dxt5.fat");
    EXPECT_EQ(TextureSets::PathFileName("objects"), "./pack/dds_objects_dxt1.fat");
    EXPECT_EQ(TextureSets::PathFileName("tex_patch2"), "./expansion1/dds_tex_patch2_dxt1.fat");
    EXPECT_EQ(TextureSets::PathFileName("patch3"), "./patch3/dds_patch3_dxt5.fat");
    EXPECT_EQ(TextureSets::FlatFileName("rocks"), "dds_rocks.fat");
    ClientSettings::Get().displayFlags |= ClientSettings::kDisplayDxt5;
    // The same set as above changes its suffix as soon as the flag is on, so the name is worked
    // out from the settings at each call.
    EXPECT_EQ(TextureSets::PathFileName("objects"), "./pack/dds_objects_dxt5.fat");
    // Upper case letters do not matter in the prefix. A name that fits no class gives 0, as the
    // last check shows.
    EXPECT_EQ(TextureSets::ClassOf("TEX_Doors", false), 0x40u);
    EXPECT_EQ(TextureSets::ClassOf("lm_cluster", false), 0x80u);
    EXPECT_EQ(TextureSets::ClassOf("patch10", false), 0x20000u);
    EXPECT_EQ(TextureSets::ClassOf("objects", true), 0u);
    EXPECT_EQ(TextureSets::ClassOf("mystery", false), 0u);
}

TEST_F(TextureSetsTest, AnUnsafeLanguageNameBecomesEnglish) {
    // A name with path characters falls back to english, while a plain word passes through as it
    // is.
    ClientSettings::Get().language = "../fr";
    EXPECT_EQ(TextureSets::LanguageSet(), "english");
    ClientSettings::Get().language = "french";
    EXPECT_EQ(TextureSets::LanguageSet(), "french");
}

TEST_F(TextureSetsTest, AMissingArchiveIsSkippedAndPresentOnesCountTowardsTheBudget) {
    TempFolder root;
    // The one archive in the folder has 1000 bytes, which makes the loaded total below exact.
    root.Write("expansion1/dds_lm_patch2_dxt1.fat", std::string(1000, 'x'));
    TextureSets sets(root.Path());
    // Without the combined mesh file nothing is queued.
    ClientSettings::Get().displayFlags &= ~ClientSettings::kDisplayCombinedMesh;
    EXPECT_FALSE(sets.Begin(InternName("ugd01"), TextureSets::kCavern));
    EXPECT_TRUE(sets.GetSteps().empty());
    ClientSettings::Get().displayFlags |= ClientSettings::kDisplayCombinedMesh;
    ASSERT_TRUE(sets.Begin(InternName("ugd01"), TextureSets::kCavern));
    // Without an engine the first map found no texture memory: level 0.
    EXPECT_EQ(ClientSettings::Get().prefetch, 0);
    // Begin has just written 0 here, so the level must be raised after it to hold during the
    // steps.
    ClientSettings::Get().prefetch = 4;
    int32_t percent = 0;
    std::vector<std::string> status;
    while (const char* text = sets.Step(percent)) {
        status.emplace_back(text);
    }
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(sets.GetLoadedBytes(), 1000);
    EXPECT_NE(std::find(status.begin(), status.end(),
                        "Loading Textures from: ./expansion1/dds_lm_patch2_dxt1.fat"),
              status.end());
    // A set without a file still gets its step and a status text, but the text gives the set name
    // instead of a path.
    EXPECT_NE(std::find(status.begin(), status.end(), "Attempted Textures from: tex_patch2"),
              status.end());
}

TEST(TriangleWebTest, TheWebFadesAsTheCameraRises) {
    EXPECT_FLOAT_EQ(TriangleWeb::AlphaAt(3.0f), 1.0f);
    EXPECT_FLOAT_EQ(TriangleWeb::AlphaAt(8.0f), 0.5f);
    EXPECT_FLOAT_EQ(TriangleWeb::AlphaAt(12.0f), 0.0f);
    // Well past the end of the fade the value stays at 0 and does not turn negative.
    EXPECT_FLOAT_EQ(TriangleWeb::AlphaAt(20.0f), 0.0f);
}

}  // namespace
