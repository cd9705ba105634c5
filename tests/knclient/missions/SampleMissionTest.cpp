// The sample content's training missions, read from the start-up pack as the
// program reads it, played from start to completion.
#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "core/TimedEvent.h"
#include "core/files/DataBaseManager.h"
#include "knclient/missions/Mission.h"
#include "knclient/ui/StringTable.h"
#include "samplecontent/SampleContent.h"
#include "support/AssetTestFolder.h"
#include "ui/UIManager.h"

namespace {

class SampleMissionTest : public ::testing::Test, protected gametest::GameParts {
protected:
    // An ASSERT cannot be used in a constructor, so the outcome of opening the pack is kept in
    // opened, and each test asserts it first.
    SampleMissionTest() {
        // The program reads the compiled section of the pack.
        AsciiDatabaseReader::SetLooseText(false);
        std::string error;
        written = samplecontent::WriteSampleContent(folder.Path(), error);
        EXPECT_TRUE(written) << error;
        // The order matters: the content is written, then the pack is opened, and the records are
        // made after that. This is why records and scoped are pointers filled here and not plain
        // members, which would be built too early.
        DataBaseManager::CreateInstance(folder.Path());
        opened = DataBaseManager::GetInstance().OpenPack(InternName("startup"));
        records = std::make_unique<ClientMissionDataManager>();
        scoped = std::make_unique<ScopedService<ClientMissionDataManager>>(records.get());
        game->SetHost(&missionGame);
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
        SetMissionHost(&missionHost);
    }
    ~SampleMissionTest() override {
        // Taken down in the reverse order: the mission ends while its host and records exist, the
        // service registration goes before the records it points to, and the pack manager goes
        // last.
        StopActiveMission();
        SetMissionHost(nullptr);
        // The base class outlives this one's members, so its game gets the base's own host back
        // before missionGame is destroyed.
        game->SetHost(&host);
        scoped.reset();
        records.reset();
        DataBaseManager::DestroyInstance();
        AsciiDatabaseReader::SetLooseText(savedLoose);
    }

    bool savedLoose = AsciiDatabaseReader::IsLooseText();
    AssetTestFolder folder;
    bool written = false;
    bool opened = false;
    std::unique_ptr<ClientMissionDataManager> records;
    std::unique_ptr<ScopedService<ClientMissionDataManager>> scoped;
    missiontest::MissionLogReader log;
    missiontest::MissionGameHost missionGame;
    missiontest::RecordingStatus status;
    // Can use the game at once, since the base class that holds it is built before any member
    // here.
    SessionMissionHost missionHost{nullptr, nullptr, game.get()};
};

TEST_F(SampleMissionTest, TheTrainingMissionRunsToCompletion) {
    ASSERT_TRUE(opened);
    std::vector<StringRef> names;
    records->GetMissionNames(names);
    // The names come in this fixed order, which is not alphabetical: timing stands before field.
    EXPECT_EQ(names,
              (std::vector<StringRef>{InternName("training_basics"), InternName("training_timing"),
                                      InternName("training_field")}));
    StringTable table;
    EXPECT_EQ(records->LoadStringTables(table), 3);
    EXPECT_EQ(std::u16string(table.Lookup("@mission_training_basics")), u"Basic training");

    missionHost.SetStatusDisplay(&status);
    Avatar* player = MakePlayer(10);
    ASSERT_NE(player, nullptr);
    player->SetEmpire(1);
    ASSERT_EQ(StartMission(InternName("training_basics")), Mission::kStarted);
    Mission* mission = GetActiveMission();
    UpdateActiveMission();  // start: the rank trigger moves on at once
    UpdateActiveMission();  // zoom
    EXPECT_EQ(mission->GetCurrentStep(), mission->FindStep(InternName("zoom")));
    EXPECT_EQ(mission->GetWaypointCount(), 1u);
    EXPECT_EQ(missionGame.centre, (std::vector<std::string>{"@training_basics_welcome"}));
    // Message 288 completes the zoom step, and the mission ends within this call, with no further
    // update. The waypoint count, still read from the same mission, drops from 1 to 0.
    GameObjectMessage zoomIn(288, nullptr);
    objects.NotifyCodeObservers(&zoomIn);
    EXPECT_FALSE(IsMissionRunning());
    EXPECT_EQ(mission->GetWaypointCount(), 0u);
    // The order is checked along with the content: the beacon objective is completed before zoom
    // is added, and zoom before the end is reported.
    EXPECT_EQ(status.calls, (std::vector<std::string>{
                                "mission training_basics", "message @training_basics_welcome",
                                "add beacon", "complete beacon", "add zoom", "select zoom",
                                "skip -B", "complete zoom", "ended"}));
    EXPECT_EQ(log.Count("Error"), 0);
}

// The timed lesson: the wait runs on the game clock, and only a cursor
// shown after the step began counts.
TEST_F(SampleMissionTest, TheTimedMissionWaitsThenWatchesTheCursor) {
    ASSERT_TRUE(opened);
    missionHost.SetStatusDisplay(&status);
    Avatar* player = MakePlayer(10);
    ASSERT_NE(player, nullptr);
    UIManager& ui = *UIManager::GetInstance();
    // The cursor is already showing when the mission starts. If that counted, the cursor step
    // would complete as soon as it was entered, and the later checks would fail.
    ui.SetMouseCursorActive(true);
    TimedEventManager* events = game->GetTimedEvents();
    ASSERT_NE(events, nullptr);
    // The timed events are run up to the present before the start, and the wait is counted from
    // there: after 1999 the step is still "start", and one more makes the 2000 at which it is
    // left.
    events->Update(clock.Now());
    ASSERT_EQ(StartMission(InternName("training_timing")), Mission::kStarted);
    Mission* mission = GetActiveMission();
    UpdateActiveMission();
    clock.Advance(1999);
    events->Update(clock.Now());
    EXPECT_EQ(mission->GetCurrentStep(), mission->FindStep(InternName("start")));
    clock.Advance(1);
    events->Update(clock.Now());
    // The due event is followed by a mission update, which the change of step needs before it can
    // be seen.
    UpdateActiveMission();
    EXPECT_EQ(mission->GetCurrentStep(), mission->FindStep(InternName("cursor")));
    ui.SetMouseCursorActive(false);
    EXPECT_TRUE(IsMissionRunning());
    // Hiding the cursor leaves the mission running. Showing it again ends the mission within the
    // call, without an update.
    ui.SetMouseCursorActive(true);
    EXPECT_FALSE(IsMissionRunning());
    EXPECT_EQ(log.Count("Error"), 0);
}

// The field drill: its five steps read without an error and recall stays
// blocked while it runs.  Skip leaves the first step (this host's camera
// never goes behind the soldier); the second ends by itself, the camera
// being at the soldier's eyes; Skip leads through the others, and the last
// completes the drill.
TEST_F(SampleMissionTest, TheFieldDrillWalksItsStepsToCompletion) {
    ASSERT_TRUE(opened);
    StringTable table;
    ASSERT_EQ(records->LoadStringTables(table), 3);
    EXPECT_EQ(std::u16string(table.Lookup("@mission_training_field")), u"Field drill");
    missionHost.SetStatusDisplay(&status);
    Avatar* player = MakePlayer(10);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(StartMission(InternName("training_field")), Mission::kStarted);
    Mission* mission = GetActiveMission();
    UpdateActiveMission();
    EXPECT_NE(mission->GetState() & Mission::kRecallBlocked, 0u);
    // Four of the five steps are listed; "back" is missing because it ends by itself during the
    // updates after the first skip.
    for (const char* step : {"start", "draw", "reload", "holster"}) {
        ASSERT_TRUE(IsMissionRunning()) << step;
        EXPECT_EQ(mission->GetCurrentStep(), mission->FindStep(InternName(step))) << step;
        // After the skip from "start", the first update enters "back", the second fires its
        // trigger and the third enters "draw". The other steps need fewer updates, and the spare
        // ones change nothing. After "holster" they run with no mission left, which must do no
        // harm.
        mission->FireSkipForward();
        // A step's goto lands on the next update, and a trigger that holds
        // at once fires on the one after.
        for (int update = 0; update < 3; ++update) {
            UpdateActiveMission();
        }
    }
    EXPECT_FALSE(IsMissionRunning());
    // "back" has no skip entry, as it completes without the button. "holster" has no complete
    // entry: its skip ends the mission, and "ended" follows directly.
    const std::vector<std::string> expected = {"mission training_field",
                                               "message @training_field_welcome",
                                               "add behind",
                                               "select behind",
                                               "skip F-",
                                               "complete behind",
                                               "add back",
                                               "select back",
                                               "complete back",
                                               "add draw",
                                               "select draw",
                                               "skip FB",
                                               "complete draw",
                                               "add reload",
                                               "select reload",
                                               "skip FB",
                                               "complete reload",
                                               "add holster",
                                               "select holster",
                                               "skip FB",
                                               "ended"};
    EXPECT_EQ(status.calls, expected);
    EXPECT_EQ(log.Count("Error"), 0) << log.Text();
}

}  // namespace
