// Place, zone, waypoint and timing triggers on a running mission of the
// test session.
#include <gtest/gtest.h>

#include "MissionTriggerFamilyTestSupport.h"
#include "core/TimedEvent.h"
#include "knclient/game/links/InspectedObjectMessage.h"
#include "knclient/game/links/PersonalWaypointMessage.h"
#include "knclient/missions/MissionPlaceTriggers.h"
#include "knshare/zones/ZoneTable.h"

namespace {

// Shared by the triggers that are driven by the clock, by polling, by timed events and by notices.
// Check() serves the clock-driven ones.
class MissionPlaceTriggerTest : public missiontest::FamilyFixture {
protected:
    // One check of a clock watcher, a good while after the last.
    void Check(MissionTrigger* trigger) {
        // The clock moves on by 1001 ms first, so that a limit on how often a watcher looks, such
        // as the 250 ms of inspect_object, does not swallow the check. The trigger must also be a
        // ClockObserver, since the cast is used untested.
        Advance(1001);
        dynamic_cast<ClockObserver*>(trigger)->OnClock(Clock());
    }
};

TEST_F(MissionPlaceTriggerTest, APointLineReadsWhatItCanAndTakesTheGroundOtherwise) {
    struct Case {
        std::vector<std::string> args;
        float z;  // after activation: 42 from the ground
        float radius;
        bool ground;
    };
    // With three words the third is the radius; with four, the third is the height and the fourth
    // the radius. A radius or height that does not read, or a fifth word, gives radius 5 and the
    // ground's height. "10 20 abc 30" therefore loses its readable 30 as well.
    const Case cases[] = {
        {{"10", "20", "30"}, 42.0f, 30.0f, true},
        {{"10", "20", "5", "30"}, 5.0f, 30.0f, false},
        {{"10", "20", "abc", "30"}, 42.0f, 5.0f, true},
        {{"10", "20", "5", "30", "7"}, 42.0f, 5.0f, true},
        {{"10", "20", "wide"}, 42.0f, 5.0f, true},
    };
    Player();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        std::string line = "location";
        for (const std::string& word : c.args) {
            line += " " + word;
        }
        // The host collects each question about the ground, so the list is emptied to count this
        // row's alone.
        familyHost.groundAsked.clear();
        auto* trigger = dynamic_cast<MissionTriggerLocation*>(Watch(line));
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->mPoint.x, 10.0f);
        EXPECT_EQ(trigger->mPoint.y, 20.0f);
        EXPECT_EQ(trigger->mPoint.z, c.z);
        // The radius is held squared, 30 as 900, so the expected value has to be squared too.
        EXPECT_FLOAT_EQ(trigger->mRadiusSquared, c.radius * c.radius);
        EXPECT_EQ(familyHost.groundAsked.size(), c.ground ? 1u : 0u);
        StopActiveMission();
    }
    // Two numbers leave no word for a radius. The waypoint form, unlike the point form, has no
    // default: its radius must be there and must read.
    EXPECT_EQ(Make("location", {"10", "20"}), nullptr);
    EXPECT_EQ(Make("location_waypoint", {"gate"}), nullptr);
    EXPECT_EQ(Make("location_waypoint", {"gate", "far"}), nullptr);
}

// Fired once per entry; on the radius itself neither form holds.
TEST_F(MissionPlaceTriggerTest, ALocationFiresOncePerEntryAndNeverOnTheRadius) {
    struct Step {
        float x;
        int near;  // firings of "location" so far
        int far;   // of "location_reverse"
    };
    // The radius is 10. Going in: 9.99 fires, 5 is still the same entry, 10 ends it without
    // firing, and 3 is a second entry. Going out: 10.01 fires, 20 is the same exit, 10 ends it,
    // and 11 fires again. The 10s between are what set the latch free.
    const Step steps[] = {{10.0f, 0, 0},  {9.99f, 1, 0}, {5.0f, 1, 0},  {10.0f, 1, 0}, {3.0f, 2, 0},
                          {10.01f, 2, 1}, {20.0f, 2, 1}, {10.0f, 2, 1}, {11.0f, 2, 2}};
    Avatar* player = Player();
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        // The player is put on the radius before the trigger is switched on, where neither form
        // holds, so activation finds nothing to fire on.
        player->SetPosition(Vector3d(10.0f, 0.0f, 0.0f));
        // The count runs on from the first pass to the second, so each pass measures from its own
        // start.
        const int before = Fired();
        MissionTrigger* trigger =
            Watch(std::string(reverse ? "location_reverse" : "location") + " 0 0 0 10");
        ASSERT_NE(trigger, nullptr);
        for (const Step& step : steps) {
            player->SetPosition(Vector3d(step.x, 0.0f, 0.0f));
            Check(trigger);
            EXPECT_EQ(Fired() - before, reverse ? step.far : step.near) << step.x;
        }
        StopActiveMission();
    }
}

TEST_F(MissionPlaceTriggerTest, APersonalWaypointInAnotherZoneIsNotWatchedInThatActivation) {
    Avatar* player = Player();
    // The player already stands on the waypoint's x and y, so the differing zone is all that keeps
    // the trigger from firing.
    player->SetPosition(Vector3d(100.0f, 100.0f, 42.0f));
    familyHost.zone = 4;
    familyHost.hasWaypoint = true;
    familyHost.waypoint = Vector3d(100.0f, 100.0f, 0.0f);
    familyHost.waypointZone = 5;
    MissionTrigger* trigger = Watch("location_player_waypoint");
    ASSERT_NE(trigger, nullptr);
    // A waypoint that cannot be used does not switch the trigger off; it stays active without a
    // point to watch.
    EXPECT_TRUE(trigger->IsActive());
    Check(trigger);
    // The waypoint moving into this zone changes nothing until switched on again.
    familyHost.waypointZone = 4;
    Check(trigger);
    EXPECT_EQ(Fired(), 0);
    // Switching off and on makes the trigger look the waypoint up again, and this time the zones
    // match.
    trigger->SetActive(false);
    trigger->SetActive(true);
    Check(trigger);
    EXPECT_EQ(Fired(), 1);
    // The point's height is the ground's below the waypoint.
    EXPECT_EQ(static_cast<MissionTriggerLocation*>(trigger)->mPoint.z, 42.0f);
}

TEST_F(MissionPlaceTriggerTest, AMissionWaypointIsFollowedOnlyWhileItExists) {
    Avatar* player = Player();
    player->SetPosition(Vector3d(50.0f, 50.0f, 0.0f));
    // The script is written out in full because the trigger needs a waypoint made by the same
    // step.
    Write("family",
          "mission_step start\nmission_action create_waypoint3d gate ffffff 50 50 0\n"
          "mission_trigger location_waypoint gate 5\nmission_action chat @fired\n");
    ASSERT_EQ(Start("family"), Mission::kStarted);
    Frame();
    Mission* mission = GetActiveMission();
    ASSERT_NE(mission, nullptr);
    // The step has a single trigger, so the first key of the map is the one wanted.
    MissionTrigger* trigger = mission->GetCurrentStep()->mTriggers.begin()->first;
    Check(trigger);
    EXPECT_EQ(Fired(), 1);
    mission->RemoveWaypoint("gate");
    player->SetPosition(Vector3d(0.0f, 0.0f, 0.0f));
    Check(trigger);
    // Gone: the latch keeps its value and nothing fires at the origin.
    EXPECT_EQ(Fired(), 1);
    // The count would also be 1 if the player had merely walked off. The flag is what shows that
    // the trigger has lost its point.
    EXPECT_NE(
        static_cast<MissionTriggerLocation*>(trigger)->mFlags & MissionTriggerLocation::kNoPosition,
        0u);
}

TEST_F(MissionPlaceTriggerTest, IndoorsAndOutdoorsFireOncePerChange) {
    Player();
    MissionTrigger* trigger = Watch("outside");
    ASSERT_NE(trigger, nullptr);
    const bool outside[] = {false, true, true, false, true};
    // Each false to true change counts once: the second true adds nothing, and the false before
    // the last true arms the trigger again.
    const int fired[] = {0, 1, 1, 1, 2};
    for (size_t i = 0; i < std::size(outside); ++i) {
        familyHost.outside = outside[i];
        Check(trigger);
        EXPECT_EQ(Fired(), fired[i]) << i;
    }
}

TEST_F(MissionPlaceTriggerTest, AZoneTriggerFiresAtActivationAndAfterEachEntry) {
    Player();
    // The number is looked up by its code so that the test does not depend on how the table
    // numbers its zones.
    const int32_t listed = GetZoneNumberByCode("z4");
    ASSERT_NE(listed, 0);
    familyHost.zone = listed;
    // An unknown zone beside a known one is dropped, as the description below shows. When it is
    // the only word, the line is refused.
    MissionTrigger* trigger = Watch("enter_zone z4 nowhere");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(Fired(), 1);
    std::string text;
    trigger->Describe(text);
    EXPECT_EQ(text, "enter_zone: z4");
    familyHost.zone = GetZoneNumberByCode("z5");
    // This trigger is driven by the mission's poll, not by the clock check. Seeing z5 once is what
    // makes the return to z4 a new entry.
    GetActiveMission()->PollActiveTriggers();
    EXPECT_EQ(Fired(), 1);
    familyHost.zone = listed;
    GetActiveMission()->PollActiveTriggers();
    EXPECT_EQ(Fired(), 2);
    EXPECT_EQ(Make("enter_zone", {"nowhere"}), nullptr);
}

TEST_F(MissionPlaceTriggerTest, ADelayFiresOncePerActivationOnTheGameClock) {
    Player();
    TimedEventManager* events = game->GetTimedEvents();
    ASSERT_NE(events, nullptr);
    // The events are brought up to the present clock before any delay is set.
    events->Update(Clock()->now);
    MissionTrigger* zero = Watch("delay 0");
    ASSERT_NE(zero, nullptr);
    // Even a delay of 0 does not fire inside its activation. It waits for the next update of the
    // events, which may come at the same clock time.
    EXPECT_EQ(Fired(), 0);
    events->Update(Clock()->now);
    EXPECT_EQ(Fired(), 1);
    StopActiveMission();

    MissionTrigger* trigger = Watch("delay 500");
    ASSERT_NE(trigger, nullptr);
    // One millisecond short of the delay.
    Advance(499);
    events->Update(Clock()->now);
    EXPECT_EQ(Fired(), 1);
    // Switched off before it is due: it never fires.
    trigger->SetActive(false);
    Advance(10);
    events->Update(Clock()->now);
    EXPECT_EQ(Fired(), 1);
    // Switching on again starts a full new delay, so another 500 ms are needed whatever had passed
    // before.
    trigger->SetActive(true);
    Advance(500);
    events->Update(Clock()->now);
    EXPECT_EQ(Fired(), 2);
    Advance(5000);
    events->Update(Clock()->now);
    EXPECT_EQ(Fired(), 2);
    EXPECT_EQ(Make("delay", {"soon"}), nullptr);
}

TEST_F(MissionPlaceTriggerTest, AFarInspectionFiresOnceThePlayerWalksWithinRange) {
    EXPECT_EQ(Make("inspect_object", {"5", "no_such_class"}), nullptr);
    EXPECT_EQ(Make("inspect_object", {"near", "crate"}), nullptr);
    Avatar* player = Player();
    player->SetPosition(Vector3d(0.0f, 0.0f, 0.0f));
    GameObject* crate = objects.Create("crate", 30);
    ASSERT_NE(crate, nullptr);
    // The crate is 20 away and the reach is 5, so the notice below leaves the inspection pending
    // instead of firing.
    crate->SetPosition(Vector3d(20.0f, 0.0f, 0.0f));
    auto* trigger = dynamic_cast<MissionTriggerInspectObject*>(Watch("inspect_object 5 crate"));
    ASSERT_NE(trigger, nullptr);
    InspectedObjectMessage far(player, crate);
    objects.NotifyCodeObservers(&far);
    EXPECT_EQ(Fired(), 0);
    EXPECT_TRUE(trigger->IsPending());
    // The last check is set by hand so that the 250 ms are counted from a known moment.
    trigger->mLastCheck = Clock()->now;
    // This leaves a distance of 4, within reach. From here only the time limit holds the firing
    // back: 250 ms is still too early, 251 is enough.
    player->SetPosition(Vector3d(16.0f, 0.0f, 0.0f));
    // At most every 250 ms.
    Advance(250);
    trigger->OnClock(Clock());
    EXPECT_EQ(Fired(), 0);
    Advance(1);
    trigger->OnClock(Clock());
    EXPECT_EQ(Fired(), 1);
    EXPECT_FALSE(trigger->IsPending());
    // Looking away ends a pending inspection; the crate going away too.
    player->SetPosition(Vector3d(0.0f, 0.0f, 0.0f));
    // Firing ended the pending state, so the far notice is sent again before each way of ending it
    // is tried.
    objects.NotifyCodeObservers(&far);
    InspectedObjectMessage away(player, nullptr);
    objects.NotifyCodeObservers(&away);
    EXPECT_FALSE(trigger->IsPending());
    // A bare notice of the code carries no object: looking at nothing.
    objects.NotifyCodeObservers(&far);
    objects.BroadcastCode(MissionTriggerInspectObject::kInspectCode);
    EXPECT_FALSE(trigger->IsPending());
    objects.NotifyCodeObservers(&far);
    // After this neither the crate nor the message that names it may be used again. The frame is
    // run before the trigger is asked.
    objects.DestroyGameObject(crate, false);
    objects.ProcessFrame();
    EXPECT_FALSE(trigger->IsPending());
    EXPECT_EQ(Fired(), 1);
}

TEST_F(MissionPlaceTriggerTest, APlacedWaypointCountsInsideTheRadiusOnly) {
    EXPECT_EQ(Make("player_waypoint", {"1", "2"}), nullptr);
    EXPECT_EQ(Make("player_waypoint", {"1", "2", "x"}), nullptr);
    Player();
    MissionTrigger* trigger = Watch("player_waypoint 100 100 10");
    ASSERT_NE(trigger, nullptr);
    struct Case {
        float x;
        float y;
        int fired;
    };
    // The first point is 10 away along one axis, and the second is too, since 6 and 8 give 36 + 64
    // = 100. Both lie on the radius and do not count. The third gives 25 + 25 = 50, which is
    // inside.
    for (const Case& c : {Case{110.0f, 100.0f, 0}, Case{106.0f, 108.0f, 0}, Case{105.0f, 105.0f, 1},
                          Case{500.0f, 0.0f, 1}}) {
        PersonalWaypointCreatedMessage placed(nullptr, c.x, c.y);
        objects.NotifyCodeObservers(&placed);
        EXPECT_EQ(Fired(), c.fired) << c.x << " " << c.y;
    }
    // A bare notice has no place: it is inside no radius.
    objects.BroadcastCode(MissionTriggerPlayerWaypointCreate::kCreatedCode);
    EXPECT_EQ(Fired(), 1);
    StopActiveMission();
    // One that already exists counts at activation, in any zone.
    familyHost.hasWaypoint = true;
    // The zone is not compared here, unlike with location_player_waypoint.
    familyHost.waypointZone = 9;
    // Without arguments there is no radius to test, so the waypoint's place does not matter. One
    // or two numbers, or a radius that does not read, are refused as above.
    EXPECT_NE(Watch("player_waypoint"), nullptr);
    EXPECT_EQ(Fired(), 2);
}

}  // namespace
