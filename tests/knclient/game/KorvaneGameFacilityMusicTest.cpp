// A facility event of the building the player stands in plays the alarm cue
// through the real music manager over the null sound device.
#include <gtest/gtest.h>

#include <map>

#include "../sound/SoundTestFixture.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/sound/MusicManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

namespace {

// Lets a test choose the state that the game reads for a building. An object without an entry has
// state 0, which is not the alarm.
class MusicFacilityObjects : public gametest::RecordingClientObjects {
public:
    uint32_t GetObjectState(GameObject& object) override {
        auto found = states.find(&object);
        return found != states.end() ? found->second : 0;
    }
    std::map<const GameObject*, uint32_t> states;
};

// Joins two fixtures: SoundTest brings the sound system and its folder, GameParts the game and its
// registry. A message sent to a building passes through the game, which asks the client objects
// for the state and then cues the music.
class KorvaneGameFacilityMusicTest : public SoundTest, protected gametest::GameParts {
protected:
    static constexpr uint32_t kAlarm = 2;

    void SetUp() override {
        // A second of silence under the cue's file name gives the music manager a real sample to
        // find and play.
        folder.Write("OL_Loss.mp3", soundwriter::BuildSilentMp3Ms(1000));
        Database();
        MakeSound();
        music = std::make_unique<MusicManager>(*sound);
        // No intro file: the manager settles at once, ready for cues.
        music->PlayTitleIntro();
        // A failed ASSERT in SetUp keeps the test body from running, so the test starts from the
        // steady state or not at all.
        ASSERT_EQ(music->GetState(), MusicManager::kSteady);
        music->SetPlayerEmpire(1);
        GameSoundLinks links;
        links.music = music.get();
        game->SetSound(links);
        game->SetClientObjects(&facilityObjects);
    }
    void TearDown() override {
        // The game drops its links before the manager is destroyed, so it never holds a dead
        // pointer. The base's TearDown comes last because the manager was built on its sound
        // system.
        game->SetSound(GameSoundLinks());
        game->SetClientObjects(&clientObjects);
        music.reset();
        SoundTest::TearDown();
    }

    MusicFacilityObjects facilityObjects;
    std::unique_ptr<MusicManager> music;
};

TEST_F(KorvaneGameFacilityMusicTest, OnlyTheCurrentFacilitysAlarmPlaysTheAlarmCue) {
    GameObject* facility = objects.Create("crate", 40);
    GameObject* elsewhere = objects.Create("crate", 41);
    ASSERT_NE(facility, nullptr);
    ASSERT_NE(elsewhere, nullptr);
    game->SetCurrentFacility(facility);
    const struct {
        GameObject* subject;
        uint32_t state;
    } quiet[] = {
        {elsewhere, kAlarm},  // another building's alarm
        {facility, 1},        // the facility's other events
        {facility, 0},
    };
    // The quiet cases come first, while the manager is steady with no cue, so a cue started by
    // mistake would show at once.
    for (const auto& c : quiet) {
        // The message carries no state, so it has to be in place before sending, when the game
        // looks it up.
        facilityObjects.states[c.subject] = c.state;
        c.subject->SendMessage(Building_ResourceStateChanged);
        EXPECT_EQ(music->GetState(), MusicManager::kSteady) << c.state;
        EXPECT_EQ(music->GetCue(), MusicManager::kNoCue) << c.state;
    }
    facilityObjects.states[facility] = kAlarm;
    facility->SendMessage(Building_ResourceStateChanged);
    EXPECT_EQ(music->GetState(), MusicManager::kCuePlaying);
    EXPECT_EQ(music->GetCue(), MusicManager::kCueLoss);
    EXPECT_EQ(sound->FindSample("OL_Loss.mp3"), music->GetCurrent());
    // Without a facility nothing plays, even for an alarm.
    game->SetCurrentFacility(nullptr);
    facility->SendMessage(Building_ResourceStateChanged);
    // The loss cue from before is still the current one, so the check is on the queue, where a
    // further cue would wait.
    EXPECT_EQ(music->GetQueuedCue(), MusicManager::kNoCue);
}

}  // namespace
