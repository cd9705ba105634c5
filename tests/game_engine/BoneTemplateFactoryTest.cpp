/*
 * Checks two script-built tables: bone templates, which map bones to weights, and wave packages,
 * which list sound files to pick from. In both, a begin word opens an entry by name, the lines
 * after it fill it, and the end word closes it so that later lines are dropped. Beginning an
 * existing name empties it first. Playing a wave package appends a request to the caller's list.
 */
#include "game_engine/resources/BoneTemplateFactory.h"

#include <gtest/gtest.h>

#include "EngineScriptFixture.h"
#include "core/math/CRandom.h"
#include "game_engine/resources/WavePackageFactory.h"

namespace engine3d {
namespace {

class BoneTemplateFactoryTest : public ::testing::Test, public test::EngineScriptFixture {
protected:
    BoneTemplateFactory templates;
    WavePackageFactory waves;
};

TEST_F(BoneTemplateFactoryTest, TemplatesKeepPositiveWeights) {
    // One bone remains: arm and leg lack a positive weight, neck has no weight, late follows
    // btc_end, and the second spine line replaces 0.5 with 0.75.
    Record("bone_templates", "upper",
           "btc_begin upper\nbtc_bone spine 0.5\nbtc_bone arm 0\nbtc_bone leg -1\n"
           "btc_bone spine 0.75\nbtc_bone neck\nbtc_end\nbtc_bone late 1\n");
    BoneTemplate* upper = templates.FindBoneTemplate("upper");
    ASSERT_NE(upper, nullptr);
    ASSERT_EQ(upper->GetBones().size(), 1u);
    float weight = 9;
    EXPECT_TRUE(upper->GetWeight("spine", weight));
    EXPECT_FLOAT_EQ(weight, 0.75f);
    weight = 9;
    // A miss leaves the caller's weight alone, which the preset 9 shows.
    EXPECT_FALSE(upper->GetWeight("arm", weight));
    EXPECT_EQ(weight, 9);

    const E3DHandle handle = templates.LocateBoneTemplate("upper");
    ASSERT_FALSE(handle.IsNull());
    EXPECT_EQ(handle.record->tag, HandleTag::BoneTemplate);
    // The handle refers to the same object that the direct lookup gave, not to a copy.
    EXPECT_EQ(handle.record->object, upper);
    EXPECT_TRUE(templates.LocateBoneTemplate("lower").IsNull());
}

TEST_F(BoneTemplateFactoryTest, BeginAgainRefillsTheTemplate) {
    Script("btc_begin t\nbtc_bone a 1\nbtc_bone b 1\nbtc_end\nbtc_begin t\nbtc_bone c 2\nbtc_end");
    BoneTemplate* t = templates.FindBoneTemplate("t");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetBones().size(), 1u);
    EXPECT_EQ(t->GetBones().begin()->first, StringRef("c"));
}

TEST_F(BoneTemplateFactoryTest, WavePackagesPlayOneOfTheirFiles) {
    Record("waves", "boom", "wav_begin boom\nwav_file boom1.wav\nwav_end\n");
    Script(
        "wav_begin quiet\nwav_end\nwav_begin two\nwav_file a.wav\nwav_file b.wav\n"
        "wav_file a.wav\nwav_end");
    WavePackage* boom = waves.LocateWavePackage("boom");
    ASSERT_NE(boom, nullptr);
    // The seed does not matter for boom: with one file, any value modulo 1 picks index 0.
    CRandom random(7);
    std::vector<WaveSoundRequest> requests;
    const float values[3] = {1, 2, 3};
    for (int i = 0; i < 5; ++i) {
        boom->PlayRandomWave(random, true, requests, {1, 2, 3}, {0, 0, 1}, values, false);
    }
    ASSERT_EQ(requests.size(), 5u);
    for (const WaveSoundRequest& r : requests) {
        EXPECT_EQ(r.file, StringRef("boom1.wav"));
        EXPECT_EQ(r.positional, 1);
        EXPECT_EQ(r.count, 1);
        EXPECT_EQ(r.position.y, 2);
        EXPECT_EQ(r.values[2], 3);
    }

    requests.clear();
    // The pick is taken modulo the file count, so an empty package has to leave before that
    // division.
    waves.LocateWavePackage("quiet")->PlayRandomWave(random, true, requests, {}, {}, values, false);
    EXPECT_TRUE(requests.empty());
    // Without audio services nothing is queued.
    boom->PlayRandomWave(random, false, requests, {}, {}, values, false);
    EXPECT_TRUE(requests.empty());
    // A flat request carries only its file.
    boom->PlayRandomWave(random, true, requests, {1, 2, 3}, {}, values, true);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].positional, 0);
    EXPECT_EQ(requests[0].position.y, 0);

    // Duplicates stay; the pick is the generator's value modulo the count.
    WavePackage* two = waves.LocateWavePackage("two");
    ASSERT_EQ(two->files.size(), 3u);
    // Equal seeds give equal sequences, so expected.Next() predicts the draw made inside
    // PlayRandomWave. This holds while the first value drawn is the one used for the pick.
    CRandom expected(11), used(11);
    requests.clear();
    two->PlayRandomWave(used, true, requests, {}, {}, values, false);
    EXPECT_EQ(requests[0].file, two->files[size_t(expected.Next()) % 3]);
    EXPECT_EQ(waves.LocateWavePackage("none"), nullptr);
}

TEST_F(BoneTemplateFactoryTest, WaveBeginOnAnExistingPackageEmptiesIt) {
    // The second wav_begin drops a.wav, and b.wav comes after wav_end, so neither file is in the
    // list.
    Script("wav_begin p\nwav_file a.wav\nwav_end\nwav_begin p\nwav_end\nwav_file b.wav");
    WavePackage* p = waves.LocateWavePackage("p");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->files.empty());
}

}  // namespace
}  // namespace engine3d
