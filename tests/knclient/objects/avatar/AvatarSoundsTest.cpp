// Footstep, landing and item sounds.
#include <string>

#include "AvatarTestSupport.h"
#include "knclient/world/WaterMap.h"
#include "worldwriter/WorldWriter.h"

namespace {

using avatartest::AvatarFixture;

// Checks the names, choice and timing of a soldier's movement sounds by reading what the fixture's
// queue has recorded. Wader fills the shared water map, then places a soldier in it. The tests
// play a step directly or advance the footstep timer, then count or inspect the queued sounds and
// effects. Where chance is involved, a probe generator is copied from the fixture's random state
// just before the call, so it foretells the same draws. The queue keeps its earlier entries within
// a test, so counts are running totals.
class AvatarSoundsTest : public AvatarFixture {
protected:
    // The water map is reached through a global accessor and outlives the fixture, so a dry map is
    // loaded on the way out; otherwise the lake would still be there for later tests.
    ~AvatarSoundsTest() override { LoadLake(-1.0f, false); }

    // A 1024-unit map of 32-unit cells whose first row is water at `level`.
    static void LoadLake(float level, bool wet = true) {
        worldwriter::WaterMapWriter writer(1024, 32);
        worldwriter::WaterMapWriter::Layer layer = writer.DryLayer({level});
        if (wet) {
            // 1024 / 32 gives 32 cells to a row, so a run of 32 from cell 0 wets the whole first
            // row.
            layer.rows[0] = {worldwriter::WaterMapWriter::Run{true, 0, 32}};
        }
        writer.SetFirstLayer(layer);
        const std::vector<uint8_t> bytes = writer.Build();
        // A fatal assertion returns only from this helper, which must therefore return void; the
        // calling test carries on after a failed load.
        ASSERT_TRUE(WaterMap::Get().ReadBytes(bytes.data(), bytes.size()));
    }

    // A soldier standing in the lake at the depth given (water at 10).
    ClientAvatar* Wader(uint16_t guid, float depth) {
        LoadLake(10.0f);
        // The depth is divided by 0.625 to get units below the surface: 0.3 puts him 0.48 down at
        // z 9.52, and 0.5 puts him 0.8 down at z 9.2.
        ClientAvatar* avatar = MakeSoldier(guid, Vector3d(16.0f, 16.0f, 10.0f - depth / 0.625f));
        // A failed spawn is handed back as null, so callers assert the result before using it.
        if (avatar != nullptr) {
            avatar->GetFlags().Set(ClientObjectFlags::kPlayerObject);
            avatar->OnPositionChanged();
        }
        return avatar;
    }

    size_t CountCreations(const char* name) const {
        size_t count = 0;
        for (size_t i = 0; i < queue.GetCreationCount(); ++i) {
            count += std::string(queue.GetCreation(i).name.c_str()) == name ? 1 : 0;
        }
        return count;
    }
};

TEST_F(AvatarSoundsTest, FootstepAndLandingNames) {
    // Variants count from 0 but file numbers from 01, so variant 2 ends in _03. Weight 5 lies
    // outside the three named weights and falls back to light.
    const struct {
        int32_t weight;
        bool walking;
        int32_t surface, variant;
        const char* name;
    } rows[] = {
        {0, true, 0, 0, "light_walk_dirt_01.wav"},     {1, false, 5, 1, "medium_run_sand_02.wav"},
        {2, true, 7, 2, "heavy_walk_water_03.wav"},    {2, false, 7, 2, "heavy_run_water_03.wav"},
        {5, true, 4, 0, "light_walk_concrete_01.wav"}, {0, false, 2, 1, "light_run_lava_02.wav"},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(
            AvatarSounds::FootstepSoundName(row.weight, row.walking, row.surface, row.variant)
                .c_str(),
            row.name);
    }
    EXPECT_STREQ(ClientAvatar::GetLandingSound(0, 0).c_str(), "light_land_dirt.wav");
    EXPECT_STREQ(ClientAvatar::GetLandingSound(1, 6).c_str(), "medium_land_snow.wav");
    EXPECT_STREQ(ClientAvatar::GetLandingSound(2, 7).c_str(), "heavy_land_water.wav");
    // Surfaces run from 0 to 7; these two values sit just outside either end and must give a null
    // name.
    for (int32_t surface : {8, -1}) {
        EXPECT_TRUE(ClientAvatar::GetLandingSound(0, surface).IsNull());
        EXPECT_TRUE(AvatarSounds::FootstepSoundName(0, true, surface, 0).IsNull());
    }
}

TEST_F(AvatarSoundsTest, TheSameVariantNeverPlaysTwiceInARow) {
    ClientAvatar* avatar = MakeSoldier(300);
    ASSERT_NE(avatar, nullptr);
    for (int32_t last = 0; last <= 2; ++last) {
        for (int i = 0; i < 8; ++i) {
            // Set again on each pass because the call below overwrites it.
            avatar->Audio().SetLastFootstepVariant(last);
            CRandom probe(random.GetState());
            const int32_t bit = probe.Next() & 1;
            const std::string name = avatar->GetFootstepSound(0, true, 0).c_str();
            // One random bit picks between the two variants left by stepping over the last one:
            // after 1, bit 0 gives 0 and bit 1 gives 2; after 0, the bits give 1 and 2.
            const int32_t expected = bit + (bit >= last ? 1 : 0);
            EXPECT_EQ(avatar->Audio().GetLastFootstepVariant(), expected) << last << " bit " << bit;
            EXPECT_NE(expected, last);
            EXPECT_EQ(name, AvatarSounds::FootstepSoundName(0, true, 0, expected).c_str());
        }
    }
    EXPECT_TRUE(avatar->GetFootstepSound(0, true, 8).IsNull());
}

TEST_F(AvatarSoundsTest, ShallowWaterSplashesDeeperDoesNot) {
    ClientAvatar* shallow = Wader(301, 0.3f);
    ASSERT_NE(shallow, nullptr);
    shallow->Audio().PlayFootstep(true, 1);
    EXPECT_EQ(CountCreations("foot_splash_soldier"), 1u);
    ClientAvatar* deeper = Wader(302, 0.5f);
    ASSERT_NE(deeper, nullptr);
    deeper->Audio().PlayFootstep(true, 1);
    // Still 1 because the first soldier's splash remains in the queue; the deeper step added none.
    EXPECT_EQ(CountCreations("foot_splash_soldier"), 1u);
}

TEST_F(AvatarSoundsTest, TheLocalPlayersStepIsLouderAndFarther) {
    ClientAvatar* avatar = Wader(303, 0.3f);
    ASSERT_NE(avatar, nullptr);
    const struct {
        int32_t kind;
        float volume, range;
    } rows[] = {{1, 0.8f, 50.0f}, {0, 1.0f, 60.0f}};
    for (const auto& row : rows) {
        const size_t before = queue.GetSoundCount();
        CRandom probe(random.GetState());
        (void)probe.Next();  // the variant's bit
        // The second draw sets the pitch, so the order of these two draws must match that in
        // PlayFootstep.
        const int32_t r = probe.Next();
        avatar->Audio().PlayFootstep(true, row.kind);
        ASSERT_EQ(queue.GetSoundCount(), before + 1);
        const SoundRequest& sound = queue.GetSound(before);
        EXPECT_FLOAT_EQ(sound.volume, row.volume);
        EXPECT_FLOAT_EQ(sound.range, row.range);
        // Pitch runs from 0.95 to 1.048 in steps of 0.002; a remainder of 25 gives 1.0.
        EXPECT_FLOAT_EQ(sound.pitch, 0.95f + static_cast<float>(r % 50) * 0.002f);
        EXPECT_EQ(sound.playFlags, 10u);
        EXPECT_NE(std::string(sound.name.c_str()).find("_water_"), std::string::npos);
        EXPECT_EQ(avatar->Audio().GetStepAccumulator(), 0.0f);
    }
}

TEST_F(AvatarSoundsTest, SilentRunQuietsStepsExceptOnWater) {
    ClientAvatar* avatar = Wader(304, 0.3f);
    ASSERT_NE(avatar, nullptr);
    avatar->SetActiveImplant(8, true);
    avatar->Audio().PlayFootstep(false, 0);
    EXPECT_EQ(queue.GetSoundCount(), 1u) << "water still sounds";
}

TEST_F(AvatarSoundsTest, TheFootstepTimerOfSideStepsAndBackSteps) {
    ClientAvatar* avatar = Wader(305, 0.3f);
    ASSERT_NE(avatar, nullptr);
    // Wader marked him as the player's own; without the flag his steps are judged by their
    // distance from the listener.
    avatar->GetFlags().Clear(ClientObjectFlags::kPlayerObject);
    // The player listens from 20 units away, within the run's 30.
    ClientAvatar* listener = MakeSoldier(306, Vector3d(16.0f, 36.0f, 10.0f));
    ASSERT_NE(listener, nullptr);
    game->SetPlayerObject(listener->GetGameObject(), 0, 0);
    avatar->Body().SetMoveFlags(0x4 | 0x10);  // left and right together: no step
    avatar->Audio().UpdateFootstepTimer(1.0f);
    EXPECT_EQ(queue.GetSoundCount(), 0u);
    // Backward at exactly the backward run speed runs, at 0.4 s a step.
    avatar->Body().SetMoveFlags(0x2);
    // Clears any time left from the update above, so the 0.4 below is measured from zero.
    avatar->Audio().SetStepAccumulator(0.0f);
    avatar->Body().SetMoveSpeed(avatar->GetAvatar()->GetRunBackwardSpeed());
    avatar->Audio().UpdateFootstepTimer(0.4f);
    EXPECT_EQ(queue.GetSoundCount(), 0u) << "not past the interval";
    // The total is now 0.41, just over the interval; reaching exactly 0.4 was not enough.
    avatar->Audio().UpdateFootstepTimer(0.01f);
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    EXPECT_NE(std::string(queue.GetSound(0).name.c_str()).find("_run_"), std::string::npos);
    // Beyond the run's range nothing is heard.
    listener->GetGameObject()->SetPosition(Vector3d(16.0f, 100.0f, 10.0f));
    // Half a second is past the interval, so it is the 84 units to the listener that keep this
    // step silent.
    avatar->Audio().UpdateFootstepTimer(0.5f);
    EXPECT_EQ(queue.GetSoundCount(), 1u);
}

TEST_F(AvatarSoundsTest, DropSurfacesAreMetalConcreteOrGrass) {
    // Every surface from 0 to 7 is listed; only 3 and 4 have a drop sound of their own, and the
    // rest, water and snow included, share 0.
    const struct {
        int32_t surface, drop;
    } rows[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 0}, {6, 0}, {7, 0}};
    for (const auto& row : rows) {
        EXPECT_EQ(AvatarSounds::DropSurfaceOf(row.surface), row.drop) << row.surface;
    }
}

}  // namespace
