// Map objects, zone entry and leaving the world, with the landed sound
// pieces over the null audio device.
#include <filesystem>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "platform/sound/NullAudioDevice.h"

using gametest::GameFixture;

namespace {

class KorvaneGameZoneTest : public GameFixture {
protected:
    KorvaneGameZoneTest()
        : sound(std::make_unique<platform::sound::NullAudioDevice>(),
                std::filesystem::temp_directory_path().string()),
          music(sound) {
        GameSoundLinks links;
        links.sound = &sound;
        links.music = &music;
        game->SetSound(links);
    }
    ~KorvaneGameZoneTest() override { game->SetSound(GameSoundLinks()); }

    // Runs the offline load of the map to the end.
    void LoadOffline(const std::string& map, const std::string& zone) {
        ASSERT_TRUE(game->RequestLoadMap(map, zone, 40000, 100, 1, -1));
        host.mapLoaded = true;
        for (int frame = 0; frame < 6 && game->GetLoadMapRequest() != nullptr; ++frame) {
            game->Update(0.01f);
        }
        ASSERT_EQ(game->GetLoadMapRequest(), nullptr);
    }

    SoundSystem sound;
    MusicManager music;
};

TEST_F(KorvaneGameZoneTest, AMapWithoutObjectsIsLoggedAndTheLoadGoesOn) {
    LoadOffline("testmap", "");
    EXPECT_TRUE(logs.log->Has("Map contained no object quad tree"));
    EXPECT_TRUE(game->TestStateBit(KorvaneGame::kBitZoneEntered));
}

TEST_F(KorvaneGameZoneTest, TrainingFlagFollowsTheZoneKindAndLeavingClearsIt) {
    struct Case {
        const char* zone;
        bool training;
    };
    const Case cases[] = {
        {"tzshtr", true}, {"tzdrvs", true}, {"z1", false}, {"home1", false}, {"unknown", false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(game->RequestLoadMap("testmap", c.zone, 1, 1, 0, -1));
        EXPECT_EQ(KorvaneGame::IsTrainingZone(), c.training) << c.zone;
    }
    ASSERT_TRUE(game->RequestLoadMap("testmap", "tzshtr", 1, 1, 0, -1));
    game->LeaveWorld(false);
    EXPECT_FALSE(KorvaneGame::IsTrainingZone());
    EXPECT_EQ(KorvaneGame::GetLastMapRequest().mapName, "testmap");
}

TEST_F(KorvaneGameZoneTest, ZoneEntryCompletesTheMapForEveryObserver) {
    objtest::RecordingObserver observer;
    objects.AddCodeObserver(&observer, Game_MapLoadComplete);
    world.mapTimeOfDay = "dusk";
    LoadOffline("testmap", "z1");
    EXPECT_EQ(observer.Count(Game_MapLoadComplete), 1);
    EXPECT_EQ(world.timeOfDay, "dusk");
    EXPECT_EQ(hud.recentered, 1);
    EXPECT_EQ(world.appliedZone, 1);
    EXPECT_NE(music.GetFlags() & MusicManager::kInZone, 0u);
    // The help watcher is set up once per process run.
    world.mapTimeOfDay.clear();
    LoadOffline("testmap", "z2");
    EXPECT_EQ(world.timeOfDay, "map01");
    EXPECT_EQ(host.helpWatchers.size(), 1u);
    objects.RemoveCodeObserverAll(&observer, Game_MapLoadComplete);
}

TEST_F(KorvaneGameZoneTest, TheFirstStageMutesTheSoundSystem) {
    ASSERT_TRUE(game->RequestLoadMap("testmap", "", 1, 1, 0, -1));
    game->Update(0.01f);
    EXPECT_NE(sound.GetFlags() & SoundSystem::kMuted, 0u);
}

TEST_F(KorvaneGameZoneTest, LeavingTheWorldShowsTheReasonAndUndoesTheZone) {
    LoadOffline("testmap", "z1");
    const std::string key = "@Kicked";
    const std::string first = "one";
    const std::string second = "two";
    game->OnWorldDisconnected(false, &key, &first, &second);
    game->OnWorldDisconnected(true, nullptr, nullptr, nullptr);
    EXPECT_EQ(host.linkLost, (std::vector<std::string>{"@Kicked|one|two", "||"}));
    EXPECT_EQ(music.GetFlags() & MusicManager::kInZone, 0u);
    EXPECT_EQ(world.weatherResets, 2);
    EXPECT_EQ(world.missionsStopped, 2);
    EXPECT_EQ(world.socialResets, 2);
    EXPECT_EQ(host.helpWatchersStopped, 1);
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitTimedHelper));
    EXPECT_EQ(game->GetZone(), 0);
    EXPECT_TRUE(game->GetZoneCode().empty());
}

}  // namespace
