/*
 * Plays mission actions as a script would: a test hands its lines to RunStart, which makes them
 * the entry lines of a start step, starts the mission and runs one frame. The effects are then
 * read from the recorders of the fixture, such as the game host, the status window and the log,
 * and from the mission itself. The objective and waypoint tests go on to call the mission
 * directly, building on the state the script left behind.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "MissionTestSupport.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionTrigger.h"

namespace {

// Keeps what it was told about its waypoint.
class WaypointWatcher : public MissionWaypointObserver {
public:
    // Sets and removals go into one list, so a single comparison checks their number, order and
    // names.
    void OnWaypointSet(StringRef name, const Vector3d& position) override {
        heard.push_back(std::string("set ") + name.c_str());
        last = position;
    }
    void OnWaypointRemoved(StringRef name) override {
        heard.push_back(std::string("removed ") + name.c_str());
    }
    std::vector<std::string> heard;
    Vector3d last;
};

class MissionActionTest : public missiontest::MissionFixture {
protected:
    // A mission whose start step runs the lines given.
    Mission* RunStart(const std::string& entry, int32_t empire = 1) {
        Avatar* player = Player(empire);
        // The origin is the point from which the nearest waypoint is measured, so the distances in
        // that test rest on it.
        player->SetPosition(Vector3d(0.0f, 0.0f, 0.0f));
        Write("actions", "mission_step start\n" + entry);
        // An EXPECT because ASSERT macros return without a value and do not compile in a function
        // that returns a pointer.
        EXPECT_EQ(Start("actions"), Mission::kStarted);
        Mission* mission = GetActiveMission();
        // The frame is played before the pointer goes back, so callers find the entry actions
        // already carried out.
        Frame();
        return mission;
    }
};

TEST_F(MissionActionTest, HealthAndArmourAreRequestsToTheServer) {
    RunStart("mission_action set_health 50\nmission_action set_armor 12.5\n");
    ASSERT_EQ(missionGame.actions.size(), 2u);
    EXPECT_EQ(missionGame.actions[0].kind, Mission::kActionSetHealth);
    // Compares bit patterns, so 50 has to arrive as exactly the float 50 and not merely near it.
    // memcpy reads the bits without breaking the aliasing rules.
    uint32_t bits = 0;
    const float fifty = 50.0f;
    std::memcpy(&bits, &fifty, sizeof(bits));
    uint32_t sent = 0;
    std::memcpy(&sent, &missionGame.actions[0].value, sizeof(sent));
    EXPECT_EQ(sent, bits);
    EXPECT_EQ(missionGame.actions[1].kind, Mission::kActionSetArmor);
    EXPECT_FLOAT_EQ(missionGame.actions[1].value, 12.5f);
}

TEST_F(MissionActionTest, ActionsRunOnlyForTheEmpireTheirFilterNames) {
    // The player is of empire 1, which OL names. Lines without a filter pass as well, while those
    // marked AU, ZU or XX are dropped; an empire line affects just the action above it.
    RunStart(
        "mission_action chat @every\n"
        "mission_action chat @ours\nmission_action_empire OL\n"
        "mission_action chat @theirs\nmission_action_empire AU\n"
        "mission_action set_health 1\nmission_action_empire ZU\n"
        "mission_action chat @neutral\nmission_action_empire XX\n"
        "mission_action chat @centre 1\n"
        "mission_action chat @quiet yes\n");
    // The start line, then the chats for everyone and for empire 1.
    EXPECT_EQ(missionGame.chat, (std::vector<std::string>{"@MissionStarted^@mission_actions~",
                                                          "@every", "@ours", "@centre", "@quiet"}));
    // The ZU filter holds back set_health too, so the filter covers server requests as well as
    // chat.
    EXPECT_TRUE(missionGame.actions.empty());
    // The 1 after @centre also shows the text in the centre; the word yes after @quiet does not.
    EXPECT_EQ(missionGame.centre, (std::vector<std::string>{"@centre"}));
}

TEST_F(MissionActionTest, TheNearestCandidateWinsAndTheFirstOfEqualOnes) {
    // Three x and y pairs follow the colour: (10, 0), (0, 10) and (-10, 0). Each lies 10 from the
    // player at the origin, so only their order can decide, and the first one wins.
    RunStart("mission_action create_waypoint_nearest near ff 10 0 0 10 -10 0\n");
    Mission* mission = GetActiveMission();
    Vector3d position;
    ASSERT_TRUE(mission->GetWaypointPosition("near", position));
    EXPECT_FLOAT_EQ(position.x, 10.0f);
    EXPECT_FLOAT_EQ(position.y, 0.0f);
    // Flat and without ground below: the no-ground height.
    EXPECT_EQ(log.Count("Waypoint 'near' added at (10.00, 0.00, 600.00)"), 1);
}

TEST_F(MissionActionTest, ObjectivesChangeOnceAndTellTheWindow) {
    Mission* mission = RunStart(
        "mission_action add_objective find @find\n"
        "mission_action add_objective find @other\n"
        "mission_action complete_objective find\n"
        "mission_action complete_objective find\n"
        "mission_action select_objective lost\n");
    EXPECT_EQ(log.Count("Objective \"find\" already exists!"), 1);
    EXPECT_EQ(log.Count("Objective \"lost\" not found!"), 1);
    // Two adds and two completions were scripted, but the window hears one of each: the repeated
    // ones stop inside the mission.
    EXPECT_EQ(status.calls, (std::vector<std::string>{"mission actions", "add find",
                                                      "complete find", "skip --"}));
    // True is returned just for the call that removed something. Once the objective is gone,
    // completing it fails as well.
    EXPECT_TRUE(mission->RemoveObjective(InternName("find")));
    EXPECT_FALSE(mission->RemoveObjective(InternName("find")));
    EXPECT_FALSE(mission->CompleteObjective(InternName("find")));
}

TEST_F(MissionActionTest, WaypointObserversHearSetAndRemovalOnly) {
    Mission* mission = RunStart("mission_action create_waypoint3d early ff0000 1 2 3\n");
    WaypointWatcher before;
    WaypointWatcher after;
    // The name is unknown and logged, yet the observer is registered for it and hears the waypoint
    // when it is added later.
    mission->AddWaypointObserver(&before, InternName("late"));
    EXPECT_EQ(log.Count("Waypoint 'late' not found!"), 1);
    mission->AddWaypointObserver(&after, InternName("early"));
    // The waypoint existed already, so the observer was told its position on being added.
    EXPECT_EQ(after.heard, (std::vector<std::string>{"set early"}));
    EXPECT_FLOAT_EQ(after.last.z, 3.0f);
    EXPECT_TRUE(mission->AddWaypoint("late", Vector3d(4, 5, 6), 0xFF, true));
    // A name in use is refused. The first position stays and the observer hears no second set.
    EXPECT_FALSE(mission->AddWaypoint("late", Vector3d(7, 8, 9), 0xFF, true));
    mission->RemoveWaypoint("late");
    mission->RemoveWaypoint("late");
    // Taken off before the next add, so its list must stay at one set and one removal.
    mission->RemoveWaypointObserver(&before, InternName("late"));
    EXPECT_TRUE(mission->AddWaypoint("late", Vector3d(4, 5, 6), 0xFF, true));
    EXPECT_EQ(before.heard, (std::vector<std::string>{"set late", "removed late"}));
    EXPECT_EQ(log.Count("Waypoint 'late' removed."), 1);
    // The watchers are locals while the mission keeps running after this body, so both are taken
    // off before they go out of scope.
    mission->RemoveWaypointObserver(&after, InternName("early"));
}

TEST_F(MissionActionTest, StateFlagsAndZoneRequests) {
    Mission* mission = RunStart(
        "mission_action lock_warpgates\nmission_action block_recall\n"
        "mission_action change_zone shooting_zone\n");
    // Masks the two flags so that other state bits cannot affect the comparison.
    EXPECT_EQ(mission->GetState() & (Mission::kWarpgatesLocked | Mission::kRecallBlocked),
              Mission::kWarpgatesLocked | Mission::kRecallBlocked);
    ASSERT_EQ(missionGame.zones.size(), 1u);
    // The zone name was turned into a nonzero number; its value is not pinned here.
    EXPECT_NE(missionGame.zones[0], 0u);
}

}  // namespace
