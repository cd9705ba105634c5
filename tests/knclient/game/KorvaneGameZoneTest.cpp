// Map objects, zone entry and leaving the world, with the landed sound
// pieces over the null audio device.
#include <filesystem>

#include "core/files/DataBaseManager.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "platform/sound/NullAudioDevice.h"
#include "soundwriter/SoundWriter.h"
#include "support/AssetTestFolder.h"

using gametest::GameFixture;

namespace {

class KorvaneGameZoneTest : public GameFixture {
protected:
    KorvaneGameZoneTest()
        : sound(MakeDevice(), std::filesystem::temp_directory_path().string()), music(sound) {
        GameSoundLinks links;
        links.sound = &sound;
        links.music = &music;
        game->SetSound(links);
    }
    ~KorvaneGameZoneTest() override { game->SetSound(GameSoundLinks()); }

    // Runs the offline load of the map to the end.
    void LoadOffline(const std::string& map, const std::string& zone) {
        ASSERT_TRUE(game->MapLoad().RequestLoadMap(map, zone, 40000, 100, 1, -1));
        host.mapLoaded = true;
        for (int frame = 0; frame < 6 && game->GetLoadMapRequest() != nullptr; ++frame) {
            game->Update(0.01f);
        }
        ASSERT_EQ(game->GetLoadMapRequest(), nullptr);
    }

    // The player on an avatar of the test records.
    Avatar* MakeAvatarPlayer(uint16_t guid) {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        return MakePlayer(guid);
    }

    std::unique_ptr<platform::sound::NullAudioDevice> MakeDevice() {
        auto made = std::make_unique<platform::sound::NullAudioDevice>();
        device = made.get();
        return made;
    }

    platform::sound::NullAudioDevice* device = nullptr;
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
        ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", c.zone, 1, 1, 0, -1));
        EXPECT_EQ(KorvaneGame::IsTrainingZone(), c.training) << c.zone;
    }
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "tzshtr", 1, 1, 0, -1));
    game->MapLoad().LeaveWorld(false);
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

// The music the session was given starts its session state, so entering a
// zone plays the zone's track: the null device holds the stream.
TEST_F(KorvaneGameZoneTest, EnteringAZoneStartsItsMusic) {
    EXPECT_NE(music.GetState(), MusicManager::kNotStarted);
    AssetTestFolder tracks;
    tracks.Write("Travel_Desert.mp3", soundwriter::BuildSilentMp3Ms(1000));
    DataBaseManager::CreateInstance(tracks.Path());
    LoadOffline("testmap", "z1");  // continent 1, a desert
    game->Update(0.01f);
    EXPECT_EQ(music.GetState(), MusicManager::kCrossFading);
    ASSERT_NE(music.GetIncoming(), 0u);
    EXPECT_EQ(sound.FindSample("Travel_Desert.mp3"), music.GetIncoming());
    EXPECT_NE(device->FindSample(music.GetIncoming()), nullptr);
    game->SetSound(GameSoundLinks());
    music.Stop();
    DataBaseManager::DestroyInstance();
}

// The session's mute reaches the sound system: muted while the map loads,
// audible once the player is in the zone, muted again while the player's
// avatar keeps its sound off.
TEST_F(KorvaneGameZoneTest, TheSessionsMuteReachesTheSoundSystem) {
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "z1", 40000, 100, 1, -1));
    game->Update(0.01f);
    EXPECT_NE(sound.GetFlags() & SoundSystem::kMuted, 0u);
    // The server makes the player's avatar while the map loads.
    Avatar* avatar = MakeAvatarPlayer(10);
    host.mapLoaded = true;
    for (int frame = 0; frame < 6 && game->GetLoadMapRequest() != nullptr; ++frame) {
        game->Update(0.01f);
    }
    game->Update(0.01f);
    EXPECT_EQ(sound.GetFlags() & SoundSystem::kMuted, 0u);
    avatar->AssignAvatarFlag(24, true);  // state 0x1000000: sound stays off
    game->Update(0.01f);
    EXPECT_NE(sound.GetFlags() & SoundSystem::kMuted, 0u);
}

// The help option starts and stops the watcher on the player's avatar.
TEST_F(KorvaneGameZoneTest, TheHelpOptionStartsAndStopsTheWatcher) {
    game->MapLoad().SetHelpWatcher(true);
    EXPECT_TRUE(host.helpWatchers.empty()) << "no avatar yet";
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "z1", 40000, 100, 1, -1));
    Avatar* avatar = MakeAvatarPlayer(10);
    host.mapLoaded = true;
    for (int frame = 0; frame < 6 && game->GetLoadMapRequest() != nullptr; ++frame) {
        game->Update(0.01f);
    }
    ASSERT_EQ(host.helpWatchers, std::vector<GameObject*>{avatar});
    game->MapLoad().SetHelpWatcher(true);
    EXPECT_EQ(host.helpWatchers.size(), 1u) << "already running";
    game->MapLoad().SetHelpWatcher(false);
    EXPECT_EQ(host.helpWatchersStopped, 1);
    EXPECT_FALSE(game->TestStateBit(KorvaneGame::kBitTimedHelper));
    game->MapLoad().SetHelpWatcher(false);
    EXPECT_EQ(host.helpWatchersStopped, 1);
    game->MapLoad().SetHelpWatcher(true);
    EXPECT_EQ(host.helpWatchers, (std::vector<GameObject*>{avatar, avatar}));
}

TEST_F(KorvaneGameZoneTest, TheFirstStageMutesTheSoundSystem) {
    ASSERT_TRUE(game->MapLoad().RequestLoadMap("testmap", "", 1, 1, 0, -1));
    game->Update(0.01f);
    EXPECT_NE(sound.GetFlags() & SoundSystem::kMuted, 0u);
}

TEST_F(KorvaneGameZoneTest, LeavingTheWorldShowsTheReasonAndUndoesTheZone) {
    LoadOffline("testmap", "z1");
    const std::string key = "@Kicked";
    const std::string first = "one";
    const std::string second = "two";
    game->Receiver().OnWorldDisconnected(false, &key, &first, &second);
    game->Receiver().OnWorldDisconnected(true, nullptr, nullptr, nullptr);
    EXPECT_EQ(host.linkLost, (std::vector<std::string>{"@Kicked|one|two", "quit|||"}));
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
